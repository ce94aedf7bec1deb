#include "fakebuildproject.h"
#include "idesession.h"
#include "testfiles.h"
#include <QAbstractButton>
#include <QAction>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>
#include <app/build/buildsubsystem.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/project/leftpanel.h>
#include <app/project/rightpanel.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framestatusbar.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/documents/documenttabs.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/commandids.h>

namespace {

const QString kFixtures = QStringLiteral(ZEPHRA_FIXTURES "/build");
const QByteArray kSource = "\tnop\n\tnop\n\tnop\n\tnop\n\tnop\n";

// The program with a project "Demo" whose one component hello.asm is built
// by the stand-in assembler; files beside it tell that assembler what to do.
struct App : IdeSession {
    QString project = path("Demo");

    explicit App(
        const QByteArray& profileExtra = {}, const QList<QPair<QString, QByteArray>>& files = {})
    {
        putFakeBuild(home(), project, kSource, profileExtra);
        for (const auto& [name, bytes] : files) {
            QDir().mkpath(QFileInfo(project + "/" + name).path());
            putFile(project + "/" + name, bytes);
        }
        start(project + "/Demo.zph");
    }

    void buildAll() { action(Cmd::BuildAll)->trigger(); }
    DocumentWindow* component() const { return windowAtTab(0); }
    EditorControl* source() const { return component()->editorControl(); }
};

QList<int> markedLines(const EditorControl& editor, int kind)
{
    QList<int> lines;
    for (int line = 0; line < editor.lineCount(); ++line)
        if (editor.mark(line) == kind)
            lines << line;
    return lines;
}

// A user's double-click on a line, as the editor receives it: a click, then
// the double-click.
void doubleClickLine(EditorControl& editor, int line)
{
    // Scrolled into view first, as a point outside the viewport could not be clicked.
    editor.ensureLineVisible(line);
    // Two bytes into the line and three pixels below its top edge, so that the click lands inside
    // the line and not on its border. Scintilla takes the position as the second argument; the
    // first is unused.
    const long position = editor.positionFromLine(line) + 2;
    const QPoint point(
        int(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)),
        int(editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) + 3);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(editor.viewport(), Qt::LeftButton, {}, point);
}

} // namespace

class BuildAllAppTest : public QObject {
    Q_OBJECT
private slots:
    // The marks of one build go with the next once the errors are fixed.
    void errorMarksFollowEachBuild()
    {
        App app({}, {{"hello.asm.errors", "2: undefined symbol\n4\n"}});
        QVERIFY(app.mainWindow());
        app.buildAll();
        EditorControl* source = app.source();
        QCOMPARE(markedLines(*source, EditorControl::kErrorMark), (QList<int>{1, 3}));
        QCOMPARE(source->lineHighlight(1), EditorControl::kErrorHighlight);
        QCOMPARE(source->lineHighlight(3), EditorControl::kErrorHighlight);
        QVERIFY(app.readoutText().contains("* BUILD COMPLETE *"));

        // Next Error Line steps from the caret to the next marked line.
        app.activate(app.component());
        source->setSelectionRange(0, 0);
        app.action(Cmd::NextErrorLine)->trigger();
        QCOMPARE(source->caretLine(), 1);

        QFile::remove(app.project + "/hello.asm.errors");
        app.buildAll();
        QVERIFY(markedLines(*source, EditorControl::kErrorMark).isEmpty());
        QCOMPARE(source->lineHighlight(1), 0);
        QCOMPARE(source->lineHighlight(3), 0);
    }

    // A double-click on an error line the assembler printed goes to that
    // line of the component.
    void doubleClickOnAnErrorLineGoesThere()
    {
        App app("asm_error_pattern\t\"^(?<file>[^:]+):(?<line>\\d+): error: (?<message>.*)$\"\r\n",
            {{"hello.asm.output", "hello.asm:4: error: bad operand\n"}});
        app.buildAll();
        EditorControl* source = app.source();
        QCOMPARE(markedLines(*source, EditorControl::kErrorMark), QList<int>{3});
        DocumentWindow* component = app.component();
        DocumentWindow* readout = app.readoutWindow();
        const int line = app.readoutLineHolding("hello.asm:4: error: bad operand");
        QVERIFY(line > 0);

        // Any other readout line leads nowhere.
        app.activate(readout);
        source->setSelectionRange(0, 0);
        doubleClickLine(*app.readoutEditor(), app.readoutLineHolding("* BUILD COMPLETE *"));
        QCOMPARE(app.activeWindow(), readout);
        QCOMPARE(source->caretLine(), 0);

        doubleClickLine(*app.readoutEditor(), line);
        QCOMPARE(app.activeWindow(), component);
        QCOMPARE(source->caretLine(), 3);
    }

    // An error the assembler reports in an included file leads to that file,
    // opened with the error marked; a name leading out of the project folder
    // opens nothing and says so.
    void doubleClickOnAnIncludedFilesErrorOpensIt()
    {
        App app("asm_error_pattern\t\"^(?<file>[^:]+):(?<line>\\d+): error: (?<message>.*)$\"\r\n",
            {{"hello.asm.output",
                 "sub/macros.inc:2: error: bad operand\nsub/macros.inc:3: error: undefined\n"
                 "../secret.inc:1: error: x\n"},
                {"sub/macros.inc", "\tnop\n\tlda\t#\n\tjmp\tnowhere\n"}});
        QFile::copy(app.project + "/hello.asm", app.path("secret.inc"));
        app.buildAll();
        EditorControl* source = app.source();
        QVERIFY(markedLines(*source, EditorControl::kErrorMark).isEmpty());
        const int windowsBefore = app.windows().size();
        DocumentWindow* readout = app.readoutWindow();
        app.activate(readout);

        doubleClickLine(*app.readoutEditor(), app.readoutLineHolding("../secret.inc:1: error: x"));
        QCOMPARE(app.windows().size(), windowsBefore);
        QVERIFY2(app.host.printed.contains(
                     "\rRefused: '../secret.inc' leads outside the project folder.\r"),
            app.host.printed.constData());

        doubleClickLine(
            *app.readoutEditor(), app.readoutLineHolding("sub/macros.inc:3: error: undefined"));
        DocumentWindow* opened = app.activeWindow();
        QVERIFY(opened);
        QCOMPARE(QDir::fromNativeSeparators(opened->caption()), app.project + "/sub/macros.inc");
        EditorControl* included = opened->editorControl();
        QCOMPARE(included->caretLine(), 2);
        QCOMPARE(markedLines(*included, EditorControl::kErrorMark), (QList<int>{1, 2}));
        QCOMPARE(included->lineHighlight(2), EditorControl::kErrorHighlight);
        QCOMPARE(app.windows().size(), windowsBefore + 1);
        QVERIFY(!app.isComponent(opened));
        app.screenshot("build-included-error");

        // The open window is used again, and the next build takes the marks away.
        app.activate(readout);
        doubleClickLine(
            *app.readoutEditor(), app.readoutLineHolding("sub/macros.inc:2: error: bad operand"));
        QCOMPARE(app.activeWindow(), opened);
        QCOMPARE(included->caretLine(), 1);
        QCOMPARE(app.windows().size(), windowsBefore + 1);
        QFile::remove(app.project + "/hello.asm.output");
        app.buildAll();
        QVERIFY(markedLines(*included, EditorControl::kErrorMark).isEmpty());
        QCOMPARE(included->lineHighlight(2), 0);
    }

    // The readout keeps a child's bytes and shows each as one character, as
    // the program's own files are read: bytes that are not UTF-8 never turn
    // into replacement characters.
    void childOutputShowsOneCharacterPerByte()
    {
        App app({}, {{"hello.asm.output", "caf\xe9 na\xefve\n"}});
        app.buildAll();
        EditorControl* readout = app.readoutEditor();
        const int line = app.readoutLineHolding("caf\xe9 na\xefve");
        QVERIFY2(line > 0, readout->bytes().constData());
        app.activate(app.readoutWindow());
        app.mainWindow()->resize(900, 600);
        app.mainWindow()->show();
        readout->ensureLineVisible(line);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainWindow()));

        const auto lineShown = [&] {
            const long start = readout->positionFromLine(line);
            const int top =
                int(readout->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, start));
            const int height =
                int(readout->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, (unsigned long)line));
            return readout->viewport()
                ->grab(QRect(0, top, readout->viewport()->width(), height))
                .toImage();
        };
        // The same line as UTF-8 text in a UTF-8 editor looks the same; the
        // replacement character does not.
        const auto shownAsUtf8 = [&](const QByteArray& utf8) {
            readout->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0UL);
            readout->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 65001UL);
            const long start = readout->positionFromLine(line);
            const long end = long(readout->SendScintilla(
                QsciScintillaBase::SCI_GETLINEENDPOSITION, (unsigned long)line));
            readout->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, start, end);
            readout->SendScintilla(
                QsciScintillaBase::SCI_REPLACETARGET, utf8.size(), utf8.constData());
            return lineShown();
        };
        const QImage shown = lineShown();
        QCOMPARE(shownAsUtf8("caf\xc3\xa9 na\xc3\xafve"), shown);
        QVERIFY(shownAsUtf8("caf\xef\xbf\xbd na\xef\xbf\xbdve") != shown);
    }

    // The timed backup waits while a build runs: it would save in its middle.
    void noBackupInTheMiddleOfABuild()
    {
        App app({}, {{"hello.asm.hang", ""}});
        DocumentWindow* hello = app.component();
        int ticks = 0;
        connect(app.mainWindow(), &FrameWindow::backupTimerFired, [&] { ++ticks; });
        QTimer::singleShot(100, [&] {
            hello->editorControl()->setBytes("\tchanged\n");
            hello->setModified(true);
            app.mainWindow()->startBackupTimer(20);
        });
        QTimer::singleShot(600, [&] { app.press(Qt::Key_Escape); });
        app.buildAll();
        QCOMPARE(ticks, 0);
        QCOMPARE(fileBytes(app.project + "/hello.asm"), kSource);
        QTRY_VERIFY(ticks > 0);
        QTRY_COMPARE(fileBytes(app.project + "/hello.asm"), QByteArray("\tchanged\n"));
    }

    // An assembler that never ends: the windows keep working while it runs,
    // typing goes nowhere, and Escape or the Stop button ends the build.
    void stopEndsABuildThatWouldNeverEnd_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<bool>("focusInLeftPanel"); // which has an Escape of its own
        QTest::newRow("Escape") << true << false;
        QTest::newRow("Escape, the focus in the left panel") << true << true;
        QTest::newRow("the Stop button") << false << false;
    }
    void stopEndsABuildThatWouldNeverEnd()
    {
        QFETCH(bool, byEscape);
        QFETCH(bool, focusInLeftPanel);
        App app({}, {{"hello.asm.hang", ""}});
        QWidget* disks = app.leftPanel()->control(LeftPanelId::DiskNames);
        bool focusMoved = false;
        QString goText;
        bool readoutGrew = false;
        QTimer::singleShot(400, [&] {
            goText = app.goButton()->text();
            app.screenshot("build-running");
            readoutGrew = app.readoutText().contains("fakeasm hello.asm ->");
            QTest::keyClick(app.source(), Qt::Key_X);
            if (focusInLeftPanel) {
                disks->setFocus();
                focusMoved = disks->hasFocus();
            }
            if (byEscape)
                app.press(Qt::Key_Escape);
            else
                QTest::mouseClick(app.goButton(), Qt::LeftButton);
        });
        // Should the stop be lost, the button ends the build all the same.
        bool lost = false;
        QTimer::singleShot(8000, [&] {
            lost = app.goButton()->text() == QString("Stop");
            if (lost)
                QTest::mouseClick(app.goButton(), Qt::LeftButton);
        });
        QElapsedTimer timer;
        timer.start();
        app.buildAll();
        QVERIFY(timer.elapsed() < 30000);
        QVERIFY2(!lost, "the stop did not reach the build");
        QCOMPARE(goText, QString("Stop"));
        QCOMPARE(focusMoved, focusInLeftPanel);
        QVERIFY(readoutGrew);
        QCOMPARE(app.goButton()->text(), QString("Go!"));
        app.screenshot("build-stopped");
        QCOMPARE(app.source()->bytes(), kSource);
        const QString readout = app.readoutText();
        QVERIFY2(readout.contains("The build was stopped."), qPrintable(readout));
        QVERIFY(readout.contains("* BUILD ABORTED *"));
        QVERIFY(!readout.contains("BUILD COMPLETE"));

        // Input reaches the windows again once the build has ended.
        QTest::keyClick(app.source(), Qt::Key_X);
        QVERIFY(app.source()->bytes() != kSource);
    }

    // Assemblers that misbehave, in the running program: the windows keep
    // working while they run, the readout shows what arrived, every byte as
    // it came, and each build ends by itself or by the user's stop.
    void misbehavingAssembler_data()
    {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<int>("stopBy"); // 0: not stopped, 1: Escape, 2: the Stop button
        QTest::addColumn<QByteArrayList>("shown");
        QTest::newRow("NULs, control and high bytes")
            << "binaryoutput" << 0
            << QByteArrayList{QByteArrayLiteral("binaryoutput: \0before and after a NUL\0\n"),
                   "control \x01\x02\x1b[0m bytes and high \x80\x9f\xff bytes\n",
                   QByteArrayLiteral("\0\0\0\nlast line"), "* BUILD COMPLETE *"};
        QTest::newRow("ends while its child holds the output open")
            << "leaveschild" << 0
            << QByteArrayList{"leaveschild: hello.asm -> ", "* BUILD COMPLETE *"};
        QTest::newRow("prints for ever, Escape stops it")
            << "printsforever" << 1
            << QByteArrayList{"printsforever: hello.asm is still being assembled\n",
                   "bytes of this program's output were not shown.", "The build was stopped."};
        QTest::newRow("prints for ever, the Stop button stops it")
            << "printsforever" << 2
            << QByteArrayList{
                   "bytes of this program's output were not shown.", "The build was stopped."};
    }
    void misbehavingAssembler()
    {
        QFETCH(QString, assembler);
        QFETCH(int, stopBy);
        QFETCH(QByteArrayList, shown);
        constexpr qint64 kLimit = 300000;
        App app("asm_path\t\"" + kFixtures.toLocal8Bit() + "/../misbehaving/" +
            assembler.toLocal8Bit() + "\"\r\n");
        // The limit of what the readout shows is the build's own; no user sets it.
        app.ide().subsystem<BuildSubsystem>()->build().setShownOutputLimit(kLimit);
        // The stop comes from a timer: that it comes at all shows that events
        // run while the program prints.
        QString goText;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            if (stopBy == 0 || !app.readoutWindow() ||
                !app.readoutEditor()->bytes().contains("read but not shown"))
                return;
            goText = app.goButton()->text();
            app.screenshot("build-printing-for-ever");
            if (stopBy == 1)
                app.press(Qt::Key_Escape);
            else
                QTest::mouseClick(app.goButton(), Qt::LeftButton);
            stopBy = 0;
        });
        watch.start(20);
        QElapsedTimer timer;
        timer.start();
        app.buildAll();
        QVERIFY2(timer.elapsed() < 15000, "waited for what the assembler left running");
        watch.stop();
        if (!goText.isEmpty())
            QCOMPARE(goText, QString("Stop"));
        QCOMPARE(app.goButton()->text(), QString("Go!"));
        const QByteArray readout = app.readoutEditor()->bytes();
        for (const QByteArray& text : shown)
            QVERIFY2(readout.contains(text), text.constData());
        QVERIFY2(readout.size() < kLimit + 2000, qPrintable(QString::number(readout.size())));
        app.screenshot("build-" + assembler);
    }
};

QTEST_MAIN(BuildAllAppTest)
#include "test_buildall.moc"
