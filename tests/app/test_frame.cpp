/*
 * Checks the main window and its parts: toolbar, caption, status bar, progress display, and the
 * document area with its tab strip. Toolbar tests use a ToolbarFrame, in which one command
 * registry supplies the actions that the frame's toolbar shows. The other tests build just the
 * frame or the single widget they need. Where pixel positions inside the frame are checked, it is
 * first resized, shown and waited for, because its layout is settled only then.
 */
#include <QAction>
#include <QMdiArea>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>
#include <app/documents/documentarea.h>
#include <app/documents/documenttabstrip.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framestatusbar.h>
#include <app/shell/framewindow.h>
#include <app/shell/pacedprogress.h>
#include <core/shell/toolbartable.h>

namespace {

// A frame whose toolbar holds the commands' own actions.
struct ToolbarFrame {
    // Declared before the frame, so it is destroyed after it: the toolbar shows actions that
    // belong to this registry.
    CommandRegistry commands;
    FrameWindow frame;
    // The commands have to be registered before fillToolbar(), which takes its actions from the
    // registry.
    ToolbarFrame()
    {
        for (const CommandInfo& info : frameCommandInfos())
            commands.add(info);
        frame.fillToolbar(commands);
    }
};

} // namespace

class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void toolbarHasFortyOneEntriesInOrder()
    {
        ToolbarFrame f;
        const QList<QAction*> actions = f.frame.toolbar()->actions();
        QCOMPARE(actions.size(), 41);
        // First compares the toolbar with the table it is built from. The list written out below
        // then checks the table itself, so an accidental change there is noticed too.
        const auto entries = toolbarEntries();
        for (int i = 0; i < 41; ++i) {
            QCOMPARE(actions[i]->isSeparator(), entries[i].isSeparator());
            if (!entries[i].isSeparator())
                QCOMPARE(actions[i]->data().toInt(), int(entries[i].command));
        }
        using namespace Cmd;
        // These are 30 commands; the other 11 of the 41 entries are separators.
        const QList<int> expected{NewSourceComponent, NewBinaryComponent, NewTextComponent,
            OpenSourceComponent, OpenBinaryComponent, OpenTextComponent, NewSourceFile,
            NewBinaryFile, NewTextFile, OpenSourceFile, OpenBinaryFile, OpenTextFile, SaveFile,
            SaveAll, Find, Cut, Copy, Paste, Delete, Undo, Redo, Calculator, NotePad,
            RgbColorChooser, RgbPaletteChooser, StartEmulator, StartEmulatorMounted, StopEmulator,
            BuildAll, RunInEmulator};
        QList<int> commands;
        for (QAction* a : actions)
            if (!a->isSeparator())
                commands << a->data().toInt();
        QCOMPARE(commands, expected);
    }

    void tooltips_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("tip");
        QTest::newRow("line break")
            << int(Cmd::NewSourceComponent) << "Add New Source Code Component\nto Project";
        QTest::newRow("plain") << int(Cmd::SaveFile) << "Save Selected File";
        QTest::newRow("palette") << int(Cmd::RgbPaletteChooser) << "16-Color RGB Palette Chooser";
        QTest::newRow("go") << int(Cmd::BuildAll) << "Go!\nBuild the Project!";
        QTest::newRow("mounted") << int(Cmd::StartEmulatorMounted)
                                 << "Launch M.E.S.S. Emulator\nwith ROMs or Disks Mounted";
    }
    void tooltips()
    {
        QFETCH(int, command);
        QFETCH(QString, tip);
        ToolbarFrame f;
        QCOMPARE(f.frame.toolbarAction(command)->toolTip(), tip);
    }

    // The first argument counts as well: 55 yields no text even with SaveFile, a command that has
    // a tooltip on the toolbar.
    void tooltipForSeparatorOrUnknownIsEmpty()
    {
        QVERIFY(tooltipText(80, Cmd::None).isEmpty());
        QVERIFY(tooltipText(80, 999).isEmpty());
        QVERIFY(tooltipText(55, Cmd::SaveFile).isEmpty());
    }

    // BuildAll is the exception right after filling; SaveAll stands for the rest.
    void buildAllStartsDisabledOthersEnabled()
    {
        ToolbarFrame f;
        QVERIFY(!f.frame.toolbarAction(Cmd::BuildAll)->isEnabled());
        QVERIFY(f.frame.toolbarAction(Cmd::SaveAll)->isEnabled());
    }

    void toolbarButtonSendsItsCommand()
    {
        ToolbarFrame f;
        // Listens on the registry, not on the action, to prove that a toolbar button goes the same
        // way as the command itself.
        QSignalSpy spy(&f.commands, &CommandRegistry::triggered);
        f.frame.toolbarAction(Cmd::Find)->trigger();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), int(Cmd::Find));
    }

    void captionFollowsProject()
    {
        FrameWindow frame;
        QCOMPARE(frame.windowTitle(), QString("Zephra IDE"));
        frame.setFrameCaption("Game");
        QCOMPARE(frame.windowTitle(), QString("Zephra IDE - Game"));
        // An empty project name removes the dash along with the name.
        frame.setFrameCaption(QString());
        QCOMPARE(frame.windowTitle(), QString("Zephra IDE"));
    }

    void statusBarPartsAndProgressBar()
    {
        FrameWindow frame;
        frame.resize(1200, 700);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        FrameStatusBar* bar = frame.frameStatusBar();
        // Positions are measured from the left edge of the first part, so a margin of the bar does
        // not count.
        const int origin = bar->part(0)->mapTo(bar, QPoint(0, 0)).x();
        // Right edges, not widths: the second part reaches from 150 to 250, with any gap between
        // the parts included.
        const int edges[] = {150, 250, 300, 500, 700};
        for (int i = 0; i < 5; ++i) {
            QWidget* part = bar->part(i);
            QCOMPARE(part->mapTo(bar, QPoint(part->width(), 0)).x() - origin, edges[i]);
        }
        // The last part takes what is left, roughly 1200 - 700 = 500 pixels; the loose bound
        // leaves room for margins.
        QVERIFY(bar->part(5)->width() > 300);
        QCOMPARE(bar->progressBar()->parentWidget(), bar->part(3));
        QCOMPARE(bar->progressBar()->size(), QSize(190, 16));
    }

    // A build's closing sweep sets 8,192 positions in a row; the bar takes
    // the ends at once and shows only a handful of the rest.
    void closingSweepReachesTheBarAFewTimesAndEndsAtZero()
    {
        QProgressBar bar;
        bar.resize(190, 16);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        PacedProgress progress(bar);
        progress.setRange(0, 8192);
        // Set up after setRange(), so that only changes caused by the sweep are counted.
        QSignalSpy shown(&bar, &QProgressBar::valueChanged);
        for (int position = 8191; position >= 1; --position)
            progress.setPosition(position);
        // position() gives the last position set at once, even while the bar still shows an older
        // one.
        QCOMPARE(progress.position(), 1);
        progress.setPosition(0);
        // The end of the range must not be held back: no event loop runs between setting it and
        // this check.
        QCOMPARE(bar.value(), 0);
        QVERIFY2(shown.count() <= 10, qPrintable(QString::number(shown.count())));
    }

    void heldBackPositionIsShownSoonAndStepsStopAtTheEnd()
    {
        QProgressBar bar;
        PacedProgress progress(bar);
        progress.setRange(0, 100);
        progress.setPosition(40);
        QCOMPARE(bar.value(), 40);
        progress.step();
        QCOMPARE(progress.position(), 41);
        // The step came right after a shown position and may be held back, so the test waits for
        // the bar to catch up.
        QTRY_COMPARE(bar.value(), 41);
        progress.setPosition(99);
        progress.step();
        progress.step();
        QCOMPARE(progress.position(), 100);
        QCOMPARE(bar.value(), 100);
        // Positions beyond the range are cut to its end, just like the surplus step above.
        progress.setPosition(250);
        QCOMPARE(progress.position(), 100);

        // A new range starts from the last position set, shown or not.
        progress.setRange(0, 100);
        progress.setPosition(10);
        progress.setPosition(20);
        // 20 came right after 10 and may not have reached the bar yet. The step must still give 21
        // and not 11.
        progress.setRange(0, 50);
        progress.step();
        QCOMPARE(progress.position(), 21);
        QCOMPARE(bar.value(), 21);
    }

    // Pictures are drawn when first shown, at the size and state asked for.
    void toolbarPicturesDrawAtEachSizeAndPaleWhenDisabled()
    {
        ToolbarFrame f;
        for (QAction* action : f.frame.toolbar()->actions()) {
            if (action->isSeparator())
                continue;
            const QIcon icon = action->icon();
            for (const int side : {16, 24, 32}) {
                const QImage normal = icon.pixmap(side).toImage();
                const QImage disabled = icon.pixmap(QSize(side, side), QIcon::Disabled).toImage();
                QCOMPARE(normal.size(), QSize(side, side));
                // Needed beside the count below, which two identical pictures would also pass
                // because it accepts equal alpha.
                QVERIFY(normal != disabled);
                // inked counts pixels that are not fully transparent, to catch an empty picture.
                // paler counts pixels where the disabled picture is no more opaque than the normal
                // one; that must hold for the whole square, 256 pixels at size 16.
                int inked = 0;
                int paler = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        inked += qAlpha(normal.pixel(x, y)) > 0;
                        paler += qAlpha(disabled.pixel(x, y)) <= qAlpha(normal.pixel(x, y));
                    }
                QVERIFY2(inked > side, qPrintable(action->text()));
                QCOMPARE(paler, side * side);
            }
        }
    }

    void mdiAreaFollowsTabRows()
    {
        FrameWindow frame;
        frame.resize(1000, 700);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        DocumentArea* area = frame.documentArea();
        DocumentTabStrip* tabs = area->tabStrip();
        area->placeMdiClient(true, false);
        // No tab: the MDI area starts 4 pixels below the strip's top.
        QCOMPARE(area->mdiArea()->geometry().top(), 4);
        // Left 2 and width less 5 leave 3 pixels on the right; top 4 and height less 7 leave 3 at
        // the bottom.
        QCOMPARE(area->mdiArea()->geometry().left(), 2);
        QCOMPARE(area->mdiArea()->width(), tabs->width() - 5);
        QCOMPARE(area->mdiArea()->height(), tabs->height() - 7);

        // Forty long paths are far too many for one row in a frame 1000 pixels wide, so the tabs
        // have to wrap.
        for (int i = 0; i < 40; ++i)
            tabs->addTab(QString("C:\\Projects\\game\\component%1.asm").arg(i));
        area->placeMdiClient(true, false);
        QVERIFY(tabs->rowCount() > 1);
        // The tab rows push the area down and take the same amount from its height. Three rows of
        // 20 pixels, for instance, would give top 64 and height less 67.
        const int header = tabs->rowCount() * tabs->tabRect(0).height();
        QCOMPARE(area->mdiArea()->geometry().top(), header + 4);
        QCOMPARE(area->mdiArea()->height(), tabs->height() - 7 - header);
        // Every tab lies inside the strip's width when rows wrap.
        for (int i = 0; i < tabs->count(); ++i)
            QVERIFY(tabs->tabRect(i).right() < tabs->width());

        // With false as the first argument the same forty tabs stay in one row.
        area->placeMdiClient(false, false);
        QCOMPARE(tabs->rowCount(), 1);
        QCOMPARE(area->mdiArea()->geometry().top(), tabs->tabRect(0).height() + 4);
    }

    void clickingATabReportsIt()
    {
        DocumentTabStrip tabs;
        tabs.resize(600, 300);
        tabs.addTab("one");
        tabs.addTab("two");
        QSignalSpy spy(&tabs, &DocumentTabStrip::tabSelected);
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), 1);
        QCOMPARE(tabs.currentIndex(), 1);
        // Inside the strip but on no tab, so the click must send no signal.
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, QPoint(590, 290));
        QCOMPARE(spy.size(), 1);
    }

    void coloredTabsPaintTheirColours()
    {
        DocumentTabStrip tabs;
        tabs.resize(400, 200);
        tabs.setColored(true);
        tabs.addTab("selected");
        tabs.addTab("other");
        tabs.setCurrentIndex(0);
        // grab() draws the widget into a picture, so it need not be shown on screen.
        const QImage image = tabs.grab().toImage();
        const QRect first = tabs.tabRect(0), second = tabs.tabRect(1);
        QCOMPARE(
            image.pixelColor(first.left() + 3, first.top() + 3), DocumentTabStrip::selectedColor());
        QCOMPARE(
            image.pixelColor(second.left() + 3, second.top() + 3), DocumentTabStrip::otherColor());
        tabs.setColored(false);
        const QImage plain = tabs.grab().toImage();
        // The same point without colouring must differ, which proves that the colour came from
        // setColored() and not from the style.
        QVERIFY(plain.pixelColor(first.left() + 3, first.top() + 3) !=
            DocumentTabStrip::selectedColor());
    }
};

QTEST_MAIN(FrameTest)
#include "test_frame.moc"
