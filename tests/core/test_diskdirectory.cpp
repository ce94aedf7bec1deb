/*
 * Checks how text listed by imgtool becomes a DiskDirectory, and the plain rules around it: disk
 * type from a path, file names, sizes in granules and sectors, and the argument lists meant for
 * imgtool. No slot here starts imgtool: listings come from fixture files or a literal, and
 * commands are compared as string lists. Qt Test calls the private slots one by one, and a slot
 * with a _data twin runs once per row of that table. The slots share no state, so their order does
 * not matter.
 */
#include "testfiles.h"
#include <QtTest>
#include <core/disks/diskdirectory.h>
#include <core/disks/diskimage.h>
#include <core/project/projectstate.h>

// The directory of a disk as imgtool lists it (outputs of imgtool 0.251
// captured in tests/fixtures/disks), and the rules a disk document goes by.
class DiskDirectoryTest : public QObject {
    Q_OBJECT

    static QByteArray fixture(const char* name)
    {
        // The compiler joins the macro to the literal that follows it, so the build has to define
        // ZEPHRA_FIXTURES as a quoted string.
        return fileBytes(QStringLiteral(ZEPHRA_FIXTURES "/disks/") + QLatin1String(name));
    }

private slots:
    // Type and ASCII flag are read separately, and neither follows from the other: the first two
    // entries are both BASIC, one tokenized and one ASCII.
    void rsdosDirectoryGivesTypeAsciiAndSize()
    {
        const DiskDirectory directory = parseImgtoolDirectory(fixture("dir-rsdos.txt"));
        QVERIFY(directory.valid);
        QCOMPARE(directory.entries.size(), 4);
        // 147456 is 64 granules of 2304 bytes, four fewer than the 68 of the empty disk below,
        // which fits four files of one granule each.
        QCOMPARE(directory.freeBytes, 147456);
        const DiskDirectoryEntry& tokenized = directory.entries[0];
        QCOMPARE(tokenized.name, QStringLiteral("HELLO.BAS"));
        QCOMPARE(tokenized.size, 29);
        QCOMPARE(tokenized.type, DiskFileType::Basic);
        QVERIFY(!tokenized.ascii);
        QCOMPARE(directory.entries[1].type, DiskFileType::Basic);
        QVERIFY(directory.entries[1].ascii);
        QCOMPARE(directory.entries[2].type, DiskFileType::MachineCode);
        QCOMPARE(directory.entries[3].name, QStringLiteral("NOTES.TXT"));
        QCOMPARE(directory.entries[3].type, DiskFileType::Data);
        QVERIFY(directory.entries[3].ascii);
    }

    // An OS-9 listing has no Disk BASIC type to read, so a plain file comes out as Other even when
    // its name ends in .txt, and the attributes are kept as the text imgtool printed.
    void os9DirectoryShowsFoldersAndNoDiskBasicType()
    {
        const DiskDirectory directory = parseImgtoolDirectory(fixture("dir-os9.txt"));
        QVERIFY(directory.valid);
        QCOMPARE(directory.entries.size(), 2);
        QCOMPARE(directory.entries[0].name, QStringLiteral("notes.txt"));
        QCOMPARE(directory.entries[0].type, DiskFileType::Other);
        QCOMPARE(directory.entries[0].attributes, QStringLiteral("---wr-wr"));
        QCOMPARE(directory.entries[1].type, DiskFileType::Folder);
        // 157440 is 615 sectors of 256 bytes but no whole number of granules, so the free space
        // has to be taken as listed and not rounded to granules.
        QCOMPARE(directory.freeBytes, 157440);
    }

    // Having no entries is not a failure: valid is what tells an empty disk from a listing that
    // could not be read. 156672 is 68 granules of 2304 bytes.
    void emptyDiskIsAValidEmptyDirectory()
    {
        const DiskDirectory directory = parseImgtoolDirectory(fixture("dir-empty.txt"));
        QVERIFY(directory.valid);
        QVERIFY(directory.entries.isEmpty());
        QCOMPARE(directory.freeBytes, 156672);
    }

    // Text that is no listing ends up in fault with the line feeds around it removed, ready to be
    // shown as one line.
    void errorOutputIsNoDirectory()
    {
        const DiskDirectory directory = parseImgtoolDirectory("\nt.dsk: Corrupt image\n");
        QVERIFY(!directory.valid);
        QCOMPARE(directory.fault, QStringLiteral("t.dsk: Corrupt image"));
    }

    // Both counts round up and start at one. With 2304 bytes to a granule and 256 to a sector,
    // 2304 bytes give 1 granule and 9 sectors, and one byte more gives 2 and 10.
    void allocationUnits_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("granules");
        QTest::addColumn<qint64>("sectors");
        QTest::newRow("empty file still takes one") << qint64(0) << qint64(1) << qint64(1);
        QTest::newRow("one byte") << qint64(1) << qint64(1) << qint64(1);
        QTest::newRow("exactly a granule") << qint64(2304) << qint64(1) << qint64(9);
        QTest::newRow("a byte over a granule") << qint64(2305) << qint64(2) << qint64(10);
    }

    void allocationUnits()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, granules);
        QFETCH(qint64, sectors);
        QCOMPARE(granulesOf(size), granules);
        QCOMPARE(sectorsOf(size), sectors);
    }

    // The extension alone decides, in either case of letters. An empty type means the path is no
    // disk image, and the last row keeps a file merely named dsk from counting as one.
    void diskTypeOfExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::newRow("dsk") << "/a/disk1.dsk"
                             << "coco_jvc_rsdos";
        QTest::newRow("upper case DSK") << "/a/DISK1.DSK"
                                        << "coco_jvc_rsdos";
        QTest::newRow("os9") << "/a/boot.os9"
                             << "coco_jvc_os9";
        QTest::newRow("vdk") << "/a/game.vdk"
                             << "coco_vdk_rsdos";
        QTest::newRow("dmk") << "/a/game.dmk"
                             << "coco_dmk_rsdos";
        QTest::newRow("not a disk") << "/a/game.bin"
                                    << "";
        QTest::newRow("dsk inside the name only") << "/a/dsk.txt"
                                                  << "";
    }

    void diskTypeOfExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, type);
        // The leading :: is needed: inside this class the plain name means the slot itself, which
        // hides the free function.
        QCOMPARE(::diskTypeOfExtension(path), type);
        // The two functions have to agree on what a disk is: a path has a type exactly when it
        // passes as a disk image name.
        QCOMPARE(isDiskImageName(path), !type.isEmpty());
    }

    // The project's own type wins over the extension for an image in its Disks folder, so
    // disk1.dsk counts as coco_dmk_rsdos there and as coco_jvc_rsdos elsewhere.
    void projectDiskTakesTheProjectsType()
    {
        ProjectState project;
        project.name = QStringLiteral("Game");
        project.folder = QStringLiteral("/p/Game");
        project.image_type = QStringLiteral("coco_dmk_rsdos");
        QCOMPARE(diskTypeForImage(QStringLiteral("/p/Game/Disks/disk1.dsk"), project),
            QStringLiteral("coco_dmk_rsdos"));
        // One elsewhere in the project, or outside it, goes by its extension.
        QCOMPARE(diskTypeForImage(QStringLiteral("/p/Game/old/disk1.dsk"), project),
            QStringLiteral("coco_jvc_rsdos"));
        QCOMPARE(diskTypeForImage(QStringLiteral("/p/Other/Disks/disk1.dsk"), project),
            QStringLiteral("coco_jvc_rsdos"));
        QVERIFY(isInsideProject(QStringLiteral("/p/Game/Disks/disk1.dsk"), project));
        // /p/GameOld begins with the same letters as /p/Game, so comparing the bare start of the
        // path would wrongly count it as inside; the match has to end at a folder boundary.
        QVERIFY(!isInsideProject(QStringLiteral("/p/GameOld/disk1.dsk"), project));
        // A project without a name counts as no project, even though its folder and image type are
        // still set here.
        project.name.clear();
        QCOMPARE(diskTypeForImage(QStringLiteral("/p/Game/Disks/disk1.dsk"), project),
            QStringLiteral("coco_jvc_rsdos"));
        QVERIFY(!isInsideProject(QStringLiteral("/p/Game/Disks/disk1.dsk"), project));
    }

    // The limits are eight characters before the period and three after it: GAMEDATA.BIN just
    // fits, while GAMEDATA1.BIN and GAME.BINS are each one too long. The extension may be left
    // out, the name may not.
    void diskBasicNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fits");
        QTest::newRow("8.3") << "GAMEDATA.BIN" << true;
        QTest::newRow("no extension") << "GAME" << true;
        QTest::newRow("nine characters") << "GAMEDATA1.BIN" << false;
        QTest::newRow("four character extension") << "GAME.BINS" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only an extension") << ".BIN" << false;
        QTest::newRow("space") << "MY GAME.BIN" << false;
        QTest::newRow("second period") << "A.B.C" << false;
        QTest::newRow("drive colon") << "GAME:0" << false;
        QTest::newRow("slash") << "A/B" << false;
    }

    void diskBasicNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, fits);
        const QString fault = diskBasicNameFault(name);
        QCOMPARE(fault.isEmpty(), fits);
        // The message states the length rule whatever was wrong with the name, so "MY GAME.BIN",
        // refused for its space, gives that text too.
        if (!fits)
            QVERIFY2(fault.contains(QLatin1String("at most 8 characters")), qPrintable(fault));
    }

    // This check is looser than the Disk BASIC one above and asks just whether a name can be
    // handed to imgtool. "--ftype=basic" is the very text imgtoolPutArguments adds as an option,
    // so as a file name it would be taken for one; a single dash passes.
    void namesImgtoolWouldTakeForOptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a plain name") << "GAME.BIN" << false;
        QTest::newRow("one dash") << "-A.BIN" << false;
        QTest::newRow("two dashes") << "--ftype=basic" << true;
        // A disk made elsewhere may hold any bytes in its directory: extracting such a name
        // would write outside the folder chosen.
        QTest::newRow("leading up") << "../../x" << true;
        QTest::newRow("two periods alone") << ".." << true;
        QTest::newRow("a separator") << "A/B" << true;
        QTest::newRow("a drive") << "C:X.BIN" << true;
    }

    void namesImgtoolWouldTakeForOptions()
    {
        QFETCH(QString, name);
        QFETCH(bool, refused);
        QCOMPARE(!imgtoolNameFault(name).isEmpty(), refused);
    }

    // The type column is the index kept in DiskFileKind: 0 is BASIC, 1 data and 2 machine code.
    // Upper case extensions count as well, and an unknown one falls back to machine code without
    // ASCII, so no text handling is asked for.
    void fileKindGuessedFromExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ascii");
        QTest::newRow(".bas is ASCII BASIC") << "x/prog.bas" << 0 << true;
        QTest::newRow(".txt is ASCII data") << "x/notes.TXT" << 1 << true;
        QTest::newRow(".bin is machine code") << "x/game.bin" << 2 << false;
        QTest::newRow("anything else is bytes") << "x/font.fnt" << 2 << false;
    }

    void fileKindGuessedFromExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, type);
        QFETCH(bool, ascii);
        const DiskFileKind kind = guessDiskFileKind(path);
        QCOMPARE(kind.typeIndex, type);
        QCOMPARE(kind.ascii, ascii);
    }

    // The same kind {0, true} goes into both put calls. For the rsdos format it becomes two
    // options at the end, for OS-9 it is dropped.
    void putGivesFileOptionsOnlyToDiskBasicFormats()
    {
        QCOMPARE(imgtoolPutArguments(QStringLiteral("coco_jvc_rsdos"), QStringLiteral("d.dsk"),
                     QStringLiteral("a.bas"), QStringLiteral("A.BAS"), {0, true}),
            QStringList({"put", "coco_jvc_rsdos", "d.dsk", "a.bas", "A.BAS", "--ftype=basic",
                "--ascii=ascii"}));
        // imgtool crashes on a file option the format lacks.
        QCOMPARE(imgtoolPutArguments(QStringLiteral("coco_jvc_os9"), QStringLiteral("d.os9"),
                     QStringLiteral("a.bas"), QStringLiteral("a.bas"), {0, true}),
            QStringList({"put", "coco_jvc_os9", "d.os9", "a.bas", "a.bas"}));
        // The geometry name is spelled out as options: DS80 gives 80 tracks and 2 heads, with 18
        // sectors.
        QCOMPARE(imgtoolCreateArguments(QStringLiteral("coco_jvc_rsdos"), QStringLiteral("d.dsk"),
                     QStringLiteral("DS80")),
            QStringList(
                {"create", "coco_jvc_rsdos", "d.dsk", "--tracks=80", "--heads=2", "--sectors=18"}));
        // Quotes go around just the argument with a space in it. This text is for showing; the
        // commands themselves stay lists of separate arguments.
        QCOMPARE(shownCommand(QStringLiteral("imgtool"),
                     {QStringLiteral("dir"), QStringLiteral("coco_jvc_rsdos"),
                         QStringLiteral("/my disks/a.dsk")}),
            QStringLiteral("imgtool dir coco_jvc_rsdos \"/my disks/a.dsk\""));
    }
};

// The guiless main sets up a core application without a display. The moc output has to be included
// after the class, since Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(DiskDirectoryTest)
#include "test_diskdirectory.moc"
