/*
 * Checks how the settings of a document move between the program's state and the record kept with
 * its tab. setTabPacket writes the state into the record and getTabPacket loads it back, and both
 * stop at the first text that is too long, leaving the fields after it alone. Loading also takes
 * over the tab's text and derives the assembler's CPU option from the target CPU through the CPU
 * table. The remaining tests cover that table and DocumentTabs, which owns the records, finds tabs
 * by window and keeps the selection in step when a tab is removed.
 */
#include "recordinghost.h"
#include <QSignalSpy>
#include <QtTest>
#include <core/documents/cputable.h>
#include <core/documents/documenttabs.h>
#include <core/documents/tabpacket.h>
#include <core/shell/programstate.h>

namespace {

// The text fields in the order setTabPacket copies them.
const QStringList kSetOrder = {"target_cpu", "output_filename", "custom_options", "assembler",
    "file_type_on_disk", "output_object"};
// The record and the state name their text fields alike.
template <class T> QString T::*member(const QString& name)
{
    // Maps a field's name to a pointer to that member, so one loop over kSetOrder can fill or
    // compare a record as well as the current state. The names must match those in kSetOrder.
    if (name == "target_cpu")
        return &T::target_cpu;
    if (name == "output_filename")
        return &T::output_filename;
    if (name == "custom_options")
        return &T::custom_options;
    if (name == "assembler")
        return &T::assembler;
    if (name == "file_type_on_disk")
        return &T::file_type_on_disk;
    if (name == "output_object")
        return &T::output_object;
    // An unknown name ends the program at once, so a misspelt field in a test row cannot pass
    // unnoticed.
    qFatal("no field %s", qPrintable(name));
}

// Returns a reference, so the result can be assigned to. The overload for const objects below
// returns a copy.
template <class T> QString& field(T& s, const QString& name)
{
    return s.*member<T>(name);
}

template <class T> QString field(const T& s, const QString& name)
{
    return s.*member<T>(name);
}

// Gives each text field a short value made of the tag and the first three letters of its name:
// with the tag a-, target_cpu becomes a-tar. The number and the switches are set as well, so that
// a copy that leaves them out shows.
void fillState(ProgramState& p, const QString& tag)
{
    for (const QString& name : kSetOrder)
        field(p.current, name) = tag + name.left(3);
    p.current.disk_index = 3;
    p.current.has_error_marks = true;
    p.settings.asm_listing = true;
    p.settings.asm_symbols_listing = true;
    p.settings.asm_debug_mode = true;
}

// Makes a record whose only value set here is its window. The caller owns it until it is moved
// into addTab.
std::unique_ptr<DocumentRecord> recordOf(DocumentId window)
{
    auto record = std::make_unique<DocumentRecord>();
    record->child_window = window;
    return record;
}

} // namespace

class TabPacketTest : public QObject {
    Q_OBJECT
private slots:
    // Saves one state into a record and loads it into a second, fresh state. Whatever arrives
    // there must have passed through the record or the tab.
    void recordRoundTripsTheDocumentsValues()
    {
        RecordingHost host;
        ProgramState p;
        DocumentTabs tabs;
        tabs.addTab("hello.asm", recordOf(7));
        fillState(p, "a-");
        // Replaces the tagged value with a CPU the table knows, because the option checked below
        // is looked up from it.
        p.current.target_cpu = "Z80";
        QVERIFY(setTabPacket(p, tabs, host, 0));

        ProgramState other;
        // Set before the load, so that a load that touched these two switches would be noticed.
        other.settings.asm_quiet_mode = true;
        other.settings.asm_export_errors = false;
        QVERIFY(getTabPacket(other, tabs, host, 0));
        for (const QString& name : kSetOrder)
            QCOMPARE(field(other.current, name), field(p.current, name));
        QCOMPARE(other.current.disk_index, 3);
        QVERIFY(other.current.has_error_marks);
        QVERIFY(other.settings.asm_listing && other.settings.asm_symbols_listing);
        QVERIFY(other.settings.asm_debug_mode);
        // The text comes from the tab itself. The first state never held it.
        QCOMPARE(other.current.current_tab_text, QString("hello.asm"));
        QCOMPARE(other.current.cpu_option, QString("-80"));
        // Quiet and report-errors belong to no document: loading one leaves them.
        QVERIFY(other.settings.asm_quiet_mode);
        QVERIFY(!other.settings.asm_export_errors);
        // Saving must leave the window alone, since tabs are found by it.
        QCOMPARE(tabs.record(0)->child_window, 7);
        QVERIFY(host.messages.isEmpty());
    }

    // The test makes two tabs, so index 2 is the first one past the end. Tab 1 exists without a
    // record: its text is taken over before the missing record ends the load, which is why that
    // row expects bare.
    void tabThatCannotBeRead_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("tabTextAfterGet");
        QTest::newRow("past the last tab") << 2 << "before";
        QTest::newRow("negative index") << -1 << "before";
        QTest::newRow("tab without record") << 1 << "bare";
    }
    void tabThatCannotBeRead()
    {
        QFETCH(int, tab);
        QFETCH(QString, tabTextAfterGet);
        RecordingHost host;
        DocumentTabs tabs;
        tabs.addTab("with", recordOf(1));
        tabs.addTab("bare");
        ProgramState p;
        fillState(p, "x-");
        p.current.current_tab_text = "before";
        // The failed save must not fall back on another tab, so the record of tab 0 is checked to
        // be still empty.
        QVERIFY(!setTabPacket(p, tabs, host, tab));
        QVERIFY(tabs.record(0)->output_filename.isEmpty());

        // Taken after the failed save and before the load, so that differences found later come
        // from the load alone.
        const ProgramState before = p;
        QVERIFY(!getTabPacket(p, tabs, host, tab));
        QCOMPARE(p.current.current_tab_text, tabTextAfterGet);
        for (const QString& name : kSetOrder)
            QCOMPARE(field(p.current, name), field(before.current, name));
        QCOMPARE(p.current.disk_index, before.current.disk_index);
        QCOMPARE(p.settings.asm_listing, before.settings.asm_listing);
        // A tab that cannot be read is reported by the return value alone, unlike a text that is
        // too long, which also gives a message.
        QVERIFY(host.messages.isEmpty());
    }

    // A value too long for its record field stops setTabPacket there.
    void setStopsAtTheFieldThatOverflows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("fits");
        QTest::newRow("output object of 63 fits") << "output_object" << 63 << true;
        QTest::newRow("output object of 64") << "output_object" << 64 << false;
        QTest::newRow("file type of 64") << "file_type_on_disk" << 64 << false;
        QTest::newRow("output filename of 512") << "output_filename" << 512 << false;
        QTest::newRow("target CPU of 64") << "target_cpu" << 64 << false;
    }
    void setStopsAtTheFieldThatOverflows()
    {
        QFETCH(QString, name);
        QFETCH(int, length);
        QFETCH(bool, fits);
        RecordingHost host;
        DocumentTabs tabs;
        tabs.addTab("t", recordOf(1));
        ProgramState p;
        fillState(p, "new-");
        // Overwrites one field after all have been filled, so exactly one of them can be the cause
        // of a stop.
        field(p.current, name) = QString(length, 'v');

        QCOMPARE(setTabPacket(p, tabs, host, 0), fits);
        const DocumentRecord& r = *tabs.record(0);
        // The position in kSetOrder of the field that overflows. For file_type_on_disk it is 4, so
        // fields 0 to 3 must hold the new values and fields 4 and 5 must be empty.
        const int stop = fits ? int(kSetOrder.size()) : int(kSetOrder.indexOf(name));
        for (int i = 0; i < kSetOrder.size(); ++i) {
            const QString& f = kSetOrder.at(i);
            const QString got = field(r, f);
            QCOMPARE(got, i < stop ? field(p.current, f) : QString());
        }
        // The disk number and the switches are copied after the texts, so a stop at any text
        // leaves them at their defaults.
        QCOMPARE(r.disk_index, fits ? 3 : 0);
        QCOMPARE(r.asm_debug_mode, fits);
        QCOMPARE(host.problems(), fits ? QStringList() : QStringList{"Problem in SetTabPacket()"});
    }

    // The state's target CPU holds less than the record's: a long one stops
    // getTabPacket there, after the fields it copies first.
    void getStopsAtTheFieldThatOverflows()
    {
        RecordingHost host;
        DocumentTabs tabs;
        auto record = recordOf(1);
        record->output_filename = "out.bin";
        record->custom_options = "-x";
        // 40 characters are within what the record takes but too many for the state.
        record->target_cpu = QString(40, 'c');
        record->disk_index = 2;
        record->asm_listing = true;
        tabs.addTab("t", std::move(record));
        ProgramState p;
        p.current.target_cpu = "6809";

        QVERIFY(!getTabPacket(p, tabs, host, 0));
        QCOMPARE(p.current.output_filename, QString("out.bin"));
        QCOMPARE(p.current.custom_options, QString("-x"));
        // The long value is not cut to fit: the state keeps the CPU it had.
        QCOMPARE(p.current.target_cpu, QString("6809"));
        // The record holds 2, but the load stopped before it got there.
        QCOMPARE(p.current.disk_index, 0);
        QVERIFY(!p.settings.asm_listing);
        QCOMPARE(host.problems(), QStringList{"Problem in GetTabPacket()"});
    }

    // A long tab text is no failure, unlike a long field: it is cut to 511 characters and the load
    // goes on to succeed.
    void longTabTextIsCut()
    {
        RecordingHost host;
        DocumentTabs tabs;
        tabs.addTab(QString(600, 't'), recordOf(1));
        ProgramState p;
        QVERIFY(getTabPacket(p, tabs, host, 0));
        QCOMPARE(p.current.current_tab_text.size(), 511);
    }

    // An option of previous means that the load must not have touched the value set beforehand.
    void cpuOptionFollowsTheLoadedCpu_data()
    {
        QTest::addColumn<QString>("cpu");
        QTest::addColumn<QString>("option");
        QTest::newRow("letter case ignored") << "z80"
                                             << "-80";
        // The table spells this name with a blank at its end. The next row, without the blank,
        // finds nothing.
        QTest::newRow("trailing blank is part of the name") << "R65C02 "
                                                            << "-65 -x3";
        QTest::newRow("without the blank matches nothing") << "R65C02"
                                                           << "previous";
        // The 6809 is in the table with an empty option, so it is a match and clears the old
        // value. An unknown CPU leaves the old value in place.
        QTest::newRow("empty option replaces the previous") << "6809"
                                                            << "";
        QTest::newRow("6309 switches the bundled assembler") << "6309"
                                                             << "--6309";
        QTest::newRow("unknown CPU keeps the previous") << "68000"
                                                        << "previous";
        QTest::newRow("whole name, not a prefix") << "8096"
                                                  << "-96";
    }
    void cpuOptionFollowsTheLoadedCpu()
    {
        QFETCH(QString, cpu);
        QFETCH(QString, option);
        RecordingHost host;
        DocumentTabs tabs;
        auto record = recordOf(1);
        record->target_cpu = cpu;
        tabs.addTab("t", std::move(record));
        ProgramState p;
        // A value that no row of the table gives, so that keeping it can be told from replacing it
        // with an empty option.
        p.current.cpu_option = "previous";
        QVERIFY(getTabPacket(p, tabs, host, 0));
        QCOMPARE(p.current.cpu_option, option);
    }

    void cpuOptionLastMatchingRowWins()
    {
        using namespace Qt::Literals::StringLiterals;
        // The first and the last row differ only in letter case and so both match A1. The last one
        // has to win.
        const CpuRow rows[] = {{"A1"_L1, "-first"_L1, {}, {}}, {"B2"_L1, "-other"_L1, {}, {}},
            {"a1"_L1, "-last"_L1, {}, {}}};
        bool found = false;
        QCOMPARE(cpuOptionFor("A1", &found, rows), QString("-last"));
        QVERIFY(found);
        // No match and an empty option both give an empty string; found is what tells them apart.
        QCOMPARE(cpuOptionFor("C3", &found, rows), QString());
        QVERIFY(!found);
    }

    // Pins the number of rows and some of their places, so an edit that adds, drops or moves rows
    // fails here.
    void cpuTableKeepsItsRowsExactly()
    {
        const auto table = cpuTable();
        QCOMPARE(int(table.size()), 29);
        QCOMPARE(QString(table[0].name), QString("6809"));
        QCOMPARE(QString(table[14].name), QString("R65C02 "));
        QCOMPARE(QString(table[14].option), QString("-65 -x3"));
        QCOMPARE(QString(table[28].name), QString("8096/80196"));
        QCOMPARE(QString(table[28].option), QString("-96"));
        for (const CpuRow& row : table)
            QVERIFY(row.spare1.isEmpty() && row.spare2.isEmpty());
        QCOMPARE(cpuNames().size(), 29);
        // removeDuplicates returns how many entries it took out, so 0 means that no name occurs
        // twice.
        QCOMPARE(cpuNames().removeDuplicates(), 0);
    }

    // Tabs are found by their window, and the last match wins, so two tabs
    // with the same text still find their own windows.
    void tabsFindTheirWindow()
    {
        DocumentTabs tabs;
        tabs.addTab("* (untitled)", recordOf(11));
        tabs.addTab("* (untitled)", recordOf(12));
        tabs.addTab("bare");
        tabs.addTab("again", recordOf(11));
        QCOMPARE(tabs.findWindow(12), 1);
        QCOMPARE(tabs.findWindow(11), 3);
        QCOMPARE(tabs.findWindow(99), -1);
    }

    // Taking out a tab before the selection moves the index down by one, so that the same tab
    // stays selected. Taking out the selected tab selects none, not a neighbour.
    void removingATabMovesTheSelection_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("after");
        QTest::newRow("before the selection") << 2 << 0 << 1;
        QTest::newRow("the selected tab") << 1 << 1 << -1;
        QTest::newRow("after the selection") << 0 << 2 << 0;
    }
    void removingATabMovesTheSelection()
    {
        QFETCH(int, selected);
        QFETCH(int, removed);
        QFETCH(int, after);
        DocumentTabs tabs;
        // Tab i gets window i + 1, which lets the last check search for the window of the tab
        // removed.
        for (int i = 0; i < 3; ++i)
            tabs.addTab(QString::number(i), recordOf(i + 1));
        tabs.setCurrentIndex(selected);
        QSignalSpy removedSpy(&tabs, &DocumentTabs::tabRemoved);
        QVERIFY(tabs.removeTab(removed));
        QCOMPARE(tabs.count(), 2);
        QCOMPARE(tabs.currentIndex(), after);
        QCOMPARE(removedSpy.count(), 1);
        QCOMPARE(tabs.findWindow(removed + 1), -1);
    }

    // An index past the end clears the selection instead of keeping the old one. With a single tab
    // at index 0, removing or renaming tab 1 is refused with false.
    void selectingOutOfRangeSelectsNone()
    {
        DocumentTabs tabs;
        tabs.addTab("a");
        tabs.setCurrentIndex(0);
        tabs.setCurrentIndex(5);
        QCOMPARE(tabs.currentIndex(), -1);
        QVERIFY(!tabs.removeTab(1));
        QVERIFY(!tabs.setText(1, "x"));
    }
};

QTEST_GUILESS_MAIN(TabPacketTest)
#include "test_tabpacket.moc"
