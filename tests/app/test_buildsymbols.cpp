// Symbol values in the editor after a real Build All with the bundled assembler.
#include "idesession.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/navigator/navigatorsubsystem.h>
#include <app/shell/commandregistry.h>
#include <app/shell/ide.h>
#include <core/documents/documenttabs.h>
#include <core/shell/commandids.h>

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The macro has to expand to a string literal, because the compiler joins it with "/build" before
// QStringLiteral sees it.
const QString kFixtures = QStringLiteral(ZEPHRA_FIXTURES "/build");

// Two components that each name a label "start", and the definitions the first includes.
const QByteArray kMain = " include defs.inc\r\n"
                         " org $0e00\r\n"
                         "start lda #SCREEN\r\n"
                         " jsr beep\r\n"
                         "beep rts\r\n";
// "start" sits right at the origin, so it is $1000 here and $0E00 in main.asm. A lookup that mixes
// up the two components shows at once as a wrong number.
const QByteArray kSound = " org $1000\r\n"
                          "start nop\r\n"
                          " rts\r\n";

// A session on a project "Tune" written afresh for each test. The constructor puts all files on
// disk and opens the project last; the methods then build, hover and read the readout as a user
// would.
struct Project : IdeSession {
    QString folder = path("Tune");

    // `switches` are the component letters: "S" asks for the symbol listing;
    // `options` the first component's custom options; `files` more files of the project.
    explicit Project(const QByteArray& switches, const QByteArray& options = {},
        const QByteArray& main = kMain, const QList<QPair<QString, QByteArray>>& files = {})
    {
        copyZasm09(home());
        putQuietSettings(home(), kFixtures + "/fakeimager");
        // This makes the project folder as well, which has to exist before the files below are
        // written. A test can also put a listing into Files before the first build has run.
        QDir().mkpath(folder + "/Files");
        // The order of the two entries decides the tabs: main.asm is tab 0 and sound.asm is tab 1.
        // Both get the same switches, but only the first gets the options.
        putFile(folder + "/Tune.zph",
            "image_name\t\"disk1\"\r\nimage_type\t\"coco_jvc_rsdos\"\r\nimager_index\t\"0\"\r\n"
            "image_format\t\"SS35\"\r\n\r\n[projectfiles]\r\n"
            "\"asm\",\"main.asm\",\"main.bin\",\"multi-origin\",\"" +
                switches + "\",\"binary\",\"0\",\"" + options +
                "\",\"6809\",\"ZASM09\"\r\n"
                "\"asm\",\"sound.asm\",\"sound.bin\",\"multi-origin\",\"" +
                switches + "\",\"binary\",\"0\",\"\",\"6809\",\"ZASM09\"\r\n");
        putFile(folder + "/main.asm", main);
        putFile(folder + "/sound.asm", kSound);
        putFile(folder + "/defs.inc", "SCREEN equ $0400\r\n");
        // A name may contain a folder, such as lib/io.inc, so its path is made before the file is
        // written.
        for (const auto& [name, bytes] : files) {
            QDir().mkpath(QFileInfo(folder + "/" + name).path());
            putFile(folder + "/" + name, bytes);
        }
        start(folder + "/Tune.zph");
    }
    DocumentWindow* component(int tab) const { return windowAtTab(tab); }
    // What the navigator shows on hover and beside a selection, once its index is complete.
    NavigatorSubsystem& navigator() const { return *ide().subsystem<NavigatorSubsystem>(); }
    // Line and column count from zero, and the column is added to the line's start position. In
    // "start lda #SCREEN", column 11 is the S of SCREEN. The window is activated first, and the
    // wait keeps the answer from coming out of a half-built index.
    QString hover(int tab, int line, int column)
    {
        DocumentWindow* window = component(tab);
        activate(window);
        navigator().indexer().waitForIdle();
        EditorControl* e = window->editorControl();
        return navigator().hoverText(*window, e->positionFromLine(line) + column);
    }
    // The tests read the readout and the listing straight after this call, so they rely on the
    // trigger returning only once the build has ended.
    void buildAll() { action(Cmd::BuildAll)->trigger(); }
    QString readout() const { return QString::fromLatin1(readoutBytes()); }
};

} // namespace

class BuildSymbolsTest : public QObject {
    Q_OBJECT
private slots:
    void hoverShowsTheValueOfItsOwnComponent_data();
    void hoverShowsTheValueOfItsOwnComponent();
    void cycleSumTakesTheBuiltForms();
    void aListingLeftByAnEarlierBuildIsNotRead();
    void includesAreFoundInTheFoldersTheBuildSearches();
};

void BuildSymbolsTest::hoverShowsTheValueOfItsOwnComponent_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");

    QTest::newRow("label of the first component") << 0 << 2 << 0 << "value: $0E00 (3584)";
    QTest::newRow("same name in the second component") << 1 << 1 << 0 << "value: $1000 (4096)";
    QTest::newRow("equ of the included file") << 0 << 2 << 11 << "value: $0400 (1024)";
    // Column 6 falls inside "beep" on the jsr line. Its address follows from the code before it:
    // $0E00, plus 2 bytes for the immediate lda, plus 3 for the extended jsr, gives $0E05.
    QTest::newRow("a use of a label") << 0 << 3 << 6 << "value: $0E05 (3589)";
}

void BuildSymbolsTest::hoverShowsTheValueOfItsOwnComponent()
{
    QFETCH(int, tab);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, value);
    Project project("S");
    QCOMPARE(project.tabCount(), 2);
    // Before the build no value may be shown; otherwise the check after it would prove nothing
    // about the build.
    QVERIFY(!project.hover(tab, line, column).contains(QLatin1String("value:")));
    project.buildAll();
    QVERIFY2(project.readout().contains("* BUILD COMPLETE *"), qPrintable(project.readout()));
    QVERIFY(QFile::exists(project.folder + "/Files/sound.sym"));
    const QString help = project.hover(tab, line, column);
    // The help is split into lines so that the value must be a whole line of it, not a part of a
    // longer one.
    QVERIFY2(help.split('\n').contains(value), qPrintable(help));
}

void BuildSymbolsTest::cycleSumTakesTheBuiltForms()
{
    Project project("S");
    DocumentWindow* main = project.component(0);
    EditorControl* e = main->editorControl();
    project.activate(main);
    const auto sumOfLines = [&] {
        e->setSelectionRange(e->positionFromLine(2), e->positionFromLine(4));
        e->reportSelectionChange();
        return project.navigator().cycleSumShown();
    };
    // lda # 2; jsr beep 7 or 8 until the build says where beep is, then extended: 8.
    QCOMPARE(sumOfLines(),
        QString("9 to 10 cycles in 2 instructions (6809)\n"
                "Some forms depend on values known after a build"));
    project.buildAll();
    project.activate(main);
    // The range closes once beep is known to lie at $0E05: 2 cycles for lda and 8 for the extended
    // jsr make 10, and the note about unknown values goes.
    QCOMPARE(sumOfLines(), QString("10 cycles in 2 instructions (6809)"));
}

void BuildSymbolsTest::aListingLeftByAnEarlierBuildIsNotRead()
{
    // The symbols switch is off: an old listing beside the output tells nothing of this build.
    Project project("");
    // The value $2000 differs from the true $1000, and the hover must show neither.
    putFile(project.folder + "/Files/sound.sym", "start                    $2000\r\n");
    QFile old(project.folder + "/Files/sound.sym");
    QVERIFY(old.open(QIODevice::ReadWrite));
    // Qt sets a file's time only while the file is open, hence the open above. One hour back makes
    // the listing clearly older than the build that follows.
    QVERIFY(old.setFileTime(
        QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();
    project.buildAll();
    QVERIFY2(project.readout().contains("* BUILD COMPLETE *"), qPrintable(project.readout()));
    QVERIFY(!project.hover(1, 1, 0).contains(QLatin1String("value:")));
}

void BuildSymbolsTest::includesAreFoundInTheFoldersTheBuildSearches()
{
    // io.inc is neither beside main.asm nor in the project folder: -Ilib finds it.
    Project project("S", "-Ilib", " include io.inc\r\n org $0e00\r\nstart lda PIA\r\n",
        {{"lib/io.inc", "PIA equ $FF00\r\n"}});
    QVERIFY2(project.hover(0, 2, 11).split('\n').contains("PIA  defined in io.inc(1)"),
        qPrintable(project.hover(0, 2, 11)));
    // The build finds it there too, and gives its value.
    project.buildAll();
    QVERIFY2(project.readout().contains("* BUILD COMPLETE *"), qPrintable(project.readout()));
    const QStringList help = project.hover(0, 2, 11).split('\n');
    QVERIFY2(help.contains("value: $FF00 (65280)"), qPrintable(help.join('\n')));
}

// Supplies the main function with a QApplication, which the windows need. The moc output is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(BuildSymbolsTest)
#include "test_buildsymbols.moc"
