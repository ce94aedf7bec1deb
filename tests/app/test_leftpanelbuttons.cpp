/*
 * Starts the whole program on a temporary home and works the left panel's disk list and imager
 * list, with keys and buttons as a user would, then checks the model or the widgets. Each test has
 * its own home and host, so no settings pass from one to the other.
 */
#include "project/leftpanel.h"
#include "project/leftpanelmodel.h"
#include "recordinghost.h"
#include "shippedfiles.h"
#include "shell/framewindow.h"
#include "shell/ide.h"
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class LeftPanelButtonsTest : public QObject {
    Q_OBJECT
private slots:
    void enterAddsTheTypedDiskAndEscapeRemovesIt()
    {
        QTemporaryDir home;
        copyCatalogue(home.path());
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        // Focus, and with it the keys sent below, depends on the frame being the active window.
        QApplication::setActiveWindow(ide.frame());
        LeftPanel* panel = ide.leftPanel();
        QLineEdit* field = panel->lineEdit(LeftPanelId::DiskNames);
        field->setFocus();
        QTest::keyClicks(field, "games");
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(ide.leftPanelModel().items(LeftPanelId::DiskNames), QStringList{"games"});

        // The name is still in the field after Enter, so the button adds it a second time:
        // duplicates are kept.
        panel->button(LeftPanelId::DiskAdd)->click();
        QCOMPARE(
            ide.leftPanelModel().items(LeftPanelId::DiskNames), (QStringList{"games", "games"}));
        // Escape removes the chosen entry alone, which leaves one of the two.
        ide.leftPanelModel().setCurrentIndex(LeftPanelId::DiskNames, 0);
        panel->comboBox(LeftPanelId::DiskNames)->setFocus();
        QTest::keyClick(panel->comboBox(LeftPanelId::DiskNames), Qt::Key_Escape);
        QCOMPARE(ide.leftPanelModel().count(LeftPanelId::DiskNames), 1);
        panel->button(LeftPanelId::DiskClear)->click();
        QCOMPARE(ide.leftPanelModel().count(LeftPanelId::DiskNames), 0);
        // On an empty list a single click puts in two names, disk1 and disk2.
        panel->button(LeftPanelId::DiskAdd)->click();
        QCOMPARE(
            ide.leftPanelModel().items(LeftPanelId::DiskNames), (QStringList{"disk1", "disk2"}));
        QVERIFY(host.messages.isEmpty());
    }

    void decbDisablesTheDiskTypeList()
    {
        QTemporaryDir home;
        RecordingHost host;
        Ide ide({home.path(), {}}, &host);
        QVERIFY(ide.start());
        QComboBox* imager = ide.leftPanel()->comboBox(LeftPanelId::Imager);
        QComboBox* diskType = ide.leftPanel()->comboBox(LeftPanelId::DiskType);
        imager->setCurrentIndex(1);
        QVERIFY(!diskType->isEnabled());
        // Going back matters as much: the list must not stay disabled once the first imager is
        // chosen again.
        imager->setCurrentIndex(0);
        QVERIFY(diskType->isEnabled());
    }
};

QTEST_MAIN(LeftPanelButtonsTest)
#include "test_leftpanelbuttons.moc"
