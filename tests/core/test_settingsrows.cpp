/*
 * Exercises the table that ties settings fields to dialog control ids, in both directions and
 * without any real widgets. The put functions carry values from a Settings object to the controls
 * and the get functions carry them back, while a fake control set stands in for the dialog and
 * records what it was given. Switches, texts, numbers and choices each have their own pair, and
 * tests check which of these the general getRows and putRows cover. The last test goes through the
 * dialog registry, where a call reports false if no dialog is open under the id.
 */
#include <QSet>
#include <QtTest>
#include <core/settings/dialogregistry.h>
#include <core/settings/settingsrows.h>
#include <core/settings/settingstable.h>
#include <core/shell/programstate.h>

namespace {

// The controls of one dialog, remembered by id; unknown ids read as
// unchecked and empty, and every id written to is noted.
class FakeControls : public DialogControls {
public:
    QHash<int, bool> checked;
    QHash<int, QString> texts;
    // Kept apart from the two maps because tests prefill those directly; only ids written through
    // the setters land here, even when the value written equals the old one.
    QSet<int> touched;

    // value() does not insert a missing id, so reads leave the map as it was and whole-map
    // comparisons see only prefilled or written ids.
    bool isChecked(int id) const override { return checked.value(id); }
    void setChecked(int id, bool on) override
    {
        checked[id] = on;
        touched << id;
    }
    QString text(int id) const override { return texts.value(id); }
    void setText(int id, const QString& text) override
    {
        texts[id] = text;
        touched << id;
    }
};

} // namespace

// Qt Test runs the private slots as tests. Each builds its own settings and controls, so their
// order does not matter.
class SettingsRowsTest : public QObject {
    Q_OBJECT
private slots:
    void keysAreFoundCaseBlindAndAreUnique()
    {
        const SettingRow* row = findSettingRow(u"EDITOR_TabWidth");
        QVERIFY(row);
        QCOMPARE(row->kind, SettingKind::Number);
        // Compares pointers to members: the row must name the very field, not just one with an
        // equal value.
        QCOMPARE(row->number, &Settings::editor_tabwidth);
        QVERIFY(!findSettingRow(u"backup_timer")); // handled outside the table
        QVERIFY(!findSettingRow(u"editor_tabwidt"));
        QCOMPARE(findFontKey(u"Readout_Font"), int(FontRole::Readout));
        QCOMPARE(findFontKey(u"readout"), -1);

        QSet<QString> keys;
        for (const SettingRow& r : settingRows()) {
            keys << QString::fromLatin1(r.key);
            // Comparing addresses also catches keys that differ only in case: one lookup cannot
            // return both rows, so one of them would fail here.
            QCOMPARE(findSettingRow(QString::fromLatin1(r.key).toUpper()), &r);
        }
        QCOMPARE(keys.size(), qsizetype(settingRows().size()));
    }

    void leftPanelSwitchesGoToTheirCheckBoxes()
    {
        Settings s;
        s.asm_listing = true;
        s.mess_throttle = true;
        s.mess_run_in_window = false;
        FakeControls panel;
        putSwitchRows(s, kLeftPanelDialog, panel);
        const QHash<int, bool> expected = {{8, true}, {9, false}, {11, false}, {18, false},
            {19, true}, {25, false}, {28, true}, {27, true}, {26, false}};
        // The whole map is compared, so a missing id and an extra one both fail.
        QCOMPARE(panel.checked, expected);

        panel.checked[9] = true; // symbols
        panel.checked[27] = false; // throttle
        getSwitchRows(s, kLeftPanelDialog, panel);
        QVERIFY(s.asm_symbols_listing);
        QVERIFY(!s.mess_throttle);
        QVERIFY(s.asm_listing);
        // Switches of other owners are not read from this panel.
        QVERIFY(s.asm_export_errors);
        // The panel has no entry for this switch and would read it as unchecked, so a wrongly
        // included row would turn it false.
        QVERIFY(s.load_greetings);
    }

    void putRowsFillsTheFolderEditsOnly()
    {
        ProgramState state;
        Settings& s = state.settings;
        s.projects_path = "/p";
        s.templates_path = "/t";
        s.help_path = "/h";
        s.snippets_path = "/s";
        s.libraries_path = "/l";
        s.tools_path = "/o";
        s.media_path = "/m";
        s.assemblers_path = "/a";
        FakeControls dialog;
        putRows(s, kPathsDialog, dialog);
        const QHash<int, QString> expected = {{5, "/p"}, {7, "/t"}, {17, "/h"}, {11, "/s"},
            {9, "/l"}, {13, "/o"}, {15, "/m"}, {20, "/a"}};
        QCOMPARE(dialog.texts, expected);
        QVERIFY(dialog.checked.isEmpty());
    }

    void textIsCutToOneLessThanItsCapacity()
    {
        Settings s;
        FakeControls dialog;
        // With room for 127 characters, the 200 are cut to 127, the 127 pass whole, and the empty
        // text replaces whatever the setting held.
        dialog.texts = {{11, QString(200, 'a')}, {13, QString(127, 'b')}, {14, ""}};
        getTextRows(s, kGeneralSettingsDialog, dialog);
        QCOMPARE(s.asm_extensions, QString(127, 'a'));
        QCOMPARE(s.bin_extensions, QString(127, 'b'));
        QCOMPARE(s.txt_extensions, QString());

        FakeControls paths;
        paths.texts[5] = QString(600, 'p');
        getRows(s, kPathsDialog, paths);
        QCOMPARE(s.projects_path, QString(511, 'p'));
        QCOMPARE(s.help_path, QString()); // an empty edit is taken too
    }

    // Supplies the rows for numbers(), which runs once per row. Text that is not wholly a number
    // in range gives 0, so "12abc" does not become 12.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("number");
        QTest::newRow("number") << "12" << 12u;
        QTest::newRow("blanks around") << " 9 " << 9u;
        QTest::newRow("letters") << "abc" << 0u;
        QTest::newRow("trailing letters") << "12abc" << 0u;
        QTest::newRow("empty") << "" << 0u;
        QTest::newRow("negative") << "-4" << 0u;
        QTest::newRow("over 32 bits") << "99999999999" << 0u;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(uint, number);
        Settings s;
        // Neither start value matches an expected result, so a field left unwritten fails the
        // test.
        s.editor_tabwidth = 5;
        s.printer_tabwidth = 6;
        FakeControls dialog;
        // The second edit is valid in every row, showing that a bad first number does not stop the
        // later ones.
        dialog.texts = {{7, text}, {17, "16"}};
        getNumberRows(s, kGeneralSettingsDialog, dialog);
        QCOMPARE(s.editor_tabwidth, number);
        QCOMPARE(s.printer_tabwidth, 16u);
    }

    void numbersAreLeftToTheirOwnOperations()
    {
        Settings s;
        s.editor_tabwidth = 12;
        FakeControls dialog;
        putRows(s, kGeneralSettingsDialog, dialog);
        QVERIFY(!dialog.touched.contains(7) && !dialog.touched.contains(17));
        putNumberRows(s, kGeneralSettingsDialog, dialog);
        QCOMPARE(dialog.texts.value(7), QString("12"));
        QCOMPARE(dialog.texts.value(17), QString("8"));
        // The edit now disagrees with the setting; 12 surviving getRows proves that it skips
        // number rows.
        dialog.texts[7] = "4";
        getRows(s, kGeneralSettingsDialog, dialog);
        QCOMPARE(s.editor_tabwidth, 12u);
    }

    void choiceChecksOneButtonOfItsGroup()
    {
        Settings s;
        s.mess_scan75 = false;
        s.mess_scan50 = true;
        FakeControls dialog;
        // Three buttons start checked, so the put must clear 11, 13 and 18 as well as check 16.
        dialog.checked = {{11, true}, {13, true}, {18, true}};
        dialog.texts[14] = "-window";
        putChoiceRows(s, kEmulatorOptionsDialog, dialog);
        const QHash<int, bool> expected = {{11, false}, {13, false}, {16, true}, {18, false}};
        QCOMPARE(dialog.checked, expected);
        // The options edit inside the group's id range is not a radio button.
        QVERIFY(!dialog.touched.contains(14));

        // Replaces the whole map, leaving 18 as the sole checked button; reading it back must also
        // clear mess_scan50, set above.
        dialog.checked = {{18, true}};
        getChoiceRows(s, kEmulatorOptionsDialog, dialog);
        QVERIFY(!s.mess_no_scan && !s.mess_scan75 && !s.mess_scan50 && s.mess_scan25);
    }

    void noChosenSettingLeavesTheGroupAlone()
    {
        Settings s;
        s.mess_no_scan = s.mess_scan75 = s.mess_scan50 = s.mess_scan25 = false;
        FakeControls dialog;
        dialog.checked[13] = true;
        putChoiceRows(s, kEmulatorOptionsDialog, dialog);
        // Checks writes rather than states, since rewriting the same values would leave the map
        // looking untouched.
        QVERIFY(dialog.touched.isEmpty());
    }

    void theRegistryReachesOnlyOpenDialogs()
    {
        ProgramState state;
        FakeControls general;
        general.texts = {{11, ".z80"}, {7, "10"}};
        general.checked = {{5, false}};

        // With nothing registered, both directions return false and the settings keep their
        // defaults.
        QVERIFY(!getRows(state.settings, state.dialogs, kGeneralSettingsDialog));
        QVERIFY(!putRows(state.settings, state.dialogs, kGeneralSettingsDialog));
        QCOMPARE(state.settings.asm_extensions, Settings().asm_extensions);

        state.dialogs.add(kGeneralSettingsDialog, &general);
        QVERIFY(getRows(state.settings, state.dialogs, kGeneralSettingsDialog));
        // Needs its own call because getRows leaves the tab width alone.
        QVERIFY(getNumberRows(state.settings, state.dialogs, kGeneralSettingsDialog));
        QCOMPARE(state.settings.asm_extensions, QString(".z80"));
        QCOMPARE(state.settings.editor_tabwidth, 10u);
        QVERIFY(!state.settings.load_greetings);
        QVERIFY(!putRows(state.settings, state.dialogs, kPathsDialog));

        // A dialog that closes after a newer one opened under its id leaves the newer one.
        FakeControls newer;
        state.dialogs.add(kGeneralSettingsDialog, &newer);
        // Removal takes the control set as well as the id, so it can tell that the entry now
        // belongs to another dialog.
        state.dialogs.remove(kGeneralSettingsDialog, &general);
        QCOMPARE(state.dialogs.find(kGeneralSettingsDialog), &newer);
        state.dialogs.remove(kGeneralSettingsDialog, &newer);
        QVERIFY(!state.dialogs.find(kGeneralSettingsDialog));
    }
};

QTEST_GUILESS_MAIN(SettingsRowsTest)
#include "test_settingsrows.moc"
