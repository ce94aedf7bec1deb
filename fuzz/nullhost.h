#pragma once
#include <core/host/host.h>

// A host that shows nothing: the readers under test may print and ask, and
// every question is answered "No" so that no reader goes on to write.
class NullHost : public Host {
public:
    void print(const QByteArray&) override { }
    Answer message(const QString&, const QString&, Icon, Buttons) override { return Answer::No; }
};
