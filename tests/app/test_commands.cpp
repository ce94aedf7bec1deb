/*
 * Runs the whole program in each test and checks that its commands do the same thing from the
 * menus, the toolbar, the keys and the panels. Most tests start a fresh session without a project,
 * open a few documents under made-up paths, run a command by its id or by a simulated key, and
 * then look at the windows that result. Where a test needs an open project, it only sets the
 * project's name in the program's state, so no project file is read. Tests with a _data partner
 * run once per row of that table, each time with a new session.
 */
#include "idesession.h"
#include "recordinghost.h"
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documenttabstrip.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/finddialog.h>
#include <app/editors/hexeditor.h>
#include <app/project/leftpanel.h>
#include <app/project/rightpanel.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framemenus.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/documents/documenttabs.h>
#include <core/project/leftpanelmodel.h>
#include <core/shell/menutable.h>

namespace {

// A program started without a project, with shortcuts to open documents in it. Each test makes its
// own, so no window, font or project name carries over to the next test.
struct Started : IdeSession {
    Started()
    {
        start();
        // Qt matches shortcuts against the active window. Without this, the key clicks sent to the
        // main window could pass without reaching a command.
        QApplication::setActiveWindow(mainWindow());
    }
    DocumentWindow* newSource(const QString& caption) { return newWindow(caption); }
    // A source component of an open project: the left panel shows its values. (The
    // project is only named in the program's state: the panel is what the test is about.)
    DocumentWindow* newComponent(const QString& caption)
    {
        // The name alone makes the program treat a project as open, so it is set before the
        // document is created as one of its components.
        ide().state().project.name = "Game";
        return ide().documents().createNewFile(caption, caption, DocumentKind::Asm, 0, true);
    }
};

// Turns a menu into a flat list that can be compared in one step, order included. Separators
// become "-" and submenus are put in brackets, as in "[6809 CPU]". The entries keep the positions
// of the actions, so an index into the list is also an index into menu->actions().
QStringList labels(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-")
                : action->menu()        ? "[" + action->text() + "]"
                                        : action->text());
    return texts;
}

} // namespace

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void menuBarInOrder()
    {
        Started s;
        QStringList titles;
        for (QAction* top : s.mainWindow()->menuBar()->actions())
            titles << top->text();
        QCOMPARE(titles,
            (QStringList{"&File", "&Edit", "&Project", "&Make", "&Emulator", "&Tools", "&Options",
                "&Window", "&Help"}));
        // Menus are numbered from zero in the order of the bar, so 0 is File, 1 is Edit and 8 is
        // Help. The texts include the tab and the key text that follow a label.
        QCOMPARE(labels(s.menu(0)),
            (QStringList{"Open Project\tCtrl+O", "Create New Project", "Close Project", "-",
                "New Source File", "New Binary File", "New Text File", "-", "Open Source File",
                "Open Binary File", "Open Text File", "Open Disk Image", "-", "Save File\tCtrl+S",
                "Save File As...", "Save All", "-", "Page Setup", "Print\tCtrl+P", "Print Preview",
                "-", "Close File", "Exit"}));
        QCOMPARE(labels(s.menu(8)),
            (QStringList{"Zephra Help\tAlt+Ctrl+H", "M.E.S.S. Help", "OmniFlop User Guide", "-",
                "HOLMAC Assembler", "CASM Assembler", "[Telemark Assembler]", "[6809 CPU]",
                "About This Program"}));
        // The Edit menu ends in a separator even though no item follows it.
        QCOMPARE(labels(s.menu(1)).last(), QString("-"));
    }

    // Menu bar, toolbar and keys offer one and the same action per command.
    void everyCommandIsOneActionWhereverItIsOffered()
    {
        Started s;
        // About the registry itself: which actions it holds.
        CommandRegistry& commands = s.ide().commands();
        // Counts how often each command id turns up in the menus, so that both a missing and a
        // doubled entry show below.
        QHash<int, int> menuItems;
        QList<QMenu*> pending;
        for (QAction* top : s.mainWindow()->menuBar()->actions())
            pending << top->menu();
        // Walks the menus level by level: a submenu goes to the end of the queue and is read
        // later, so nested menus are covered to any depth. Each menu is taken off the queue before
        // its items are read, which lets the loop add to the queue meanwhile.
        while (!pending.isEmpty()) {
            for (QAction* item : pending.takeFirst()->actions()) {
                if (item->menu()) {
                    pending << item->menu();
                } else if (!item->isSeparator()) {
                    const int id = item->data().toInt();
                    // Compares pointers, not texts: a second action with the same label and id
                    // would fail here.
                    QCOMPARE(item, commands.action(Cmd::Id(id)));
                    ++menuItems[id];
                }
            }
        }
        // Equal sizes together with a count of one for every registered id mean that the menus and
        // the registry hold the same commands, each exactly once.
        QCOMPARE(menuItems.size(), commands.ids().size());
        for (const Cmd::Id id : commands.ids())
            QCOMPARE(menuItems.value(id), 1);

        // The toolbar offers only some of the commands, so it is checked in this direction alone:
        // what it shows must be the registry's action.
        for (QAction* button : s.mainWindow()->toolbar()->actions())
            if (!button->isSeparator())
                QCOMPARE(button, commands.action(Cmd::Id(button->data().toInt())));

        // Looks for the keys among all shortcuts of the action, since one action can have several.
        for (const Accelerator& accelerator : accelerators())
            QVERIFY(commands.action(accelerator.command)
                        ->shortcuts()
                        .contains(QKeySequence(QString::fromLatin1(accelerator.keys))));
        QList<QAction*> keyed;
        for (QAction* action : s.mainWindow()->actions())
            if (!action->shortcuts().isEmpty())
                keyed << action;
        // The number of actions with a key must equal the length of the table. A key set outside
        // the table would make it larger, and two table rows for one command would make it
        // smaller.
        QCOMPARE(keyed.size(), qsizetype(std::size(accelerators())));
        for (QAction* action : keyed)
            QCOMPARE(action, commands.action(Cmd::Id(action->data().toInt())));

        // No second action anywhere in the frame carries a command's id.
        for (QAction* action : s.mainWindow()->findChildren<QAction*>())
            if (const int id = action->data().toInt(); id > 0 && id < Cmd::FirstWindowListId)
                QCOMPARE(action, commands.action(Cmd::Id(id)));
    }

    // The menu shows a label's own key text, which need not be the key that works.
    void commandsKeepTheirLabelsKeysAndTooltips_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("label");
        // shownKey is the text after the tab in the label, while keys is the shortcut that works.
        // They are separate columns because a command may have a key that its label does not show.
        QTest::addColumn<QString>("shownKey");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("tip"); // empty: no toolbar button
        QTest::newRow("open project") << int(Cmd::OpenProject) << "Open Project"
                                      << "Ctrl+O"
                                      << "Ctrl+O"
                                      << "";
        QTest::newRow("start: a key, none shown") << int(Cmd::StartEmulator) << "Start M.E.S.S."
                                                  << ""
                                                  << "Ctrl+Alt+E"
                                                  << "Launch M.E.S.S. Emulator";
        QTest::newRow("start mounted: shows its own key")
            << int(Cmd::StartEmulatorMounted) << "Start M.E.S.S. Mounted"
            << "Ctrl+Alt+M"
            << "Ctrl+Alt+M"
            << "Launch M.E.S.S. Emulator\nwith ROMs or Disks Mounted";
        QTest::newRow("build") << int(Cmd::BuildAll) << "Build All (Go)"
                               << "F9"
                               << "F9"
                               << "Go!\nBuild the Project!";
        QTest::newRow("component, no key") << int(Cmd::NewSourceComponent) << "New Source Component"
                                           << ""
                                           << ""
                                           << "Add New Source Code Component\nto Project";
        // The label writes the modifiers the other way round from the shortcut. The shown text is
        // compared as a plain string and the shortcut as a key sequence, so both spellings must
        // hold.
        QTest::newRow("clear bookmarks") << int(Cmd::ClearBookmarks) << "Clear Bookmarks"
                                         << "Alt+Ctrl+F8"
                                         << "Ctrl+Alt+F8"
                                         << "";
        QTest::newRow("palette") << int(Cmd::RgbPaletteChooser) << "RGB Palette Chooser"
                                 << ""
                                 << ""
                                 << "16-Color RGB Palette Chooser";
        QTest::newRow("save as") << int(Cmd::SaveFileAs) << "Save File As..."
                                 << ""
                                 << ""
                                 << "";
    }
    void commandsKeepTheirLabelsKeysAndTooltips()
    {
        QFETCH(int, command);
        QFETCH(QString, label);
        QFETCH(QString, shownKey);
        QFETCH(QString, keys);
        QFETCH(QString, tip);
        Started s;
        QAction* action = s.action(command);
        QVERIFY(action);
        QCOMPARE(action->text().section('\t', 0, 0), label);
        // Takes everything after the first tab, and gives an empty string when the label has no
        // tab. A row with an empty shownKey therefore also checks that no stray tab text is there.
        QCOMPARE(action->text().section('\t', 1), shownKey);
        // An empty string makes an empty key sequence, which equals the shortcut of an action that
        // has none.
        QCOMPARE(action->shortcut(), QKeySequence(keys));
        if (tip.isEmpty()) {
            QVERIFY(!s.mainWindow()->toolbarAction(command));
        } else {
            // The button must be the very action of the menu, so its enabled state and tooltip
            // cannot differ between the two places.
            QCOMPARE(s.mainWindow()->toolbarAction(command), action);
            QCOMPARE(action->toolTip(), tip);
        }
    }

    // A key does nothing while its command is grayed.
    void keysOfGrayedCommandsDoNothing()
    {
        Started s;
        // Which commands reached the program is the registry's to tell.
        QSignalSpy spy(&s.ide().commands(), &CommandRegistry::triggered);
        // The precondition of the test: without a project or document open, this command is
        // grayed, so its key has something to be blocked by.
        QVERIFY(!s.action(Cmd::ZephraHelp)->isEnabled());
        QTest::keyClick(s.mainWindow(), Qt::Key_H, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(spy.size(), 0);
        // F9 is sent in the same way as the key before it. That it arrives shows that keys do
        // reach the program, so the zero above comes from the graying and not from a lost key
        // press.
        QTest::keyClick(s.mainWindow(), Qt::Key_F9);
        QCOMPARE(spy.size(), 1);
        // The first argument of the first signal is the command's id.
        QCOMPARE(spy.first().first().toInt(), int(Cmd::BuildAll));
    }

    void acceleratorsFollowTheTableNotTheLabels_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("keys");
        QTest::newRow("start without mounting") << int(Cmd::StartEmulator) << "Ctrl+Alt+E";
        QTest::newRow("start mounted") << int(Cmd::StartEmulatorMounted) << "Ctrl+Alt+M";
        QTest::newRow("build") << int(Cmd::BuildAll) << "F9";
        QTest::newRow("next window") << int(Cmd::NextWindow) << "F6";
        QTest::newRow("previous window") << int(Cmd::PreviousWindow) << "Ctrl+F6";
        QTest::newRow("clear bookmarks") << int(Cmd::ClearBookmarks) << "Ctrl+Alt+F8";
    }
    void acceleratorsFollowTheTableNotTheLabels()
    {
        QFETCH(int, command);
        QFETCH(QString, keys);
        Started s;
        // Reads the shortcut from the action itself, so a key text in a label cannot make this
        // pass.
        QCOMPARE(s.action(command)->shortcut(), QKeySequence(keys));
    }

    void undoReachesTheActiveWindowOnly()
    {
        Started s;
        s.run(Cmd::Undo); // nothing open: nothing happens
        DocumentWindow* window = s.newSource("/p/a.asm");
        EditorControl* editor = window->editorControl();
        // Typing and undo both need the editor: the key clicks go to it directly, and the Undo
        // command finds it through the active window.
        editor->setFocus();
        QTest::keyClicks(editor, "lda");
        QCOMPARE(editor->bytes(), QByteArray("lda"));
        // The three letters were typed without a break, so they form one undo step. A single Undo
        // empties the text and a single Redo brings back all of "lda".
        s.run(Cmd::Undo);
        QCOMPARE(editor->bytes(), QByteArray());
        s.run(Cmd::Redo);
        QCOMPARE(editor->bytes(), QByteArray("lda"));
    }

    // A window's own menu acts on that window, even when another one is active.
    void aWindowsOwnMenuActsOnThatWindow()
    {
        Started s;
        DocumentWindow* a = s.newSource("/p/a.asm");
        a->setBytes("lda #1\r\n");
        DocumentWindow* b = s.newSource("/p/b.asm");
        b->setBytes("ldb #2\r\n");
        // The window made last is the active one, which is what sets the two targets apart: the
        // signals below come from a while b is in front.
        QCOMPARE(s.activeWindow(), b);
        // Emitting the signal stands in for a choice in the window's own menu. Select All comes
        // first because Delete removes the selection. If either command went to the active window,
        // b would lose its text instead.
        emit a->commandTriggered(Cmd::SelectAll);
        emit a->commandTriggered(Cmd::Delete);
        QCOMPARE(a->bytes(), QByteArray());
        QCOMPARE(b->bytes(), QByteArray("ldb #2\r\n"));
        // The menu's Delete goes to the active window.
        s.run(Cmd::SelectAll);
        s.run(Cmd::Delete);
        QCOMPARE(b->bytes(), QByteArray());
    }

    void functionKeysCycleTheWindows()
    {
        Started s;
        DocumentWindow* a = s.newSource("/p/a.asm");
        DocumentWindow* b = s.newSource("/p/b.asm");
        QCOMPARE(s.activeWindow(), b);
        // b is active as the newest window, so one step leads to a, and Ctrl+F6 then leads back to
        // b.
        QTest::keyClick(s.mainWindow(), Qt::Key_F6);
        QCOMPARE(s.activeWindow(), a);
        QTest::keyClick(s.mainWindow(), Qt::Key_F6, Qt::ControlModifier);
        QCOMPARE(s.activeWindow(), b);
    }

    void componentCommandsOnlyWithAProject()
    {
        Started s;
        QVERIFY(!s.action(Cmd::NewSourceComponent)->isEnabled());
        // The rule alone, on a project named in the state with nothing read.
        s.ide().state().project.name = "Game";
        // Changing the state alone does not touch the actions; this call makes the program work
        // out anew which commands are enabled. It is needed again below, after the name is
        // cleared.
        s.ide().updateEditorWindows();
        for (const Cmd::Id command :
            {Cmd::NewSourceComponent, Cmd::NewBinaryComponent, Cmd::NewTextComponent,
                Cmd::OpenSourceComponent, Cmd::OpenBinaryComponent, Cmd::OpenTextComponent}) {
            QVERIFY(s.action(command)->isEnabled());
            // The toolbar is asked as well as the menu, since a user sees the gray in both places.
            QVERIFY(s.mainWindow()->toolbarAction(command)->isEnabled());
        }
        // An empty name means no project. One source command stands for the group on the way back
        // to gray.
        s.ide().state().project.name.clear();
        s.ide().updateEditorWindows();
        QVERIFY(!s.action(Cmd::OpenSourceComponent)->isEnabled());
        QVERIFY(!s.mainWindow()->toolbarAction(Cmd::OpenSourceComponent)->isEnabled());
    }

    void panelEmulatorButtonsActAsTheMenu()
    {
        // The panel's buttons send ids of their own, which are translated to the ids of the menu
        // commands before they are run. This is a static function, so no program has to be
        // started. The last check shows that an id that needs no translation comes back unchanged.
        QCOMPARE(CommandDispatcher::frameCommand(Cmd::PanelStartEmulator), Cmd::StartEmulator);
        QCOMPARE(CommandDispatcher::frameCommand(Cmd::PanelStartEmulatorMounted),
            Cmd::StartEmulatorMounted);
        QCOMPARE(CommandDispatcher::frameCommand(Cmd::PanelStopEmulator), Cmd::StopEmulator);
        QCOMPARE(CommandDispatcher::frameCommand(Cmd::Undo), Cmd::Undo);
    }

    void findOpensOnTheActiveDocumentOnly()
    {
        Started s;
        // With no document open the command has nothing to search, so no dialog may be made.
        s.run(Cmd::Find);
        QVERIFY(s.mainWindow()->findChildren<FindDialog*>().isEmpty());
        DocumentWindow* window = s.newSource("/p/a.asm");
        window->editorControl()->setBytes("lda #1\r\nlda #2\r\n");
        // This time the command comes by its key, which covers the way from Ctrl+F to the dialog
        // too.
        QTest::keyClick(s.mainWindow(), Qt::Key_F, Qt::ControlModifier);
        const QList<FindDialog*> dialogs = s.mainWindow()->findChildren<FindDialog*>();
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(!dialogs.first()->isReplaceMode());
        s.run(Cmd::FindAndReplace);
        // The dialog for replacing is a second object of the same class. The first one still
        // exists among the frame's children, hence two.
        QCOMPARE(s.mainWindow()->findChildren<FindDialog*>().size(), 2);
    }

    // As a dialog given the focus, a panel puts it on its first control.
    void goToPanelFocusesItsFirstControl_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("control");
        QTest::newRow("Alt+L: the assembler list")
            << int(Cmd::GoToLeftPanel) << true << int(LeftPanelId::Assembler);
        QTest::newRow("Alt+R: Go!") << int(Cmd::GoToRightPanel) << false << int(RightPanel::Go);
    }
    void goToPanelFocusesItsFirstControl()
    {
        QFETCH(int, command);
        QFETCH(bool, left);
        QFETCH(int, control);
        Started s;
        // Qt reports a focus widget only while a window of the program is active. Without the wait
        // the last comparison could see null.
        QVERIFY(QTest::qWaitForWindowActive(static_cast<QWidget*>(s.mainWindow())));
        // A component is opened so that the left panel has values to show and its controls can be
        // used.
        s.newComponent("/p/a.asm");
        s.run(command);
        // The control's number is only meaningful together with its panel, so the flag decides
        // which of the two is asked.
        QWidget* expected =
            left ? s.leftPanel()->control(control) : s.rightPanel()->control(control);
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    void tilingLaysTheWindowsOutInRowsOrColumns_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("rows");
        QTest::newRow("Tile Horizontally: one above the other")
            << int(Cmd::TileHorizontally) << true;
        QTest::newRow("Tile Vertically: side by side") << int(Cmd::TileVertically) << false;
    }
    void tilingLaysTheWindowsOutInRowsOrColumns()
    {
        QFETCH(int, command);
        QFETCH(bool, rows);
        Started s;
        // A fixed size gives the three windows enough room to be tiled without depending on the
        // screen's default.
        s.mainWindow()->resize(1200, 800);
        for (const char* name : {"/p/a.asm", "/p/b.asm", "/p/c.asm"})
            s.newSource(name);
        s.run(command);
        QMdiArea* mdi = s.windowArea();
        // The viewport is the area the windows lie in, without the frame or scroll bars of the MDI
        // area around it.
        const QRect area = mdi->viewport()->rect();
        const QList<QMdiSubWindow*> windows = mdi->subWindowList();
        QCOMPARE(windows.size(), 3);
        // Adds up the windows' sizes in the direction they are stacked.
        int covered = 0;
        for (QMdiSubWindow* sub : windows) {
            // Documents open maximized, so tiling has to restore them before their geometry says
            // anything.
            QVERIFY(!sub->isMaximized());
            const QRect g = sub->geometry();
            QVERIFY(area.contains(g));
            // In rows every window takes the full width, and in columns the full height.
            if (rows)
                QCOMPARE(g.width(), area.width());
            else
                QCOMPARE(g.height(), area.height());
            covered += rows ? g.height() : g.width();
        }
        // The sizes must fill the area to the last pixel, so the rest of a division has to go to
        // some window. A height of 700 shared by three could be 233, 233 and 234, but not 233
        // three times.
        QCOMPARE(covered, rows ? area.height() : area.width());
    }

    // A document made maximized, then restored or cascaded, gets a useful
    // size, as a new MDI window does: most of the area, never a thumbnail.
    void restoredAndCascadedWindowsKeepAUsefulSize_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("Cascade") << int(Cmd::Cascade);
        QTest::newRow("Restore") << int(Cmd::Restore);
    }
    void restoredAndCascadedWindowsKeepAUsefulSize()
    {
        QFETCH(int, command);
        Started s;
        s.mainWindow()->resize(1500, 1100);
        QMdiArea* mdi = s.windowArea();
        // The layout follows a resize with some delay. Waiting until the area is wide keeps the
        // sizes below from being measured against the old, smaller one.
        QTRY_VERIFY(mdi->viewport()->width() > 1000);
        for (const char* name : {"/p/a.asm", "/p/b.asm", "/p/c.asm"})
            s.newSource(name);
        s.run(command);
        const QRect area = mdi->viewport()->rect();
        // Cascade rearranges all windows, while Restore acts on the active one alone, so only that
        // one is looked at after Restore.
        const QList<QMdiSubWindow*> changed = command == Cmd::Cascade
            ? mdi->subWindowList()
            : QList<QMdiSubWindow*>{mdi->activeSubWindow()};
        for (QMdiSubWindow* sub : changed) {
            QVERIFY(!sub->isMaximized());
            const QRect g = sub->geometry();
            // At least two thirds of the area in both directions, written with products to stay in
            // whole numbers. In an area 1200 wide, a window of 800 just passes, as 2400 is not
            // less than 2400.
            QVERIFY2(g.width() * 3 >= area.width() * 2 && g.height() * 3 >= area.height() * 2,
                qPrintable(QString("%1x%2 in %3x%4")
                               .arg(g.width())
                               .arg(g.height())
                               .arg(area.width())
                               .arg(area.height())));
            QVERIFY(area.contains(g));
        }
        if (command == Cmd::Cascade) {
            // Each a step lower and further right, so that every title shows.
            const QList<QMdiSubWindow*> order = mdi->subWindowList(QMdiArea::StackingOrder);
            for (int i = 1; i < order.size(); ++i)
                QVERIFY(order[i]->y() > order[i - 1]->y() && order[i]->x() > order[i - 1]->x());
        }
    }

    // Every kind shows its role's font when made and after the fonts change.
    void fontsReachEveryWindowByItsKind_data()
    {
        // The kind goes through the table as an int and is turned back into a DocumentKind when
        // the window is made.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("offset"); // the role: 0 code, 1 text, 2 readout, 3 hex bytes
        QTest::newRow("source: code font") << int(DocumentKind::Asm) << 0;
        QTest::newRow("text: text font") << int(DocumentKind::Text) << 1;
        QTest::newRow("readout: readout font") << int(DocumentKind::Readout) << 2;
        QTest::newRow("hex: hex font 2") << int(DocumentKind::Hex) << 3;
        QTest::newRow("disassembler: code font") << int(DocumentKind::Dasm) << 0;
    }
    void fontsReachEveryWindowByItsKind()
    {
        QFETCH(int, kind);
        QFETCH(int, offset);
        Started s;
        // Gives the four roles four successive pixel sizes, so the size a window shows tells which
        // role it took. With a base of 20, code gets 20, text 21, readout 22 and the second hex
        // font 23. The order of the roles in the list must match the offsets in the table.
        const auto setFonts = [&](int base) {
            // Fonts set in the program's font set, as the settings dialog leaves them.
            FontSet& fonts = s.ide().fonts();
            QFont font("DejaVu Sans Mono");
            for (std::optional<QFont>* role :
                {&fonts.code, &fonts.text, &fonts.readout, &fonts.hex2}) {
                font.setPixelSize(base++);
                *role = font;
            }
        };
        // Reads the size from the widget that does the drawing: the text editor, or the byte font
        // of the hex editor, or else the font of the plain control for a window that has neither.
        const auto shownPixels = [](DocumentWindow* window) {
            if (EditorControl* editor = window->editorControl())
                return editor->editorFont().pixelSize();
            if (HexEditor* hex = window->hexEditor())
                return hex->bytesFont().pixelSize();
            return window->control()->font().pixelSize();
        };
        // The fonts are set before the window is made, so the first comparison covers a new
        // window. A hex window must show 23 here.
        setFonts(20);
        DocumentWindow* window = s.newWindow("/p/file", DocumentKind(kind), "file");
        QCOMPARE(shownPixels(window), 20 + offset);
        // The second base is far from the first, so no old size can pass for a new one. The open
        // window takes the fonts over only through updateEditorWindows; the hex window then shows
        // 43.
        setFonts(40);
        s.ide().updateEditorWindows();
        QCOMPARE(shownPixels(window), 40 + offset);
    }

    void valuesTypedIntoThePanelWidgetSurviveTabSwitches()
    {
        Started s;
        DocumentWindow* a = s.newComponent("/p/a.asm");
        QLineEdit* output = s.leftPanel()->lineEdit(LeftPanelId::OutputFilename);
        QLineEdit* options = s.leftPanel()->lineEdit(LeftPanelId::CustomOptions);
        // The values are typed key by key, so they pass through the same edit signals as a user's
        // input instead of being set from code.
        QTest::keyClicks(output, "A.BIN");
        QTest::keyClicks(options, "--pragma=a");
        // The new document becomes active, and the panel changes from a's values to those of b.
        // What was typed for a must have been kept by then.
        DocumentWindow* b = s.newComponent("/p/b.asm");
        // An output filename belongs to one component alone, so it starts empty.
        QCOMPARE(output->text(), QString());
        QCOMPARE(options->text(), QString("--pragma=a")); // inherited by a new document
        options->selectAll();
        // Deletes the inherited options, which are all selected. The two documents now differ in
        // both fields.
        QTest::keyClick(options, Qt::Key_Backspace);
        QTest::keyClicks(output, "B.BIN");
        DocumentTabStrip* strip = s.tabStrip();
        // Goes back by a real click in the middle of the first tab. Tabs stand in the order the
        // documents were made, so index 0 is a.
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
        QCOMPARE(s.activeWindow(), a);
        QCOMPARE(output->text(), QString("A.BIN"));
        QCOMPARE(options->text(), QString("--pragma=a"));
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
        QCOMPARE(s.activeWindow(), b);
        QCOMPARE(output->text(), QString("B.BIN"));
        // Options cleared by hand stay empty: coming back to b must not bring in the inherited
        // text again.
        QCOMPARE(options->text(), QString());
        // What the first tab's record keeps for the project file.
        QCOMPARE(s.ide().documents().tabs().record(0)->output_filename, QString("A.BIN"));
    }

    void windowMenuListsTheDocuments()
    {
        Started s;
        s.newSource("/p/a.asm");
        s.newSource("/p/b.asm");
        QMenu* window = s.menu(7);
        // The document list is brought up to date when the menu is about to open. The signal is
        // sent by hand, since the menu is never shown here.
        emit window->aboutToShow();
        const QStringList texts = labels(window);
        // Only the end of the menu is compared: a separator and then the documents, numbered in
        // the order they were opened. The entries before it are the menu's fixed commands.
        QCOMPARE(texts.mid(texts.size() - 3), (QStringList{"-", "&1 /p/a.asm", "&2 /p/b.asm"}));
        // The last entry but one is "&1 /p/a.asm". Window b is active at this point, so a
        // successful choice has to change the active window.
        window->actions().at(texts.size() - 2)->trigger();
        QCOMPARE(s.activeWindow()->caption(), QString("/p/a.asm"));
    }
};

// The tests create real windows, so they need the QApplication that this macro sets up before it
// runs them.
QTEST_MAIN(CommandsTest)
#include "test_commands.moc"
