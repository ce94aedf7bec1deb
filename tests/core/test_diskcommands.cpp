/*
 * Checks the text of the commands that create disk images and copy files onto them with imgtool,
 * decb or os9, and the checks on names and types that go into those commands. The command tests
 * pick an imager by index, call a builder with a recording host and compare the returned line,
 * often also the text the host was told to print. Passing a backslash as separator keeps the
 * expected text alike on each platform; a call without it must use the platform's own. Builders
 * and checks are separate calls: a builder also accepts a name that a check refuses.
 */
#include "recordinghost.h"
#include <QtTest>
#include <core/disks/diskcommands.h>
#include <core/disks/diskimage.h>
#include <core/disks/outsidenames.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/toolpaths.h>
#include <core/shell/commandline.h>
#include <core/shell/programstate.h>

namespace {

// Gives the imager for index 0, 1 or 2 (imgtool, decb, os9) with fixed paths. The optional is
// dereferenced without a test, so the index must be one of these; -1 and 3 yield no imager.
DiskImager imager(int index)
{
    ToolPaths tools;
    tools.decb = "C:\\Z\\Tools\\decb.exe";
    tools.os9 = "C:\\Z\\Tools\\os9.exe";
    return *::chooseImager(index, "C:\\MESS\\imgtool.exe", tools);
}

} // namespace

// Several slots bear the name of the function they test, and within the class the plain name would
// find the slot. Some slots also fetch an int called imager, which hides the helper above. The
// leading :: gets past both.
class DiskCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void chooseImager_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("path");
        // An empty name in this table means that no imager may come back.
        QTest::addColumn<QString>("name");
        // The path of imgtool comes from the settings, those of decb and os9 from the tool paths.
        QTest::newRow("imgtool from its setting") << 0 << "/mess/imgtool"
                                                  << "imgtool";
        QTest::newRow("decb from the tools folder") << 1 << "/z/Tools/decb.exe"
                                                    << "decb";
        QTest::newRow("os9 from the tools folder") << 2 << "/z/Tools/os9.exe"
                                                   << "os9";
        QTest::newRow("no selection: none") << -1 << ""
                                            << "";
        QTest::newRow("past the list: none") << 3 << ""
                                             << "";
    }
    void chooseImager()
    {
        QFETCH(int, index);
        QFETCH(QString, path);
        QFETCH(QString, name);
        ProgramState state;
        state.settings.mess_imgtool_pathname = "/mess/imgtool";
        state.tools.decb = "/z/Tools/decb.exe";
        state.tools.os9 = "/z/Tools/os9.exe";
        LeftPanelModel panel;
        panel.setCurrentIndex(LeftPanelId::Imager, index);
        // This form takes the index from the panel and the paths from the program state; the
        // helper above hands over the index and paths directly.
        const std::optional<DiskImager> chosen = ::chooseImager(panel, state);
        // QCOMPARE leaves the slot when it fails, so an imager that is wrongly missing is reported
        // here and the fields below are not read.
        QCOMPARE(chosen.has_value(), !name.isEmpty());
        if (chosen) {
            QCOMPARE(chosen->path, path);
            QCOMPARE(chosen->name, name);
            QCOMPARE(chosen->index, index);
        }
    }

    void diskImageName_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("imager");
        QTest::addColumn<QString>("expected");
        QTest::newRow("imgtool adds .dsk") << "disk1"
                                           << "imgtool"
                                           << "Disks\\disk1.dsk";
        QTest::newRow("decb adds .dsk") << "disk1"
                                        << "decb"
                                        << "Disks\\disk1.dsk";
        // The imager's name is matched in either letter case: OS9 here, os9 in the next row.
        QTest::newRow("os9 adds .os9") << "disk1"
                                       << "OS9"
                                       << "Disks\\disk1.os9";
        // A period anywhere in the name counts as an extension, so os9 adds no .os9 to game.img.
        QTest::newRow("a period keeps the name") << "game.img"
                                                 << "os9"
                                                 << "Disks\\game.img";
        QTest::newRow("a final period too") << "game."
                                            << "imgtool"
                                            << "Disks\\game.";
    }
    void diskImageName()
    {
        QFETCH(QString, disk);
        QFETCH(QString, imager);
        QFETCH(QString, expected);
        // With the separator given, the result is Disks\disk1.dsk on each platform.
        QCOMPARE(::diskImageName(disk, imager, '\\'), expected);
        QString native = expected;
        // On Windows this replaces a backslash by itself. Where the separator is a slash, the
        // default form has to give Disks/disk1.dsk.
        native.replace('\\', QDir::separator());
        QCOMPARE(::diskImageName(disk, imager), native);
    }

    void createCommand_data()
    {
        QTest::addColumn<int>("imager");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // The two letters of a format give the sides and the two digits the tracks: SS35 is 35
        // tracks and one head. The 18 sectors are the same in each known format.
        QTest::newRow("imgtool SS35") << 0 << "SS35"
                                      << "imgtool create coco_jvc_rsdos \"Disks\\disk1.dsk\" "
                                         "--tracks=35 --heads=1 --sectors=18";
        QTest::newRow("imgtool SS40") << 0 << "SS40"
                                      << "imgtool create coco_jvc_rsdos \"Disks\\disk1.dsk\" "
                                         "--tracks=40 --heads=1 --sectors=18";
        QTest::newRow("imgtool SS80") << 0 << "SS80"
                                      << "imgtool create coco_jvc_rsdos \"Disks\\disk1.dsk\" "
                                         "--tracks=80 --heads=1 --sectors=18";
        QTest::newRow("imgtool DS35") << 0 << "DS35"
                                      << "imgtool create coco_jvc_rsdos \"Disks\\disk1.dsk\" "
                                         "--tracks=35 --heads=2 --sectors=18";
        QTest::newRow("imgtool DS40 any case")
            << 0 << "ds40"
            << "imgtool create coco_jvc_rsdos \"Disks\\disk1.dsk\" --tracks=40 --heads=2 "
               "--sectors=18";
        QTest::newRow("imgtool DS80") << 0 << "DS80"
                                      << "imgtool create coco_jvc_rsdos \"Disks\\disk1.dsk\" "
                                         "--tracks=80 --heads=2 --sectors=18";
        // An unknown format leaves out the geometry options but keeps the blank in front of them,
        // so the text is compared with that blank at its end.
        QTest::newRow("imgtool other format ends in a blank")
            << 0 << "XX"
            << "imgtool create coco_jvc_rsdos \"Disks\\disk1.dsk\" ";
        // decb gets a single switch for the size. Only SS40 and SS80 move it away from -3; DS40
        // and DS80 also give -3, so the digits alone do not decide here.
        QTest::newRow("decb SS35") << 1 << "SS35"
                                   << "decb dskini \"Disks\\disk1.dsk\" -3";
        QTest::newRow("decb SS40") << 1 << "SS40"
                                   << "decb dskini \"Disks\\disk1.dsk\" -4";
        QTest::newRow("decb SS80") << 1 << "SS80"
                                   << "decb dskini \"Disks\\disk1.dsk\" -8";
        QTest::newRow("decb DS35") << 1 << "DS35"
                                   << "decb dskini \"Disks\\disk1.dsk\" -3";
        QTest::newRow("decb DS40 formats with -3") << 1 << "DS40"
                                                   << "decb dskini \"Disks\\disk1.dsk\" -3";
        QTest::newRow("decb DS80") << 1 << "DS80"
                                   << "decb dskini \"Disks\\disk1.dsk\" -3";
        QTest::newRow("decb other format") << 1 << ""
                                           << "decb dskini \"Disks\\disk1.dsk\" -3";
        // For os9 the name disk1 grows into disk1.os9. The sides and tracks become two switches,
        // so DS40 gives -ds -t40, and -e follows for each known format.
        QTest::newRow("os9 SS35") << 2 << "SS35"
                                  << "os9 format \"Disks\\disk1.os9\" -ss -t35 -e";
        QTest::newRow("os9 SS40") << 2 << "SS40"
                                  << "os9 format \"Disks\\disk1.os9\" -ss -t40 -e";
        QTest::newRow("os9 SS80") << 2 << "SS80"
                                  << "os9 format \"Disks\\disk1.os9\" -ss -t80 -e";
        QTest::newRow("os9 DS35") << 2 << "DS35"
                                  << "os9 format \"Disks\\disk1.os9\" -ds -t35 -e";
        QTest::newRow("os9 DS40") << 2 << "DS40"
                                  << "os9 format \"Disks\\disk1.os9\" -ds -t40 -e";
        QTest::newRow("os9 DS80") << 2 << "DS80"
                                  << "os9 format \"Disks\\disk1.os9\" -ds -t80 -e";
        QTest::newRow("os9 other format ends in a blank") << 2 << "SS36"
                                                          << "os9 format \"Disks\\disk1.os9\" ";
    }
    void createCommand()
    {
        QFETCH(int, imager);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        RecordingHost host;
        // A disk type is passed for each imager, though the decb and os9 commands have no place
        // for it.
        QCOMPARE(
            makeCreateDiskCommand(host, ::imager(imager), "disk1", "coco_jvc_rsdos", format, '\\'),
            expected);
        // decb and os9 end their echo with a line break, imgtool does not.
        QCOMPARE(host.printed, expected.toLocal8Bit() + (imager == 0 ? "" : "\r"));

        RecordingHost nativeHost;
        QString native = expected;
        native.replace('\\', QDir::separator());
        QCOMPARE(
            makeCreateDiskCommand(nativeHost, ::imager(imager), "disk1", "coco_jvc_rsdos", format),
            native);
    }

    // The disk view's New Blank Disk and the build make a disk of a format
    // alike: the same tracks and heads for imgtool.
    void blankDiskMadeAlikeByViewAndBuild_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("geometry");
        QTest::newRow("SS35") << "SS35" << QStringList{"--tracks=35", "--heads=1", "--sectors=18"};
        QTest::newRow("SS80") << "SS80" << QStringList{"--tracks=80", "--heads=1", "--sectors=18"};
        QTest::newRow("DS40") << "DS40" << QStringList{"--tracks=40", "--heads=2", "--sectors=18"};
        QTest::newRow("lower case")
            << "ds80" << QStringList{"--tracks=80", "--heads=2", "--sectors=18"};
        // DS99 has the shape of a format, but no geometry may be worked out from its letters and
        // digits.
        QTest::newRow("a format not in the list: imgtool's default") << "DS99" << QStringList{};
    }
    void blankDiskMadeAlikeByViewAndBuild()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, geometry);
        // One function returns separate arguments and the other a single quoted line. Comparing
        // both with the same geometry list keeps the two ways of making a disk in step.
        QCOMPARE(imgtoolCreateArguments("coco_jvc_rsdos", "d.dsk", format),
            QStringList({"create", "coco_jvc_rsdos", "d.dsk"}) + geometry);
        RecordingHost host;
        // For DS99 the joined list is empty, and the expected line ends in the blank after the
        // image name.
        QCOMPARE(makeCreateImageCommand(host, ::imager(0), "d.dsk", "coco_jvc_rsdos", format),
            "imgtool create coco_jvc_rsdos \"d.dsk\" " + geometry.join(' '));
    }

    void putCommand_data()
    {
        QTest::addColumn<int>("imager");
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("expected");
        // The name occurs twice: first as the file to read from Files, then as the name it gets on
        // the disk. The file type changes only what follows.
        const QString imgtool =
            "imgtool put coco_jvc_rsdos \"Disks\\disk1.dsk\" \"Files\\game.bin\" \"game.bin\" ";
        QTest::newRow("imgtool binary")
            << 0 << "binary" << imgtool + "--ftype=binary --ascii=binary";
        QTest::newRow("imgtool ASCII")
            << 0 << "ASCII" << imgtool + "--ftype=data --ascii=ascii --filter=ascii";
        QTest::newRow("imgtool data") << 0 << "data" << imgtool + "--ftype=data --ascii=binary";
        QTest::newRow("imgtool editor")
            << 0 << "editor" << imgtool + "--ftype=assembler --ascii=ascii --filter=ascii";
        QTest::newRow("imgtool ASCII BASIC any case")
            << 0 << "ascii basic" << imgtool + "--ftype=basic --ascii=ascii --filter=ascii";
        QTest::newRow("imgtool binary BASIC")
            << 0 << "binary BASIC" << imgtool + "--ftype=basic --ascii=binary";
        // An empty type and an unknown one both fall back to the options of binary.
        QTest::newRow("imgtool empty type is binary")
            << 0 << "" << imgtool + "--ftype=binary --ascii=binary";
        QTest::newRow("imgtool unknown type is binary")
            << 0 << "rom" << imgtool + "--ftype=binary --ascii=binary";
        // For decb the image and the disk file name are two quoted parts joined by a comma, and
        // the disk file name is put in capitals.
        const QString decb = "\"Files\\game.bin\" \"Disks\\disk1.dsk\",\"GAME.BIN\"";
        // The digit follows the kind of file: 0 for both BASIC types, 1 for ASCII and data, 2 for
        // binary, 3 for editor. The text types add -l and -a, data and binary BASIC add -b, and
        // binary has neither.
        QTest::newRow("decb binary") << 1 << "binary"
                                     << "decb copy -2 " + decb;
        QTest::newRow("decb ASCII") << 1 << "ASCII"
                                    << "decb copy -l -1 -a " + decb;
        QTest::newRow("decb data") << 1 << "data"
                                   << "decb copy -1 -b " + decb;
        QTest::newRow("decb editor") << 1 << "editor"
                                     << "decb copy -l -3 -a " + decb;
        QTest::newRow("decb ASCII BASIC") << 1 << "ASCII BASIC"
                                          << "decb copy -l -0 -a " + decb;
        QTest::newRow("decb binary BASIC") << 1 << "binary BASIC"
                                           << "decb copy -0 -b " + decb;
        QTest::newRow("decb empty type") << 1 << ""
                                         << "decb copy -2 " + decb;
        // The type ASCII leaves no trace in this command. The target has no blanks and stands
        // without quotes.
        QTest::newRow("os9 ignores the file type")
            << 2 << "ASCII"
            << "os9 copy \"Files\\game.bin\" Disks\\disk1.os9,game.bin";
    }
    void putCommand()
    {
        QFETCH(int, imager);
        QFETCH(QString, fileType);
        QFETCH(QString, expected);
        RecordingHost host;
        // The builder takes the type by reference and can change it, so it needs a variable.
        // Without tokenizing it must leave the value alone, which is compared below.
        QString type = fileType;
        QCOMPARE(makePutFileCommand(host, ::imager(imager), "game.bin", "disk1", "coco_jvc_rsdos",
                     type, false, '\\'),
            expected);
        // Unlike the create commands, this echo has no line break at its end for any of the three
        // imagers.
        QCOMPARE(host.printed, expected.toLocal8Bit());
        QCOMPARE(type, fileType);
        QCOMPARE(host.beeps, 0);

        RecordingHost nativeHost;
        QString native = expected;
        native.replace('\\', QDir::separator());
        QCOMPARE(makePutFileCommand(nativeHost, ::imager(imager), "game.bin", "disk1",
                     "coco_jvc_rsdos", type, false),
            native);
    }

    // Names with blanks reach every imager as the words they are meant to be.
    void namesWithBlanksStayWholeWords_data()
    {
        QTest::addColumn<int>("imager");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("imgtool") << 0
                                 << QStringList{"imgtool", "put", "coco_jvc_rsdos",
                                        "Disks\\my disk.dsk", "Files\\my game.bin", "my game.bin",
                                        "--ftype=binary", "--ascii=binary"};
        // The quoted parts meet at the comma without a blank between them, so "Disks\my
        // disk.dsk","MY GAME.BIN" reads as one word.
        QTest::newRow("decb") << 1
                              << QStringList{"decb", "copy", "-2", "Files\\my game.bin",
                                     "Disks\\my disk.dsk,MY GAME.BIN"};
        // Disks\disk1.os9,game.bin went without quotes above; with blanks in it the target needs
        // them to stay one word.
        QTest::newRow("os9") << 2
                             << QStringList{"os9", "copy", "Files\\my game.bin",
                                    "Disks\\my disk.os9,my game.bin"};
    }
    void namesWithBlanksStayWholeWords()
    {
        QFETCH(int, imager);
        QFETCH(QStringList, words);
        RecordingHost host;
        QString type = "binary";
        // Splitting the command again tests the quoting by its effect, so this test does not
        // depend on where exactly the quotes stand.
        QCOMPARE(splitCommandLine(makePutFileCommand(host, ::imager(imager), "my game.bin",
                     "my disk", "coco_jvc_rsdos", type, false, '\\')),
            words);
    }

    // A new image is made beside the old one, in the same kind of name.
    void newImageName_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("expected");
        QTest::newRow("before the extension") << "Disks\\disk1.dsk"
                                              << "Disks\\disk1~new.dsk";
        // Only the last period counts: game.v2.os9 becomes game.v2~new.os9. The slash stays as it
        // is, since the folder is copied and not rebuilt.
        QTest::newRow("native separator") << "Disks/game.v2.os9"
                                          << "Disks/game.v2~new.os9";
        // The period at the end is kept, so ~new goes in front of it.
        QTest::newRow("a final period") << "Disks\\game."
                                        << "Disks\\game~new.";
        // Without a period, ~new goes at the end, and no extension is added.
        QTest::newRow("no extension") << "Disks/disk"
                                      << "Disks/disk~new";
    }
    void newImageName()
    {
        QFETCH(QString, image);
        QFETCH(QString, expected);
        QCOMPARE(::newImageName(image), expected);
    }

    // These two builders take the path of the image as it stands, while makeCreateDiskCommand()
    // and makePutFileCommand() form it from a disk name. Neither a folder nor an extension may be
    // added to a path that already has them.
    void createAndPutOnANamedImage()
    {
        RecordingHost host;
        QString type = "binary";
        QCOMPARE(makeCreateImageCommand(
                     host, imager(0), "Disks\\disk1~new.dsk", "coco_jvc_rsdos", "SS35"),
            QString("imgtool create coco_jvc_rsdos \"Disks\\disk1~new.dsk\" --tracks=35 --heads=1 "
                    "--sectors=18"));
        // The separator is still needed here because the file to copy is looked up under Files.
        // The disk type can be empty, as decb's command does not contain it.
        QCOMPARE(makePutImageCommand(
                     host, imager(1), "game.bin", "Disks\\disk1~new.dsk", "", type, false, '\\'),
            QString("decb copy -2 \"Files\\game.bin\" \"Disks\\disk1~new.dsk\",\"GAME.BIN\""));
    }

    // An output in a sub-folder of Files, with either separator, is read
    // from there and goes on the disk, which has no folders, by its file name.
    void putFromASubFolder_data()
    {
        QTest::addColumn<int>("imager");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("words");
        // The slash in the output name turns into the chosen separator, giving Files\bin\game.bin,
        // while the name on the disk is only the part after the last separator.
        QTest::newRow("imgtool") << 0 << "bin/game.bin"
                                 << QStringList{"imgtool", "put", "coco_jvc_rsdos",
                                        "Disks\\disk1.dsk", "Files\\bin\\game.bin", "game.bin",
                                        "--ftype=binary", "--ascii=binary"};
        // Two folder levels work the same way: the file is read from Files\out\v2 and stored as
        // GAME.BIN.
        QTest::newRow("decb") << 1 << "out\\v2\\game.bin"
                              << QStringList{"decb", "copy", "-2", "Files\\out\\v2\\game.bin",
                                     "Disks\\disk1.dsk,GAME.BIN"};
        QTest::newRow("os9") << 2 << "bin\\game.bin"
                             << QStringList{"os9", "copy", "Files\\bin\\game.bin",
                                    "Disks\\disk1.os9,game.bin"};
    }
    void putFromASubFolder()
    {
        QFETCH(int, imager);
        QFETCH(QString, output);
        QFETCH(QStringList, words);
        RecordingHost host;
        QString type = "binary";
        QCOMPARE(splitCommandLine(makePutFileCommand(
                     host, ::imager(imager), output, "disk1", "coco_jvc_rsdos", type, false, '\\')),
            words);
        // The native form reads the file from the same folder.
        RecordingHost nativeHost;
        QStringList native = words;
        // Both the image and the file to read contain separators, so the replacement runs over the
        // whole list of words.
        native.replaceInStrings("\\", QDir::separator());
        QCOMPARE(splitCommandLine(makePutFileCommand(
                     nativeHost, ::imager(imager), output, "disk1", "coco_jvc_rsdos", type, false)),
            native);
    }

    // imgtool's cocobas filter tokenizes the listing as it puts it on the disk.
    void tokenizedBasicWithImgtoolGoesThroughItsBasicFilter()
    {
        RecordingHost host;
        QString type = "ASCII BASIC";
        // The argument true asks for a tokenized program, although the file itself is a listing in
        // plain text.
        const QString command = makePutFileCommand(
            host, imager(0), "prog.bas", "disk1", "coco_dmk_rsdos", type, true, '\\');
        QCOMPARE(command,
            QString(
                "imgtool put coco_dmk_rsdos \"Disks\\disk1.dsk\" \"Files\\prog.bas\" \"prog.bas\" "
                "--ftype=basic --ascii=binary --filter=cocobas"));
        QCOMPARE(host.printed, command.toLocal8Bit());
        QCOMPARE(host.beeps, 0);
        // What lands on the disk is tokenized, so the caller's variable changes from ASCII BASIC
        // to binary BASIC. That matches --ascii=binary in the command, where an ASCII BASIC file
        // without tokenizing gets --ascii=ascii and the ascii filter.
        QCOMPARE(type, QString("binary BASIC"));
    }

    void tokenizedBasicWithDecbAddsTheTokenizeSwitch()
    {
        RecordingHost host;
        QString type = "ASCII BASIC";
        // decb tokenizes by its own switch: -t is added to the -l -0 -a that an ASCII BASIC file
        // gets anyway.
        QCOMPARE(makePutFileCommand(host, imager(1), "prog.bas", "disk1", "", type, true, '\\'),
            QString("decb copy -l -0 -a -t \"Files\\prog.bas\" \"Disks\\disk1.dsk\",\"PROG.BAS\""));
        QCOMPARE(host.beeps, 0);
        // Unlike with imgtool, the caller's type stays ASCII BASIC here.
        QCOMPARE(type, QString("ASCII BASIC"));
    }

    // imgtool's RS-DOS attributes would crash it on a disk of another file
    // system; the ASCII filter is imgtool's own and stays.
    void otherFileSystemsGetNoRsdosAttributes_data()
    {
        QTest::addColumn<QString>("fileType");
        QTest::addColumn<QString>("options");
        // With no attributes left, the command ends right after the disk file name, without a
        // blank.
        QTest::newRow("binary") << "binary"
                                << "";
        // On an RS-DOS disk this type gives --ftype=data --ascii=ascii --filter=ascii; only the
        // last of the three remains.
        QTest::newRow("ASCII keeps the filter") << "ASCII"
                                                << " --filter=ascii";
    }
    void otherFileSystemsGetNoRsdosAttributes()
    {
        QFETCH(QString, fileType);
        QFETCH(QString, options);
        RecordingHost host;
        // The disk type decides this and not the imager: it is still imgtool, and the image still
        // gets the extension .dsk.
        QCOMPARE(makePutFileCommand(
                     host, imager(0), "game.bin", "d", "coco_jvc_os9", fileType, false, '\\'),
            "imgtool put coco_jvc_os9 \"Disks\\d.dsk\" \"Files\\game.bin\" \"game.bin\"" + options);
    }

    // Both kinds of command, create and put, are built for decb and os9 with a disk type given,
    // and neither may contain it. This agrees with checkDiskType(), which accepts whatever type
    // comes with these two.
    void diskTypeReachesImgtoolOnly()
    {
        for (int index : {1, 2}) {
            RecordingHost host;
            QString type = "binary";
            QVERIFY(!makeCreateDiskCommand(host, imager(index), "d", "coco_vdk_os9", "SS35", '\\')
                         .contains("coco_vdk_os9"));
            QVERIFY(!makePutFileCommand(
                host, imager(index), "g.bin", "d", "coco_vdk_os9", type, false, '\\')
                         .contains("coco_vdk_os9"));
        }
    }

    // Which names a Disk BASIC directory can hold, as the imagers judge them.
    void diskFileNames_data()
    {
        QTest::addColumn<int>("imager");
        QTest::addColumn<QString>("diskType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        // QtTest compares the type of each value with that of its column, so the rows have to
        // supply plain ints.
        const int img = ImagerIndex::Imgtool;
        // Eight characters, a period and three more are the longest name that fits.
        QTest::newRow("8.3") << img << "coco_jvc_rsdos"
                             << "abcdefgh.ijk" << true;
        QTest::newRow("no extension") << img << "coco_jvc_rsdos"
                                      << "abcdefgh" << true;
        // imgtool stores such a name, but Disk BASIC cannot name it: the
        // disk view refuses it by the same rule.
        QTest::newRow("second period in the extension") << img << "coco_dmk_rsdos"
                                                        << "a.b.c" << false;
        // An extension alone leaves the part before the period empty.
        QTest::newRow("only an extension") << img << "coco_jvc_rsdos"
                                           << ".bin" << false;
        // makePutFileCommand() does build a command for this very name and disk type, so code that
        // wants such names kept off the disk has to ask diskFileNameFault() as well.
        QTest::newRow("a blank") << img << "coco_jvc_rsdos"
                                 << "my game.bin" << false;
        QTest::newRow("name of nine") << img << "coco_jvc_rsdos"
                                      << "greetings.bin" << false;
        // This disk type has rsdos in the middle instead of at the end, and the same limits hold.
        QTest::newRow("extension of four") << img << "coco_rsdos_jvc"
                                           << "x.long" << false;
        QTest::newRow("nine, no extension") << img << "coco_jvc_rsdos"
                                            << "abcdefghi" << false;
        // decb keeps to the limits even with an empty disk type. With imgtool the type decides, as
        // the next row shows.
        QTest::newRow("decb") << int(ImagerIndex::Decb) << ""
                              << "greetings.bin" << false;
        // The same nine letters are refused above on an RS-DOS disk. The limit belongs to the Disk
        // BASIC directory and not to imgtool.
        QTest::newRow("imgtool OS-9 disk") << img << "coco_jvc_os9"
                                           << "greetings.bin" << true;
        QTest::newRow("os9") << int(ImagerIndex::Os9) << ""
                             << "greetings.bin" << true;
    }
    void diskFileNames()
    {
        QFETCH(int, imager);
        QFETCH(QString, diskType);
        QFETCH(QString, name);
        QFETCH(bool, fits);
        // An empty text means that the name fits. The table records only whether there is an
        // objection, not how it is worded.
        QCOMPARE(diskFileNameFault(DiskImager{imager, "p", "n"}, diskType, name).isEmpty(), fits);
    }

    void outsideNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fault");
        QTest::newRow("plain") << "disk1"
                               << "";
        QTest::newRow("blanks and periods") << "my game.v2.bin"
                                            << "";
        // An empty name passes the check, so a caller that needs a name has to test for that
        // itself.
        QTest::newRow("empty is the caller's case") << ""
                                                    << "";
        QTest::newRow("slash") << "../x"
                               << "a folder separator";
        QTest::newRow("backslash") << "sub\\x"
                                   << "a folder separator";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "a folder separator";
        // This name contains no separator, so the rule for separators alone would let it through
        // to the parent folder.
        QTest::newRow("parent alone") << ".."
                                      << "\"..\"";
        // There is no separator here either, yet Windows reads the name as a file on drive C.
        QTest::newRow("drive colon") << "C:x.dsk"
                                     << "a drive colon";
        // The commands set names between double quotes, and this name would close them early:
        // "Disks\a" --x="b.dsk" splits into two words, the second of them an option.
        QTest::newRow("double quote") << "a\" --x=\"b"
                                      << "a double quote";
        QTest::newRow("line break") << "a\rb"
                                    << "a control character";
        // Code $7F lies above the blank, so a test for codes below 32 would miss it.
        QTest::newRow("delete") << QString("a") + QChar(0x7f) << "a control character";
    }
    void outsideNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, fault);
        QCOMPARE(outsideNameFault(name), fault);
        RecordingHost host;
        // The check has to agree with outsideNameFault() and prints only when it refuses. The
        // words "disk name" passed here appear again in its message.
        QCOMPARE(checkOutsideName(host, "disk name", name), fault.isEmpty());
        if (fault.isEmpty()) {
            QVERIFY(host.printed.isEmpty());
        } else {
            // One readout line that names the value, without its control characters.
            QVERIFY(host.printed.startsWith("\rRefused the disk name '"));
            // One \r opens the line and one closes it. If a name such as a\rb were printed
            // unchanged, the count would be three.
            QCOMPARE(host.printed.count('\r'), 2);
            QVERIFY(host.printed.endsWith("\r"));
            QVERIFY(host.printed.contains(fault.toLatin1()));
        }
    }

    // Output names may lead into sub-folders of Files, never out of it.
    void outputNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fault");
        QTest::newRow("plain") << "game.bin"
                               << "";
        QTest::newRow("a folder, Windows way") << "bin\\game.bin"
                                               << "";
        QTest::newRow("folders with slashes") << "out/v2/game.bin"
                                              << "";
        // Two periods count only when they make up a whole segment of the path, so v1..2.bin is an
        // ordinary file name.
        QTest::newRow("two periods in a word") << "v1..2.bin"
                                               << "";
        QTest::newRow("a current-folder segment") << "./game.bin"
                                                  << "";
        QTest::newRow("blanks") << "my game.bin"
                                << "";
        QTest::newRow("parent segment") << "../game.bin"
                                        << "a \"..\" folder";
        // The first .. only undoes bin, but the second leaves Files. Looking at the start of the
        // name would not be enough.
        QTest::newRow("parent segment inside") << "bin\\..\\..\\game.bin"
                                               << "a \"..\" folder";
        QTest::newRow("parent alone") << ".."
                                      << "a \"..\" folder";
        QTest::newRow("absolute") << "/tmp/game.bin"
                                  << "an absolute path";
        // A leading separator of either kind makes the path absolute, whatever the platform's own
        // separator is.
        QTest::newRow("absolute, Windows way") << "\\game.bin"
                                               << "an absolute path";
        QTest::newRow("drive") << "C:game.bin"
                               << "a drive colon";
        // This path has a drive and also starts at the root folder. The colon is what gets
        // reported, so a drive comes out the same with or without a folder.
        QTest::newRow("drive and folder") << "C:\\game.bin"
                                          << "a drive colon";
        // The disk gets only the part after the last separator, and here that part is empty.
        QTest::newRow("a folder and no file") << "bin/"
                                              << "no file name after its last folder";
        QTest::newRow("double quote") << "a\" --x=\"b"
                                      << "a double quote";
        QTest::newRow("line break") << "a\rb"
                                    << "a control character";
    }
    void outputNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, fault);
        QCOMPARE(outputNameFault(name), fault);
        RecordingHost host;
        // No label is passed, unlike with checkOutsideName(): this check supplies the words
        // "output file name" itself.
        QCOMPARE(checkOutputName(host, name), fault.isEmpty());
        if (!fault.isEmpty())
            QVERIFY(host.printed.startsWith("\rRefused the output file name '"));
    }

    void diskTypes_data()
    {
        QTest::addColumn<int>("imager");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("accepted");
        // For imgtool the type must equal an entry of the list exactly.
        QTest::newRow("first of the list") << 0 << "coco_jvc_rsdos" << true;
        QTest::newRow("last of the list") << 0 << "coco_rsdos_vdk" << true;
        // Disk formats and file types are matched in any letter case, but the disk type goes into
        // the command as it is written.
        QTest::newRow("another letter case is not imgtool's") << 0 << "COCO_DMK_OS9" << false;
        // The disk type stands in imgtool's command without quotes, so the part after the blank
        // would become a word of its own.
        QTest::newRow("a word after a blank") << 0 << "coco_jvc_rsdos /any/path" << false;
        // The value is not trimmed before it is compared, so a single blank at the end is enough
        // to refuse it.
        QTest::newRow("a blank at the end") << 0 << "coco_jvc_rsdos " << false;
        QTest::newRow("not in the list") << 0 << "coco_jvc" << false;
        QTest::newRow("empty") << 0 << "" << false;
        // decb and os9 do not get the type in their commands, so even a value that imgtool's check
        // refuses passes here, and so does the empty one below.
        QTest::newRow("decb takes none") << 1 << "coco_jvc_rsdos /any/path" << true;
        QTest::newRow("os9 takes none") << 2 << "" << true;
    }
    void diskTypes()
    {
        QFETCH(int, imager);
        QFETCH(QString, type);
        QFETCH(bool, accepted);
        RecordingHost host;
        QCOMPARE(checkDiskType(host, ::imager(imager), type), accepted);
        if (accepted) {
            QVERIFY(host.printed.isEmpty());
        } else {
            // One readout line that names the value.
            QVERIFY(host.printed.startsWith("\rRefused the disk type '" + type.toLatin1() + "'"));
            // One \r before the message and one after it, the same form as for a refused name.
            QCOMPARE(host.printed.count('\r'), 2);
        }
    }

    void imagerIndex_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("imgtool") << 0 << true;
        QTest::newRow("os9") << 2 << true;
        // The values -1 and 3 lie directly outside the three imagers on either side.
        // chooseImager() answers them with an empty optional, while this check also prints a
        // message.
        QTest::newRow("negative") << -1 << false;
        QTest::newRow("past the list") << 3 << false;
    }
    void imagerIndex()
    {
        QFETCH(int, index);
        QFETCH(bool, accepted);
        RecordingHost host;
        QCOMPARE(checkImagerIndex(host, index), accepted);
        // Something is printed exactly when the index is refused.
        QCOMPARE(host.printed.isEmpty(), accepted);
        if (!accepted)
            QVERIFY(host.printed.contains(QByteArray::number(index)));
    }
};

// The tests only compare text, so a QCoreApplication without a window system is enough.
QTEST_GUILESS_MAIN(DiskCommandsTest)
#include "test_diskcommands.moc"
