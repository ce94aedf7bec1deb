/*
 * Parses the start options, runs start-up and enters the message loop; a stopped start-up returns
 * 1.
 */
#include "shell/startup.h"
#include "shell/ide.h"
#include <QApplication>

int runZephra(QApplication& application)
{
    const StartOptions options =
        parseStartOptions(application.arguments(), qEnvironmentVariable("ZEPHRA_HOME"));
    Ide ide(options);
    if (!ide.start())
        return 1;
    return application.exec();
}
