#include "idesession.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/project/projectlifecycle.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/documents/documenttabs.h>
#include <functional>

namespace {

void tick(IdeSession& session)
{
    emit session.mainWindow()->backupTimerFired();
}

} // namespace

class TimedBackupTest : public QObject {
    Q_OBJECT
private slots:
    void aTickSavesDocumentsProjectAndSettings()
    {
        IdeSession s;
        const QString folder = copyExample(s.home());
        QVERIFY(s.start(folder + "/Example.zph"));
        QFile::remove(folder + "/Example.zph");
        QFile::remove(s.path("zephra.ini"));
        DocumentWindow* hello = s.windowAtTab(0);
        hello->editorControl()->setBytes("\tnop\r\n");
        hello->setModified(true);

        tick(s);
        QCOMPARE(fileBytes(folder + "/hello.asm"), QByteArray("\tnop\r\n"));
        QVERIFY(!hello->isModified());
        QVERIFY(fileBytes(folder + "/Example.zph").contains("\"hello.asm\""));
        QVERIFY(QFile::exists(s.path("zephra.ini")));
    }

    // The readout holds the program's lines (CR) beside the tools' (LF); its file is one
    // kind, so that cat and less show every line.
    void theReadoutFileEndsEveryLineWithCrLf()
    {
        IdeSession s;
        const QString folder = copyExample(s.home());
        QVERIFY(s.start(folder + "/Example.zph"));
        s.print("ours\rtool line\ncrlf line\r\nlast\r");
        tick(s);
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
        IdeSession s;
        const QString folder = copyExample(s.home());
        putFile(s.path("victim.txt"), "keep");
        QVERIFY(s.start(folder + "/Example.zph"));
        s.print("built\r");
        // The link appears while the project is open (the folder is shared).
        QFile::remove(folder + "/" + link);
        QVERIFY(QFile::link(s.path("victim.txt"), folder + "/" + link));
        for (DocumentWindow* window : s.windows())
            window->setModified(true);

        tick(s);
        QCOMPARE(fileBytes(s.path("victim.txt")), QByteArray("keep"));
        QVERIFY(QFileInfo(folder + "/" + link).isSymLink());
        QVERIFY2(s.host.printed.contains("refused (outside the project folder): " +
                     QDir::toNativeSeparators(folder + "/" + link).toLatin1()),
            s.host.printed.constData());
    }

    // Closing the project removes its tabs one by one while it asks about
    // each modified document; a tick then must not write the project file
    // from the tabs that are left.
    void aTickDuringTheCloseQuestionKeepsEveryComponent()
    {
        IdeSession s;
        copyCatalogue(s.home());
        const QString folder = copyExample(s.home());
        QVERIFY(s.start(folder + "/Example.zph"));
        QCOMPARE(s.tabCount(), 3);
        // The last tab closes first; the first one is asked about.
        s.windowAtTab(0)->setModified(true);
        s.host.whileAsking = [&] { tick(s); };
        s.answerNextQuestion(Host::Answer::No);

        s.run(Cmd::CloseProject);
        QCOMPARE(s.host.messages.size(), 1);
        QCOMPARE(s.tabCount(), 0);
        const QByteArray after = fileBytes(folder + "/Example.zph");
        QVERIFY(after.contains("\"hello.asm\""));
        QVERIFY(after.contains("\"bars.asm\""));
        QVERIFY(after.contains("\"notes.txt\""));
    }

    // A backup that cannot write a document tells the user; ticks that come
    // while that message is open start no second backup on top of it.
    void aTickWhileTheBackupWaitsStartsNoOther()
    {
        IdeSession s;
        copyCatalogue(s.home());
        QVERIFY(s.start());
        DocumentWindow* text =
            s.newWindow(s.path("gone/notes.txt"), DocumentKind::Text, "notes.txt");
        text->setModified(true);
        int ticks = 0;
        s.host.whileAsking = [&] {
            if (++ticks <= 3)
                tick(s);
        };

        tick(s);
        QCOMPARE(s.host.messages.size(), 1);
        QVERIFY(s.host.messages.first().text.startsWith("Could not save "));
        QVERIFY(text->isModified());
        // Once it is over, the next tick tries again.
        s.host.whileAsking = nullptr;
        tick(s);
        QCOMPARE(s.host.messages.size(), 2);
    }
};

QTEST_MAIN(TimedBackupTest)
#include "test_timedbackup.moc"
