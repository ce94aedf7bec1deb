/*
 * Checks that a document session keeps tabs, per-document records, the left panel and the windows
 * in step as documents open, switch, save and close. A fixture joins real tab, panel and state
 * objects to a table of windows and a recording host, and plays the part of the window area by
 * telling the session which window is left and which is entered. A new document is put in the
 * table, activated, and only then given its tab and record. Tests then read back the panel, the
 * records, the recorded questions and the close outcome. Two path helpers are checked at the end
 * without a fixture.
 */
#include "recordinghost.h"
#include <QtTest>
#include <core/documents/documentpaths.h>
#include <core/documents/documentsession.h>
#include <core/documents/documenttabs.h>
#include <core/documents/documentwindows.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/defaultpaths.h>
#include <core/shell/programstate.h>

namespace {

// Document windows as a table: what the MDI area would answer.
class FakeWindows : public DocumentWindows {
public:
    // An aggregate: the fixture fills it as {kind, caption}, so those two fields must stay first
    // and in this order, while the rest keep their defaults.
    struct Window {
        QString kind;
        QString caption;
        bool modified = false;
        int highlightsCleared = 0;
    };
    // Public so that tests can change a row behind the session's back, for instance to mark a
    // document as modified.
    QHash<DocumentId, Window> windows;
    DocumentId active = kNoDocument;

    bool exists(DocumentId w) const override { return windows.contains(w); }
    // value() gives a default Window for an unknown id, so the getters answer an empty string or
    // false and add no row.
    QString className(DocumentId w) const override { return windows.value(w).kind; }
    QString caption(DocumentId w) const override { return windows.value(w).caption; }
    // operator[] adds a row when the id is unknown, so after a setter call exists() answers true
    // for that id.
    void setCaption(DocumentId w, const QString& c) override { windows[w].caption = c; }
    bool isModified(DocumentId w) const override { return windows.value(w).modified; }
    void setModified(DocumentId w, bool m) override { windows[w].modified = m; }
    DocumentId activeWindow() const override { return active; }
    // A count rather than a flag, so that a test can tell one clearing from several.
    void clearLineHighlights(DocumentId w) override { ++windows[w].highlightsCleared; }
};

// The session is built from the five members above it, so it has to be declared after them; it is
// then also destroyed before them.
struct Fixture {
    ProgramState state;
    DocumentTabs tabs;
    LeftPanelModel panel;
    FakeWindows windows;
    RecordingHost host;
    DocumentSession session{state, tabs, panel, windows, host};
    // Ids count up from 1 and are not reused within a fixture, which lets tests use 42 or 999 as
    // ids that open() has not given out.
    DocumentId next = 1;

    Fixture()
    {
        setDefaultIni(state, host, "/zephra", '/', [](const QString&) { return QString(); });
        // The panel test selects indexes 1 and 2, so this list needs at least three entries.
        panel.setItems(LeftPanelId::DiskNames, {"disk1", "disk2", "disk3"});
        panel.setItems(LeftPanelId::Assembler, {"CCASM", "LWASM"});
    }

    // A new window as createNewFile makes it: the MDI area activates it as it
    // is created, before it has a tab; then it gets its tab and record.
    DocumentId open(
        const QString& kind, const QString& caption, const QString& tabText, bool component = false)
    {
        const DocumentId w = next++;
        windows.windows.insert(w, {kind, caption});
        // windows.active still names the previous window here, so opening a second document first
        // deactivates the first one and lets the session store its panel values.
        activate(windows.active, w);
        session.attachNewWindow(w, tabText, component);
        return w;
    }

    // The ids are taken by value: open() passes windows.active itself, and a reference to it would
    // change when the new active window is set.
    void activate(DocumentId leaving, DocumentId entering)
    {
        // The first window opened has no predecessor, so there is nothing to deactivate.
        if (leaving != kNoDocument)
            session.windowDeactivated(leaving);
        // Set between the two notifications: the session sees the old window as active while it is
        // left and the new one while it is entered.
        windows.active = entering;
        session.windowActivated(entering);
    }
};

} // namespace

class DocumentSessionTest : public QObject {
    Q_OBJECT
private slots:
    void panelValuesFollowTheirDocuments()
    {
        Fixture f;
        f.state.project.name = "demo";
        const DocumentId a = f.open("asm", "/p/a.asm", "a.asm", true);
        // Typing changes the panel only. The value reaches the record of a when the next open()
        // deactivates that window.
        f.panel.typeText(LeftPanelId::OutputFilename, "A.BIN");
        f.panel.selectByUser(LeftPanelId::DiskNames, 1);
        f.panel.setChecked(LeftPanelId::Listing, true);

        const DocumentId b = f.open("asm", "/p/b.asm", "b.asm", true);
        // A new document starts with an empty output file name and inherits the rest.
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString());
        // The index 1 chosen while a was active carries over to b, unlike the output file name.
        QCOMPARE(f.panel.currentIndex(LeftPanelId::DiskNames), 1);
        f.panel.typeText(LeftPanelId::OutputFilename, "B.BIN");
        f.panel.selectByUser(LeftPanelId::DiskNames, 2);
        f.panel.setChecked(LeftPanelId::Listing, false);

        // Leaving b stores B.BIN, index 2 and the cleared Listing box; entering a puts A.BIN,
        // index 1 and the checked box back.
        f.activate(b, a);
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString("A.BIN"));
        QCOMPARE(f.panel.currentIndex(LeftPanelId::DiskNames), 1);
        QVERIFY(f.panel.isChecked(LeftPanelId::Listing));
        // The current tab follows the activated window: a was opened first, so its tab is 0.
        QCOMPARE(f.tabs.currentIndex(), 0);

        f.activate(a, b);
        QCOMPARE(f.panel.text(LeftPanelId::OutputFilename), QString("B.BIN"));
        QCOMPARE(f.panel.currentIndex(LeftPanelId::DiskNames), 2);
        QVERIFY(!f.panel.isChecked(LeftPanelId::Listing));
        // Both records are filled by now, because each document has been left at least once.
        QCOMPARE(f.tabs.record(0)->output_filename, QString("A.BIN"));
        QCOMPARE(f.tabs.record(1)->output_filename, QString("B.BIN"));
    }

    void updateCurrentChildSavesThePanelIntoTheActiveRecord()
    {
        Fixture f;
        f.state.project.name = "demo";
        f.open("asm", "/p/a.asm", "a.asm", true);
        f.panel.typeText(LeftPanelId::OutputFilename, "LATE.BIN");
        // No deactivation has happened since the typing, so the record is still empty until the
        // explicit update below.
        QVERIFY(f.tabs.record(0)->output_filename.isEmpty());
        f.session.updateCurrentChild();
        QCOMPARE(f.tabs.record(0)->output_filename, QString("LATE.BIN"));
    }

    void twoUntitledComponentsFindTheirOwnWindows()
    {
        Fixture f;
        // Both windows get the same caption and tab text, so a lookup by either could not tell
        // them apart; only the window id can.
        const DocumentId first = f.open("asm", "untitled.asm", "(untitled)", true);
        const DocumentId second = f.open("asm", "untitled.asm", "(untitled)", true);
        // The "* " is put in front by the session when a document is attached as a component.
        QCOMPARE(f.tabs.text(0), QString("* (untitled)"));
        QCOMPARE(f.tabs.text(1), QString("* (untitled)"));
        QCOMPARE(f.session.findChildsTabButton(first), 0);
        QCOMPARE(f.session.findChildsTabButton(second), 1);
        QVERIFY(f.tabs.record(1)->is_component);
        // An id without a tab gives -1 rather than some valid index.
        QCOMPARE(f.session.findChildsTabButton(999), -1);
    }

    void closeAsksOnlyForModifiedDocuments_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tabText");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("closed");
        // The answer 0 is only a filler in rows where no question is expected.
        QTest::newRow("unmodified closes silently")
            << "asm"
            << "a.asm" << false << 0 << false << false << true;
        QTest::newRow("yes saves and closes")
            << "asm"
            << "a.asm" << true << int(Host::Answer::Yes) << true << true << true;
        QTest::newRow("no closes unsaved")
            << "text"
            << "a.txt" << true << int(Host::Answer::No) << true << false << true;
        QTest::newRow("cancel keeps it")
            << "hex"
            << "a.bin" << true << int(Host::Answer::Cancel) << true << false << false;
        // The document is modified and still closes without a question, because its window class
        // is readout.
        QTest::newRow("readout never asks") << "readout"
                                            << "READOUT" << true << 0 << false << false << true;
        // The tab text resembles the readout's, but the class is text, so the question is asked:
        // the class decides, not the name.
        QTest::newRow("a file named readout asks")
            << "text"
            << "Readout" << true << int(Host::Answer::Yes) << true << true << true;
    }
    void closeAsksOnlyForModifiedDocuments()
    {
        QFETCH(QString, kind);
        QFETCH(QString, tabText);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, saved);
        QFETCH(bool, closed);
        Fixture f;
        const DocumentId w = f.open(kind, "/p/file", tabText);
        f.windows.windows[w].modified = modified;
        // Queued in every row, even where it goes unused; the message count below shows whether a
        // question was put.
        f.host.answers << Host::Answer(answer);
        bool didSave = false;
        const auto outcome = f.session.closeRequest(w, [&] {
            didSave = true;
            // Stands for a successful save. The session must find the document unmodified
            // afterwards, or the close is cancelled.
            f.windows.windows[w].modified = false;
        });
        QCOMPARE(f.host.messages.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(f.host.messages[0].caption, QString("Closing!"));
            // The question names the window's caption, not the tab text.
            QCOMPARE(f.host.messages[0].text, QString("Save changes to /p/file?"));
            QCOMPARE(f.host.messages[0].buttons, Host::Buttons::YesNoCancel);
        }
        QCOMPARE(didSave, saved);
        QCOMPARE(outcome == DocumentSession::CloseOutcome::Closed, closed);
        QCOMPARE(f.tabs.count(), closed ? 0 : 1);
        if (!closed)
            QVERIFY(f.tabs.record(0) != nullptr);
    }

    // The answer is Yes, but the save callback does nothing, so the modified flag stays set and
    // the close has to end as Cancelled with the tab kept.
    void failedSaveKeepsTheDocumentOpen()
    {
        Fixture f;
        const DocumentId w = f.open("asm", "/p/a.asm", "a.asm");
        f.windows.windows[w].modified = true;
        f.host.answers << Host::Answer::Yes;
        // The save could not write the file: the document is still modified.
        QCOMPARE(f.session.closeRequest(w, [] {}), DocumentSession::CloseOutcome::Cancelled);
        QCOMPARE(f.tabs.count(), 1);
    }

    void windowWithoutTabDoesNotClose()
    {
        Fixture f;
        // Inserted straight into the table, bypassing open(), so the window exists but was never
        // attached to a tab.
        f.windows.windows.insert(42, {"asm", "/p/x.asm"});
        QCOMPARE(f.session.closeRequest(42, {}), DocumentSession::CloseOutcome::NoTab);
    }

    void loadedFilesGroupByKind()
    {
        Fixture f;
        f.open("asm", "/p/main.asm", "main.asm");
        f.open("readout", "/p/readout.txt", "READOUT");
        f.open("hex", "C:\\p\\rom.bin", "rom.bin");
        f.open("text", "/p/notes.txt", "notes.txt");
        // The items come in the order the documents were opened, which is why they can be checked
        // by index.
        const QList<LoadedFileItem> items = f.session.loadedFiles();
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0].group, LoadedFileItem::Group::Source);
        QCOMPARE(items[0].text, QString("main.asm"));
        // The readout belongs to none of the source, hex or text groups and sits at the root.
        QCOMPARE(items[1].group, LoadedFileItem::Group::Root);
        QCOMPARE(items[2].group, LoadedFileItem::Group::Hex);
        QCOMPARE(items[2].text, QString("rom.bin"));
        QCOMPARE(items[3].group, LoadedFileItem::Group::Text);
    }

    void unhiliteReachesEveryOpenWindow()
    {
        Fixture f;
        const DocumentId a = f.open("asm", "/p/a.asm", "a.asm");
        const DocumentId b = f.open("text", "/p/b.txt", "b.txt");
        // Only b is active at this point, so the count for a shows that inactive windows are
        // reached too.
        f.session.unHiliteAll();
        QCOMPARE(f.windows.windows[a].highlightsCleared, 1);
        QCOMPARE(f.windows.windows[b].highlightsCleared, 1);
    }

    void adoptIntoProjectFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("elsewhere moves") << "C:\\other\\x.asm" << QChar('\\') << "C:\\Proj\\x.asm";
        // Folders are compared without regard to case here, and a path that stays keeps its own
        // spelling: c:\proj is not rewritten to C:\Proj.
        QTest::newRow("same folder, other case stays")
            << "c:\\proj\\x.asm" << QChar('\\') << "c:\\proj\\x.asm";
        // A bare name has no folder, so it counts as being elsewhere; the result takes the file
        // name argument x.asm, not untitled.asm.
        QTest::newRow("untitled moves") << "untitled.asm" << QChar('\\') << "C:\\Proj\\x.asm";
    }
    void adoptIntoProjectFolder()
    {
        QFETCH(QString, path);
        QFETCH(QChar, separator);
        QFETCH(QString, expected);
        // The leading :: is needed because this slot has the same name and would otherwise hide
        // the free function.
        QCOMPARE(::adoptIntoProjectFolder(path, "x.asm", "C:\\Proj", separator), expected);
    }

    void readoutCaptionUsesTheProjectFolder()
    {
        // The separator is an argument, so both path forms can be checked on one platform.
        QCOMPARE(readoutCaption("C:\\Zephra\\Projects", '\\'),
            QString("C:\\Zephra\\Projects\\readout.txt"));
        QCOMPARE(readoutCaption("/home/u/zephra/Projects", '/'),
            QString("/home/u/zephra/Projects/readout.txt"));
    }
};

// Runs under a QCoreApplication, so tests here can't use widgets. The moc include below is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(DocumentSessionTest)
#include "test_documentsession.moc"
