// The shipped example project in the IDE, built with F9 by the bundled assembler and the
// real imgtool.
#include "idesession.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/project/leftpanel.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/documents/documenttabs.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/commandids.h>

#include <QAbstractButton>
#include <QAction>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Example : IdeSession {
    QString project;

    // hello.asm replaced by `hello` when given; each pair of `edits` a text of
    // Example.zph and what replaces it.
    explicit Example(const QByteArray& hello = {}, const QList<QByteArrayList>& edits = {})
    {
        project = copyExample(home());
        copyZasm09(home());
        putQuietSettings(home(), QStandardPaths::findExecutable("imgtool"));
        if (!hello.isEmpty())
            putFile(project + "/hello.asm", hello);
        QByteArray projectFile = fileBytes(project + "/Example.zph");
        for (const QByteArrayList& edit : edits)
            projectFile.replace(edit[0], edit[1]);
        putFile(project + "/Example.zph", projectFile);
        start(project + "/Example.zph");
    }
    EditorControl* editorOf(int tab) const { return windowAtTab(tab)->editorControl(); }
    QString readout() const { return readoutText(); }
    void shot(const QString& name)
    {
        if (!screenshotsWanted())
            return;
        mainWindow()->resize(1280, 800);
        QTest::qWait(300);
        screenshot(name);
    }
};

// What imgtool lists on one of the example's disks.
QByteArray diskListing(const QString& image)
{
    QProcess imgtool;
    imgtool.start(QStandardPaths::findExecutable("imgtool"), {"dir", "coco_jvc_rsdos", image});
    imgtool.waitForFinished();
    return imgtool.readAllStandardOutput();
}

QList<int> errorLines(const EditorControl& editor)
{
    QList<int> lines;
    for (int line = 0; line < editor.lineCount(); ++line)
        if (editor.mark(line) == EditorControl::kErrorMark)
            lines << line;
    return lines;
}

} // namespace

class ExampleBuildTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test function, and a skip here skips that function too.
    void init()
    {
        if (QStandardPaths::findExecutable("imgtool").isEmpty())
            QSKIP("imgtool (Debian's mame-tools) is not installed");
    }

    void buildAllCompletesWithTheProgramsOnTheDisk()
    {
        Example example;
        QCOMPARE(example.tabCount(), 3);
        example.action(Cmd::BuildAll)->trigger();
        const QString readout = example.readout();
        QVERIFY2(readout.contains("* BUILD COMPLETE *"), qPrintable(readout));
        QVERIFY2(readout.contains("zasm09: hello.asm -> "), qPrintable(readout));
        QVERIFY(errorLines(*example.editorOf(0)).isEmpty());
        QVERIFY(fileBytes(example.project + "/Files/hello.bin").startsWith("\x00\x00\x59\x0e\x00"));
        QVERIFY(QFile::exists(example.project + "/Disks/disk1.dsk"));
        example.shot("example-build-complete");
    }

    // Two faulty lines of the greeting are the two lines marked in its editor.
    void aSourceWithTwoErrorsMarksThoseTwoLines()
    {
        Example example(" include coco.inc\r\n org $0e00\r\nstart lda #300\r\n ldx #SCREEN\r\n"
                        " rts\r\n bra nowhere\r\n end start\r\n");
        example.action(Cmd::BuildAll)->trigger();
        EditorControl* hello = example.editorOf(0);
        QCOMPARE(errorLines(*hello), (QList<int>{2, 5}));
        QCOMPARE(hello->lineHighlight(2), EditorControl::kErrorHighlight);
        QCOMPARE(hello->lineHighlight(5), EditorControl::kErrorHighlight);
        const QString readout = example.readout();
        QVERIFY2(readout.contains("hello.asm:3: error: immediate value 300 does not fit in a byte"),
            qPrintable(readout));
        QVERIFY2(readout.contains("hello.asm:6: error: undefined symbol 'nowhere'"),
            qPrintable(readout));
        // The greeting was not assembled, so imgtool could not put it: the
        // readout says so rather than blaming the imager's version.
        QVERIFY2(readout.contains("* BUILD ABORTED *"), qPrintable(readout));
        QVERIFY2(readout.contains(QString("'Files%1hello.bin' was not made, so it could not be put "
                                          "on the disk")
                                      .arg(QDir::separator())),
            qPrintable(readout));
        QVERIFY2(!readout.contains("Note that 'imgtool"), qPrintable(readout));
        example.activate(example.windowAtTab(0));
        example.shot("example-two-errors");
    }

    // The disk is made anew beside the old one: a build that fails leaves
    // the disk of the last good build as it was.
    void aFailedBuildKeepsTheLastGoodDisk()
    {
        Example example;
        example.action(Cmd::BuildAll)->trigger();
        QVERIFY2(example.readout().contains("* BUILD COMPLETE *"), qPrintable(example.readout()));
        const QString disk = example.project + "/Disks/disk1.dsk";
        const QByteArray good = fileBytes(disk);
        QVERIFY(diskListing(disk).contains("HELLO.BIN"));

        DocumentWindow* hello = example.windowAtTab(0);
        hello->editorControl()->setBytes(" org $0e00\r\nstart lda #300\r\n end start\r\n");
        hello->setModified(true);
        example.action(Cmd::BuildAll)->trigger();
        const QString readout = example.readout();
        QVERIFY2(readout.contains("* BUILD ABORTED *"), qPrintable(readout));
        QVERIFY2(readout.contains(
                     QString("'Disks%1disk1.dsk' is kept as it was.").arg(QDir::separator())),
            qPrintable(readout));
        QCOMPARE(fileBytes(disk), good);
        const QByteArray listing = diskListing(disk);
        for (const char* name : {"HELLO.BIN", "NOTES.TXT", "BARS.BIN"})
            QVERIFY2(listing.contains(name), listing.constData());
        QCOMPARE(QDir(example.project + "/Disks").entryList(QDir::Files), QStringList{"disk1.dsk"});
    }

    // An output may lie in a sub-folder of Files; it goes on the disk, which
    // has no folders, under its file name.
    void anOutputInASubFolderGoesOnTheDiskByItsName()
    {
        Example example({}, {{"\"hello.bin\"", "\"bin\\hello.bin\""}});
        example.action(Cmd::BuildAll)->trigger();
        const QString readout = example.readout();
        QVERIFY2(readout.contains("* BUILD COMPLETE *"), qPrintable(readout));
        QVERIFY(fileBytes(example.project + "/Files/bin/hello.bin").startsWith("\x00\x00\x59"));
        QVERIFY(!QFile::exists(example.project + "/Files/hello.bin"));
        const QByteArray listing = diskListing(example.project + "/Disks/disk1.dsk");
        QVERIFY2(
            listing.contains("HELLO.BIN") && listing.contains("BARS.BIN"), listing.constData());
    }

    // imgtool refuses an output file name too long for a Disk BASIC
    // directory with a bare "Bad file name": the readout says what is wrong
    // with the name rather than blaming the imager's version.
    void anOutputNameTooLongForTheDiskIsNamed()
    {
        Example example({}, {{"\"hello.bin\"", "\"greetings.bin\""}});
        example.action(Cmd::BuildAll)->trigger();
        const QString readout = example.readout();
        QVERIFY2(readout.contains("* BUILD ABORTED *"), qPrintable(readout));
        QVERIFY2(readout.contains("'greetings.bin' could not be put on the disk: a Disk BASIC disk "
                                  "holds names of at most 8 characters, a period and at most 3"),
            qPrintable(readout));
        QVERIFY2(!readout.contains("Note that 'imgtool"), qPrintable(readout));
    }

    // A component names its disk by its place in the list: removing a disk
    // before it leaves the component on its own disk, not on the next one.
    void removingADiskKeepsTheOthersOnTheirDisks()
    {
        Example example({},
            {{"image_name\t\t\"disk1\"\r\n",
                 "image_name\t\t\"disk1\"\r\nimage_name\t\t\"disk2\"\r\n"
                 "image_name\t\t\"disk3\"\r\n"},
                {"\"ASCII\",\"0\"", "\"ASCII\",\"1\""},
                {"\"bars.bin\",\"multi-origin\",\"E\",\"binary\",\"0\"",
                    "\"bars.bin\",\"multi-origin\",\"E\",\"binary\",\"2\""}});
        // The disk a component names is kept in its tab's record.
        QCOMPARE(example.ide().documents().tabs().record(2)->disk_index, 2);
        example.activate(example.windowAtTab(0));
        example.pickInLeftPanel(LeftPanelId::DiskNames, 0);
        example.leftPanel()->button(LeftPanelId::DiskRemove)->click();
        QCOMPARE(example.leftPanelItems(LeftPanelId::DiskNames), (QStringList{"disk2", "disk3"}));
        example.action(Cmd::BuildAll)->trigger();
        const QString readout = example.readout();
        QVERIFY2(readout.contains("* BUILD COMPLETE *"), qPrintable(readout));
        const auto dir = [&](const QString& disk) {
            QProcess imgtool;
            imgtool.start(QStandardPaths::findExecutable("imgtool"),
                {"dir", "coco_jvc_rsdos", example.project + "/Disks/" + disk + ".dsk"});
            imgtool.waitForFinished();
            return imgtool.readAllStandardOutput();
        };
        const QByteArray disk2 = dir("disk2");
        const QByteArray disk3 = dir("disk3");
        QVERIFY2(disk2.contains("NOTES.TXT") && !disk2.contains("BARS.BIN"), disk2.constData());
        QVERIFY2(disk3.contains("BARS.BIN") && !disk3.contains("NOTES.TXT"), disk3.constData());
    }

    // The bundled assembler names an included file as the project folder
    // sees it: a double-click on such an error line opens coco.inc there.
    void anErrorInTheIncludedFileLeadsToIt()
    {
        Example example;
        QByteArray inc = fileBytes(example.project + "/coco.inc");
        inc.replace("BLANK    EQU   $60", "BLANK    EQU   NOWHERE");
        putFile(example.project + "/coco.inc", inc);
        example.action(Cmd::BuildAll)->trigger();
        EditorControl* readout = example.readoutEditor();
        int line = -1;
        for (int at = 0; at < readout->lineCount() && line < 0; ++at)
            if (readout->lineBytes(at).startsWith("coco.inc:8: error: "))
                line = at;
        QVERIFY2(line >= 0, readout->bytes().constData());
        QVERIFY2(
            errorLines(*example.editorOf(0)).contains(8), readout->bytes().constData()); // INCLUDE
        emit readout->SCN_DOUBLECLICK(0, line, 0);
        DocumentWindow* opened = example.activeWindow();
        QVERIFY(opened);
        QCOMPARE(QDir::fromNativeSeparators(opened->caption()), example.project + "/coco.inc");
        QCOMPARE(opened->editorControl()->caretLine(), 7);
        QCOMPARE(errorLines(*opened->editorControl()), QList<int>{7});
        example.shot("example-included-error");
    }
};

QTEST_MAIN(ExampleBuildTest)
#include "test_examplebuild.moc"
