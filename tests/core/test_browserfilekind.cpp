/*
 * Checks that the last part of a path, whatever its letter case, decides whether a file is
 * editable, runnable or binary, with binary for a name like "rom" that holds no known ending.
 */
#include <QtTest>
#include <core/project/browserfilekind.h>

class BrowserFileKindTest : public QObject {
    Q_OBJECT
private slots:
    void kindFromName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        const int editable = int(BrowserFileKind::Editable),
                  runnable = int(BrowserFileKind::Runnable), binary = int(BrowserFileKind::Binary);
        QTest::newRow("notes.txt") << "/p/notes.txt" << editable;
        QTest::newRow("anywhere in the name: readme.memo") << "/p/readme.memo" << editable;
        // Both .doc and .exe occur in this name, and the editable match wins over the runnable
        // one.
        QTest::newRow(".doc before .exe") << "C:\\p\\game.doc.exe" << editable;
        QTest::newRow("setup.exe runs") << "C:\\p\\setup.exe" << runnable;
        QTest::newRow("case-blind") << "/p/RUN.BAT" << runnable;
        QTest::newRow("image.dsk is binary") << "/p/image.dsk" << binary;
        // The .txt is in a folder's name, so "rom" alone decides.
        QTest::newRow("folder name does not count") << "/p/x.txt.d/rom" << binary;
        QTest::newRow("project file") << "/p/game.zph" << editable;
    }
    void kindFromName()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QCOMPARE(int(browserFileKind(path)), kind);
    }
};

QTEST_GUILESS_MAIN(BrowserFileKindTest)
#include "test_browserfilekind.moc"
