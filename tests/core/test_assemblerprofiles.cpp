/*
 * Builds small assembler folders on disk and checks the table that AddAssemblers makes of them. A
 * test lays out subfolders and zephraconfig.ini files first, scans them with a RecordingHost, then
 * compares names, slots or file bytes. Index 0 is the empty entry, so real profiles count from 1.
 */
#include "build/assemblerprofiles.h"
#include "recordinghost.h"
#include "testfiles.h"
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class AssemblerProfilesTest : public QObject {
    Q_OBJECT
private slots:
    void noSubFoldersGiveOnlyTheEmptyEntry()
    {
        QTemporaryDir folder;
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.AddAssemblers(folder.path(), host);
        QCOMPARE(profiles.names(), QStringList{QString()});
        // A second scan, of a folder that does not exist, must neither add another empty entry nor
        // report anything to the host.
        profiles.AddAssemblers(folder.path() + "/missing", host);
        QCOMPARE(profiles.count(), 1);
        QVERIFY(host.messages.isEmpty());
    }

    void folderWithoutProfileFileIsNamedAfterItAndGetsOne()
    {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("CCASM");
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.AddAssemblers(folder.path(), host, '/');
        QCOMPARE(profiles.names(), (QStringList{"", "CCASM"}));
        QCOMPARE(profiles.slot(1).folder, folder.path() + "/CCASM");
        // The scan also writes: the new file holds the key, a tab, the quoted folder name and a
        // CRLF.
        QCOMPARE(fileBytes(folder.path() + "/CCASM/zephraconfig.ini"),
            QByteArray("asm_name\t\"CCASM\"\r\n"));
    }

    // The slots follow the folder names, and every folder has exactly one
    // entry: a file without a name is named after its folder, a second name
    // line replaces the first.
    void slotsAreTheFoldersSortedByName()
    {
        QTemporaryDir folder;
        // "Alpha" and "alpha" need a file system that tells letter case apart; elsewhere the
        // second mkdir fails and a slot is lost.
        for (const char* name : {"zeta", "Alpha", "beta", "alpha"})
            QDir(folder.path()).mkdir(name);
        putFile(
            folder.path() + "/zeta/zephraconfig.ini", "asm_name\t\"Z1\"\r\nasm_name\t\"Z2\"\r\n");
        putFile(folder.path() + "/beta/zephraconfig.ini", "asm_path\t\"b.exe\"\r\n");
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.AddAssemblers(folder.path(), host, '/');
        // Z2 comes last because its folder is zeta: the folder decides the place, the file only
        // the name shown.
        QCOMPARE(profiles.names(), (QStringList{"", "Alpha", "alpha", "beta", "Z2"}));
        QCOMPARE(profiles.slot(4).folder, folder.path() + "/zeta");
    }

    void profileLinesAreReadAsKeyValueLines()
    {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("lw");
        // The lines differ on purpose: keys in other letter case, a lone LF, an unknown key and a
        // key without a value. An unquoted value ends at its first blank, so "--list extra words"
        // gives "--list".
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
        profiles.AddAssemblers(folder.path(), host);
        QCOMPARE(profiles.count(), 2);
        const AssemblerProfile& lw = profiles.slot(1);
        QCOMPARE(lw.asm_name, QString("LWASM"));
        QCOMPARE(lw.asm_format, QString("$asm $options -o $output $source"));
        QCOMPARE(lw.asm_listing_on, QString("--list"));
        QCOMPARE(lw.asm_128k_rom, QString("--raw"));
        QVERIFY(lw.asm_quiet_mode_off.isEmpty());
        QCOMPARE(lw.asm_error_pattern,
            QString(R"(^(?<file>[^:]+):(?<line>\d+): error: (?<message>.*)$)"));
        // The search ignores letter case and gives the slot index, or -1 when no name fits.
        QCOMPARE(profiles.find("lwasm"), 1);
        QCOMPARE(profiles.find("other"), -1);
    }

    void profileWithAnOverlongValueIsLeftOut()
    {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("bad");
        // Forty characters are too many for this value. The whole profile is dropped, not just the
        // value, and its file stays as it was.
        const QByteArray file =
            "asm_name\t\"BAD\"\r\nasm_listing_on\t\"" + QByteArray(40, 'x') + "\"\r\n";
        putFile(folder.path() + "/bad/zephraconfig.ini", file);
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.AddAssemblers(folder.path(), host);
        QCOMPARE(profiles.count(), 1);
        QCOMPARE(fileBytes(folder.path() + "/bad/zephraconfig.ini"), file);
    }

    void profileWithoutANameIsNamedAfterItsFolder()
    {
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("Plain");
        putFile(folder.path() + "/Plain/zephraconfig.ini", "asm_path\t\"plain\"\r\n");
        RecordingHost host;
        AssemblerProfiles profiles;
        profiles.AddAssemblers(folder.path(), host);
        QCOMPARE(profiles.names(), (QStringList{"", "Plain"}));
    }
};

QTEST_GUILESS_MAIN(AssemblerProfilesTest)
#include "test_assemblerprofiles.moc"
