/*
 * Tests two questions about paths and symbolic links: whether a write to a path that looks to be
 * in a folder would land outside it, and whether a path really lies inside a folder. The two are
 * not opposites: a path that is outside by name already does not leave the folder, yet is not
 * inside it either. Each row builds a new temporary tree with links, asks about one path and
 * compares the answer, so rows cannot affect each other.
 */
#include "testfiles.h"
#include <QTemporaryDir>
#include <QtTest>
#include <core/files/confinedpath.h>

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
        // Neither Disks nor x exists, so the answer must come from the part of the path that does
        // exist, here proj, with the missing rest added by name.
        QTest::newRow("a new file in a new sub-folder") << "proj/Disks/x/disk1.dsk" << false;
        QTest::newRow("a link to a file of the folder") << "proj/inner.asm" << false;
        QTest::newRow("a link to a file outside") << "proj/readout.txt" << true;
        // The target gone.txt does not exist, but writing through the link would create it outside
        // the folder. Treating the link as a plain missing file would give the wrong answer.
        QTest::newRow("a dangling link") << "proj/dangling.txt" << true;
        // Files links to the temporary root, so the new file would land beside proj.
        QTest::newRow("a new file in a linked sub-folder") << "proj/Files/out.bin" << true;
        QTest::newRow("a file in a linked sub-folder") << "proj/Files/victim.txt" << true;
        QTest::newRow("dot-dot out of the folder by name: not the folder's business")
            << "proj/../victim.txt" << false;
        QTest::newRow("elsewhere by name") << "victim.txt" << false;
        // The writer hands the path to the system as it is: through the link
        // first, then up from where it leads.
        QTest::newRow("up from a linked sub-folder") << "proj/Files/../victim.txt" << true;
    }
    void writesThatWouldLeaveTheProjectFolder()
    {
#ifndef Q_OS_UNIX
        // QSKIP returns from the test function, so no row is checked on other systems. On Windows
        // QFile::link makes a shortcut file, not a symbolic link.
        QSKIP("links are made with symlink()");
#endif
        QFETCH(QString, path);
        QFETCH(bool, leaves);
        QTemporaryDir tmp;
        QDir(tmp.path()).mkpath("proj");
        putFile(tmp.filePath("victim.txt"), "keep");
        putFile(tmp.filePath("proj/a.asm"), "a");
        // QFile::link takes the target first and the name of the new link second. QVERIFY stops
        // the row if a link cannot be made, since the answer would then be about a different tree.
        QVERIFY(QFile::link(tmp.filePath("proj/a.asm"), tmp.filePath("proj/inner.asm")));
        QVERIFY(QFile::link(tmp.filePath("victim.txt"), tmp.filePath("proj/readout.txt")));
        QVERIFY(QFile::link(tmp.filePath("gone.txt"), tmp.filePath("proj/dangling.txt")));
        QVERIFY(QFile::link(tmp.path(), tmp.filePath("proj/Files")));
        QCOMPARE(writeLeavesFolder(tmp.filePath(path), tmp.filePath("proj")), leaves);
        QCOMPARE(writeLeavesFolder(QDir::toNativeSeparators(tmp.filePath(path)),
                     QDir::toNativeSeparators(tmp.filePath("proj"))),
            leaves);
    }

    // Under a temporary root:
    //     proj/a.asm, proj/sub/b.asm   the folder and its files
    //     proj2/c.asm                  a sibling whose name begins with the folder's
    //     outside/victim.txt, outside/deep/
    // and links: proj/alias.asm -> proj/a.asm, proj/away.txt -> outside/victim.txt,
    // proj/out -> outside/deep, proj/dangling -> outside/gone.txt,
    // into -> proj (from outside the folder), projlink -> proj.
    void pathsInsideAFolder_data()
    {
        QTest::addColumn<QString>("path"); // relative to the temporary root
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("inside");
        QTest::newRow("a file of the folder") << "proj/a.asm"
                                              << "proj" << true;
        QTest::newRow("a file of a sub-folder") << "proj/sub/b.asm"
                                                << "proj" << true;
        // Inside means strictly below: the folder does not contain itself.
        QTest::newRow("the folder itself") << "proj"
                                           << "proj" << false;
        QTest::newRow("a missing file") << "proj/new.asm"
                                        << "proj" << true;
        QTest::newRow("a missing file in missing folders") << "proj/x/y/new.asm"
                                                           << "proj" << true;
        QTest::newRow("dot-dot out") << "proj/../outside/victim.txt"
                                     << "proj" << false;
        QTest::newRow("dot-dot back in") << "proj/sub/../a.asm"
                                         << "proj" << true;
        // The missing x is cancelled by the first dot-dot, the second leads from proj to the root,
        // and the rest goes down into outside. Missing parts must still be counted for this to
        // come out right.
        QTest::newRow("dot-dot out through missing folders") << "proj/x/../../outside/victim.txt"
                                                             << "proj" << false;
        // The text proj2/c.asm starts with proj, so a plain prefix test would say yes. The match
        // has to end at a separator.
        QTest::newRow("a sibling folder with the folder's name as prefix") << "proj2/c.asm"
                                                                           << "proj" << false;
        QTest::newRow("a link to a file inside") << "proj/alias.asm"
                                                 << "proj" << true;
        QTest::newRow("a link to a file outside") << "proj/away.txt"
                                                  << "proj" << false;
        QTest::newRow("a new file in a linked folder leading out") << "proj/out/new.txt"
                                                                   << "proj" << false;
        // The link out leads to outside/deep, so one step up is outside and the path means
        // outside/victim.txt. Cleaned as text it would be proj/victim.txt and seem inside.
        QTest::newRow("up from a linked folder: from where it leads") << "proj/out/../victim.txt"
                                                                      << "proj" << false;
        QTest::newRow("a dangling link") << "proj/dangling"
                                         << "proj" << false;
        // The reverse case: the name lies outside the folder, but the link into leads to proj, and
        // it is the place reached that counts.
        QTest::newRow("a link from outside into the folder") << "into/a.asm"
                                                             << "proj" << true;
        // The folder argument must be resolved as well. With the path alone resolved, proj/a.asm
        // would be compared with projlink and would not match.
        QTest::newRow("the folder named through a link") << "proj/a.asm"
                                                         << "projlink" << true;
        QTest::newRow("a missing folder holds nothing that exists") << "proj/a.asm"
                                                                    << "gone" << false;
        // Neither the folder nor the file exists, so there is no link to follow and the names
        // decide.
        QTest::newRow("a file below a missing folder, by name") << "gone/x.asm"
                                                                << "gone" << true;
    }
    void pathsInsideAFolder()
    {
#ifndef Q_OS_UNIX
        QSKIP("links are made with symlink()");
#endif
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(bool, inside);
        QTemporaryDir tmp;
        const QDir root(tmp.path());
        // mkpath creates missing parents, so proj and outside come into being with their
        // sub-folders. The folders must exist before putFile and the links use them.
        root.mkpath("proj/sub");
        root.mkpath("proj2");
        root.mkpath("outside/deep");
        putFile(tmp.filePath("proj/a.asm"), "a");
        putFile(tmp.filePath("proj/sub/b.asm"), "b");
        putFile(tmp.filePath("proj2/c.asm"), "c");
        putFile(tmp.filePath("outside/victim.txt"), "keep");
        QVERIFY(QFile::link(tmp.filePath("proj/a.asm"), tmp.filePath("proj/alias.asm")));
        QVERIFY(QFile::link(tmp.filePath("outside/victim.txt"), tmp.filePath("proj/away.txt")));
        QVERIFY(QFile::link(tmp.filePath("outside/deep"), tmp.filePath("proj/out")));
        QVERIFY(QFile::link(tmp.filePath("outside/gone.txt"), tmp.filePath("proj/dangling")));
        QVERIFY(QFile::link(tmp.filePath("proj"), tmp.filePath("into")));
        QVERIFY(QFile::link(tmp.filePath("proj"), tmp.filePath("projlink")));
        // The parts are joined as plain text, so dot-dot steps reach isInsideFolder unshortened,
        // as the rows that go up through links require.
        QCOMPARE(isInsideFolder(tmp.path() + '/' + path, tmp.path() + '/' + folder), inside);
    }
};

QTEST_GUILESS_MAIN(ConfinedPathTest)
#include "test_confinedpath.moc"
