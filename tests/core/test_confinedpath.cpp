/*
 * Checks whether writeLeavesFolder sees that a path named inside a project folder would put its
 * data outside through a symbolic link. Each row gets a new temporary tree with one link that
 * stays inside and three that lead out, then asks about one path in it.
 */
#include "files/confinedpath.h"
#include "testfiles.h"
#include <QTemporaryDir>
#include <QtTest>

// A shared project folder: its own files, a sub-folder, and links that lead
// in and out of it.
class ConfinedPathTest : public QObject {
    Q_OBJECT
private slots:
    void writesThatWouldLeaveTheProjectFolder_data()
    {
        QTest::addColumn<QString>("path"); // relative to the temporary folder
        QTest::addColumn<bool>("leaves");
        QTest::newRow("a file of the folder") << "proj/a.asm" << false;
        QTest::newRow("a new file") << "proj/new.asm" << false;
        // Neither Disks nor x exists yet, so the answer has to come without them.
        QTest::newRow("a new file in a new sub-folder") << "proj/Disks/x/disk1.dsk" << false;
        QTest::newRow("a link to a file of the folder") << "proj/inner.asm" << false;
        QTest::newRow("a link to a file outside") << "proj/readout.txt" << true;
        // The link's target, gone.txt, is not there, but writing through the link would create it
        // outside proj.
        QTest::newRow("a dangling link") << "proj/dangling.txt" << true;
        QTest::newRow("a new file in a linked sub-folder") << "proj/Files/out.bin" << true;
        QTest::newRow("a file in a linked sub-folder") << "proj/Files/victim.txt" << true;
        // A path is judged against the folder it is named in; one that is already elsewhere by
        // name gives false.
        QTest::newRow("dot-dot out of the folder by name: not the folder's business")
            << "proj/../victim.txt" << false;
        QTest::newRow("elsewhere by name") << "victim.txt" << false;
    }
    void writesThatWouldLeaveTheProjectFolder()
    {
#ifndef Q_OS_UNIX
        QSKIP("links are made with symlink()");
#endif
        QFETCH(QString, path);
        QFETCH(bool, leaves);
        QTemporaryDir tmp;
        QDir(tmp.path()).mkpath("proj");
        putFile(tmp.filePath("victim.txt"), "keep");
        putFile(tmp.filePath("proj/a.asm"), "a");
        QVERIFY(QFile::link(tmp.filePath("proj/a.asm"), tmp.filePath("proj/inner.asm")));
        QVERIFY(QFile::link(tmp.filePath("victim.txt"), tmp.filePath("proj/readout.txt")));
        QVERIFY(QFile::link(tmp.filePath("gone.txt"), tmp.filePath("proj/dangling.txt")));
        // Files points at the parent of proj, so proj/Files/out.bin would land beside proj.
        QVERIFY(QFile::link(tmp.path(), tmp.filePath("proj/Files")));
        QCOMPARE(writeLeavesFolder(tmp.filePath(path), tmp.filePath("proj")), leaves);
        QCOMPARE(writeLeavesFolder(QDir::toNativeSeparators(tmp.filePath(path)),
                     QDir::toNativeSeparators(tmp.filePath("proj"))),
            leaves);
    }
};

QTEST_GUILESS_MAIN(ConfinedPathTest)
#include "test_confinedpath.moc"
