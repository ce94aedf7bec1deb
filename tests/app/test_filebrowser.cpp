/*
 * Emits the right panel's double-click signal in a running IDE session and checks the window and
 * tab that come of it. A table-driven test pairs file names and the Source box with the expected
 * document kind; the other test ticks the Add box and opens one file twice, before and after the
 * state names a project. Both write their file first and start the session before touching the
 * panel.
 */
#include "idesession.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/project/rightpanel.h>
#include <app/shell/ide.h>
#include <core/documents/documenttabs.h>

class FileBrowserTest : public QObject {
    Q_OBJECT
private slots:
    void doubleClickOpensByKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("source");
        QTest::addColumn<int>("kind");
        QTest::newRow("notes.txt as text") << "notes.txt" << false << int(DocumentKind::Text);
        // The match is not on the whole extension: ".memo" merely begins with ".me", and that is
        // enough for text.
        QTest::newRow("readme.memo holds .me") << "readme.memo" << false << int(DocumentKind::Text);
        // The name holds both endings, so the row fails if the order of the tests is swapped.
        QTest::newRow(".doc is tested before .exe")
            << "game.doc.exe" << false << int(DocumentKind::Text);
        QTest::newRow("image.rom in hex") << "image.rom" << false << int(DocumentKind::Hex);
        QTest::newRow("Source opens anything as source")
            << "setup.exe" << true << int(DocumentKind::Asm);
        QTest::newRow("Source on a binary name") << "image.dsk" << true << int(DocumentKind::Asm);
    }
    void doubleClickOpensByKind()
    {
        QFETCH(QString, name);
        QFETCH(bool, source);
        QFETCH(int, kind);
        IdeSession s;
        QTemporaryDir files;
        QFile file(files.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ABC\r\n");
        // Closing flushes the buffered bytes, so the IDE finds all five on disk.
        file.close();
        QVERIFY(s.start());
        s.rightPanel()->sourceBox()->setChecked(source);
        emit s.rightPanel()->fileDoubleClicked(file.fileName());
        DocumentWindow* window = s.activeWindow();
        QVERIFY(window);
        QCOMPARE(int(window->kind()), kind);
        QCOMPARE(window->bytes(), QByteArray("ABC\r\n"));
        QCOMPARE(s.tabText(0), name);
        QVERIFY(!s.isComponent(s.windowAtTab(0)));
    }

    void addMakesAComponentOnlyWithAProject()
    {
        IdeSession s;
        QTemporaryDir elsewhere;
        const QString path = elsewhere.filePath("notes.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        QVERIFY(s.start());
        s.rightPanel()->addBox()->setChecked(true);
        emit s.rightPanel()->fileDoubleClicked(path);
        // The Add box alone is not enough: with no project the file opens as an ordinary tab.
        QVERIFY(!s.isComponent(s.windowAtTab(0)));

        // A project named in the state with no project file to read.
        s.ide().state().project.name = "Game";
        s.ide().state().project.folder = QDir::toNativeSeparators(s.path("Projects/Game"));
        // The first window keeps tab 0, so the same path opened again lands in tab 1.
        emit s.rightPanel()->fileDoubleClicked(path);
        DocumentWindow* window = s.activeWindow();
        QVERIFY(s.isComponent(s.windowAtTab(1)));
        QCOMPARE(s.tabText(1), QString("* notes.txt"));
        // The caption gives the project's folder, not the one the file was read from.
        QCOMPARE(
            window->caption(), s.ide().state().project.folder + QDir::separator() + "notes.txt");
        QVERIFY(window->isModified());
    }
};

QTEST_MAIN(FileBrowserTest)
#include "test_filebrowser.moc"
