#pragma once
#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#endif

// Whether process `pid` still runs: one that has ended but was not yet waited
// for by its parent (a zombie) has ended.
inline bool processIsRunning(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    // The state follows the command name, which is in parentheses.
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || close + 2 >= text.size() || text[close + 2] != 'Z';
#else
    Q_UNUSED(pid);
    return false;
#endif
}

// Ends a process a test left behind; nothing when it has already ended.
inline void endLeftoverProcess(qint64 pid)
{
#ifdef Q_OS_UNIX
    if (processIsRunning(pid))
        ::kill(pid_t(pid), SIGKILL);
#else
    Q_UNUSED(pid);
#endif
}
