/*
 * Checks which folder the program works in and how that folder is first filled.
 * chooseProgramFolder is given the home option, the executable's folder, XDG_DATA_HOME and the
 * user's home as plain arguments, so the table can play through portable and installed layouts
 * without touching the real environment. Its answer names the folder, the shipped content to copy
 * from and whether the folder belongs to the user. seedProgramFolder then does the copying, and is
 * tested on its own with small trees under a temporary root.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <core/settings/programfolder.h>

namespace {

// Makes the parent folders first, so a test can name a deep path at once. QVERIFY returns from
// this helper alone: when the file cannot be opened the test is marked as failed, but its caller
// goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The text for an unreadable file differs from the empty result of an empty file, so a failed
// comparison shows which of the two it was.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class ProgramFolderTest : public QObject {
    Q_OBJECT
private slots:
    // Folders are given relative to a temporary root; "exe" is where the
    // executable lies, "prefix/bin" that of an installed one.
    void choice_data()
    {
        QTest::addColumn<QStringList>("made"); // files made under the root
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("xdgDataHome"); // "@" stands for the root
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("seedFrom");
        QTest::addColumn<bool>("perUser");
        // The path comes back cleaned: "mine/../home" is expected as "home". A given home also
        // wins over the messbios.txt beside the executable.
        QTest::newRow("--home is used as it is, even beside a program folder")
            << QStringList{"exe/messbios.txt"} << "mine/../home"
            << "exe"
            << "@/data"
            << "home"
            << "" << false;
        // Both places hold messbios.txt; the one beside the executable wins, and nothing is to be
        // copied.
        QTest::newRow("the program folder beside the executable: the build tree")
            << QStringList{"exe/messbios.txt", "prefix/share/zephra/messbios.txt"} << ""
            << "exe"
            << "@/data"
            << "exe"
            << "" << false;
        QTest::newRow("its assemblers mark a portable copy too")
            << QStringList{"exe/Assemblers/ZASM09/zephraconfig.ini"} << ""
            << "exe"
            << "@/data"
            << "exe"
            << "" << false;
        QTest::newRow("installed: the user's folder under XDG_DATA_HOME, filled from share")
            << QStringList{"prefix/bin/zephra", "prefix/share/zephra/messbios.txt"} << ""
            << "prefix/bin"
            << "@/data"
            << "data/zephra"
            << "prefix/share/zephra" << true;
        QTest::newRow("installed without XDG_DATA_HOME: ~/.local/share/zephra")
            << QStringList{"prefix/share/zephra/Assemblers/x"} << ""
            << "prefix/bin"
            << ""
            << "user/.local/share/zephra"
            << "prefix/share/zephra" << true;
        // The value has no "@", so it stays the relative path "data" and the answer falls back to
        // the folder under the user's home.
        QTest::newRow("a relative XDG_DATA_HOME counts as unset")
            << QStringList{"prefix/share/zephra/messbios.txt"} << ""
            << "prefix/bin"
            << "data"
            << "user/.local/share/zephra"
            << "prefix/share/zephra" << true;
        // A zephra.ini beside the executable does not mark a portable copy. There is no shared
        // content either, so seedFrom is empty while the folder is still the user's.
        QTest::newRow("a bare executable never writes beside itself")
            << QStringList{"prefix/bin/zephra", "prefix/bin/zephra.ini"} << ""
            << "prefix/bin"
            << "@/data"
            << "data/zephra"
            << "" << true;
    }
    void choice()
    {
        QFETCH(QStringList, made);
        QFETCH(QString, home);
        QFETCH(QString, executable);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, folder);
        QFETCH(QString, seedFrom);
        QFETCH(bool, perUser);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        for (const QString& name : made)
            writeFile(root.filePath(name), "x");
        // The temporary folder may itself be reached through a link, as on macOS. Resolving it
        // once keeps the expected paths comparable with resolved ones.
        const QString base = QDir(root.path()).canonicalPath();
        xdgDataHome.replace("@", base);
        const ProgramFolderChoice choice =
            chooseProgramFolder(home.isEmpty() ? home : base + "/" + home, base + "/" + executable,
                xdgDataHome, base + "/user");
        // An empty home or seedFrom stays empty; with the root put before it, it would name the
        // root itself.
        QCOMPARE(choice.folder, base + "/" + folder);
        QCOMPARE(choice.seedFrom, seedFrom.isEmpty() ? seedFrom : base + "/" + seedFrom);
        QCOMPARE(choice.perUser, perUser);
    }

    // The first start copies the whole shipped content, empty folders too,
    // and keeps every file the user already has.
    void aFirstStartCopiesWhatIsMissing()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString from = root.filePath("share/zephra");
        writeFile(from + "/messbios.txt", "coco3,#1000,Color Computer 3\n");
        writeFile(from + "/Assemblers/ZASM09/zephraconfig.ini", "asm_name\t\"ZASM09\"\n");
        writeFile(from + "/Projects/Example/hello.asm", "shipped\n");
        QVERIFY(QDir().mkpath(from + "/Projects/Example/Files"));
        // The user's folder already exists and holds two files, yet the missing ones are still
        // copied: a folder that is merely there does not count as filled.
        const QString mine = root.filePath("mine");
        writeFile(mine + "/Projects/Example/hello.asm", "my own\n");
        writeFile(mine + "/zephra.ini", "settings\n");

        QString fault;
        QVERIFY(seedProgramFolder(mine, from, &fault));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(readFile(mine + "/messbios.txt"), QByteArray("coco3,#1000,Color Computer 3\n"));
        QCOMPARE(readFile(mine + "/Assemblers/ZASM09/zephraconfig.ini"),
            QByteArray("asm_name\t\"ZASM09\"\n"));
        QCOMPARE(readFile(mine + "/Projects/Example/hello.asm"), QByteArray("my own\n"));
        QCOMPARE(readFile(mine + "/zephra.ini"), QByteArray("settings\n"));
        QVERIFY(QFileInfo(mine + "/Projects/Example/Files").isDir());
        // The installed content is only read.
        QCOMPARE(readFile(from + "/Projects/Example/hello.asm"), QByteArray("shipped\n"));
    }

    // Once the user's folder holds the shipped content, what the user
    // deleted from it stays deleted.
    void aLaterStartBringsNothingBack()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString from = root.filePath("share/zephra");
        writeFile(from + "/messbios.txt", "catalogue\n");
        writeFile(from + "/Projects/Example/hello.asm", "shipped\n");
        const QString mine = root.filePath("mine");
        QVERIFY(seedProgramFolder(mine, from));
        QVERIFY(QFile::remove(mine + "/Projects/Example/hello.asm"));
        // The second call succeeds without copying. Filling in every missing file on each start
        // would bring hello.asm back.
        QVERIFY(seedProgramFolder(mine, from));
        QVERIFY(!QFileInfo::exists(mine + "/Projects/Example/hello.asm"));
    }

    void aFolderThatCannotBeWrittenIsReported()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString from = root.filePath("share/zephra");
        writeFile(from + "/messbios.txt", "catalogue\n");
        // A file where the folder should be.
        writeFile(root.filePath("mine"), "not a folder\n");
        QString fault;
        // No folder can be made where a file has that name. The call answers false, and the fault
        // text has to name the path concerned.
        QVERIFY(!seedProgramFolder(root.filePath("mine"), from, &fault));
        QVERIFY2(fault.contains("mine"), qPrintable(fault));
    }
};

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "test_programfolder.moc"
