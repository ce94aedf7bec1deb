/*
 * Checks that the handler found for each document kind governs what a window of that kind does:
 * its control, font role, search target, commands and contents. A function ending in _data fills a
 * table, and Qt Test then runs the function of the same name once per row, where QFETCH reads the
 * columns by name. Each run builds its own DocumentWindow, so no row depends on what an earlier
 * one left behind.
 */
#include <QTableView>
#include <QtTest>
#include <app/documents/documentkindhandler.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/hexeditor.h>
#include <core/editors/searchtarget.h>
#include <core/shell/commandids.h>

// Test table columns are stored through Qt's metatype system, so both enums are declared to it
// before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(DocumentKind)
Q_DECLARE_METATYPE(FontRole)

class DocumentKindsTest : public QObject {
    Q_OBJECT
private slots:
    // A kind in the core's table without a handler would be shown as source.
    void everyKindInTheTableHasAHandler()
    {
        // The handler reports its own kind, so a lookup that fell back to another kind's handler
        // shows up as a mismatch.
        for (const DocumentKindRow& row : documentKinds())
            QCOMPARE(documentKindHandler(row.kind).kind(), row.kind);
    }

    // Each kind reaches its own handler, and its window holds that kind's control.
    void everyKindHasItsOwnHandler_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("control");
        QTest::addColumn<FontRole>("changeFont");
        QTest::addColumn<bool>("holdsContents");
        QTest::newRow("asm") << DocumentKind::Asm << "EditorControl" << FontRole::Code << true;
        QTest::newRow("text") << DocumentKind::Text << "EditorControl" << FontRole::Text << true;
        QTest::newRow("readout") << DocumentKind::Readout << "EditorControl" << FontRole::Readout
                                 << true;
        QTest::newRow("hex") << DocumentKind::Hex << "HexEditor" << FontRole::Hex << true;
        QTest::newRow("dasm: the code font, its saved form")
            << DocumentKind::Dasm << "DisassemblerView" << FontRole::Code << true;
    }
    void everyKindHasItsOwnHandler()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, control);
        QFETCH(FontRole, changeFont);
        QFETCH(bool, holdsContents);
        const DocumentKindHandler& handler = documentKindHandler(kind);
        QCOMPARE(handler.kind(), kind);
        QCOMPARE(handler.fontRole(), changeFont);
        QCOMPARE(handler.holdsFileContents(), holdsContents);
        DocumentWindow window(1, kind);
        // Compares addresses: the window has to use the very object that the lookup returns, not
        // an equal one.
        QCOMPARE(&window.handler(), &handler);
        // The class name comes from the meta-object, so a control class needs Q_OBJECT to be told
        // from its base class here.
        QCOMPARE(QString(window.control()->metaObject()->className()), control);
        QCOMPARE(window.focusProxy(), window.control());
        QVERIFY(handler.searchTarget(window));
    }

    // A command sent to a window is answered by its kind's table alone.
    void commandsAnsweredByKind_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("answered");
        // Qt Test checks each value against its column's type, so the command ids are cast to the
        // int that the column declares and perform() is given.
        QTest::newRow("asm: next error") << DocumentKind::Asm << int(Cmd::NextErrorLine) << true;
        QTest::newRow("asm: find belongs to the window")
            << DocumentKind::Asm << int(Cmd::Find) << false;
        QTest::newRow("text: next error") << DocumentKind::Text << int(Cmd::NextErrorLine) << false;
        QTest::newRow("text: bookmark") << DocumentKind::Text << int(Cmd::ToggleBookmark) << true;
        QTest::newRow("readout: previous error")
            << DocumentKind::Readout << int(Cmd::PreviousError) << false;
        QTest::newRow("readout: select all")
            << DocumentKind::Readout << int(Cmd::SelectAll) << true;
        QTest::newRow("hex: undo") << DocumentKind::Hex << int(Cmd::Undo) << true;
        QTest::newRow("hex: bookmark") << DocumentKind::Hex << int(Cmd::NextBookmark) << false;
        QTest::newRow("dasm: cut") << DocumentKind::Dasm << int(Cmd::Cut) << false;
    }
    void commandsAnsweredByKind()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(int, command);
        QFETCH(bool, answered);
        DocumentWindow window(1, kind);
        // A false result means the kind left the command alone, as with Find on an asm window; it
        // is an expected answer, not a failure.
        QCOMPARE(window.handler().perform(window, command), answered);
    }

    // What the window holds goes through its kind: a grid keeps nothing.
    void contentsGoThroughTheKind_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QByteArray>("kept");
        // The length is given because the text holds a zero byte, where a plain C string would
        // end: 6 characters of code, 2 for the line end, then 0x00 and 0xFF make 10.
        const QByteArray bytes("lda #1\r\n\x00\xFF", 10);
        QTest::newRow("asm") << DocumentKind::Asm << bytes;
        QTest::newRow("hex") << DocumentKind::Hex << bytes;
        QTest::newRow("dasm keeps a file that is no disassembly") << DocumentKind::Dasm << bytes;
    }
    void contentsGoThroughTheKind()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QByteArray, kept);
        DocumentWindow window(1, kind);
        window.setBytes(QByteArray("lda #1\r\n\x00\xFF", 10));
        QCOMPARE(window.bytes(), kept);
        window.setModified(true);
        QCOMPARE(window.isModified(), !kept.isEmpty());
        window.setModified(false);
        QVERIFY(!window.isModified());
    }
};

QTEST_MAIN(DocumentKindsTest)
#include "test_documentkinds.moc"
