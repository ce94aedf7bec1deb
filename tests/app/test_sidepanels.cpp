/*
 * Checks how the two side panels of the main window are shown, hidden and given the focus, through
 * menu actions and keyboard shortcuts. The tests trigger a command and then compare the panel's
 * visibility, the action's check mark, the keyboard focus or the width of the document area.
 * Panels and documents share the width of one window, so what a hidden panel gives up the
 * documents must gain.
 */
#include "idesession.h"
#include "recordinghost.h"
#include "screenshots.h"
#include "testfiles.h"
#include <QMdiArea>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/project/leftpanel.h>
#include <app/project/rightpanel.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framemenus.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/shell/commandids.h>
#include <core/shell/menutable.h>

namespace {

struct Started : IdeSession {
    Started()
    {
        start();
        // The size of a small screen, where the panels cost the most.
        mainWindow()->showNormal();
        mainWindow()->resize(800, 600);
        // The shortcuts and the focus checks depend on the main window being the active one.
        QApplication::setActiveWindow(mainWindow());
    }
    QWidget* panel(bool left)
    {
        return left ? static_cast<QWidget*>(leftPanel()) : static_cast<QWidget*>(rightPanel());
    }
    int mdiWidth()
    {
        // Layout changes are carried out through the event loop, so without this the width could
        // still be the one from before a panel was shown or hidden.
        QCoreApplication::processEvents();
        return windowArea()->width();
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
        QVERIFY(QTest::qWaitForWindowExposed(s.mainWindow()));
        s.newWindow("a.asm");
        QWidget* panel = s.panel(left);
        QAction* action = s.action(command);
        QVERIFY(action->isCheckable());
        QVERIFY(action->isChecked());
        QVERIFY(panel->isVisible());
        const int shown = s.mdiWidth();
        // Read after mdiWidth(), which has processed the pending events, so both widths belong to
        // the same settled layout.
        const int panelWidth = panel->width();
        QVERIFY(panelWidth > 0);

        action->trigger();
        QVERIFY(panel->isHidden());
        QVERIFY(!action->isChecked());
        // The sum must be exact, with no gap left behind: a document area of 400 beside a panel of
        // 200 has to become 600.
        QCOMPARE(s.mdiWidth(), shown + panelWidth);
        saveScreenshot(*s.menu(kWindowMenuIndex), "window-menu");
        s.screenshot(left ? "left-panel-hidden" : "right-panel-hidden");

        // The key brings it back, as wide as it was.
        QTest::keyClick(s.mainWindow(), Qt::Key(key), Qt::AltModifier | Qt::ShiftModifier);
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
        QVERIFY(QTest::qWaitForWindowActive(s.mainWindow()));
        const Cmd::Id show = left ? Cmd::ShowLeftPanel : Cmd::ShowRightPanel;
        // Both panels start shown, so triggering the checkable action once hides this one.
        s.action(show)->trigger();
        QVERIFY(s.panel(left)->isHidden());
        s.action(left ? Cmd::GoToLeftPanel : Cmd::GoToRightPanel)->trigger();
        QVERIFY(s.panel(left)->isVisible());
        // The panel was shown by a different command, yet the check mark of the show action has to
        // follow, or its next use would start from the wrong state.
        QVERIFY(s.action(show)->isChecked());
        // The focus may sit in a widget inside the panel, so the test asks for an ancestor and not
        // for the panel itself. With no focus widget at all the check fails.
        QVERIFY(s.panel(left)->isAncestorOf(QApplication::focusWidget()));
    }

    // A panel that goes away does not keep the keyboard focus hidden in it.
    void hidingThePanelWithTheFocusGivesItToTheDocument()
    {
        Started s;
        QVERIFY(QTest::qWaitForWindowActive(s.mainWindow()));
        // The document has to exist before the panel takes the focus, so that there is an editor
        // to receive it when the panel goes.
        DocumentWindow* window = s.newWindow("a.asm");
        s.action(Cmd::GoToLeftPanel)->trigger();
        QVERIFY(s.leftPanel()->isAncestorOf(QApplication::focusWidget()));
        s.action(Cmd::ShowLeftPanel)->trigger();
        QCOMPARE(QApplication::focusWidget(), window->control());
    }

    // Whether a panel is shown is not kept: the settings file stays exactly as
    // it is, and the next start shows both.
    void panelsAreNotStored()
    {
        // A plain session and not Started, because the same session is started twice here, with
        // the same settings file.
        IdeSession s;
        const QString ini = s.path("zephra.ini");
        {
            QVERIFY(s.start());
            // The settings written as the program writes them, at any time.
            s.ide().writeIni();
            // The reference bytes come from writeIni() itself, so the two versions compared differ
            // at most by what hiding the panels changed.
            const QByteArray written = fileBytes(ini);
            s.action(Cmd::ShowLeftPanel)->trigger();
            s.action(Cmd::ShowRightPanel)->trigger();
            s.ide().writeIni();
            QCOMPARE(fileBytes(ini), written);
            s.quit();
        }
        QVERIFY(s.start());
        // isHidden() tells whether the panel itself was hidden, so the answer does not depend on
        // the window already being on screen.
        QVERIFY(!s.leftPanel()->isHidden());
        QVERIFY(!s.rightPanel()->isHidden());
        QVERIFY(s.action(Cmd::ShowLeftPanel)->isChecked());
    }
};

QTEST_MAIN(SidePanelsTest)
#include "test_sidepanels.moc"
