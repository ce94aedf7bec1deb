// Build All of 99 components whose assembler exits at once, beside the same
// assembler started 99 times from a shell loop in the same run: what the
// build itself adds to each component. The goal: at most three times the loop.

#include "benchproject.h"
#include "benchrow.h"
#include <app/shell/commandregistry.h>
#include <app/shell/ide.h>
#include <core/shell/commandids.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kComponents = 99;
// Writes the output file (without starting another program) and exits.
constexpr char kAssembler[] = "#!/bin/sh\n: > \"$2\"\n";

struct Figures {
    double buildMs = 0;
    double loopMs = 0;
};

double loopMs(const QString& home, int count)
{
    QProcess shell;
    shell.setWorkingDirectory(home + QStringLiteral("/Demo"));
    const QString script = QStringLiteral("i=0; while [ $i -lt %1 ]; do "
                                          "../Assemblers/Quick/quick part$i.asm Temp/out$i.bin; "
                                          "i=$((i+1)); done")
                               .arg(count);
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    shell.waitForFinished(-1);
    return shell.exitCode() == 0 ? timer.nsecsElapsed() / 1e6 : benchrow::kNone;
}

Figures measure(int count)
{
    QTemporaryDir folder;
    const QString home = folder.path();
    const QString projectFile = benchproject::makeProject(home, count, kAssembler);
    Figures figures;
    figures.loopMs = loopMs(home, count);
    figures.buildMs = benchproject::msInIde(
        home, projectFile, [](Ide& ide) { ide.commands().action(Cmd::BuildAll)->trigger(); });
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const auto [full, fifth] = benchproject::fullAndFifth(kComponents, measure);
    std::printf("shell loop, %d starts: %8.1f ms\n", kComponents, full.loopMs);
    std::printf("Build All, %d components: %8.1f ms   ratio %.2f (goal: at most 3)\n", kComponents,
        full.buildMs, full.buildMs / full.loopMs);
    benchrow::print("Build All of 99 components, assembler exits at once", "ms", full.buildMs,
        full.loopMs, fifth.buildMs, fifth.loopMs, "<=3");
    return 0;
}
