#include <QDesktopServices>
#include <QProcess>
#include <QUrl>
#include <app/tools/desktoplauncher.h>

bool DesktopLauncher::openDocument(const QString& path, const QString& /*workingFolder*/)
{
    // The desktop picks the viewer; a viewer's working folder is its own.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopLauncher::startProgram(const QString& program, const QString& workingFolder)
{
    return QProcess::startDetached(program, {}, workingFolder);
}
