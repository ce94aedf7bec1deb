/*
 * Checks how the values of a document travel between the controls of the left panel, the current
 * values in the program state and the record kept with each tab. Leaving a document runs
 * readLeftPanel and then setTabPacket, so values go from panel to state to record; entering one
 * runs getTabPacket and then updateFilePanel, which is the way back. Tests with several documents
 * make these moves through Desk. The table-driven tests mostly write a stored value straight into
 * the state, run one update and one read, and compare both the selection and the value read back.
 */
#include "recordinghost.h"
#include <QtTest>
#include <core/documents/documenttabs.h>
#include <core/documents/filepanel.h>
#include <core/documents/tabpacket.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>

namespace Id = LeftPanelId;

namespace {

// The order matters, because tests pick by number: 2 is CASM_Pevrin and 3 is TASM. HOLMAC_Orlund
// has to stand before HOLMAC, so that a plain prefix search for "HOLMAC" would stop at the wrong
// entry.
const QStringList kAssemblers = {"", "HOLMAC_Orlund", "CASM_Pevrin", "TASM", "HOLMAC"};

// The program's documents, state and left panel, with the activation
// protocol the document windows follow.
struct Desk {
    // Collects what the panel and tab functions report. Tests that expect an undisturbed run check
    // at their end that messages is still empty.
    RecordingHost host;
    ProgramState state;
    DocumentTabs tabs;
    LeftPanelModel panel;

    Desk()
    {
        // Only the assembler, disk and system lists are filled here. Tests select in the output
        // object, CPU, file type and format lists without filling them, so the model brings those
        // entries along itself.
        panel.setItems(Id::Assembler, kAssemblers);
        panel.setItems(Id::DiskNames, {"disk1", "disk2", "disk3"});
        panel.setItems(
            Id::System, {"Color Computer 2", "Color Computer 3", "Color Computer 3 (6309)"});
        // These names run parallel to the System entries above and must keep their order: entry 1,
        // "Color Computer 3", stands for "coco3". The state stores the short name, not the label.
        panel.setSystemNames({"coco2", "coco3", "coco3h"});
        // The current state is a component's of the open project unless a test says otherwise.
        state.project.name = "demo";
        // The panel shows document values only when the project has a name and this flag is set.
        // The tests that write to state.current without opening a document depend on both.
        state.current.is_component = true;
    }

    // A new document takes the current values, as a new document window
    // does; unless said otherwise it is a component of the project.
    int open(DocumentId window, bool isComponent = true)
    {
        // Reading the panel first brings its present selections into the state, from where
        // setTabPacket copies them into the new record. With disk 1 selected, the record therefore
        // starts with disk_index 1.
        readLeftPanel(state, panel, host);
        auto record = std::make_unique<DocumentRecord>();
        record->child_window = window;
        // The flag goes into the record, not into the state, so the panel does not react to it
        // before enter loads the record. The tests also rely on setTabPacket leaving it as set
        // here.
        record->is_component = isComponent;
        // The tabs take ownership of the record here. From now on it is reached through
        // tabs.record(tab), and setTabPacket needs the tab to exist before it can fill it.
        const int tab = tabs.addTab(QString("doc%1").arg(window), std::move(record));
        setTabPacket(state, tabs, host, tab);
        return tab;
    }
    // The panel must be read before the record is written. The other way round, the record would
    // get the state as it was before the last edits in the panel.
    void leave(int tab)
    {
        readLeftPanel(state, panel, host);
        setTabPacket(state, tabs, host, tab);
    }
    // The record must be loaded before the panel is filled, since the panel is filled from the
    // state and would otherwise show the values of the document just left.
    void enter(int tab)
    {
        getTabPacket(state, tabs, host, tab);
        updateFilePanel(state, panel, host);
    }
    // Leaving comes first because entering replaces the current values in the state; edits not yet
    // stored in the old document's record would be lost.
    void switchDocument(int from, int to)
    {
        leave(from);
        enter(to);
    }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one it is named after. Each test builds its own Desk, so nothing carries over from one test or
// row to the next.
class FilePanelTest : public QObject {
    Q_OBJECT
private slots:
    // Document a is opened with disk 1 and b with disk 0. As b was opened last it counts as the
    // active one, so the first switch goes from b to a.
    void diskSelectionBelongsToItsDocument()
    {
        Desk d;
        d.panel.setCurrentIndex(Id::DiskNames, 1);
        const int a = d.open(1);
        QCOMPARE(d.tabs.record(a)->disk_index, 1);
        d.panel.setCurrentIndex(Id::DiskNames, 0);
        const int b = d.open(2);

        d.switchDocument(b, a);
        QCOMPARE(d.panel.currentIndex(Id::DiskNames), 1);
        // This pick is made while a is active. It has to reach a's record on leaving, while b
        // still shows disk 0 and a shows disk 2 on return.
        d.panel.selectByUser(Id::DiskNames, 2);
        d.switchDocument(a, b);
        QCOMPARE(d.panel.currentIndex(Id::DiskNames), 0);
        d.switchDocument(b, a);
        QCOMPARE(d.panel.currentIndex(Id::DiskNames), 2);
        QVERIFY(d.host.messages.isEmpty());
    }

    // The panel shows a document's values only while a component of the open
    // project is active; otherwise its document controls are empty and
    // grayed, and reading them back changes no record.
    void documentControlsShowOnlyAComponent_data()
    {
        QTest::addColumn<bool>("projectOpen");
        QTest::addColumn<bool>("component");
        QTest::newRow("a component of the open project") << true << true;
        QTest::newRow("a text file beside the project") << true << false;
        // The record still says component here. The cleared project name is enough by itself to
        // empty the controls.
        QTest::newRow("a component after Close Project") << false << true;
        QTest::newRow("no project, a greeting file") << false << false;
    }
    void documentControlsShowOnlyAComponent()
    {
        QFETCH(bool, projectOpen);
        QFETCH(bool, component);
        Desk d;
        d.panel.setCurrentIndex(Id::DiskNames, 1);
        const int tab = d.open(1, component);
        DocumentRecord& record = *d.tabs.record(tab);
        // The values go straight into the record after open has filled it, so they can reach the
        // panel only through getTabPacket and updateFilePanel in enter.
        record.assembler = "TASM";
        record.output_filename = "game.bin";
        record.custom_options = "-DX";
        record.target_cpu = "6309";
        record.output_object = "copy";
        record.file_type_on_disk = "data";
        record.asm_listing = true;
        // This has to be a copy: record refers to the live object in the tabs, which leave may
        // write to, and the comparisons at the end need the values from before.
        const DocumentRecord before = record;
        if (!projectOpen)
            d.state.project.name.clear();

        d.enter(tab);
        // Both conditions must hold, so of the four rows only the first one shows the document's
        // values.
        const bool shown = projectOpen && component;
        QCOMPARE(d.panel.showsComponent(), shown);
        QCOMPARE(d.panel.text(Id::OutputFilename), shown ? QString("game.bin") : QString());
        QCOMPARE(d.panel.text(Id::CustomOptions), shown ? QString("-DX") : QString());
        QCOMPARE(d.panel.currentText(Id::Assembler), shown ? QString("TASM") : QString());
        QCOMPARE(d.panel.currentText(Id::TargetCpu), shown ? QString("6309") : QString());
        QCOMPARE(d.panel.currentText(Id::OutputObject), shown ? QString("copy") : QString());
        QCOMPARE(d.panel.currentText(Id::FileType), shown ? QString("data") : QString());
        // The selection in the disk list follows the document although the list does not. It is
        // the 1 taken over by open or, with nothing shown, -1 while the three entries stay.
        QCOMPARE(d.panel.currentIndex(Id::DiskNames), shown ? 1 : -1);
        QCOMPARE(d.panel.isChecked(Id::Listing), shown);
        for (const int id : {Id::Assembler, Id::TargetCpu, Id::OutputObject, Id::OutputFilename,
                 Id::CustomOptions, Id::Listing, Id::Symbols, Id::Quiet, Id::FileType})
            QCOMPARE(d.panel.isEnabled(id), shown);
        // The project's disk list and the emulator are no document's.
        QCOMPARE(d.panel.count(Id::DiskNames), 3);
        QVERIFY(d.panel.isEnabled(Id::DiskNames));
        QVERIFY(d.panel.isEnabled(Id::System));

        // Leaving reads the panel while its controls may be empty. If those blanks were taken as
        // values, the record would lose "TASM", "game.bin" and the rest, which the comparisons
        // below would show.
        d.leave(tab);
        QCOMPARE(record.assembler, before.assembler);
        QCOMPARE(record.output_filename, before.output_filename);
        QCOMPARE(record.custom_options, before.custom_options);
        QCOMPARE(record.target_cpu, before.target_cpu);
        QCOMPARE(record.output_object, before.output_object);
        QCOMPARE(record.file_type_on_disk, before.file_type_on_disk);
        QCOMPARE(record.disk_index, before.disk_index);
        QCOMPARE(record.asm_listing, before.asm_listing);
        QVERIFY(d.host.messages.isEmpty());
    }

    // Values typed for a component stay its own across a text file shown
    // between: none is lost, and what the emptied panel is made to hold
    // reaches no record.
    void editedComponentOutlastsTheEmptiedPanel()
    {
        Desk d;
        const int a = d.open(1);
        const int text = d.open(2, false);
        const int b = d.open(3);
        // No leave is needed before this enter: open has already stored the values of b, and
        // nothing was changed since.
        d.enter(a);
        d.panel.typeText(Id::OutputFilename, "game.bin");
        d.panel.selectByUser(Id::Assembler, 2);
        d.panel.setChecked(Id::Listing, true);
        d.switchDocument(a, text);
        QVERIFY(!d.panel.showsComponent());
        QCOMPARE(d.panel.text(Id::OutputFilename), QString());
        QVERIFY(!d.panel.isChecked(Id::Listing));
        // These edits are made while the text file is active and the panel shows no component.
        // They must neither be stored for the text file nor turn up in b, which is entered next.
        d.panel.typeText(Id::OutputFilename, "stray.bin");
        d.panel.selectByUser(Id::Assembler, 3);
        d.panel.setChecked(Id::Symbols, true);

        d.switchDocument(text, b);
        QVERIFY(d.panel.showsComponent());
        // An empty name is b's own value. "stray.bin" here would mean that an edit made in the
        // emptied panel had passed through the state into another document.
        QCOMPARE(d.panel.text(Id::OutputFilename), QString());
        QVERIFY(!d.panel.isChecked(Id::Symbols));
        d.switchDocument(b, a);
        QCOMPARE(d.panel.text(Id::OutputFilename), QString("game.bin"));
        QCOMPARE(d.panel.currentText(Id::Assembler), QString("CASM_Pevrin"));
        QVERIFY(d.panel.isChecked(Id::Listing));
        // Looks into the records themselves. "TASM" is entry 3, picked during the stray edits, and
        // the symbols switch was set then too; the listing switch was set for a alone.
        for (const int other : {text, b}) {
            QCOMPARE(d.tabs.record(other)->output_filename, QString());
            QVERIFY(d.tabs.record(other)->assembler != "TASM");
            QVERIFY(!d.tabs.record(other)->asm_symbols_listing);
            QVERIFY(!d.tabs.record(other)->asm_listing);
        }
        QVERIFY(d.host.messages.isEmpty());
    }

    // Every value typed into the panel is found back in its own document.
    void typedValuesSurviveASwitch()
    {
        Desk d;
        const int a = d.open(1);
        const int b = d.open(2);
        d.enter(a);
        d.panel.typeText(Id::OutputFilename, "game.bin");
        d.panel.typeText(Id::CustomOptions, "-DDEBUG");
        // The picks are made by number and checked as text later: CPU entry 1 is "6309", output
        // object entry 4 "contiguous", assembler entry 2 "CASM_Pevrin" and file type entry 3
        // "data".
        d.panel.selectByUser(Id::TargetCpu, 1);
        d.panel.selectByUser(Id::OutputObject, 4);
        d.panel.selectByUser(Id::Assembler, 2);
        d.panel.selectByUser(Id::FileType, 3);
        d.panel.setChecked(Id::Listing, true);
        d.switchDocument(a, b);
        // b was opened before the edits, so its record holds none of them, and entering it has to
        // clear what was typed for a.
        QCOMPARE(d.panel.text(Id::OutputFilename), QString());
        QVERIFY(!d.panel.isChecked(Id::Listing));
        d.switchDocument(b, a);
        QCOMPARE(d.panel.text(Id::OutputFilename), QString("game.bin"));
        QCOMPARE(d.panel.text(Id::CustomOptions), QString("-DDEBUG"));
        QCOMPARE(d.panel.currentText(Id::TargetCpu), QString("6309"));
        QCOMPARE(d.panel.currentText(Id::OutputObject), QString("contiguous"));
        QCOMPARE(d.panel.currentText(Id::Assembler), QString("CASM_Pevrin"));
        QCOMPARE(d.panel.currentText(Id::FileType), QString("data"));
        QVERIFY(d.panel.isChecked(Id::Listing));
        // The record is checked besides the panel, since a value left over in the state could make
        // the panel look right without having been stored.
        const DocumentRecord& r = *d.tabs.record(a);
        QCOMPARE(r.output_filename, QString("game.bin"));
        QCOMPARE(r.assembler, QString("CASM_Pevrin"));
        QVERIFY(r.asm_listing);
        QVERIFY(!d.tabs.record(b)->asm_listing);
    }

    // Quiet and report-errors have no field in the record: whichever document
    // is current, they keep the value last set.
    void switchesWithoutARecordFieldStay()
    {
        Desk d;
        const int a = d.open(1);
        const int b = d.open(2);
        d.enter(a);
        d.panel.setChecked(Id::Quiet, true);
        // This setting is changed in the state alone, without touching the panel. Neither reading
        // the panel on leaving nor loading a record on entering may overwrite it.
        d.state.settings.asm_export_errors = false;
        d.switchDocument(a, b);
        QVERIFY(d.panel.isChecked(Id::Quiet));
        QVERIFY(!d.state.settings.asm_export_errors);
        // Switched off while b is active and still off in a: the value is shared, and going back
        // to a does not bring back the state the switch had there.
        d.panel.setChecked(Id::Quiet, false);
        d.switchDocument(b, a);
        QVERIFY(!d.panel.isChecked(Id::Quiet));
        QVERIFY(!d.state.settings.asm_export_errors);
    }

    // A stored name is compared without regard to letter case, and three older names are taken for
    // entries of the present list. Reading back writes the list's own spelling, so one round trip
    // turns "No Records" into "contiguous" and "os-9 MODULE" into "OS-9 Module".
    void outputObjectShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("empty: no assembly") << "" << 0 << "";
        QTest::newRow("a list entry") << "copy" << 1 << "copy";
        QTest::newRow("other letter case") << "os-9 MODULE" << 13 << "OS-9 Module";
        QTest::newRow("no records is contiguous") << "no records" << 4 << "contiguous";
        QTest::newRow("old name in capitals") << "No Records" << 4 << "contiguous";
        QTest::newRow("single record is one-origin") << "single record" << 3 << "one-origin";
        QTest::newRow("multirecord is multi-origin") << "MultiRecord" << 2 << "multi-origin";
        // No entry matches, so the selection is -1. Reading skips a list without a selection,
        // which is why the stored "none" survives.
        QTest::newRow("initial none is not listed") << "none" << -1 << "none";
    }
    void outputObjectShown()
    {
        QFETCH(QString, stored);
        QFETCH(int, selected);
        QFETCH(QString, readBack);
        Desk d;
        d.state.current.output_object = stored;
        // The update returns true even for the row that finds no entry: a value that is not in the
        // list is no failure.
        QVERIFY(updateFilePanel(d.state, d.panel, d.host));
        QCOMPARE(d.panel.currentIndex(Id::OutputObject), selected);
        QVERIFY(readLeftPanel(d.state, d.panel, d.host));
        QCOMPARE(d.state.current.output_object, readBack);
    }

    // Whole-text search for the assembler, then a prefix search; an exact
    // name keeps its own profile even when an earlier one begins with it. A
    // name no profile has is shown as not installed and read back whole.
    void assemblerShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        // What is shown and what is read back differ only for an assembler not installed, whose
        // entry carries a suffix that reading takes off again.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("whole name") << "CASM_Pevrin" << 2 << "CASM_Pevrin"
                                    << "CASM_Pevrin";
        QTest::newRow("other letter case") << "holmac_orlund" << 1 << "HOLMAC_Orlund"
                                           << "HOLMAC_Orlund";
        // The round trip completes a shortened name: "CASM" finds entry 2, and reading then stores
        // "CASM_Pevrin" in its place.
        QTest::newRow("beginning of a name") << "CASM" << 2 << "CASM_Pevrin"
                                             << "CASM_Pevrin";
        QTest::newRow("beginning of several: first") << "HOL" << 1 << "HOLMAC_Orlund"
                                                     << "HOLMAC_Orlund";
        // Entry 1, HOLMAC_Orlund, also begins with this text. Only a search for the whole name
        // that runs over the full list first arrives at entry 4.
        QTest::newRow("whole name that begins an earlier one") << "HOLMAC" << 4 << "HOLMAC"
                                                               << "HOLMAC";
        // The list has five entries, 0 to 4, so the added one gets index 5. The state gets "ZASM"
        // back without the suffix; otherwise the next update would look for a name that includes
        // it.
        QTest::newRow("not installed: an entry of its own")
            << "ZASM" << int(kAssemblers.size()) << "ZASM (not installed)"
            << "ZASM";
        QTest::newRow("empty: the first entry") << "" << 0 << ""
                                                << "";
    }
    void assemblerShown()
    {
        QFETCH(QString, stored);
        QFETCH(int, selected);
        QFETCH(QString, shown);
        QFETCH(QString, readBack);
        Desk d;
        d.state.current.assembler = stored;
        QVERIFY(updateFilePanel(d.state, d.panel, d.host));
        QCOMPARE(d.panel.currentIndex(Id::Assembler), selected);
        QCOMPARE(d.panel.currentText(Id::Assembler), shown);
        QVERIFY(readLeftPanel(d.state, d.panel, d.host));
        QCOMPARE(d.state.current.assembler, readBack);
        // Shown again, nothing is added twice.
        QVERIFY(updateFilePanel(d.state, d.panel, d.host));
        // For "ZASM" this expects max(5, 5 + 1) = 6 entries, the added one counted once. In the
        // other rows selected is at most 4, so the count stays 5.
        QCOMPARE(d.panel.count(Id::Assembler), std::max(int(kAssemblers.size()), selected + 1));
    }

    // Without a single profile in the list, the added entry becomes the only one, and the
    // document's assembler still survives an update and a read.
    void assemblerWithEmptyListIsKept()
    {
        Desk d;
        d.panel.clearItems(Id::Assembler);
        d.state.current.assembler = "TASM";
        QVERIFY(updateFilePanel(d.state, d.panel, d.host));
        QCOMPARE(d.panel.items(Id::Assembler), QStringList{"TASM (not installed)"});
        QVERIFY(readLeftPanel(d.state, d.panel, d.host));
        QCOMPARE(d.state.current.assembler, QString("TASM"));
    }

    // The entry of an assembler not installed belongs to the document that
    // names it: another document's is shown in its place, an installed one
    // takes it away, and a pick by the user is the document's from then on.
    void anAssemblerNotInstalledIsShownForItsDocumentOnly()
    {
        Desk d;
        // The name is set in the state and shown before open is called, because open reads the
        // panel: the record gets what the panel shows, not what was last written to the state.
        d.state.current.assembler = "LWASM";
        updateFilePanel(d.state, d.panel, d.host);
        const int a = d.open(1);
        d.state.current.assembler = "CASM_Pevrin";
        updateFilePanel(d.state, d.panel, d.host);
        const int b = d.open(2);
        d.state.current.assembler = "AS09";
        updateFilePanel(d.state, d.panel, d.host);
        const int c = d.open(3);
        QCOMPARE(d.tabs.record(a)->assembler, QString("LWASM"));
        QCOMPARE(d.tabs.record(c)->assembler, QString("AS09"));

        d.switchDocument(c, b);
        // b names an installed profile, so the entry added for c must be gone and the list must
        // equal the original one again.
        QCOMPARE(d.panel.items(Id::Assembler), kAssemblers);
        QCOMPARE(d.panel.currentText(Id::Assembler), QString("CASM_Pevrin"));
        d.switchDocument(b, a);
        // Only a's own entry is there, at the end. "AS09 (not installed)" would also appear if
        // entries were added without removing the earlier one.
        QCOMPARE(d.panel.items(Id::Assembler), kAssemblers + QStringList{"LWASM (not installed)"});
        d.switchDocument(a, c);
        QCOMPARE(d.panel.items(Id::Assembler), kAssemblers + QStringList{"AS09 (not installed)"});
        QCOMPARE(d.panel.currentText(Id::Assembler), QString("AS09 (not installed)"));
        // A search passes over the entry: it stands for no profile.
        QCOMPARE(d.panel.findPrefix(Id::Assembler, "AS09"), -1);
        d.switchDocument(c, a);
        QCOMPARE(d.tabs.record(c)->assembler, QString("AS09"));
        // Entry 3 is the installed TASM. Leaving a stores it in place of "LWASM", while the
        // records of b and c keep their names.
        d.panel.selectByUser(Id::Assembler, 3);
        d.switchDocument(a, c);
        QCOMPARE(d.tabs.record(a)->assembler, QString("TASM"));
        QCOMPARE(d.tabs.record(b)->assembler, QString("CASM_Pevrin"));
        QCOMPARE(d.tabs.record(c)->assembler, QString("AS09"));
        QVERIFY(d.host.messages.isEmpty());
    }

    // Target CPU, disk type and file type are found by their whole text; a
    // value not found selects nothing and reading the panel keeps it.
    void wholeTextLists_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("cpu") << "cpu"
                             << "z80" << 9 << "Z80";
        QTest::newRow("cpu with its trailing blank") << "cpu"
                                                     << "R65C02 " << 14 << "R65C02 ";
        // The matching entry ends in a blank, and neither side is trimmed before comparing. The
        // value without the blank therefore selects nothing and is kept as it was.
        QTest::newRow("cpu without it") << "cpu"
                                        << "R65C02" << -1 << "R65C02";
        QTest::newRow("cpu prefix is not enough") << "cpu"
                                                  << "68" << -1 << "68";
        QTest::newRow("disk type") << "type"
                                   << "COCO_JVC_OS9" << 3 << "coco_jvc_os9";
        QTest::newRow("disk type prefix") << "type"
                                          << "coco" << -1 << "coco";
        QTest::newRow("file type") << "file"
                                   << "ascii basic" << 5 << "ASCII BASIC";
        QTest::newRow("empty file type: the first") << "file"
                                                    << "" << 0 << "";
        QTest::newRow("unknown file type") << "file"
                                           << "exe" << -1 << "exe";
    }
    void wholeTextLists()
    {
        QFETCH(QString, which);
        QFETCH(QString, stored);
        QFETCH(int, selected);
        QFETCH(QString, readBack);
        Desk d;
        // The control and the state field below are chosen by the same key and must stay in step.
        // The disk type belongs to the project, the other two to the current document.
        const int id = which == "cpu" ? Id::TargetCpu
            : which == "type"         ? Id::DiskType
                                      : Id::FileType;
        // A reference into the state, so the last comparison sees what readLeftPanel wrote there.
        QString& value = which == "cpu" ? d.state.current.target_cpu
            : which == "type"           ? d.state.project.image_type
                                        : d.state.current.file_type_on_disk;
        value = stored;
        QVERIFY(updateFilePanel(d.state, d.panel, d.host));
        QCOMPARE(d.panel.currentIndex(id), selected);
        QVERIFY(readLeftPanel(d.state, d.panel, d.host));
        QCOMPARE(value, readBack);
    }

    // The format is found by its beginning; when nothing begins with it the
    // format list keeps the selection it had.
    void formatShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        QTest::newRow("initial ss35") << "ss35" << 0;
        // Of the entries that begin with the text, the first one is taken, here entry 3; the
        // longer "ds8" leads on to entry 5.
        QTest::newRow("beginning of several") << "DS" << 3;
        QTest::newRow("other letter case") << "ds8" << 5;
        QTest::newRow("no match keeps the selection") << "XX80" << 2;
    }
    void formatShown()
    {
        QFETCH(QString, stored);
        QFETCH(int, selected);
        Desk d;
        // No row with a match expects 2, so a selection that was merely kept can be told from one
        // that was found.
        d.panel.setCurrentIndex(Id::DiskFormat, 2);
        d.state.project.image_format = stored;
        QVERIFY(updateFilePanel(d.state, d.panel, d.host));
        QCOMPARE(d.panel.currentIndex(Id::DiskFormat), selected);
        QVERIFY(readLeftPanel(d.state, d.panel, d.host));
        // Reading stores the whole text of the selected entry. In the row without a match, "XX80"
        // is thereby replaced with the text of entry 2, unlike in the whole-text lists, where an
        // unknown value is kept.
        QCOMPARE(d.state.project.image_format, d.panel.itemText(Id::DiskFormat, selected));
    }

    // Indices out of range select nothing; reading back gives 0 for the disk
    // and keeps the imaging program.
    void indicesShown_data()
    {
        QTest::addColumn<int>("disk");
        QTest::addColumn<int>("imager");
        QTest::addColumn<int>("diskRead");
        QTest::addColumn<int>("imagerRead");
        QTest::newRow("in range") << 2 << 1 << 2 << 1;
        // With three disks the valid indices are 0 to 2. A 3 selects nothing in either list, but
        // the disk index is then read as 0 while the imager index stays 3.
        QTest::newRow("past the lists") << 3 << 3 << 0 << 3;
        QTest::newRow("negative") << -1 << -1 << 0 << -1;
    }
    void indicesShown()
    {
        QFETCH(int, disk);
        QFETCH(int, imager);
        QFETCH(int, diskRead);
        QFETCH(int, imagerRead);
        Desk d;
        d.state.current.disk_index = disk;
        d.state.project.imager_index = imager;
        QVERIFY(updateFilePanel(d.state, d.panel, d.host));
        // Tells the rows apart without another column: 2 read back as 2 was in range and is
        // selected, while 3 or -1 read back as 0 was not, so -1 is expected.
        QCOMPARE(d.panel.currentIndex(Id::DiskNames), diskRead == disk ? disk : -1);
        QVERIFY(readLeftPanel(d.state, d.panel, d.host));
        QCOMPARE(d.state.current.disk_index, diskRead);
        QCOMPARE(d.state.project.imager_index, imagerRead);
    }

    // The stored name is looked up among the system names regardless of case: "COCO3" gives entry
    // 1, and the name field shows it as "coco3". A pick in the list then stores the name that
    // belongs to it.
    void emulatorSystemShownAndRead()
    {
        Desk d;
        d.state.settings.mess_defaultsys = "COCO3";
        QVERIFY(updateFilePanel(d.state, d.panel, d.host));
        QCOMPARE(d.panel.currentIndex(Id::System), 1);
        QCOMPARE(d.panel.text(Id::SystemName), QString("coco3"));
        d.panel.selectByUser(Id::System, 2);
        QVERIFY(readLeftPanel(d.state, d.panel, d.host));
        QCOMPARE(d.state.settings.mess_defaultsys, QString("coco3h"));
    }

    void nothingSelectedKeepsTheValues()
    {
        Desk d;
        // updateFilePanel is not called in this test, since it would select the entries that match
        // the values set below and there would be no empty selection left to read.
        for (int id : {Id::OutputObject, Id::FileType, Id::TargetCpu, Id::DiskFormat, Id::DiskType,
                 Id::System, Id::Imager})
            d.panel.setCurrentIndex(id, -1);
        CurrentDocumentState& c = d.state.current;
        c.output_object = "copy";
        c.file_type_on_disk = "data";
        c.target_cpu = "6309";
        c.assembler = "TASM";
        d.state.project.image_format = "DS40";
        d.state.project.image_type = "coco_os9_os9";
        d.state.project.imager_index = 2;
        d.state.settings.mess_defaultsys = "coco2";
        QVERIFY(readLeftPanel(d.state, d.panel, d.host));
        QCOMPARE(c.output_object, QString("copy"));
        QCOMPARE(c.file_type_on_disk, QString("data"));
        QCOMPARE(c.target_cpu, QString("6309"));
        QCOMPARE(c.assembler, QString()); // the assembler is emptied first
        QCOMPARE(d.state.project.image_format, QString("DS40"));
        QCOMPARE(d.state.project.image_type, QString("coco_os9_os9"));
        QCOMPARE(d.state.project.imager_index, 2);
        QCOMPARE(d.state.settings.mess_defaultsys, QString("coco2"));
    }

    // Typed text that is too long is cut to 511 characters, and the read succeeds without a
    // message. A list entry that is too long makes it fail instead, as the next test shows.
    void longEditTextsAreCut()
    {
        Desk d;
        d.panel.setText(Id::OutputFilename, QString(600, 'f'));
        d.panel.setText(Id::CustomOptions, QString(700, 'o'));
        QVERIFY(readLeftPanel(d.state, d.panel, d.host));
        QCOMPARE(d.state.current.output_filename, QString(511, 'f'));
        QCOMPARE(d.state.current.custom_options, QString(511, 'o'));
        QVERIFY(d.host.messages.isEmpty());
    }

    // An entry too long for the value it goes into stops reading there: the
    // steps before keep their values, the steps after are not done.
    void readStopsAtAnEntryTooLong_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("length");
        QTest::newRow("assembler profile of 256") << int(Id::Assembler) << 256;
        QTest::newRow("system name of 32") << int(Id::System) << 32;
    }
    // The values left behind show the order of reading: output object, then assembler, then file
    // type and CPU, then system, then imager. A step moved across one of the two stopping points
    // changes what is expected here.
    void readStopsAtAnEntryTooLong()
    {
        QFETCH(int, id);
        QFETCH(int, length);
        Desk d;
        const QString tooLong(length, 'n');
        // The long name takes the middle place, so it belongs to System entry 1, which is selected
        // below. For the assembler the entry is appended and gets index 5.
        if (id == Id::System)
            d.panel.setSystemNames({"coco2", tooLong, "coco3h"});
        else
            d.panel.addItem(Id::Assembler, tooLong);
        d.panel.setCurrentIndex(id, id == Id::System ? 1 : kAssemblers.size());
        d.panel.setCurrentIndex(Id::OutputObject, 1);
        d.panel.setCurrentIndex(Id::Imager, 2);
        d.panel.setCurrentIndex(Id::TargetCpu, 1);
        d.state.current.target_cpu = "6809";
        // A mark that reading would not produce: if "before" is still there, the file type step
        // was not reached; if it ran, the value is empty.
        d.state.current.file_type_on_disk = "before";

        QVERIFY(!readLeftPanel(d.state, d.panel, d.host));
        QCOMPARE(d.host.problems(), QStringList{"Problem while reading left panel"});
        QCOMPARE(d.state.current.output_object, QString("copy"));
        // Entry 2 is selected in the panel, yet the state still holds 0, because the imager is
        // read after both stopping points.
        QCOMPARE(d.state.project.imager_index, 0);
        const bool stoppedAtAssembler = id == Id::Assembler;
        QCOMPARE(
            d.state.current.file_type_on_disk, stoppedAtAssembler ? QString("before") : QString());
        QCOMPARE(
            d.state.current.target_cpu, stoppedAtAssembler ? QString("6809") : QString("6309"));
        // The test never sets this value, so it is the one the state starts with. Not even a
        // cut-off part of the long name is copied over it.
        QCOMPARE(d.state.settings.mess_defaultsys, QString("coco3h"));
    }
};

// Runs the tests with a QCoreApplication only, so the panel model has to work without widgets. The
// moc file is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(FilePanelTest)
#include "test_filepanel.moc"
