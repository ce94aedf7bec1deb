/*
 * Tests how a raw command line is cut into arguments and how start options are read from a list of
 * arguments. The first two tests take one string and must find the quotes and blanks themselves;
 * the third starts from a list that is already split and adds a value from the environment. Rows
 * come from the _data slots, and the slot of the same name without the suffix runs once for each
 * row.
 */
#include <QtTest>
#include <core/shell/commandline.h>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    // The line includes the program's own name, so the expected value is the second word, or an
    // empty string when there is none.
    void firstArgument_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "zephra.exe"
                              << "";
        QTest::newRow("plain") << "zephra.exe C:\\p\\game.zph"
                               << "C:\\p\\game.zph";
        // The quotes around the program name matter as well: cut at the first blank, the line
        // would give a piece of the program's path as the argument.
        QTest::newRow("quoted with blanks")
            << "\"C:\\Program Files\\zephra.exe\" \"C:\\My Projects\\My Game.zph\""
            << "C:\\My Projects\\My Game.zph";
        QTest::newRow("only the first") << "zephra a.zph b.zph"
                                        << "a.zph";
        QTest::newRow("runs of blanks") << "zephra    a.zph"
                                        << "a.zph";
    }
    void firstArgument()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(firstCommandLineArgument(line), expected);
    }

    // Composed command lines reach outside programs as these arguments.
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("only blanks") << " \t " << QStringList{};
        QTest::newRow("quoted path keeps its blank")
            << "imgtool create coco_jvc_rsdos \"Disks\\my disk.dsk\" --tracks=35"
            << QStringList{
                   "imgtool", "create", "coco_jvc_rsdos", "Disks\\my disk.dsk", "--tracks=35"};
        // A quote switches the treatment of blanks but does not end an argument; an unquoted blank
        // or TAB does. The comma therefore joins both quoted parts, and the backslashes stay as
        // they are.
        QTest::newRow("quotes glued by a comma make one argument")
            << "decb copy -2 \"Files\\game.bin\" \"Disks\\disk1.dsk\",\"GAME.BIN\""
            << QStringList{"decb", "copy", "-2", "Files\\game.bin", "Disks\\disk1.dsk,GAME.BIN"};
        // Quotes start an argument even with nothing between them. Dropping it would shift the
        // arguments that follow: -o would move from third place to second.
        QTest::newRow("empty quotes are an empty argument")
            << "asm \"\" -o" << QStringList{"asm", "", "-o"};
        QTest::newRow("trailing blank adds nothing")
            << "os9 format \"Disks/d.os9\" " << QStringList{"os9", "format", "Disks/d.os9"};
        QTest::newRow("runs of blanks and TABs") << "a \t  b" << QStringList{"a", "b"};
        QTest::newRow("unclosed quote runs to the end") << "a \"b c" << QStringList{"a", "b c"};
    }
    void split()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, arguments);
        QCOMPARE(splitCommandLine(line), arguments);
    }

    // The columns are filled in the order they are added: arguments and environment go in, home
    // and project are expected back. The first argument is the program and must not be taken for
    // the project.
    void startOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("project");
        QTest::newRow("nothing") << QStringList{"zephra"} << ""
                                 << ""
                                 << "";
        QTest::newRow("project with blanks") << QStringList{"zephra", "/p/My Game.zph"} << ""
                                             << ""
                                             << "/p/My Game.zph";
        QTest::newRow("home before project")
            << QStringList{"zephra", "--home", "/h", "/p/a.zph"} << ""
            << "/h"
            << "/p/a.zph";
        // The flag has two spellings, with the value as the next argument or after an equals sign,
        // and it may stand on either side of the project.
        QTest::newRow("home after project") << QStringList{"zephra", "/p/a.zph", "--home=/h"} << ""
                                            << "/h"
                                            << "/p/a.zph";
        QTest::newRow("environment") << QStringList{"zephra"} << "/env"
                                     << "/env"
                                     << "";
        QTest::newRow("flag beats environment") << QStringList{"zephra", "--home", "/h"} << "/env"
                                                << "/h"
                                                << "";
    }
    void startOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, home);
        QFETCH(QString, project);
        const StartOptions options = parseStartOptions(arguments, environment);
        QCOMPARE(options.home, home);
        QCOMPARE(options.projectFile, project);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_commandline.moc"
