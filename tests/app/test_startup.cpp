#include "documents/documentmanager.h"
#include "documents/documenttabs.h"
#include "documents/documentwindow.h"
#include "editors/editorcontrol.h"
#include "freshide.h"
#include "recordinghost.h"
#include "screenshots.h"
#include "settings/settingstable.h"
#include "shell/framemenus.h"
#include "shell/framewindow.h"
#include "shell/ide.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <sys/stat.h>

namespace {

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void emptyHomeGetsACompleteSettingsFile()
    {
        QTemporaryDir home;
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        const QByteArray ini = fileBytes(home.path() + "/zephra.ini");
        const QList<QByteArray> lines = ini.split('\n');
        QVERIFY(ini.endsWith("\r\n"));
        // backup_timer, four fonts, mess_defaultsys, then every row of the table.
        QCOMPARE(lines.size() - 1, 6 + int(settingRows().size()));
        QVERIFY(lines[0].startsWith("backup_timer\t\t\"0\"\r"));
        QVERIFY(lines[1].startsWith("code_editor_font\t\t\""));
        QVERIFY(lines[1].contains(",300,0,0,0,0,0,0,0,0,Courier New\""));
        QVERIFY(ini.contains("projects_path\t\t\"" +
            QDir::toNativeSeparators(home.path()).toLocal8Bit() + "/Projects\"\r\n"));
        // An empty program folder lacks the system catalogue, and says so.
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages[0].text, QString("Error in LearnMESSSystem()"));
        QCOMPARE(ide.frame()->windowTitle(), QString("Zephra IDE"));
    }

    void storedFontIsKept()
    {
        QTemporaryDir home;
        QFile ini(home.path() + "/zephra.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("code_editor_font\t\t\"-20,0,0,0,700,1,0,0,0,0,0,0,0,DejaVu Sans Mono\"\r\n");
        ini.close();
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        QCOMPARE(ide.fonts().code->pixelSize(), 20);
        QVERIFY(ide.fonts().code->italic());
        QVERIFY(fileBytes(ini.fileName())
                    .contains(
                        "code_editor_font\t\t\"-20,0,0,0,700,1,0,0,0,0,0,0,0,DejaVu Sans Mono\""));
        // The others were made as defaults.
        QCOMPARE(ide.fonts().text->weight(), QFont::Light);
    }

    void greetingFilesOpenReadOnlyWithTheirTitles()
    {
        QTemporaryDir home;
        copyCatalogue(home.path());
        copyHelpInto(home.path());
        QFile::remove(home.path() + "/Help/Kitwell.txt");
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        DocumentTabs& tabs = ide.documents().tabs();
        QCOMPARE(tabs.count(), 5);
        QCOMPARE(tabs.text(0), QString("Panel Help"));
        QCOMPARE(tabs.text(4), QString("What's New?"));
        DocumentWindow* first = ide.documents().window(tabs.record(0)->child_window);
        QCOMPARE(first->kind(), DocumentKind::Text);
        QCOMPARE(first->caption(), QDir::toNativeSeparators(home.path()) + "/Help/PanelHelp.txt");
        EditorControl* editor = first->editorControl();
        QVERIFY(editor->isReadOnly());
        QVERIFY(editor->styleBits() & EditorControl::kNoLineNumbers);
        QCOMPARE(editor->bytes(), fileBytes(home.path() + "/Help/PanelHelp.txt"));
        QVERIFY(!editor->modifyFlag());
        QVERIFY(host.messages.isEmpty());
        QCoreApplication::processEvents();
        saveScreenshot(*ide.frame(), "frame-greetings");
    }

    void projectArgumentSkipsGreetings()
    {
        QTemporaryDir home;
        copyHelpInto(home.path());
        RecordingHost host;
        Ide ide({home.path(), home.path() + "/Projects/My Game/My Game.zph"}, &host);
        QVERIFY(ide.start());
        QCOMPARE(ide.documents().tabs().count(), 0);
    }

    void toolCommandsEnabledComponentCommandsGrayed()
    {
        QTemporaryDir home;
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        QVERIFY(ide.frame()->toolbarAction(Cmd::BuildAll)->isEnabled());
        QVERIFY(ide.commands().action(Cmd::BuildAll)->isEnabled());
        QVERIFY(ide.commands().action(Cmd::Print)->isEnabled());
        QVERIFY(!ide.commands().action(Cmd::NewSourceComponent)->isEnabled());
        QVERIFY(!ide.frame()->toolbarAction(Cmd::NewSourceComponent)->isEnabled());
        // Never enabled by the program.
        QVERIFY(!ide.commands().action(Cmd::NewDisassemblerComponent)->isEnabled());
        QVERIFY(!ide.commands().action(Cmd::ZephraHelp)->isEnabled());
        saveScreenshot(*ide.frame(), "frame-empty");
    }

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
        QTemporaryDir home;
        copyCatalogue(home.path());
        copyHelpInto(home.path());
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        QFile::remove(home.path() + "/zephra.ini");
        DocumentWindow* notes = ide.documents().CreateNewFile(
            home.path() + "/notes.txt", "notes.txt", DocumentKind::Text, 0, false);
        notes->editorControl()->setBytes("kept\r\n");
        notes->setModified(true);
        ide.documents().Print("output\r");
        host.answers << Host::Answer::Cancel << Host::Answer::Yes;

        ide.dispatcher().dispatch(Cmd::Exit);
        QVERIFY(!ide.frame()->isVisible());
        QCOMPARE(ide.documents().tabs().count(), 0);
        // Only the modified text asked, twice; the greetings and the readout did not.
        QCOMPARE(host.messages.size(), 2);
        QCOMPARE(host.messages[0].text, "Save changes to " + home.path() + "/notes.txt?");
        QCOMPARE(host.messages[1].text, host.messages[0].text);
        QCOMPARE(fileBytes(home.path() + "/notes.txt"), QByteArray("kept\r\n"));
        QVERIFY(QFile::exists(home.path() + "/zephra.ini"));
    }

    // What a settings write killed half way left behind goes at the next
    // start; a file of a similar name that is not such a leftover stays.
    void leftoversOfKilledSettingsWritesGo()
    {
        FreshIde fresh;
        putFile(fresh.home.filePath("zephra.ini"), "editor_tabwidth\t\"6\"\r\n");
        putFile(fresh.home.filePath("zephra.ini.BqWxTz"), "cut off");
        putFile(fresh.home.filePath("zephra.ini.orig"), "the user's");
        QVERIFY(fresh.ide.start());
        QVERIFY(!QFile::exists(fresh.home.filePath("zephra.ini.BqWxTz")));
        QCOMPARE(fileBytes(fresh.home.filePath("zephra.ini.orig")), QByteArray("the user's"));
        QVERIFY(fileBytes(fresh.home.filePath("zephra.ini")).contains("editor_tabwidth\t\t\"6\""));
    }

    // A settings file that is a link out of the program folder is read, but
    // never written through: the readout says so and what it leads to stays.
    void settingsLinkedOutOfTheProgramFolderAreNotWritten()
    {
        FreshIde fresh;
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.filePath("zephra.ini");
        putFile(outside, "editor_tabwidth\t\"6\"\r\n");
        QVERIFY(QFile::link(outside, fresh.home.filePath("zephra.ini")));
        QVERIFY(fresh.ide.start());
        QCOMPARE(fresh.ide.state().settings.editor_tabwidth, 6u);
        QCOMPARE(fileBytes(outside), QByteArray("editor_tabwidth\t\"6\"\r\n"));
        QVERIFY(QFileInfo(fresh.home.filePath("zephra.ini")).isSymLink());
        QVERIFY2(fresh.host.printed.contains("\rThe settings could not be saved to " +
                     QDir::toNativeSeparators(fresh.home.filePath("zephra.ini")).toLocal8Bit() +
                     ":\rit is a link that leads out of its folder; the link was left as it is\r"),
            fresh.host.printed.constData());
    }

    // A settings file or a profile that is a pipe would be waited on for
    // ever: the program starts on its defaults and names both. (Pipes in
    // the test's folder, not links to a device: the settings are written
    // after they are read, and a fault there must not replace a device.)
    void ownFilesThatAreDevicesDoNotHoldUpTheStart()
    {
        FreshIde fresh;
        QCOMPARE(
            ::mkfifo(QFile::encodeName(fresh.home.filePath("zephra.ini")).constData(), 0600), 0);
        QVERIFY(QDir().mkpath(fresh.home.filePath("Assemblers/Endless")));
        QCOMPARE(
            ::mkfifo(QFile::encodeName(fresh.home.filePath("Assemblers/Endless/zephraconfig.ini"))
                         .constData(),
                0600),
            0);
        QVERIFY(fresh.ide.start());
        QCOMPARE(fresh.host.messages.size(), 2); // and the missing system catalogue
        QCOMPARE(fresh.host.messages[0].text,
            "The settings file\r" + QDir::toNativeSeparators(fresh.home.filePath("zephra.ini")) +
                "\rwas not read: it is not a regular file.");
        QVERIFY(fresh.host.printed.contains("The assembler profile " +
            QDir::toNativeSeparators(fresh.home.filePath("Assemblers/Endless/zephraconfig.ini"))
                .toLocal8Bit() +
            " was not read: it is not a regular file."));
        QCOMPARE(fresh.ide.state().profiles.count(), 1);
    }

    void unwritableHomeStillStarts()
    {
        QTemporaryDir parent;
        const QString home = parent.path() + "/missing/folder";
        RecordingHost host;
        Ide ide({home, {}}, &host);
        QVERIFY(ide.start());
        QCOMPARE(host.messages.size(), 1); // the missing system catalogue
        QCOMPARE(host.messages[0].text, QString("Error in LearnMESSSystem()"));
        QVERIFY(!QFile::exists(home + "/zephra.ini"));
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
