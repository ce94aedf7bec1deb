#pragma once
// A program folder and a project of many small "asm" components for the
// benchmarks that open and build whole projects. The components are built by
// an assembler profile "Quick" whose program is the given shell script.

#include "benchfiles.h"
#include <app/shell/ide.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>

#include <functional>

namespace benchproject {

using benchfiles::writeFile;

inline QString componentName(int index)
{
    return QStringLiteral("part%1.asm").arg(index, 2, 10, QLatin1Char('0'));
}

// A source of a few hundred lines, as a component of a real project holds.
inline QByteArray componentSource(int index)
{
    QByteArray text;
    for (int line = 0; line < 200; ++line)
        text += "L" + QByteArray::number(index) + "_" + QByteArray::number(line) +
            "\tlda\t#$12\t; a comment\r\n";
    return text;
}

// Lays out `home` (settings, catalogue, the "Quick" assembler) and
// `home`/Demo with Demo.zph naming `count` components. Returns the project
// file's path.
inline QString makeProject(const QString& home, int count, const QByteArray& assemblerScript)
{
    const QString project = home + QStringLiteral("/Demo");
    benchfiles::makeProgramFolder(home);
    QDir().mkpath(project + QStringLiteral("/Temp"));
    QDir().mkpath(home + QStringLiteral("/Assemblers/Quick"));
    writeFile(home + QStringLiteral("/Assemblers/Quick/quick"), assemblerScript, true);
    writeFile(home + QStringLiteral("/Assemblers/Quick/zephraconfig.ini"),
        "asm_name\t\"Quick\"\r\nasm_path\t\"quick\"\r\n"
        "asm_format\t\"quick ${asm_sourcefilename} ${asm_outfilename}\"\r\n");
    QByteArray file = "imager_index\t\"0\"\r\n\r\n[projectfiles]\r\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray name = componentName(i).toLatin1();
        file += "\"asm\",\"" + name +
            "\",\"\",\"one-origin\",\"\",\"binary\",\"0\",\"\",\"6809\",\"Quick\"\r\n";
        writeFile(project + QLatin1Char('/') + componentName(i), componentSource(i));
    }
    const QString path = project + QStringLiteral("/Demo.zph");
    writeFile(path, file);
    return path;
}

// Starts the program on `home` (with `projectFile` opened at start when not
// empty), lets it settle, and times `step` on it in milliseconds.
inline double msInIde(
    const QString& home, const QString& projectFile, const std::function<void(Ide&)>& step)
{
    Ide ide({home, projectFile});
    ide.start();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    step(ide);
    return timer.nsecsElapsed() / 1e6;
}

// A figure of a project of `count` components and the same of a fifth as
// many, after a first small one that pays for fonts and caches.
template <class Figures> struct Sizes {
    Figures full;
    Figures fifth;
};
template <class Measure> auto fullAndFifth(int count, Measure measure)
{
    measure(5);
    auto full = measure(count);
    auto fifth = measure(count / 5);
    return Sizes<decltype(full)>{full, fifth};
}

} // namespace benchproject
