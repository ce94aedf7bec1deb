/*
 * Tests how an assembler command line is built from a profile's template. makeAsmCommand finds the
 * profile by assembler name, joins the switch texts into one options string, puts names and
 * options in place of the template's macros and works out the path of the assembler program. It
 * echoes the command through the host and reports failure there as well; RecordingHost keeps both
 * for the checks. The separator argument chooses Windows or native path form, so both forms are
 * tested on one platform. The switch table, the program search and the default output name are
 * also tested by direct calls.
 */
#include "recordinghost.h"
#include <QtTest>
#include <core/build/makeasmcommand.h>
#include <core/shell/programstate.h>

namespace {

// The profile of the worked example: listing switch "-l", no symbols-off
// text, "-nr" for a contiguous file; the other switches are set per case.
AssemblerProfile exampleProfile(const QString& folder)
{
    AssemblerProfile p;
    p.folder = folder;
    p.asm_name = "ASM";
    p.asm_path = "asm.exe";
    p.asm_format = "asm ${asm_sourcefilename} ${asm_options} -o=${asm_outfilename}";
    p.asm_listing_on = "-l";
    p.asm_contiguous = "-nr";
    p.asm_multi_record = "-mr";
    p.asm_srecord = "-s19";
    return p;
}

// Goes with exampleProfile: the assembler name must equal its asm_name, or the profile is not
// found.
AsmCommandInput exampleInput()
{
    AsmCommandInput in;
    in.sourceFileName = "game.asm";
    in.assemblerName = "ASM";
    in.outputFilename = "game.bin";
    in.outputObject = "contiguous";
    in.listing = true;
    return in;
}

} // namespace

class MakeAsmCommandTest : public QObject {
    Q_OBJECT
private slots:
    // Each row changes the worked example in one way and gives the command
    // in the Windows form.
    void command_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        // Listing gives "-l" and contiguous "-nr", joined by a blank in place of ${asm_options}.
        // The output name gets the folder Files in front.
        QTest::newRow("the worked example") << ""
                                            << "asm game.asm -l -nr -o=Files\\game.bin";
        // The profile has no text for one-origin. The empty switch still takes its place between
        // "-l" and "-x", and the blanks on both sides of it remain.
        QTest::newRow("empty output switch: two blanks before custom options")
            << "custom -x; object one-origin"
            << "asm game.asm -l  -x -o=Files\\game.bin";
        QTest::newRow("custom options after the output switch")
            << "custom -x"
            << "asm game.asm -l -nr -x -o=Files\\game.bin";
        QTest::newRow("switch order listing symbols quiet debug errors")
            << "all on"
            << "asm game.asm -l -sy -q -d -e -nr -o=Files\\game.bin";
        // The test gives no off texts for debug and errors, so those two add nothing, not even a
        // blank.
        QTest::newRow("off texts where the profile has them")
            << "all off"
            << "asm game.asm -nl -sn -qn -nr -o=Files\\game.bin";
        // The options trim down to nothing; the two blanks left are the template's own, one on
        // each side of the macro.
        QTest::newRow("only an empty switch: options vanish, blank kept")
            << "all off, no texts; object one-origin"
            << "asm game.asm  -o=Files\\game.bin";
        // An object name that is not known takes the multi-origin switch, "-mr".
        QTest::newRow("unknown object builds multi-origin")
            << "object single record"
            << "asm game.asm -l -mr -o=Files\\game.bin";
        QTest::newRow("object compared without case") << "object s-record"
                                                      << "asm game.asm -l -s19 -o=Files\\game.bin";
        QTest::newRow("source name twice") << "template ${asm_sourcefilename}+${asm_sourcefilename}"
                                           << "game.asm+game.asm";
        // These two macros are replaced by nothing.
        QTest::newRow("removed macros leave their blanks")
            << "template a ${asm_outfilenames} b ${link_outfilename} c"
            << "a  b  c";
        // Macro names must match in full and in letter case, so an unknown ${word} reaches the
        // command as it is.
        QTest::newRow("other ${word} text stays") << "template a ${asm_source} ${ASM_OPTIONS} b"
                                                  << "a ${asm_source} ${ASM_OPTIONS} b";
        QTest::newRow("blanks and TABs trimmed from the command")
            << "template \t ${asm_outfilenames}x${asm_options} \t"
            << "x-l -nr";
        // Text that was put in is not searched for macros again, so what the user typed arrives
        // unchanged.
        QTest::newRow("macro text typed into custom options is not replaced")
            << "custom ${asm_outfilenames}${asm_cpu_option}"
            << "asm game.asm -l -nr ${asm_outfilenames}${asm_cpu_option} -o=Files\\game.bin";
        // Replacing until no macro is left would never end here, as each replacement brings the
        // macro back.
        QTest::newRow("a source name holding its own macro is put in once")
            << "source ${asm_sourcefilename}.asm"
            << "asm ${asm_sourcefilename}.asm -l -nr -o=Files\\game.bin";
        QTest::newRow("cpu option where the template asks for it")
            << "template asm ${asm_cpu_option} ${asm_sourcefilename}"
            << "asm -6309 game.asm";
        // The quotes enclose folder and name together, so the assembler receives the path as one
        // word.
        QTest::newRow("output file name with a blank: quoted, one word")
            << "output My Game.bin"
            << "asm game.asm -l -nr -o=\"Files\\My Game.bin\"";
        QTest::newRow("source name with a blank: quoted, one word")
            << "source my game.asm"
            << "asm \"my game.asm\" -l -nr -o=Files\\game.bin";
        QTest::newRow("output in a sub-folder written with a slash")
            << "output bin/game.bin"
            << "asm game.asm -l -nr -o=Files\\bin\\game.bin";
        // Without this case the name would get a second pair of quotes inside the template's own.
        QTest::newRow("a template that quotes the name itself: not again")
            << "template asm \"${asm_sourcefilename}\"; source my game.asm"
            << "asm \"my game.asm\"";
    }
    void command()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        AssemblerProfile profile = exampleProfile("C:\\Assemblers\\asm");
        AsmCommandInput in = exampleInput();
        // Set for every row, yet "-6309" shows up only where the template holds ${asm_cpu_option}.
        in.cpuOption = "-6309";
        // The change text is a small language of its own. "custom", "object" and "source" are
        // found anywhere in it, the others just at its start. Custom options end at a semicolon,
        // while object and source take all the rest and so must come last: "custom -x; object
        // one-origin" gives "-x" and "one-origin".
        if (change.contains("custom "))
            in.customOptions = change.section("custom ", 1).section(';', 0, 0);
        if (change.contains("object "))
            in.outputObject = change.section("object ", 1);
        // mid(9) skips "template "; the template ends at the first semicolon, so it cannot contain
        // one.
        if (change.startsWith("template "))
            profile.asm_format = change.mid(9).section(';', 0, 0);
        if (change.contains("source "))
            in.sourceFileName = change.section("source ", 1);
        if (change.startsWith("output "))
            in.outputFilename = change.mid(7);
        if (change.startsWith("all ")) {
            const bool on = change.startsWith("all on");
            in.listing = in.symbols = in.quiet = in.debug = in.exportErrors = on;
            // The on texts are set for "all off" as well, so that row also proves that a switch
            // that is off does not use them.
            profile.asm_symbolslisting_on = "-sy";
            profile.asm_quiet_mode_on = "-q";
            profile.asm_debug_mode_on = "-d";
            profile.asm_report_errors = "-e";
            if (!change.contains("no texts")) {
                profile.asm_listing_off = "-nl";
                profile.asm_symbolslisting_off = "-sn";
                profile.asm_quiet_mode_off = "-qn";
            }
        }
        AssemblerProfiles profiles;
        // With another assembler in front, the profile must be found by its name. Slots count from
        // 1, so the tested one is slot 2.
        profiles.add(AssemblerProfile()); // slot 1: another assembler
        profiles.slot(1).asm_name = "OTHER";
        QCOMPARE(profiles.add(profile), 2);
        RecordingHost host;
        // A fixed backslash gives the same expected text on every platform.
        const AsmCommand result = makeAsmCommand(in, profiles, host, '\\');
        QVERIFY(result.ok);
        QCOMPARE(result.command, expected);
        QCOMPARE(result.slot, 2);
        // The echo is the command in the local 8-bit encoding between two CR LF pairs.
        QCOMPARE(host.printed, "\r\n" + expected.toLocal8Bit() + "\r\n");
        QVERIFY(host.messages.isEmpty());
    }

    void nativeFormJoinsWithTheNativeSeparator()
    {
        AssemblerProfiles profiles;
        profiles.add(exampleProfile("/opt/zephra/Assemblers/asm"));
        RecordingHost host;
        const AsmCommand result = makeAsmCommand(exampleInput(), profiles, host, '/');
        QCOMPARE(result.command, QString("asm game.asm -l -nr -o=Files/game.bin"));
        QCOMPARE(result.programPath, QString("/opt/zephra/Assemblers/asm/asm.exe"));
        // With no separator passed, the platform's own is used.
        const AsmCommand native = makeAsmCommand(exampleInput(), profiles, host);
        QCOMPARE(native.command,
            QString("asm game.asm -l -nr -o=Files") + QDir::separator() + "game.bin");
        // An output folder written the Windows way names the same folder.
        AsmCommandInput inFolder = exampleInput();
        inFolder.outputFilename = "bin\\game.bin";
        QCOMPARE(makeAsmCommand(inFolder, profiles, host, '/').command,
            QString("asm game.asm -l -nr -o=Files/bin/game.bin"));
    }

    void programPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("drive-absolute used unchanged")
            << "D:\\tools\\asm.exe" << QChar('\\') << "D:\\tools\\asm.exe";
        QTest::newRow("bare name inside the profile folder")
            << "asm.exe" << QChar('\\') << "C:\\Z\\Assemblers\\asm\\asm.exe";
        QTest::newRow("sub-folder without drive inside the profile folder")
            << "bin\\asm.exe" << QChar('\\') << "C:\\Z\\Assemblers\\asm\\bin\\asm.exe";
        // Without a drive the path counts as relative. It is joined with a separator as usual,
        // which leaves two backslashes in a row.
        QTest::newRow("rooted without drive inside the profile folder")
            << "\\asm.exe" << QChar('\\') << "C:\\Z\\Assemblers\\asm\\\\asm.exe";
        // With the slash as separator, a leading slash is enough to make a path absolute.
        QTest::newRow("native absolute used unchanged")
            << "/usr/bin/lwasm" << QChar('/') << "/usr/bin/lwasm";
        // The join uses the slash, but the folder's own backslashes stay as they are.
        QTest::newRow("native relative inside the profile folder")
            << "bin/lwasm" << QChar('/') << "C:\\Z\\Assemblers\\asm/bin/lwasm";
    }
    void programPath()
    {
        QFETCH(QString, path);
        QFETCH(QChar, separator);
        QFETCH(QString, expected);
        AssemblerProfile profile = exampleProfile("C:\\Z\\Assemblers\\asm");
        profile.asm_path = path;
        AssemblerProfiles profiles;
        profiles.add(profile);
        RecordingHost host;
        QCOMPARE(makeAsmCommand(exampleInput(), profiles, host, separator).programPath, expected);
    }

    // An installed bundled assembler lies beside this program, not beside
    // its profile in the user's program folder: a bare name missing from the
    // profile folder is looked for there, and only then.
    void programBesideThisProgram_data()
    {
        QTest::addColumn<QString>("asmPath");
        QTest::addColumn<QStringList>("inProfile"); // files made in the profile folder
        QTest::addColumn<QStringList>("beside"); // files made beside the program
        QTest::addColumn<bool>("runnable");
        QTest::addColumn<QString>("expected"); // "profile" or "program", then the path
        QTest::newRow("the profile folder first")
            << "zasm09" << QStringList{"zasm09"} << QStringList{"zasm09"} << true
            << "profile/zasm09";
        QTest::newRow("beside the program when not in the profile folder")
            << "zasm09" << QStringList{} << QStringList{"zasm09"} << true << "program/zasm09";
        // With no file found anywhere, the result is still a path, the one in the profile folder.
        QTest::newRow("in neither: the profile folder's path")
            << "zasm09" << QStringList{} << QStringList{} << true << "profile/zasm09";
        QTest::newRow("a file there that cannot be run is passed over")
            << "zasm09" << QStringList{} << QStringList{"zasm09"} << false << "profile/zasm09";
        // The file does exist below the program folder, but the search there is for bare names
        // alone.
        QTest::newRow("a path with a folder stays in the profile folder")
            << "bin/zasm09" << QStringList{} << QStringList{"bin/zasm09"} << true
            << "profile/bin/zasm09";
    }
    void programBesideThisProgram()
    {
        QFETCH(QString, asmPath);
        QFETCH(QStringList, inProfile);
        QFETCH(QStringList, beside);
        QFETCH(bool, runnable);
        QFETCH(QString, expected);
        // The folder and all that is in it are deleted when root goes out of scope at the end of
        // the row.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const auto make = [&](const QString& folder, const QStringList& files) {
            for (const QString& name : files) {
                const QString path = root.filePath(folder + "/" + name);
                // A name such as bin/zasm09 needs its sub-folder before the file can be created.
                QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("#!/bin/sh\n");
                file.close();
                QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
                // Leaving out the execute permission makes the file one that is there but cannot
                // be run.
                if (runnable)
                    mode |= QFile::ExeOwner;
                QVERIFY(file.setPermissions(mode));
            }
        };
        // Both folders are made here because make creates none when its file list is empty.
        QDir().mkpath(root.filePath("profile"));
        QDir().mkpath(root.filePath("program"));
        make("profile", inProfile);
        make("program", beside);
        QCOMPARE(assemblerProgramPath(
                     root.filePath("profile"), asmPath, root.filePath("program"), QChar('/')),
            root.filePath(expected));
    }

    void outputSwitches_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("expected");
        const char* objects[] = {"multi-origin", "one-origin", "contiguous", "S-Record",
            "OS-9 Module", "4k ROM", "8k ROM", "16k ROM", "32k ROM", "64k ROM", "128k ROM",
            "256k ROM"};
        // The object name serves as row name, as input and, in angle brackets, as expected switch.
        for (const char* object : objects)
            QTest::newRow(object) << object << QString("<%1>").arg(object);
        QTest::newRow("letter case ignored") << "os-9 module"
                                             << "<OS-9 Module>";
        QTest::newRow("old project value") << "multirecord"
                                           << "<multi-origin>";
        QTest::newRow("empty falls back too") << ""
                                              << "<multi-origin>";
    }
    void outputSwitches()
    {
        QFETCH(QString, object);
        QFETCH(QString, expected);
        // Each field holds the name of its own object, so a wrong result shows at once which field
        // was taken instead.
        AssemblerProfile p;
        p.asm_multi_record = "<multi-origin>";
        p.asm_single_record = "<one-origin>";
        p.asm_contiguous = "<contiguous>";
        p.asm_srecord = "<S-Record>";
        p.asm_os9_output = "<OS-9 Module>";
        p.asm_4k_rom = "<4k ROM>";
        p.asm_8k_rom = "<8k ROM>";
        p.asm_16k_rom = "<16k ROM>";
        p.asm_32k_rom = "<32k ROM>";
        p.asm_64k_rom = "<64k ROM>";
        p.asm_128k_rom = "<128k ROM>";
        p.asm_256k_rom = "<256k ROM>";
        QCOMPARE(outputObjectSwitch(p, object), expected);
    }

    // Every failure shows one message, leaves an empty command and still echoes it.
    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("no profile of that name") << "name";
        QTest::newRow("command of 512 characters") << "command";
        QTest::newRow("options of 256 characters") << "options";
        QTest::newRow("program path of 512 characters") << "path";
    }
    void failures()
    {
        QFETCH(QString, fault);
        AssemblerProfile profile = exampleProfile("C:\\A");
        AsmCommandInput in = exampleInput();
        if (fault == "name")
            in.assemblerName = "TASM";
        // 500 letters, a blank and the 14 characters of "Files\game.bin" make 515, more than the
        // 511 that fit.
        if (fault == "command")
            profile.asm_format = QString(500, 'x') + " ${asm_outfilename}";
        if (fault == "options")
            in.customOptions = QString(256 - 8, 'o'); // " -l -nr " before the trim
        if (fault == "path")
            profile.asm_path = QString(512 - 5, 'p'); // "C:\A\" + 507
        AssemblerProfiles profiles;
        profiles.add(profile);
        RecordingHost host;
        const AsmCommand result = makeAsmCommand(in, profiles, host, '\\');
        QVERIFY(!result.ok);
        QVERIFY(result.command.isEmpty());
        // Exactly one message, whichever step failed.
        QCOMPARE(host.messages.size(), 1);
        QCOMPARE(host.messages[0].caption, QString("Oh oh..."));
        QCOMPARE(host.messages[0].text, QString("There was a problem in MakeAsmCommand()."));
        QCOMPARE(host.messages[0].icon, Host::Icon::Exclamation);
        // The echo of an empty command: the two CR LF pairs with nothing between them.
        QCOMPARE(host.printed, QByteArray("\r\n\r\n"));
    }

    void resultsJustInsideTheirCapacities()
    {
        AssemblerProfile profile = exampleProfile("C:\\A");
        // "C:\A\" takes 5 characters, and 506 more make 511, the longest path that is accepted.
        profile.asm_path = QString(511 - 5, 'p');
        // 497 letters and the 14 of the output name make 511. The template leaves out
        // ${asm_options}, so the long options below do not add to this length.
        profile.asm_format = QString(511 - 14, 'x') + "${asm_outfilename}";
        AsmCommandInput in = exampleInput(); // "Files\game.bin" is 14 characters
        // With the 8 characters of " -l -nr " this makes 255, one below the length that fails.
        in.customOptions = QString(255 - 8, 'o');
        AssemblerProfiles profiles;
        profiles.add(profile);
        RecordingHost host;
        const AsmCommand result = makeAsmCommand(in, profiles, host, '\\');
        QVERIFY(result.ok);
        QCOMPARE(result.command.size(), 511);
        QCOMPARE(result.programPath.size(), 511);
    }

    void readsTheCurrentDocumentAndItsSwitches()
    {
        ProgramState state;
        AssemblerProfile profile = exampleProfile("C:\\A");
        profile.asm_format = "${asm_cpu_option} ${asm_options} ${asm_outfilename}";
        profile.asm_quiet_mode_on = "-q";
        profile.asm_report_errors = "-e";
        state.profiles.add(profile);
        state.current.output_filename = "out.s19";
        state.current.output_object = "S-Record";
        state.current.custom_options = "-c";
        state.current.cpu_option = "-6809";
        state.settings.asm_listing = true;
        state.settings.asm_quiet_mode = true;
        state.settings.asm_export_errors = true;
        RecordingHost host;
        // This overload takes the file names, object and options from state.current and the
        // switches from state.settings. The name "asm" finds the profile "ASM", so letter case
        // does not count.
        const AsmCommand result = makeAsmCommand(state, host, "a.asm", "asm", '\\');
        // The listing, quiet and errors switches come first, then the object switch, and the
        // custom options last.
        QCOMPARE(result.command, QString("-6809 -l -q -e -s19 -c Files\\out.s19"));
        QCOMPARE(result.slot, 1);
    }

    void defaultOutputName_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stem and .bin") << "game.asm"
                                       << "contiguous"
                                       << "game.bin";
        QTest::newRow("S-Record gets .s19") << "game.asm"
                                            << "S-Record"
                                            << "game.s19";
        // The beginning "s-rec" decides in any letter case, so the plural gets .s19 as well.
        QTest::newRow("s-rec prefix, any case") << "game.asm"
                                                << "S-RECORDS"
                                                << "game.s19";
        // The stem ends at the first period, not the last: "game.v2.asm" gives "game".
        QTest::newRow("up to the first period") << "game.v2.asm"
                                                << "one-origin"
                                                << "game.bin";
        QTest::newRow("no period: none") << "makefile"
                                         << "one-origin"
                                         << "";
        // The stem before the period is empty, so there is no name to build and the result is
        // empty rather than ".bin".
        QTest::newRow("begins with its period: none") << ".asm"
                                                      << "one-origin"
                                                      << "";
    }
    void defaultOutputName()
    {
        QFETCH(QString, source);
        QFETCH(QString, object);
        QFETCH(QString, expected);
        QCOMPARE(defaultOutputFilename(source, object), expected);
    }
};

QTEST_GUILESS_MAIN(MakeAsmCommandTest)
#include "test_makeasmcommand.moc"
