#include <QApplication>
#include <app/shell/ide.h>
#include <app/shell/startup.h>

int runZephra(QApplication& application)
{
    // The installed menu entry's name: a desktop matches the windows to it
    // (their icon, the entry they were started from) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zephra.Zephra"));
    const StartOptions options =
        parseStartOptions(application.arguments(), qEnvironmentVariable("ZEPHRA_HOME"));
    Ide ide(options);
    if (!ide.start())
        return 1;
    return application.exec();
}
