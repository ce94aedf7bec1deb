#pragma once
// One run of the bundled zasm09 program, as a Makefile or the IDE runs it, for its tests.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct Zasm09Run {
    int exitCode = -1; // -1: it crashed or did not end within 30 s
    QByteArray out;
    QByteArray err;
};

inline QString zasm09Program()
{
    return QStringLiteral(ZEPHRA_PROGRAM_DIR "/Assemblers/ZASM09/zasm09");
}

// Runs zasm09 with `arguments` in `folder`.
inline Zasm09Run runZasm09(const QString& folder, const QStringList& arguments)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(zasm09Program(), arguments);
    Zasm09Run run;
    if (!p.waitForFinished(30000))
        return run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}
