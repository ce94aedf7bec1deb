/*
 * Checks that unsaved text outlives a run that was killed. Some tests type into documents and
 * follow the recovery copies until a save, an undo, a close or an exit removes them; writeDue() or
 * short delays spare them the real waiting times. Others plant recovery files under home/Recovery
 * before the program starts and then answer the offer it makes. That offer is a modal dialog
 * inside start(), so a timer has to answer it. Copies are read back with readRecoveryFileBytes()
 * and compared with the bytes of the window they belong to.
 */
#include "idesession.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/hexeditor.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <app/project/projectlifecycle.h>
#include <app/recovery/recoverydialog.h>
#include <app/recovery/recoverysubsystem.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/documents/documenttabs.h>
#include <core/files/safesave.h>
#include <core/recovery/recoverystore.h>
#include <core/shell/commandids.h>
#include <functional>

namespace {

// Lists the copies alone; other files in the folder, such as a lock, do not count. A missing
// folder gives an empty list.
QStringList recoveryFiles(const QString& home)
{
    return QDir(home + "/Recovery").entryList({"*.recovery"}, QDir::Files);
}

// Lists everything, hidden files and subfolders included, so a forgotten lock or temporary file
// shows up as well.
QStringList recoveryEntries(const QString& home)
{
    return QDir(home + "/Recovery")
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Stamps the record with the present time and stores the path as given, so a bare name such as
// "untitled.txt" can stand for a document that was never saved.
RecoveryRecord leftRecord(
    const QString& path, const QByteArray& text, DocumentKind kind = DocumentKind::Asm)
{
    return {path, kind, QDateTime::currentDateTimeUtc(), text};
}

// A recovery file as a run that was killed leaves it: its lock is gone with it.
QString leaveFile(const QString& home, DocumentId document, const RecoveryRecord& record,
    const QString& session = "1-dead")
{
    // The program has not run yet in this home, so the folder may be missing.
    QDir().mkpath(home + "/Recovery");
    // The name is built from the session and the document id, so a test that leaves two files has
    // to give them different ids.
    const QString path = home + "/Recovery/" + RecoveryStore::recoveryFileName(session, document);
    putFile(path, recoveryFileBytes(record));
    return path;
}

// Starts the program; the recovery offer it makes on the way is answered by
// `answer`. Returns whether an offer was made.
bool startAnswering(IdeSession& session, const std::function<void(RecoveryDialog&)>& answer)
{
    // Set once the dialog has been found. It stays false when the program starts without an offer.
    bool seen = false;
    QTimer watch;
    watch.setInterval(10);
    // Captures by reference, which holds because the timer is a local and ends with this function.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // start() does not return while the dialog is open, but the dialog's event loop still runs
        // timers, so this poll reaches it. The cast gives null when no window is modal or another
        // kind of dialog is.
        auto* dialog = qobject_cast<RecoveryDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the answer is given: a click may run events, and a second tick would
        // answer the same dialog again.
        watch.stop();
        seen = true;
        answer(*dialog);
        // An answer that leaves the dialog open would keep start() from returning, so the dialog
        // is closed here without a decision on what is still listed.
        if (dialog->isVisible())
            dialog->reject();
    });
    watch.start();
    // A failed start gives false too, the same result as no offer.
    if (!session.start())
        return false;
    return seen;
}

// Sets the selection of all rows, also clearing those not named, because the dialog opens with its
// rows selected. Column 0 holds the document's path.
void selectOnly(RecoveryDialog& dialog, const QStringList& paths)
{
    for (int row = 0; row < dialog.list()->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = dialog.list()->topLevelItem(row);
        item->setSelected(paths.contains(item->text(0)));
    }
}

// A program with one source file open and typed into.
// The copies are the recovery subsystem's: the tests drive its delays and
// its store through `recovery`.
struct Typed : IdeSession {
    QString path;
    // Null until the constructor has opened the file.
    DocumentWindow* window = nullptr;
    // Belongs to the program, and so is good only while the session runs.
    RecoverySubsystem* recovery = nullptr;

    // The order matters: the file has to exist before it is opened, and the subsystem can be
    // fetched only from a started program.
    explicit Typed(const QByteArray& saved = "\tnop\r\n")
    {
        path = QDir::toNativeSeparators(home() + "/main.asm");
        putFile(path, saved);
        start();
        recovery = ide().subsystem<RecoverySubsystem>();
        window = openFile(path);
    }
    // Typing begins at the start of a freshly opened file: "x" before the saved "\tnop" gives
    // "x\tnop".
    void type(const QString& text)
    {
        window->editorControl()->setFocus();
        QTest::keyClicks(window->editorControl(), text);
    }
    // Where this window's copy belongs, whether or not it has been written yet.
    QString copy() const { return recovery->store().fileOf(window->id()); }
};

} // namespace

// The tests share no data: each has its own session, so copies left by one are not offered in
// another.
class RecoveryTest : public QObject {
    Q_OBJECT
private slots:
    // Types twice: first under the delays the program sets, where no copy may appear at once, then
    // under a pause of 50 ms, where one must.
    void whatWasTypedIsKeptAfterAPauseNotAtEachKey()
    {
        Typed t;
        QVERIFY(t.recovery);
        t.type("lda");
        // Keys alone write nothing: the copy waits for the pause after them.
        QVERIFY(recoveryFiles(t.home()).isEmpty());
        // The first value is the pause after the last key, the second the longest wait while
        // typing goes on, both in milliseconds. QTRY_VERIFY gives up after 5 seconds by default,
        // before the 10 second limit, so a copy seen in time was written by the pause.
        t.recovery->setDelays(50, 10000);
        t.type(" #1");
        QTRY_VERIFY(QFile::exists(t.copy()));
        const auto kept = readRecoveryFileBytes(fileBytes(t.copy()));
        // Stops the test before the result is dereferenced if the file could not be read as a
        // recovery file.
        QVERIFY(kept);
        QCOMPARE(kept->path, t.path);
        QCOMPARE(kept->kind, DocumentKind::Asm);
        QCOMPARE(kept->text, t.window->bytes());
        QVERIFY(kept->text.startsWith("lda #1"));
        // The document's own file is not touched; that is the user's to save.
        QCOMPARE(fileBytes(t.path), QByteArray("\tnop\r\n"));
    }

    void typingThatNeverPausesIsKeptToo()
    {
        Typed t;
        // The other way round: a pause of one hour cannot end during the test, so a copy can come
        // only from the limit on the longest wait, set to 0.
        t.recovery->setDelays(60 * 60 * 1000, 0);
        t.type("x");
        QTRY_VERIFY(QFile::exists(t.copy()));
    }

    void theCopyGoesWhenTheChangesAreSavedOrGivenUp_data()
    {
        QTest::addColumn<QString>("how");
        // Whether the copy is still there after the change was dealt with. It stays exactly where
        // unsaved text remains.
        QTest::addColumn<bool>("kept");
        QTest::newRow("Save File") << "save" << false;
        QTest::newRow("the timed backup") << "backup" << false;
        QTest::newRow("undo back to the saved text") << "undo" << false;
        QTest::newRow("No at the save question") << "no" << false;
        QTest::newRow("Yes at the save question") << "yes" << false;
        QTest::newRow("Cancel at the save question") << "cancel" << true;
        QTest::newRow("a save that fails") << "failed save" << true;
    }
    void theCopyGoesWhenTheChangesAreSavedOrGivenUp()
    {
        QFETCH(QString, how);
        QFETCH(bool, kept);
        Typed t;
        t.type("x");
        // Writes what is waiting without the delays; the next line shows that the copy is there to
        // be removed.
        t.recovery->writeDue();
        QVERIFY(QFile::exists(t.copy()));
        // Taken now, because some rows close the window and its id can then no longer be asked
        // for.
        const QString copy = t.copy();
        if (how == "save") {
            t.run(Cmd::SaveFile);
        } else if (how == "backup") {
            // Sends the timer's signal by hand, so the test need not wait for the interval.
            emit t.mainWindow()->backupTimerFired();
        } else if (how == "undo") {
            // One step is enough, since a single key was typed. The document then counts as
            // unmodified, with no save made.
            t.window->editorControl()->undo();
            QVERIFY(!t.window->isModified());
        } else if (how == "failed save") {
            QFile::remove(t.path);
            QVERIFY(QDir().mkdir(t.path)); // a folder where the file was: no file is written
            t.run(Cmd::SaveFile);
            // Makes sure that the save really failed; had it worked, the copy would be right to
            // go.
            QVERIFY(t.window->isModified());
        } else {
            // The remaining rows are the three answers to the save question. The answer is queued
            // first because close() asks it at once.
            t.host.answers << (how == "no" ? Host::Answer::No
                    : how == "yes"         ? Host::Answer::Yes
                                           : Host::Answer::Cancel);
            t.close(t.window);
            QCOMPARE(t.host.messages.last().caption, QString("Closing!"));
        }
        // Gives the subsystem its turn after the change. The copy must not come back for a
        // document that is saved or closed, nor vanish for one that is still modified.
        t.recovery->writeDue();
        QCOMPARE(QFile::exists(copy), kept);
    }

    void aProperExitLeavesNothingBehind()
    {
        Typed t;
        t.type("x");
        t.recovery->writeDue();
        // Giving up the text on purpose is what makes its copy needless.
        t.host.answers << Host::Answer::No;
        t.mainWindow()->close();
        // Looks at all entries, not just copies, so a lock left by the closed program would fail
        // here too.
        QVERIFY(recoveryEntries(t.home()).isEmpty());
    }

    // Opens three documents of different kinds and changes each, so a copy stored under the wrong
    // id or kind would show.
    void eachModifiedDocumentHasItsOwnCopy()
    {
        Typed t;
        const QString notesPath = t.home() + "/notes.txt";
        const QString romPath = t.home() + "/rom.bin";
        putFile(notesPath, "old");
        putFile(romPath, QByteArray(16, '\0'));
        DocumentWindow* notes = t.openFile(notesPath, DocumentKind::Text);
        DocumentWindow* rom = t.openFile(romPath, DocumentKind::Hex);
        t.type("x");
        notes->editorControl()->setFocus();
        QTest::keyClicks(notes->editorControl(), "y");
        rom->hexEditor()->setFocus();
        // Two hex digits make one byte: "4f" turns the first of the sixteen zero bytes into 0x4F,
        // which is checked in the copy below.
        QTest::keyClicks(rom->hexEditor(), "4f");
        QVERIFY(rom->isModified());
        t.recovery->writeDue();
        QCOMPARE(recoveryFiles(t.home()).size(), 3);
        // Looked up by window id rather than by listing the folder, so the check covers which copy
        // belongs to which document.
        const auto keptNotes =
            readRecoveryFileBytes(fileBytes(t.recovery->store().fileOf(notes->id())));
        QCOMPARE(keptNotes->kind, DocumentKind::Text);
        QCOMPARE(keptNotes->text, notes->bytes());
        const auto keptRom =
            readRecoveryFileBytes(fileBytes(t.recovery->store().fileOf(rom->id())));
        QCOMPARE(keptRom->kind, DocumentKind::Hex);
        QCOMPARE(keptRom->text, rom->bytes());
        QCOMPARE(keptRom->text.at(0), char(0x4F));
        // The readout holds no document of the user's.
        t.print("built\r");
        t.recovery->writeDue();
        // Printing changes the readout, yet the count stays at the three files of the user's.
        QCOMPARE(recoveryFiles(t.home()).size(), 3);
    }

    // The text does not change between the two writes, only the name. The copy still has to be
    // written again, or a restore would go by the old path.
    void aModifiedDocumentGivenAnotherNameIsKeptUnderIt()
    {
        Typed t;
        t.type("x");
        t.recovery->writeDue();
        const QString moved = QDir::toNativeSeparators(t.home() + "/Projects/main.asm");
        // Gives the document its new name without saving it, so it is still modified.
        t.window->setCaption(moved);
        t.recovery->writeDue();
        QCOMPARE(readRecoveryFileBytes(fileBytes(t.copy()))->path, moved);
    }

    void aCopyThatCannotBeKeptIsSaidOnce()
    {
        IdeSession s;
        // A file where the folder should be: nothing can be written there.
        putFile(s.path("Recovery"), "in the way");
        // A folder that cannot be used does not keep the program from starting.
        QVERIFY(s.start());
        // Drops what the start may have said, so that the count below covers the two writes alone.
        s.host.messages.clear();
        auto* recovery =
            s.ide().subsystem<RecoverySubsystem>(); // its copies are the test's subject
        putFile(s.path("a.asm"), "");
        DocumentWindow* window = s.openFile(s.path("a.asm"));
        QTest::keyClicks(window->editorControl(), "x");
        recovery->writeDue();
        QTest::keyClicks(window->editorControl(), "y");
        // A second failed write for the same document, which must add no second message.
        recovery->writeDue();
        QCOMPARE(s.host.messages.size(), 1);
        QVERIFY2(s.host.messages.first().text.startsWith(
                     "No recovery copy of " + QDir::toNativeSeparators(s.path("a.asm"))),
            qPrintable(s.host.messages.first().text));
        QCOMPARE(s.host.messages.first().icon, Host::Icon::Exclamation);
    }

    // The disk fills up while a copy is written: the copy before it stays
    // whole, the user hears of it once, and the next copy after room is
    // made is written again.
    void aCopyCutShortKeepsTheOneBefore()
    {
        Typed t;
        t.type("a");
        t.recovery->writeDue();
        // The bytes of a whole copy, to compare with after the failed writes.
        const QByteArray before = fileBytes(t.copy());
        t.host.messages.clear();
        // Makes writing fail partway with the given error text, and names the copy's own file. It
        // stays in force until it is taken back.
        setSaveFault(SaveFault{SaveFault::Stage::Writing, 20, "No space left on device",
            QFileInfo(t.copy()).fileName()});
        t.type("b");
        t.recovery->writeDue();
        t.type("c");
        t.recovery->writeDue();
        // Taken back before the checks: a failed check leaves the test at once, and the fault
        // would then reach the tests that follow.
        setSaveFault(std::nullopt);
        QCOMPARE(fileBytes(t.copy()), before);
        // No partly written second copy may lie beside the first.
        QCOMPARE(recoveryFiles(t.home()).size(), 1);
        // Two writes failed, for "b" and for "c", and one message came.
        QCOMPARE(t.host.messages.size(), 1);
        QVERIFY2(t.host.messages.first().text.contains("No space left on device"),
            qPrintable(t.host.messages.first().text));
        t.type("d");
        t.recovery->writeDue();
        // Holds all four letters typed, including the two whose own writes failed.
        QCOMPARE(readRecoveryFileBytes(fileBytes(t.copy()))->text, t.window->bytes());
    }

    void whatAKilledRunLeftIsOfferedAndRestoredModified_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        // Holds zero bytes, line ends and bytes above 127, which would show any handling of the
        // contents as text.
        const QByteArray binary = everyByteValue();
        QTest::newRow("source") << DocumentKind::Asm << "main.asm" << QByteArray("\tlda #2\r\n");
        QTest::newRow("binary, every byte value") << DocumentKind::Hex << "rom.bin" << binary;
        QTest::newRow("never saved") << DocumentKind::Text << "untitled.txt" << QByteArray("draft");
    }
    void whatAKilledRunLeftIsOfferedAndRestoredModified()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        IdeSession s;
        // A name that begins with "untitled" stays bare, as a document that was never saved has no
        // folder. `path != name` below therefore means that there is a file on disk.
        const QString path =
            name.startsWith("untitled") ? name : QDir::toNativeSeparators(s.path(name));
        // Other text than the copy's, so it can be told which of the two the window shows.
        if (path != name)
            putFile(path, "saved");
        const QString left = leaveFile(s.home(), 4, leftRecord(path, text, kind));
        QStringList listed;
        // A check that fails in the lambda leaves just the lambda; the failure is still recorded,
        // and the helper closes the dialog.
        QVERIFY(startAnswering(s, [&](RecoveryDialog& dialog) {
            for (int row = 0; row < dialog.list()->topLevelItemCount(); ++row)
                listed << dialog.list()->topLevelItem(row)->text(0);
            QVERIFY(!dialog.list()->topLevelItem(0)->text(1).isEmpty());
            dialog.restoreButton()->click();
            QVERIFY(!dialog.isVisible());
        }));
        QCOMPARE(listed, QStringList{path});
        DocumentWindow* window = s.activeWindow();
        QVERIFY(window);
        QCOMPARE(window->caption(), path);
        QCOMPARE(window->kind(), kind);
        QCOMPARE(window->bytes(), text);
        QVERIFY(window->isModified());
        // Restoring fills the window alone; the file on disk waits for the user to save.
        if (path != name)
            QCOMPARE(fileBytes(path), QByteArray("saved"));
        // This run keeps it now; the file the other one left is gone.
        QVERIFY(!QFile::exists(left));
        auto* recovery = s.ide().subsystem<RecoverySubsystem>(); // the copy it keeps now
        // No writeDue() comes before this: by the end of the start, the restored text must already
        // be held in a copy of this run, as the old file is gone.
        QCOMPARE(
            readRecoveryFileBytes(fileBytes(recovery->store().fileOf(window->id())))->text, text);
        // The restored text is that file's: saving it asks nothing.
        if (path != name) {
            // Cleared so that a message from the start is not taken for a question asked by the
            // save.
            s.host.messages.clear();
            s.ide().files().saveDocument(*window); // the save under its caption, no dialog
            QVERIFY(s.host.messages.isEmpty());
            QCOMPARE(fileBytes(path), text);
        }
    }

    // A recovery folder may come with a program folder someone else made. A
    // copy is listed by its canonical path, in full; one whose document lies
    // outside the program and project folders, or is a link, comes back with
    // its text but no file name, so that saving it asks where it goes.
    void aCopyNamingAFileElsewhereRestoresUntitled_data()
    {
        QTest::addColumn<QString>("recorded"); // below the temporary root
        QTest::addColumn<QString>("link"); // "link=target" below the root, made first
        QTest::addColumn<QString>("listed"); // the path shown, @ROOT@ for the root
        QTest::addColumn<QString>("restoredAs");
        // Sixty steps that lead nowhere: they lengthen the path so that the part that climbs out
        // stands far to the right. The listed path must have them resolved.
        const QString dots = QString("./").repeated(60);
        const QString victim = "@ROOT@/outside/victim.txt";
        const QString outside = "a new untitled document (outside the program and project folders)";
        // Three steps up from home/Projects/Example reach the root, and outside/victim.txt lies
        // below that.
        QTest::newRow("dots that hide a way out")
            << "home/Projects/Example/" + dots + "../../../outside/victim.txt" << QString()
            << victim << outside;
        // The link leads to outside/deep, so ".." after it means outside, not home/Projects.
        // Shortening the text alone would give home/Projects/victim.txt and miss the way out.
        QTest::newRow("up from a linked folder")
            << "home/Projects/lnk/../victim.txt"
            << "home/Projects/lnk=outside/deep" << victim << outside;
        // The recorded path itself lies in the project, so its text gives no hint; the file it
        // names is a link to the victim.
        QTest::newRow("a link to an outside file")
            << "home/Projects/Example/notes.txt"
            << "home/Projects/Example/notes.txt=outside/victim.txt" << victim
            << "a new untitled document (the path is a link)";
        QTest::newRow("outside every folder")
            << "outside/victim.txt" << QString() << victim << outside;
        // Up from Example to Projects and back into Example: a path with ".." is still accepted
        // when it ends inside.
        QTest::newRow("dots that stay in the project")
            << "home/Projects/Example/" + dots + "../Example/notes.txt" << QString()
            << "@ROOT@/home/Projects/Example/notes.txt"
            << "its file";
    }
    void aCopyNamingAFileElsewhereRestoresUntitled()
    {
        QFETCH(QString, recorded);
        QFETCH(QString, link);
        QFETCH(QString, listed);
        QFETCH(QString, restoredAs);
        const bool untitled = restoredAs != "its file";
        QTemporaryDir tmp;
        // The temporary folder may itself be reached through a link, and the dialog lists
        // canonical paths, so the expected ones have to start from a canonical root.
        const QString root = QDir(tmp.path()).canonicalPath();
        const QString home = root + "/home";
        QVERIFY(QDir().mkpath(home + "/Projects/Example"));
        QVERIFY(QDir().mkpath(root + "/outside/deep"));
        putFile(root + "/outside/victim.txt", "keep");
        // The part after "=" is the target, the part before it the link to make. QFile::link()
        // takes the target first.
        if (!link.isEmpty())
            QVERIFY(QFile::link(
                root + "/" + link.section('=', 1), root + "/" + link.section('=', 0, 0)));
        listed.replace("@ROOT@", root);
        const QByteArray text = "forged text\r\n";
        leaveFile(home, 3,
            leftRecord(QDir::toNativeSeparators(root + "/" + recorded), text, DocumentKind::Text));

        IdeSession s(home);
        QStringList rows;
        // Puts the path and the third column, which says what the document will be restored as,
        // into one string per row.
        QVERIFY(startAnswering(s, [&](RecoveryDialog& dialog) {
            for (int row = 0; row < dialog.list()->topLevelItemCount(); ++row)
                rows << dialog.list()->topLevelItem(row)->text(0) + " | " +
                        dialog.list()->topLevelItem(row)->text(2);
            saveScreenshot(dialog, "recovery-elsewhere");
            dialog.restoreButton()->click();
        }));
        QCOMPARE(rows, QStringList{QDir::toNativeSeparators(listed) + " | " + restoredAs});
        DocumentWindow* window = s.activeWindow();
        QVERIFY(window);
        QCOMPARE(window->bytes(), text);
        QVERIFY(window->isModified());
        const int tab = s.tabOf(window);
        if (untitled) {
            QCOMPARE(window->caption(), QString("untitled.txt"));
            // The text of an untitled document, without the path the copy had named.
            QCOMPARE(s.tabText(tab), QString("(untitled)"));
        } else {
            QCOMPARE(window->caption(), QDir::toNativeSeparators(listed));
        }
        // Saving asks for a name, and the file the copy named stays as it was.
        s.run(Cmd::SaveFile);
        QCOMPARE(fileBytes(root + "/outside/victim.txt"), QByteArray("keep"));
        // Checks the kind of the first request, so that a dialog of another kind would not pass
        // for the Save As.
        const bool asked = !s.fileDialogs.requests.isEmpty() &&
            s.fileDialogs.requests.first().kind == AnsweredFileDialogs::Request::Kind::Save;
        QCOMPARE(asked, untitled);
        // This file did not exist before, so its contents come from the save.
        if (!untitled)
            QCOMPARE(fileBytes(listed), text);
    }

    // The project opens hello.asm and the copy names the same file. The restored text must go into
    // the window already there, not into a second one.
    void restoringAFileTheProjectOpenedUsesItsWindow()
    {
        IdeSession s;
        copyCatalogue(s.home());
        const QString folder = copyExample(s.home());
        const QString hello = QDir::toNativeSeparators(folder + "/hello.asm");
        leaveFile(s.home(), 2, leftRecord(hello, "\t* recovered\r\n"));
        // Hands over the project path first, because startAnswering() starts the session without
        // one.
        s.create(folder + "/Example.zph");
        const int before = 3;
        QVERIFY(startAnswering(s, [](RecoveryDialog& dialog) { dialog.restoreButton()->click(); }));
        // The example's three tabs and no fourth: the restore added no window.
        QCOMPARE(s.tabCount(), before);
        int windowsOfHello = 0;
        for (DocumentWindow* window : s.windows()) {
            if (window->caption() != hello)
                continue;
            ++windowsOfHello;
            QCOMPARE(window->bytes(), QByteArray("\t* recovered\r\n"));
            QVERIFY(window->isModified());
            // Still a component of the project, so the project goes on listing it.
            QVERIFY(s.isComponent(window));
        }
        // Also fails when no window has that caption, in which case the checks in the loop never
        // ran.
        QCOMPARE(windowsOfHello, 1);
    }

    // Two starts in the same home: the first discards one copy and closes the dialog over the
    // other, the second must offer just that other one.
    void discardedIsGoneClosedIsOfferedAgain()
    {
        IdeSession s;
        const QString a = leaveFile(s.home(), 1, leftRecord("a.asm", "A"));
        const QString b = leaveFile(s.home(), 2, leftRecord("b.asm", "B"));
        {
            QVERIFY(startAnswering(s, [](RecoveryDialog& dialog) {
                selectOnly(dialog, {"a.asm"});
                dialog.discardButton()->click();
                // The rest stays listed for a decision.
                QVERIFY(dialog.isVisible());
                QCOMPARE(dialog.list()->topLevelItemCount(), 1);
                // Closing without a choice is no decision, so the file of b.asm has to stay.
                dialog.reject();
            }));
            QVERIFY(!QFile::exists(a));
            QVERIFY(QFile::exists(b));
            // Neither choice opens a document.
            QVERIFY(s.windows().isEmpty());
            // Ends the first run in order, so the copy still there afterwards was kept by a proper
            // exit too.
            s.quit();
        }
        QStringList listed;
        QVERIFY(startAnswering(s, [&](RecoveryDialog& dialog) {
            listed << dialog.list()->topLevelItem(0)->text(0);
            dialog.discardButton()->click();
        }));
        QCOMPARE(listed, QStringList{"b.asm"});
        QVERIFY(recoveryFiles(s.home()).isEmpty());
    }

    void whatARunningProgramKeepsIsNotOffered()
    {
        IdeSession s;
        // Plays the part of a second running program in the same home. It has to live to the end
        // of the test, as its claim on the copy is what is being checked.
        RecoveryStore running(s.home());
        QVERIFY(running.begin());
        QVERIFY(running.write(1, leftRecord("theirs.asm", "busy")));
        // No offer at all, since the one copy present is in use.
        QVERIFY(!startAnswering(s, [](RecoveryDialog&) {}));
        // The start must leave the other program's copy in place as well.
        QVERIFY(QFile::exists(running.fileOf(1)));
    }

    void theOfferShowsEachDocumentAndWhen()
    {
        IdeSession s;
        leaveFile(s.home(), 1,
            leftRecord(QDir::toNativeSeparators(s.path("Projects/Game/main.asm")), "A"));
        leaveFile(s.home(), 2,
            leftRecord(QDir::toNativeSeparators(s.path("Projects/Game/title.txt")), "B",
                DocumentKind::Text));
        QVERIFY(startAnswering(s, [&](RecoveryDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QString("Recovered Documents"));
            QCOMPARE(dialog.list()->topLevelItemCount(), 2);
            // Both rows begin selected, so pressing Restore straight away takes all of them.
            QCOMPARE(dialog.list()->selectedItems().size(), 2);
            QVERIFY(dialog.restoreButton()->isDefault());
            // The offer belongs to the main window, which must therefore exist before it is made.
            QCOMPARE(dialog.parentWidget(), s.mainWindow());
            saveScreenshot(dialog, "recovery-offer");
            // Without a selection there is nothing to act on, so both buttons have to go off. The
            // dialog is left open here; the helper closes it.
            dialog.list()->clearSelection();
            QVERIFY(!dialog.restoreButton()->isEnabled());
            QVERIFY(!dialog.discardButton()->isEnabled());
        }));
    }
};

// The moc output included below belongs to the Q_OBJECT class in this source file.
QTEST_MAIN(RecoveryTest)
#include "test_recovery.moc"
