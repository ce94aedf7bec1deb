#include "shell/startup.h"
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return runZephra(application);
}
