/*
 * Makes saves fail at chosen points and checks that the target keeps its old content, that nothing
 * is left beside it and that the caller gets the reason. The failures come from a SaveFault set
 * with setSaveFault or, in one Unix test, from the system's file size limit. The table test runs
 * saveFileSafely with a fault set, then again without it. Another test plants files with names
 * like those of temporary files and checks which ones removeLeftoverSaves deletes. A fault stays
 * set until it is replaced, so it is cleared after each test.
 */
#include "testfiles.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <core/files/safesave.h>
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// Hidden and system entries are listed too, so a temporary file left behind shows up whatever its
// name or kind.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// How the content is handed over: whole, in small pieces, or by a writer
// that never looks at what its writes return.
enum class Writer { Whole, Pieces, Careless };

// The returned lambdas hold a reference to `bytes`, so the array must outlive the writer. Callers
// pass a local variable that lives until the save has returned.
ContentWriter writerFor(Writer kind, const QByteArray& bytes)
{
    switch (kind) {
    case Writer::Whole:
        return [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); };
    case Writer::Pieces:
        // 10000 bytes go out as 100 writes of 100, and the first refused write ends the loop.
        return [&bytes](QIODevice& file) {
            for (qsizetype at = 0; at < bytes.size(); at += 100)
                if (file.write(bytes.mid(at, 100)) < 0)
                    return false;
            return true;
        };
    case Writer::Careless:
        // Reports success even after a failed write, so saveFileSafely itself has to notice the
        // error.
        return [&bytes](QIODevice& file) {
            file.write(bytes);
            return true;
        };
    }
    return {};
}

} // namespace

// QtTest carries both types through QVariant for addColumn and QFETCH. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(SaveFault::Stage)
Q_DECLARE_METATYPE(Writer)

class SafeSaveTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this after each test and each data row. A failed check returns from its test at
    // once, so without this a fault could reach the next one.
    void cleanup() { setSaveFault(std::nullopt); }

    void aFaultLeavesTheOldFileAndNothingElse_data()
    {
        QTest::addColumn<SaveFault::Stage>("stage");
        QTest::addColumn<qint64>("afterBytes");
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<QString>("error");
        const auto writing = SaveFault::Stage::Writing;
        const auto commit = SaveFault::Stage::Commit;
        const QString full = "No space left on device";
        QTest::newRow("disk full before the first byte")
            << writing << 0ll << Writer::Whole << true << full;
        QTest::newRow("disk full half way, written whole")
            << writing << 5000ll << Writer::Whole << true << full;
        // 5050 lies inside a piece: the first 50 writes fill 5000 bytes and the 51st crosses the
        // limit.
        QTest::newRow("disk full half way, written in pieces")
            << writing << 5050ll << Writer::Pieces << true << full;
        // The last piece covers bytes 9900 to 9999, so with room for 9999 bytes just its final
        // byte is refused.
        QTest::newRow("disk full one byte before the end")
            << writing << 9999ll << Writer::Pieces << true << full;
        QTest::newRow("a writer that does not check its writes")
            << writing << 5000ll << Writer::Careless << true << full;
        QTest::newRow("everything written, putting it in place fails")
            << commit << 0ll << Writer::Whole << true << QString("Input/output error");
        QTest::newRow("disk full at the last step")
            << commit << 0ll << Writer::Pieces << true << full;
        QTest::newRow("a new file: none is left half written")
            << writing << 5000ll << Writer::Whole << false << full;
        QTest::newRow("a new file: none is left when the last step fails")
            << commit << 0ll << Writer::Whole << false << full;
    }
    void aFaultLeavesTheOldFileAndNothingElse()
    {
        QFETCH(SaveFault::Stage, stage);
        QFETCH(qint64, afterBytes);
        QFETCH(Writer, writer);
        QFETCH(bool, oldFile);
        QFETCH(QString, error);
        QTemporaryDir folder;
        const QString path = folder.filePath("doc.asm");
        const QByteArray old = "\torg $3F00\r\nstart\trts\r\n";
        if (oldFile)
            putFile(path, old);
        // Longer than every afterBytes in the table, so a Writing fault strikes before the content
        // is complete.
        const QByteArray replacement(10000, 'n');

        SaveFault fault;
        fault.stage = stage;
        fault.afterBytes = afterBytes;
        fault.error = error;
        setSaveFault(fault);
        QString reason;
        QVERIFY(!saveFileSafely(path, writerFor(writer, replacement), &reason));

        QCOMPARE(reason, error);
        if (oldFile) {
            QCOMPARE(fileBytes(path), old);
            QCOMPARE(entries(folder.path()), QStringList{"doc.asm"});
        } else {
            // Neither the target nor the file the save was writing to may exist.
            QCOMPARE(entries(folder.path()), QStringList{});
        }
        // Once the fault is gone the same save goes through.
        setSaveFault(std::nullopt);
        QVERIFY(saveFileSafely(path, writerFor(writer, replacement), &reason));
        QCOMPARE(fileBytes(path), replacement);
        QCOMPARE(entries(folder.path()), QStringList{"doc.asm"});
    }

    void aFaultForOneFileLeavesOthersAlone()
    {
        QTemporaryDir folder;
        SaveFault fault;
        // No other field is set here, so the reason expected below has to come without naming an
        // error text.
        fault.fileName = "zephra.ini";
        setSaveFault(fault);
        QString reason;
        QVERIFY(
            saveFileSafely(folder.filePath("Example.zph"), QByteArray("[project]\r\n"), &reason));
        QVERIFY(!saveFileSafely(folder.filePath("zephra.ini"), QByteArray("x\r\n"), &reason));
        QCOMPARE(reason, QString("No space left on device"));
        QCOMPARE(entries(folder.path()), QStringList{"Example.zph"});
    }

    void aSaveKeepsTheFilesPermissions()
    {
#ifndef Q_OS_UNIX
        QSKIP("permission bits are a Unix matter");
#endif
        QTemporaryDir folder;
        const QString path = folder.filePath("run.sh");
        putFile(path, "#!/bin/sh\n");
        // This is mode 0744. A save that puts a new file in the old one's place has to carry these
        // bits over.
        const QFile::Permissions bits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
            QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path, bits));
        QVERIFY(saveFileSafely(path, QByteArray("#!/bin/sh\necho\n")));
        // On Unix the User flags tell what the current user may do and come on top of the Owner
        // flags, so they are masked out before comparing.
        const QFile::Permissions kept =
            QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(kept, bits);
    }

    // The same promise without the test fault: the system itself refuses
    // the bytes past a file size limit, as it does those of a full disk.
    void aRealWriteErrorLeavesTheOldFile()
    {
#ifndef Q_OS_UNIX
        QSKIP("the file size limit is a Unix one");
#else
        QTemporaryDir folder;
        const QString path = folder.filePath("big.bin");
        const QByteArray old(1000, 'o');
        putFile(path, old);
        struct rlimit before;
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &before), 0);
        // By default SIGXFSZ ends the process. When it is ignored, the write past the limit fails
        // with an error instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = before;
        // 64 KiB lies between the old 1000 bytes and the new 200 KiB. Just the soft limit is
        // lowered, so it can be raised again without privileges.
        limited.rlim_cur = 64 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        QString reason;
        const bool saved = saveFileSafely(path, QByteArray(200 * 1024, 'n'), &reason);
        // The limit holds for the whole process and a failed QVERIFY returns at once, so limit and
        // handler are put back before the result is checked.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!saved);
        QVERIFY2(!reason.isEmpty(), "a failed save says why");
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(entries(folder.path()), QStringList{"big.bin"});
#endif
    }

    // A save killed half way leaves its new file under the name Qt gives it
    // while it is written. Exactly such files go; anything else of a similar
    // name is someone's own and stays.
    void leftoversOfCutOffSavesAreRemoved()
    {
        QTemporaryDir folder;
        const QString own = folder.filePath("zephra.ini");
        putFile(own, "kept");
        // The name a save of zephra.ini writes its new file under.
        QTemporaryFile cutOff(own);
        QVERIFY(cutOff.open());
        // A killed save does not reach the destructor that would delete the file.
        cutOff.setAutoRemove(false);
        const QString leftover = QFileInfo(cutOff.fileName()).fileName();
        cutOff.close();
        // Each name misses the pattern by one thing: three, five or seven letters after the dot, a
        // digit among the six, no dot, another file name, a capital Z.
        const QStringList kept{"zephra.ini.bak", "zephra.ini.AbCdE", "zephra.ini.AbCdEfG",
            "zephra.ini.AbC1Ef", "zephra.iniAbCdEf", "other.ini.AbCdEf", "Zephra.ini.AbCdEf"};
        for (const QString& name : kept)
            putFile(folder.filePath(name), "someone's");
        // This name and that of the link below fit the pattern, but a folder and a link must stay.
        QVERIFY(QDir(folder.path()).mkdir("zephra.ini.FoLdEr"));
        putFile(folder.filePath("outside"), "outside");
        QVERIFY(QFile::link(folder.filePath("outside"), folder.filePath("zephra.ini.LiNkEd")));
        putFile(folder.filePath("zephra.ini.XyZabc"), "another leftover");

        // The two are the QTemporaryFile's file and zephra.ini.XyZabc.
        QCOMPARE(removeLeftoverSaves(folder.path(), {"zephra.ini"}).size(), 2);
        QVERIFY(!QFile::exists(folder.filePath(leftover)));
        QVERIFY(!QFile::exists(folder.filePath("zephra.ini.XyZabc")));
        QStringList expected = kept;
        expected << "zephra.ini"
                 << "zephra.ini.FoLdEr"
                 << "zephra.ini.LiNkEd"
                 << "outside";
        // QDir sorts names without regard to case by default, so both lists are brought into the
        // same order first.
        expected.sort();
        QStringList left = entries(folder.path());
        left.sort();
        QCOMPARE(left, expected);
        QCOMPARE(fileBytes(own), QByteArray("kept"));
        QCOMPARE(removeLeftoverSaves(folder.filePath("missing"), {"zephra.ini"}), QStringList{});
    }
};

QTEST_GUILESS_MAIN(SafeSaveTest)
#include "test_safesave.moc"
