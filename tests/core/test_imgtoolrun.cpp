/*
 * Runs composed imgtool command lines against real disk images in a temporary project folder. Each
 * test row creates one image, puts eight small files onto it and compares the listing; RS-DOS rows
 * also read a tokenized program back. Each step goes through one helper and works on the image the
 * steps before it left, so their order matters. Without imgtool installed the tests are skipped.
 */
#include "recordinghost.h"
#include "testfiles.h"
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <core/disks/diskcommands.h>
#include <core/settings/toolpaths.h>
#include <core/shell/commandline.h>

// The composed create and put commands, run by the real imgtool the way the
// build starts an imager: split into arguments, no shell, the program path in
// place of the first word, the project folder as working folder.
class ImgtoolRunTest : public QObject {
    Q_OBJECT

    QString m_imgtool;

    // Runs one composed command; returns imgtool's output, failing the test
    // when it does not end with exit code 0.
    QByteArray run(const QString& folder, const QString& command)
    {
        QStringList arguments = splitCommandLine(command);
        arguments.removeFirst();
        QProcess process;
        process.setWorkingDirectory(folder);
        // Error text joins the normal output, so the failure message below shows what imgtool
        // printed on either channel.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(m_imgtool, arguments);
        // False after a minute without an end, and also when the program could not be started.
        const bool finished = process.waitForFinished(60000);
        const QByteArray output = process.readAll();
        // QVERIFY2 contains a bare return, which does not compile in a function that returns a
        // value, hence the lambda. A failed check leaves only the lambda: the test is marked as
        // failed, but the output is still returned and the caller goes on.
        [&] {
            QVERIFY2(finished, qPrintable(command));
            QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                qPrintable(command + "\n" + output));
        }();
        return output;
    }

private slots:
    void initTestCase()
    {
        m_imgtool = QStandardPaths::findExecutable("imgtool");
        if (m_imgtool.isEmpty())
            QSKIP("imgtool is not installed (Debian package mame-tools, tools/install-deps.sh)");
    }

    void everyFileTypeOntoEveryCocoDiskType_data()
    {
        QTest::addColumn<QString>("diskType");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("rsdos");
        QTest::newRow("coco_jvc_rsdos") << "coco_jvc_rsdos"
                                        << "SS35" << true;
        QTest::newRow("coco_dmk_rsdos") << "coco_dmk_rsdos"
                                        << "DS40" << true;
        QTest::newRow("coco_vdk_rsdos") << "coco_vdk_rsdos"
                                        << "SS80" << true;
        QTest::newRow("coco_jvc_os9") << "coco_jvc_os9"
                                      << "DS80" << false;
        QTest::newRow("coco_os9_os9") << "coco_os9_os9"
                                      << "SS40" << false;
        QTest::newRow("coco_vdk_os9") << "coco_vdk_os9"
                                      << "DS35" << false;
        QTest::newRow("coco_dmk_os9") << "coco_dmk_os9"
                                      << "SS35" << false;
    }
    void everyFileTypeOntoEveryCocoDiskType()
    {
        QFETCH(QString, diskType);
        QFETCH(QString, format);
        QFETCH(bool, rsdos);
        QTemporaryDir project;
        QVERIFY(QDir(project.path()).mkpath("Disks"));
        QVERIFY(QDir(project.path()).mkpath("Files"));
        const DiskImager imgtool = *chooseImager(ImagerIndex::Imgtool, m_imgtool, ToolPaths());
        RecordingHost host;
        // The blank in the disk name has to survive composing and splitting: unquoted, "my disk"
        // would reach imgtool as two arguments and the file checked next would not exist.
        run(project.path(), makeCreateDiskCommand(host, imgtool, "my disk", diskType, format));
        QVERIFY(QFile::exists(project.path() + "/Disks/my disk.dsk"));

        struct Put {
            const char* name;
            const char* fileType;
            bool tokenized;
            const char* rsdosColumns; // RS-DOS type and ASCII flag in the listing
        };
        const Put puts[] = {
            {"none.bin", "", false, "2 B"}, {"bin.bin", "binary", false, "2 B"},
            {"text.txt", "ASCII", false, "1 A"}, {"data.dat", "data", false, "1 B"},
            {"src.asm", "editor", false, "3 A"}, {"prog.bas", "ASCII BASIC", false, "0 A"},
            {"tok.bas", "binary BASIC", false, "0 B"},
            {"tokb.bas", "ASCII BASIC", true, "0 B"}, // tokenized on the way
        };
        for (const Put& put : puts) {
            // All eight files get the same text, so differences in the listing come from the file
            // type and the tokenizing asked for, not from the content.
            putFile(project.path() + "/Files/" + put.name, "10 PRINT \"HELLO\"\r\n");
            QString type = put.fileType;
            run(project.path(),
                makePutFileCommand(
                    host, imgtool, put.name, "my disk", diskType, type, put.tokenized));
        }
        const QByteArray listing =
            run(project.path(), QString("imgtool dir %1 \"Disks/my disk.dsk\"").arg(diskType));
        for (const Put& put : puts) {
            // The RS-DOS listing shows names in capitals, the OS-9 one as they were put: TEXT.TXT
            // against text.txt.
            const QByteArray name = rsdos ? QByteArray(put.name).toUpper() : QByteArray(put.name);
            QByteArray line;
            // The blank after the name makes the whole name match, not just its beginning.
            for (const QByteArray& l : listing.split('\n'))
                if (l.startsWith(name + ' '))
                    line = l;
            QVERIFY2(!line.isEmpty(), name + " missing from\n" + listing);
            // simplified() shrinks the padding between columns to single blanks, so "2   B"
            // compares as "2 B".
            if (rsdos)
                QVERIFY2(line.simplified().endsWith(put.rsdosColumns), line);
        }
        // The tokenized program lists back as the text it was made from.
        if (rsdos) {
            run(project.path(),
                QString("imgtool get %1 \"Disks/my disk.dsk\" TOKB.BAS back.bas --filter=cocobas")
                    .arg(diskType));
            // Carriage returns are dropped first, so only the text and its line feed count.
            QCOMPARE(fileBytes(project.path() + "/back.bas").replace("\r", ""),
                QByteArray("10 PRINT \"HELLO\"\n"));
        }
    }
};

QTEST_GUILESS_MAIN(ImgtoolRunTest)
#include "test_imgtoolrun.moc"
