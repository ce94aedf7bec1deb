/*
 * Drives the whole IDE in a real window to check that hiding and showing the side panels keeps
 * four things in step: the panel, its checkable action, the width of the MDI area and the keyboard
 * focus. Most tests build a Started, trigger registered commands rather than touching the panels,
 * and read the widgets back. The last test runs two IDEs in turn over one home directory to see
 * what outlives a session.
 */
#include "documents/documentarea.h"
#include "documents/documentmanager.h"
#include "documents/documentwindow.h"
#include "freshide.h"
#include "project/leftpanel.h"
#include "project/rightpanel.h"
#include "recordinghost.h"
#include "screenshots.h"
#include "shell/commandids.h"
#include "shell/commandregistry.h"
#include "shell/framemenus.h"
#include "shell/framewindow.h"
#include "shell/ide.h"
#include "shell/menutable.h"
#include "testfiles.h"
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Started : FreshIde {
    Started()
    {
        ide.start();
        // The size of a small screen, where the panels cost the most.
        ide.frame()->showNormal();
        // A fixed size keeps widths comparable within a test: what a panel gives up can only go to
        // the document area, not to a changed frame.
        ide.frame()->resize(800, 600);
        QApplication::setActiveWindow(ide.frame());
    }
    QWidget* panel(bool left)
    {
        // The casts give both branches one type, since pointers to two different panel classes
        // have no common type in a conditional expression.
        return left ? static_cast<QWidget*>(ide.leftPanel())
                    : static_cast<QWidget*>(ide.rightPanel());
    }
    int mdiWidth()
    {
        // Hiding or showing a widget only posts the new layout, so a width read straight after a
        // trigger could still be the old one.
        QCoreApplication::processEvents();
        return ide.frame()->documentArea()->mdiArea()->width();
    }
};

} // namespace

class SidePanelsTest : public QObject {
    Q_OBJECT
private slots:
    void hidingAPanelGivesItsWidthToTheDocuments_data()
    {
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("key");
        QTest::newRow("left, Alt+Shift+L") << true << int(Cmd::ShowLeftPanel) << int(Qt::Key_L);
        QTest::newRow("right, Alt+Shift+R") << false << int(Cmd::ShowRightPanel) << int(Qt::Key_R);
    }
    void hidingAPanelGivesItsWidthToTheDocuments()
    {
        QFETCH(bool, left);
        QFETCH(int, command);
        QFETCH(int, key);
        Started s;
        QVERIFY(QTest::qWaitForWindowExposed(s.ide.frame()));
        s.ide.documents().CreateNewFile("a.asm", "a.asm", DocumentKind::Asm, 0, false);
        QWidget* panel = s.panel(left);
        QAction* action = s.ide.commands().action(Cmd::Id(command));
        QVERIFY(action->isCheckable());
        QVERIFY(action->isChecked());
        QVERIFY(panel->isVisible());
        const int shown = s.mdiWidth();
        const int panelWidth = panel->width();
        QVERIFY(panelWidth > 0);

        action->trigger();
        // isHidden reads the panel's own flag, while isVisible also needs its parents to be on
        // screen.
        QVERIFY(panel->isHidden());
        QVERIFY(!action->isChecked());
        // The gain must be exact: with a document area of 500 pixels and a panel of 150, hiding
        // has to give 650, so a border or gap left behind fails.
        QCOMPARE(s.mdiWidth(), shown + panelWidth);
        saveScreenshot(*s.ide.menus()->menu(kWindowMenuIndex), "window-menu");
        saveScreenshot(*s.ide.frame(), left ? "left-panel-hidden" : "right-panel-hidden");

        // The key brings it back, as wide as it was.
        QTest::keyClick(s.ide.frame(), Qt::Key(key), Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(panel->isVisible());
        QVERIFY(action->isChecked());
        QCOMPARE(panel->width(), panelWidth);
        QCOMPARE(s.mdiWidth(), shown);
    }

    // Go to Left/Right Panel on a hidden panel shows it and puts the focus there.
    void goingToAHiddenPanelShowsIt_data()
    {
        QTest::addColumn<bool>("left");
        QTest::newRow("left") << true;
        QTest::newRow("right") << false;
    }
    void goingToAHiddenPanelShowsIt()
    {
        QFETCH(bool, left);
        Started s;
        QVERIFY(QTest::qWaitForWindowActive(s.ide.frame()));
        const Cmd::Id show = left ? Cmd::ShowLeftPanel : Cmd::ShowRightPanel;
        s.ide.commands().action(show)->trigger();
        QVERIFY(s.panel(left)->isHidden());
        s.ide.commands().action(left ? Cmd::GoToLeftPanel : Cmd::GoToRightPanel)->trigger();
        QVERIFY(s.panel(left)->isVisible());
        QVERIFY(s.ide.commands().action(show)->isChecked());
        // The focus may sit on a child of the panel, so ancestry is tested rather than equality.
        QVERIFY(s.panel(left)->isAncestorOf(QApplication::focusWidget()));
    }

    // A panel that goes away does not keep the keyboard focus hidden in it.
    void hidingThePanelWithTheFocusGivesItToTheDocument()
    {
        Started s;
        QVERIFY(QTest::qWaitForWindowActive(s.ide.frame()));
        DocumentWindow* window =
            s.ide.documents().CreateNewFile("a.asm", "a.asm", DocumentKind::Asm, 0, false);
        // The focus has to be inside the panel before it is hidden, or the last check would pass
        // without any focus being moved.
        s.ide.commands().action(Cmd::GoToLeftPanel)->trigger();
        QVERIFY(s.ide.leftPanel()->isAncestorOf(QApplication::focusWidget()));
        s.ide.commands().action(Cmd::ShowLeftPanel)->trigger();
        QCOMPARE(QApplication::focusWidget(), window->control());
    }

    // Whether a panel is shown is not kept: the settings file stays exactly as
    // it is, and the next start shows both.
    void panelsAreNotStored()
    {
        QTemporaryDir home;
        RecordingHost host;
        const QString ini = home.filePath("zephra.ini");
        {
            Ide ide({home.path(), {}}, &host);
            QVERIFY(ide.start());
            // This first write is the baseline. Taking it after the start leaves the two triggers
            // as the only difference between the files compared.
            ide.WriteIni();
            const QByteArray written = fileBytes(ini);
            ide.commands().action(Cmd::ShowLeftPanel)->trigger();
            ide.commands().action(Cmd::ShowRightPanel)->trigger();
            ide.WriteIni();
            QCOMPARE(fileBytes(ini), written);
        }
        // The first IDE is destroyed at the end of its block, so the second can only learn about
        // the hidden panels from the home directory.
        Ide again({home.path(), {}}, &host);
        QVERIFY(again.start());
        QVERIFY(!again.leftPanel()->isHidden());
        QVERIFY(!again.rightPanel()->isHidden());
        QVERIFY(again.commands().action(Cmd::ShowLeftPanel)->isChecked());
    }
};

QTEST_MAIN(SidePanelsTest)
#include "test_sidepanels.moc"
