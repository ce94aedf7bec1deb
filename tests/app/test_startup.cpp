#include "idesession.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/shell/framemenus.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/documents/documenttabs.h>
#include <core/settings/settingstable.h>
#include <sys/stat.h>

namespace {

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void emptyHomeGetsACompleteSettingsFile()
    {
        IdeSession s;
        QVERIFY(s.start());
        const QByteArray ini = fileBytes(s.path("zephra.ini"));
        const QList<QByteArray> lines = ini.split('\n');
        QVERIFY(ini.endsWith("\r\n"));
        // backup_timer, four fonts, mess_defaultsys, then every row of the table.
        QCOMPARE(lines.size() - 1, 6 + int(settingRows().size()));
        QVERIFY(lines[0].startsWith("backup_timer\t\t\"0\"\r"));
        QVERIFY(lines[1].startsWith("code_editor_font\t\t\""));
        QVERIFY(lines[1].contains(",300,0,0,0,0,0,0,0,0,Courier New\""));
        QVERIFY(ini.contains("projects_path\t\t\"" +
            QDir::toNativeSeparators(s.home()).toLocal8Bit() + "/Projects\"\r\n"));
        // An empty program folder lacks the system catalogue, and says so.
        QCOMPARE(s.host.messages.size(), 1);
        QCOMPARE(s.host.messages[0].text, QString("Error in LearnMESSSystem()"));
        QCOMPARE(s.mainWindow()->windowTitle(), QString("Zephra IDE"));
    }

    void storedFontIsKept()
    {
        IdeSession s;
        QFile ini(s.path("zephra.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("code_editor_font\t\t\"-20,0,0,0,700,1,0,0,0,0,0,0,0,DejaVu Sans Mono\"\r\n");
        ini.close();
        QVERIFY(s.start());
        // The fonts as the program made them from the settings.
        QCOMPARE(s.ide().fonts().code->pixelSize(), 20);
        QVERIFY(s.ide().fonts().code->italic());
        QVERIFY(fileBytes(ini.fileName())
                    .contains(
                        "code_editor_font\t\t\"-20,0,0,0,700,1,0,0,0,0,0,0,0,DejaVu Sans Mono\""));
        // The others were made as defaults.
        QCOMPARE(s.ide().fonts().text->weight(), QFont::Light);
    }

    void greetingFilesOpenReadOnlyWithTheirTitles()
    {
        IdeSession s;
        copyCatalogue(s.home());
        copyHelpInto(s.home());
        QFile::remove(s.path("Help/Kitwell.txt"));
        QVERIFY(s.start());
        QCOMPARE(s.tabCount(), 5);
        QCOMPARE(s.tabText(0), QString("Panel Help"));
        QCOMPARE(s.tabText(4), QString("What's New?"));
        DocumentWindow* first = s.windowAtTab(0);
        QCOMPARE(first->kind(), DocumentKind::Text);
        QCOMPARE(first->caption(), QDir::toNativeSeparators(s.home()) + "/Help/PanelHelp.txt");
        EditorControl* editor = first->editorControl();
        QVERIFY(editor->isReadOnly());
        QVERIFY(editor->styleBits() & EditorControl::kNoLineNumbers);
        QCOMPARE(editor->bytes(), fileBytes(s.path("Help/PanelHelp.txt")));
        QVERIFY(!editor->modifyFlag());
        QVERIFY(s.host.messages.isEmpty());
        QCoreApplication::processEvents();
        s.screenshot("frame-greetings");
    }

    // The greetings behind the one in front, each looked at only later, after
    // a font and a setting were changed while it waited.
    void greetingActivatedLaterIsAsItsFile_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("file");
        QTest::newRow("the first, Panel Help") << 0 << "PanelHelp.txt";
        QTest::newRow("File Tips") << 1 << "FileTips.txt";
        QTest::newRow("Adding Assemblers") << 2 << "AddingAssemblers.txt";
        QTest::newRow("Configuring Assemblers") << 3 << "ConfiguringAssemblers.txt";
        QTest::newRow("the one just behind, the Kitwell") << 4 << "Kitwell.txt";
    }
    void greetingActivatedLaterIsAsItsFile()
    {
        QFETCH(int, tab);
        QFETCH(QString, file);
        IdeSession s;
        copyCatalogue(s.home());
        copyHelpInto(s.home());
        QVERIFY(s.start());
        QVERIFY(s.show());
        QCOMPARE(s.tabCount(), 6);
        QCOMPARE(s.activeWindow(), s.windowAtTab(5));
        QCOMPARE(s.activeWindow()->bytes(), fileBytes(s.path("Help/WhatsNew.txt")));

        QFont chosen(QStringLiteral("DejaVu Sans Mono"));
        chosen.setPixelSize(23);
        s.ide().fonts().text = chosen;
        s.ide().state().settings.editor_tabwidth = 3;
        s.ide().applyWindowSettings();
        QCoreApplication::processEvents();

        DocumentWindow* later = s.windowAtTab(tab);
        QVERIFY(!s.tabStrip()->isTabMarked(tab));
        s.activate(later);
        QCOMPARE(s.activeWindow(), later);
        EditorControl* editor = later->editorControl();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->size(), later->size());
        QCOMPARE(editor->bytes(), fileBytes(s.path("Help/" + file)));
        QVERIFY(editor->isReadOnly());
        QVERIFY(editor->styleBits() & EditorControl::kNoLineNumbers);
        QVERIFY(!later->isModified());
        QVERIFY(!s.tabStrip()->isTabMarked(tab));
        QCOMPARE(editor->editorFont().pixelSize(), 23);
        QCOMPARE(editor->tabWidth(), 3);
        // Read-only as it was: typing leaves it as its file.
        s.type("xyz");
        QCOMPARE(editor->bytes(), fileBytes(s.path("Help/" + file)));
        QVERIFY(!later->isModified());
        QVERIFY(s.host.messages.isEmpty());
    }

    // Tiled or cascaded, the greetings behind come into view without being
    // activated: each one in view shows its file all the same.
    void greetingsBroughtIntoViewShowTheirFiles_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("inView");
        QTest::newRow("cascade, the first under the one in front") << int(Cmd::Cascade) << 5;
        QTest::newRow("tile horizontally, all six") << int(Cmd::TileHorizontally) << 6;
        QTest::newRow("tile vertically, all six") << int(Cmd::TileVertically) << 6;
    }
    void greetingsBroughtIntoViewShowTheirFiles()
    {
        QFETCH(int, command);
        QFETCH(int, inView);
        IdeSession s;
        copyCatalogue(s.home());
        copyHelpInto(s.home());
        QVERIFY(s.start());
        QVERIFY(s.show());
        DocumentWindow* active = s.activeWindow();
        QVERIFY(s.choose(command));
        // Laid out, painted, and then made what was painted.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(s.activeWindow(), active);
        const QStringList files = {"PanelHelp.txt", "FileTips.txt", "AddingAssemblers.txt",
            "ConfiguringAssemblers.txt", "Kitwell.txt", "WhatsNew.txt"};
        int seen = 0;
        for (int tab = 0; tab < files.size(); ++tab) {
            DocumentWindow* window = s.windowAtTab(tab);
            if (window->visibleRegion().isEmpty())
                continue;
            ++seen;
            QVERIFY2(window->hasControl(), qPrintable(files[tab]));
            QVERIFY(window->control()->isVisible());
            QCOMPARE(window->control()->size(), window->size());
            QCOMPARE(window->bytes(), fileBytes(s.path("Help/" + files[tab])));
        }
        QCOMPARE(seen, inView);
    }

    void projectArgumentSkipsGreetings()
    {
        IdeSession s;
        copyHelpInto(s.home());
        QVERIFY(s.start(s.path("Projects/My Game/My Game.zph")));
        QCOMPARE(s.tabCount(), 0);
    }

    void toolCommandsEnabledComponentCommandsGrayed()
    {
        IdeSession s;
        QVERIFY(s.start());
        QVERIFY(s.mainWindow()->toolbarAction(Cmd::BuildAll)->isEnabled());
        QVERIFY(s.action(Cmd::BuildAll)->isEnabled());
        QVERIFY(s.action(Cmd::Print)->isEnabled());
        QVERIFY(!s.action(Cmd::NewSourceComponent)->isEnabled());
        QVERIFY(!s.mainWindow()->toolbarAction(Cmd::NewSourceComponent)->isEnabled());
        // Never enabled by the program.
        QVERIFY(!s.action(Cmd::NewDisassemblerComponent)->isEnabled());
        QVERIFY(!s.action(Cmd::ZephraHelp)->isEnabled());
        s.screenshot("frame-empty");
    }

    // The settings 1, 2 and 3 mean 3, 10 and 30 minutes, and 0 gives a period of 0. A setting of 6
    // is binary 110, whose two low bits are 10, so it counts as 2 and gives 600000.
    void backupPeriods()
    {
        QCOMPARE(Ide::backupPeriodMs(0), 0);
        QCOMPARE(Ide::backupPeriodMs(1), 180000);
        QCOMPARE(Ide::backupPeriodMs(2), 600000);
        QCOMPARE(Ide::backupPeriodMs(3), 1800000);
        // Only the two low bits count.
        QCOMPARE(Ide::backupPeriodMs(6), 600000);
    }

    // Exit writes the settings and closes every document with its question;
    // Cancel keeps the document and asks again, so nothing is lost unanswered.
    void exitAsksForEveryModifiedDocumentAndWritesTheSettings()
    {
        IdeSession s;
        copyCatalogue(s.home());
        copyHelpInto(s.home());
        QVERIFY(s.start());
        QFile::remove(s.path("zephra.ini"));
        DocumentWindow* notes = s.newWindow(s.path("notes.txt"), DocumentKind::Text, "notes.txt");
        notes->editorControl()->setBytes("kept\r\n");
        notes->setModified(true);
        s.print("output\r");
        s.answerNextQuestion(Host::Answer::Cancel);
        s.answerNextQuestion(Host::Answer::Yes);

        s.run(Cmd::Exit);
        QVERIFY(!s.mainWindow()->isVisible());
        QCOMPARE(s.tabCount(), 0);
        // Only the modified text asked, twice; the greetings and the readout did not.
        QCOMPARE(s.host.messages.size(), 2);
        QCOMPARE(s.host.messages[0].text, "Save changes to " + s.path("notes.txt") + "?");
        QCOMPARE(s.host.messages[1].text, s.host.messages[0].text);
        QCOMPARE(fileBytes(s.path("notes.txt")), QByteArray("kept\r\n"));
        QVERIFY(QFile::exists(s.path("zephra.ini")));
    }

    // What a settings write killed half way left behind goes at the next
    // start; a file of a similar name that is not such a leftover stays.
    void leftoversOfKilledSettingsWritesGo()
    {
        IdeSession fresh;
        putFile(fresh.path("zephra.ini"), "editor_tabwidth\t\"6\"\r\n");
        putFile(fresh.path("zephra.ini.BqWxTz"), "cut off");
        putFile(fresh.path("zephra.ini.orig"), "the user's");
        QVERIFY(fresh.start());
        QVERIFY(!QFile::exists(fresh.path("zephra.ini.BqWxTz")));
        QCOMPARE(fileBytes(fresh.path("zephra.ini.orig")), QByteArray("the user's"));
        QVERIFY(fileBytes(fresh.path("zephra.ini")).contains("editor_tabwidth\t\t\"6\""));
    }

    // A settings file that is a link out of the program folder is read, but
    // never written through: the readout says so and what it leads to stays.
    void settingsLinkedOutOfTheProgramFolderAreNotWritten()
    {
        IdeSession fresh;
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath("zephra.ini");
        putFile(outside, "editor_tabwidth\t\"6\"\r\n");
        QVERIFY(QFile::link(outside, fresh.path("zephra.ini")));
        QVERIFY(fresh.start());
        // The settings as the program read them.
        QCOMPARE(fresh.ide().state().settings.editor_tabwidth, 6u);
        QCOMPARE(fileBytes(outside), QByteArray("editor_tabwidth\t\"6\"\r\n"));
        QVERIFY(QFileInfo(fresh.path("zephra.ini")).isSymLink());
        QVERIFY2(fresh.host.printed.contains("\rThe settings could not be saved to " +
                     QDir::toNativeSeparators(fresh.path("zephra.ini")).toLocal8Bit() +
                     ":\rit is a link that leads out of its folder; the link was left as it is\r"),
            fresh.host.printed.constData());
    }

    // A settings file or a profile that is a pipe would be waited on for
    // ever: the program starts on its defaults and names both. (Pipes in
    // the test's folder, not links to a device: the settings are written
    // after they are read, and a fault there must not replace a device.)
    void ownFilesThatAreDevicesDoNotHoldUpTheStart()
    {
        IdeSession fresh;
        QCOMPARE(::mkfifo(QFile::encodeName(fresh.path("zephra.ini")).constData(), 0600), 0);
        QVERIFY(QDir().mkpath(fresh.path("Assemblers/Endless")));
        QCOMPARE(
            ::mkfifo(
                QFile::encodeName(fresh.path("Assemblers/Endless/zephraconfig.ini")).constData(),
                0600),
            0);
        QVERIFY(fresh.start());
        QCOMPARE(fresh.host.messages.size(), 2); // and the missing system catalogue
        QCOMPARE(fresh.host.messages[0].text,
            "The settings file\r" + QDir::toNativeSeparators(fresh.path("zephra.ini")) +
                "\rwas not read: it is not a regular file.");
        QVERIFY(fresh.host.printed.contains("The assembler profile " +
            QDir::toNativeSeparators(fresh.path("Assemblers/Endless/zephraconfig.ini"))
                .toLocal8Bit() +
            " was not read: it is not a regular file."));
        // The profiles as the program read them.
        QCOMPARE(fresh.ide().state().profiles.count(), 1);
    }

    void unwritableHomeStillStarts()
    {
        QTemporaryDir parent;
        const QString home = parent.path() + "/missing/folder";
        IdeSession s(home);
        QVERIFY(s.start());
        QCOMPARE(s.host.messages.size(), 1); // the missing system catalogue
        QCOMPARE(s.host.messages[0].text, QString("Error in LearnMESSSystem()"));
        QVERIFY(!QFile::exists(home + "/zephra.ini"));
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
