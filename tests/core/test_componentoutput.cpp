/*
 * Tests how a component's stored name, source name and output object decide the name of the built
 * file, and how that name becomes a path under Files. Each row goes through two steps:
 * componentOutputName gives the name, and that result, not the expected one, is passed to
 * componentOutputPath once with a slash and once with a backslash. A wrong name therefore tends to
 * show up first in the name comparison, which ends the row.
 */
#include <QtTest>
#include <core/build/componentoutput.h>

// The name and path of the file the build makes for a component: every place
// that reads a build's output finds it through these, so a wrong row here is
// a run of a file the build never wrote.
class ComponentOutputTest : public QObject {
    Q_OBJECT
private slots:
    // Columns are filled in the order they are added: three inputs, then three expected results.
    // All six are strings, so values given in the wrong order are not caught by a type check.
    void outputOfAComponent_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unixPath");
        QTest::addColumn<QString>("windowsPath");
        // An empty stored name asks for the default: the source name up to its period plus an
        // extension chosen by the object. Here hello.asm gives hello and then hello.bin.
        QTest::newRow("assembled, no name: the source's with .bin") << ""
                                                                    << "hello.asm"
                                                                    << "one-origin"
                                                                    << "hello.bin"
                                                                    << "Files/hello.bin"
                                                                    << "Files\\hello.bin";
        QTest::newRow("an S-record gets .s19") << ""
                                               << "game.asm"
                                               << "s-record"
                                               << "game.s19"
                                               << "Files/game.s19"
                                               << "Files\\game.s19";
        // The cut is at the first period, not the last: game.v2.asm gives game.bin and not
        // game.v2.bin. Two sources that differ only after the first period thus share a default
        // name.
        QTest::newRow("the default stops at the first period") << ""
                                                               << "game.v2.asm"
                                                               << "multi-origin"
                                                               << "game.bin"
                                                               << "Files/game.bin"
                                                               << "Files\\game.bin";
        // With no period there is nothing to cut at, so the name is empty instead of makefile.bin.
        // The path is then the bare folder with its separator, which names no file; the empty name
        // is what tells this case apart.
        QTest::newRow("a source without a period has no default") << ""
                                                                  << "makefile"
                                                                  << "one-origin"
                                                                  << ""
                                                                  << "Files/"
                                                                  << "Files\\";
        // A copy is not translated, so the source name stays whole, extension included, and the
        // rule of the first period does not apply.
        QTest::newRow("a copy keeps the source's name") << ""
                                                        << "intro.txt"
                                                        << "copy"
                                                        << "intro.txt"
                                                        << "Files/intro.txt"
                                                        << "Files\\intro.txt";
        QTest::newRow("tokenized BASIC keeps the source's name") << ""
                                                                 << "menu.bas"
                                                                 << "Tokenized BASIC"
                                                                 << "menu.bas"
                                                                 << "Files/menu.bas"
                                                                 << "Files\\menu.bas";
        // Blanks and TABs are dropped from both ends, and the source name then plays no part. The
        // object still has to be set, as a later row shows.
        QTest::newRow("the stored name wins, blanks and tabs around it dropped")
            << " \tout.bin\t "
            << "hello.asm"
            << "one-origin"
            << "out.bin"
            << "Files/out.bin"
            << "Files\\out.bin";
        // The choice between stored name and default is made before trimming. This value is not
        // empty, so it counts as stored, and trimming then leaves nothing. Trimming first would
        // wrongly give hello.bin.
        QTest::newRow("a name of blanks is no name, not the default") << " \t "
                                                                      << "hello.asm"
                                                                      << "one-origin"
                                                                      << ""
                                                                      << "Files/"
                                                                      << "Files\\";
        // The object is decisive: when it is empty, even a usable stored name such as out.bin
        // gives no output.
        QTest::newRow("no output object, no output") << "out.bin"
                                                     << "hello.asm"
                                                     << ""
                                                     << ""
                                                     << "Files/"
                                                     << "Files\\";
        // The name keeps its separators as stored; they are changed only when the path is made. So
        // bin\rom\game.rom stays as it is in the name and becomes Files/bin/rom/game.rom in the
        // path with slashes.
        QTest::newRow("a sub-folder stored with Windows separators") << "bin\\rom\\game.rom"
                                                                     << "game.asm"
                                                                     << "16k ROM"
                                                                     << "bin\\rom\\game.rom"
                                                                     << "Files/bin/rom/game.rom"
                                                                     << "Files\\bin\\rom\\game.rom";
        QTest::newRow("a sub-folder stored with slashes") << "bin/game.bin"
                                                          << "game.asm"
                                                          << "one-origin"
                                                          << "bin/game.bin"
                                                          << "Files/bin/game.bin"
                                                          << "Files\\bin\\game.bin";
        // Both kinds are replaced by the separator asked for, whichever the name uses. Replacing
        // one kind alone would leave a mixed path in one of the two results.
        QTest::newRow("separators of both kinds") << "a\\b/c.bin"
                                                  << "c.asm"
                                                  << "contiguous"
                                                  << "a\\b/c.bin"
                                                  << "Files/a/b/c.bin"
                                                  << "Files\\a\\b\\c.bin";
    }
    void outputOfAComponent()
    {
        QFETCH(QString, stored);
        QFETCH(QString, source);
        QFETCH(QString, object);
        QFETCH(QString, name);
        QFETCH(QString, unixPath);
        QFETCH(QString, windowsPath);
        // The name is computed without a separator; the platform's form enters only in the two
        // path calls, so both can be checked on any system.
        const QString made = componentOutputName(stored, source, object);
        QCOMPARE(made, name);
        QCOMPARE(componentOutputPath(made, u'/'), unixPath);
        QCOMPARE(componentOutputPath(made, u'\\'), windowsPath);
    }
};

QTEST_GUILESS_MAIN(ComponentOutputTest)
#include "test_componentoutput.moc"
