// Build All with the bundled assembler through its shipped profile, as the IDE runs it.
#include "recordinghost.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <core/build/buildall.h>
#include <core/build/buildemulator.h>
#include <core/documents/documentsession.h>
#include <core/documents/documenttabs.h>
#include <core/documents/documentwindowtable.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class BuildWithZasm09Test : public QObject {
    Q_OBJECT

private slots:
    void aSourceWithErrorsMarksExactlyThoseLines();
    void theExampleProjectBuildsOntoItsDisk();
};

// The component's editor gets the marks of its faulty lines, once each, although the
// error file and the console errors both name them; an error inside an included file
// marks the include line.
void BuildWithZasm09Test::aSourceWithErrorsMarksExactlyThoseLines()
{
    QTemporaryDir home;
    copyZasm09(home.path());
    const QString project = home.filePath("Demo");
    QDir().mkpath(project + "/Temp");
    putFile(project + "/game.asm",
        " org $0e00\r\nstart lda #1\r\n lda #300\r\n nop\r\n include part.asm\r\n nop\r\n"
        " jmp nowhere\r\n rts\r\n");
    putFile(project + "/part.asm", " nop\r\n bogus\r\n");

    ProgramState state;
    DocumentTabs tabs;
    LeftPanelModel panel;
    DocumentWindowTable windows;
    RecordingHost host;
    DocumentSession session{state, tabs, panel, windows, host};
    BuildEmulator emulator;
    BuildAll build{state, tabs, panel, session, windows, host, emulator, [] {}};
    state.project.name = "Demo";
    state.project.folder = project;
    state.settings.asm_export_errors = true;
    state.profiles.addAssemblers(home.filePath("Assemblers"), host);
    panel.setItems(LeftPanelId::Assembler, state.profiles.names());
    panel.setCurrentIndex(LeftPanelId::Imager, 0);

    const DocumentId window = windows.add("asm", project + "/game.asm");
    auto record = std::make_unique<DocumentRecord>();
    record->child_window = window;
    record->is_component = true;
    record->output_object = "multi-origin";
    record->assembler = "ZASM09";
    record->target_cpu = "6809";
    tabs.addTab("* game.asm", std::move(record));
    host.lineCounts[window] = 8;

    QCOMPARE(build.run(), BuildAll::Outcome::Completed);
    const QString readout = QString::fromLocal8Bit(host.printed);
    QVERIFY2(readout.contains("game.asm:3: error: immediate value 300 does not fit in a byte"),
        qPrintable(readout));
    QVERIFY2(readout.contains("part.asm:2: error: unknown instruction or directive 'bogus'"),
        qPrintable(readout));
    QVERIFY2(
        readout.contains("game.asm:7: error: undefined symbol 'nowhere'"), qPrintable(readout));
    QList<QPair<int, int>> marks = host.errorMarks;
    std::sort(marks.begin(), marks.end());
    QCOMPARE(marks, (QList<QPair<int, int>>{{window, 2}, {window, 4}, {window, 6}}));
    QVERIFY(tabs.record(0)->has_error_marks);
    // Nothing stands in the output's place.
    QVERIFY(!QFile::exists(project + "/Files/game.bin"));
}

// The shipped example, built headless as on a machine without a display, ends with its
// programs and its note on disk1.
void BuildWithZasm09Test::theExampleProjectBuildsOntoItsDisk()
{
    const QString imgtool = QStandardPaths::findExecutable("imgtool");
    if (imgtool.isEmpty())
        QSKIP("imgtool (Debian's mame-tools) is not installed");
    QTemporaryDir home;
    const QString project = copyExample(home.path());
    copyZasm09(home.path());
    QProcess zephra;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "no-such-platform");
    zephra.setProcessEnvironment(environment);
    zephra.start(QStringLiteral(ZEPHRA_PROGRAM_DIR "/zephra"),
        {"--build", project + "/Example.zph", "--home", home.path(), "--no-launch"});
    QVERIFY(zephra.waitForFinished(60000));
    const QByteArray readout = zephra.readAllStandardOutput();
    QCOMPARE(zephra.exitCode(), 0);
    QVERIFY2(readout.contains("* BUILD COMPLETE *"), readout.constData());

    QProcess dir;
    dir.start(imgtool, {"dir", "coco_jvc_rsdos", project + "/Disks/disk1.dsk"});
    QVERIFY(dir.waitForFinished(30000));
    const QByteArray listing = dir.readAllStandardOutput();
    for (const char* file : {"HELLO.BIN", "BARS.BIN", "NOTES.TXT"})
        QVERIFY2(listing.contains(file), listing.constData());
    // The greeting, as LOADM reads it: one record at $0E00, exec $0E00.
    const QByteArray hello = fileBytes(project + "/Files/hello.bin");
    QCOMPARE(hello.left(5).toHex(), QByteArray("0000590e00"));
    QCOMPARE(hello.right(5).toHex(), QByteArray("ff00000e00"));
}

QTEST_GUILESS_MAIN(BuildWithZasm09Test)
#include "test_buildwithzasm09.moc"
