#include "documents/documentarea.h"
#include "documents/documentmanager.h"
#include "documents/documenttabs.h"
#include "documents/documenttabstrip.h"
#include "documents/documentwindow.h"
#include "editors/editorcontrol.h"
#include "editors/finddialog.h"
#include "editors/hexeditor.h"
#include "project/leftpanel.h"
#include "project/leftpanelmodel.h"
#include "project/rightpanel.h"
#include "recordinghost.h"
#include "shell/framemenus.h"
#include "shell/framewindow.h"
#include "shell/ide.h"
#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Started {
    QTemporaryDir home;
    RecordingHost host;
    Ide ide{{home.path(), {}}, &host};
    Started()
    {
        ide.start();
        QApplication::setActiveWindow(ide.frame());
    }
    DocumentWindow* newSource(const QString& caption)
    {
        return ide.documents().CreateNewFile(caption, caption, DocumentKind::Asm, 0, false);
    }
};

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
        for (QAction* top : s.ide.frame()->menuBar()->actions())
            titles << top->text();
        QCOMPARE(titles,
            (QStringList{"&File", "&Edit", "&Project", "&Make", "&Emulator", "&Tools", "&Options",
                "&Window", "&Help"}));
        QCOMPARE(labels(s.ide.menus()->menu(0)),
            (QStringList{"Open Project\tCtrl+O", "Create New Project", "Close Project", "-",
                "New Source File", "New Binary File", "New Text File", "-", "Open Source File",
                "Open Binary File", "Open Text File", "-", "Save File\tCtrl+S", "Save File As...",
                "Save All", "-", "Page Setup", "Print\tCtrl+P", "-", "Close File", "Exit"}));
        QCOMPARE(labels(s.ide.menus()->menu(8)),
            (QStringList{"Zephra Help\tAlt+Ctrl+H", "M.E.S.S. Help", "OmniFlop User Guide", "-",
                "HOLMAC Assembler", "CASM Assembler", "[Telemark Assembler]", "[6809 CPU]",
                "About This Program"}));
        QCOMPARE(labels(s.ide.menus()->menu(1)).last(), QString("-"));
    }

    void acceleratorsFollowTheTableNotTheLabels_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("keys");
        QTest::newRow("start without mounting") << 141 << "Ctrl+Alt+E";
        QTest::newRow("start mounted") << 142 << "Ctrl+Alt+M";
        QTest::newRow("build") << 139 << "F9";
        QTest::newRow("next window") << 163 << "F6";
        QTest::newRow("previous window") << 162 << "Ctrl+F6";
        QTest::newRow("clear bookmarks") << 182 << "Ctrl+Alt+F8";
    }
    void acceleratorsFollowTheTableNotTheLabels()
    {
        QFETCH(int, command);
        QFETCH(QString, keys);
        Started s;
        QCOMPARE(s.ide.menus()->accelerator(command)->shortcut(), QKeySequence(keys));
    }

    void undoReachesTheActiveWindowOnly()
    {
        Started s;
        s.ide.dispatcher().dispatch(117); // nothing open: nothing happens
        DocumentWindow* window = s.newSource("/p/a.asm");
        EditorControl* editor = window->editorControl();
        editor->setFocus();
        QTest::keyClicks(editor, "lda");
        QCOMPARE(editor->bytes(), QByteArray("lda"));
        s.ide.dispatcher().dispatch(117);
        QCOMPARE(editor->bytes(), QByteArray());
        s.ide.dispatcher().dispatch(118);
        QCOMPARE(editor->bytes(), QByteArray("lda"));
    }

    void functionKeysCycleTheWindows()
    {
        Started s;
        DocumentWindow* a = s.newSource("/p/a.asm");
        DocumentWindow* b = s.newSource("/p/b.asm");
        QCOMPARE(s.ide.documents().activeDocument(), b);
        QTest::keyClick(s.ide.frame(), Qt::Key_F6);
        QCOMPARE(s.ide.documents().activeDocument(), a);
        QTest::keyClick(s.ide.frame(), Qt::Key_F6, Qt::ControlModifier);
        QCOMPARE(s.ide.documents().activeDocument(), b);
    }

    void componentCommandsOnlyWithAProject()
    {
        Started s;
        QVERIFY(!s.ide.menus()->action(127)->isEnabled());
        s.ide.state().project.name = "Game";
        s.ide.UpdateEditorWindows();
        for (int command : {127, 128, 129, 131, 132, 133}) {
            QVERIFY(s.ide.menus()->action(command)->isEnabled());
            QVERIFY(s.ide.frame()->toolbarAction(command)->isEnabled());
        }
        s.ide.state().project.name.clear();
        s.ide.UpdateEditorWindows();
        QVERIFY(!s.ide.menus()->action(131)->isEnabled());
        QVERIFY(!s.ide.frame()->toolbarAction(131)->isEnabled());
    }

    void panelEmulatorButtonsActAsTheMenu()
    {
        QCOMPARE(CommandDispatcher::frameCommand(33), 141);
        QCOMPARE(CommandDispatcher::frameCommand(34), 142);
        QCOMPARE(CommandDispatcher::frameCommand(35), 143);
        QCOMPARE(CommandDispatcher::frameCommand(117), 117);
    }

    void findOpensOnTheActiveDocumentOnly()
    {
        Started s;
        s.ide.dispatcher().dispatch(124);
        QVERIFY(s.ide.frame()->findChildren<FindDialog*>().isEmpty());
        DocumentWindow* window = s.newSource("/p/a.asm");
        window->editorControl()->setBytes("lda #1\r\nlda #2\r\n");
        QTest::keyClick(s.ide.frame(), Qt::Key_F, Qt::ControlModifier);
        const QList<FindDialog*> dialogs = s.ide.frame()->findChildren<FindDialog*>();
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(!dialogs.first()->isReplaceMode());
        s.ide.dispatcher().dispatch(125);
        QCOMPARE(s.ide.frame()->findChildren<FindDialog*>().size(), 2);
    }

    // As a dialog given the focus, a panel puts it on its first control.
    void goToPanelFocusesItsFirstControl_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("left");
        QTest::addColumn<int>("control");
        QTest::newRow("Alt+L: the assembler list") << 170 << true << int(LeftPanelId::Assembler);
        QTest::newRow("Alt+R: Go!") << 171 << false << int(RightPanel::Go);
    }
    void goToPanelFocusesItsFirstControl()
    {
        QFETCH(int, command);
        QFETCH(bool, left);
        QFETCH(int, control);
        Started s;
        QVERIFY(QTest::qWaitForWindowActive(static_cast<QWidget*>(s.ide.frame())));
        s.newSource("/p/a.asm");
        s.ide.dispatcher().dispatch(command);
        QWidget* expected =
            left ? s.ide.leftPanel()->control(control) : s.ide.rightPanel()->control(control);
        QCOMPARE(QApplication::focusWidget(), expected);
    }

    void tilingLaysTheWindowsOutInRowsOrColumns_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("rows");
        QTest::newRow("Tile Horizontally: one above the other") << 165 << true;
        QTest::newRow("Tile Vertically: side by side") << 166 << false;
    }
    void tilingLaysTheWindowsOutInRowsOrColumns()
    {
        QFETCH(int, command);
        QFETCH(bool, rows);
        Started s;
        s.ide.frame()->resize(1200, 800);
        for (const char* name : {"/p/a.asm", "/p/b.asm", "/p/c.asm"})
            s.newSource(name);
        s.ide.dispatcher().dispatch(command);
        QMdiArea* mdi = s.ide.frame()->documentArea()->mdiArea();
        const QRect area = mdi->viewport()->rect();
        const QList<QMdiSubWindow*> windows = mdi->subWindowList();
        QCOMPARE(windows.size(), 3);
        int covered = 0;
        for (QMdiSubWindow* sub : windows) {
            QVERIFY(!sub->isMaximized());
            const QRect g = sub->geometry();
            QVERIFY(area.contains(g));
            if (rows)
                QCOMPARE(g.width(), area.width());
            else
                QCOMPARE(g.height(), area.height());
            covered += rows ? g.height() : g.width();
        }
        QCOMPARE(covered, rows ? area.height() : area.width());
    }

    // Every kind shows its role's font when made and after the fonts change.
    void fontsReachEveryWindowByItsKind_data()
    {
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
        const auto setFonts = [&](int base) {
            FontSet& fonts = s.ide.fonts();
            QFont font("DejaVu Sans Mono");
            for (std::optional<QFont>* role :
                {&fonts.code, &fonts.text, &fonts.readout, &fonts.hex2}) {
                font.setPixelSize(base++);
                *role = font;
            }
        };
        const auto shownPixels = [](DocumentWindow* window) {
            if (EditorControl* editor = window->editorControl())
                return editor->editorFont().pixelSize();
            if (HexEditor* hex = window->hexEditor())
                return hex->bytesFont().pixelSize();
            return window->control()->font().pixelSize();
        };
        setFonts(20);
        DocumentWindow* window =
            s.ide.documents().CreateNewFile("/p/file", "file", DocumentKind(kind), 0, false);
        QCOMPARE(shownPixels(window), 20 + offset);
        setFonts(40);
        s.ide.UpdateEditorWindows();
        QCOMPARE(shownPixels(window), 40 + offset);
    }

    void valuesTypedIntoThePanelWidgetSurviveTabSwitches()
    {
        Started s;
        DocumentWindow* a = s.newSource("/p/a.asm");
        QLineEdit* output = s.ide.leftPanel()->lineEdit(LeftPanelId::OutputFilename);
        QLineEdit* options = s.ide.leftPanel()->lineEdit(LeftPanelId::CustomOptions);
        QTest::keyClicks(output, "A.BIN");
        QTest::keyClicks(options, "--pragma=a");
        DocumentWindow* b = s.newSource("/p/b.asm");
        QCOMPARE(output->text(), QString());
        QCOMPARE(options->text(), QString("--pragma=a")); // inherited by a new document
        options->selectAll();
        QTest::keyClick(options, Qt::Key_Backspace);
        QTest::keyClicks(output, "B.BIN");
        DocumentTabStrip* strip = s.ide.frame()->documentArea()->tabStrip();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
        QCOMPARE(s.ide.documents().activeDocument(), a);
        QCOMPARE(output->text(), QString("A.BIN"));
        QCOMPARE(options->text(), QString("--pragma=a"));
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(1).center());
        QCOMPARE(s.ide.documents().activeDocument(), b);
        QCOMPARE(output->text(), QString("B.BIN"));
        QCOMPARE(options->text(), QString());
        QCOMPARE(s.ide.documents().tabs().record(0)->output_filename, QString("A.BIN"));
    }

    void windowMenuListsTheDocuments()
    {
        Started s;
        s.newSource("/p/a.asm");
        s.newSource("/p/b.asm");
        QMenu* window = s.ide.menus()->menu(7);
        emit window->aboutToShow();
        const QStringList texts = labels(window);
        QCOMPARE(texts.mid(texts.size() - 3), (QStringList{"-", "&1 /p/a.asm", "&2 /p/b.asm"}));
        window->actions().at(texts.size() - 2)->trigger();
        QCOMPARE(s.ide.documents().activeDocument()->caption(), QString("/p/a.asm"));
    }
};

QTEST_MAIN(CommandsTest)
#include "test_commands.moc"
