/*
 * Makes the program's writers fail on purpose and checks that the file being written keeps its
 * bytes, that no new file is left behind and that the user hears of it in the expected way.
 * caseFor() prepares one writer and returns a Case with the file at stake, the action that writes
 * it and the form of the report. The table-driven test then takes a snapshot of the program
 * folder, sets the save fault, runs the action, clears the fault and compares. The fault is not
 * tied to a session, so it has to be cleared before later saves that should succeed. Two further
 * tests cover the question before replacing a file and repeated failures of the settings file.
 */
#include "idesession.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <app/build/sourceprocessordialog.h>
#include <app/disasm/disassemblerview.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <app/project/projectlifecycle.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/build/assemblerprofiles.h>
#include <core/emulator/emulatorini.h>
#include <core/files/safesave.h>
#include <core/settings/inifile.h>
#include <core/shell/commandids.h>
#include <core/shell/programstate.h>
#include <functional>

namespace {

// Every writer of the program, each driven the way the user reaches it.
enum class Writer {
    // A new value needs a branch in caseFor() and a row in aFaultHalfWayLosesNothing_data().
    // Without the branch caseFor() returns an empty Case, which the test rejects by its empty file
    // name before calling write.
    SourceDocument,
    TextDocument,
    BinaryDocument,
    DisassemblyDocument,
    ProjectFile,
    SettingsFile,
    AssemblerProfile,
    BareAssemblerProfile,
    EmulatorSystemFile,
    // Shares its write action with EmulatorSystemFile; the two differ only in which of the files
    // the fault is aimed at.
    EmulatorSystemBackup,
    ExportedSource,
};

// InABox expects exactly one message box, InTheReadout expects printed text and no box. Nothing
// only demands that no box appears; the readout is not looked at.
enum class Told { InABox, InTheReadout, Nothing };

// The started program on a copy of the example project, the assemblers
// and the catalogue, with answered dialogs.
// Each row drives one of the program's own writers, which is what it is about.
struct Program : IdeSession {
    // Member initialisers run after the IdeSession base is built and before the constructor body,
    // so home() can be used here and the project is in place before start() opens it.
    QString folder = copyExample(home());
    // Another name for the session's own dialogs: an answer queued here is the one the program
    // gets.
    AnsweredFileDialogs& dialogs = fileDialogs;

    Program()
    {
        copyCatalogue(home());
        copyAssemblers(home());
        start(folder + "/Example.zph");
        QApplication::setActiveWindow(mainWindow());
    }
    // Captions are compared by their end, so a bare file name finds a window whose caption is a
    // full path. The first match wins. A null result passes through modified() and documentCase()
    // and ends as an empty file name, which the test reports.
    DocumentWindow* document(const QString& name) const
    {
        for (DocumentWindow* window : windows())
            if (window->caption().endsWith(name))
                return window;
        return nullptr;
    }
    // Every file under the program folder (the project is in it) with its bytes.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        // Hidden and system files are listed too, so a temporary file whose name starts with a dot
        // would not go unnoticed.
        QDirIterator it(
            home(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files.insert(QDir(home()).relativeFilePath(file), fileBytes(file));
        }
        return files;
    }
};

// What one row writes and how the user hears of a failure.
struct Case {
    QString file; // the file that must stay as it was
    Told told = Told::InABox;
    // Runs after the snapshot and with the fault set, so whatever merely prepares the case belongs
    // in caseFor() and not in here.
    std::function<void()> write;
    // The default does nothing, so the test can call it without asking; calling an empty
    // std::function would throw.
    std::function<void()> afterwards = [] {}; // checks of the writer's own state
};

DocumentWindow* modified(DocumentWindow* window, const QByteArray& bytes)
{
    if (!window)
        return nullptr;
    // The window is marked modified by hand after its bytes are replaced, because documentCase()
    // later checks that the mark survives the failed save.
    window->setBytes(bytes);
    window->setModified(true);
    return window;
}

// The caption serves as the path of the file at stake. The lambdas hold a reference to the program
// and a bare window pointer, so the Case must not outlive either.
Case documentCase(Program& p, DocumentWindow* window)
{
    Case c;
    c.file = window ? window->caption() : QString();
    c.write = [&p, window] { p.ide().files().saveDocument(*window); };
    c.afterwards = [window] {
        QVERIFY2(window->isModified(), "a document not saved stays modified");
    };
    return c;
}

DocumentWindow* disassembly(Program& p)
{
    DocumentWindow* window = p.newWindow(p.path("work.dsm"), DocumentKind::Dasm, "work.dsm");
    putFile(p.path("prog.bin"), QByteArray::fromHex("8601a7805a26fbbdc00039"));
    // The import command asks for a file while it runs, so the answer has to be queued before the
    // signal is emitted.
    p.dialogs.answers << p.path("prog.bin");
    emit window->commandTriggered(Cmd::ImportBinaryToDisassembler);
    return window;
}

Case caseFor(Writer writer, Program& p)
{
    // 9 bytes repeated 50 times make 450, far more than the 10 the fault is given as afterBytes.
    const QByteArray longText = QByteArray("\tlda #1\r\n").repeated(50);
    switch (writer) {
    case Writer::SourceDocument:
        return documentCase(p, modified(p.document("hello.asm"), longText));
    case Writer::TextDocument: return documentCase(p, modified(p.document("notes.txt"), longText));
    case Writer::BinaryDocument: {
        // Old and new content differ in length, 300 against 600 bytes, and in every byte, so a
        // partly replaced file cannot compare equal to the old one.
        putFile(p.folder + "/rom.bin", QByteArray(300, '\x7e'));
        DocumentWindow* window = p.openFile(p.folder + "/rom.bin", DocumentKind::Hex);
        return documentCase(p, modified(window, QByteArray(600, '\x12')));
    }
    case Writer::DisassemblyDocument: {
        DocumentWindow* window = disassembly(p);
        // This save runs without a fault and puts a first version on disk before the snapshot. The
        // comment changed next makes the second save, the failing one, differ from it.
        p.ide().files().saveDocument(*window);
        auto* grid = static_cast<DisassemblerView*>(window->control());
        grid->model().setData(grid->model().index(0, DisassemblyModel::Comment), "changed");
        window->setModified(true);
        return documentCase(p, window);
    }
    case Writer::ProjectFile: {
        Case c;
        c.file = p.folder + "/Example.zph";
        c.write = [&p] {
            p.ide().project().profile().author = "someone else";
            p.run(Cmd::SaveAll);
        };
        return c;
    }
    case Writer::SettingsFile: {
        Case c;
        c.file = p.path("zephra.ini");
        c.told = Told::InTheReadout;
        c.write = [&p] {
            p.ide().state().settings.backup_timer = 3;
            p.ide().writeIni();
        };
        return c;
    }
    case Writer::AssemblerProfile: {
        Case c;
        // A copy taken before the dialog changes anything. The check afterwards needs the old
        // name: when the file could not be written, the profile in memory must not take the new
        // title either.
        const AssemblerProfile profile = p.ide().state().profiles.slot(1);
        c.file = profile.folder + "/zephraconfig.ini";
        c.write = [&p] {
            // The dialog is never executed; its field and Ok button are driven directly, so no
            // nested event loop is needed.
            SourceProcessorDialog dialog(p.ide().state(), 1, p.dialogs, p.host);
            dialog.edit(SourceProcessorId::Title)->setText("A title long enough to be cut");
            dialog.button(SourceProcessorId::Ok)->click();
        };
        c.afterwards = [&p, profile] {
            QCOMPARE(p.ide().state().profiles.slot(1).asm_formal_name, profile.asm_formal_name);
        };
        return c;
    }
    case Writer::BareAssemblerProfile: {
        // A folder without a profile file gets one named after it.
        Case c;
        // Only the folder is made. The file does not exist before the write, so here "as it was"
        // means still absent afterwards.
        QDir().mkpath(p.path("More/Bare"));
        c.file = p.path("More/Bare/zephraconfig.ini");
        c.told = Told::Nothing;
        c.write = [&p] {
            AssemblerProfiles profiles;
            profiles.addAssemblers(p.path("More"), p.host);
            // The profile must be usable in memory under its folder's name even though its file
            // could not be written.
            QCOMPARE(profiles.slot(1).asm_name, QString("Bare"));
        };
        return c;
    }
    case Writer::EmulatorSystemFile:
    case Writer::EmulatorSystemBackup: {
        Case c;
        QDir().mkpath(p.path("ini"));
        // Both files exist beforehand, so each of the two rows has old content to lose. A failure
        // on either one must make configureEmulatorIni() return false.
        putFile(p.path("ini/coco3h.ini"), "floppydisk1 old.dsk\r\nthrottle 1\r\n");
        putFile(p.path("ini/coco3h.ini_bak"), "an older backup\r\n");
        c.file =
            p.path(writer == Writer::EmulatorSystemFile ? "ini/coco3h.ini" : "ini/coco3h.ini_bak");
        c.told = Told::InTheReadout;
        c.write = [&p] { QVERIFY(!configureEmulatorIni(p.path("ini"), "coco3h", p.host, '/')); };
        return c;
    }
    case Writer::ExportedSource: {
        Case c;
        // The export needs a disassembly with imported code; the window itself is not used
        // further, as the command is triggered through its action.
        disassembly(p);
        c.file = p.path("prog.asm");
        putFile(c.file, "\t; exported before\r\n");
        // The path is captured as a copy because c is a local variable that is gone when the
        // lambda runs.
        c.write = [&p, file = c.file] {
            p.dialogs.answers << file;
            p.action(Cmd::ExportDisassemblerToHolmac)->trigger();
        };
        return c;
    }
    }
    return {};
}

} // namespace

// QTest columns hold their values as metatypes. The macro has to stand at global scope, which is
// why it comes after the unnamed namespace.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(SaveFault::Stage)

// A full disk or a failing write in the middle of any save leaves the file
// that was there as it was, no temporary file beside it, and the user told
// which file could not be written and why.
class SaveFaultsTest : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after each test function and data row, also when a failed check returned
    // early between setting and clearing the fault.
    void cleanup() { setSaveFault(std::nullopt); }

    void aFaultHalfWayLosesNothing_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<SaveFault::Stage>("stage");
        const QList<QPair<const char*, Writer>> writers{
            {"source document", Writer::SourceDocument},
            {"text document", Writer::TextDocument},
            {"binary document", Writer::BinaryDocument},
            {"disassembly document", Writer::DisassemblyDocument},
            {"project file", Writer::ProjectFile},
            {"settings file", Writer::SettingsFile},
            {"assembler profile", Writer::AssemblerProfile},
            {"profile of a bare assembler folder", Writer::BareAssemblerProfile},
            {"emulator system file", Writer::EmulatorSystemFile},
            {"emulator system backup", Writer::EmulatorSystemBackup},
            {"exported disassembly source", Writer::ExportedSource},
        };
        // Each writer gets one row per stage: 11 writers and 2 stages make 22 rows.
        for (const auto& [name, writer] : writers) {
            QTest::addRow("%s: disk full half way", name) << writer << SaveFault::Stage::Writing;
            QTest::addRow("%s: disk full at the last step", name)
                << writer << SaveFault::Stage::Commit;
        }
    }
    void aFaultHalfWayLosesNothing()
    {
        QFETCH(Writer, writer);
        QFETCH(SaveFault::Stage, stage);
        // Declared before the Case, so it is destroyed after it; the Case's lambdas refer to it.
        Program p;
        Case c = caseFor(writer, p);
        QVERIFY(!c.file.isEmpty());
        const QMap<QString, QByteArray> before = p.snapshot();
        const bool existed = QFile::exists(c.file);
        // Start-up and caseFor() may have left messages of their own. Once cleared, what is found
        // later comes from the failing write.
        p.host.messages.clear();
        p.host.printed.clear();

        SaveFault fault;
        fault.stage = stage;
        fault.afterBytes = 10;
        // Only the bare name is given, which tells apart files written by one action, such as
        // coco3h.ini and coco3h.ini_bak.
        fault.fileName = QFileInfo(c.file).fileName();
        setSaveFault(fault);
        c.write();
        setSaveFault(std::nullopt);

        // Nothing lost and nothing left over: every file as it was, the one
        // being written included, and no file added.
        const QMap<QString, QByteArray> after = p.snapshot();
        const QString relative = QDir(p.home()).relativeFilePath(c.file);
        // For the bare assembler folder both sides are false: a failed first write must not create
        // the file. The next comparison then holds as well, since value() gives empty bytes for a
        // missing key.
        QCOMPARE(after.contains(relative), existed);
        QCOMPARE(after.value(relative), before.value(relative));
        // Only names are compared in this loop; bytes are compared for the file at stake alone.
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            QVERIFY2(before.contains(it.key()) || it.key() == "ini/coco3h.ini_bak",
                qPrintable("left behind: " + it.key()));

        const QString shown = QDir::toNativeSeparators(c.file);
        switch (c.told) {
        case Told::InABox: {
            QCOMPARE(p.host.messages.size(), 1);
            const QString text = p.host.messages[0].text;
            QVERIFY2(text.contains(shown), qPrintable(text));
            QVERIFY2(text.contains("No space left on device"), qPrintable(text));
            QCOMPARE(p.host.messages[0].icon, Host::Icon::Exclamation);
            break;
        }
        case Told::InTheReadout: {
            const QString printed = QString::fromLatin1(p.host.printed);
            QVERIFY2(printed.contains(shown) && printed.contains("No space left on device"),
                qPrintable(printed));
            QVERIFY(p.host.messages.isEmpty());
            break;
        }
        case Told::Nothing: QVERIFY(p.host.messages.isEmpty()); break;
        }
        // A check that fails inside the lambda leaves only the lambda, but QTest still records the
        // failure for this row.
        c.afterwards();
    }

    // The question before a save replaces a file the document was not read
    // from is a real Yes/No box naming the file; No keeps the file.
    void theQuestionBeforeReplacingIsARealBox()
    {
        // A plain session instead of Program, whose constructor already starts the program: real
        // message boxes have to be chosen before start().
        IdeSession s;
        copyCatalogue(s.home());
        const QString folder = copyExample(s.home());
        QDir().mkpath(s.path("elsewhere"));
        // The same file name as a source of the project but in another folder, so that opening it
        // as a source component leads to the question.
        putFile(s.path("elsewhere/hello.asm"), "\tnop\r\n");
        const QByteArray kept = fileBytes(folder + "/hello.asm");
        s.useRealMessageBoxes();
        QVERIFY(s.start(folder + "/Example.zph"));
        QString shown;
        QStringList buttons;
        // Queued before the open call, which blocks while the box is up; the timer then fires
        // inside the box's own event loop. If no box is active it returns, and the check of the
        // empty text fails.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown = box->text();
            for (QAbstractButton* button : box->buttons())
                buttons << button->text().remove('&');
            saveScreenshot(*box, "replace-question");
            box->button(QMessageBox::No)->click();
        });
        DocumentWindow* window =
            s.openFileThroughDialog(s.path("elsewhere/hello.asm"), Cmd::OpenSourceComponent);
        QVERIFY(window);
        QVERIFY2(
            shown.contains(QDir::toNativeSeparators(folder + "/hello.asm")), qPrintable(shown));
        // The order of the buttons depends on the platform's style, so it is sorted away.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"No", "Yes"}));
        QCOMPARE(fileBytes(folder + "/hello.asm"), kept);
        // The document was not saved after No, so it still counts as modified. The loop then
        // clears the mark on the open windows, leaving nothing unsaved to ask about at the end.
        QVERIFY(window->isModified());
        for (DocumentWindow* open : s.windows())
            open->setModified(false);
    }

    // Told once: a settings file that cannot be written is not said again at
    // every save point, and said again after it was written once.
    void aSettingsFileThatCannotBeWrittenIsToldOnce()
    {
        Program p;
        p.host.printed.clear();
        SaveFault fault;
        fault.fileName = "zephra.ini";
        setSaveFault(fault);
        p.ide().writeIni();
        // Two failures in a row must give one report.
        p.ide().writeIni();
        QCOMPARE(p.host.printed.count("could not be saved"), 1);
        setSaveFault(std::nullopt);
        // The successful write ends the silence, so the next failure is reported again and the
        // total becomes 2. Without it the count would stay at 1.
        p.ide().writeIni();
        setSaveFault(fault);
        p.ide().writeIni();
        QCOMPARE(p.host.printed.count("could not be saved"), 2);
    }
};

QTEST_MAIN(SaveFaultsTest)
#include "test_savefaults.moc"
