// Opening a project of 99 components (each in its "asm" window) and saving it,
// beside reading the same files and writing the project file again with plain
// file I/O in the same run. The goal: at most twenty times the plain I/O.

#include "benchproject.h"
#include "benchrow.h"
#include "project/projectlifecycle.h"
#include "shell/ide.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kComponents = 99;

struct Figures {
    double openMs = 0;
    double saveMs = 0;
    double plainMs = 0;
};

// Reads every file the project names and the project file, and writes the
// project file back, as plain file I/O does it.
double plainMs(const QString& projectFile, int count)
{
    QElapsedTimer timer;
    timer.start();
    const QString folder = QFileInfo(projectFile).absolutePath();
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QLatin1Char('/') + benchproject::componentName(i));
        if (file.open(QIODevice::ReadOnly))
            total += file.readAll().size();
    }
    QFile in(projectFile);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    in.close();
    benchproject::writeFile(projectFile + QStringLiteral(".copy"), bytes);
    const double ms = timer.nsecsElapsed() / 1e6;
    QFile::remove(projectFile + QStringLiteral(".copy"));
    return total > 0 ? ms : benchrow::kNone;
}

Figures measure(int count)
{
    QTemporaryDir folder;
    const QString home = folder.path();
    const QString projectFile = benchproject::makeProject(home, count, "#!/bin/sh\n");
    Figures figures;
    figures.plainMs = plainMs(projectFile, count);
    Ide ide({home, QString()});
    ide.start();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    ide.project().OpenProject(projectFile);
    QCoreApplication::processEvents();
    figures.openMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    ide.saveAll();
    figures.saveMs = timer.nsecsElapsed() / 1e6;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    measure(5); // the first program made pays for fonts and caches
    const Figures full = measure(kComponents);
    const Figures fifth = measure(kComponents / 5);
    std::printf("plain file I/O, %d components: %8.2f ms\n", kComponents, full.plainMs);
    std::printf("open project:                 %8.1f ms\n", full.openMs);
    std::printf("save project:                 %8.1f ms\n", full.saveMs);
    benchrow::print("open and save a project of 99 components", "ms", full.openMs + full.saveMs,
        full.plainMs, fifth.openMs + fifth.saveMs, fifth.plainMs, "<=20");
    return 0;
}
