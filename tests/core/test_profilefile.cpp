/*
 * Checks how an assembler profile is written to zephraconfig.ini and how the path of its program
 * is stored. A profile with a different value in each field is turned into bytes, or written to
 * its folder and read back through AssemblerProfiles, and the result is compared field by field or
 * byte by byte. The files lie in temporary folders that are removed when the test ends. Two
 * table-driven tests cover the path helpers, which are handed plain strings.
 */
#include "recordinghost.h"
#include "testfiles.h"
#include <QTemporaryDir>
#include <QtTest>
#include <core/build/assemblerprofiles.h>
#include <core/build/profilefile.h>

namespace {

// Every written field holds its own key's name, so a value in the wrong line shows.
AssemblerProfile distinctProfile(const QString& folder)
{
    AssemblerProfile p;
    p.folder = folder;
    p.asm_name = "Name";
    p.asm_path = "bin/asm path";
    p.asm_module = "asm path";
    p.asm_formal_name = "The Assembler";
    p.asm_format = "asm ${asm_options} ${asm_sourcefilename}";
    p.asm_listing_on = "-lon";
    p.asm_listing_off = "-loff";
    p.asm_symbolslisting_on = "-son";
    p.asm_symbolslisting_off = "-soff";
    p.asm_multi_record = "-multi";
    p.asm_single_record = "-single";
    p.asm_contiguous = "-contig";
    p.asm_srecord = "-srec";
    p.asm_quiet_mode_on = "-qon";
    p.asm_quiet_mode_off = "-qoff";
    p.asm_4k_rom = "-4k";
    p.asm_8k_rom = "-8k";
    p.asm_16k_rom = "-16k";
    p.asm_32k_rom = "-32k";
    p.asm_64k_rom = "-64k";
    p.asm_128k_rom = "-128k";
    p.asm_256k_rom = "-256k";
    p.asm_os9_output = "-os9";
    p.asm_debug_mode_on = "-debug";
    p.asm_report_errors = "-errors errors.dat";
    return p;
}

// Compares the folder and the 25 asm_ fields that distinctProfile fills. asm_error_pattern and the
// linker fields are left out, so a test that sets them has to compare them itself, as
// writtenFileReadsBackWhole does. A newly written field belongs in both helpers, or a reader that
// drops it would go unnoticed.
bool sameProfile(const AssemblerProfile& a, const AssemblerProfile& b)
{
    return a.folder == b.folder && a.asm_name == b.asm_name && a.asm_path == b.asm_path &&
        a.asm_module == b.asm_module && a.asm_format == b.asm_format &&
        a.asm_formal_name == b.asm_formal_name && a.asm_listing_on == b.asm_listing_on &&
        a.asm_listing_off == b.asm_listing_off &&
        a.asm_symbolslisting_on == b.asm_symbolslisting_on &&
        a.asm_symbolslisting_off == b.asm_symbolslisting_off &&
        a.asm_quiet_mode_on == b.asm_quiet_mode_on &&
        a.asm_quiet_mode_off == b.asm_quiet_mode_off &&
        a.asm_debug_mode_on == b.asm_debug_mode_on && a.asm_report_errors == b.asm_report_errors &&
        a.asm_multi_record == b.asm_multi_record && a.asm_single_record == b.asm_single_record &&
        a.asm_contiguous == b.asm_contiguous && a.asm_srecord == b.asm_srecord &&
        a.asm_os9_output == b.asm_os9_output && a.asm_4k_rom == b.asm_4k_rom &&
        a.asm_8k_rom == b.asm_8k_rom && a.asm_16k_rom == b.asm_16k_rom &&
        a.asm_32k_rom == b.asm_32k_rom && a.asm_64k_rom == b.asm_64k_rom &&
        a.asm_128k_rom == b.asm_128k_rom && a.asm_256k_rom == b.asm_256k_rom;
}

} // namespace

class ProfileFileTest : public QObject {
    Q_OBJECT
private slots:
    void twentyFiveLinesInTheirOrder()
    {
        // A line is key, tab, quoted value, CR LF. The file spells asm_128K_rom with a capital K
        // although the field is asm_128k_rom; the comparison is exact, so that spelling is part of
        // the format. distinctProfile sets no error pattern, and no line stands for it here.
        const QByteArray expected = "asm_name\t\"Name\"\r\n"
                                    "asm_path\t\"bin/asm path\"\r\n"
                                    "asm_module\t\"asm path\"\r\n"
                                    "asm_formal_name\t\"The Assembler\"\r\n"
                                    "asm_format\t\"asm ${asm_options} ${asm_sourcefilename}\"\r\n"
                                    "asm_listing_on\t\"-lon\"\r\n"
                                    "asm_listing_off\t\"-loff\"\r\n"
                                    "asm_symbolslisting_on\t\"-son\"\r\n"
                                    "asm_symbolslisting_off\t\"-soff\"\r\n"
                                    "asm_multi_record\t\"-multi\"\r\n"
                                    "asm_single_record\t\"-single\"\r\n"
                                    "asm_contiguous\t\"-contig\"\r\n"
                                    "asm_srecord\t\"-srec\"\r\n"
                                    "asm_quiet_mode_on\t\"-qon\"\r\n"
                                    "asm_quiet_mode_off\t\"-qoff\"\r\n"
                                    "asm_4k_rom\t\"-4k\"\r\n"
                                    "asm_8k_rom\t\"-8k\"\r\n"
                                    "asm_16k_rom\t\"-16k\"\r\n"
                                    "asm_32k_rom\t\"-32k\"\r\n"
                                    "asm_64k_rom\t\"-64k\"\r\n"
                                    "asm_128K_rom\t\"-128k\"\r\n"
                                    "asm_256k_rom\t\"-256k\"\r\n"
                                    "asm_os9_output\t\"-os9\"\r\n"
                                    "asm_debug_mode_on\t\"-debug\"\r\n"
                                    "asm_report_errors\t\"-errors errors.dat\"\r\n";
        // The folder does not appear in the bytes, so "x" need not exist.
        QCOMPARE(profileFileBytes(distinctProfile("x")), expected);
    }

    // What the dialog writes, the next start reads back field for field;
    // the linker lines go, the build's error pattern stays.
    void writtenFileReadsBackWhole()
    {
        QTemporaryDir assemblers;
        const QString folder = assemblers.path() + "/asm";
        QVERIFY(QDir().mkpath(folder));
        // An older file with linker lines lies there first, which shows that writing replaces the
        // whole content and does not merge into it.
        putFile(folder + "/zephraconfig.ini",
            "asm_name\t\"Name\"\r\n"
            "linker_pathe\t\"link.exe\"\r\n"
            "linker_format\t\"link ${link_outfilename}\"\r\n");
        // The folder inside the profile decides where the file goes; writeProfileFile is given no
        // path of its own.
        AssemblerProfile written = distinctProfile(folder);
        // Set so that the absence of linker lines is the writer's doing and not the result of an
        // empty field.
        written.linker_pathe = "link.exe";
        written.asm_error_pattern = "^(?<file>[^:]+):(?<line>\\d+): error";
        QVERIFY(writeProfileFile(written));
        const QByteArray bytes = fileBytes(folder + "/zephraconfig.ini");
        QVERIFY(!bytes.contains("linker_"));
        // With a pattern set the file gets one more line, placed after asm_report_errors, which
        // ends the usual 25.
        QVERIFY(bytes.endsWith("asm_report_errors\t\"-errors errors.dat\"\r\n"
                               "asm_error_pattern\t\"^(?<file>[^:]+):(?<line>\\d+): error\"\r\n"));

        RecordingHost host;
        AssemblerProfiles profiles;
        // The parent of the profile's folder is passed, since profiles are looked for in the
        // folders below it.
        profiles.addAssemblers(assemblers.path(), host, '/');
        // One profile was written but two are counted: slot 0 is already taken, so the one read
        // from disk is in slot 1.
        QCOMPARE(profiles.count(), 2);
        QVERIFY(sameProfile(profiles.slot(1), written));
        QCOMPARE(profiles.slot(1).asm_error_pattern, written.asm_error_pattern);
        QVERIFY(profiles.slot(1).linker_pathe.isEmpty());
    }

    void accentedValuesKeepTheirBytes()
    {
        QTemporaryDir assemblers;
        AssemblerProfile profile = distinctProfile(assemblers.path());
        // U+00E9 must come out as the single byte E9, not as the two bytes C3 A9 of UTF-8. The
        // hexadecimal escapes end where they should because neither t nor the closing quote is a
        // hexadecimal digit.
        profile.asm_formal_name = QString::fromLatin1("Assembleur \xe9t\xe9");
        QVERIFY(writeProfileFile(profile));
        QVERIFY(fileBytes(assemblers.path() + "/zephraconfig.ini")
                    .contains("asm_formal_name\t\"Assembleur \xe9t\xe9\"\r\n"));
    }

    void unwritableFolderWritesNothing()
    {
        QTemporaryDir assemblers;
        // The folder "gone" is not made beforehand. The writer has to answer false and leave no
        // file under that path.
        const AssemblerProfile profile = distinctProfile(assemblers.path() + "/gone");
        QVERIFY(!writeProfileFile(profile));
        QVERIFY(!QFile::exists(assemblers.path() + "/gone/zephraconfig.ini"));
    }

    // The profile is written in its own folder, never through a link under
    // its name that leads out of it.
    void notWrittenThroughALinkLeadingOut()
    {
        QTemporaryDir assemblers;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("kept.ini");
        putFile(target, "kept\r\n");
        // The link bears the very name the writer wants to use. A plain open for writing would
        // follow it and overwrite kept.ini in the other folder.
        QVERIFY(QFile::link(target, assemblers.path() + "/zephraconfig.ini"));
        QString reason;
        QVERIFY(!writeProfileFile(distinctProfile(assemblers.path()), &reason));
        QCOMPARE(reason,
            QString("it is a link that leads out of its folder; the link was left as it is"));
        // A refusal leaves both ends alone: the target keeps its bytes, and the name is still a
        // link and was not replaced by a plain file.
        QCOMPARE(fileBytes(target), QByteArray("kept\r\n"));
        QVERIFY(QFileInfo(assemblers.path() + "/zephraconfig.ini").isSymLink());
    }

    // Each row gives the chosen program, the profile's folder, the separator and the text to
    // store. The separator also selects the rule for letter case, so the Windows rows can run on
    // other systems too.
    void programPath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("stored");
        QTest::newRow("inside: relative") << "/z/Assemblers/lw/lwasm"
                                          << "/z/Assemblers/lw" << QChar('/') << "lwasm";
        QTest::newRow("in a sub-folder: relative with it")
            << "/z/Assemblers/lw/bin/lwasm"
            << "/z/Assemblers/lw" << QChar('/') << "bin/lwasm";
        QTest::newRow("elsewhere: absolute")
            << "/usr/bin/lwasm"
            << "/z/Assemblers/lw" << QChar('/') << "/usr/bin/lwasm";
        // The folder's text is a prefix of this path, yet lw2 is another folder: a match has to
        // end at a separator.
        QTest::newRow("a folder that only begins like it")
            << "/z/Assemblers/lw2/lwasm"
            << "/z/Assemblers/lw" << QChar('/') << "/z/Assemblers/lw2/lwasm";
        // The folder has to match from the start of the path; finding it further inside does not
        // make the program relative.
        QTest::newRow("the folder further in the path")
            << "/backup/z/Assemblers/lw/lwasm"
            << "/z/Assemblers/lw" << QChar('/') << "/backup/z/Assemblers/lw/lwasm";
        QTest::newRow("letter case counts on POSIX")
            << "/Z/assemblers/LW/lwasm"
            << "/z/Assemblers/lw" << QChar('/') << "/Z/assemblers/LW/lwasm";
        QTest::newRow("Windows ignores letter case")
            << "C:\\Z\\ASSEMBLERS\\LW\\lwasm.exe"
            << "c:\\z\\Assemblers\\lw" << QChar('\\') << "lwasm.exe";
        // The folder may already end in a separator. Adding a second one before comparing would
        // make this path look as if it lay elsewhere.
        QTest::newRow("folder given with a final separator")
            << "C:\\Z\\lw\\lwasm.exe"
            << "C:\\Z\\lw\\" << QChar('\\') << "lwasm.exe";
    }
    void programPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, folder);
        QFETCH(QChar, separator);
        QFETCH(QString, stored);
        QCOMPARE(programPathInProfile(chosen, folder, separator), stored);
    }

    // No separator is passed here, so slash and backslash both have to be recognised. A path
    // without either is its own module, and an empty path gives an empty one.
    void module_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("module");
        QTest::newRow("Windows path") << "C:\\asm\\ccasm.exe"
                                      << "ccasm.exe";
        QTest::newRow("native path") << "bin/lwasm"
                                     << "lwasm";
        QTest::newRow("bare name") << "lwasm"
                                   << "lwasm";
        QTest::newRow("empty") << ""
                               << "";
    }
    void module()
    {
        QFETCH(QString, path);
        QFETCH(QString, module);
        QCOMPARE(moduleOfProgramPath(path), module);
    }
};

// Runs without a GUI application, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(ProfileFileTest)
#include "test_profilefile.moc"
