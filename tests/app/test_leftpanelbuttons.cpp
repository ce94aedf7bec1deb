/*
 * Exercises the panel's disk list, imager and disk type controls inside a started IDE session,
 * where keys and buttons act as they do in the main window. Each test starts a session of its own;
 * the two disk tests copy the catalogue into its home before start(). They also activate the main
 * window before setting focus, and end by checking that the session's host received no message.
 */
#include "idesession.h"
#include "shippedfiles.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <app/project/leftpanel.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/project/leftpanelmodel.h>

class LeftPanelButtonsTest : public QObject {
    Q_OBJECT
private slots:
    // Takes one list through adding, removing and clearing, each step building on the one before:
    // one "games", two, one again, none, then the default names.
    void enterAddsTheTypedDiskAndEscapeRemovesIt()
    {
        IdeSession s;
        copyCatalogue(s.home());
        QVERIFY(s.start());
        // Qt gives a widget keyboard focus only in the active window, so this comes before
        // setFocus().
        QApplication::setActiveWindow(s.mainWindow());
        LeftPanel* panel = s.leftPanel();
        QLineEdit* field = panel->lineEdit(LeftPanelId::DiskNames);
        field->setFocus();
        QTest::keyClicks(field, "games");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(s.leftPanelItems(LeftPanelId::DiskNames), QStringList{"games"});

        // The field still holds "games", so the button adds it a second time: duplicate names are
        // allowed.
        panel->button(LeftPanelId::DiskAdd)->click();
        QCOMPARE(s.leftPanelItems(LeftPanelId::DiskNames), (QStringList{"games", "games"}));
        // Picks an entry first, so that Escape has a chosen disk to remove; the other "games"
        // stays.
        s.pickInLeftPanel(LeftPanelId::DiskNames, 0);
        panel->comboBox(LeftPanelId::DiskNames)->setFocus();
        QTest::keyClick(panel->comboBox(LeftPanelId::DiskNames), Qt::Key_Escape);
        QCOMPARE(s.leftPanelItems(LeftPanelId::DiskNames).size(), 1);
        panel->button(LeftPanelId::DiskClear)->click();
        QCOMPARE(s.leftPanelItems(LeftPanelId::DiskNames).size(), 0);
        // On an emptied list a single click adds two entries, disk1 and disk2.
        panel->button(LeftPanelId::DiskAdd)->click();
        QCOMPARE(s.leftPanelItems(LeftPanelId::DiskNames), (QStringList{"disk1", "disk2"}));
        QVERIFY(s.host.messages.isEmpty());
    }

    // Enter and Escape are "+" and "-" in the disk name field only: closing the assembler
    // list or leaving another field with them keeps every disk of the project.
    void enterAndEscapeElsewhereLeaveTheDisks()
    {
        IdeSession s;
        copyCatalogue(s.home());
        QVERIFY(s.start());
        QApplication::setActiveWindow(s.mainWindow());
        LeftPanel* panel = s.leftPanel();
        // Two disks put in the list, as a project that names them does.
        LeftPanelModel& model = s.ide().leftPanelModel();
        model.addItem(LeftPanelId::DiskNames, "disk1");
        model.addItem(LeftPanelId::DiskNames, "disk2");
        model.setCurrentIndex(LeftPanelId::DiskNames, 0);
        const QStringList disks{"disk1", "disk2"};
        // The casts give the braced list one common element type, which the loop needs.
        for (QWidget* other : {static_cast<QWidget*>(panel->comboBox(LeftPanelId::Assembler)),
                 static_cast<QWidget*>(panel->lineEdit(LeftPanelId::CustomOptions)),
                 static_cast<QWidget*>(panel->comboBox(LeftPanelId::System))}) {
            other->setFocus();
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(other, Qt::Key_Escape);
                QTest::keyClick(other, Qt::Key_Return);
            }
            QCOMPARE(model.items(LeftPanelId::DiskNames), disks);
        }
        // A name being typed is given up with Escape; the disk it replaced stays.
        QLineEdit* field = panel->lineEdit(LeftPanelId::DiskNames);
        field->setFocus();
        // Selects "disk1" so that typing replaces it instead of adding to it.
        field->selectAll();
        QTest::keyClicks(field, "scratch");
        // Typed text is pending, so Escape restores the entry's name; with a picked entry and
        // nothing typed, it removes the disk.
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(model.items(LeftPanelId::DiskNames), disks);
        QCOMPARE(field->text(), QString("disk1"));
        QVERIFY(s.host.messages.isEmpty());
    }

    void decbDisablesTheDiskTypeList()
    {
        IdeSession s;
        QVERIFY(s.start());
        QComboBox* imager = s.leftPanel()->comboBox(LeftPanelId::Imager);
        QComboBox* diskType = s.leftPanel()->comboBox(LeftPanelId::DiskType);
        imager->setCurrentIndex(1);
        QVERIFY(!diskType->isEnabled());
        // Going back to entry 0 shows that the disabling is undone and does not outlast the
        // choice.
        imager->setCurrentIndex(0);
        QVERIFY(diskType->isEnabled());
    }
};

QTEST_MAIN(LeftPanelButtonsTest)
#include "test_leftpanelbuttons.moc"
