/*
 * Checks how documents travel between windows and files: what is opened, under which caption and
 * tab text, when a save asks first, and that bytes pass through unchanged. Fixture holds the
 * program's state, a project folder inside a temporary one, a host that records messages and file
 * dialogs that record requests. Both take queued answers, so a test queues them before the call
 * that asks; with none queued, a file dialog counts as cancelled. Opening reads into a
 * DocumentWindow, saving writes back under its caption, and the tests compare files, captions and
 * the modified flag.
 */
#include "documentfilesrig.h"
#include "recordinghost.h"
#include "testfiles.h"
#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documenttabstrip.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <core/files/opendialogs.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/defaultpaths.h>
#include <core/shell/commandids.h>
#include <core/shell/programstate.h>

namespace {

// Holds CR LF, LF, CR and LF CR, then the byte values, then a last line without an end. Data in
// this shape changes as soon as a load or save converts line ends, stops at a zero byte or adds a
// final newline.
QByteArray everyByteValueAndLineEnds()
{
    return "first\r\nsecond\nthird\rfourth\n\r" + everyByteValue() + "\r\nlast";
}

// Two folders matter: proj is the project's, elsewhere lies outside it. Captions are compared as
// strings, so path() and project() give native separators, the form the captions are expected to
// have.
struct Fixture : DocumentFilesRig {
    QTemporaryDir temp;
    QWidget frame;

    Fixture()
    {
        setDefaultIni(state, host, "/zephra", '/', [](const QString&) { return QString(); });
        QDir(temp.path()).mkpath("proj");
        QDir(temp.path()).mkpath("elsewhere");
        state.project.name = "demo";
        state.project.folder = QDir::toNativeSeparators(path("proj"));
        // The frame owns the open dialogs; a Save As instead belongs to the document's window, as
        // the recorded requests show.
        files.setDialogOwner(&frame);
        // The first open dialog starts from this folder instead of the folder the test happens to
        // run in.
        files.setCurrentFolder([this] { return temp.path(); });
        area.resize(900, 600);
        area.show();
    }

    QString path(const QString& relative) const
    {
        return QDir::toNativeSeparators(temp.filePath(relative));
    }
    QString project(const QString& name) const { return path("proj/" + name); }

    // "" when the window has no tab.
    QString tabText(DocumentWindow* window)
    {
        // The text is read from the tab model by window id, so it does not depend on the order of
        // tabs on the strip.
        return documents.tabs().text(documents.tabs().findWindow(window->id()));
    }
    int windowCount() const { return documents.documentWindows().size(); }
};

} // namespace

// addColumn() and QFETCH need the type known to Qt's meta type system; the macro has to stand
// outside a namespace and before the first use.
Q_DECLARE_METATYPE(Host::Answer)

class DocumentFilesTest : public QObject {
    Q_OBJECT
private slots:
    void saveSaveAsAndSaveAllMoveBytesUnchanged_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::newRow("source") << DocumentKind::Asm;
        QTest::newRow("text") << DocumentKind::Text;
        QTest::newRow("binary") << DocumentKind::Hex;
    }
    // One document goes through open, Save, Save As and Save All in each of three kinds, so
    // source, text and hex windows are held to the same rule about bytes. The modified flag is set
    // by hand before the later saves to show that a save clears it.
    void saveSaveAsAndSaveAllMoveBytesUnchanged()
    {
        QFETCH(DocumentKind, kind);
        Fixture f;
        const QByteArray original = everyByteValueAndLineEnds();
        const QString first = f.path("elsewhere/doc.dat");
        putFile(first, original);

        // The 0 is the editor style, and the false says that this is no component, which is why
        // its tab carries no star.
        DocumentWindow* window = f.files.openDocumentFile(first, "doc.dat", kind, 0, false);
        QVERIFY(window);
        QCOMPARE(window->kind(), kind);
        QCOMPARE(window->caption(), first);
        QCOMPARE(window->bytes(), original);
        QVERIFY(!window->isModified());

        // Save: untouched, the file comes back exactly as it was read.
        f.files.saveDocument(*window);
        QCOMPARE(fileBytes(first), original);

        // The length 3 is given because a C string would end at the zero byte.
        const QByteArray changed = original + QByteArray("\n\x00\xff", 3);
        window->setBytes(changed);
        window->setModified(true);
        f.files.saveDocument(*window);
        QCOMPARE(fileBytes(first), changed);
        QVERIFY(!window->isModified());

        // Save As: a new file, the caption and the tab follow it, the old file stays.
        const QString second = f.path("elsewhere/copy.bin");
        f.dialogs.answers << second;
        window->setModified(true);
        QVERIFY(f.files.saveDocumentAs(*window));
        QCOMPARE(fileBytes(second), changed);
        QCOMPARE(fileBytes(first), changed);
        QCOMPARE(window->caption(), second);
        QCOMPARE(f.tabText(window), QString("copy.bin"));
        QCOMPARE(f.area.tabStrip()->tabText(0), QString("copy.bin"));
        QVERIFY(!window->isModified());
        // The dialog proposes the old caption and is owned by the document's window. The project's
        // folder is passed beside it, for a caption without a folder of its own.
        QCOMPARE(f.dialogs.requests.last().path, first);
        QCOMPARE(f.dialogs.requests.last().folder, f.state.project.folder);
        QCOMPARE(f.dialogs.requests.last().owner, window);

        // Save All writes it under its new caption.
        const QByteArray third = "\r\r\n\n";
        window->setBytes(third);
        window->setModified(true);
        f.files.saveAllDocuments();
        QCOMPARE(fileBytes(second), third);
        QVERIFY(!window->isModified());
        QVERIFY(f.host.messages.isEmpty());
    }

    // Three named documents come before the unnamed one and one after it. Its Save As finds no
    // queued answer and counts as cancelled, and Save All must still reach the document behind it.
    void saveAllWritesEveryTabAndGoesOnAfterACancel()
    {
        Fixture f;
        const QList<DocumentKind> kinds{DocumentKind::Asm, DocumentKind::Text, DocumentKind::Hex};
        QList<DocumentWindow*> windows;
        for (int i = 0; i < kinds.size(); ++i) {
            const QString path = f.project(QString("file%1").arg(i));
            putFile(path, "old");
            windows << f.files.openDocumentFile(path, QString("file%1").arg(i), kinds[i], 0, true);
        }
        // A new component never named sits between them; its Save As is cancelled.
        DocumentWindow* unnamed = f.files.newDocument(Cmd::NewSourceComponent);
        QVERIFY(unnamed);
        const QString other = f.project("other.txt");
        putFile(other, "other");
        windows << f.files.openDocumentFile(other, "other.txt", DocumentKind::Text, 0, false);
        for (int i = 0; i < windows.size(); ++i) {
            windows[i]->setBytes(QByteArray("new ") + QByteArray::number(i) + "\r\n");
            windows[i]->setModified(true);
        }
        // newDocument() has asked for a name once already; with that cleared, the list shows the
        // one dialog that Save All opens.
        f.dialogs.requests.clear();

        f.files.saveAllDocuments();

        for (int i = 0; i < windows.size(); ++i) {
            // Each document got its own text, such as "new 0" for the first, so a file written
            // from the wrong window would show.
            QCOMPARE(fileBytes(windows[i]->caption()),
                QByteArray("new ") + QByteArray::number(i) + "\r\n");
            QVERIFY(!windows[i]->isModified());
        }
        QCOMPARE(f.dialogs.requests.size(), 1);
        QCOMPARE(f.dialogs.requests[0].path, f.project("untitled.asm"));
        QVERIFY(unnamed->isModified());
        QCOMPARE(unnamed->caption(), f.project("(untitled)"));
        QVERIFY(!QFile::exists(f.project("(untitled)")));
    }

    void aSaveThatCannotWriteKeepsTheFileAndTellsTheUser_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only folder") << "folder";
        QTest::newRow("read-only file") << "file";
        QTest::newRow("save as into a folder that does not exist") << "missing";
    }
    // Three reasons a write can fail, with one outcome expected: the old file, caption and tab
    // stay, the document remains modified, and one message names the target and a reason.
    void aSaveThatCannotWriteKeepsTheFileAndTellsTheUser()
    {
        QFETCH(QString, how);
        Fixture f;
        const QString folder = f.path("elsewhere");
        const QString path = f.path("elsewhere/keep.asm");
        const QByteArray old = "\tlda #1\r\n";
        putFile(path, old);
        DocumentWindow* window =
            f.files.openDocumentFile(path, "keep.asm", DocumentKind::Asm, 0, false);
        QVERIFY(window);
        window->setBytes("\tlda #2\r\n");
        window->setModified(true);

        // A failed QVERIFY or a QSKIP returns at once, so the permissions are put back by a guard.
        // It is destroyed before f, whose temporary folder could not be emptied while its
        // subfolder is read-only.
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        });
        QString target = path;
        if (how == "folder") {
            // keep.asm itself stays writable here. What the folder refuses is a new file in it, so
            // this row expects the save to need one instead of writing over the old file in place.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            if (QFileInfo(folder).isWritable())
                QSKIP("The folder stays writable for this user (root?), so nothing can refuse the "
                      "save.");
            f.files.saveDocument(*window);
        } else if (how == "file") {
            // The reverse case: the folder would allow a new file to be put in the old one's
            // place, so the refusal has to come from the file's own read-only mode.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
            if (QFileInfo(path).isWritable())
                QSKIP("The file stays writable for this user (root?), so nothing can refuse the "
                      "save.");
            f.files.saveDocument(*window);
        } else {
            target = f.path("gone/keep.asm");
            f.dialogs.answers << target;
            // True although nothing was written: the result does not tell whether the write
            // worked. The modified flag and the message do.
            QVERIFY(f.files.saveDocumentAs(*window));
            QVERIFY(!QFile::exists(target));
        }

        QCOMPARE(fileBytes(path), old);
        QVERIFY(window->isModified());
        // The document still is the file it was.
        QCOMPARE(window->caption(), path);
        QCOMPARE(f.tabText(window), QString("keep.asm"));
        QCOMPARE(f.host.messages.size(), 1);
        const RecordingHost::Message shown = f.host.messages.first();
        QCOMPARE(shown.caption, QString("Error"));
        QCOMPARE(shown.icon, Host::Icon::Exclamation);
        QCOMPARE(shown.buttons, Host::Buttons::Ok);
        // In the Save As case target is the chosen path, not the caption, so the message names the
        // file that could not be made. The text must go on after the lead with a reason.
        const QString lead = "Could not save " + target + ":\r";
        QVERIFY2(shown.text.startsWith(lead), qPrintable(shown.text));
        QVERIFY2(shown.text.size() > lead.size(), "the message says why");
    }

    // The proposals and tab texts tell files from components: a component is proposed inside the
    // project folder and gets "* " before its name, a plain file is proposed by name alone.
    void newDocumentsAreSavedAsAtOnce_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("proposed"); // "~" stands for the project folder
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tabText");
        QTest::newRow("new source file")
            << int(Cmd::NewSourceFile) << DocumentKind::Asm << "untitled.asm"
            << "new.asm"
            << "new.asm";
        QTest::newRow("untitled.bin saved untouched is zero bytes")
            << int(Cmd::NewBinaryFile) << DocumentKind::Hex << "untitled.bin"
            << "new.bin"
            << "new.bin";
        QTest::newRow("new text file")
            << int(Cmd::NewTextFile) << DocumentKind::Text << "untitled.txt"
            << "new.txt"
            << "new.txt";
        QTest::newRow("new source component")
            << int(Cmd::NewSourceComponent) << DocumentKind::Asm << "~untitled.asm"
            << "new.asm"
            << "* new.asm";
        QTest::newRow("new binary component")
            << int(Cmd::NewBinaryComponent) << DocumentKind::Hex << "~untitled.bin"
            << "new.bin"
            << "* new.bin";
        QTest::newRow("new text component")
            << int(Cmd::NewTextComponent) << DocumentKind::Text << "~untitled.txt"
            << "new.txt"
            << "* new.txt";
    }
    void newDocumentsAreSavedAsAtOnce()
    {
        QFETCH(int, command);
        QFETCH(DocumentKind, kind);
        QFETCH(QString, proposed);
        QFETCH(QString, name);
        QFETCH(QString, tabText);
        Fixture f;
        const QString chosen = f.project(name);
        // The name is asked for within newDocument(), so the answer is queued first, and the file
        // exists, empty, when the call returns.
        f.dialogs.answers << chosen;

        DocumentWindow* window = f.files.newDocument(command);
        QVERIFY(window);
        QCOMPARE(window->kind(), kind);
        QCOMPARE(f.dialogs.requests.size(), 1);
        // "~untitled.asm" becomes untitled.asm in the project folder; a proposal without the tilde
        // is compared as it stands.
        const QString expectedProposal =
            proposed.startsWith("~") ? f.project(proposed.mid(1)) : proposed;
        QCOMPARE(f.dialogs.requests[0].kind, AnsweredFileDialogs::Request::Kind::Save);
        QCOMPARE(f.dialogs.requests[0].path, expectedProposal);
        QCOMPARE(f.dialogs.requests[0].folder, f.state.project.folder);
        QVERIFY(QFile::exists(chosen));
        QCOMPARE(fileBytes(chosen), QByteArray());
        QCOMPARE(window->caption(), chosen);
        QCOMPARE(f.tabText(window), tabText);
        QVERIFY(!window->isModified());
        QVERIFY(f.host.messages.isEmpty());
    }

    // The placeholder is no name: saving under it would make a file without
    // an extension that every later save asks about again.
    void noFileIsSavedUnderThePlaceholder()
    {
        Fixture f;
        f.dialogs.answers << f.project("(untitled)") << f.project("(UNTITLED)") << QString();
        // Three answers serve this one command: the placeholder, the same in capitals, then an
        // empty name, which cancels. The first two each bring a message and another dialog, so
        // there are 3 requests and 2 messages.
        DocumentWindow* window = f.files.newDocument(Cmd::NewSourceComponent);
        QVERIFY(window);
        QCOMPARE(f.dialogs.requests.size(), 3);
        QCOMPARE(f.host.messages.size(), 2);
        // The refused name is not offered again; the proposal is back to the usual one.
        QCOMPARE(f.dialogs.requests[2].path, f.project("untitled.asm"));
        QCOMPARE(QDir(f.path("proj")).entryList(QDir::Files), QStringList());
        QVERIFY(window->isModified());
    }

    void aNewDisassemblyIsSavedAsAnEmptyDisassembly()
    {
        Fixture f;
        const QString chosen = f.project("new.dsm");
        f.dialogs.answers << chosen;
        DocumentWindow* window = f.files.newDocument(Cmd::NewDisassemblerComponent);
        QVERIFY(window);
        QCOMPARE(window->kind(), DocumentKind::Dasm);
        // A component as the other new components are: proposed in the
        // project folder, "* " on its tab.
        QCOMPARE(f.dialogs.requests[0].path, f.project("untitled.dsm"));
        // Unlike the other new files this one is not empty: an untouched disassembly already
        // writes its heading line.
        QVERIFY(fileBytes(chosen).startsWith("ZEPHRA DISASSEMBLY 1\r\n"));
        QCOMPARE(window->caption(), chosen);
        QCOMPARE(f.tabText(window), QString("* new.dsm"));
    }

    void aCancelledNameKeepsTheUntitledCaption()
    {
        Fixture f;
        // No answer is queued, so the dialog is cancelled. Caption and tab then differ for a plain
        // file: the caption is the proposal untitled.asm, the tab shows the placeholder.
        DocumentWindow* plain = f.files.newDocument(Cmd::NewSourceFile);
        QCOMPARE(plain->caption(), QString("untitled.asm"));
        QCOMPARE(f.tabText(plain), QString("(untitled)"));
        // A later save asks for a name again rather than writing "untitled.asm"
        // into the current folder, where a second unnamed document would overwrite it.
        f.dialogs.requests.clear();
        f.files.saveDocument(*plain);
        QCOMPARE(f.dialogs.requests.size(), 1);
        QVERIFY(!QFile::exists(f.path("untitled.asm")));

        DocumentWindow* component = f.files.newDocument(Cmd::NewTextComponent);
        // A component keeps the placeholder in its caption too, with the project folder before it.
        QCOMPARE(component->caption(), f.project("(untitled)"));
        QCOMPARE(f.tabText(component), QString("* (untitled)"));
        QVERIFY(component->isModified());
    }

    void aCaptionEndingInAParenthesisGoesToSaveAs()
    {
        Fixture f;
        DocumentWindow* component = f.files.newDocument(Cmd::NewBinaryComponent);
        // Even with a file of that very name in the project folder.
        putFile(f.project("(untitled)"), "someone else's");
        component->setBytes(QByteArray("\x00\x01\x02", 3));
        component->setModified(true);
        f.dialogs.requests.clear();
        f.dialogs.answers << f.project("boot.bin");
        f.files.saveDocument(*component);
        QCOMPARE(f.dialogs.requests.size(), 1);
        QCOMPARE(f.dialogs.requests[0].path, f.project("untitled.bin"));
        QCOMPARE(fileBytes(f.project("(untitled)")), QByteArray("someone else's"));
        QCOMPARE(fileBytes(f.project("boot.bin")), QByteArray("\x00\x01\x02", 3));
        QCOMPARE(component->caption(), f.project("boot.bin"));
        QCOMPARE(f.tabText(component), QString("* boot.bin"));
    }

    void saveAsStarsOnlyComponents()
    {
        Fixture f;
        putFile(f.project("a.asm"), "a");
        putFile(f.project("b.asm"), "b");
        DocumentWindow* component =
            f.files.openDocumentFile(f.project("a.asm"), "a.asm", DocumentKind::Asm, 0, true);
        DocumentWindow* plain =
            f.files.openDocumentFile(f.project("b.asm"), "b.asm", DocumentKind::Asm, 0, false);
        QCOMPARE(f.tabText(component), QString("* a.asm"));
        // Answers are handed out in the order queued, so c.asm goes to the plain file, which is
        // saved first, and d.asm to the component. The strip keeps the order of opening: component
        // at 0, plain file at 1.
        f.dialogs.answers << f.project("c.asm") << f.project("d.asm");
        QVERIFY(f.files.saveDocumentAs(*plain));
        QVERIFY(f.files.saveDocumentAs(*component));
        QCOMPARE(f.tabText(plain), QString("c.asm"));
        QCOMPARE(f.tabText(component), QString("* d.asm"));
        QCOMPARE(f.area.tabStrip()->tabText(0), QString("* d.asm"));
        QCOMPARE(f.area.tabStrip()->tabText(1), QString("c.asm"));
    }

    void adoptingMovesOnlyWhatLivesElsewhere_data()
    {
        QTest::addColumn<QString>("caption"); // within the temporary folder
        QTest::addColumn<bool>("moves");
        QTest::newRow("from another folder") << "elsewhere/x.asm" << true;
        QTest::newRow("already in the project folder") << "proj/x.asm" << false;
    }
    // The result says whether the caption was moved. A moved document is marked as modified
    // because nothing has been written at its new path; one already in the project folder keeps
    // both its caption and its flag.
    void adoptingMovesOnlyWhatLivesElsewhere()
    {
        QFETCH(QString, caption);
        QFETCH(bool, moves);
        Fixture f;
        // The window is made with a caption alone, and no file is put at either path: adopting
        // changes the document, not the disk.
        DocumentWindow* window =
            f.documents.createNewFile(f.path(caption), "x.asm", DocumentKind::Asm, 0, true);
        QCOMPARE(f.files.adoptIntoProjectFolder(*window, "x.asm"), moves);
        QCOMPARE(window->caption(), moves ? f.project("x.asm") : f.path(caption));
        QCOMPARE(window->isModified(), moves);
    }

    void openingAComponentCopiesItIntoTheProjectFolder_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<DocumentKind>("kind");
        QTest::newRow("source component") << int(Cmd::OpenSourceComponent) << DocumentKind::Asm;
        QTest::newRow("binary component") << int(Cmd::OpenBinaryComponent) << DocumentKind::Hex;
        QTest::newRow("text component") << int(Cmd::OpenTextComponent) << DocumentKind::Text;
    }
    // Opening a component from elsewhere adopts it and writes the copy in the same call, with no
    // further dialog: one request is recorded and the window is unmodified. The file it came from
    // stays as it was.
    void openingAComponentCopiesItIntoTheProjectFolder()
    {
        QFETCH(int, command);
        QFETCH(DocumentKind, kind);
        Fixture f;
        const QByteArray bytes = everyByteValueAndLineEnds();
        const QString source = f.path("elsewhere/part.a09");
        putFile(source, bytes);
        f.dialogs.answers << source;

        DocumentWindow* window = f.files.openDocument(command);
        QVERIFY(window);
        QCOMPARE(window->kind(), kind);
        QCOMPARE(window->caption(), f.project("part.a09"));
        QCOMPARE(f.tabText(window), QString("* part.a09"));
        QCOMPARE(fileBytes(f.project("part.a09")), bytes);
        QCOMPARE(fileBytes(source), bytes);
        QVERIFY(!window->isModified());
        QCOMPARE(f.dialogs.requests.size(), 1);

        // One already in the project folder stays where it is.
        f.dialogs.answers << f.project("part.a09");
        // A second window, this time on the copy. Its file is in the project folder already, so
        // the caption stays and no question about replacing it comes up.
        DocumentWindow* again = f.files.openDocument(command);
        QCOMPARE(again->caption(), f.project("part.a09"));
        QCOMPARE(f.dialogs.requests.size(), 2);
        QVERIFY(f.host.messages.isEmpty());
    }

    // The disassembler's own files are what its open dialog offers.
    void openingADisassemblerComponentOffersDsmFiles()
    {
        Fixture f;
        const QString source = f.path("elsewhere/part.dsm");
        putFile(source, "ZEPHRA DISASSEMBLY 1\r\ncpu 6809\r\nbytes C000 39\r\n");
        f.dialogs.answers << source;
        DocumentWindow* window = f.files.openDocument(Cmd::OpenDisassemblerComponent);
        QVERIFY(window);
        QCOMPARE(f.dialogs.requests[0].filters.size(), 1);
        QCOMPARE(f.dialogs.requests[0].filters[0].pattern, QString("*.dsm"));
        QCOMPARE(window->kind(), DocumentKind::Dasm);
        QCOMPARE(f.tabText(window), QString("* part.dsm"));
        QCOMPARE(fileBytes(f.project("part.dsm")), fileBytes(source));
        QVERIFY(f.host.messages.isEmpty());
    }

    // The first open dialog starts in the folder relative names are taken
    // from, not in the folder the process happened to start in.
    void firstOpenDialogStartsInTheCurrentFolder()
    {
        Fixture f;
        // Nothing is queued, so both dialogs are cancelled and no path is remembered from the
        // first. The second therefore falls back on the current folder again, which by then is
        // given as empty.
        QVERIFY(!f.files.openDocument(Cmd::OpenSourceComponent));
        f.files.setCurrentFolder([] { return QString(); });
        QVERIFY(!f.files.openDocument(Cmd::OpenTextFile));
        QCOMPARE(f.dialogs.requests.size(), 2);
        // The trailing slash makes the path a folder with no file name proposed in it.
        QCOMPARE(f.dialogs.requests[0].path, QDir::toNativeSeparators(f.temp.path() + "/"));
        QCOMPARE(f.dialogs.requests[1].path, QString());
    }

    // A component opened from another folder is retitled into the project
    // folder; a file of its name there was never shown to the user, so its
    // save asks before replacing it.
    void aSaveAsksBeforeReplacingAFileItDidNotRead_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<Host::Answer>("answer");
        QTest::newRow("component from elsewhere over a same-named file, Yes")
            << "component" << true << Host::Answer::Yes;
        QTest::newRow("component from elsewhere over a same-named file, No")
            << "component" << true << Host::Answer::No;
        QTest::newRow("added from the browser, saved later, No")
            << "adopted" << true << Host::Answer::No;
        QTest::newRow("component from elsewhere, nothing of its name there")
            << "no file there" << false << Host::Answer::Yes;
        QTest::newRow("its own file") << "own file" << false << Host::Answer::Yes;
        QTest::newRow("its own file, named another way")
            << "own file, other spelling" << false << Host::Answer::Yes;
        QTest::newRow("a file chosen in Save As was asked about there")
            << "save as" << false << Host::Answer::Yes;
    }
    // The ways to reach the same caption differ in whether the document has read the file there.
    // With nop in the file from elsewhere and mine in the project's, the bytes at the end tell
    // which content won.
    void aSaveAsksBeforeReplacingAFileItDidNotRead()
    {
        QFETCH(QString, how);
        QFETCH(bool, asked);
        QFETCH(Host::Answer, answer);
        Fixture f;
        const QString theirs = f.path("elsewhere/part.asm");
        const QString there = f.project("part.asm");
        putFile(theirs, "\tnop\r\n");
        if (how != "no file there")
            putFile(there, "\tmine\r\n");
        // Queued in the rows that expect no question as well; there the message count shows that
        // it went unused.
        f.host.answers << answer;

        DocumentWindow* window = nullptr;
        if (how == "component" || how == "no file there") {
            f.dialogs.answers << theirs;
            window = f.files.openDocument(Cmd::OpenSourceComponent);
        } else if (how == "adopted") {
            // Opening with the component flag does not copy; adopting then changes the caption and
            // asks nothing. The question belongs to the first write, here by Save All.
            window = f.files.openDocumentFile(theirs, "part.asm", DocumentKind::Asm, 0, true);
            QVERIFY(window);
            QVERIFY(f.files.adoptIntoProjectFolder(*window, "part.asm"));
            QVERIFY(f.host.messages.isEmpty());
            f.files.saveAllDocuments();
        } else if (how.startsWith("own file")) {
            // The longer path leads through elsewhere and back to the same file, so a plain
            // comparison of strings would take it for another one and ask.
            const QString opened =
                how == "own file" ? there : f.path("elsewhere/../proj/./part.asm");
            window = f.files.openDocumentFile(opened, "part.asm", DocumentKind::Asm, 0, true);
            QVERIFY(window);
            // Retitled to the plain spelling, it still names the file it was read from.
            if (opened != there)
                QVERIFY(f.files.adoptIntoProjectFolder(*window, "part.asm"));
            // Set to the same text as the file in elsewhere, so that one comparison at the end
            // serves for these rows too.
            window->setBytes("\tnop\r\n");
            window->setModified(true);
            f.files.saveDocument(*window);
        } else if (how == "save as") {
            window = f.files.openDocumentFile(theirs, "part.asm", DocumentKind::Asm, 0, false);
            QVERIFY(window);
            // The file dialog itself confirms replacing a file, so the host must not ask a second
            // time.
            f.dialogs.answers << there;
            QVERIFY(f.files.saveDocumentAs(*window));
        }
        QVERIFY(window);

        // The file is replaced when no question was due or the answer was Yes. A No leaves mine in
        // the file and the document modified, with its caption already in the project folder.
        const bool replaced = !asked || answer == Host::Answer::Yes;
        QCOMPARE(f.host.messages.size(), asked ? 1 : 0);
        if (asked) {
            const RecordingHost::Message& m = f.host.messages[0];
            QCOMPARE(m.buttons, Host::Buttons::YesNo);
            QCOMPARE(m.icon, Host::Icon::Question);
            QVERIFY2(m.text.contains(there), qPrintable(m.text));
        }
        QCOMPARE(fileBytes(there), replaced ? QByteArray("\tnop\r\n") : QByteArray("\tmine\r\n"));
        QCOMPARE(fileBytes(theirs), QByteArray("\tnop\r\n"));
        QCOMPARE(window->isModified(), !replaced);
        QCOMPARE(window->caption(), there);
        if (!replaced) {
            QVERIFY2(f.host.printed.contains(
                         "Not saved, the file there was kept as it was: " + there.toLatin1()),
                f.host.printed.constData());
            return;
        }
        // Once written, the file is the document's own: later saves ask nothing.
        window->setBytes("\tlda #2\r\n");
        window->setModified(true);
        f.files.saveDocument(*window);
        QCOMPARE(fileBytes(there), QByteArray("\tlda #2\r\n"));
        QCOMPARE(f.host.messages.size(), asked ? 1 : 0);
    }

    // Someone else wrote the document's file after it was read: another
    // program, or another window on the same file saved first. A save point
    // puts nothing of an unchanged document over that, and a changed one asks.
    void aFileChangedOnDiskIsNotWrittenOverUnasked_data()
    {
        QTest::addColumn<QString>("change"); // what happened to the file meanwhile
        QTest::addColumn<bool>("edited"); // the document was changed too
        QTest::addColumn<QString>("save");
        QTest::addColumn<Host::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QByteArray>("after"); // the file afterwards
        const QByteArray read = "\tnop\r\n";
        const QByteArray theirs = "\tlda #theirs\r\n";
        const QByteArray mine = "\tsta mine\r\n";
        QTest::newRow("nothing happened, Save All")
            << "none" << false << "save all" << Host::Answer::Yes << false << read;
        QTest::newRow("another program wrote it, unchanged here, Save All")
            << "program" << false << "save all" << Host::Answer::Yes << false << theirs;
        // The other window's save is itself a change on disk for this one. Being unchanged, this
        // document is passed over and the newer text stays.
        QTest::newRow("another window on it saved first, unchanged here, Save All")
            << "window" << false << "save all" << Host::Answer::Yes << false << theirs;
        QTest::newRow("another program wrote it, changed here, Save All, No")
            << "program" << true << "save all" << Host::Answer::No << true << theirs;
        QTest::newRow("another program wrote it, changed here, Save File, Yes")
            << "program" << true << "save file" << Host::Answer::Yes << true << mine;
        // Save File writes even an unchanged document and so has to ask, where Save All passes it
        // by in silence.
        QTest::newRow("another program wrote it, unchanged here, Save File, No")
            << "program" << false << "save file" << Host::Answer::No << true << theirs;
        // With the file gone there is nothing to lose, so it is written anew without a question.
        QTest::newRow("removed, changed here, Save File")
            << "removed" << true << "save file" << Host::Answer::Yes << false << mine;
    }
    void aFileChangedOnDiskIsNotWrittenOverUnasked()
    {
        QFETCH(QString, change);
        QFETCH(bool, edited);
        QFETCH(QString, save);
        QFETCH(Host::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(QByteArray, after);
        Fixture f;
        const QString path = f.project("part.asm");
        putFile(path, "\tnop\r\n");
        // Tab order: the other window first, so that Save All writes it first.
        DocumentWindow* other = nullptr;
        if (change == "window")
            other = f.files.openDocumentFile(path, "part.asm", DocumentKind::Asm, 0, false);
        DocumentWindow* window =
            f.files.openDocumentFile(path, "part.asm", DocumentKind::Asm, 0, false);
        QVERIFY(window);
        // The change comes after the window has read the file; done earlier, it would simply be
        // what the document holds.
        if (change == "program")
            putFile(path, "\tlda #theirs\r\n");
        else if (change == "removed")
            QVERIFY(QFile::remove(path));
        if (other) {
            other->setBytes("\tlda #theirs\r\n");
            other->setModified(true);
        }
        if (edited) {
            window->setBytes("\tsta mine\r\n");
            window->setModified(true);
        }
        f.host.answers << answer;
        if (save == "save all")
            f.files.saveAllDocuments();
        else
            f.files.saveDocument(*window);

        QCOMPARE(f.host.messages.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY2(f.host.messages[0].text.contains("changed on disk"),
                qPrintable(f.host.messages[0].text));
        QCOMPARE(fileBytes(path), after);
        // Still modified only where an edit did not reach the file: for an edited document, No
        // leaves theirs there and the flag set, while Yes writes mine and clears it.
        QCOMPARE(window->isModified(), edited && after != "\tsta mine\r\n");
    }

    void openDialogs_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("tabText");
        QTest::newRow("source file")
            << int(Cmd::OpenSourceFile) << "Open Source Code File" << DocumentKind::Asm << "f.src";
        QTest::newRow("binary file")
            << int(Cmd::OpenBinaryFile) << "Open Binary File" << DocumentKind::Hex << "f.src";
        QTest::newRow("text file")
            << int(Cmd::OpenTextFile) << "Open Text File" << DocumentKind::Text << "f.src";
        QTest::newRow("source component")
            << int(Cmd::OpenSourceComponent) << "Open Source Code Component" << DocumentKind::Asm
            << "* f.src";
        QTest::newRow("binary component")
            << int(Cmd::OpenBinaryComponent) << "Open Binary Component" << DocumentKind::Hex
            << "* f.src";
        QTest::newRow("text component") << int(Cmd::OpenTextComponent) << "Open Text Component"
                                        << DocumentKind::Text << "* f.src";
    }
    // Runs the same command twice, first cancelled and then answered, and holds both requests to
    // the same title, filters, owner and starting path.
    void openDialogs()
    {
        QFETCH(int, command);
        QFETCH(QString, title);
        QFETCH(DocumentKind, kind);
        QFETCH(QString, tabText);
        Fixture f;
        // f.src lies in the project folder already, so the component commands have nothing to copy
        // and open the file where it is.
        const QString path = f.project("f.src");
        putFile(path, "\tnop\r\n");
        f.files.setOpenDialogPath(f.project("last.asm"));

        // Cancel: nothing opens.
        QVERIFY(!f.files.openDocument(command));
        QCOMPARE(f.windowCount(), 0);

        f.dialogs.answers << path;
        DocumentWindow* window = f.files.openDocument(command);
        QVERIFY(window);
        QCOMPARE(window->kind(), kind);
        QCOMPARE(f.tabText(window), tabText);
        QCOMPARE(window->bytes(), QByteArray("\tnop\r\n"));
        QCOMPARE(f.dialogs.requests.size(), 2);
        // Both requests start at last.asm: a cancelled dialog leaves the remembered path alone,
        // and the chosen file replaces it after the second.
        for (const AnsweredFileDialogs::Request& request : f.dialogs.requests) {
            QCOMPARE(request.kind, AnsweredFileDialogs::Request::Kind::Open);
            QCOMPARE(request.title, title);
            QCOMPARE(request.filters, openFilters(kind));
            QCOMPARE(request.owner, &f.frame);
            QCOMPARE(request.path, f.project("last.asm"));
        }
        // The next dialog starts with the file chosen last.
        QCOMPARE(f.files.openDialogPath(), path);
        QVERIFY(f.host.messages.isEmpty());
    }

    void openingFiles_data()
    {
        QTest::addColumn<QString>("file"); // "" = none there
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("missing file makes no window") << "" << DocumentKind::Asm << false;
        QTest::newRow("folder makes no window") << "/" << DocumentKind::Text << false;
        QTest::newRow("missing disassembly makes no window") << "" << DocumentKind::Dasm << false;
        QTest::newRow("zero bytes, source") << "empty" << DocumentKind::Asm << true;
        QTest::newRow("zero bytes, binary") << "empty" << DocumentKind::Hex << true;
        QTest::newRow("zero bytes, disassembly") << "empty" << DocumentKind::Dasm << true;
    }
    // A path that cannot be read as a file gives a null window and no message, while an empty file
    // is a document like others. The null case returns before the window is used.
    void openingFiles()
    {
        QFETCH(QString, file);
        QFETCH(DocumentKind, kind);
        QFETCH(bool, opens);
        Fixture f;
        // The path names nothing unless the row makes a file there or points it at the folder
        // instead.
        QString path = f.path("elsewhere/none");
        if (file == "/")
            path = f.path("elsewhere");
        else if (file == "empty")
            putFile(path, QByteArray());
        else if (file == "data")
            putFile(path, "grid");

        DocumentWindow* window = f.files.openDocumentFile(path, "none", kind, 0, false);
        QCOMPARE(window != nullptr, opens);
        QCOMPARE(f.windowCount(), opens ? 1 : 0);
        QVERIFY(f.host.messages.isEmpty());
        if (!window)
            return;
        QCOMPARE(window->kind(), kind);
        QCOMPARE(window->bytes(), QByteArray());
        QVERIFY(!window->isModified());
    }

    void aReadOnlyTextIsNotWrittenBack()
    {
        Fixture f;
        const QString path = f.path("elsewhere/greeting.txt");
        putFile(path, "hello\r\n");
        // Style flags are combined with | and passed as the fourth argument; kReadOnly is the one
        // that keeps saves away from the file.
        const int greetingStyle = EditorControl::kReadOnly | EditorControl::kNoLineNumbers;
        DocumentWindow* window =
            f.files.openDocumentFile(path, "Greeting", DocumentKind::Text, greetingStyle, false);
        QVERIFY(window->editorControl()->isReadOnly());
        // Changed on disk meanwhile: a write would show.
        putFile(path, "changed");
        f.files.saveAllDocuments();
        f.files.saveDocument(*window);
        QCOMPARE(fileBytes(path), QByteArray("changed"));
        // A copy is still written where the user asks for one.
        f.dialogs.answers << f.path("elsewhere/copy.txt");
        // The copy holds hello, the text the document has read, not what the file on disk has
        // become.
        QVERIFY(f.files.saveDocumentAs(*window));
        QCOMPARE(fileBytes(f.path("elsewhere/copy.txt")), QByteArray("hello\r\n"));
        QVERIFY(f.host.messages.isEmpty());
    }

    void aFileOpenedTwiceGetsTwoWindows()
    {
        Fixture f;
        putFile(f.project("twice.txt"), "x");
        const QString path = f.project("twice.txt");
        DocumentWindow* one =
            f.files.openDocumentFile(path, "twice.txt", DocumentKind::Text, 0, false);
        DocumentWindow* two =
            f.files.openDocumentFile(path, "twice.txt", DocumentKind::Text, 0, false);
        // Opening does not look for a window already showing the path. The test with two windows
        // on one changed file relies on this.
        QVERIFY(one && two && one != two);
        QCOMPARE(f.windowCount(), 2);
    }

    void theClosePromptsYesSavesTheDocument()
    {
        Fixture f;
        putFile(f.project("close.asm"), "old");
        DocumentWindow* window = f.files.openDocumentFile(
            f.project("close.asm"), "close.asm", DocumentKind::Asm, 0, false);
        window->setBytes("new");
        window->setModified(true);
        f.host.answers << Host::Answer::Yes;
        // Closing a modified document asks; Yes saves it and lets the close go on, which the true
        // result reports. The file is checked and not the window, which may be gone by then.
        QVERIFY(f.documents.requestClose(window->id()));
        QCOMPARE(fileBytes(f.project("close.asm")), QByteArray("new"));
    }

    void saveFileCommandsWorkOnTheActiveDocument()
    {
        Fixture f;
        // No document: nothing to do, nothing asked.
        QVERIFY(f.files.perform(Cmd::SaveFile));
        QVERIFY(f.files.perform(Cmd::SaveFileAs));
        QVERIFY(f.dialogs.requests.isEmpty());
        QVERIFY(f.host.messages.isEmpty());

        putFile(f.project("a.txt"), "a");
        putFile(f.project("b.txt"), "b");
        DocumentWindow* a =
            f.files.openDocumentFile(f.project("a.txt"), "a.txt", DocumentKind::Text, 0, false);
        DocumentWindow* b =
            f.files.openDocumentFile(f.project("b.txt"), "b.txt", DocumentKind::Text, 0, false);
        a->setBytes("A");
        b->setBytes("B");
        // b was opened last, so a is activated to show that Save File goes by the active document
        // and not by the newest.
        f.documents.activate(a->id());
        QVERIFY(f.files.perform(Cmd::SaveFile));
        QCOMPARE(fileBytes(f.project("a.txt")), QByteArray("A"));
        QCOMPARE(fileBytes(f.project("b.txt")), QByteArray("b"));
        // Save File leaves its caption for the next open dialog.
        QCOMPARE(f.files.openDialogPath(), f.project("a.txt"));

        f.dialogs.answers << f.project("c.txt");
        QVERIFY(f.files.perform(Cmd::SaveFileAs));
        QCOMPARE(a->caption(), f.project("c.txt"));

        QVERIFY(!f.files.perform(Cmd::SaveAll));
        QVERIFY(!f.files.perform(Cmd::Undo));
        for (int command : DocumentFiles::commands())
            QVERIFY(command != Cmd::SaveAll);
    }

    void qtDialogsShowTheFiltersAndProposal()
    {
        QTemporaryDir temp;
        QFileDialog open;
        // Qt's own dialog is asked for because a native one has no child widgets to search, and
        // fileTypeCombo is a widget inside Qt's.
        open.setOption(QFileDialog::DontUseNativeDialog);
        QtFileDialogs::configureOpenDialog(
            open, "Open Binary File", temp.filePath("last.bin"), openFilters(DocumentKind::Hex));
        QCOMPARE(open.windowTitle(), QString("Open Binary File"));
        QCOMPARE(open.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(open.directory().absolutePath(), QDir(temp.path()).absolutePath());
        auto* types = open.findChild<QComboBox*>("fileTypeCombo");
        QVERIFY(types);
        QStringList shown;
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
        QStringList descriptions;
        for (const FileFilter& filter : openFilters(DocumentKind::Hex))
            descriptions << filter.description;
        // The combo box shows the descriptions alone, in the order of the filters, with the first
        // one selected.
        QCOMPARE(shown, descriptions);
        QCOMPARE(types->currentIndex(), 0);

        // "*.*" also lists files without an extension.
        QCOMPARE(qtNameFilters({{"All Files (*.*)", "*.*"}, {"ROM File (*.rom)", "*.rom"}}),
            (QStringList{"All Files (*.*) (*)", "ROM File (*.rom) (*.rom)"}));

        QFileDialog save;
        save.setOption(QFileDialog::DontUseNativeDialog);
        QtFileDialogs::configureSaveDialog(save, "(untitled)", temp.path());
        QCOMPARE(save.acceptMode(), QFileDialog::AcceptSave);
        // The dialog has to ask about an existing file itself, since a save under a name chosen
        // here puts no further question.
        QVERIFY(!save.testOption(QFileDialog::DontConfirmOverwrite));
        QCOMPARE(save.directory().absolutePath(), QDir(temp.path()).absolutePath());
        // The placeholder has no folder, so it is placed in the one passed as the third argument.
        QCOMPARE(save.selectedFiles(), QStringList{QDir(temp.path()).filePath("(untitled)")});

        // A caption with its own folder starts there, not in the project folder.
        QDir(temp.path()).mkpath("other");
        QFileDialog elsewhere;
        elsewhere.setOption(QFileDialog::DontUseNativeDialog);
        QtFileDialogs::configureSaveDialog(
            elsewhere, QDir::toNativeSeparators(temp.filePath("other/a.asm")), temp.path());
        QCOMPARE(elsewhere.directory().absolutePath(), QDir(temp.filePath("other")).absolutePath());
    }
};

// The fixture shows real widgets, so the tests need the QApplication that QTEST_MAIN creates
// before it runs the slots.
QTEST_MAIN(DocumentFilesTest)
#include "test_documentfiles.moc"
