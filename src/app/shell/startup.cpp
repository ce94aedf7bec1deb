#include "shell/startup.h"
#include <QApplication>

int runZephra(QApplication& application)
{
    return application.exec();
}
