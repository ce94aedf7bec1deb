/*
 * Tests the dialog that edits one assembler profile, from opening it on the panel's selection to
 * writing the profile back. The Assemblers fixture puts two profile folders on disk and loads them
 * into a ProgramState. The dialog shows one slot in its edits; OK writes the profile file and
 * updates the slot and two switches, while Cancel leaves them alone. Messages and file pickers go
 * to objects that record requests or hold prepared answers. A modal run needs whenDialogOpens
 * called first, because the opening call does not return until the dialog closes.
 */
#include "idesession.h"
#include "recordinghost.h"
#include "screenshots.h"
#include "testfiles.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <app/build/sourceprocessordialog.h>
#include <app/files/filedialogs.h>
#include <app/project/leftpanel.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/build/assemblerprofiles.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>

namespace Id = SourceProcessorId;

namespace {

// Every edit of the dialog and the profile field it shows.
struct FieldCase {
    int id;
    // A pointer to member, so a loop over the table can read the matching field of any profile
    // with `slot.*f.field`.
    QString AssemblerProfile::*field;
};
// The position in the table matters to okStoresEveryField, which numbers its texts in this order:
// Rom128k is the 22nd entry and gets "-v22 x". A row put in before it changes the text expected in
// the file.
const FieldCase kFields[] = {
    {Id::ProgramPath, &AssemblerProfile::asm_path},
    {Id::Title, &AssemblerProfile::asm_formal_name},
    {Id::CommandLine, &AssemblerProfile::asm_format},
    {Id::ListingOn, &AssemblerProfile::asm_listing_on},
    {Id::ListingOff, &AssemblerProfile::asm_listing_off},
    {Id::SymbolsOn, &AssemblerProfile::asm_symbolslisting_on},
    {Id::SymbolsOff, &AssemblerProfile::asm_symbolslisting_off},
    {Id::QuietOn, &AssemblerProfile::asm_quiet_mode_on},
    {Id::QuietOff, &AssemblerProfile::asm_quiet_mode_off},
    {Id::DebugOn, &AssemblerProfile::asm_debug_mode_on},
    {Id::ReportErrors, &AssemblerProfile::asm_report_errors},
    {Id::MultiOrigin, &AssemblerProfile::asm_multi_record},
    {Id::OneOrigin, &AssemblerProfile::asm_single_record},
    {Id::Contiguous, &AssemblerProfile::asm_contiguous},
    {Id::SRecord, &AssemblerProfile::asm_srecord},
    {Id::Os9Module, &AssemblerProfile::asm_os9_output},
    {Id::Rom4k, &AssemblerProfile::asm_4k_rom},
    {Id::Rom8k, &AssemblerProfile::asm_8k_rom},
    {Id::Rom16k, &AssemblerProfile::asm_16k_rom},
    {Id::Rom32k, &AssemblerProfile::asm_32k_rom},
    {Id::Rom64k, &AssemblerProfile::asm_64k_rom},
    {Id::Rom128k, &AssemblerProfile::asm_128k_rom},
    {Id::Rom256k, &AssemblerProfile::asm_256k_rom},
};

// An assemblers folder with two profiles, "alpha" (full) and "beta" (a name only).
struct Assemblers {
    // Declared first and so destroyed last. The folder and its files are removed when it goes.
    QTemporaryDir dir;
    QString alpha;
    QString beta;
    ProgramState state;
    RecordingHost host;
    AnsweredFileDialogs dialogs;

    Assemblers()
    {
        alpha = dir.path() + "/alpha";
        beta = dir.path() + "/beta";
        QDir().mkpath(alpha);
        QDir().mkpath(beta);
        // A line holds a key, a tab and a quoted value. Two keys are here for the OK test:
        // linker_pathe, which is dropped when the file is written, and asm_error_pattern, which
        // has no edit in the dialog but must be kept.
        putFile(alpha + "/zephraconfig.ini",
            "asm_name\t\"Alpha\"\r\n"
            "asm_path\t\"alpha.exe\"\r\n"
            "asm_formal_name\t\"Alpha 6809 assembler\"\r\n"
            "asm_format\t\"alpha ${asm_options} ${asm_sourcefilename}\"\r\n"
            "asm_listing_on\t\"-l\"\r\n"
            "asm_contiguous\t\"-raw\"\r\n"
            "asm_quiet_mode_off\t\"-verbose\"\r\n"
            "asm_128k_rom\t\"-rom128\"\r\n"
            "linker_pathe\t\"link.exe\"\r\n"
            "asm_error_pattern\t\"^(?<line>\\d+): \"\r\n");
        putFile(beta + "/zephraconfig.ini", "asm_name\t\"Beta\"\r\n");
        state.settings.assemblers_path = dir.path();
        // Both folders and files must exist before this call, which reads them. Alpha becomes slot
        // 1 and beta slot 2; index 0 is the empty entry.
        state.profiles.addAssemblers(dir.path(), host);
    }
    QByteArray alphaFile() const { return fileBytes(alpha + "/zephraconfig.ini"); }
};

// Answers the modal dialog that is about to open, then lets the caller go on.
void whenDialogOpens(std::function<void(SourceProcessorDialog&)> answer)
{
    // The timer fires once the dialog's own event loop runs, while the caller is still blocked in
    // the call that opened it. For the same reason an answer may capture the caller's locals by
    // reference: they are alive until the dialog closes.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<SourceProcessorDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(*dialog);
        // An answer that merely looks at the dialog leaves it open. Cancel then closes it, or the
        // caller's opening call would not return.
        if (dialog->isVisible())
            dialog->button(Id::Cancel)->click();
    });
}

} // namespace

class SourceProcessorDialogTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheSelectedProfile_data()
    {
        QTest::addColumn<int>("selection");
        QTest::addColumn<QString>("title");
        // Index 0 and -1 name no profile, so both fall back to slot 1; index 2 is used as it
        // stands.
        QTest::newRow("empty entry edits profile 1") << 0 << "Configure Alpha";
        QTest::newRow("no selection edits profile 1") << -1 << "Configure Alpha";
        QTest::newRow("the selected profile") << 2 << "Configure Beta";
    }
    void opensOnTheSelectedProfile()
    {
        QFETCH(int, selection);
        QFETCH(QString, title);
        Assemblers a;
        LeftPanelModel panel;
        panel.setItems(LeftPanelId::Assembler, a.state.profiles.names());
        panel.setCurrentIndex(LeftPanelId::Assembler, selection);
        QString shown;
        whenDialogOpens([&](SourceProcessorDialog& d) { shown = d.windowTitle(); });
        // The answer just reads the title, so the helper clicks Cancel and the result is 2. OK
        // gives 1.
        QCOMPARE(SourceProcessorDialog::configure(a.state, panel, a.dialogs, a.host), 2);
        QCOMPARE(shown, title);
    }

    void showsEveryFieldAndBothSwitches()
    {
        Assemblers a;
        // The two switches get opposite values, so check boxes wired to each other's setting would
        // fail.
        a.state.settings.asm_debug_mode = true;
        a.state.settings.asm_export_errors = false;
        SourceProcessorDialog d(a.state, 1, a.dialogs, a.host);
        for (const FieldCase& f : kFields) {
            QCOMPARE(d.edit(f.id)->text(), a.state.profiles.slot(1).*f.field);
            QCOMPARE(d.edit(f.id)->cursorPosition(), 0); // a long value shows its start
        }
        QCOMPARE(d.edit(Id::QuietOff)->text(), QString("-verbose"));
        QVERIFY(d.checkBox(Id::DebugMode)->isChecked());
        QVERIFY(!d.checkBox(Id::ReportErrorsSwitch)->isChecked());
        QCOMPARE(
            d.checkBox(Id::DebugMode)->toolTip(), QString("Enable debug mode for this assembler"));
        QCOMPARE(
            d.checkBox(Id::ReportErrorsSwitch)->toolTip(), QString("Create an error report file"));
        // The tip repeats the whole command line, which may be longer than the edit can show.
        QCOMPARE(d.edit(Id::CommandLine)->toolTip(), a.state.profiles.slot(1).asm_format);
        QCOMPARE(d.button(Id::PickProgram)->text(), QString(" .. "));
        // A picture of the dialog on request, for looking at it.
        if (screenshotsWanted()) {
            d.show();
            saveScreenshot(d, "configure-assembler");
        }
    }

    // OK writes the file the next start reads back field for field, changes
    // the slot at once and stores both switches.
    void okStoresEveryField()
    {
        Assemblers a;
        SourceProcessorDialog d(a.state, 1, a.dialogs, a.host);
        // The counter gives each edit its own text, "-v1 x", "-v2 x" and so on, so two edits
        // stored in each other's field would be noticed.
        int n = 0;
        for (const FieldCase& f : kFields)
            d.edit(f.id)->setText(QString("-v%1 x").arg(++n));
        d.edit(Id::ProgramPath)->setText("bin/alpha2");
        d.checkBox(Id::DebugMode)->setChecked(true);
        d.checkBox(Id::ReportErrorsSwitch)->setChecked(false);
        d.button(Id::Ok)->click();
        QCOMPARE(d.result(), 1);
        QVERIFY(a.host.messages.isEmpty());

        const AssemblerProfile& slot = a.state.profiles.slot(1);
        QCOMPARE(slot.asm_path, QString("bin/alpha2"));
        // The module name has no edit of its own here. It follows from the program path:
        // "bin/alpha2" gives "alpha2", without the folder.
        QCOMPARE(slot.asm_module, QString("alpha2"));
        QVERIFY(a.state.settings.asm_debug_mode);
        QVERIFY(!a.state.settings.asm_export_errors);
        const QByteArray file = a.alphaFile();
        QVERIFY(file.startsWith("asm_name\t\"Alpha\"\r\nasm_path\t\"bin/alpha2\"\r\n"
                                "asm_module\t\"alpha2\"\r\n"));
        // The key is written with a capital K. The read-back further down checks that this
        // spelling reaches asm_128k_rom again.
        QVERIFY(file.contains("asm_128K_rom\t\"-v22 x\"\r\n"));
        QVERIFY(!file.contains("linker_pathe"));
        // The file is written anew and not patched, so a value without an edit has to be carried
        // over from the loaded profile or it would be lost here.
        QVERIFY(file.endsWith("asm_error_pattern\t\"^(?<line>\\d+): \"\r\n"));

        // A fresh set of profiles reads the folder, so the loop compares what is on disk with the
        // slot in memory.
        AssemblerProfiles again;
        again.addAssemblers(a.dir.path(), a.host);
        for (const FieldCase& f : kFields)
            QCOMPARE(again.slot(1).*f.field, slot.*f.field);
        QCOMPARE(again.slot(1).asm_name, QString("Alpha"));
    }

    // A folder without a profile file is an assembler named after it; its
    // file comes into being when the user confirms the profile, not before.
    void aFolderWithoutAProfileGetsItsFileOnOk()
    {
        Assemblers a;
        const QString gamma = a.dir.path() + "/gamma";
        QVERIFY(QDir().mkpath(gamma));
        // The same folder is read a second time into the same state. Gamma lands in slot 3, so
        // alpha and beta were not added twice.
        a.state.profiles.addAssemblers(a.dir.path(), a.host);
        QCOMPARE(a.state.profiles.slot(3).asm_name, QString("gamma"));
        {
            SourceProcessorDialog cancelled(a.state, 3, a.dialogs, a.host);
            cancelled.button(Id::Cancel)->click();
        }
        QVERIFY(!QFile::exists(gamma + "/zephraconfig.ini"));
        SourceProcessorDialog d(a.state, 3, a.dialogs, a.host);
        QCOMPARE(d.windowTitle(), QString("Configure gamma"));
        d.edit(Id::CommandLine)->setText("gamma ${asm_sourcefilename}");
        d.button(Id::Ok)->click();
        QVERIFY(a.host.messages.isEmpty());
        QVERIFY(fileBytes(gamma + "/zephraconfig.ini")
                    .startsWith("asm_name\t\"gamma\"\r\nasm_path\t\"\"\r\n"));
        AssemblerProfiles again;
        again.addAssemblers(a.dir.path(), a.host);
        QCOMPARE(again.slot(3).asm_format, QString("gamma ${asm_sourcefilename}"));
    }

    void cancelStoresNothing()
    {
        Assemblers a;
        const QByteArray before = a.alphaFile();
        // A copy and not a reference: a reference would follow any change to the slot, and the
        // comparison below could not fail.
        const AssemblerProfile slotBefore = a.state.profiles.slot(1);
        a.state.settings.asm_debug_mode = false;
        SourceProcessorDialog d(a.state, 1, a.dialogs, a.host);
        d.edit(Id::CommandLine)->setText("changed");
        d.checkBox(Id::DebugMode)->setChecked(true);
        d.button(Id::Cancel)->click();
        QCOMPARE(d.result(), 2);
        QCOMPARE(a.alphaFile(), before);
        QCOMPARE(a.state.profiles.slot(1).asm_format, slotBefore.asm_format);
        QVERIFY(!a.state.settings.asm_debug_mode);
    }

    void aFileThatCannotBeWrittenLeavesTheProfile()
    {
        Assemblers a;
        // The folder does not exist, so writing the profile file fails.
        a.state.profiles.slot(2).folder = a.dir.path() + "/gone";
        SourceProcessorDialog d(a.state, 2, a.dialogs, a.host);
        d.edit(Id::CommandLine)->setText("beta ${asm_sourcefilename}");
        d.button(Id::Ok)->click();
        QCOMPARE(d.result(), 1);
        // The slot changes only when the file could be written, so memory and disk stay in step.
        // The dialog still closes with 1, and the one message tells the user.
        QVERIFY(a.state.profiles.slot(2).asm_format.isEmpty());
        QCOMPARE(a.host.messages.size(), 1);
        QVERIFY(a.host.messages[0].text.contains("could not be written"));
    }

    void switchFieldsTakeThirtyOneCharactersAndNoQuote()
    {
        Assemblers a;
        SourceProcessorDialog d(a.state, 1, a.dialogs, a.host);
        QLineEdit* rom = d.edit(Id::Rom4k);
        rom->clear();
        QTest::keyClicks(rom, QString(40, 'r'));
        QCOMPARE(rom->text().size(), 31);
        QLineEdit* command = d.edit(Id::CommandLine);
        command->clear();
        QTest::keyClicks(command, QString(600, 'c'));
        QCOMPARE(command->text().size(), 511);
        QLineEdit* title = d.edit(Id::Title);
        title->clear();
        // Values stand between quotes in the profile file, so a quote typed into an edit is
        // swallowed: the 8 characters sent leave 6.
        QTest::keyClicks(title, "say \"hi\"");
        QCOMPARE(title->text(), QString("say hi"));
    }

    void programPicker_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("messages");
        // The picked program lies below the alpha folder, so that part is cut off and "bin/alpha2"
        // remains, with the platform's separator.
        QTest::newRow("inside the profile folder: relative")
            << "alpha/bin/alpha2" << true << "bin" + QString(QDir::separator()) + "alpha2" << 0;
        QTest::newRow("elsewhere: absolute") << "tools/alpha3" << true << "<answer>" << 0;
        QTest::newRow("not a program: refused") << "alpha/notes.txt" << false << "alpha.exe" << 1;
        QTest::newRow("cancelled: unchanged") << "" << false << "alpha.exe" << 0;
        // The names add up to 491 characters before the temporary folder is put in front. At 240
        // each, the two folder names stay under the 255 that common file systems allow for one
        // name, so the path can be created.
        QTest::newRow("too long to keep: refused")
            << "tools/" + QString(240, 'd') + "/" + QString(240, 'd') + "/asm" << true
            << "alpha.exe" << 1;
    }
    void programPicker()
    {
        QFETCH(QString, answer);
        QFETCH(bool, executable);
        QFETCH(QString, stored);
        QFETCH(int, messages);
        Assemblers a;
        QString path;
        if (!answer.isEmpty()) {
            path = QDir::toNativeSeparators(a.dir.path() + "/" + answer);
            QDir().mkpath(QFileInfo(path).path());
            putFile(path, "#!/bin/sh\n");
            if (executable)
                QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        }
        // The answer is queued before the click, since the picker is asked during it. For the
        // cancelled row the path is still empty.
        a.dialogs.answers << path;
        SourceProcessorDialog d(a.state, 1, a.dialogs, a.host);
        d.button(Id::PickProgram)->click();
        QCOMPARE(a.dialogs.requests.size(), 1);
        // The picker starts in the profile's own folder, and the separator at the end marks the
        // path as a folder and not a file to select.
        QCOMPARE(a.dialogs.requests[0].path, a.alpha + QDir::separator());
        QCOMPARE(a.dialogs.requests[0].owner, &d);
        // The temporary folder gets its name when the test runs, so the absolute case is compared
        // with `path` itself. The refused and cancelled rows must still show "alpha.exe".
        QCOMPARE(d.edit(Id::ProgramPath)->text(), stored == "<answer>" ? path : stored);
        QCOMPARE(a.host.messages.size(), messages);
        // Nothing is stored before OK.
        QCOMPARE(a.state.profiles.slot(1).asm_path, QString("alpha.exe"));
    }

    void withoutAnyProfileItSaysSoInstead()
    {
        QTemporaryDir empty;
        ProgramState state;
        RecordingHost host;
        AnsweredFileDialogs dialogs;
        state.settings.assemblers_path = empty.path();
        state.profiles.addAssemblers(empty.path(), host);
        LeftPanelModel panel;
        // No whenDialogOpens is set up here, so a dialog opened by mistake would block the test.
        // The result is 2, the same as for Cancel, and the message names the folder that was
        // searched.
        QCOMPARE(SourceProcessorDialog::configure(state, panel, dialogs, host), 2);
        QCOMPARE(host.messages.size(), 1);
        QVERIFY(host.messages[0].text.contains(empty.path()));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Cmd::ConfigureAssembler and the left panel's "C" button open the dialog on the
    // panel's selection.
    void reachedByTheCommandAndTheButton()
    {
        IdeSession s;
        const QString lw = s.path("Assemblers/LW");
        QDir().mkpath(lw);
        // The profile is put in place before start(), so that it is there when the session loads
        // its assemblers.
        putFile(lw + "/zephraconfig.ini", "asm_name\t\"LW\"\r\n");
        QVERIFY(s.start());
        QString shown;
        whenDialogOpens([&](SourceProcessorDialog& d) { shown = d.windowTitle(); });
        s.action(Cmd::ConfigureAssembler)->trigger();
        QCOMPARE(shown, QString("Configure LW"));
        // Cleared so that the title from the first run cannot satisfy the check of the second.
        shown.clear();
        s.pickInLeftPanel(LeftPanelId::Assembler, 1);
        // The helper answers one dialog, so it is set up again before the button opens the next.
        whenDialogOpens([&](SourceProcessorDialog& d) { shown = d.windowTitle(); });
        s.leftPanel()->button(LeftPanelId::ConfigureAssembler)->click();
        QCOMPARE(shown, QString("Configure LW"));
    }
};

QTEST_MAIN(SourceProcessorDialogTest)
#include "test_sourceprocessordialog.moc"
