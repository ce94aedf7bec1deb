/*
 * Drives the general settings and paths dialogs through their menu commands, then checks the
 * settings in memory, the running window and the settings file. Each dialog test starts a session
 * and gives runAnswering a callback that works the open dialog and ends it with OK or Cancel.
 * Controls are reached by numeric id, so the ids here must match those the dialogs use. The two
 * dialogs differ in when they reach the disk: OK in the general settings writes the file at once,
 * while changed paths stay in memory until a later write.
 */
#include "answerdialog.h"
#include "idesession.h"
#include "recordinghost.h"
#include "screenshots.h"
#include "testfiles.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <app/documents/documentarea.h>
#include <app/documents/documenttabstrip.h>
#include <app/settings/folderbrowser.h>
#include <app/settings/generalsettingsdialog.h>
#include <app/settings/pathsdialog.h>
#include <app/settings/settingsdialogssubsystem.h>
#include <app/settings/updownedit.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/shell/commandids.h>

namespace {

// The settings dialogs edit the settings the program holds: the tests read
// and set them there.
struct Started : IdeSession {
    Started() { start(); }
    QString iniPath() const { return path("zephra.ini"); }
    // Returns the live settings, not a copy: a value set through it before a command runs is what
    // the dialog then shows. A test that needs the old values must copy them first.
    Settings& settings() const { return ide().state().settings; }
};

QLineEdit* editOf(const SettingsDialogControls& controls, int id)
{
    return controls.edit(id);
}

// Answers the folder browser as a user would, remembering what it was shown.
class FakeFolderBrowser : public FolderBrowser {
public:
    QString choice; // empty: the user cancels
    QStringList shown;
    // The call is recorded before the answer is decided, so a cancelled one is counted too. The
    // folder parameter carries the starting folder in and the choice out; on cancel it is left
    // untouched and false is returned.
    bool browseForFolder(
        const QString& hint, const QString& caption, QString& folder, QWidget* owner) override
    {
        shown << hint + "|" + caption + "|" + folder;
        Q_UNUSED(owner);
        if (choice.isEmpty())
            return false;
        folder = choice;
        return true;
    }
};

} // namespace

class SettingsDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void generalSettingsShowsTheSettings()
    {
        Started s;
        // Set before the command runs, because the dialog is checked against these values as soon
        // as it opens. The timer setting is a position in the list and not a number of minutes: 2
        // selects the third of four entries, "10 minutes".
        s.settings().backup_timer = 2;
        s.settings().colored_tabs = true;
        s.settings().printer_tabwidth = 12;
        const bool seen = s.runAnswering<GeneralSettingsDialog>(
            Cmd::GeneralSettings, [](GeneralSettingsDialog& d) {
                QCOMPARE(d.windowTitle(), QStringLiteral("General Settings"));
                QCOMPARE(d.backupList()->count(), 4);
                QCOMPARE(d.backupList()->currentText(), QStringLiteral("10 minutes"));
                QVERIFY(d.controls().checkBox(19)->isChecked());
                QVERIFY(d.controls().checkBox(5)->isChecked());
                QVERIFY(!d.controls().checkBox(15)->isEnabled());
                QCOMPARE(editOf(d.controls(), 17)->text(), QStringLiteral("12"));
                // This tab width and the extensions and port below were not set above, so they
                // show the values a session starts with.
                QCOMPARE(editOf(d.controls(), 7)->text(), QStringLiteral("8"));
                QCOMPARE(editOf(d.controls(), 11)->text(), QStringLiteral(".asm .src .as9 .a"));
                // Looked up by object name, so the name is part of what this test relies on. The
                // lookup gives null when nothing matches, hence the check before the pointer is
                // used.
                auto* compiler = d.findChild<QLineEdit*>("control12");
                QVERIFY(compiler);
                QCOMPARE(compiler->text(), QStringLiteral(".c .h .cpp"));
                QVERIFY(!compiler->isEnabled());
                QCOMPARE(editOf(d.controls(), 20)->text(), QStringLiteral("/dev/ttyS0"));
                saveScreenshot(d, "general-settings");
                d.cancelButton()->click();
            });
        QVERIFY(seen);
    }

    // Each direction is clicked twice so that the second click meets the limit: 15 goes to 16 and
    // stays there, 5 goes to 4 and stays there.
    void upDownStepsWithinFourToSixteen()
    {
        UpDownEdit upDown(4, 16);
        upDown.edit()->setText("15");
        upDown.upButton()->click();
        upDown.upButton()->click();
        QCOMPARE(upDown.edit()->text(), QStringLiteral("16"));
        upDown.edit()->setText("5");
        upDown.downButton()->click();
        upDown.downButton()->click();
        QCOMPARE(upDown.edit()->text(), QStringLiteral("4"));
        // Whatever is typed stays as typed until it is stepped.
        upDown.edit()->setText("abc");
        QCOMPARE(upDown.edit()->text(), QStringLiteral("abc"));
    }

    // Each row gives the text typed into the two tab width fields and the number stored for each.
    // A width out of range falls back to 8 and is not moved to the nearest limit: 2 does not
    // become 4, nor 40 become 16. Text that is no number also gives 8. The last row shows that
    // both limits, 16 and 4, are themselves accepted.
    void generalSettingsOkAppliesStoresAndWrites_data()
    {
        QTest::addColumn<QString>("editorTab");
        QTest::addColumn<QString>("printerTab");
        QTest::addColumn<uint>("editorStored");
        QTest::addColumn<uint>("printerStored");
        QTest::newRow("2 and 40 store 8") << "2"
                                          << "40" << 8u << 8u;
        QTest::newRow("letters store 8") << "ab"
                                         << "x1" << 8u << 8u;
        QTest::newRow("16 and 4 are kept") << "16"
                                           << "4" << 16u << 4u;
    }
    void generalSettingsOkAppliesStoresAndWrites()
    {
        QFETCH(QString, editorTab);
        QFETCH(QString, printerTab);
        Started s;
        DocumentTabStrip* tabs = s.tabStrip();
        // The starting state has to be the opposite of what the dialog will set, or the checks
        // after OK would prove nothing.
        QVERIFY(tabs->multiRow());
        QVERIFY(!s.mainWindow()->backupTimerRunning());
        // With the old file gone, whatever is read from this path after OK must have been written
        // since.
        QFile::remove(s.iniPath());
        const bool seen = s.runAnswering<GeneralSettingsDialog>(
            Cmd::GeneralSettings, [&](GeneralSettingsDialog& d) {
                editOf(d.controls(), 7)->setText(editorTab);
                editOf(d.controls(), 17)->setText(printerTab);
                d.controls().checkBox(19)->setChecked(true);
                d.controls().checkBox(10)->setChecked(false);
                editOf(d.controls(), 13)->setText(".bin");
                editOf(d.controls(), 20)->setText("/dev/ttyUSB0");
                d.backupList()->setCurrentIndex(1);
                d.okButton()->click();
            });
        QVERIFY(seen);
        const Settings& settings = s.settings();
        // QTEST compares with the named column of the current row. The cast gives the value the
        // same type as that column, uint.
        QTEST(uint(settings.editor_tabwidth), "editorStored");
        QTEST(uint(settings.printer_tabwidth), "printerStored");
        QVERIFY(settings.colored_tabs);
        QVERIFY(!settings.multirow_tabs);
        QCOMPARE(settings.bin_extensions, QStringLiteral(".bin"));
        QCOMPARE(settings.serial_port, QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(settings.backup_timer, 1u);
        // Applied at once: the tab strip's style and the backup timer ...
        QVERIFY(tabs->colored());
        QVERIFY(!tabs->multiRow());
        QVERIFY(s.mainWindow()->backupTimerRunning());
        // ... and written to the settings file.
        const QByteArray ini = fileBytes(s.iniPath());
        // An entry is the key, two tabs, the value in double quotes and a CR LF line end; the
        // comparison is on bytes, so a change to this layout fails here.
        QVERIFY(ini.contains("colored_tabs\t\t\"yes\"\r\n"));
        QVERIFY(ini.contains("backup_timer\t\t\"1\"\r\n"));
        QVERIFY(ini.contains("serial_port\t\t\"/dev/ttyUSB0\"\r\n"));
        QVERIFY(ini.contains(
            "editor_tabwidth\t\t\"" + QByteArray::number(settings.editor_tabwidth) + "\"\r\n"));

        // "off" stops the backup timer again.
        s.runAnswering<GeneralSettingsDialog>(Cmd::GeneralSettings, [](GeneralSettingsDialog& d) {
            // Position 0 is the "off" entry, so accepting it must stop the timer that the first
            // round started.
            d.backupList()->setCurrentIndex(0);
            d.okButton()->click();
        });
        QVERIFY(!s.mainWindow()->backupTimerRunning());
    }

    void generalSettingsCancelChangesNothing()
    {
        Started s;
        // The bytes are kept and the file removed to allow two separate proofs: Cancel must not
        // bring the file back, and a later write must give the same bytes, which shows that the
        // settings in memory did not change either.
        const QByteArray before = fileBytes(s.iniPath());
        QFile::remove(s.iniPath());
        s.runAnswering<GeneralSettingsDialog>(Cmd::GeneralSettings, [](GeneralSettingsDialog& d) {
            // Flipping the boxes and overwriting the fields makes the dialog differ from the
            // settings, so anything taken over despite Cancel would show in the file written
            // below.
            for (int id : {5, 9, 10, 19})
                d.controls().checkBox(id)->toggle();
            for (int id : {7, 11, 13, 14, 17, 20})
                editOf(d.controls(), id)->setText("12");
            d.backupList()->setCurrentIndex(3);
            d.cancelButton()->click();
        });
        QVERIFY(!QFile::exists(s.iniPath()));
        // Written now, the settings give the very file start-up wrote.
        s.ide().writeIni(); // as the program writes its settings at any time
        QCOMPARE(fileBytes(s.iniPath()), before);
        QVERIFY(!s.mainWindow()->backupTimerRunning());
        // The dialog is gone from the settings table's registry.
        QVERIFY(!s.ide().state().dialogs.find(GeneralSettingsDialog::kDialogId));
    }

    void pathsDialogBrowsesAndTakesFoldersOnOk()
    {
        Started s;
        FakeFolderBrowser browser;
        // Must be in place before the command runs, so that the browse buttons get their answers
        // from the fake and the test can go on unattended.
        s.ide().subsystem<SettingsDialogsSubsystem>()->setFolderBrowser(&browser);
        Settings& settings = s.settings();
        const QString projects = settings.projects_path;
        const QByteArray iniBefore = fileBytes(s.iniPath());
        const bool seen = s.runAnswering<PathsDialog>(Cmd::PathsAndFolders, [&](PathsDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Paths and Folders"));
            QCOMPARE(editOf(d.controls(), 5)->text(), projects);
            QCOMPARE(editOf(d.controls(), 17)->text(), settings.help_path);
            saveScreenshot(d, "paths-and-folders");

            // Cancelled, the browser leaves even a text typed before it exactly as it was.
            editOf(d.controls(), 5)->setText("typed by hand");
            // A browse button's id is its edit field's id plus one: 6 serves 5, 18 serves 17 and
            // 21 serves 20. The choice is still empty here, so this click is a cancelled one.
            d.browseButton(6)->click();
            QCOMPARE(editOf(d.controls(), 5)->text(), QStringLiteral("typed by hand"));
            QCOMPARE(browser.shown.last(),
                QStringLiteral(
                    "Root folder where your Corvel projects are|Zephra IDE|typed by hand"));

            browser.choice = "/chosen/help";
            d.browseButton(18)->click();
            QCOMPARE(editOf(d.controls(), 17)->text(), QStringLiteral("/chosen/help"));
            // The assemblers row browses like its siblings.
            browser.choice = "/chosen/assemblers";
            d.browseButton(21)->click();
            QCOMPARE(editOf(d.controls(), 20)->text(), QStringLiteral("/chosen/assemblers"));
            d.okButton()->click();
        });
        QVERIFY(seen);
        // The typed words are stored just as they stand, although they never came from the
        // browser.
        QCOMPARE(settings.projects_path, QStringLiteral("typed by hand"));
        QCOMPARE(settings.help_path, QStringLiteral("/chosen/help"));
        QCOMPARE(settings.assemblers_path, QStringLiteral("/chosen/assemblers"));
        // Kept in memory until the next write of the settings file.
        QCOMPARE(fileBytes(s.iniPath()), iniBefore);
    }

    void pathsDialogCancelChangesNothing()
    {
        Started s;
        FakeFolderBrowser browser;
        browser.choice = "/somewhere";
        s.ide().subsystem<SettingsDialogsSubsystem>()->setFolderBrowser(&browser);
        // A copy by value, since a reference would follow every change and the comparison at the
        // end would hold whatever happened.
        const Settings before = s.settings();
        s.runAnswering<PathsDialog>(Cmd::PathsAndFolders, [](PathsDialog& d) {
            for (int button : {6, 8, 10, 12, 14, 16, 18, 21})
                d.browseButton(button)->click();
            d.cancelButton()->click();
        });
        // One call for each of the eight buttons proves that every row reached the browser and was
        // given a new folder before Cancel.
        QCOMPARE(browser.shown.size(), 8);
        const Settings& after = s.settings();
        // Walks the path settings through pointers to members. A new path row needs its button in
        // the loop above, a higher count and its member here.
        for (auto member : {&Settings::projects_path, &Settings::templates_path,
                 &Settings::help_path, &Settings::snippets_path, &Settings::libraries_path,
                 &Settings::tools_path, &Settings::media_path, &Settings::assemblers_path})
            QCOMPARE(after.*member, before.*member);
    }
};

QTEST_MAIN(SettingsDialogsTest)
#include "test_settingsdialogs.moc"
