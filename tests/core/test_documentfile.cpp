/*
 * Checks how documents are saved and read, and the rules that name them and tie them to menu
 * commands. The first group writes through saveFileSafely into a fresh temporary folder, then
 * looks at the bytes, the reason text and what else lies in the folder. The later groups touch no
 * files: they check captions, proposed paths, tab texts and filters, and hold the table from
 * documentKinds() against the command lists drawn up for the menus. No slot depends on another.
 */
#include "testfiles.h"
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <core/files/documentfile.h>
#include <core/files/filecommands.h>
#include <core/files/opendialogs.h>
#include <core/files/saverules.h>
#include <core/shell/commandids.h>
#include <stdexcept>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

QByteArray everyByteValueTwice()
{
    return everyByteValue().repeated(2);
}

// Hidden and system entries are listed too, so that a temporary file left behind under a name with
// a leading dot would still be seen.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The first two are brought about by permissions, the other three by the writer function that
// saveFileSafely calls.
enum class Failure { ReadOnlyFolder, ReadOnlyFile, StopsHalfWay, ThrowsHalfWay, RefusesAtTheEnd };

} // namespace

// Lets the enum be a column type in the test tables. The macro has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(DocumentKind)

class DocumentFileTest : public QObject {
    Q_OBJECT
private slots:
    // An empty before column means that there is no file yet, so the rows with old content are the
    // ones that test replacing.
    void writtenBytesReadBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("bytes");
        QByteArray large(300000, '\0');
        // Fills the block with a pattern in which neighbouring bytes differ, so a dropped byte
        // shows: the first three are 0x00, 0xDD and 0xBB. The product has to be unsigned, as the
        // last one, 299999 * 7919 = 2375692081, is too large for a signed 32 bit int.
        for (int i = 0; i < large.size(); ++i)
            large[i] = char((uint32_t(i) * 7919u) >> 3);
        QTest::newRow("every byte value, new file") << QByteArray() << everyByteValueTwice();
        QTest::newRow("mixed line ends stay as they are")
            << QByteArray() << QByteArray("one\r\ntwo\nthree\rfour\n\rfive\r\n\r\n");
        QTest::newRow("zero bytes") << QByteArray() << QByteArray();
        QTest::newRow("no line end at the end") << QByteArray() << QByteArray("\tlda #$FF");
        QTest::newRow("larger than any buffer") << QByteArray() << large;
        QTest::newRow("shorter over longer leaves no tail")
            << QByteArray(5000, 'x') << QByteArray("short");
        QTest::newRow("empty over a file") << QByteArray("old\r\n") << QByteArray();
    }
    void writtenBytesReadBackUnchanged()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = folder.filePath("doc.bin");
        if (!before.isEmpty())
            putFile(path, before);

        // A successful save must leave the caller's reason alone; the marker text would show if it
        // were cleared or overwritten.
        QString reason = "untouched";
        QVERIFY(saveFileSafely(path, bytes, &reason));
        QCOMPARE(reason, QString("untouched"));
        QCOMPARE(fileBytes(path), bytes);
        const std::optional<QByteArray> read = readDocumentFile(path);
        // A value that is empty and no value at all mean different things: the rows with zero
        // bytes must give an empty array here, not a failed read.
        QVERIFY(read.has_value());
        QCOMPARE(*read, bytes);
        // The temporary file is gone once it replaced the old one.
        QCOMPARE(entries(folder.path()), QStringList{"doc.bin"});
    }

    // The other form of saveFileSafely hands an open device to a function, which may write as
    // often as it likes and returns true to have the result kept. The old content must be replaced
    // whole, not mixed with the pieces.
    void writtenInPiecesAsTheWriterHandsThem()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("doc.asm");
        putFile(path, "old");
        const QByteArray bytes = everyByteValueTwice();
        QVERIFY(saveFileSafely(path, [&](QIODevice& file) {
            // The last piece may be shorter than 100 bytes, as mid() stops at the end of the
            // array. write() gives a negative count on an error, and that is passed on as a
            // refusal.
            for (qsizetype at = 0; at < bytes.size(); at += 100)
                if (file.write(bytes.mid(at, 100)) < 0)
                    return false;
            return true;
        }));
        QCOMPARE(fileBytes(path), bytes);
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::newRow("read-only folder") << Failure::ReadOnlyFolder;
        QTest::newRow("read-only file") << Failure::ReadOnlyFile;
        QTest::newRow("writer stops half way, as a killed save") << Failure::StopsHalfWay;
        QTest::newRow("writer faults half way") << Failure::ThrowsHalfWay;
        QTest::newRow("writer refuses after handing over everything") << Failure::RefusesAtTheEnd;
    }
    // Whatever goes wrong, the same three things must hold at the end: the old bytes are in place,
    // no further file is left in the folder, and a reason is given unless an exception was thrown.
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(Failure, failure);
        QTemporaryDir folder;
        const QString path = folder.filePath("doc.asm");
        const QByteArray old = "\torg $3F00\r\nstart\trts\r\n";
        putFile(path, old);
        const QByteArray replacement(20000, 'n');

        // Declared after the folder, so it runs before the folder is removed, which needs write
        // permission again. It also runs when a check or a skip leaves the slot early.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(
                folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        });
        // Without write permission no new file can be made in the folder, while read and execute
        // still let the test list it and read the old file afterwards.
        if (failure == Failure::ReadOnlyFolder) {
            QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
            if (QFileInfo(folder.path()).isWritable())
                QSKIP("The folder stays writable for this user (root?), so nothing can refuse the "
                      "save.");
        }
        // On Unix, putting a new file in place of this one needs write permission on the folder
        // alone, and the folder is still writable. The refusal therefore has to come from
        // saveFileSafely looking at the file itself.
        if (failure == Failure::ReadOnlyFile) {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
            if (QFileInfo(path).isWritable())
                QSKIP("The file stays writable for this user (root?), so nothing can refuse the "
                      "save.");
        }

        QString reason;
        // Hands over 10000 of the 20000 bytes before giving up, so there is partial content that
        // must not reach the document.
        const auto halfThenStop = [&](QIODevice& file) {
            file.write(replacement.left(replacement.size() / 2));
            return false;
        };
        // The return type has to be written out: the body has no return statement, so it would be
        // taken as void and not fit a writer that answers with a bool.
        const auto halfThenThrow = [&](QIODevice& file) -> bool {
            file.write(replacement.left(replacement.size() / 2));
            throw std::runtime_error("killed");
        };
        // All the bytes have arrived here, so the false at the end is the one sign that the save
        // must be dropped.
        const auto allThenRefuse = [&](QIODevice& file) {
            file.write(replacement);
            return false;
        };
        switch (failure) {
        case Failure::ReadOnlyFolder:
        case Failure::ReadOnlyFile: QVERIFY(!saveFileSafely(path, replacement, &reason)); break;
        case Failure::StopsHalfWay: QVERIFY(!saveFileSafely(path, halfThenStop, &reason)); break;
        // The exception has to come through saveFileSafely to the caller with its type unchanged,
        // not be turned into a false result.
        case Failure::ThrowsHalfWay:
            QVERIFY_THROWS_EXCEPTION(
                std::runtime_error, saveFileSafely(path, halfThenThrow, &reason));
            break;
        case Failure::RefusesAtTheEnd:
            QVERIFY(!saveFileSafely(path, allThenRefuse, &reason));
            break;
        }

        QCOMPARE(fileBytes(path), old);
        if (failure != Failure::ThrowsHalfWay)
            QVERIFY2(!reason.isEmpty(), "a failed save says why");
        QCOMPARE(entries(folder.path()), QStringList{"doc.asm"});
    }

    // The missing folder is not made on the way: the outer folder has to be as empty afterwards as
    // it was before.
    void writeIntoMissingFolderFailsWithAReason()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("gone/doc.asm");
        QString reason;
        QVERIFY(!saveFileSafely(path, QByteArray("x"), &reason));
        QVERIFY(!reason.isEmpty());
        QVERIFY(entries(folder.path()).isEmpty());
    }

    // A missing file, a folder and an empty path give no value, while a file of zero bytes is a
    // good read with nothing in it.
    void readingWhatIsNoReadableFile()
    {
        QTemporaryDir folder;
        QVERIFY(!readDocumentFile(folder.filePath("missing.asm")).has_value());
        QVERIFY(!readDocumentFile(folder.path()).has_value());
        QVERIFY(!readDocumentFile(QString()).has_value());
        putFile(folder.filePath("empty.txt"), QByteArray());
        const std::optional<QByteArray> empty = readDocumentFile(folder.filePath("empty.txt"));
        QVERIFY(empty.has_value());
        QVERIFY(empty->isEmpty());
    }

#ifdef Q_OS_UNIX
    // Made with the system calls, because a path given as a QString would be encoded first, and in
    // UTF-8 the letter becomes the two bytes C3 A9 in place of the single E9 wanted here.
    void aSingleByteNameOpensTheFileOfThoseBytes()
    {
        // A project from Windows names "caf\xe9.asm"; unpacked here the file's
        // name is those bytes, which no UTF-8 spelling reaches.
        QTemporaryDir folder;
        const QByteArray native = QFile::encodeName(folder.path()) + "/caf\xe9.asm";
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "lda #1\r\n", 8), ssize_t(8));
        ::close(fd);
        // This is the path as a document would give it, with the letter as a character. The read
        // has to find the file although the usual encoding of this path names none.
        const QString path = folder.path() + "/" + QString::fromLatin1("caf\xe9.asm");
        // value_or turns a failed read into a plain mismatch in the output, so that no empty
        // optional is read.
        QCOMPARE(readDocumentFile(path).value_or("<none>"), QByteArray("lda #1\r\n"));

        // A link under such a name is not followed: where it leads is not checked.
        const QByteArray link = QFile::encodeName(folder.path()) + "/l\xefnk.asm";
        // The link leads to the file that was just read without trouble, so a failure below can
        // come from nothing but its being a link.
        QCOMPARE(::symlink(native.constData(), link.constData()), 0);
        QVERIFY(!readDocumentFile(folder.path() + "/" + QString::fromLatin1("l\xefnk.asm")));
    }
#endif

    // A closing parenthesis at the very end is what counts, not the word inside: "/p/notes (copy)"
    // needs a name, "/p/(untitled).asm" does not. An empty caption and the bare "untitled.asm"
    // need one as well.
    void captionsThatNeedANameFirst_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("new component in the project folder") << "/p/proj/(untitled)" << true;
        // A raw string ends at a parenthesis followed by a quote, so the first closing parenthesis
        // still belongs to the caption.
        QTest::newRow("windows form") << R"(C:\Zephra\Projects\demo\(untitled))" << true;
        QTest::newRow("any caption ending in a parenthesis") << "/p/notes (copy)" << true;
        QTest::newRow("a lone parenthesis") << ")" << true;
        QTest::newRow("new document never named") << "untitled.asm" << true;
        QTest::newRow("a named file") << "/p/proj/main.asm" << false;
        QTest::newRow("parentheses inside the name") << "/p/(untitled).asm" << false;
        QTest::newRow("empty caption") << "" << true;
    }
    void captionsThatNeedANameFirst()
    {
        QFETCH(QString, caption);
        QFETCH(bool, saveAs);
        QCOMPARE(needsSaveAs(caption), saveAs);
    }

    // Just the caption "(untitled)" is replaced, by untitled and the extension of the kind, with
    // folder and separators kept as they were. "/p/notes (copy)" is proposed unchanged, although
    // needsSaveAs asks for a name there too.
    void saveAsProposals_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("new source component")
            << "/p/proj/(untitled)" << DocumentKind::Asm << "/p/proj/untitled.asm";
        QTest::newRow("new text component, Windows form")
            << R"(C:\P\demo\(untitled))" << DocumentKind::Text << R"(C:\P\demo\untitled.txt)";
        QTest::newRow("new binary component")
            << "/p/(untitled)" << DocumentKind::Hex << "/p/untitled.bin";
        QTest::newRow("a named file proposes itself")
            << "/p/main.asm" << DocumentKind::Asm << "/p/main.asm";
        QTest::newRow("another name in parentheses proposes itself")
            << "/p/notes (copy)" << DocumentKind::Text << "/p/notes (copy)";
    }
    void saveAsProposals()
    {
        QFETCH(QString, caption);
        QFETCH(DocumentKind, kind);
        QFETCH(QString, proposed);
        QCOMPARE(proposedSaveAsPath(caption, kind), proposed);
    }

    // The tab shows what follows the last separator, and a backslash has to count as one on every
    // platform. A component gets a star and a space in front.
    void tabTextAfterSaving_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("component");
        QTest::addColumn<QString>("tabText");
        QTest::newRow("component keeps its star") << "/p/proj/main.asm" << true << "* main.asm";
        QTest::newRow("no star for a plain file") << "/p/proj/main.asm" << false << "main.asm";
        QTest::newRow("windows path, component")
            << R"(C:\Zephra\Projects\demo\boot.bin)" << true << "* boot.bin";
        QTest::newRow("name without folder") << "notes.txt" << false << "notes.txt";
    }
    void tabTextAfterSaving()
    {
        QFETCH(QString, path);
        QFETCH(bool, component);
        QFETCH(QString, tabText);
        QCOMPARE(savedTabText(path, component), tabText);
    }

    void openFiltersShowTheirOwnPattern()
    {
        // The description names its pattern: the dialogs rely on that to show
        // one text per filter on every platform.
        for (const DocumentKindRow& row : documentKinds()) {
            // The filters built for the dialog must match the table in number, so that none is
            // lost or added on the way.
            const QList<FileFilter> filters = openFilters(row.kind);
            QCOMPARE(filters.size(), qsizetype(row.openFilters.size()));
            for (const FileFilter& filter : filters)
                QVERIFY2(filter.description.endsWith("(" + filter.pattern + ")"),
                    qPrintable(filter.description));
        }
        // Source and text files are looked for by extension first; any binary file at once.
        QCOMPARE(openFilters(DocumentKind::Asm).first().pattern, QString("*.asm"));
        QCOMPARE(openFilters(DocumentKind::Asm).last().description, QString("All Files (*.*)"));
        QCOMPARE(openFilters(DocumentKind::Text).last().description, QString("All Files (*.*)"));
        QCOMPARE(openFilters(DocumentKind::Hex).first().description, QString("All files (*.*)"));
        QVERIFY(openFilters(DocumentKind::Readout).isEmpty());
    }

    // Each row of the kinds' table holds together: its name is its own, what
    // a new one is called and saved as is a file its own dialog lists, and
    // what the menus offer for it is there once.
    void kindRowsAgree()
    {
        // Both sets live outside the loop, so a name or a command used by two different kinds is
        // caught, not just one repeated within a row.
        QSet<QString> names;
        QSet<int> commands;
        for (const DocumentKindRow& row : documentKinds()) {
            const QString name = QLatin1String(row.className);
            QVERIFY2(!name.isEmpty(), qPrintable(name));
            // Names are collected in lower case because the lookup below ignores case: two names
            // that differ in case alone could not be told apart.
            QVERIFY2(!names.contains(name.toLower()), qPrintable(name));
            names << name.toLower();
            // Starts as Text, so that for the other kinds a lookup that writes nothing fails the
            // comparison.
            DocumentKind read = DocumentKind::Text;
            QVERIFY(kindFromClassName(name.toUpper(), &read));
            QCOMPARE(read, row.kind);
            // The addresses are compared, not the contents: the lookup has to give the row of this
            // very table and not a copy of it.
            QCOMPARE(&documentKindRow(row.kind), &row);

            const QString extension = QLatin1String(row.saveExtension);
            QVERIFY2(extension.startsWith('.') && extension.size() > 1, qPrintable(name));
            if (!row.openFilters.empty()) {
                bool listed = false;
                // A pattern can hold several parts with spaces between them, such as "*.a *.b",
                // and one of them has to be the extension itself. "*.*" does not count as listing
                // it.
                for (const FileFilter& filter : openFilters(row.kind))
                    listed = listed || filter.pattern.split(' ').contains("*" + extension);
                QVERIFY2(listed, qPrintable(name + ": " + extension));
            }
            for (const Cmd::Id command :
                {row.newFile, row.openFile, row.newComponent, row.openComponent}) {
                // Cmd::None marks an entry the kind lacks and may occur many times, so it has to
                // be passed over before the check for duplicates.
                if (command == Cmd::None)
                    continue;
                QVERIFY2(!commands.contains(command), qPrintable(name));
                commands << command;
            }
            // A kind that is opened from a menu has a dialog to open it with, and a title.
            QCOMPARE(row.openFile != Cmd::None || row.openComponent != Cmd::None,
                !row.openFilters.empty());
            // Title and command come in pairs: one without the other fails in both directions.
            QCOMPARE(row.openFile != Cmd::None, row.openFileTitle != nullptr);
            QCOMPARE(row.openComponent != Cmd::None, row.openComponentTitle != nullptr);
        }
        // A name that is not known must leave the caller's variable as it was, so a default set
        // beforehand survives.
        DocumentKind unchanged = DocumentKind::Hex;
        QVERIFY(!kindFromClassName("sheet", &unchanged));
        QCOMPARE(unchanged, DocumentKind::Hex);
    }

    // The lists are compared with their order, so a row moved in the table can fail here even when
    // no command is gained or lost.
    void fileCommandsAreTheMenusNewAndOpenItems()
    {
        QCOMPARE(newDocumentCommands(),
            (QList<int>{Cmd::NewSourceFile, Cmd::NewBinaryFile, Cmd::NewTextFile,
                Cmd::NewSourceComponent, Cmd::NewBinaryComponent, Cmd::NewTextComponent,
                Cmd::NewDisassemblerComponent}));
        QCOMPARE(openFileCommands(),
            (QList<int>{Cmd::OpenSourceFile, Cmd::OpenBinaryFile, Cmd::OpenTextFile,
                Cmd::OpenDiskImage, Cmd::OpenSourceComponent, Cmd::OpenBinaryComponent,
                Cmd::OpenTextComponent, Cmd::OpenDisassemblerComponent}));
        // The Project menu's commands, which need a project, are the components' alone.
        QCOMPARE(componentCommands(),
            (QList<int>{Cmd::NewSourceComponent, Cmd::NewBinaryComponent, Cmd::NewTextComponent,
                Cmd::NewDisassemblerComponent, Cmd::OpenSourceComponent, Cmd::OpenBinaryComponent,
                Cmd::OpenTextComponent, Cmd::OpenDisassemblerComponent}));
        // Commands of other kinds and numbers outside the lists have no row, and both lookups
        // answer null for them. The casts give the list one type, as enum values and plain numbers
        // stand side by side.
        for (int command : {int(Cmd::SaveFile), int(Cmd::ExportDisassemblerToHolmac), 0, 600}) {
            QVERIFY(!newDocumentCommand(command));
            QVERIFY(!openFileCommand(command));
        }
        // Every component made new is moved into the project folder; nothing else is.
        for (int command : newDocumentCommands()) {
            // Used without a null check, because the command was just taken from the list of those
            // that have a row.
            const NewDocumentCommand* row = newDocumentCommand(command);
            QCOMPARE(row->movesIntoProject, row->isComponent);
            // The left panel is read for source documents alone, whether plain files or
            // components.
            QCOMPARE(row->readsLeftPanel, row->kind == DocumentKind::Asm);
            // The caption has to carry the extension from the kinds' table, so the two tables
            // cannot drift apart.
            QVERIFY(row->caption.endsWith(QLatin1String(documentKindRow(row->kind).saveExtension)));
        }
        QCOMPARE(
            newDocumentCommand(Cmd::NewDisassemblerComponent)->caption, QString("untitled.dsm"));
        QCOMPARE(openFileCommand(Cmd::OpenDiskImage)->kind, DocumentKind::Disk);
        QCOMPARE(openFileCommand(Cmd::OpenTextComponent)->title, QString("Open Text Component"));
    }
};

QTEST_GUILESS_MAIN(DocumentFileTest)
#include "test_documentfile.moc"
