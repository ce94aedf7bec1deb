/*
 * Presses the left panel's buttons and changes its selections without a window, then looks at the
 * results. leftPanelButton works on two objects at once: the list entries live in the
 * LeftPanelModel, the current disk name in the ProgramState. Each test makes its own objects, so
 * the order of the tests does not matter.
 */
#include <QtTest>
#include <core/project/leftpanelcommands.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/programstate.h>

class LeftPanelCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void addWithNothingTypedAddsTwoDisks()
    {
        ProgramState state;
        LeftPanelModel panel;
        leftPanelButton(state, panel, LeftPanelId::DiskAdd);
        // The extra parentheses keep the preprocessor from taking the commas in the braces as
        // separators of macro arguments.
        QCOMPARE(panel.items(LeftPanelId::DiskNames), (QStringList{"disk1", "disk2"}));
        // The last name added becomes the current disk.
        QCOMPARE(state.project.current_disk_name, QString("disk2"));
    }

    void addTypedNameTwiceListsItTwice()
    {
        ProgramState state;
        LeftPanelModel panel;
        panel.typeText(LeftPanelId::DiskNames, "games");
        leftPanelButton(state, panel, LeftPanelId::DiskAdd);
        leftPanelButton(state, panel, LeftPanelId::DiskAdd);
        QCOMPARE(panel.items(LeftPanelId::DiskNames), (QStringList{"games", "games"}));
    }

    void removeAndClear()
    {
        ProgramState state;
        LeftPanelModel panel;
        panel.setItems(LeftPanelId::DiskNames, {"a", "b", "c"});
        // With no selection the button must leave all three entries alone.
        leftPanelButton(state, panel, LeftPanelId::DiskRemove); // nothing selected
        QCOMPARE(panel.count(LeftPanelId::DiskNames), 3);
        panel.setCurrentIndex(LeftPanelId::DiskNames, 1);
        leftPanelButton(state, panel, LeftPanelId::DiskRemove);
        QCOMPARE(panel.items(LeftPanelId::DiskNames), (QStringList{"a", "c"}));
        leftPanelButton(state, panel, LeftPanelId::DiskClear);
        QCOMPARE(panel.count(LeftPanelId::DiskNames), 0);
    }

    void imagingProgramDecidesTheDiskTypeList()
    {
        LeftPanelModel panel;
        // Entries 1 and 2 switch the disk type list off; going back to entry 0 must switch it on
        // again.
        leftPanelSelectionChanged(panel, LeftPanelId::Imager, 1);
        QVERIFY(!panel.isEnabled(LeftPanelId::DiskType));
        leftPanelSelectionChanged(panel, LeftPanelId::Imager, 2);
        QVERIFY(!panel.isEnabled(LeftPanelId::DiskType));
        leftPanelSelectionChanged(panel, LeftPanelId::Imager, 0);
        QVERIFY(panel.isEnabled(LeftPanelId::DiskType));
    }

    void buttonsThatSendCommands()
    {
        QCOMPARE(leftPanelButtonCommand(LeftPanelId::StartEmulator), 141);
        QCOMPARE(leftPanelButtonCommand(LeftPanelId::StartEmulatorMounted), 142);
        QCOMPARE(leftPanelButtonCommand(LeftPanelId::stopEmulator), 143);
        QCOMPARE(leftPanelButtonCommand(LeftPanelId::ConfigureAssembler), 155);
        // 0 means that the button sends no command; DiskAdd is handled by leftPanelButton instead.
        QCOMPARE(leftPanelButtonCommand(LeftPanelId::DiskAdd), 0);
    }
};

QTEST_GUILESS_MAIN(LeftPanelCommandsTest)
#include "test_leftpanelcommands.moc"
