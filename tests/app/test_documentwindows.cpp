/*
 * Runs the document manager with a real MDI area, tab strip, side panels and a host that records
 * messages, but without the main window. The Fixture joins them: the manager feeds the Loaded
 * Files tree through a listener, and a click in that tree goes back to the manager as an
 * activation. The tests open, activate, print to and close documents, then check that tabs,
 * windows, records and panel agree. Several wait until the area is exposed or active, as layout
 * and focus depend on it.
 */
#include "recordinghost.h"
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QtTest>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documenttabstrip.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/project/rightpanel.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/defaultpaths.h>
#include <core/shell/programstate.h>

namespace {

// Members are built in the order written and destroyed in reverse. The manager keeps company with
// the state, panel, area and host passed to it, so those come before it and outlive it.
struct Fixture {
    ProgramState state;
    LeftPanelModel panel;
    RecordingHost host;
    DocumentArea area;
    DocumentManager documents{state, panel, area, host};
    RightPanel right{QDir::tempPath()};

    Fixture()
    {
        // Sets the default paths under "/zephra"; the readout's caption,
        // /zephra/Projects/readout.txt, is built from this root.
        setDefaultIni(state, host, "/zephra", '/', [](const QString&) { return QString(); });
        // Two disk names are needed so that two documents can each choose a different one.
        panel.setItems(LeftPanelId::DiskNames, {"disk1", "disk2"});
        area.resize(900, 600);
        area.show();
        right.show();
        // Each new list of loaded files is handed on to the tree, so the tests can read the tree
        // without refreshing it themselves.
        documents.setLoadedFilesListener(
            [this](const QList<LoadedFileItem>& items) { right.refreshLoadedFiles(items); });
        QObject::connect(
            &right, &RightPanel::documentClicked, &documents, &DocumentManager::activate);
    }
};

// What the MDI area shows of its windows: each one's state, place and
// visibility in creation order, their stacking and which one is active.
QStringList windowLayout(DocumentArea& area)
{
    QStringList seen;
    const QList<QMdiSubWindow*> created = area.mdiArea()->subWindowList();
    for (QMdiSubWindow* sub : created) {
        const QRect g = sub->geometry();
        // arg() replaces the lowest number left, so the values follow in the order 1 to 9 while
        // the title, number 9, is printed first. Being filled in last, a title with a percent sign
        // cannot disturb the other places.
        seen << QString("%9: state %1 at %2,%3 %4x%5 visible %6 widget %7x%8")
                    .arg(int(sub->windowState()))
                    .arg(g.x())
                    .arg(g.y())
                    .arg(g.width())
                    .arg(g.height())
                    .arg(sub->isVisible())
                    .arg(sub->widget()->width())
                    .arg(sub->widget()->height())
                    .arg(sub->windowTitle());
    }
    QStringList stacking;
    // Writes the stacking as positions in creation order, from the bottom up: "stacking 0 2 1"
    // means that the second window made lies on top. Positions, unlike pointers, can be compared
    // between two areas.
    for (QMdiSubWindow* sub : area.mdiArea()->subWindowList(QMdiArea::StackingOrder))
        stacking << QString::number(created.indexOf(sub));
    seen << "stacking " + stacking.join(' ');
    seen << QString("active %1").arg(created.indexOf(area.mdiArea()->activeSubWindow()));
    return seen;
}

} // namespace

// Each test builds its own Fixture, so documents and recorded messages do not carry over from one
// test to the next.
class DocumentWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void windowsOpenedTogetherEndAsOpenedOneByOne_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("together");
        QTest::newRow("one") << 0 << 1;
        QTest::newRow("two") << 0 << 2;
        QTest::newRow("six") << 0 << 6;
        // Here f0 and f1 are opened singly in both fixtures, and f2 to f4 together in the second
        // one only.
        QTest::newRow("three after two open") << 2 << 3;
    }

    void windowsOpenedTogetherEndAsOpenedOneByOne()
    {
        QFETCH(int, before);
        QFETCH(int, together);
        const auto open = [](Fixture& f, int n) {
            const QString name = QString("/p/f%1.txt").arg(n);
            // Drops the three characters of "/p/", so "/p/f0.txt" gets the tab name "f0.txt".
            f.documents.createNewFile(name, name.mid(3), DocumentKind::Text, 0, false);
        };
        // The reference: the same documents, each opened on its own with its own activation.
        Fixture single;
        QVERIFY(QTest::qWaitForWindowExposed(&single.area));
        for (int n = 0; n < before + together; ++n)
            open(single, n);
        Fixture batch;
        QVERIFY(QTest::qWaitForWindowExposed(&batch.area));
        for (int n = 0; n < before; ++n)
            open(batch, n);
        // From here to endOpeningMany() the manager puts off the work that a single opening does
        // at once, so the two calls have to enclose the whole batch.
        batch.documents.beginOpeningMany();
        for (int n = before; n < before + together; ++n)
            open(batch, n);
        batch.documents.endOpeningMany();
        // Lets posted events, such as late layout and activation, be handled before the windows
        // are measured.
        QCoreApplication::processEvents();

        QCOMPARE(windowLayout(batch.area), windowLayout(single.area));
        // Each frame carries its document's full path as its title.
        const QList<QMdiSubWindow*> subs = batch.area.mdiArea()->subWindowList();
        for (int n = 0; n < subs.size(); ++n)
            QCOMPARE(subs[n]->windowTitle(), QString("/p/f%1.txt").arg(n));
        // activeWindow() gives an id, not a pointer, so two managers can be compared, provided
        // both number their documents alike.
        QCOMPARE(batch.documents.activeWindow(), single.documents.activeWindow());
        QCOMPARE(batch.state.current.child_window, single.state.current.child_window);
        QCOMPARE(batch.documents.tabs().currentIndex(), single.documents.tabs().currentIndex());
        // Only one of the two areas can have the keyboard focus and its caret.
        for (Fixture* f : {&single, &batch})
            for (DocumentWindow* window : f->documents.documentWindows())
                window->editorControl()->SendScintilla(
                    QsciScintillaBase::SCI_SETCARETSTYLE, QsciScintillaBase::CARETSTYLE_INVISIBLE);
        // The pictures catch what the list of positions cannot, such as frames drawn as active or
        // inactive.
        QCOMPARE(batch.area.grab().toImage(), single.area.grab().toImage());
    }

    void windowsOpenedTogetherActivateOnlyTheLast_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("together");
        QTest::newRow("six into an empty area") << 0 << 6;
        QTest::newRow("three after two open") << 2 << 3;
    }

    // Each activation makes the MDI area mark every other window inactive:
    // a project opening its components one activation each grows with the
    // square of their number.
    void windowsOpenedTogetherActivateOnlyTheLast()
    {
        QFETCH(int, before);
        QFETCH(int, together);
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.area));
        for (int n = 0; n < before; ++n)
            f.documents.createNewFile(QString("/p/f%1.txt").arg(n), QString("f%1.txt").arg(n),
                DocumentKind::Text, 0, false);
        // The spy is made after the first windows are open, so it counts only the activations
        // caused by the batch.
        QSignalSpy activations(f.area.mdiArea(), &QMdiArea::subWindowActivated);
        f.documents.beginOpeningMany();
        DocumentWindow* last = nullptr;
        for (int n = before; n < before + together; ++n)
            last = f.documents.createNewFile(QString("/p/f%1.txt").arg(n),
                QString("f%1.txt").arg(n), DocumentKind::Text, 0, false);
        f.documents.endOpeningMany();
        QCOMPARE(activations.count(), 1);
        // The signal carries the MDI frame; the document window is the widget inside it.
        QCOMPARE(activations.first().first().value<QMdiSubWindow*>()->widget(), last);
        QCOMPARE(f.documents.activeDocument(), last);
        // Asks the area which of its children last took the focus. Unlike the application's focus
        // widget, this does not need the area to be the active window.
        QCOMPARE(f.area.focusWidget(), last->control());
        // The Loaded Files tree, rebuilt once at the end, lists every one of them.
        const QTreeWidgetItem* text = f.right.loadedFilesTree()->topLevelItem(2);
        QCOMPARE(text->childCount(), before + together);
        QCOMPARE(text->child(before + together - 1)->text(0),
            QString("f%1.txt").arg(before + together - 1));
    }

    void valuesTypedIntoThePanelStayWithTheirDocument()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.area));
        f.state.project.name = "demo";
        // The last argument makes the document a component of the project, which is what gives it
        // values in the left panel; the text file below passes false.
        DocumentWindow* a =
            f.documents.createNewFile("/p/a.asm", "a.asm", DocumentKind::Asm, 0, true);
        // Typed and chosen as by a user, so the values have to reach the record of the active
        // document, here a.asm.
        f.panel.typeText(LeftPanelId::OutputFilename, "A.BIN");
        f.panel.selectByUser(LeftPanelId::DiskNames, 1);
        DocumentWindow* b =
            f.documents.createNewFile("/p/b.asm", "b.asm", DocumentKind::Asm, 0, true);
        // The new component starts with an empty field and does not take over the "A.BIN" typed
        // for the one before.
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString());
        f.panel.typeText(LeftPanelId::OutputFilename, "B.BIN");
        f.panel.selectByUser(LeftPanelId::DiskNames, 0);
        DocumentWindow* t =
            f.documents.createNewFile("/p/c.txt", "c.txt", DocumentKind::Text, 0, false);
        QCOMPARE(f.area.tabStrip()->count(), 3);
        QCOMPARE(f.area.tabStrip()->currentIndex(), 2);
        // The text file is no component: the panel shows none.
        QVERIFY(!f.panel.showsComponent());
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString());

        // By the tab strip.
        QTest::mouseClick(
            f.area.tabStrip(), Qt::LeftButton, {}, f.area.tabStrip()->tabRect(0).center());
        QCOMPARE(f.documents.activeDocument(), a);
        // Activating a.asm loads its record back into the panel: "A.BIN" and disk 1, not the
        // "B.BIN" and disk 0 entered since.
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString("A.BIN"));
        QCOMPARE(f.panel.currentIndex(LeftPanelId::DiskNames), 1);

        // By the Loaded Files tree.
        QTreeWidget* tree = f.right.loadedFilesTree();
        // Group 0 holds a.asm and b.asm in the order of opening, so child 1 is b.asm.
        QTreeWidgetItem* bItem = tree->topLevelItem(0)->child(1);
        QCOMPARE(bItem->text(0), QString("b.asm"));
        QTest::mouseClick(
            tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(bItem).center());
        QCOMPARE(f.documents.activeDocument(), b);
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString("B.BIN"));
        QCOMPARE(f.area.tabStrip()->currentIndex(), 1);

        // By the MDI area itself (the Window menu and F6 go this way).
        f.area.mdiArea()->activateNextSubWindow();
        QCOMPARE(f.documents.activeDocument(), t);
        f.area.mdiArea()->activatePreviousSubWindow();
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString("B.BIN"));
        // The record itself still holds the values of a.asm after all the switching, not just the
        // panel that shows them.
        QCOMPARE(f.documents.tabs().record(0)->output_filename, QString("A.BIN"));
        QCOMPARE(f.documents.tabs().record(0)->disk_index, 1);
    }

    void cancelKeepsWindowTabAndRecord()
    {
        Fixture f;
        DocumentWindow* a =
            f.documents.createNewFile("/p/a.asm", "a.asm", DocumentKind::Asm, 0, false);
        a->editorControl()->setBytes("lda #1\r\n");
        a->setModified(true);
        f.host.answers << Host::Answer::Cancel;
        // Cancel makes requestClose() return false and leaves window, tab and record in place; No
        // discards the change and returns true.
        QVERIFY(!f.documents.requestClose(a->id()));
        QCOMPARE(f.documents.window(a->id()), a);
        QCOMPARE(f.documents.tabs().count(), 1);
        QVERIFY(f.documents.tabs().record(0));
        f.host.answers << Host::Answer::No;
        QVERIFY(f.documents.requestClose(a->id()));
        QCOMPARE(f.documents.tabs().count(), 0);
        QCOMPARE(f.area.tabStrip()->count(), 0);
        // The tab and record are gone at once, but the MDI frame may be removed only in the event
        // loop, so this check waits.
        QTRY_COMPARE(f.area.mdiArea()->subWindowList().size(), 0);
    }

    void readoutIsMadeOnFirstPrintAndNeverAsks()
    {
        Fixture f;
        f.documents.print("one\r");
        f.documents.print("two\r");
        DocumentWindow* readout = f.documents.readout();
        QVERIFY(readout);
        QCOMPARE(readout->caption(), QString("/zephra/Projects/readout.txt"));
        QCOMPARE(f.documents.tabs().text(0), QString("READOUT"));
        // Printing appends, and the carriage returns are kept as they were sent.
        QCOMPARE(readout->editorControl()->bytes(), QByteArray("one\rtwo\r"));
        // Printed text is no typing: nothing of it can be undone.
        QVERIFY(!readout->editorControl()->isUndoAvailable());
        QCOMPARE(f.documents.tabs().count(), 1);
        f.documents.clearReadout();
        QCOMPARE(readout->editorControl()->bytes(), QByteArray());
        // Gives the readout fresh text before the close, so the missing question is not merely due
        // to an empty document.
        f.documents.print("three");
        QVERIFY(f.documents.requestClose(readout->id()));
        QVERIFY(f.host.messages.isEmpty());
        QTRY_VERIFY(!f.documents.readout());
        // The next print makes a new one.
        f.documents.print("again");
        QVERIFY(f.documents.readout());
    }

    // What is printed is brought forward: the readout becomes the active
    // window, its control takes the keyboard focus, the new text is in view.
    void printBringsTheReadoutForward()
    {
        Fixture f;
        // The keyboard focus is checked through the application below, and that needs the area to
        // be the active window.
        f.area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.area));
        DocumentWindow* a =
            f.documents.createNewFile("/p/a.asm", "a.asm", DocumentKind::Asm, 0, false);
        f.documents.print("one\r");
        DocumentWindow* readout = f.documents.readout();
        // Moves the readout out of the active place first, so that the next print has something to
        // change.
        f.documents.activate(a->id());
        QCOMPARE(f.documents.activeWindow(), a->id());
        QByteArray many;
        for (int i = 0; i < 500; ++i)
            many += "line\r";
        f.documents.print(many + "last");
        QCOMPARE(f.documents.activeWindow(), readout->id());
        QCOMPARE(f.area.mdiArea()->activeSubWindow()->widget(), readout);
        QTRY_COMPARE(QApplication::focusWidget(), readout->editorControl());
        EditorControl* control = readout->editorControl();
        // The position after the last character gives the last line, the one that has to be in
        // view.
        const int caretLine = control->lineFromPosition(control->textLength());
        const int first = int(control->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
        QVERIFY2(caretLine >= first &&
                caretLine <
                    first + int(control->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN)) + 1,
            qPrintable(QString("caret %1, first %2").arg(caretLine).arg(first)));
    }

    void unHiliteAllClearsEveryLineOfEveryWindowAndKeepsMarks()
    {
        Fixture f;
        DocumentWindow* a =
            f.documents.createNewFile("/p/a.asm", "a.asm", DocumentKind::Asm, 0, false);
        DocumentWindow* t =
            f.documents.createNewFile("/p/t.txt", "t.txt", DocumentKind::Text, 0, false);
        // A hex window is open too, so the clearing also has to cope with a window of that kind;
        // the loops below leave it out.
        f.documents.createNewFile("/p/b.bin", "b.bin", DocumentKind::Hex, 0, false);
        for (DocumentWindow* w : {a, t}) {
            w->editorControl()->setBytes("one\r\ntwo\r\nthree\r\n");
            w->editorControl()->setLineHighlight(0, EditorControl::kErrorHighlight);
            w->editorControl()->setLineHighlight(2, 1);
            w->editorControl()->setMark(1, EditorControl::kErrorMark);
        }
        f.documents.session().unHiliteAll();
        for (DocumentWindow* w : {a, t}) {
            // The text ends with a line break, so four lines are checked, the last one empty.
            for (int line = 0; line < w->editorControl()->lineCount(); ++line)
                QCOMPARE(w->editorControl()->lineHighlight(line), 0);
            QCOMPARE(w->editorControl()->mark(1), int(EditorControl::kErrorMark));
        }
    }

    void componentsHaveStarredTabs()
    {
        Fixture f;
        // Both documents get the same path and name on purpose. Each still has its own window and
        // tab, so a click has to find its document by tab and not by name.
        DocumentWindow* one =
            f.documents.createNewFile("untitled.asm", "(untitled)", DocumentKind::Asm, 0, true);
        DocumentWindow* two =
            f.documents.createNewFile("untitled.asm", "(untitled)", DocumentKind::Asm, 0, true);
        QCOMPARE(f.area.tabStrip()->tabText(0), QString("* (untitled)"));
        QCOMPARE(f.area.tabStrip()->tabText(1), QString("* (untitled)"));
        QTest::mouseClick(
            f.area.tabStrip(), Qt::LeftButton, {}, f.area.tabStrip()->tabRect(0).center());
        QCOMPARE(f.documents.activeDocument(), one);
        QTest::mouseClick(
            f.area.tabStrip(), Qt::LeftButton, {}, f.area.tabStrip()->tabRect(1).center());
        QCOMPARE(f.documents.activeDocument(), two);
    }
};

QTEST_MAIN(DocumentWindowsTest)
#include "test_documentwindows.moc"
