#include "documents/documentmanager.h"
#include "documents/documenttabs.h"
#include "documents/documentwindow.h"
#include "editors/editorcontrol.h"
#include "project/projectlifecycle.h"
#include "recordinghost.h"
#include "shell/framewindow.h"
#include "shell/ide.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

// A host whose message boxes let something happen while they are open, as a
// timer tick does in the event loop of a real box.
class WaitingHost : public RecordingHost {
public:
    std::function<void()> whileOpen;

    Answer message(const QString& caption, const QString& text, Icon icon, Buttons buttons) override
    {
        if (whileOpen)
            whileOpen();
        return RecordingHost::message(caption, text, icon, buttons);
    }
};

void tick(Ide& ide)
{
    emit ide.frame()->backupTimerFired();
}

} // namespace

class TimedBackupTest : public QObject {
    Q_OBJECT
private slots:
    void aTickSavesDocumentsProjectAndSettings()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        RecordingHost host;
        Ide ide({home.path(), folder + "/Example.zph"}, &host);
        QVERIFY(ide.start());
        QFile::remove(folder + "/Example.zph");
        QFile::remove(home.path() + "/zephra.ini");
        DocumentWindow* hello =
            ide.documents().window(ide.documents().tabs().record(0)->child_window);
        hello->editorControl()->setBytes("\tnop\r\n");
        hello->setModified(true);

        tick(ide);
        QCOMPARE(fileBytes(folder + "/hello.asm"), QByteArray("\tnop\r\n"));
        QVERIFY(!hello->isModified());
        QVERIFY(fileBytes(folder + "/Example.zph").contains("\"hello.asm\""));
        QVERIFY(QFile::exists(home.path() + "/zephra.ini"));
    }

    // The readout holds the program's lines (CR) beside the tools' (LF); its file is one
    // kind, so that cat and less show every line.
    void theReadoutFileEndsEveryLineWithCrLf()
    {
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        RecordingHost host;
        Ide ide({home.path(), folder + "/Example.zph"}, &host);
        QVERIFY(ide.start());
        ide.documents().Print("ours\rtool line\ncrlf line\r\nlast\r");
        tick(ide);
        const QByteArray saved = fileBytes(folder + "/readout.txt");
        QVERIFY2(saved.endsWith("ours\r\ntool line\r\ncrlf line\r\nlast\r\n"), saved.constData());
        QVERIFY(!QByteArray(saved).replace("\r\n", "").contains('\r'));
    }

    // A shared project may hold links named like the files the program
    // writes; a save point writes none of them through the link.
    void aTickWritesNothingThroughALinkLeadingOut_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("the readout") << "readout.txt";
        QTest::newRow("a component") << "hello.asm";
    }
    void aTickWritesNothingThroughALinkLeadingOut()
    {
#ifndef Q_OS_UNIX
        QSKIP("links are made with symlink()");
#endif
        QFETCH(QString, link);
        QTemporaryDir home;
        const QString folder = copyExample(home.path());
        putFile(home.filePath("victim.txt"), "keep");
        RecordingHost host;
        Ide ide({home.path(), folder + "/Example.zph"}, &host);
        QVERIFY(ide.start());
        ide.documents().Print("built\r");
        // The link appears while the project is open (the folder is shared).
        QFile::remove(folder + "/" + link);
        QVERIFY(QFile::link(home.filePath("victim.txt"), folder + "/" + link));
        for (DocumentWindow* window : ide.documents().documentWindows())
            window->setModified(true);

        tick(ide);
        QCOMPARE(fileBytes(home.filePath("victim.txt")), QByteArray("keep"));
        QVERIFY(QFileInfo(folder + "/" + link).isSymLink());
        QVERIFY2(host.printed.contains("refused (outside the project folder): " +
                     QDir::toNativeSeparators(folder + "/" + link).toLatin1()),
            host.printed.constData());
    }

    // Closing the project removes its tabs one by one while it asks about
    // each modified document; a tick then must not write the project file
    // from the tabs that are left.
    void aTickDuringTheCloseQuestionKeepsEveryComponent()
    {
        QTemporaryDir home;
        copyCatalogue(home.path());
        const QString folder = copyExample(home.path());
        WaitingHost host;
        Ide ide({home.path(), folder + "/Example.zph"}, &host);
        QVERIFY(ide.start());
        DocumentTabs& tabs = ide.documents().tabs();
        QCOMPARE(tabs.count(), 3);
        // The last tab closes first; the first one is asked about.
        ide.documents().window(tabs.record(0)->child_window)->setModified(true);
        host.whileOpen = [&] { tick(ide); };
        host.answers << Host::Answer::No;

        ide.project().CloseProject();
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(tabs.count(), 0);
        const QByteArray after = fileBytes(folder + "/Example.zph");
        QVERIFY(after.contains("\"hello.asm\""));
        QVERIFY(after.contains("\"bars.asm\""));
        QVERIFY(after.contains("\"notes.txt\""));
    }

    // A backup that cannot write a document tells the user; ticks that come
    // while that message is open start no second backup on top of it.
    void aTickWhileTheBackupWaitsStartsNoOther()
    {
        QTemporaryDir home;
        copyCatalogue(home.path());
        WaitingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        DocumentWindow* text = ide.documents().CreateNewFile(
            home.path() + "/gone/notes.txt", "notes.txt", DocumentKind::Text, 0, false);
        text->setModified(true);
        int ticks = 0;
        host.whileOpen = [&] {
            if (++ticks <= 3)
                tick(ide);
        };

        tick(ide);
        QCOMPARE(host.messages.size(), 1);
        QVERIFY(host.messages.first().text.startsWith("Could not save "));
        QVERIFY(text->isModified());
        // Once it is over, the next tick tries again.
        host.whileOpen = nullptr;
        tick(ide);
        QCOMPARE(host.messages.size(), 2);
    }
};

QTEST_MAIN(TimedBackupTest)
#include "test_timedbackup.moc"
