/*
 * Drives the tabs above the document windows, partly in a whole running session and partly on a
 * bare DocumentTabStrip. The session tests go through Started, which opens real files from a
 * temporary folder, sends clicks, keys and menu choices, and then compares tabs, windows, files
 * and the messages recorded by the host. Answers to questions are queued in the host before the
 * action that asks them. The strip tests need no session: they grab images or read tab rectangles
 * to check marks, scrolling and partial repaints.
 */
#include "idesession.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileSystemModel>
#include <QMdiArea>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include <app/disasm/disassemblerview.h>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documenttabstrip.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/hexeditor.h>
#include <app/files/documentfiles.h>
#include <app/project/rightpanel.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/documents/documenttabs.h>
#include <core/shell/commandids.h>

namespace {

// Turns a menu into a list of strings that can be compared in one step: "-" for a separator, and
// the text with " (off)" added for a disabled entry, so a disabled Save reads "Save (off)".
QStringList entriesOf(QMenu& menu)
{
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-")
                                        : action->text() + (action->isEnabled() ? "" : " (off)"));
    return texts;
}

// A running session with its own temporary folder for documents. Each test builds a new one, so
// tabs, queued answers and recorded messages start afresh.
struct Started : IdeSession {
    QTemporaryDir files;

    Started()
    {
        // The catalogue is copied before start(), so it is already in the home folder when the
        // session comes up.
        copyCatalogue(home());
        start();
        mainWindow()->resize(1000, 700);
        // Makes the main window the active one for Qt directly, without waiting for the window
        // system to do it.
        QApplication::setActiveWindow(mainWindow());
    }
    DocumentTabStrip* strip() { return tabStrip(); }
    // Writes the file first and then opens it, so the document starts out equal to its file. The
    // path uses native separators, the form in which tests compare it with captions and the
    // clipboard.
    DocumentWindow* open(
        const QString& name, DocumentKind kind, const QByteArray& bytes = "lda #1\r\n")
    {
        const QString path = QDir::toNativeSeparators(files.filePath(name));
        putFile(path, bytes);
        return openFile(path, kind);
    }

    // Opens the tab's menu as a right click does and chooses the entry.
    void chooseFromTabMenu(int tab, const QString& entry, const QString& picture = {})
    {
        bool chosen = false;
        // The timer is queued before the event is sent because the menu is handled while sendEvent
        // is still running. It has to fire before this function returns, since the lambda refers
        // to local variables.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // A failing check in here leaves only the lambda, not the test. The flag then stays
            // false, and the check after sendEvent reports the entry that could not be chosen.
            QVERIFY(menu);
            if (!picture.isEmpty())
                saveScreenshot(*menu, picture);
            for (QAction* action : menu->actions()) {
                if (action->text() == entry) {
                    QVERIFY(action->isEnabled());
                    // Return triggers the active action, so the entry is made active first; the
                    // choice then takes the same way as one made from the keyboard.
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    chosen = true;
                    return;
                }
            }
            // Reached only when no entry has the wanted text. The menu has to be closed, or it
            // would stay open and hold up the test.
            menu->close();
        });
        const QPoint at = strip()->tabRect(tab).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, strip()->mapToGlobal(at));
        QApplication::sendEvent(strip(), &event);
        QVERIFY2(chosen, qPrintable(entry));
    }

    // The entries of the tab's menu, "(off)" after a grayed one.
    QStringList tabMenuEntries(int tab)
    {
        QStringList entries;
        // Works like chooseFromTabMenu, but only reads the entries and closes the menu. If no menu
        // pops up, the list stays empty and the caller's comparison fails.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                entries = entriesOf(*menu);
                menu->close();
            }
        });
        const QPoint at = strip()->tabRect(tab).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, strip()->mapToGlobal(at));
        QApplication::sendEvent(strip(), &event);
        return entries;
    }
};

} // namespace

Q_DECLARE_METATYPE(DocumentKind)

class DocumentTabsTest : public QObject {
    Q_OBJECT
private slots:
    // The mark is drawn on the tab; the tab text and the caption stay as they are.
    void markFollowsTypingSavingAndUndo_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        // The keys typed below, 4 and 5, are also hex digits, so the same steps can serve all
        // three kinds.
        QTest::newRow("source") << DocumentKind::Asm;
        QTest::newRow("text") << DocumentKind::Text;
        QTest::newRow("hex") << DocumentKind::Hex;
    }
    void markFollowsTypingSavingAndUndo()
    {
        QFETCH(DocumentKind, kind);
        Started s;
        // A second document is open so that the test can tell a mark on the right tab from a mark
        // on every tab.
        DocumentWindow* other = s.open("other.asm", DocumentKind::Asm);
        DocumentWindow* window = s.open("main.asm", kind);
        QVERIFY(window);
        const QString caption = window->caption();
        const int tab = s.tabOf(window);
        QVERIFY(!s.strip()->isTabMarked(tab));

        QTest::keyClicks(window->control(), "4");
        QVERIFY(window->isModified());
        QVERIFY(s.strip()->isTabMarked(tab));
        QVERIFY(!s.strip()->isTabMarked(s.tabOf(other)));
        QCOMPARE(s.strip()->tabText(tab), QString("main.asm"));
        QCOMPARE(window->caption(), caption);
        s.screenshot(QStringLiteral("modified-tab"));

        s.choose(Cmd::SaveFile);
        QVERIFY(!window->isModified());
        QVERIFY(!s.strip()->isTabMarked(tab));

        // The file now holds the 4. Undoing the 5 returns to the saved state and clears the mark;
        // undoing the 4 as well leaves the document one step behind its file, so the mark comes
        // back.
        QTest::keyClicks(window->control(), "5");
        QVERIFY(s.strip()->isTabMarked(tab));
        s.choose(Cmd::Undo);
        QVERIFY(!window->isModified());
        QVERIFY(!s.strip()->isTabMarked(tab));
        // Past the save point the document differs from its file again.
        s.choose(Cmd::Undo);
        QVERIFY(s.strip()->isTabMarked(tab));
    }

    // The disassembler grid has no undo; its mark goes with a save.
    void gridShowsTheMarkUntilSaved()
    {
        Started s;
        const QString path = QDir::toNativeSeparators(s.files.filePath("game.dsm"));
        // Unlike open(), this test puts no file at the path itself, so finding one there after the
        // save shows that it was written.
        DocumentWindow* grid = s.newWindow(path, DocumentKind::Dasm, "game.dsm");
        const int tab = s.tabOf(grid);
        QVERIFY(!s.strip()->isTabMarked(tab));
        // Sets the flag on the grid's model, not on the window, so the change has to travel from
        // model to window to tab.
        static_cast<DisassemblerView*>(grid->control())->model().setModified(true);
        QVERIFY(s.strip()->isTabMarked(tab));
        s.choose(Cmd::SaveFile);
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!s.strip()->isTabMarked(tab));
    }

    // The mark is drawn, in the text's colour, after the text.
    void markIsPaintedAfterTheText()
    {
        DocumentTabStrip strip;
        strip.resize(400, 100);
        strip.addTab("main.asm");
        const QRect tab = strip.tabRect(0);
        const QImage plain = strip.grab().toImage();
        strip.setTabMarked(0, true);
        const QImage marked = strip.grab().toImage();
        // The tab keeps its rectangle when marked, so the mark does not shift the tab and the two
        // images can be compared pixel by pixel.
        QCOMPARE(strip.tabRect(0), tab);
        const QColor text = strip.palette().color(QPalette::WindowText);
        // Starts the rightmost position at -1, left of any pixel, so an unchanged image fails the
        // last check too.
        int changed = 0, inTextColour = 0, rightmost = -1;
        for (int y = tab.top(); y <= tab.bottom(); ++y)
            for (int x = tab.left(); x <= tab.right(); ++x)
                if (plain.pixel(x, y) != marked.pixel(x, y)) {
                    ++changed;
                    rightmost = qMax(rightmost, x);
                    // Counts exact matches only. Smoothed edge pixels may have mixed colours,
                    // which is why a single match is enough below.
                    inTextColour += marked.pixelColor(x, y) == text;
                }
        QVERIFY(changed > 4);
        QVERIFY(inTextColour > 0);
        QVERIFY(rightmost > tab.center().x());
    }

    // In one row, tabs that do not fit are reached with the arrow buttons,
    // one tab at a time, each tab shown whole in its turn.
    void arrowsReachEveryTabOfOneRow()
    {
        DocumentTabStrip strip;
        strip.resize(300, 200);
        strip.setMultiRow(false);
        strip.addTab(QStringLiteral("only.asm"));
        // The strip is not shown yet, so isVisible() would be false for any child. isVisibleTo()
        // asks whether the button would appear once the strip does.
        QVERIFY(!strip.scrollButton(true)->isVisibleTo(&strip));
        for (int i = 1; i < 12; ++i)
            strip.addTab(QStringLiteral("part%1.asm").arg(i));
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QToolButton* left = strip.scrollButton(false);
        QToolButton* right = strip.scrollButton(true);
        QVERIFY(right->isVisible() && right->isEnabled());
        QVERIFY(!left->isEnabled());
        // The left button's left edge bounds the room for tabs: a tab reaching under the arrows
        // does not count as shown whole.
        const int shownRight = left->geometry().left();
        const auto wholeTabs = [&] {
            QList<int> shown;
            for (int i = 0; i < strip.count(); ++i)
                if (strip.tabRect(i).left() >= 0 && strip.tabRect(i).right() < shownRight)
                    shown << i;
            return shown;
        };
        QVERIFY(!wholeTabs().contains(11));
        QSet<int> seen;
        // Each view is recorded before the click that leaves it. The limit of 20 is more than the
        // 11 steps from the first to the last of 12 tabs, and ends the loop even if the button
        // never becomes disabled.
        for (int click = 0; click < 20 && right->isEnabled(); ++click) {
            for (int tab : wholeTabs())
                seen.insert(tab);
            QTest::mouseClick(right, Qt::LeftButton);
        }
        // The loop ends once the button is disabled, before the last view is recorded, so that
        // view is added here.
        for (int tab : wholeTabs())
            seen.insert(tab);
        QCOMPARE(seen.size(), 12);
        QVERIFY(wholeTabs().contains(11));
        // A point under the arrows belongs to no tab, even where a scrolled tab would reach that
        // far.
        QCOMPARE(strip.tabAt(QPoint(shownRight + 4, 4)), -1);
        saveScreenshot(strip, QStringLiteral("tabstrip-one-row"));
        while (left->isEnabled())
            QTest::mouseClick(left, Qt::LeftButton);
        QVERIFY(wholeTabs().contains(0));
        // Rows again, or room for all: no arrows.
        strip.setMultiRow(true);
        QVERIFY(!right->isVisible());
        strip.setMultiRow(false);
        strip.resize(2000, 200);
        QVERIFY(!right->isVisible());
        QCOMPARE(strip.tabRect(0).left(), 2);
    }

    // A repaint of part of the strip (a document window above it repainting)
    // leaves that part as a whole repaint draws it, tabs cut by its edge included.
    void partRepaintsMatchTheWholeStrip_data()
    {
        QTest::addColumn<bool>("colored");
        QTest::addColumn<QString>("part");
        // Two styles times four parts give eight rows, each named after its pair.
        for (const bool colored : {false, true}) {
            const char* style = colored ? "coloured" : "plain";
            for (const char* part :
                {"one tab", "across two tabs", "edge of a tab", "below the tabs"})
                QTest::addRow("%s, %s", style, part) << colored << QString(part);
        }
    }
    void partRepaintsMatchTheWholeStrip()
    {
        QFETCH(bool, colored);
        QFETCH(QString, part);
        DocumentTabStrip strip;
        strip.resize(300, 200);
        strip.setMultiRow(true);
        strip.setColored(colored);
        for (int i = 0; i < 12; ++i)
            strip.addTab(QStringLiteral("part%1.asm").arg(i));
        strip.setCurrentIndex(1);
        strip.setTabMarked(0, true);
        // Guards the setup: the twelve tabs must really wrap at this width, or the test would not
        // cover several rows.
        QVERIFY(strip.rowCount() > 1);
        const QRect first = strip.tabRect(0);
        const QRect second = strip.tabRect(1);
        QRect region;
        if (part == "one tab")
            region = strip.tabRect(5);
        else if (part == "across two tabs")
            region = QRect(QPoint(first.center().x(), first.top() + 2),
                QPoint(second.center().x(), first.bottom() - 2));
        else if (part == "edge of a tab")
            region = QRect(first.left(), first.bottom() - 1, first.width(), 6);
        else
            region = QRect(0, strip.headerHeight() + 10, strip.width(), 40);
        // Cuts the part out of a full repaint, while the next line has the strip paint just that
        // part; the two have to look alike.
        const QImage whole = strip.grab().toImage().copy(region);
        const QImage partial = strip.grab(region).toImage();
        QCOMPARE(partial.size(), whole.size());
        // Images of different formats compare as unequal whatever their pixels, so both are
        // brought to one format without alpha.
        QCOMPARE(partial.convertToFormat(QImage::Format_RGB32),
            whole.convertToFormat(QImage::Format_RGB32));
    }

    void readoutNeverShowsTheMark()
    {
        Started s;
        s.print("output\r");
        DocumentWindow* readout = s.readoutWindow();
        // Printing does set the modified flag; the readout's tab just does not show it.
        QVERIFY(readout->isModified());
        QVERIFY(!s.strip()->isTabMarked(s.tabOf(readout)));
    }

    // A middle click closes through the close protocol, question included,
    // also for a document that is not the active one.
    void middleClickAsksTheSaveQuestion()
    {
        Started s;
        DocumentWindow* modified = s.open("a.asm", DocumentKind::Asm);
        s.open("b.asm", DocumentKind::Asm);
        modified->setModified(true);
        const QString caption = modified->caption();
        // The id is kept because it can still be looked up once the window is gone.
        const DocumentId id = modified->id();

        s.host.answers << Host::Answer::Cancel;
        QTest::mouseClick(s.strip(), Qt::MiddleButton, {}, s.strip()->tabRect(0).center());
        QCOMPARE(s.host.messages.size(), 1);
        QCOMPARE(s.host.messages[0].caption, QString("Closing!"));
        QCOMPARE(s.host.messages[0].text, "Save changes to " + caption + "?");
        QCOMPARE(s.host.messages[0].buttons, Host::Buttons::YesNoCancel);
        QVERIFY(s.isOpen(id));
        QCOMPARE(s.strip()->count(), 2);

        s.host.answers << Host::Answer::No;
        QTest::mouseClick(s.strip(), Qt::MiddleButton, {}, s.strip()->tabRect(0).center());
        // The window may go away only after control returns to the event loop, so the check is
        // repeated until it holds or times out.
        QTRY_VERIFY(!s.isOpen(id));
        QCOMPARE(s.strip()->count(), 1);
        QCOMPARE(s.strip()->tabText(0), QString("b.asm"));

        // A middle press dragged off the tab closes nothing.
        QTest::mousePress(s.strip(), Qt::MiddleButton, {}, s.strip()->tabRect(0).center());
        QTest::mouseRelease(
            s.strip(), Qt::MiddleButton, {}, s.strip()->tabRect(0).bottomRight() + QPoint(40, 0));
        QCOMPARE(s.strip()->count(), 1);
    }

    // Entries that have nothing to act on are grayed.
    void menuEntriesFollowTheDocument()
    {
        Started s;
        s.open("a.asm", DocumentKind::Asm);
        // With a single document there are no others to close, so that entry is grayed until the
        // second one opens.
        QCOMPARE(s.tabMenuEntries(0),
            (QStringList{"Close", "Close Others (off)", "-", "Save", "-", "Copy Full Path",
                "Show in File Browser"}));
        // A new document has a provisional name and no file yet.
        s.newWindow("untitled.asm", DocumentKind::Asm, "(untitled)");
        QCOMPARE(s.tabMenuEntries(1),
            (QStringList{"Close", "Close Others", "-", "Save", "-", "Copy Full Path (off)",
                "Show in File Browser (off)"}));
    }

    void closeOthersKeepsExactlyTheClickedDocument()
    {
        Started s;
        s.open("a.asm", DocumentKind::Asm);
        DocumentWindow* kept = s.open("b.txt", DocumentKind::Text);
        DocumentWindow* modified = s.open("c.bin", DocumentKind::Hex);
        s.print("built\r");
        modified->setModified(true);
        // The active document is one of those to be closed, so the entry has to go by the clicked
        // tab and not by the active window.
        s.activate(modified);
        QCOMPARE(s.strip()->count(), 4);

        // Cancel at one question stops there: what is left stays open.
        s.host.answers << Host::Answer::Cancel;
        s.chooseFromTabMenu(s.tabOf(kept), "Close Others", QStringLiteral("tab-menu"));
        QVERIFY(s.isOpen(modified->id()));
        QCOMPARE(s.host.messages.size(), 1);

        s.host.answers << Host::Answer::No;
        // The tab index is looked up anew, as the cancelled run may already have closed a tab to
        // the left and shifted this one.
        s.chooseFromTabMenu(s.tabOf(kept), "Close Others");
        QTRY_COMPARE(s.windowArea()->subWindowList().size(), 1);
        QCOMPARE(s.strip()->count(), 1);
        QCOMPARE(s.windowAtTab(0), kept);
        // Two messages over both runs, one each for the modified file: the unmodified file and the
        // readout closed without a question.
        QCOMPARE(s.host.messages.size(), 2);
        QCOMPARE(s.host.messages[1].text, "Save changes to " + modified->caption() + "?");
    }

    // Save, Copy Full Path and Show in File Browser act on the clicked tab's
    // document, not on the active one.
    void entriesActOnTheClickedDocument()
    {
        Started s;
        DocumentWindow* clicked = s.open("a.asm", DocumentKind::Asm, "one\r\n");
        DocumentWindow* active = s.open("b.asm", DocumentKind::Asm, "two\r\n");
        clicked->setBytes("changed\r\n");
        clicked->setModified(true);
        // Both documents are modified, so saving the wrong one would show in its flag and its
        // file.
        active->setModified(true);
        QCOMPARE(s.activeWindow(), active);

        s.chooseFromTabMenu(s.tabOf(clicked), "Save");
        QCOMPARE(fileBytes(clicked->caption()), QByteArray("changed\r\n"));
        QVERIFY(!clicked->isModified());
        QVERIFY(active->isModified());
        QCOMPARE(fileBytes(active->caption()), QByteArray("two\r\n"));

        s.chooseFromTabMenu(s.tabOf(clicked), "Copy Full Path");
        QCOMPARE(QGuiApplication::clipboard()->text(), clicked->caption());

        // The browser starts in the program folder; the file lies elsewhere.
        s.choose(Cmd::ShowRightPanel);
        QVERIFY(s.rightPanel()->isHidden());
        s.chooseFromTabMenu(s.tabOf(clicked), "Show in File Browser");
        QVERIFY(!s.rightPanel()->isHidden());
        QVERIFY(s.action(Cmd::ShowRightPanel)->isChecked());
        QTreeView* browser = s.rightPanel()->fileBrowser();
        QCOMPARE(QDir::toNativeSeparators(
                     browser->currentIndex().data(QFileSystemModel::FilePathRole).toString()),
            clicked->caption());
        QCOMPARE(s.activeWindow(), active);
    }
};

QTEST_MAIN(DocumentTabsTest)
#include "test_documenttabs.moc"
