#pragma once
#include <core/host/host.h>
#include <exception>

// Runs one operation; a fault inside shows the operation's message and the
// caller carries on with its next step. Nothing done before the fault is undone.
template <class F> bool guarded(Host& host, const QString& problemText, F&& operation)
{
    try {
        operation();
        return true;
    } catch (const std::exception&) {
        host.problem(problemText);
        return false;
    }
}
