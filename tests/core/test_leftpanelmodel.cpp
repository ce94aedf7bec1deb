/*
 * Exercises the left panel's model, which keeps the entries, selection, text and check state of
 * the panel's controls, addressed by control id, with no widgets involved. The tests cover the
 * state a new model starts with, then how edits, removals and searches move the selection, and
 * which signals tell views about it. Settings are joined to the model by putSwitchRows and
 * getSwitchRows, which copy flags to check boxes and back. Each test or table row builds a fresh
 * model, so a starting selection that matters is set in the test itself.
 */
#include <QSet>
#include <QSignalSpy>
#include <QtTest>
#include <core/project/leftpanelmodel.h>
#include <core/settings/settings.h>
#include <core/settings/settingsrows.h>
#include <core/settings/settingstable.h>

namespace Id = LeftPanelId;

class LeftPanelModelTest : public QObject {
    Q_OBJECT
private slots:
    void listsAsCreated_data()
    {
        // The ids are cast to int in the rows because Qt Test checks the type of each value
        // against its column.
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("selected");
        QTest::newRow("output objects") << int(Id::OutputObject) << 15 << ""
                                        << "Tokenized BASIC" << 0;
        QTest::newRow("target CPUs") << int(Id::TargetCpu) << 29 << "6809"
                                     << "8096/80196" << 0;
        QTest::newRow("file types") << int(Id::FileType) << 7 << ""
                                    << "binary BASIC" << 0;
        QTest::newRow("formats") << int(Id::DiskFormat) << 6 << "SS35"
                                 << "DS80" << 0;
        QTest::newRow("disk types") << int(Id::DiskType) << 27 << "coco_jvc_rsdos"
                                    << "coco_rsdos_vdk" << 0;
#ifdef Q_OS_WIN
        QTest::newRow("imaging programs") << int(Id::Imager) << 3 << "(M.E.S.S.) imgtool.exe"
                                          << "(ToolShed) os9.exe" << 0;
#else
        QTest::newRow("imaging programs, native names")
            << int(Id::Imager) << 3 << "(M.E.S.S.) imgtool"
            << "(ToolShed) os9" << 0;
#endif
        // An empty list has no selection, -1, whereas a filled one starts at entry 0.
        QTest::newRow("assemblers come later") << int(Id::Assembler) << 0 << ""
                                               << "" << -1;
        QTest::newRow("disk names come with a project") << int(Id::DiskNames) << 0 << ""
                                                        << "" << -1;
        QTest::newRow("systems come from the catalogue") << int(Id::System) << 0 << ""
                                                         << "" << -1;
    }
    void listsAsCreated()
    {
        QFETCH(int, id);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, selected);
        LeftPanelModel panel;
        QCOMPARE(panel.count(id), count);
        // For the empty lists these calls ask for entries 0 and -1, neither of which exists; both
        // must answer with an empty string.
        QCOMPARE(panel.itemText(id, 0), first);
        QCOMPARE(panel.itemText(id, count - 1), last);
        QCOMPARE(panel.currentIndex(id), selected);
        // removeDuplicates returns how many entries it took out, so 0 means that no entry occurs
        // twice.
        QCOMPARE(panel.items(id).removeDuplicates(), 0);
    }

    void controlsAreDescribedOnce()
    {
        QSet<int> ids;
        for (const LeftPanelControl& c : LeftPanelModel::controls()) {
            // Controls without an id cannot be looked up, and control(None) gives a null pointer
            // below, so they stay out of the count.
            if (c.id == Id::None)
                continue;
            QVERIFY2(!ids.contains(c.id), qPrintable(QString::number(c.id)));
            ids.insert(c.id);
            // Compares addresses: the lookup must return the table's own element. This holds only
            // while the loop takes c by reference, as a copy would lie elsewhere.
            QCOMPARE(LeftPanelModel::control(c.id), &c);
        }
        // Adding or removing a control with an id means changing this number.
        QCOMPARE(ids.size(), 31);
        QCOMPARE(LeftPanelModel::control(Id::None), nullptr);
        QCOMPARE(LeftPanelModel::control(99), nullptr);
        LeftPanelModel panel;
        QCOMPARE(panel.text(Id::Quiet), QString("quiet"));
        QCOMPARE(panel.text(Id::SystemName), QString("System Name"));
    }

    // Typing stops at 13 characters; a program may set a longer name (one
    // read from a project file), which typing may shorten but not lengthen.
    void outputFilenameTypingLimit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Nine characters, the period and "bin" make exactly 13.
        QTest::newRow("13 characters") << ""
                                       << "abcdefghi.bin" << true;
        QTest::newRow("a 14th character") << "abcdefghi.bin"
                                          << "abcdefghi.binx" << false;
        // The whole paste is refused; it is not cut down to 13 characters.
        QTest::newRow("pasting 14 at once") << ""
                                            << "abcdefghij.bin" << false;
        // From 17 characters to 16: still over the limit, but accepted because the text gets
        // shorter.
        QTest::newRow("shortening a long name") << "averylongname.bin"
                                                << "averylongname.bi" << true;
        QTest::newRow("lengthening a long name") << "averylongname.bin"
                                                 << "averylongname.binn" << false;
    }
    void outputFilenameTypingLimit()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        LeftPanelModel panel;
        QCOMPARE(panel.textLimit(Id::OutputFilename), 13);
        // setText is the program's way in and ignores the limit that typeText applies.
        panel.setText(Id::OutputFilename, before);
        QCOMPARE(panel.text(Id::OutputFilename), before);
        QCOMPARE(panel.typeText(Id::OutputFilename, typed), accepted);
        QCOMPARE(panel.text(Id::OutputFilename), accepted ? typed : before);
        // The limit belongs to the output filename; the custom options take 300 characters.
        QVERIFY(panel.typeText(Id::CustomOptions, QString(300, 'o')));
    }

    void selectingOutOfRangeSelectsNone_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("editText");
        QTest::newRow("an entry") << 1 << true << "disk2";
        QTest::newRow("none") << -1 << false << "";
        // Three entries have the indexes 0 to 2, so 3 is the first one past the end.
        QTest::newRow("past the end") << 3 << false << "";
    }
    void selectingOutOfRangeSelectsNone()
    {
        QFETCH(int, index);
        QFETCH(bool, valid);
        QFETCH(QString, editText);
        LeftPanelModel panel;
        panel.setItems(Id::DiskNames, {"disk1", "disk2", "disk3"});
        // Starts from a real selection, so the rows that end at -1 show that a bad index clears
        // the selection and does not merely leave it unset.
        panel.setCurrentIndex(Id::DiskNames, 0);
        QCOMPARE(panel.setCurrentIndex(Id::DiskNames, index), valid);
        QCOMPARE(panel.currentIndex(Id::DiskNames), valid ? index : -1);
        // The disk names list has an edit field that shows the selected entry.
        QCOMPARE(panel.text(Id::DiskNames), editText);
    }

    void removingAnEntryMovesTheSelection_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("after");
        // disk3 is selected at 2; with disk1 gone it stands at 1, and the selection must follow it
        // there.
        QTest::newRow("before the selection") << 2 << 0 << 1;
        // No neighbour takes over when the selected entry goes.
        QTest::newRow("the selected entry") << 1 << 1 << -1;
        QTest::newRow("after the selection") << 0 << 1 << 0;
        // Removing an entry that does not exist changes nothing.
        QTest::newRow("no entry there") << 0 << 5 << 0;
    }
    void removingAnEntryMovesTheSelection()
    {
        QFETCH(int, selected);
        QFETCH(int, removed);
        QFETCH(int, after);
        LeftPanelModel panel;
        panel.setItems(Id::DiskNames, {"disk1", "disk2", "disk3"});
        panel.setCurrentIndex(Id::DiskNames, selected);
        // Read before the removal, so that the check below can tell the same entry from another
        // one that moved into its index.
        const QString name = panel.currentText(Id::DiskNames);
        panel.removeItem(Id::DiskNames, removed);
        QCOMPARE(panel.currentIndex(Id::DiskNames), after);
        if (after >= 0)
            QCOMPARE(panel.currentText(Id::DiskNames), name);
    }

    void searchesIgnoreLetterCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("prefix");
        QTest::addColumn<int>("exact");
        QTest::newRow("whole entry") << "DS40" << 4 << 4;
        QTest::newRow("other letter case") << "ds40" << 4 << 4;
        // Several entries begin with DS; the first of them, at 3, is the answer. None is just
        // "DS", so the exact search fails.
        QTest::newRow("beginning of several") << "DS" << 3 << -1;
        QTest::newRow("empty begins every entry") << "" << 0 << -1;
        QTest::newRow("longer than any") << "SS355" << -1 << -1;
    }
    void searchesIgnoreLetterCase()
    {
        QFETCH(QString, text);
        QFETCH(int, prefix);
        QFETCH(int, exact);
        LeftPanelModel panel;
        QCOMPARE(panel.findPrefix(Id::DiskFormat, text), prefix);
        QCOMPARE(panel.findExact(Id::DiskFormat, text), exact);
        // No row's prefix search ends at 2, so finding 2 afterwards proves that the selection was
        // left alone.
        panel.setCurrentIndex(Id::DiskFormat, 2);
        // Unlike setCurrentIndex with a bad index, a failed selectPrefix keeps the old selection.
        QCOMPARE(panel.selectPrefix(Id::DiskFormat, text), prefix >= 0);
        QCOMPARE(panel.currentIndex(Id::DiskFormat), prefix >= 0 ? prefix : 2);
    }

    // The check boxes of dialog 56 are the settings rows of that dialog.
    void switchRowsWorkOnThePanel_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::newRow("listing") << int(Id::Listing) << "asm_listing";
        QTest::newRow("symbols") << int(Id::Symbols) << "asm_symbols_listing";
        QTest::newRow("quiet") << int(Id::Quiet) << "asm_quiet_mode";
        QTest::newRow("launch") << int(Id::Launch) << "mess_auto_launch";
        QTest::newRow("mount") << int(Id::Mount) << "mess_auto_mount";
        QTest::newRow("window") << int(Id::Window) << "mess_run_in_window";
        QTest::newRow("maximized") << int(Id::Maximized) << "mess_start_maximized";
        QTest::newRow("throttle") << int(Id::Throttle) << "mess_throttle";
        QTest::newRow("fix aspect ratio") << int(Id::FixAspectRatio) << "mess_enforce_aspect_ratio";
    }
    void switchRowsWorkOnThePanel()
    {
        QFETCH(int, id);
        QFETCH(QString, key);
        const SettingRow* row = findSettingRow(key);
        // Ends the test here if the key has no row, before the pointer is used.
        QVERIFY(row);
        QCOMPARE(row->dialog, kLeftPanelDialog);
        QCOMPARE(row->control, id);
        // Both values are tried, as a copy that gave the same result each time would pass with one
        // of them.
        for (bool on : {true, false}) {
            Settings settings;
            // flag is a pointer to a bool member of Settings, so the row itself says which setting
            // its check box stands for.
            settings.*row->flag = on;
            LeftPanelModel panel;
            // The box starts with the opposite value, so putSwitchRows has to change it for the
            // check to pass.
            panel.setChecked(id, !on);
            putSwitchRows(settings, kLeftPanelDialog, panel);
            QCOMPARE(panel.isChecked(id), on);
            // Now the other direction: the box is flipped against the setting, and getSwitchRows
            // must carry that back into the flag.
            panel.setChecked(id, !on);
            getSwitchRows(settings, kLeftPanelDialog, panel);
            QCOMPARE(settings.*row->flag, !on);
        }
    }

    void emulatorSystemSelection_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter case ignored") << "COCO" << 0 << "coco";
        // coco3h stands at 2 and at 3; the later one is selected.
        QTest::newRow("last of several wins") << "coco3h" << 3 << "coco3h";
        QTest::newRow("unknown keeps the selection") << "apple2" << 1 << "coco3";
    }
    void emulatorSystemSelection()
    {
        QFETCH(QString, name);
        QFETCH(int, selected);
        QFETCH(QString, shown);
        LeftPanelModel panel;
        panel.setItems(
            Id::System, {"Color Computer", "CoCo 3", "CoCo 3 (HD6309)", "CoCo 3 HD again"});
        // Parallel to the entries above: the name at an index belongs to the entry at that index,
        // so both lists need the same order.
        panel.setSystemNames({"coco", "coco3", "coco3h", "coco3h"});
        // Gives the unknown name a selection to keep, entry 1 with coco3.
        panel.setCurrentIndex(Id::System, 1);
        panel.selectEmulatorSystem(name);
        QCOMPARE(panel.currentIndex(Id::System), selected);
        QCOMPARE(panel.text(Id::SystemName), shown);
        QCOMPARE(panel.selectedSystemName(), shown);
    }

    void unknownSystemWithNoSelectionShowsNothingNew()
    {
        LeftPanelModel panel;
        panel.setItems(Id::System, {"CoCo 3"});
        panel.setSystemNames({"coco3"});
        panel.selectEmulatorSystem("nothing");
        // setItems selects nothing, and an unknown name does not change that, so the label keeps
        // the text it was created with.
        QCOMPARE(panel.currentIndex(Id::System), -1);
        QCOMPARE(panel.text(Id::SystemName), QString("System Name"));
    }

    // Views follow the model by its signals, one per real change.
    void changesAreAnnouncedOnce()
    {
        LeftPanelModel panel;
        // A spy records just what is emitted after it is made, so all five must exist before the
        // first change.
        QSignalSpy index(&panel, &LeftPanelModel::currentIndexChanged);
        QSignalSpy text(&panel, &LeftPanelModel::textChanged);
        QSignalSpy checked(&panel, &LeftPanelModel::checkedChanged);
        QSignalSpy items(&panel, &LeftPanelModel::itemsChanged);
        QSignalSpy byUser(&panel, &LeftPanelModel::selectionChangedByUser);
        panel.setCurrentIndex(Id::TargetCpu, 9);
        // Setting a value that is already there must emit nothing; this and the two repeats below
        // test that.
        panel.setCurrentIndex(Id::TargetCpu, 9);
        panel.setText(Id::CustomOptions, "-x");
        panel.setText(Id::CustomOptions, "-x");
        panel.setChecked(Id::Listing, true);
        panel.setChecked(Id::Listing, true);
        panel.addItem(Id::Assembler, "HOLMAC_Orlund");
        panel.selectByUser(Id::Imager, 1);
        // One for the target CPU and one for the imager: selectByUser announces the new index as
        // well as the user's choice.
        QCOMPARE(index.count(), 2);
        QCOMPARE(index.at(0).at(0).toInt(), int(Id::TargetCpu));
        QCOMPARE(index.at(0).at(1).toInt(), 9);
        // Just the custom options count here. Selecting in a list sends no textChanged, so a view
        // of a list has to follow currentIndexChanged.
        QCOMPARE(text.count(), 1);
        QCOMPARE(checked.count(), 1);
        QCOMPARE(items.count(), 1);
        QCOMPARE(byUser.count(), 1);
        QCOMPARE(byUser.at(0).at(1).toInt(), 1);
    }

    // A list's text is its selected entry; setting it selects the entry.
    void listTextIsItsSelection()
    {
        LeftPanelModel panel;
        panel.setText(Id::FileType, "ascii");
        QCOMPARE(panel.currentIndex(Id::FileType), 2);
        // The text comes back in the list's own spelling, not as it was passed in.
        QCOMPARE(panel.text(Id::FileType), QString("ASCII"));
        panel.setText(Id::FileType, "exe");
        QCOMPARE(panel.currentIndex(Id::FileType), -1);
        QCOMPARE(panel.text(Id::FileType), QString());
    }

    // A value the list does not offer is one more entry, always the last,
    // that reads back as the value; the list's own entries are what searches
    // find, and filling the list or removing the entry takes it away.
    void aMissingValueIsTheLastEntry()
    {
        LeftPanelModel panel;
        panel.setItems(Id::Assembler, {"", "LWASM"});
        panel.showMissingValue(Id::Assembler, "ZASM09");
        QCOMPARE(panel.items(Id::Assembler), QStringList({"", "LWASM", "ZASM09 (not installed)"}));
        // Showing a missing value also selects it.
        QCOMPARE(panel.currentIndex(Id::Assembler), 2);
        // The value comes back without the note "(not installed)", which is for display alone.
        QCOMPARE(panel.currentValue(Id::Assembler), QString("ZASM09"));
        QCOMPARE(panel.findExact(Id::Assembler, "ZASM09 (not installed)"), -1);
        // The new entry gets index 2, in front of the missing value, which moves on to 3 and takes
        // the selection along.
        QCOMPARE(panel.addItem(Id::Assembler, "TASM"), 2);
        QCOMPARE(panel.items(Id::Assembler),
            QStringList({"", "LWASM", "TASM", "ZASM09 (not installed)"}));
        QCOMPARE(panel.currentValue(Id::Assembler), QString("ZASM09"));
        // A list holds one missing value at a time: AS09 replaces ZASM09 and the count stays at 4.
        panel.showMissingValue(Id::Assembler, "AS09");
        QCOMPARE(panel.itemText(Id::Assembler, 3), QString("AS09 (not installed)"));
        QCOMPARE(panel.count(Id::Assembler), 4);
        panel.selectByUser(Id::Assembler, 1);
        QCOMPARE(panel.currentValue(Id::Assembler), QString("LWASM"));
        // Index 3 is the missing value, so removing that entry forgets the value too; the
        // selection at 1 is not touched.
        QVERIFY(panel.removeItem(Id::Assembler, 3));
        QCOMPARE(panel.missingValue(Id::Assembler), QString());
        QCOMPARE(panel.currentValue(Id::Assembler), QString("LWASM"));
        panel.showMissingValue(Id::Assembler, "AS09");
        panel.setItems(Id::Assembler, {"", "LWASM"});
        QCOMPARE(panel.missingValue(Id::Assembler), QString());
        QCOMPARE(panel.count(Id::Assembler), 2);
        // Only lists hold such an entry.
        panel.showMissingValue(Id::CustomOptions, "x");
        QCOMPARE(panel.missingValue(Id::CustomOptions), QString());
    }
};

QTEST_GUILESS_MAIN(LeftPanelModelTest)
#include "test_leftpanelmodel.moc"
