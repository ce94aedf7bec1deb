#include "documents/documentmanager.h"
#include "documents/documenttabs.h"
#include "documents/documentwindow.h"
#include "project/rightpanel.h"
#include "recordinghost.h"
#include "shell/ide.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class FileBrowserTest : public QObject {
    Q_OBJECT
private slots:
    void doubleClickOpensByKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("source");
        QTest::addColumn<int>("kind");
        QTest::newRow("notes.txt as text") << "notes.txt" << false << int(DocumentKind::Text);
        QTest::newRow("readme.memo holds .me") << "readme.memo" << false << int(DocumentKind::Text);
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
        QTemporaryDir home, files;
        QFile file(files.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ABC\r\n");
        file.close();
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        ide.rightPanel()->sourceBox()->setChecked(source);
        emit ide.rightPanel()->fileDoubleClicked(file.fileName());
        DocumentWindow* window = ide.documents().activeDocument();
        QVERIFY(window);
        QCOMPARE(int(window->kind()), kind);
        QCOMPARE(window->bytes(), QByteArray("ABC\r\n"));
        QCOMPARE(ide.documents().tabs().text(0), name);
        QVERIFY(!ide.documents().tabs().record(0)->is_component);
    }

    void addMakesAComponentOnlyWithAProject()
    {
        QTemporaryDir home, elsewhere;
        const QString path = elsewhere.filePath("notes.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        ide.rightPanel()->addBox()->setChecked(true);
        emit ide.rightPanel()->fileDoubleClicked(path);
        QVERIFY(!ide.documents().tabs().record(0)->is_component);

        ide.state().project.name = "Game";
        ide.state().project.folder = QDir::toNativeSeparators(home.path() + "/Projects/Game");
        emit ide.rightPanel()->fileDoubleClicked(path);
        DocumentWindow* window = ide.documents().activeDocument();
        QVERIFY(ide.documents().tabs().record(1)->is_component);
        QCOMPARE(ide.documents().tabs().text(1), QString("* notes.txt"));
        QCOMPARE(window->caption(), ide.state().project.folder + QDir::separator() + "notes.txt");
        QVERIFY(window->isModified());
    }
};

QTEST_MAIN(FileBrowserTest)
#include "test_filebrowser.moc"
