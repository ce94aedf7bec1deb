#include "disks/imgtoolrunner.h"
#include "disks/diskimage.h"
#include <QProcess>

namespace {
// A disk is at most a few hundred kilobytes; a run this long has hung.
constexpr int kImgtoolTimeoutMs = 60000;
} // namespace

ImgtoolResult runImgtool(const QString& program, const QStringList& arguments)
{
    ImgtoolResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        result.failure = QStringLiteral("imgtool could not be started (") + program +
            QStringLiteral("): ") + process.errorString();
        return result;
    }
    if (!process.waitForFinished(kImgtoolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.output = process.readAll();
        result.failure = QStringLiteral("imgtool did not finish and was stopped.");
        return result;
    }
    result.output = process.readAll();
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!result.ok) {
        result.failure = QString::fromLocal8Bit(result.output).trimmed();
        if (result.failure.isEmpty())
            result.failure =
                QStringLiteral("imgtool ended with exit code %1.").arg(process.exitCode());
    }
    return result;
}

DiskDirectory readDiskDirectory(
    const QString& program, const QString& diskType, const QString& image)
{
    const ImgtoolResult run = runImgtool(program, imgtoolDirArguments(diskType, image));
    if (!run.ok) {
        DiskDirectory failed;
        failed.fault = run.failure;
        return failed;
    }
    return parseImgtoolDirectory(run.output);
}
