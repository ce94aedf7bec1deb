/*
 * Checks the bytes of a recovery file and the store that keeps such files in the Recovery folder
 * of a program folder. The first tests turn records into bytes and back, or spoil good bytes and
 * expect a refusal. The later ones let one or more RecoveryStore objects work on a temporary
 * folder, each standing for a run of the program. A run's lock and its recovery files share the
 * session name, and through it a store tells files of ended runs from those still in use. A store
 * has to begin() before it can write or take over files.
 */
#include "testfiles.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <core/recovery/recoveryrecord.h>
#include <core/recovery/recoverystore.h>

// Lets the kind travel through the columns of the test data, which are stored by meta type.
Q_DECLARE_METATYPE(DocumentKind)

namespace {

// The time is fixed and in UTC, so the header holds "22:10:03Z" for the default minute. Rows below
// replace that very text; if it changed here, their replace() would find nothing and they would
// test an unspoiled file.
RecoveryRecord record(const QString& path, const QByteArray& text, int minute = 10)
{
    return {path, DocumentKind::Asm, QDateTime(QDate(2026, 12, 18), QTime(22, minute, 3), Qt::UTC),
        text};
}

// A recovery file as another run would have left it: its session's lock is gone.
QString leaveFile(const QString& programFolder, const QString& session, DocumentId document,
    const RecoveryRecord& left)
{
    const QString folder = programFolder + "/Recovery";
    // Succeeds when the folder is already there, so files can be left before a store has begun and
    // several times over.
    QDir().mkpath(folder);
    const QString path = folder + "/" + RecoveryStore::recoveryFileName(session, document);
    putFile(path, recoveryFileBytes(left));
    return path;
}

// Hidden and system entries are listed too, so a stray lock or temporary file shows up in the
// counts. The list comes sorted by name, which the comparisons with whole lists rely on.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class RecoveryStoreTest : public QObject {
    Q_OBJECT
private slots:
    void aRecordReadsBackAsItWasWritten_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("source with CR LF") << R"(C:\Projects\Game\main.asm)" << DocumentKind::Asm
                                           << QByteArray("\tlda #1\r\n\trts\r\n");
        QTest::newRow("binary, every byte value")
            << "/home/user/rom.bin" << DocumentKind::Hex << everyByteValue();
        // The text holds a blank line and header-like lines of its own. The reader must end the
        // header at the first blank line and take the rest by length, without looking for values
        // in it.
        QTest::newRow("a text whose lines look like a header")
            << "notes.txt" << DocumentKind::Text
            << QByteArray("length\t\t\"1\"\r\n\r\nzephra_recovery\t\t\"1\"\r\n");
        QTest::newRow("empty text") << "untitled.asm" << DocumentKind::Asm << QByteArray();
        // Written as they are, the quote would end the value and the line break the line. The
        // "%25" is part of the name and must come back as three characters, not as a single
        // percent sign.
        QTest::newRow("quotes, percent and line breaks in the name")
            << "/tmp/a \"b\" 100%25\r\nc.asm" << DocumentKind::Asm << QByteArray("x");
        // These characters have no single-byte form, yet the header is single-byte text, so the
        // name has to be escaped and restored.
        QTest::newRow("a name beyond single bytes")
            << QString::fromUtf8("/home/ユーザー/main.asm") << DocumentKind::Asm << QByteArray("x");
        // The character fits in one byte but is not ASCII, so a reader and a writer that disagree
        // on the encoding would change it.
        QTest::newRow("a name of single bytes above 127")
            << QString::fromLatin1("C:\\Projekte\\M\xfcller.asm") << DocumentKind::Asm
            << QByteArray("x");
    }
    void aRecordReadsBackAsItWasWritten()
    {
        QFETCH(QString, path);
        QFETCH(DocumentKind, kind);
        QFETCH(QByteArray, text);
        RecoveryRecord written = record(path, text);
        written.kind = kind;
        const QByteArray bytes = recoveryFileBytes(written);
        // The header is single-byte text with CR LF line ends, one value a line.
        const QByteArray header = bytes.left(bytes.indexOf("\r\n\r\n"));
        // The cut falls before the blank line, so the end of the last header line is not counted:
        // four line ends mean five lines.
        QCOMPARE(header.count("\r\n"), 4);
        // Equal counts prove that no LF stands without its CR, not even one from a path with line
        // breaks.
        QCOMPARE(header.count('\n'), header.count("\r\n"));
        const auto read = readRecoveryFileBytes(bytes);
        // Ends the test when nothing was read, before the result is dereferenced below.
        QVERIFY(read);
        QCOMPARE(read->path, path);
        QCOMPARE(read->kind, kind);
        QCOMPARE(read->text, text);
        QCOMPARE(read->changed, written.changed);
    }

    void whatIsNoWholeRecoveryFileIsNotRead_data()
    {
        // The text is a tab, three letters, CR and LF, so the header gives the length as "6". The
        // rows below each spoil this one file in a single place.
        const QByteArray good = recoveryFileBytes(record("main.asm", "\tnop\r\n"));
        QTest::addColumn<QByteArray>("bytes");
        // Five bytes of text remain where the header promises six.
        QTest::newRow("cut short in the text") << good.chopped(1);
        QTest::newRow("bytes after the text") << good + "x";
        // The header stops before its length line and has no blank line to end it.
        QTest::newRow("cut short in the header") << good.left(good.indexOf("length"));
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("another program's file")
            << QByteArray("[Recovery]\r\nfile=main.asm\r\n\r\n");
        // replace() changes its object, hence the copy. The length is "6", so replacing "1" does
        // not touch it.
        QTest::newRow("a later form") << QByteArray(good).replace("\"1\"", "\"2\"");
        QTest::newRow("the readout is no document to recover")
            << QByteArray(good).replace("\"asm\"", "\"readout\"");
        QTest::newRow("nor a disassembly") << QByteArray(good).replace("\"asm\"", "\"dasm\"");
        QTest::newRow("unknown kind") << QByteArray(good).replace("\"asm\"", "\"pdf\"");
        QTest::newRow("no path") << QByteArray(good).replace("\"main.asm\"", "\"\"");
        QTest::newRow("length not a number") << QByteArray(good).replace("\"6\"", "\"six\"");
        // The whole line goes, with its line end, so the rest is still a well-formed header and
        // only the missing value can be the reason to refuse it.
        QTest::newRow("no length") << QByteArray(good).replace("length\t\t\"6\"\r\n", "");
    }
    void whatIsNoWholeRecoveryFileIsNotRead()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!readRecoveryFileBytes(bytes));
    }

    // What reads as a record writes back into bytes that read as the same.
    void whatIsReadWritesBackAsRead_data()
    {
        const QByteArray good = recoveryFileBytes(record("main.asm", "\tnop\r\n"));
        QTest::addColumn<QByteArray>("bytes");
        // 0.03 of a minute is 1.8 seconds, so the time may not fall on a whole second. The
        // fraction must either be dropped in reading or kept in writing, or the second reading
        // would differ.
        QTest::newRow("a time with a fraction of a minute")
            << QByteArray(good).replace("22:10:03Z", "22:10,03Z");
        QTest::newRow("a time with milliseconds")
            << QByteArray(good).replace("22:10:03Z", "22:10:03.250Z");
        // A missing time does not make the file unreadable: the text can still be recovered.
        QTest::newRow("no time") << QByteArray(good).replace("2026-12-18T22:10:03Z", "");
        // Neither "%zz" nor a percent sign at the end is a valid escape. The file must still be
        // read, and the path it yields must survive being written with proper escapes.
        QTest::newRow("an escape that is none")
            << QByteArray(good).replace("\"main.asm\"", "\"ma%zzin.asm%\"");
    }
    void whatIsReadWritesBackAsRead()
    {
        QFETCH(QByteArray, bytes);
        const auto read = readRecoveryFileBytes(bytes);
        QVERIFY(read);
        // Records are compared, not bytes: the second file may spell the same values differently.
        const auto again = readRecoveryFileBytes(recoveryFileBytes(*read));
        QVERIFY(again);
        QCOMPARE(again->path, read->path);
        QCOMPARE(again->changed, read->changed);
        QCOMPARE(again->text, read->text);
    }

    void aHeaderWithLfAloneIsReadToo()
    {
        QByteArray bytes = recoveryFileBytes(record("main.asm", "ab\r\n"));
        // The four bytes of the separator are added so that the blank line is converted along with
        // the header.
        const qsizetype textStart = bytes.indexOf("\r\n\r\n") + 4;
        QByteArray header = bytes.left(textStart);
        // Only the header changes. The text keeps its CR LF, because its four bytes have to match
        // the length given.
        header.replace("\r\n", "\n");
        const auto read = readRecoveryFileBytes(header + bytes.mid(textStart));
        QVERIFY(read);
        QCOMPARE(read->text, QByteArray("ab\r\n"));
    }

    // An empty session means the name is not that of a recovery file. In "4711-mc1x2k-3.recovery"
    // the last number is the document, and what stands before it is the session.
    void namesTellTheirSession_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("session");
        QTest::newRow("a recovery file") << "4711-mc1x2k-3.recovery"
                                         << "4711-mc1x2k";
        QTest::newRow("a session's lock") << "4711-mc1x2k.lock"
                                          << "";
        QTest::newRow("the temporary file of a write") << "4711-mc1x2k-3.recovery.Ab1234"
                                                       << "";
        QTest::newRow("no document number") << "4711-mc1x2k-.recovery"
                                            << "";
        QTest::newRow("letters in the process id") << "47x1-mc1x2k-3.recovery"
                                                   << "";
        // The part after the slash would be valid alone; the name must be refused as a whole,
        // since it leads out of the folder.
        QTest::newRow("a folder in the name") << "../4711-mc1x2k-3.recovery"
                                              << "";
    }
    void namesTellTheirSession()
    {
        QFETCH(QString, name);
        QFETCH(QString, session);
        QCOMPARE(RecoveryStore::sessionOfRecoveryFile(name), session);
    }

    void aSessionKeepsOneFilePerDocumentAndEndsWithNone()
    {
        QTemporaryDir home;
        RecoveryStore store(home.path());
        QVERIFY(store.begin());
        const QString folder = home.path() + "/Recovery";
        QCOMPARE(entries(folder), QStringList{RecoveryStore::lockFileName(store.session())});
        // Building a name and reading the session from it must be inverse, or a later run could
        // not match files to locks.
        QCOMPARE(RecoveryStore::sessionOfRecoveryFile(
                     RecoveryStore::recoveryFileName(store.session(), 3)),
            store.session());

        QVERIFY(store.write(3, record("a.asm", "first")));
        QVERIFY(store.write(3, record("a.asm", "second")));
        QVERIFY(store.write(4, record("b.asm", "other")));
        // The second write for document 3 replaced the first instead of adding a file.
        QCOMPARE(readRecoveryFileBytes(fileBytes(store.fileOf(3)))->text, QByteArray("second"));
        // The lock and one file each for documents 3 and 4.
        QCOMPARE(entries(folder).size(), 3);

        store.remove(3);
        QVERIFY(!QFile::exists(store.fileOf(3)));
        QVERIFY(QFile::exists(store.fileOf(4)));

        // Another run's file and an unrelated one stay.
        putFile(folder + "/notes.txt", "mine");
        const QString other = leaveFile(home.path(), "1-abc", 1, record("c.asm", "x"));
        // Document 4 still has its file here, so end() has to remove that as well as the lock.
        store.end();
        QCOMPARE(entries(folder), (QStringList{"1-abc-1.recovery", "notes.txt"}));
    }

    void aSessionTakesNoNameAnEarlierRunLeftFilesUnder()
    {
        QTemporaryDir home;
        RecoveryStore first(home.path());
        QVERIFY(first.begin());
        const QString session = first.session();
        QVERIFY(first.write(1, record("a.asm", "kept")));
        // That run dies: its lock goes, its file stays.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("Could not remove our own lock file"));
        // The first store still lives and believes it holds the lock, so it warns when it lets go
        // and finds the file missing. The expected warning therefore has to be announced before
        // that.
        QFile::remove(home.path() + "/Recovery/" + RecoveryStore::lockFileName(session));
        RecoveryStore second(home.path());
        QVERIFY(second.begin());
        // Both stores run in the same process, so a process id alone could not keep their names
        // apart.
        QVERIFY(second.session() != session);
        // Ending removes the files of the second session. Had it taken the first one's name, the
        // copy checked next would be gone.
        second.end();
        QCOMPARE(readRecoveryFileBytes(fileBytes(first.fileOf(1)))->text, QByteArray("kept"));
    }

    void filesOfEndedRunsAreFoundOldestFirst()
    {
        QTemporaryDir home;
        // The minutes are 30, 5 and 20, which puts early first, then middle, then late. Sorting by
        // file name would put late before middle, so the order has to come from the recorded time,
        // across sessions.
        leaveFile(home.path(), "1-abc", 2, record("late.asm", "L", 30));
        leaveFile(home.path(), "1-abc", 1, record("early.asm", "E", 5));
        leaveFile(home.path(), "2-xyz", 7, record("middle.asm", "M", 20));
        RecoveryStore store(home.path());
        QVERIFY(store.begin());
        const QList<LeftBehindFile> found = store.takeLeftBehind();
        QStringList paths;
        for (const LeftBehindFile& file : found)
            paths << file.record.path;
        QCOMPARE(paths, (QStringList{"early.asm", "middle.asm", "late.asm"}));
        QCOMPARE(found.at(1).record.text, QByteArray("M"));
        QVERIFY(found.at(1).file.endsWith("/2-xyz-7.recovery"));
    }

    void filesOfRunsStillGoingAreLeftToThem()
    {
        QTemporaryDir home;
        RecoveryStore running(home.path());
        QVERIFY(running.begin());
        QVERIFY(running.write(1, record("theirs.asm", "busy")));
        QVERIFY(running.write(2, record("theirs.asm", "busy")));
        RecoveryStore starting(home.path());
        QVERIFY(starting.begin());
        // The same document number as in the running store; the session in the file name keeps the
        // two apart.
        QVERIFY(starting.write(1, record("own.asm", "own")));
        // Neither the other run's files nor the store's own may be offered.
        QVERIFY(starting.takeLeftBehind().isEmpty());
        QVERIFY(QFile::exists(running.fileOf(1)));
    }

    void aSecondProgramDoesNotOfferWhatTheFirstTook()
    {
        QTemporaryDir home;
        leaveFile(home.path(), "1-abc", 1, record("a.asm", "A"));
        RecoveryStore first(home.path());
        QVERIFY(first.begin());
        // The returned list is dropped at once, yet the claim stays: it belongs to the store and
        // lasts until releaseLeftBehind().
        QCOMPARE(first.takeLeftBehind().size(), 1);
        RecoveryStore second(home.path());
        QVERIFY(second.begin());
        QVERIFY(second.takeLeftBehind().isEmpty());
        // Not decided on: the next run finds it again.
        first.releaseLeftBehind();
        // The same store may ask again later and then gets what has become free in the meantime.
        QCOMPARE(second.takeLeftBehind().size(), 1);
    }

    void onlyWholeRecoveryFilesAreOfferedAndNoneIsLostForIt()
    {
        QTemporaryDir home;
        const QString cut = leaveFile(home.path(), "1-abc", 1, record("a.asm", "A"));
        // The header promises four bytes of text and only two are there, so the name is right but
        // the content is not whole.
        putFile(cut, recoveryFileBytes(record("a.asm", "AAAA")).chopped(2));
        leaveFile(home.path(), "1-abc", 2, record("b.asm", "B"));
        const QString folder = home.path() + "/Recovery";
        // The ending fits, but the name holds no session.
        putFile(folder + "/readme.recovery", "not ours");
#ifdef Q_OS_UNIX
        putFile(home.path() + "/elsewhere.txt", recoveryFileBytes(record("c.asm", "C")));
        // The name is valid and the target is a whole record, so only its being a link can keep it
        // from being offered.
        QVERIFY(QFile::link(home.path() + "/elsewhere.txt", folder + "/3-def-1.recovery"));
#endif
        RecoveryStore store(home.path());
        QVERIFY(store.begin());
        const QList<LeftBehindFile> found = store.takeLeftBehind();
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().record.path, QString("b.asm"));
        QVERIFY(RecoveryStore::discard(found.first()));
        QVERIFY(!QFile::exists(found.first().file));
        // What cannot be offered stays on disk, where someone may still save part of it by hand.
        QVERIFY(QFile::exists(cut));
        QVERIFY(QFile::exists(folder + "/readme.recovery"));
#ifdef Q_OS_UNIX
        QCOMPARE(
            fileBytes(home.path() + "/elsewhere.txt"), recoveryFileBytes(record("c.asm", "C")));
#endif
    }

    // An unreadable lock cannot say whether its run still lives, so its age decides: an hour is
    // old enough, and a lock just written still protects its files.
    void aLockThatNamesNoOwnerCountsOnceItIsOld_data()
    {
        QTest::addColumn<QByteArray>("lock");
        QTest::addColumn<int>("ageSecs");
        QTest::addColumn<bool>("offered");
        QTest::newRow("empty, from before the power went") << QByteArray() << 3600 << true;
        QTest::newRow("garbage, old") << QByteArray("\xff\xfe\n") << 3600 << true;
        QTest::newRow("empty, its run still writing it") << QByteArray() << 0 << false;
    }
    void aLockThatNamesNoOwnerCountsOnceItIsOld()
    {
        QFETCH(QByteArray, lock);
        QFETCH(int, ageSecs);
        QFETCH(bool, offered);
        QTemporaryDir home;
        leaveFile(home.path(), "1-abc", 1, record("a.asm", "A"));
        const QString lockPath = home.path() + "/Recovery/" + RecoveryStore::lockFileName("1-abc");
        putFile(lockPath, lock);
        {
            // The time can only be set on an open file. The block closes it again before the store
            // looks at the lock.
            QFile file(lockPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(
                QDateTime::currentDateTime().addSecs(-ageSecs), QFileDevice::FileModificationTime));
        }
        RecoveryStore store(home.path());
        QVERIFY(store.begin());
        QCOMPARE(store.takeLeftBehind().size(), offered ? 1 : 0);
    }

    void locksOfEndedRunsWithoutCopiesAreSwept()
    {
        QTemporaryDir home;
        RecoveryStore running(home.path());
        QVERIFY(running.begin());
        const QString folder = home.path() + "/Recovery";
        // Empty and, below, set back a day: a lock without an owner that is old enough to count as
        // ended, with no recovery file beside it.
        putFile(folder + "/1-abc.lock", "");
        QFile file(folder + "/1-abc.lock");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(
            QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        file.close();
        // Not a session's name, so the sweep must pass it by.
        putFile(folder + "/notes.lock", "");
        RecoveryStore store(home.path());
        QVERIFY(store.begin());
        QVERIFY(store.takeLeftBehind().isEmpty());
        // The locks of the two live stores and notes.lock.
        QCOMPARE(entries(folder).size(), 3);
        QVERIFY(!QFile::exists(folder + "/1-abc.lock"));
        QVERIFY(QFile::exists(folder + "/" + RecoveryStore::lockFileName(running.session())));
        QVERIFY(QFile::exists(folder + "/notes.lock"));
    }

    void aFolderThatTakesNoFilesIsReported()
    {
        QTemporaryDir home;
        // A file with the folder's name keeps the folder from being created.
        putFile(home.path() + "/Recovery", "a file in the way");
        RecoveryStore store(home.path());
        QString reason;
        QVERIFY(!store.begin(&reason));
        QVERIFY(!reason.isEmpty());
        // Cleared so that the check after write() proves that write() gives a reason of its own.
        reason.clear();
        QVERIFY(!store.write(1, record("a.asm", "A"), &reason));
        QVERIFY(!reason.isEmpty());
        // After a failed begin() the store can still be asked; it reports failure or finds
        // nothing, and the file in the way stays as it was.
        QVERIFY(store.takeLeftBehind().isEmpty());
        QCOMPARE(fileBytes(home.path() + "/Recovery"), QByteArray("a file in the way"));
    }
};

QTEST_GUILESS_MAIN(RecoveryStoreTest)
#include "test_recoverystore.moc"
