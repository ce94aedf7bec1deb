/*
 * Runs a program in one loop inside the caller's call: hand on what has arrived, see whether the
 * program has ended, ask the poll whether to stop, then wait briefly for more. Both callbacks
 * therefore run between the waits, and a slow one delays the next read.
 */
#include "build/childrunner.h"
#include <QProcess>

namespace {

// How long one wait for output lasts before the caller is polled again.
constexpr int kPollMs = 30;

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
            process.kill();
            process.waitForFinished(-1);
            break;
        }
        process.waitForReadyRead(kPollMs);
    }
    // Takes what arrived after the loop's last drain, such as output written just before the
    // program ended or was killed; without this the tail would be lost.
    drain();
    result.outcome = stopped ? Outcome::Stopped : Outcome::Ended;
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    return result;
}
