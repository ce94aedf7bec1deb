/*
 * Runs imgtool once through ChildRunner and turns the outcome into an ImgtoolResult, which the
 * directory functions parse or turn into a fault. Output is gathered chunk by chunk while the
 * program runs, and the poll callback decides whether it may go on. A failed result carries a text
 * in failure, whichever way the run went wrong.
 */
#include <QElapsedTimer>
#include <core/build/childrunner.h>
#include <core/disks/diskimage.h>
#include <core/disks/imgtoolrunner.h>

namespace {
// A disk is at most a few hundred kilobytes; a run this long has hung.
constexpr qint64 kImgtoolTimeoutMs = 60000;
} // namespace

ImgtoolResult runImgtool(const QString& program, const QStringList& arguments,
    const std::function<bool()>& stop, const std::function<void(const QByteArray&)>& output)
{
    ImgtoolResult result;
    QElapsedTimer running;
    running.start();
    bool timedOut = false;
    const auto poll = [&] {
        // The caller's stop replaces the time limit; the two are not combined. Without one, a run
        // at 60000 ms goes on and at 60001 ms is ended.
        if (stop)
            return stop();
        timedOut = running.elapsed() > kImgtoolTimeoutMs;
        return timedOut;
    };
    const auto chunk = [&](const QByteArray& bytes) {
        result.output += bytes;
        if (output)
            output(bytes);
    };
    ChildRunner::Command command;
    command.program = program;
    command.arguments = arguments;
    const ChildRunner::Result run = ChildRunner::run(command, chunk, poll);
    switch (run.outcome) {
    case ChildRunner::Outcome::NotStarted:
        result.failure = QStringLiteral("imgtool could not be started (") + program +
            QStringLiteral("): ") + run.error;
        return result;
    case ChildRunner::Outcome::Stopped:
        // Both a requested stop and a timeout arrive as Stopped. Only poll sets timedOut, so it
        // tells them apart, and a timeout leaves stopped false.
        result.stopped = !timedOut;
        result.failure = timedOut ? QStringLiteral("imgtool did not finish and was stopped.")
                                  : QStringLiteral("imgtool was stopped.");
        return result;
    case ChildRunner::Outcome::Ended: break;
    }
    result.ok = !run.crashed && run.exitCode == 0;
    if (!result.ok) {
        // Output of nothing but blanks and line ends is empty once trimmed; a run ending with 255
        // then reads "imgtool ended with exit code 255."
        result.failure = QString::fromLocal8Bit(result.output).trimmed();
        if (result.failure.isEmpty())
            result.failure = run.crashed
                ? QStringLiteral("imgtool crashed.")
                : QStringLiteral("imgtool ended with exit code %1.").arg(run.exitCode);
    }
    return result;
}

DiskDirectory diskDirectoryOfRun(const ImgtoolResult& run)
{
    // The output of a failed run is not parsed, since it holds an error message and not a listing.
    if (!run.ok) {
        DiskDirectory failed;
        failed.fault = run.failure;
        return failed;
    }
    return parseImgtoolDirectory(run.output);
}

DiskDirectory readDiskDirectory(
    const QString& program, const QString& diskType, const QString& image)
{
    return diskDirectoryOfRun(runImgtool(program, imgtoolDirArguments(diskType, image)));
}
