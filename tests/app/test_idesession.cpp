#include "idesession.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QDir>
#include <QImage>
#include <QtTest>

// The session the tests of the running program speak through: what it says it
// does with the program, it does, so that a test reading through it reads
// what a user would see.
class IdeSessionTest : public QObject {
    Q_OBJECT
private slots:
    // A label as the menu shows it, without its '&' and key, is that item.
    void menuLabelsNameTheCommands_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("command");
        QTest::newRow("a File item with a key") << "Save File" << int(Cmd::SaveFile);
        QTest::newRow("an ellipsis") << "Save File As..." << int(Cmd::SaveFileAs);
        QTest::newRow("a Window item") << "Tile Vertically" << int(Cmd::TileVertically);
        QTest::newRow("an item of a submenu") << "User's Manual" << int(Cmd::TelemarkUsersManual);
    }
    void menuLabelsNameTheCommands()
    {
        QFETCH(QString, label);
        QFETCH(int, command);
        IdeSession s;
        QVERIFY(s.start());
        QCOMPARE(s.menuItem(label), s.action(command));
        QVERIFY(!s.menuItem(label + "!"));
    }

    // The Window menu lists the windows only when it opens: a window is found
    // by its list entry all the same, and choosing it activates that window.
    void aWindowIsChosenFromTheWindowMenu()
    {
        IdeSession s;
        QVERIFY(s.start());
        DocumentWindow* a = s.newWindow("/p/a.asm");
        s.newWindow("/p/b.asm");
        QVERIFY(s.choose("1 /p/a.asm"));
        QCOMPARE(s.activeWindow(), a);
        // A grayed command is not chosen.
        QVERIFY(!s.isEnabled(Cmd::ZephraHelp));
        QVERIFY(!s.choose(Cmd::ZephraHelp));
    }

    // Answers given before a command are the ones its questions get, in order.
    void answersGoToTheNextQuestions()
    {
        IdeSession s;
        copyCatalogue(s.home());
        QVERIFY(s.start());
        QVERIFY(s.host.messages.isEmpty());
        QTemporaryDir files;
        const QString file = files.filePath("a.asm");
        putFile(file, "\tnop\r\n");
        DocumentWindow* window = s.openFileThroughDialog(file);
        QVERIFY(window);
        QCOMPARE(s.title(window), file);
        QCOMPARE(s.text(window), QByteArray("\tnop\r\n"));
        QCOMPARE(s.tabText(s.tabOf(window)), QString("a.asm"));
        QVERIFY(s.fileDialogs.answers.isEmpty());

        s.type("x");
        s.answerNextQuestion(Host::Answer::Cancel);
        QVERIFY(!s.close(window));
        QVERIFY(s.isOpen(window->id()));
        s.answerNextQuestion(Host::Answer::No);
        QVERIFY(s.close(window));
        QCOMPARE(s.host.messages.size(), 2);
        QCOMPARE(fileBytes(file), QByteArray("\tnop\r\n"));
    }

    // A picture is kept beside the program folder, never in it.
    void aScreenshotLeavesTheProgramFolderAsItWas()
    {
        IdeSession s;
        QVERIFY(s.start());
        const QStringList before =
            QDir(s.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        const QImage picture = s.screenshot("session");
        QVERIFY(!picture.isNull());
        QCOMPARE(QImage(s.picturePath("session")).size(), picture.size());
        QVERIFY(!s.picturePath("session").startsWith(s.home()));
        QCOMPARE(QDir(s.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            before);
    }
};

QTEST_MAIN(IdeSessionTest)
#include "test_idesession.moc"
