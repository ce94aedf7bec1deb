/*
 * Runs the argument lists built by the disk code through an installed imgtool and checks the disks
 * that result. initTestCase finds the program once and keeps its path in m_imgtool, which the
 * slots then share; without it the whole class is skipped. Each slot makes its own temporary
 * folder, so no disk passes from one to the next. Commands that change or extract go through
 * run(), while listings come back parsed from readDiskDirectory.
 */
#include "testfiles.h"
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <core/disks/diskdirectory.h>
#include <core/disks/diskimage.h>
#include <core/disks/imgtoolrunner.h>

// The disk document's imgtool commands run by the real imgtool: a disk made
// with a file of each type, listed, read back byte for byte, a file renamed
// and one deleted.
class DiskImageRunTest : public QObject {
    Q_OBJECT

    QString m_imgtool;

    // A failed command is reported with its full argument list and imgtool's own message, since
    // the line number alone would point here and not at the step that failed.
    void run(const QStringList& arguments)
    {
        const ImgtoolResult result = runImgtool(m_imgtool, arguments);
        QVERIFY2(result.ok, qPrintable(arguments.join(' ') + "\n" + result.failure));
    }

    // The result points into the directory passed in, so it holds just as long as that object
    // lives and is not assigned anew. Names are compared with their case, and null means not
    // listed.
    const DiskDirectoryEntry* find(const DiskDirectory& directory, const QString& name)
    {
        for (const DiskDirectoryEntry& entry : directory.entries)
            if (entry.name == name)
                return &entry;
        return nullptr;
    }

private slots:
    // Qt Test runs this before the other slots, and a skip here skips them all.
    void initTestCase()
    {
        m_imgtool = QStandardPaths::findExecutable("imgtool");
        if (m_imgtool.isEmpty())
            QSKIP("imgtool is not installed (Debian package mame-tools, tools/install-deps.sh)");
    }

    void everyFileTypeListedExtractedRenamedDeleted_data()
    {
        QTest::addColumn<QString>("diskType");
        QTest::newRow("coco_jvc_rsdos") << "coco_jvc_rsdos";
        QTest::newRow("coco_dmk_rsdos") << "coco_dmk_rsdos";
        QTest::newRow("coco_vdk_rsdos") << "coco_vdk_rsdos";
    }

    // The same steps run for three disk formats. Their order matters: the free space is noted
    // after the files are put and before the rename and the delete, so that the last comparison
    // sees those two alone.
    void everyFileTypeListedExtractedRenamedDeleted()
    {
        QFETCH(QString, diskType);
        QTemporaryDir folder;
        // The space in the name checks that the path reaches imgtool as one argument. The .dsk
        // extension stays for the dmk and vdk rows too, because the type is passed along and not
        // taken from the name.
        const QString disk = folder.filePath("my disk.dsk");
        run(imgtoolCreateArguments(diskType, disk, QStringLiteral("SS35")));

        // One file to store: kind is what the put command is told, type is what the listing must
        // then show for it.
        struct Case {
            const char* file;
            QByteArray bytes;
            DiskFileKind kind;
            DiskFileType type;
        };
        // The bytes of GAME.BIN need their length of 13 given, as they start with a zero byte and
        // would otherwise be cut to nothing.
        const Case cases[] = {
            {"PROG.BAS", "10 PRINT \"HI\"\r20 GOTO 10\r", {0, true}, DiskFileType::Basic},
            {"NOTES.TXT", "SOME NOTES\r", {1, true}, DiskFileType::Data},
            {"GAME.BIN", QByteArray("\x00\x00\x03\x0e\x00\x12\x34\x56\xff\x00\x00\x0e\x00", 13),
                {2, false}, DiskFileType::MachineCode},
            {"SRC.ASM", " ORG $E00\r", {3, true}, DiskFileType::Text},
            {"ALL.DAT", everyByteValue(), {1, false}, DiskFileType::Data},
        };
        for (const Case& c : cases) {
            const QString source = folder.filePath(QLatin1String(c.file));
            putFile(source, c.bytes);
            run(imgtoolPutArguments(diskType, disk, source, QLatin1String(c.file), c.kind));
        }

        DiskDirectory directory = readDiskDirectory(m_imgtool, diskType, disk);
        QVERIFY2(directory.valid, qPrintable(directory.fault));
        QCOMPARE(directory.entries.size(), int(std::size(cases)));
        for (const Case& c : cases) {
            const DiskDirectoryEntry* entry = find(directory, QLatin1String(c.file));
            // This check has to come before the lines below, which read through the pointer.
            QVERIFY2(entry, c.file);
            QCOMPARE(entry->type, c.type);
            QCOMPARE(entry->ascii, c.kind.ascii);
            // The listed size is the exact byte count, not the space taken: the 11 bytes of
            // NOTES.TXT show as 11 although they fill a granule.
            QCOMPARE(entry->size, qint64(c.bytes.size()));
            const QString back = folder.filePath(QLatin1String(c.file) + QStringLiteral(".back"));
            run(imgtoolGetArguments(diskType, disk, QLatin1String(c.file), back));
            QCOMPARE(fileBytes(back), c.bytes);
        }
        const qint64 freeBefore = directory.freeBytes;

        const QString scratch = folder.filePath("scratch");
        // Renaming takes several imgtool commands, run in the order given. The kind is passed in
        // as well, and the listing afterwards has to show LEVEL1.BIN still as machine code.
        for (const QStringList& step : imgtoolRenameSteps(diskType, disk,
                 QStringLiteral("GAME.BIN"), QStringLiteral("LEVEL1.BIN"), scratch, {2, false}))
            run(step);
        run(imgtoolDeleteArguments(diskType, disk, QStringLiteral("NOTES.TXT")));

        directory = readDiskDirectory(m_imgtool, diskType, disk);
        QVERIFY(directory.valid);
        QVERIFY(!find(directory, QStringLiteral("GAME.BIN")));
        QVERIFY(!find(directory, QStringLiteral("NOTES.TXT")));
        QVERIFY(find(directory, QStringLiteral("LEVEL1.BIN")));
        QCOMPARE(find(directory, QStringLiteral("LEVEL1.BIN"))->type, DiskFileType::MachineCode);
        // NOTES.TXT, at 11 bytes, gives back one granule. The rename must change nothing: had the
        // old 13 byte GAME.BIN kept its space next to the new name, the gain would be zero.
        QCOMPARE(directory.freeBytes, freeBefore + kGranuleBytes);
        const QString renamed = folder.filePath("renamed.back");
        run(imgtoolGetArguments(diskType, disk, QStringLiteral("LEVEL1.BIN"), renamed));
        // Index 2 is GAME.BIN, so this line depends on the order of the cases above.
        QCOMPARE(fileBytes(renamed), cases[2].bytes);
    }

    // The folder exists and just the disk in it is missing, so the fault has to be about the file.
    // The test looks for a part of the message, leaving room for text around it.
    void failureGivesImgtoolsOwnMessage()
    {
        QTemporaryDir folder;
        const DiskDirectory directory = readDiskDirectory(
            m_imgtool, QStringLiteral("coco_jvc_rsdos"), folder.filePath("missing.dsk"));
        QVERIFY(!directory.valid);
        QVERIFY2(
            directory.fault.contains(QLatin1String("File not found")), qPrintable(directory.fault));
    }

    void os9DiskListsItsFiles()
    {
        QTemporaryDir folder;
        const QString disk = folder.filePath("boot.os9");
        run(imgtoolCreateArguments(QStringLiteral("coco_jvc_os9"), disk, QStringLiteral("DS40")));
        putFile(folder.filePath("readme"), "HELLO\r");
        // The kind has no effect here, since imgtoolPutArguments leaves the file options out for
        // OS-9.
        run(imgtoolPutArguments(QStringLiteral("coco_jvc_os9"), disk, folder.filePath("readme"),
            QStringLiteral("readme"), {1, true}));
        const DiskDirectory directory =
            readDiskDirectory(m_imgtool, QStringLiteral("coco_jvc_os9"), disk);
        QVERIFY(directory.valid);
        QCOMPARE(directory.entries.size(), 1);
        QCOMPARE(directory.entries[0].name, QStringLiteral("readme"));
        // Five letters and the carriage return make 6.
        QCOMPARE(directory.entries[0].size, 6);
    }
};

QTEST_GUILESS_MAIN(DiskImageRunTest)
#include "test_diskimagerun.moc"
