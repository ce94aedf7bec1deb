// Build All of a project whose assembler prints 10 MB and 50 MB, through the
// real program (readout window, progress bar, event processing), beside
// `cat` of the same 50 MB into /dev/null in the same run. Goals: the 50 MB
// build takes at most 60 times as long as `cat`, and the 50 MB build at most
// six times as long as the 10 MB build (five is linear).

#include "benchproject.h"
#include "benchrow.h"
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/shell/commandregistry.h>
#include <app/shell/ide.h>
#include <core/shell/commandids.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>

#include <cstdio>

namespace {

using benchfiles::kMB;
using benchproject::writeFile;

// For comparison: a QScintilla editor (its change notifications masked, as
// the readout's are) fed the same pipe in the same chunks, the caret moved to
// the end after each chunk.
double bareEditorMs(const QString& path)
{
    QsciScintilla editor;
    editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    editor.resize(800, 400);
    editor.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    QProcess cat;
    cat.start(QStringLiteral("cat"), {path});
    cat.waitForStarted(-1);
    while (cat.state() != QProcess::NotRunning || cat.bytesAvailable() > 0) {
        while (cat.bytesAvailable() > 0) {
            const QByteArray chunk = cat.read(4095);
            editor.SendScintilla(
                QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(chunk.size()), chunk.constData());
            editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                (unsigned long)editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        }
        cat.waitForReadyRead(30);
    }
    return timer.nsecsElapsed() / 1e6;
}

// One Build All of a fresh program whose only component prints `size` bytes.
double buildMs(qint64 size, bool* whole)
{
    QTemporaryDir home;
    const QString project = home.path() + "/Demo";
    benchfiles::makeProgramFolder(home.path());
    QDir().mkpath(project + "/Temp");
    QDir().mkpath(home.path() + "/Assemblers/Cat");
    writeFile(home.path() + "/Assemblers/Cat/printer",
        "#!/bin/sh\ncat \"$1.output\"\ncp \"$1\" \"$2\"\n", true);
    writeFile(home.path() + "/Assemblers/Cat/zephraconfig.ini",
        "asm_name\t\"Cat\"\r\nasm_path\t\"printer\"\r\n"
        "asm_format\t\"printer ${asm_sourcefilename} ${asm_outfilename}\"\r\n");
    writeFile(project + "/Demo.zph",
        "imager_index\t\"0\"\r\n\r\n[projectfiles]\r\n"
        "\"asm\",\"big.asm\",\"\",\"one-origin\",\"\",\"binary\",\"0\",\"\",\"6809\",\"Cat\"\r\n");
    writeFile(project + "/big.asm", "\tnop\n");
    benchfiles::writeListing(project + "/big.asm.output", size);

    return benchproject::msInIde(home.path(), project + "/Demo.zph", [&](Ide& ide) {
        ide.commands().action(Cmd::BuildAll)->trigger();
        *whole = ide.documents().readout()->editorControl()->textLength() > size;
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    QTemporaryDir scratch;
    const QString fifty = scratch.path() + "/fifty";
    benchfiles::writeListing(fifty, 50 * kMB);
    // The best of a few runs each: the machine may be busy with other work.
    const double cat = benchfiles::catMs(fifty, 4);
    double bare = bareEditorMs(fifty);
    for (int i = 0; i < 2; ++i)
        bare = qMin(bare, bareEditorMs(fifty));
    bool whole10 = false;
    bool whole50 = false;
    buildMs(kMB, &whole10); // the first program made pays for fonts and caches
    double ten = buildMs(10 * kMB, &whole10);
    double build = buildMs(50 * kMB, &whole50);
    for (int i = 0; i < 2; ++i) {
        ten = qMin(ten, buildMs(10 * kMB, &whole10));
        build = qMin(build, buildMs(50 * kMB, &whole50));
    }
    if (!whole10 || !whole50)
        std::printf("the readout did not receive the whole output\n");

    const double catRatio = build / cat;
    const double growth = build / ten;
    std::printf("cat 50 MB > /dev/null:  %8.1f ms\n", cat);
    std::printf("QScintilla fed the pipe: %8.1f ms   ratio to cat %.1f (for comparison)\n", bare,
        bare / cat);
    std::printf("Build All, 10 MB:       %8.1f ms\n", ten);
    std::printf("Build All, 50 MB:       %8.1f ms   ratio to cat %.1f (goal: at most 60) %s\n",
        build, catRatio, catRatio <= 60 ? "met" : "NOT MET");
    std::printf("50 MB / 10 MB:          %8.2f (goal: at most 6) %s\n", growth,
        growth <= 6 ? "met" : "NOT MET");
    benchrow::print("Build All printing 50 MB into the readout", "ms", build, cat, ten,
        benchrow::kNone, "<=60", "<=6");
    return 0;
}
