#include "build/headlessbuild.h"
#include "disasm/disassemblecommand.h"
#include "shell/startup.h"
#include "sim/headlessrun.h"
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
    // Nor does the headless run in the simulator.
    if (isRunRequest(argc, argv)) {
        QCoreApplication application(argc, argv);
        return runHeadlessRun(application.arguments(), qEnvironmentVariable("ZEPHRA_HOME"));
    }
    // The headless build needs no window system either: no platform plugin is loaded.
    if (isHeadlessRequest(argc, argv)) {
        QCoreApplication application(argc, argv);
        return runHeadlessRequest(application.arguments(), qEnvironmentVariable("ZEPHRA_HOME"));
    }
    QApplication application(argc, argv);
    return runZephra(application);
}
