/*
 * Drives a RightPanel on its own and checks what it reports outward and what its file browser and
 * loaded-files tree show. A test builds its own panel over a folder, acts on it through its
 * controls, its trees or its methods, and reads the outcome from a signal spy or from the tree.
 * The browser's QFileSystemModel reads folders in the background, so tests that need its rows laid
 * out poll until they are there. Mouse clicks go to viewport coordinates, so those tests first
 * give the panel a height, show it and wait until it is exposed.
 */
#include "testfiles.h"
#include <QAbstractButton>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>
#include <app/project/rightpanel.h>
#include <core/shell/commandids.h>

class RightPanelTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsSendTheirCommands_data()
    {
        // Both enumerations travel as int, a type QTest already knows, so neither has to be
        // registered as a metatype.
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("command");
        QTest::newRow("Go!") << int(RightPanel::Go) << int(Cmd::BuildAll);
        QTest::newRow("previous bookmark")
            << int(RightPanel::PreviousBookmark) << int(Cmd::PreviousBookmark);
        QTest::newRow("mark") << int(RightPanel::Mark) << int(Cmd::ToggleBookmark);
        QTest::newRow("next bookmark") << int(RightPanel::NextBookmark) << int(Cmd::NextBookmark);
        QTest::newRow("previous error")
            << int(RightPanel::PreviousError) << int(Cmd::PreviousError);
        QTest::newRow("next error") << int(RightPanel::NextError) << int(Cmd::NextErrorLine);
    }
    void buttonsSendTheirCommands()
    {
        QFETCH(int, control);
        QFETCH(int, command);
        RightPanel panel(QDir::tempPath());
        QSignalSpy spy(&panel, &RightPanel::commandTriggered);
        // click() runs the connected slots before it returns, so the spy can be read at once
        // without an event loop. Rows may only name controls that derive from QAbstractButton,
        // since the cast gives null for others.
        qobject_cast<QAbstractButton*>(panel.control(control))->click();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), command);
    }

    void tooltips()
    {
        RightPanel panel(QDir::tempPath());
        QCOMPARE(panel.control(RightPanel::Go)->toolTip(), QString("Go! Build the Project!"));
        QCOMPARE(panel.control(RightPanel::Add)->toolTip(),
            QString("Double-clicking a file adds it to the current project if one is open"));
        QCOMPARE(panel.control(RightPanel::LoadedFiles)->toolTip(),
            QString("Shows all open files in groups - click a file to switch to it"));
        // Labels and group boxes show none.
        const QList<QLabel*> labels = panel.findChildren<QLabel*>();
        // With an empty list the loop below would pass without having checked a label.
        QVERIFY(!labels.isEmpty());
        for (QLabel* label : labels)
            QVERIFY2(label->toolTip().isEmpty(), qPrintable(label->text()));
        for (QGroupBox* group : panel.findChildren<QGroupBox*>())
            QVERIFY2(group->toolTip().isEmpty(), qPrintable(group->title()));
    }

    // A name longer than the panel is not cut off: a scroll bar reaches its
    // end and the tooltip gives it whole, with its folder.
    void longNamesScrollAndShowTheirPathInTheTooltip()
    {
        QTemporaryDir folder;
        // 60 letters and the extension make a name of 64 characters, meant to be wider than the
        // panel at its own width; that is why the resize below changes only the height.
        const QString name = QString(60, 'x') + ".asm";
        putFile(folder.filePath(name), "lda #1\r\n");
        putFile(folder.filePath("a.txt"), "a");
        RightPanel panel(folder.path());
        panel.resize(panel.width(), 600);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTreeView* browser = panel.fileBrowser();
        auto* model = qobject_cast<QFileSystemModel*>(browser->model());
        // The row count stays below 2 until the model's background read of the folder has arrived,
        // so it is polled rather than compared once.
        QTRY_COMPARE(model->rowCount(browser->rootIndex()), 2);
        const QModelIndex entry = model->index(folder.filePath(name));
        QCOMPARE(entry.data(Qt::ToolTipRole).toString(),
            QDir::toNativeSeparators(folder.filePath(name)));
        // A short name has the path tooltip too; it does not depend on the name being cut off.
        QCOMPARE(model->index(folder.filePath("a.txt")).data(Qt::ToolTipRole).toString(),
            QDir::toNativeSeparators(folder.filePath("a.txt")));
        // Visibility follows from a later layout pass, hence the polling. A maximum above 0 then
        // proves there is something to scroll to, and the column width proves that it is the name
        // column that overflows.
        QTRY_VERIFY(browser->horizontalScrollBar()->isVisible());
        QVERIFY(browser->horizontalScrollBar()->maximum() > 0);
        QVERIFY(browser->columnWidth(0) > browser->viewport()->width());
    }

    void showInFileBrowserSelectsTheFile()
    {
        QTemporaryDir program, elsewhere;
        QDir().mkpath(program.filePath("Projects/Game"));
        putFile(program.filePath("Projects/Game/main.asm"), "x");
        putFile(elsewhere.filePath("notes.txt"), "x");
        RightPanel panel(program.path());
        panel.show();
        QTreeView* browser = panel.fileBrowser();
        auto* model = qobject_cast<QFileSystemModel*>(browser->model());
        // filePath() answers with forward slashes, so the result is converted before it is
        // compared with the native paths used below.
        const auto current = [&] {
            return QDir::toNativeSeparators(model->filePath(browser->currentIndex()));
        };

        // Below the folder shown: its folders open down to it.
        const QString inside = QDir::toNativeSeparators(program.filePath("Projects/Game/main.asm"));
        // The selection is compared without waiting, so showInFileBrowser() has to set the current
        // entry before it returns, even in folders the browser has not listed yet.
        QVERIFY(panel.showInFileBrowser(inside));
        QCOMPARE(current(), inside);
        QVERIFY(browser->isExpanded(model->index(program.filePath("Projects/Game"))));
        // The root must still be the program folder: a file below it is reached by expanding, not
        // by moving the browser.
        QCOMPARE(model->filePath(browser->rootIndex()), program.path());

        // Elsewhere: the browser moves to the file's folder.
        const QString outside = QDir::toNativeSeparators(elsewhere.filePath("notes.txt"));
        QVERIFY(panel.showInFileBrowser(outside));
        QCOMPARE(current(), outside);
        QCOMPARE(model->filePath(browser->rootIndex()), elsewhere.path());

        // A missing file gives false and leaves the earlier selection alone, although its folder
        // is the one shown.
        QVERIFY(!panel.showInFileBrowser(elsewhere.filePath("missing.txt")));
        QCOMPARE(current(), outside);
    }

    void loadedFilesTreeGroupsAndClicks()
    {
        RightPanel panel(QDir::tempPath());
        panel.resize(panel.width(), 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The last value of an entry is the number documentClicked later reports: notes.txt
        // carries 5, and a click on it must deliver 5.
        panel.refreshLoadedFiles({{LoadedFileItem::Group::Source, "main.asm", 3},
            {LoadedFileItem::Group::Root, "readout.txt", 4},
            {LoadedFileItem::Group::Text, "notes.txt", 5}});
        QTreeWidget* tree = panel.loadedFilesTree();
        // Three groups and one ungrouped file make 4. Hex appears although no entry belongs to it,
        // and readout.txt, passed second, comes after the groups.
        QCOMPARE(tree->topLevelItemCount(), 4);
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("Source"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QString("Hex"));
        QCOMPARE(tree->topLevelItem(2)->text(0), QString("Text"));
        QCOMPARE(tree->topLevelItem(3)->text(0), QString("readout.txt"));
        QCOMPARE(tree->topLevelItem(0)->child(0)->text(0), QString("main.asm"));
        // The click below depends on this: an item in a collapsed group has no rectangle to aim
        // at.
        QVERIFY(tree->topLevelItem(2)->isExpanded());

        QSignalSpy spy(&panel, &RightPanel::documentClicked);
        QTreeWidgetItem* notes = tree->topLevelItem(2)->child(0);
        // A keyboard or program selection does not activate anything.
        tree->setCurrentItem(notes);
        QCOMPARE(spy.size(), 0);
        QTest::mouseClick(
            tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(notes).center());
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().toInt(), 5);
        // A group item carries no window.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
            tree->visualItemRect(tree->topLevelItem(1)).center());
        // The spy keeps counting from the click on notes.txt, so a size still at 1 means the group
        // click added nothing.
        QCOMPARE(spy.size(), 1);
    }

    void doubleClickingAFileReportsItsNativePath()
    {
        QTemporaryDir folder;
        putFile(folder.filePath("notes.txt"), "x");
        QDir().mkdir(folder.filePath("sub"));
        RightPanel panel(folder.path());
        panel.resize(panel.width(), 700);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy spy(&panel, &RightPanel::fileDoubleClicked);
        QTreeView* browser = panel.fileBrowser();
        auto* model = static_cast<QFileSystemModel*>(browser->model());
        // The rectangle is worked out anew at each call, because rows can move while the model
        // fills and sorts.
        const auto rectOf = [&](const QString& name) {
            return browser->visualRect(model->index(folder.filePath(name)));
        };
        QTRY_VERIFY(rectOf("notes.txt").isValid() && rectOf("sub").isValid());
        // A double-click follows a click on the same entry.
        const auto doubleClick = [&](const QString& name) {
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, rectOf(name).center());
            QTest::mouseDClick(browser->viewport(), Qt::LeftButton, {}, rectOf(name).center());
        };
        doubleClick("notes.txt");
        QCOMPARE(spy.size(), 1);
        // A folder opens in the browser; it is no file to open.
        doubleClick("sub");
        // The count covers both double-clicks, so 1 means the folder reported nothing and the
        // entry read next is the one for notes.txt.
        QCOMPARE(spy.size(), 1);
        QCOMPARE(
            spy.first().first().toString(), QDir::toNativeSeparators(folder.filePath("notes.txt")));
    }
};

QTEST_MAIN(RightPanelTest)
#include "test_rightpanel.moc"
