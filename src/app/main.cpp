#include "disasm/disassemblecommand.h"
#include "shell/startup.h"
#include <QApplication>
#include <QCoreApplication>
#include <cstring>

int main(int argc, char** argv)
{
    // The headless disassembler runs without a window system.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--disassemble") == 0) {
            QCoreApplication application(argc, argv);
            QTextStream out(stdout);
            QTextStream err(stderr);
            return runDisassembleCommand(application.arguments(), out, err);
        }
    }
    QApplication application(argc, argv);
    return runZephra(application);
}
