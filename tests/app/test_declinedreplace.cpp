#include "fakebuildproject.h"
#include "idesession.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QTemporaryDir>
#include <QtTest>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/files/filedialogs.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/commandids.h>

namespace {

const QByteArray kTheirs = "\tlda #1\n";
const QByteArray kEdited = "\tlda #2\n";

// A project "Demo" built by the stand-in assembler. Its folder already holds
// a part.asm the user never opened; a part.asm from another folder is opened
// as a component, which moves it next to that file, and the user answers No
// to replacing it.
struct App : IdeSession {
    QString project = path("Demo");
    QString theirs = project + "/part.asm";
    AnsweredFileDialogs& dialogs = fileDialogs;
    DocumentWindow* part = nullptr;

    App()
    {
        copyCatalogue(home());
        QDir().mkpath(path("elsewhere"));
        putFakeBuild(home(), project, "\tnop\n");
        putFile(theirs, kTheirs);
        putFile(path("elsewhere/part.asm"), "\tlda #0\n");
    }

    bool openPartAndDecline()
    {
        if (!start(project + "/Demo.zph"))
            return false;
        answerNextQuestion(Host::Answer::No);
        part = openFileThroughDialog(path("elsewhere/part.asm"), Cmd::OpenSourceComponent);
        if (!part || host.messages.size() != 1) {
            return false;
        }
        part->editorControl()->setBytes(kEdited);
        part->setModified(true);
        return true;
    }

    int boxes() const { return int(host.messages.size()); }
    int timesTold(const QByteArray& text) const { return int(host.everPrinted.count(text)); }
};

const QByteArray kPassedOver = "Left unsaved, as you would not let it replace the file there: ";

} // namespace

class DeclinedReplaceTest : public QObject {
    Q_OBJECT
private slots:
    // After No, only a save the user asks for by name puts the question
    // again; the others keep the file there and say so once.
    void aNoStandsForSavesNotAskedFor_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<int>("passedOverLines");
        QTest::newRow("Save File asks again") << "save file" << 2 << 0;
        QTest::newRow("the tab's Save asks again") << "tab save" << 2 << 0;
        QTest::newRow("Save All") << "save all" << 0 << 1;
        QTest::newRow("timed backup") << "timed backup" << 0 << 1;
        QTest::newRow("before Build All") << "build all" << 0 << 1;
    }
    void aNoStandsForSavesNotAskedFor()
    {
        QFETCH(QString, route);
        QFETCH(int, boxes);
        QFETCH(int, passedOverLines);
        App app;
        QVERIFY(app.openPartAndDecline());
        const auto go = [&] {
            if (route == "save file")
                app.run(Cmd::SaveFile);
            else if (route == "tab save")
                app.ide().documents().save(app.part->id()); // the tab menu's Save
            else if (route == "save all")
                app.run(Cmd::SaveAll);
            else if (route == "timed backup")
                emit app.mainWindow()->backupTimerFired();
            else if (route == "build all")
                app.run(Cmd::BuildAll);
        };
        app.host.answers << Host::Answer::No << Host::Answer::No;

        go();
        go();
        QCOMPARE(app.boxes() - 1, boxes);
        for (const RecordingHost::Message& m : app.host.messages)
            QCOMPARE(m.buttons, Host::Buttons::YesNo);
        QCOMPARE(app.timesTold(kPassedOver + app.theirs.toLatin1()), passedOverLines);
        QCOMPARE(fileBytes(app.theirs), kTheirs);
        QVERIFY(app.part->isModified());
        // A save point still saves the rest of the project.
        if (boxes == 0)
            QVERIFY(fileBytes(app.project + "/Demo.zph").contains("\"part.asm\""));
    }

    // The build reads the file the save point kept, not the window: its
    // readout says so for each build.
    void buildAllSaysWhatItBuiltFrom()
    {
        App app;
        QVERIFY(app.openPartAndDecline());
        // Entries picked in the panel's lists by the start of their text.
        LeftPanelModel& panel = app.ide().leftPanelModel();
        QVERIFY(panel.selectPrefix(LeftPanelId::Assembler, "Fake"));
        QVERIFY(panel.selectPrefix(LeftPanelId::OutputObject, "one-origin"));
        app.run(Cmd::BuildAll);
        const QByteArray readout = app.readoutBytes();
        QVERIFY2(readout.contains("'part.asm' is built from the file on disk, " +
                     QDir::toNativeSeparators(app.theirs).toLatin1() +
                     ", not from the unsaved edits in its window."),
            readout.constData());
        QVERIFY2(readout.contains("\"Save File As...\""), readout.constData());
        QVERIFY2(
            !readout.contains("'hello.asm' is built from the file on disk"), readout.constData());
        QCOMPARE(fileBytes(app.project + "/Files/part.bin"), kTheirs);
        app.screenshot("declinedreplace-build");
    }

    // Yes, or a name of its own, ends the document's passing over.
    void yesOrSaveAsEndsIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Yes to Save File") << "yes";
        QTest::newRow("Save File As another name") << "save as";
    }
    void yesOrSaveAsEndsIt()
    {
        QFETCH(QString, how);
        App app;
        QVERIFY(app.openPartAndDecline());
        QString written = app.theirs;
        if (how == "yes") {
            app.host.answers << Host::Answer::Yes;
            app.run(Cmd::SaveFile);
            QCOMPARE(app.boxes(), 2);
        } else {
            written = app.project + "/mine.asm";
            app.dialogs.answers << written;
            app.run(Cmd::SaveFileAs);
            QCOMPARE(app.boxes(), 1);
        }
        QCOMPARE(fileBytes(written), kEdited);
        QVERIFY(!app.part->isModified());

        app.part->editorControl()->setBytes("\tlda #3\n");
        app.part->setModified(true);
        app.run(Cmd::SaveAll);
        QCOMPARE(fileBytes(written), QByteArray("\tlda #3\n"));
        QVERIFY(!app.part->isModified());
        QCOMPARE(app.timesTold(kPassedOver), 0);
    }
};

QTEST_MAIN(DeclinedReplaceTest)
#include "test_declinedreplace.moc"
