/*
 * Drives a LeftPanel and its LeftPanelModel against each other, without the main window, and
 * checks that both agree after a change on either side. Each test builds its own model and hands
 * it to the panel, so the model is declared first and outlives the panel. User input is simulated
 * with keys, clicks or a widget's index, program input with the model's setters. Two tests add a
 * ProgramState: updateFilePanel carries its values into the model and readLeftPanel carries them
 * back.
 */
#include "recordinghost.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>
#include <app/project/leftpanel.h>
#include <core/documents/filepanel.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>

namespace Id = LeftPanelId;

// QtTest runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name. The class keeps no state, so a test can run alone.
class LeftPanelTest : public QObject {
    Q_OBJECT
private slots:
    // The assembler list's empty first entry reads "(none)"; the model keeps it empty.
    void theEmptyAssemblerReadsNone()
    {
        LeftPanelModel model;
        LeftPanel panel(model);
        // The panel exists before the items are set, so this covers a change in the model, not the
        // panel's first filling.
        model.setItems(Id::Assembler, {"", "ZASM09"});
        model.setCurrentIndex(Id::Assembler, 0);
        QComboBox* assemblers = panel.comboBox(Id::Assembler);
        QCOMPARE(assemblers->itemText(0), QString("(none)"));
        QCOMPARE(assemblers->currentText(), QString("(none)"));
        QCOMPARE(model.currentText(Id::Assembler), QString());
        assemblers->setCurrentIndex(1);
        QCOMPARE(model.currentText(Id::Assembler), QString("ZASM09"));
    }

    // The system names are longer than the field: the popup shows them whole, and the
    // field's tooltip names the chosen one.
    void longSystemNamesAreShownWhole()
    {
        LeftPanelModel model;
        LeftPanel panel(model);
        const QString longest = "Tandy Color Computer 3 (HD6309, 512K, NTSC)";
        model.setItems(Id::System, {"Dragon 32", longest});
        model.setCurrentIndex(Id::System, 1);
        QComboBox* systems = panel.comboBox(Id::System);
        // Measured in the popup's own font. The comparison is strict because an item's margins
        // need width beyond the text.
        QVERIFY(systems->view()->minimumWidth() >
            systems->view()->fontMetrics().horizontalAdvance(longest));
        // The chosen name must be the tooltip's last line; what stands before it is left open
        // here.
        QVERIFY2(systems->toolTip().endsWith("\n" + longest), qPrintable(systems->toolTip()));
        model.setCurrentIndex(Id::System, 0);
        QVERIFY(systems->toolTip().endsWith("\nDragon 32"));
    }

    // Compares the widgets with the control table and the model before anything is changed, so it
    // covers what the panel takes over when it is built.
    void showsTheModelAsCreated()
    {
        LeftPanelModel model;
        LeftPanel panel(model);
        for (const LeftPanelControl& c : LeftPanelModel::controls()) {
            if (c.id == Id::None)
                continue;
            QWidget* w = panel.control(c.id);
            // A failing check leaves the test at once, so a missing widget is reported by its
            // label and not dereferenced below.
            QVERIFY2(w, c.label);
            // The tooltip is the table's text alone because no system has been chosen; choosing
            // one adds its name as a further line.
            QCOMPARE(w->toolTip(), QString::fromLatin1(c.tooltip));
            if (QComboBox* combo = panel.comboBox(c.id)) {
                QCOMPARE(combo->count(), model.count(c.id));
                QCOMPARE(combo->currentIndex(), model.currentIndex(c.id));
                // Works in both directions: a DropDownCombo must accept typed text and another
                // kind of combo box must not.
                QCOMPARE(combo->isEditable(), c.kind == LeftPanelControlKind::DropDownCombo);
            }
        }
        // The trailing space is part of the item's text; trimming it on the way to the widget
        // would fail here.
        QCOMPARE(panel.comboBox(Id::TargetCpu)->itemText(14), QString("R65C02 "));
        QCOMPARE(panel.checkBox(Id::FixAspectRatio)->text(), QString("fix aspect ratio"));
        QCOMPARE(panel.label(Id::SystemName)->text(), QString("System Name"));
        // These buttons do not wait for a project or a disk: they are enabled on a fresh model.
        for (int id : {Id::ConfigureAssembler, Id::DiskAdd, Id::DiskRemove, Id::DiskClear,
                 Id::StartEmulator, Id::StartEmulatorMounted, Id::stopEmulator})
            QVERIFY(panel.button(id)->isEnabled());
    }

    // Typing reaches the model at once; the 14th character of the output
    // filename is refused.
    void typingReachesTheModel()
    {
        LeftPanelModel model;
        LeftPanel panel(model);
        panel.show();
        // The window system shows the panel asynchronously, so the test waits before sending
        // input.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Of the 16 characters typed, a to m are the 13 that fit; n, o and p are each refused.
        QTest::keyClicks(panel.lineEdit(Id::OutputFilename), "abcdefghijklmnop");
        QCOMPARE(model.text(Id::OutputFilename), QString("abcdefghijklm"));
        QCOMPARE(panel.lineEdit(Id::OutputFilename)->text(), QString("abcdefghijklm"));
        QTest::keyClicks(panel.lineEdit(Id::CustomOptions), "-D X=1");
        // Neither Enter nor a loss of focus comes between typing and this check, so the edit
        // itself must update the model.
        QCOMPARE(model.text(Id::CustomOptions), QString("-D X=1"));
        QTest::keyClicks(panel.lineEdit(Id::DiskNames), "work");
        QCOMPARE(model.text(Id::DiskNames), QString("work"));
    }

    // The project file quotes these values and cannot hold a quote inside
    // one: typing or pasting one is refused with a word at the field.
    void aDoubleQuoteIsRefusedWhereTheProjectFileKeepsTheValue_data()
    {
        // The column is int, so the rows cast each id: the type streamed into a row and the one
        // QFETCH asks for must both match the column.
        QTest::addColumn<int>("id");
        QTest::newRow("output filename") << int(Id::OutputFilename);
        QTest::newRow("custom options") << int(Id::CustomOptions);
        QTest::newRow("disk name") << int(Id::DiskNames);
    }
    void aDoubleQuoteIsRefusedWhereTheProjectFileKeepsTheValue()
    {
        QFETCH(int, id);
        LeftPanelModel model;
        LeftPanel panel(model);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QLineEdit* edit = panel.lineEdit(id);
        // Seven keys are sent and the two quotes are dropped, leaving the five characters -dN=x. A
        // refused key does not stop the ones after it.
        QTest::keyClicks(edit, "-dN=\"x\"");
        QCOMPARE(model.text(id), QString("-dN=x"));
        QCOMPARE(edit->text(), QString("-dN=x"));
        // The tooltip may appear after the key has been handled, so its visibility is polled.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), LeftPanel::quoteRefusedText());
        // A whole text containing a quote is refused as a unit: it is not reduced to "ab", and the
        // old value stays.
        QVERIFY(!model.typeText(id, "a\"b"));
        QCOMPARE(model.text(id), QString("-dN=x"));
    }

    // A name set by the program (from a project file) shows whole and may be
    // shortened by typing, but not lengthened.
    void longNameFromTheProgramStaysWhole()
    {
        LeftPanelModel model;
        LeftPanel panel(model);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // setText is not held to the 13 characters that limit typing: all 17 of these stay.
        model.setText(Id::OutputFilename, "averylongname.bin");
        QLineEdit* edit = panel.lineEdit(Id::OutputFilename);
        QCOMPARE(edit->text(), QString("averylongname.bin"));
        edit->setFocus();
        // Puts the cursor at the end with nothing selected. With a selection, the X would replace
        // text instead of lengthening it.
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_X);
        QCOMPARE(model.text(Id::OutputFilename), QString("averylongname.bin"));
        // Leaves 16 characters, still over the limit of 13, yet the edit is accepted because it
        // shortens the text.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(model.text(Id::OutputFilename), QString("averylongname.bi"));
    }

    void choosingAndCheckingReachTheModel()
    {
        LeftPanelModel model;
        LeftPanel panel(model);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Attached after the panel is built, so signals sent during construction are not counted.
        QSignalSpy byUser(&model, &LeftPanelModel::selectionChangedByUser);
        QComboBox* imager = panel.comboBox(Id::Imager);
        imager->setFocus();
        QTest::keyClick(imager, Qt::Key_Down);
        QCOMPARE(model.currentIndex(Id::Imager), 1);
        QCOMPARE(byUser.count(), 1);
        QCOMPARE(byUser.at(0).at(0).toInt(), int(Id::Imager));
        QTest::mouseClick(panel.checkBox(Id::Quiet), Qt::LeftButton);
        QVERIFY(model.isChecked(Id::Quiet));
    }

    void modelChangesShowInTheWidgets()
    {
        LeftPanelModel model;
        LeftPanel panel(model);
        // Widgets send change signals of their own when the model updates them. If the panel
        // passed those on as user input, this spy would count them.
        QSignalSpy byUser(&model, &LeftPanelModel::selectionChangedByUser);
        model.setItems(Id::Assembler, {"", "HOLMAC_Orlund", "CASM_Pevrin"});
        model.setCurrentIndex(Id::Assembler, 2);
        QCOMPARE(panel.comboBox(Id::Assembler)->count(), 3);
        QCOMPARE(panel.comboBox(Id::Assembler)->currentText(), QString("CASM_Pevrin"));
        model.setItems(Id::DiskNames, {"disk1", "disk2"});
        model.setCurrentIndex(Id::DiskNames, 1);
        QCOMPARE(panel.lineEdit(Id::DiskNames)->text(), QString("disk2"));
        // An index of -1 means no entry is chosen: the edit field is emptied although the list
        // still holds two disks.
        model.setCurrentIndex(Id::DiskNames, -1);
        QCOMPARE(panel.comboBox(Id::DiskNames)->currentIndex(), -1);
        QCOMPARE(panel.lineEdit(Id::DiskNames)->text(), QString());
        model.setChecked(Id::Throttle, true);
        QVERIFY(panel.checkBox(Id::Throttle)->isChecked());
        model.setText(Id::CustomOptions, "-q");
        QCOMPARE(panel.lineEdit(Id::CustomOptions)->text(), QString("-q"));
        model.setEnabled(Id::DiskType, false);
        QVERIFY(!panel.comboBox(Id::DiskType)->isEnabled());
        // What the program shows is not a choice of the user's.
        QCOMPARE(byUser.count(), 0);
    }

    // Filling the panel from a document and reading it back goes through the
    // widgets unchanged.
    void documentValuesRoundTripThroughTheWidgets()
    {
        RecordingHost host;
        ProgramState state;
        LeftPanelModel model;
        // The list must already hold the assembler that the document names, so that there is an
        // entry to select.
        model.setItems(Id::Assembler, {"", "HOLMAC_Orlund"});
        LeftPanel panel(model);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The project name and is_component are both needed; without either one, the document's
        // widgets stay empty.
        state.project.name = "demo";
        state.current.is_component = true;
        state.current.output_filename = "hello.bin";
        state.current.assembler = "HOLMAC_Orlund";
        state.current.target_cpu = "6309";
        state.current.output_object = "multi-origin";
        state.settings.asm_symbols_listing = true;
        QVERIFY(updateFilePanel(state, model, host));
        QCOMPARE(panel.lineEdit(Id::OutputFilename)->text(), QString("hello.bin"));
        QCOMPARE(panel.comboBox(Id::OutputObject)->currentText(), QString("multi-origin"));
        QVERIFY(panel.checkBox(Id::Symbols)->isChecked());

        // One text and one check box are edited: hello.bin becomes hello.bi and Symbols goes from
        // checked to unchecked. The assembler and CPU are left alone to show that reading back
        // does not alter them.
        QTest::keyClick(panel.lineEdit(Id::OutputFilename), Qt::Key_Backspace);
        QTest::mouseClick(panel.checkBox(Id::Symbols), Qt::LeftButton);
        QVERIFY(readLeftPanel(state, model, host));
        QCOMPARE(state.current.output_filename, QString("hello.bi"));
        QCOMPARE(state.current.assembler, QString("HOLMAC_Orlund"));
        QCOMPARE(state.current.target_cpu, QString("6309"));
        QVERIFY(!state.settings.asm_symbols_listing);
        QVERIFY(host.messages.isEmpty());
    }

    // Without a component to show, the widgets of the document's values are
    // empty and grayed; a component shown again fills and enables them.
    void widgetsOfNoComponentAreEmptyAndGrayed_data()
    {
        QTest::addColumn<bool>("projectOpen");
        QTest::addColumn<bool>("component");
        // Each row takes away one of the two conditions, so either one missing must be enough to
        // empty the widgets.
        QTest::newRow("after Close Project") << false << true;
        QTest::newRow("a text file active") << true << false;
    }
    void widgetsOfNoComponentAreEmptyAndGrayed()
    {
        QFETCH(bool, projectOpen);
        QFETCH(bool, component);
        RecordingHost host;
        ProgramState state;
        LeftPanelModel model;
        model.setItems(Id::Assembler, {"", "HOLMAC_Orlund"});
        LeftPanel panel(model);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        state.project.name = "demo";
        state.current.is_component = true;
        state.current.output_filename = "hello.bin";
        state.current.assembler = "HOLMAC_Orlund";
        state.settings.asm_listing = true;
        // Fills the widgets first, so that the emptiness checked below is a real change and not
        // their initial state.
        QVERIFY(updateFilePanel(state, model, host));

        if (!projectOpen)
            state.project.name.clear();
        state.current.is_component = component;
        QVERIFY(updateFilePanel(state, model, host));
        QCOMPARE(panel.lineEdit(Id::OutputFilename)->text(), QString());
        // Empty, not "(none)": no entry is selected at all, whereas the list's empty first entry
        // would read "(none)".
        QCOMPARE(panel.comboBox(Id::Assembler)->currentText(), QString());
        QCOMPARE(panel.comboBox(Id::TargetCpu)->currentIndex(), -1);
        QVERIFY(!panel.checkBox(Id::Listing)->isChecked());
        for (const int id : {Id::Assembler, Id::TargetCpu, Id::OutputObject, Id::OutputFilename,
                 Id::CustomOptions, Id::Listing, Id::Symbols, Id::Quiet, Id::FileType})
            QVERIFY2(!panel.control(id)->isEnabled(), qPrintable(QString::number(id)));
        QVERIFY(panel.control(Id::System)->isEnabled());
        // Reading the panel while its widgets are empty must not write that emptiness into the
        // state. Otherwise switching to a text file would wipe the component's output filename and
        // listing setting.
        QVERIFY(readLeftPanel(state, model, host));
        QCOMPARE(state.current.output_filename, QString("hello.bin"));
        QVERIFY(state.settings.asm_listing);

        // With both conditions back, the widgets are refilled from the values that the state kept.
        state.project.name = "demo";
        state.current.is_component = true;
        QVERIFY(updateFilePanel(state, model, host));
        QCOMPARE(panel.lineEdit(Id::OutputFilename)->text(), QString("hello.bin"));
        QCOMPARE(panel.comboBox(Id::Assembler)->currentText(), QString("HOLMAC_Orlund"));
        QVERIFY(panel.checkBox(Id::Listing)->isChecked());
        QVERIFY(panel.lineEdit(Id::OutputFilename)->isEnabled());
        QVERIFY(host.messages.isEmpty());
    }

    // Controls are laid out from top to bottom in the panel's order.
    void controlsAreInOrder()
    {
        LeftPanelModel model;
        LeftPanel panel(model);
        panel.resize(panel.width(), 800);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Tops are compared strictly, so controls sharing a row cannot both be listed; Symbols is
        // checked against Listing after the loop.
        const int order[] = {Id::Assembler, Id::TargetCpu, Id::OutputObject, Id::OutputFilename,
            Id::CustomOptions, Id::Listing, Id::DiskNames, Id::Imager, Id::DiskType, Id::DiskFormat,
            Id::FileType, Id::System, Id::Launch, Id::Window, Id::Throttle, Id::StartEmulator,
            Id::BiosLabel, Id::SystemPicture};
        // Starting at -1 lets the first control sit at the very top, at 0.
        int last = -1;
        for (int id : order) {
            QWidget* w = panel.control(id);
            // mapTo gives panel coordinates even for a control nested in a container, where pos()
            // would be relative to that container.
            const QRect r(w->mapTo(&panel, QPoint(0, 0)), w->size());
            QVERIFY2(r.top() > last, qPrintable(QString("control %1 at %2").arg(id).arg(r.top())));
            last = r.top();
            // Nothing sticks out of the fixed width.
            QVERIFY(panel.rect().contains(r));
        }
        QCOMPARE(panel.control(Id::Symbols)->mapTo(&panel, QPoint(0, 0)).y(),
            panel.control(Id::Listing)->mapTo(&panel, QPoint(0, 0)).y());
    }
};

// Creates the QApplication that widgets need. The .moc include is required because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(LeftPanelTest)
#include "test_leftpanel.moc"
