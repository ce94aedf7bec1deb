#include <QApplication>
#include <QCoreApplication>
#include <app/shell/startup.h>
#include <core/build/headlessbuild.h>
#include <core/disasm/disassemblecommand.h>
#include <core/sim/headlessrun.h>
#include <cstring>

namespace {

// The front ends that run without a window system (no platform plugin is loaded), in the
// order they are looked for; a new one is one row here.
struct FrontEnd {
    bool (*asked)(int argc, const char* const* argv);
    int (*run)(const QStringList& arguments);
};

bool asks(int argc, const char* const* argv, const char* option)
{
    const size_t length = std::strlen(option);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], option, length) == 0 &&
            (argv[i][length] == '\0' || argv[i][length] == '='))
            return true;
    return false;
}

const FrontEnd kFrontEnds[] = {
    {[](int argc, const char* const* argv) { return asks(argc, argv, "--disassemble"); },
        [](const QStringList& arguments) {
            QTextStream out(stdout);
            QTextStream err(stderr);
            return runDisassembleCommand(arguments, out, err);
        }},
    {isRunRequest,
        [](const QStringList& arguments) {
            return runHeadlessRun(arguments, qEnvironmentVariable("ZEPHRA_HOME"));
        }},
    {isHeadlessRequest,
        [](const QStringList& arguments) {
            return runHeadlessRequest(arguments, qEnvironmentVariable("ZEPHRA_HOME"));
        }},
};

} // namespace

int main(int argc, char** argv)
{
    for (const FrontEnd& frontEnd : kFrontEnds) {
        if (frontEnd.asked(argc, argv)) {
            QCoreApplication application(argc, argv);
            return frontEnd.run(application.arguments());
        }
    }
    QApplication application(argc, argv);
    return runZephra(application);
}
