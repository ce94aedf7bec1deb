/*
 * Scans temporary folders for assembler profiles and checks which entries result. Each test builds
 * a folder tree, often with zephraconfig.ini files in it, passes it to addAssemblers() and then
 * looks at the names, slots and fields. Slot 0 is the empty entry, so the first assembler found is
 * slot 1. A RecordingHost takes what the scan reports, which lets tests check both the wording and
 * the silence.
 */
#include "recordinghost.h"
#include "testfiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <core/build/assemblerprofiles.h>

class AssemblerProfilesTest : public QObject {
    Q_OBJECT
private slots:
    void noSubFoldersGiveOnlyTheEmptyEntry()
    {
        QTemporaryDir folder;
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.addAssemblers(folder.path(), host);
        QCOMPARE(profiles.names(), QStringList{QString()});
        // A second scan, of a folder that does not exist, adds no entry and raises no message.
        profiles.addAssemblers(folder.path() + "/missing", host);
        QCOMPARE(profiles.count(), 1);
        QVERIFY(host.messages.isEmpty());
    }

    // The scan only reads: the setting may name any folder, even the file
    // system's root, and no folder it finds gets a file. A folder without a
    // profile is an assembler of its name for this run.
    void folderWithoutProfileFileIsNamedAfterItAndGetsNoFile()
    {
        QTemporaryDir folder;
        // Only the direct sub-folder becomes an entry; "deeper" must not appear among the names.
        QDir(folder.path()).mkpath("CCASM/deeper");
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.addAssemblers(folder.path(), host, '/');
        QCOMPARE(profiles.names(), (QStringList{"", "CCASM"}));
        QCOMPARE(profiles.slot(1).folder, folder.path() + "/CCASM");
        // Hidden files are listed too, so a dot file left by the scan would also fail the test.
        QCOMPARE(
            QDir(folder.path() + "/CCASM").entryList(QDir::Files | QDir::Hidden), QStringList{});
        QVERIFY(host.printed.isEmpty());
    }

    // A profile file that is a device or far too large is not read: that
    // profile is left out and named in the readout, the others load.
    void profileFileThatIsNoFileIsNamedAndLeftOut_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<QByteArray>("reason");
        // Reading /dev/zero never reaches an end, so a loader that simply read the whole file
        // would hang here.
        QTest::newRow("a link to /dev/zero") << false << QByteArray("it is not a regular file");
        QTest::newRow("a file of 5 MB") << true << QByteArray("it is larger than 4 MB");
    }
    void profileFileThatIsNoFileIsNamedAndLeftOut()
    {
        QFETCH(bool, large);
        QFETCH(QByteArray, reason);
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("endless");
        QDir(folder.path()).mkdir("good");
        const QString endless = folder.path() + "/endless/zephraconfig.ini";
        // The large file opens with a valid name line, so "Big" would show up if even its
        // beginning were used. Its filler is 5 << 20, or 5,242,880 bytes, above the limit of 4 MB.
        if (large)
            putFile(endless, "asm_name\t\"Big\"\r\n" + QByteArray(5 << 20, '#'));
        else
            QVERIFY(QFile::link("/dev/zero", endless));
        // This folder sorts after "endless", so finding it shows that the scan goes on past a
        // rejected profile.
        putFile(folder.path() + "/good/zephraconfig.ini", "asm_name\t\"Good\"\r\n");
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.addAssemblers(folder.path(), host, '/');
        QCOMPARE(profiles.names(), (QStringList{"", "Good"}));
        QCOMPARE(host.printed,
            "\rThe assembler profile " + endless.toLocal8Bit() + " was not read: " + reason +
                ".\r");
        // The rejected file must stay what it was, a link or a regular file.
        QCOMPARE(QFileInfo(endless).isSymLink(), !large);
    }

    // The slots follow the folder names, and every folder has exactly one
    // entry: a file without a name is named after its folder, a second name
    // line replaces the first.
    void slotsAreTheFoldersSortedByName()
    {
        QTemporaryDir folder;
        // Alpha and alpha differ only in case, so the test needs a file system that tells them
        // apart. Letter case counts only between otherwise equal names: alpha comes before beta,
        // though Alpha comes before alpha.
        for (const char* name : {"zeta", "Alpha", "beta", "alpha"})
            QDir(folder.path()).mkdir(name);
        putFile(
            folder.path() + "/zeta/zephraconfig.ini", "asm_name\t\"Z1\"\r\nasm_name\t\"Z2\"\r\n");
        putFile(folder.path() + "/beta/zephraconfig.ini", "asm_path\t\"b.exe\"\r\n");
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.addAssemblers(folder.path(), host, '/');
        QCOMPARE(profiles.names(), (QStringList{"", "Alpha", "alpha", "beta", "Z2"}));
        // Slot 4 belongs to the folder zeta although its name is Z2; the slot keeps the folder's
        // own path.
        QCOMPARE(profiles.slot(4).folder, folder.path() + "/zeta");
    }

    void profileLinesAreReadAsKeyValueLines()
    {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("lw");
        // The lines mix the accepted forms: keys in either case, line ends with and without \r,
        // quoted values that keep their spaces, and a bare value that ends at the first space, so
        // "--list extra words" gives "--list". An unknown key is passed over, and a key without a
        // value leaves its field empty.
        putFile(folder.path() + "/lw/zephraconfig.ini",
            "ASM_NAME\t\"LWASM\"\r\n"
            "asm_format\t\"$asm $options -o $output $source\"\r\n"
            "asm_listing_on\t--list extra words\n"
            "asm_128K_rom\t\"--raw\"\r\n"
            "asm_error_pattern\t\"^(?<file>[^:]+):(?<line>\\d+): error: (?<message>.*)$\"\r\n"
            "unknown_key\t\"x\"\r\n"
            "asm_quiet_mode_off\r\n");
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.addAssemblers(folder.path(), host);
        QCOMPARE(profiles.count(), 2);
        const AssemblerProfile& lw = profiles.slot(1);
        QCOMPARE(lw.asm_name, QString("LWASM"));
        QCOMPARE(lw.asm_format, QString("$asm $options -o $output $source"));
        QCOMPARE(lw.asm_listing_on, QString("--list"));
        QCOMPARE(lw.asm_128k_rom, QString("--raw"));
        QVERIFY(lw.asm_quiet_mode_off.isEmpty());
        QCOMPARE(lw.asm_error_pattern,
            QString(R"(^(?<file>[^:]+):(?<line>\d+): error: (?<message>.*)$)"));
        // The lookup ignores case and returns the slot number, or -1 if no profile has the name.
        QCOMPARE(profiles.find("lwasm"), 1);
        QCOMPARE(profiles.find("other"), -1);
    }

    void profileWithAnOverlongValueIsLeftOut()
    {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("bad");
        // The name line is valid and only the 40-character switch is too long, yet the whole
        // profile is dropped instead of being loaded with a cut value.
        const QByteArray file =
            "asm_name\t\"BAD\"\r\nasm_listing_on\t\"" + QByteArray(40, 'x') + "\"\r\n";
        putFile(folder.path() + "/bad/zephraconfig.ini", file);
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.addAssemblers(folder.path(), host);
        QCOMPARE(profiles.count(), 1);
        // Rejecting the profile must not rewrite or shorten the user's file.
        QCOMPARE(fileBytes(folder.path() + "/bad/zephraconfig.ini"), file);
    }

    void profileWithoutANameIsNamedAfterItsFolder()
    {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("Plain");
        // The file sets a path but no name, so the folder's name has to fill the gap.
        putFile(folder.path() + "/Plain/zephraconfig.ini", "asm_path\t\"plain\"\r\n");
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.addAssemblers(folder.path(), host);
        QCOMPARE(profiles.names(), (QStringList{"", "Plain"}));
    }
};

QTEST_GUILESS_MAIN(AssemblerProfilesTest)
#include "test_assemblerprofiles.moc"
