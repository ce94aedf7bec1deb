/*
 * Checks how recoveredPlace() sorts the path a recovery copy recorded into a kind, a resolved path
 * and a link flag. The data function lists recorded paths and the three results expected for each.
 * For each row the test function builds a new tree of real folders, files and links, puts its root
 * in place of @ROOT@ and compares. The rows lean on that tree, so a folder or link changed there
 * also changes what the rows prove.
 */
#include "testfiles.h"
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <core/recovery/recoveredplace.h>

// A recovery copy names the path of its document; the folder it lies in may
// have come from someone else. Under a temporary root:
//
//     home/                    the program folder
//     home/Projects/Example/   a project, hello.asm in it
//     projects/                the projects folder the settings name
//     work/Game/               the open project, outside both
//     outside/                 none of the program's
Q_DECLARE_METATYPE(RecoveredPlace::Kind)

class RecoveredPlaceTest : public QObject {
    Q_OBJECT
private slots:
    void placeOfARecordedPath_data()
    {
        QTest::addColumn<QString>("recorded"); // @ROOT@ for the temporary root
        QTest::addColumn<RecoveredPlace::Kind>("kind");
        QTest::addColumn<QString>("path"); // canonical, @ROOT@ for the root
        QTest::addColumn<bool>("isLink");
        using K = RecoveredPlace::Kind;
        // Eighty characters that leave the folder unchanged, so the ".." parts that matter come
        // late in a long path.
        const QString dots = QString("./").repeated(40);

        QTest::newRow("a file of a project") << "@ROOT@/home/Projects/Example/hello.asm" << K::File
                                             << "@ROOT@/home/Projects/Example/hello.asm" << false;
        // Three steps up from Example pass Projects and home and end at the root, so the file lies
        // in outside.
        QTest::newRow("dots that hide a way out")
            << "@ROOT@/home/Projects/Example/" + dots + "../../../outside/victim.txt"
            << K::Elsewhere << "@ROOT@/outside/victim.txt" << false;
        QTest::newRow("dots that stay inside")
            << "@ROOT@/home/Projects/Example/" + dots + "../Example/./hello.asm" << K::File
            << "@ROOT@/home/Projects/Example/hello.asm" << false;
        // Taken as text, "lnk/.." would stay in the projects folder; the
        // system goes up from where the link leads.
        QTest::newRow("up from a linked folder")
            << "@ROOT@/home/Projects/lnk/../victim.txt" << K::Elsewhere
            << "@ROOT@/outside/victim.txt" << false;
        // The link leads to outside/deep, where deep.txt is never made: the folder part must be
        // resolved even when the file is missing.
        QTest::newRow("a linked folder leading out")
            << "@ROOT@/home/Projects/lnk/deep.txt" << K::Elsewhere << "@ROOT@/outside/deep/deep.txt"
            << false;
        QTest::newRow("a link to a file outside")
            << "@ROOT@/home/Projects/Example/away.txt" << K::Elsewhere
            << "@ROOT@/outside/victim.txt" << true;
        // The target is inside a project, yet the kind is Elsewhere: being a link decides it, not
        // where the link leads.
        QTest::newRow("a link to a file inside")
            << "@ROOT@/home/Projects/Example/alias.asm" << K::Elsewhere
            << "@ROOT@/home/Projects/Example/hello.asm" << true;
        // With no target to resolve to, the expected path is that of the link itself.
        QTest::newRow("a dangling link")
            << "@ROOT@/home/Projects/Example/dangling.txt" << K::Elsewhere
            << "@ROOT@/home/Projects/Example/dangling.txt" << true;
        QTest::newRow("a file no longer there")
            << "@ROOT@/home/Projects/Example/gone.asm" << K::File
            << "@ROOT@/home/Projects/Example/gone.asm" << false;
        // Neither Old nor sub exists, so no link can be followed there and "sub/.." simply drops
        // out.
        QTest::newRow("a folder no longer there")
            << "@ROOT@/home/Projects/Old/sub/../x.asm" << K::File
            << "@ROOT@/home/Projects/Old/x.asm" << false;
        QTest::newRow("the projects folder of the settings")
            << "@ROOT@/projects/G/x.asm" << K::File << "@ROOT@/projects/G/x.asm" << false;
        QTest::newRow("the open project")
            << "@ROOT@/work/Game/main.asm" << K::File << "@ROOT@/work/Game/main.asm" << false;
        // "work/Game" is a plain text prefix of "work/Game2", so a match has to end at a folder
        // boundary.
        QTest::newRow("a folder that only begins like the open project")
            << "@ROOT@/work/Game2/main.asm" << K::Elsewhere << "@ROOT@/work/Game2/main.asm"
            << false;
        QTest::newRow("outside every folder")
            << "@ROOT@/outside/victim.txt" << K::Elsewhere << "@ROOT@/outside/victim.txt" << false;
        QTest::newRow("a program folder itself, not a file in it")
            << "@ROOT@/home/Projects/.." << K::Elsewhere << "@ROOT@/home" << false;
        QTest::newRow("up past the top") << "/../../..@ROOT@/outside/victim.txt" << K::Elsewhere
                                         << "@ROOT@/outside/victim.txt" << false;
        // The expected path lies under home and names a file that exists, but a recorded path that
        // is not absolute still does not count as File.
        QTest::newRow("a relative path") << "Projects/Example/hello.asm" << K::Elsewhere
                                         << "@ROOT@/home/Projects/Example/hello.asm" << false;
        QTest::newRow("never saved") << "untitled.asm" << K::Untitled << "untitled.asm" << false;
    }
    void placeOfARecordedPath()
    {
        QFETCH(QString, recorded);
        QFETCH(RecoveredPlace::Kind, kind);
        QFETCH(QString, path);
        QFETCH(bool, isLink);
        QTemporaryDir tmp;
        // The temporary folder may itself lie behind a link; the expected paths are canonical, so
        // the root must be too.
        const QString root = QDir(tmp.path()).canonicalPath();
        for (const char* folder :
            {"home/Projects/Example", "projects", "work/Game", "work/Game2", "outside/deep"})
            QVERIFY(QDir().mkpath(root + "/" + folder));
        putFile(root + "/home/Projects/Example/hello.asm", "\tnop\r\n");
        putFile(root + "/outside/victim.txt", "keep");
        // The first argument is the target, the second the link to create.
        QVERIFY(QFile::link(root + "/outside/deep", root + "/home/Projects/lnk"));
        QVERIFY(
            QFile::link(root + "/outside/victim.txt", root + "/home/Projects/Example/away.txt"));
        QVERIFY(QFile::link(
            root + "/home/Projects/Example/hello.asm", root + "/home/Projects/Example/alias.asm"));
        // Nothing is ever created at this target, which is what makes the link dangle.
        QVERIFY(QFile::link(root + "/nothing", root + "/home/Projects/Example/dangling.txt"));
        recorded.replace("@ROOT@", root);
        path.replace("@ROOT@", root);

        // The folders are passed in both separator styles, which differ only where the native
        // separator is not a slash.
        const RecoveredPlace place = recoveredPlace(QDir::toNativeSeparators(recorded),
            {QDir::toNativeSeparators(root + "/home"), root + "/projects", root + "/work/Game"});
        QCOMPARE(place.kind, kind);
        QCOMPARE(place.path, QDir::toNativeSeparators(path));
        QCOMPARE(place.isLink, isLink);
    }
};

QTEST_GUILESS_MAIN(RecoveredPlaceTest)
#include "test_recoveredplace.moc"
