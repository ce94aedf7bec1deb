#include "testfiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <core/files/ownfile.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

using Outcome = OwnFileRead::Outcome;

// What stands under the name being read.
enum class Thing {
    SmallFile,
    FileAtTheLimit,
    FileOverTheLimit,
    HugeSparseFile,
    Nothing,
    DanglingLink,
    Folder,
    LinkToDevZero,
    Pipe,
    LinkToAFileElsewhere,
    LinkToAPipeElsewhere,
};

// Makes `thing` under `path`; `elsewhere` is a folder outside the one read.
void make(Thing thing, const QString& path, const QString& elsewhere)
{
    switch (thing) {
    case Thing::SmallFile: putFile(path, "key\t\"value\"\r\n"); break;
    case Thing::FileAtTheLimit: putFile(path, QByteArray(kOwnFileLimit, 'x')); break;
    case Thing::FileOverTheLimit: putFile(path, QByteArray(kOwnFileLimit + 1, 'x')); break;
    case Thing::HugeSparseFile: {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(8) << 30));
        break;
    }
    case Thing::Nothing: break;
    case Thing::DanglingLink: QVERIFY(QFile::link(elsewhere + "/gone", path)); break;
    case Thing::Folder: QVERIFY(QDir().mkdir(path)); break;
    case Thing::LinkToDevZero: QVERIFY(QFile::link("/dev/zero", path)); break;
    case Thing::Pipe:
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
        break;
    case Thing::LinkToAFileElsewhere:
        putFile(elsewhere + "/real.ini", "elsewhere\r\n");
        QVERIFY(QFile::link(elsewhere + "/real.ini", path));
        break;
    case Thing::LinkToAPipeElsewhere:
#ifdef Q_OS_UNIX
        QCOMPARE(::mkfifo(QFile::encodeName(elsewhere + "/pipe").constData(), 0600), 0);
#endif
        QVERIFY(QFile::link(elsewhere + "/pipe", path));
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Thing)
Q_DECLARE_METATYPE(Outcome)

class OwnFileTest : public QObject {
    Q_OBJECT
private slots:
    // Only a regular file of a sane size is read; a device or a pipe is not
    // even opened for reading, so nothing here can hang or fill the memory.
    void whatIsRead_data()
    {
        QTest::addColumn<Thing>("thing");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<qint64>("size");
        QTest::newRow("a small file") << Thing::SmallFile << Outcome::Read << qint64(13);
        QTest::newRow("a file of exactly 4 MB")
            << Thing::FileAtTheLimit << Outcome::Read << kOwnFileLimit;
        QTest::newRow("one byte more") << Thing::FileOverTheLimit << Outcome::TooLarge << qint64(0);
        QTest::newRow("an 8 GB file of holes")
            << Thing::HugeSparseFile << Outcome::TooLarge << qint64(0);
        QTest::newRow("nothing") << Thing::Nothing << Outcome::Missing << qint64(0);
        QTest::newRow("a dangling link") << Thing::DanglingLink << Outcome::Missing << qint64(0);
        QTest::newRow("a folder") << Thing::Folder << Outcome::NotAFile << qint64(0);
#ifdef Q_OS_UNIX
        QTest::newRow("a link to /dev/zero")
            << Thing::LinkToDevZero << Outcome::NotAFile << qint64(0);
        QTest::newRow("a pipe no one writes to") << Thing::Pipe << Outcome::NotAFile << qint64(0);
#endif
        QTest::newRow("a link to a file elsewhere")
            << Thing::LinkToAFileElsewhere << Outcome::Read << qint64(11);
    }
    void whatIsRead()
    {
        QFETCH(Thing, thing);
        QFETCH(Outcome, outcome);
        QFETCH(qint64, size);
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        const QString path = folder.filePath("own.ini");
        make(thing, path, elsewhere.path());
        const OwnFileRead read = readOwnFile(path);
        QCOMPARE(read.outcome, outcome);
        QCOMPARE(read.bytes.size(), size);
        QCOMPARE(read.read(), outcome == Outcome::Read);
        QCOMPARE(read.mustBeSaid(), outcome == Outcome::NotAFile || outcome == Outcome::TooLarge);
        QCOMPARE(read.reason.isEmpty(), outcome == Outcome::Read);
    }

    void theThrowingFormNamesTheFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("own.ini");
        QVERIFY(QFile::link("/dev/zero", path));
        try {
            readOwnFileOrThrow(path);
            QFAIL("no fault thrown");
        } catch (const OwnFileFault& fault) {
            QCOMPARE(QString::fromStdString(fault.what()),
                QDir::toNativeSeparators(path) + ": it is not a regular file");
        }
        putFile(path + "2", "ok");
        QCOMPARE(readOwnFileOrThrow(path + "2"), QByteArray("ok"));
    }

    // A link under the file's name that leads out of its folder is left as
    // it is, and so is what it leads to (or nothing is made where it points).
    // What it leads to lies in the test's own folder: a write that went
    // through the link would replace it, and a device of the system must
    // never be at stake in a test.
    void writingThroughALink_data()
    {
        QTest::addColumn<Thing>("thing");
        QTest::addColumn<bool>("written");
        QTest::newRow("no file yet") << Thing::Nothing << true;
        QTest::newRow("a file") << Thing::SmallFile << true;
        QTest::newRow("a link to a file elsewhere") << Thing::LinkToAFileElsewhere << false;
        QTest::newRow("a dangling link") << Thing::DanglingLink << false;
#ifdef Q_OS_UNIX
        QTest::newRow("a link to a pipe") << Thing::LinkToAPipeElsewhere << false;
#endif
    }
    void writingThroughALink()
    {
        QFETCH(Thing, thing);
        QFETCH(bool, written);
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        const QString path = folder.filePath("own.ini");
        make(thing, path, elsewhere.path());
        const bool wasLink = QFileInfo(path).isSymLink();
        const QString linkTarget = QFileInfo(path).symLinkTarget();
        QString reason;
        QCOMPARE(saveOwnFile(path, "new\r\n", &reason), written);
        if (written) {
            QCOMPARE(fileBytes(path), QByteArray("new\r\n"));
            return;
        }
        QCOMPARE(reason,
            QString("it is a link that leads out of its folder; the link was left as it is"));
        QVERIFY(QFileInfo(path).isSymLink() && wasLink);
        QCOMPARE(QFileInfo(path).symLinkTarget(), linkTarget);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
            thing == Thing::LinkToAFileElsewhere ? QStringList{"real.ini"} : QStringList{});
        if (thing == Thing::LinkToAPipeElsewhere)
            QVERIFY(!QFileInfo(elsewhere.filePath("pipe")).isFile() &&
                QFileInfo::exists(elsewhere.filePath("pipe")));
        if (thing == Thing::LinkToAFileElsewhere)
            QCOMPARE(fileBytes(elsewhere.filePath("real.ini")), QByteArray("elsewhere\r\n"));
    }

    // A link to another file of the same folder is the user's own
    // arrangement: the file it leads to is written.
    void aLinkWithinTheFolderIsWrittenThrough()
    {
        QTemporaryDir folder;
        putFile(folder.filePath("real.ini"), "old");
        QVERIFY(QFile::link("real.ini", folder.filePath("own.ini")));
        QVERIFY(saveOwnFile(folder.filePath("own.ini"), "new"));
        QCOMPARE(fileBytes(folder.filePath("real.ini")), QByteArray("new"));
        QVERIFY(QFileInfo(folder.filePath("own.ini")).isSymLink());
    }
};

QTEST_GUILESS_MAIN(OwnFileTest)
#include "test_ownfile.moc"
