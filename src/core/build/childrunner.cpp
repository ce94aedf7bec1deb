#include <QProcess>
#include <core/build/childrunner.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {

// How long one wait for output lasts before the caller is polled again.
constexpr int kPollMs = 30;

// Ends the program at once, and with it every program it started and that
// still runs: they are in its process group, which bears its id while it has
// not been waited for.
void endWithItsChildren(QProcess& process)
{
#ifdef Q_OS_UNIX
    const qint64 group = process.processId();
    if (group > 0)
        ::kill(pid_t(-group), SIGKILL);
#endif
    process.kill();
    process.waitForFinished(-1);
}

} // namespace

ChildRunner::Result ChildRunner::run(const Command& command,
    const std::function<void(const QByteArray&)>& output, const std::function<bool()>& poll)
{
    Result result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!command.workingFolder.isEmpty())
        process.setWorkingDirectory(command.workingFolder);
#ifdef Q_OS_UNIX
    // The program and all it starts form a process group of their own: a
    // stop ends them together, and the Ctrl+C of a terminal reaches only this
    // program, which then stops them.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif

    process.start(command.program, command.arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        result.error = process.errorString();
        return result;
    }

    const int chunk = qMax(1, command.chunkSize);
    const auto drain = [&] {
        while (process.bytesAvailable() > 0)
            output(process.read(chunk));
    };
    bool stopped = false;
    while (true) {
        drain();
        if (process.state() == QProcess::NotRunning)
            break;
        if (poll && poll()) {
            stopped = true;
            endWithItsChildren(process);
            break;
        }
        process.waitForReadyRead(kPollMs);
    }
    drain();
    result.outcome = stopped ? Outcome::Stopped : Outcome::Ended;
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}
