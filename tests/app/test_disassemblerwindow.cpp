/*
 * Drives the disassembler window of a running program and checks what its grid, dialogs, saved
 * bytes and exported source come to. A test queues file names and button answers first, then sends
 * a command through the window's context menu or the main menu, and reads the result back from the
 * grid's model. Imported bytes start as one row each; marking, tracing and rescanning then join
 * them into instructions and data rows, so row numbers in the checks hold only for the step they
 * follow. Answers are used up in the order they were queued, so a queue must match the commands
 * that come after it.
 */
#include "idesession.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "testfiles.h"
#include <app/disasm/disassemblerview.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/files/documentfiles.h>
#include <app/files/filedialogs.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/shell/commandids.h>

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

// The answers column of importOffersWhatTheFileIs holds this type, and QtTest keeps its column
// values by metatype.
Q_DECLARE_METATYPE(QList<Host::Answer>)

namespace {

// A started program with answered dialogs and one disassembler window.
struct Started : IdeSession {
    // A second name for the session's own fileDialogs, so answers queued here are the ones the
    // program's dialogs receive.
    AnsweredFileDialogs& dialogs = fileDialogs;
    // Null until the constructor has started the program; grid(), cell() and choose() all go
    // through it.
    DocumentWindow* window = nullptr;

    // The order matters: the catalogue is in the home folder before the program starts, and the
    // window is made last because it needs the running frame.
    Started()
    {
        copyCatalogue(home());
        start();
        // Sets the active window by hand, so that the tests need not wait for a window system to
        // give the frame focus.
        QApplication::setActiveWindow(mainWindow());
        // The name work.dsm shows up again in later checks: the export proposes work_dis.asm from
        // it, and the message about an unreadable file names it.
        window = newWindow(path("work.dsm"), DocumentKind::Dasm, "work.dsm");
    }
    // The cast is unchecked and holds only because the window was made with DocumentKind::Dasm.
    DisassemblerView& grid() { return *static_cast<DisassemblerView*>(window->control()); }
    // Returns the full path, so the call can stand directly in a queue of dialog answers. A plain
    // string literal given as bytes ends at its first zero byte; contents with zeros in them need
    // fromHex or an explicit length.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString file = path(name);
        putFile(file, bytes);
        return file;
    }
    // A command chosen in the window's own context menu.
    void choose(int command) { emit window->commandTriggered(command); }
    // Gives the text as displayed, so an address reads $C000 or 49152 depending on the number
    // view. It fetches the view itself because grid() is not const.
    QString cell(int row, int column) const
    {
        auto* view = static_cast<DisassemblerView*>(window->control());
        return view->model().index(row, column).data().toString();
    }
    // Starts at Address and so leaves out the CODE column, whose state is a check mark and not
    // text. The result has five strings: address, label, opcode, operand, comment.
    QStringList row(int row) const
    {
        QStringList cells;
        for (int column = DisassemblyModel::Address; column < DisassemblyModel::ColumnCount;
             ++column)
            cells << cell(row, column);
        return cells;
    }
};

// Writes a separator as "-", so that one list comparison covers the wording, the order and the
// grouping of a menu.
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

class DisassemblerWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Fixes the look in numbers: a change of column order, width, row height or colour in the view
    // has to be made here as well.
    void gridLooksAsTheWindowShould()
    {
        Started s;
        DisassemblerView& grid = s.grid();
        const QStringList headers{"CODE", "ADDRESS", "LABEL", "OPCODE", "OPERAND", "COMMENT"};
        // Pixels, in the same order as the headers above; the two lists are read with one index.
        const int widths[] = {50, 68, 120, 90, 120, 160};
        for (int column = 0; column < 6; ++column) {
            QCOMPARE(grid.model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                headers[column]);
            QCOMPARE(grid.columnWidth(column), widths[column]);
        }
        QCOMPARE(grid.horizontalHeader()->height(), 20);
        QCOMPARE(grid.verticalHeader()->defaultSectionSize(), 16);
        QCOMPARE(grid.palette().color(QPalette::Base), QColor(0xDC, 0xE3, 0xF1));
        QCOMPARE(grid.palette().color(QPalette::Text), QColor(Qt::black));
        // The code font as the program's font set holds it.
        QCOMPARE(grid.font(), s.ide().fonts().code.value_or(grid.font()));
    }

    void contextMenuInItsOrder()
    {
        Started s;
        // Finds the menu as a child object of the window, so it has to exist before anyone has
        // right-clicked.
        QMenu* menu = s.window->findChild<QMenu*>();
        QVERIFY(menu);
        QCOMPARE(menuTexts(*menu),
            (QStringList{"Start Data", "Mark as Data", "End Data", "-", "Start Code",
                "Mark as Code", "End Code", "-", "Mark as Entry", "Unmark Entry",
                "Trace from Entries", "-", "Rescan", "Export to HOLMAC", "-",
                "Import New CoCo Multirecord File", "Import New CoCo ROM/Raw File", "-",
                "6309 Instructions", "Decimal Numbers"}));
    }

    // Raw bytes load at $C000, one fcb row for each byte. The first and last rows are given in
    // full, so both ends of the address range are checked in both number views.
    void rawImport_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("last");
        QTest::addColumn<int>("rows");
        // The explicit length keeps the zero byte, which would otherwise end the literal.
        QTest::newRow("two bytes, in hex")
            << QByteArray("\x7e\x00", 2) << false << QStringList{"$C000", "", "fcb", "$7E", ""}
            << QStringList{"$C001", "", "fcb", "$00", ""} << 2;
        QTest::newRow("two bytes, in the decimal view")
            << QByteArray("\x7e\x00", 2) << true << QStringList{"49152", "", "fcb", "126", ""}
            << QStringList{"49153", "", "fcb", "0", ""} << 2;
        // The row lists stay empty because the test stops after the row count when there are no
        // rows.
        QTest::newRow("zero bytes leave the grid empty")
            << QByteArray() << false << QStringList{} << QStringList{} << 0;
        // The last of 16385 bytes sits at offset 16384, or $4000, and $C000 + $4000 is $10000: one
        // past what 16 bits hold, and it must not wrap to $0000.
        QTest::newRow("past $FFFF the addresses keep counting")
            << QByteArray(16385, '\x01') << false << QStringList{"$C000", "", "fcb", "$01", ""}
            << QStringList{"$10000", "", "fcb", "$01", ""} << 16385;
        QTest::newRow("past 65535 the addresses keep counting")
            << QByteArray(16385, '\x01') << true << QStringList{"49152", "", "fcb", "1", ""}
            << QStringList{"65536", "", "fcb", "1", ""} << 16385;
    }
    // Imports twice, once through the window's menu and once through the main menu, so both routes
    // to the command are covered along with the replacing of old rows.
    void rawImport()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decimal);
        QFETCH(QStringList, first);
        QFETCH(QStringList, last);
        QFETCH(int, rows);
        Started s;
        // The grid held other rows before: importing replaces them all.
        s.dialogs.answers << s.file("old.bin", "\x12\x12\x12") << s.file("in.bin", bytes);
        s.choose(Cmd::ImportBinaryToDisassembler);
        QCOMPARE(s.grid().model().rowCount(), 3);
        // Puts the cursor on the last old row, so that the later check for the first cell can tell
        // that it has moved.
        s.grid().setCurrentIndex(s.grid().model().index(2, 3));
        // The Project menu's item reaches the active disassembler window.
        QAction* menuItem = s.action(Cmd::ImportBinaryToDisassembler);
        QVERIFY(menuItem->isEnabled());
        menuItem->trigger();
        QCOMPARE(s.grid().model().rowCount(), rows);
        const auto& request = s.dialogs.requests.last();
        QCOMPARE(request.title, QString("Import Binary File into Disassembler"));
        QCOMPARE(request.filters.first().description, QString("All files (*.*)"));
        // Without rows there is no row 0, and rows - 1 would be -1.
        if (!rows)
            return;
        // The grid starts in hex, so one toggle gives the decimal view.
        if (decimal)
            s.choose(DisassemblerView::ToggleDecimal);
        QCOMPARE(s.row(0), first);
        QCOMPARE(s.row(rows - 1), last);
        // The view is no change to the document.
        const QByteArray saved = s.window->bytes();
        // Switches to whichever view was not shown before. The saved bytes must be equal on both
        // sides of the switch, while the window stays modified because of the import.
        s.choose(DisassemblerView::ToggleDecimal);
        QCOMPARE(s.window->bytes(), saved);
        QCOMPARE(s.grid().currentIndex(), s.grid().model().index(0, 0));
        QVERIFY(s.window->isModified());
    }

    // A Disk BASIC binary is offered as one, a ROM-sized file at the
    // addresses ROMs sit at; anything else loads at $C000 unasked.
    void importOffersWhatTheFileIs_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<Host::Answer>>("answers");
        // How many message boxes the second import may show. Answering No to the first address
        // leads to a second question, so this can be 2.
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("first"); // the first row's address, or "kept"
        QTest::addColumn<QString>("firstOpcode");
        using A = Host::Answer;
        // lda #$01 / rts at $0E00, exec $0E00.
        const QByteArray decb = QByteArray::fromHex("0000030e00860139ff00000e00");
        // Although $39 is the rts instruction, the rows below expect fcb: a raw import treats its
        // bytes as data until they are marked or traced.
        const QByteArray rom8(8192, '\x39');
        // Loading by the file's own header decodes the code at once, hence lda with no rescan in
        // between.
        QTest::newRow("Disk BASIC binary at its addresses")
            << decb << QList<A>{A::Yes} << 1 << "$0E00"
            << "lda";
        // Taken raw, the header and trailer count as data too: 5 + 3 + 5 = 13 bytes from $C000,
        // against 3 bytes when loaded as a Disk BASIC binary.
        QTest::newRow("Disk BASIC binary raw at $C000") << decb << QList<A>{A::No} << 1 << "$C000"
                                                        << "fcb";
        QTest::newRow("Disk BASIC binary, cancelled") << decb << QList<A>{A::Cancel} << 1 << "kept"
                                                      << "";
        QTest::newRow("8 KB at $C000") << rom8 << QList<A>{A::Yes} << 1 << "$C000"
                                       << "fcb";
        // The first question offers $C000; after No the second decides between $A000 for Yes and
        // $8000 for No.
        QTest::newRow("8 KB at $A000") << rom8 << QList<A>{A::No, A::Yes} << 2 << "$A000"
                                       << "fcb";
        QTest::newRow("8 KB at $8000") << rom8 << QList<A>{A::No, A::No} << 2 << "$8000"
                                       << "fcb";
        QTest::newRow("2 KB, cancelled")
            << QByteArray(2048, '\x12') << QList<A>{A::Cancel} << 1 << "kept"
            << "";
        // 16384 bytes from $C000 end exactly at $FFFF, which the test checks on the last row.
        QTest::newRow("16 KB cartridge up to $FFFF")
            << QByteArray(16384, '\x12') << QList<A>{A::Yes} << 1 << "$C000"
            << "fcb";
        // The answer list is empty because no box may appear; the file goes straight to $C000.
        QTest::newRow("another size is not asked about")
            << QByteArray(5000, '\x12') << QList<A>{} << 0 << "$C000"
            << "fcb";
    }
    void importOffersWhatTheFileIs()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<Host::Answer>, answers);
        QFETCH(int, questions);
        QFETCH(QString, first);
        QFETCH(QString, firstOpcode);
        Started s;
        s.dialogs.answers << s.file("old.bin", "\x12\x12\x12") << s.file("in.bin", bytes);
        // This import of three bytes must raise no question: the message list is not cleared, and
        // the count below is meant for the second import alone.
        s.choose(Cmd::ImportBinaryToDisassembler);
        s.host.answers = answers;
        s.choose(Cmd::ImportBinaryToDisassembler);
        QCOMPARE(s.host.messages.size(), questions);
        for (const auto& message : s.host.messages)
            QVERIFY2(message.text.contains("in.bin"), qPrintable(message.text));
        // Three rows are those of old.bin, so a cancelled import has left the grid as it was.
        if (first == "kept") {
            QCOMPARE(s.grid().model().rowCount(), 3);
            return;
        }
        QCOMPARE(s.cell(0, DisassemblyModel::Address), first);
        QCOMPARE(s.cell(0, DisassemblyModel::Opcode), firstOpcode);
        const Disassembly& d = s.grid().model().disassembly();
        // An import makes its first byte an entry point, whichever address was chosen; tracing
        // relies on having that start.
        QVERIFY(d.isEntryPoint(d.rowAddress(0)));
        QCOMPARE(d.byteCount(), first == "$0E00" ? 3 : bytes.size());
        if (bytes.size() == 16384)
            QCOMPARE(d.rowAddress(d.rowCount() - 1), quint32(0xFFFF));
    }

    void cancelKeepsTheRowsAndGoesToTheFirstCell()
    {
        Started s;
        s.dialogs.answers << s.file("in.bin", "\x12\x39");
        s.choose(Cmd::ImportBinaryToDisassembler);
        // Moves away from the first cell, since even a cancelled import is expected to bring the
        // cursor back there.
        s.grid().setCurrentIndex(s.grid().model().index(1, 4));
        s.choose(DisassemblerView::ImportMultirecord); // no answer left: Cancel
        QCOMPARE(s.grid().model().rowCount(), 2);
        QCOMPARE(s.grid().currentIndex(), s.grid().model().index(0, 0));
        QVERIFY(s.host.messages.isEmpty());
    }

    void multirecordImportRefusesAnotherFormat()
    {
        Started s;
        const QString rom = s.file("game.rom", QByteArray::fromHex("7ec000"));
        // The same file is queued twice, once for the refused import and once for the raw one.
        s.dialogs.answers << rom << rom;
        s.choose(DisassemblerView::ImportMultirecord);
        QCOMPARE(s.host.messages.size(), 1);
        QVERIFY2(s.host.messages[0].text.contains("game.rom") &&
                s.host.messages[0].text.contains("not a Disk BASIC binary file"),
            qPrintable(s.host.messages[0].text));
        // A refusal adds no rows, so the three rows after the next import come from that import
        // alone.
        QCOMPARE(s.grid().model().rowCount(), 0);
        // The raw import takes the same file.
        s.choose(Cmd::ImportBinaryToDisassembler);
        QCOMPARE(s.grid().model().rowCount(), 3);
    }

    // Follows one small program from raw bytes through marking and rescanning to the exported
    // source. The steps build on each other: the label typed in the middle appears in the export
    // at the end.
    void markRescanAndExport()
    {
        Started s;
        // lda #$01 / loop: sta ,x+ / decb / bne loop / jsr $C000 / rts / "AB"
        s.dialogs.answers << s.file("prog.bin", QByteArray::fromHex("8601a7805a26fbbdc000394142"));
        s.choose(Cmd::ImportBinaryToDisassembler);
        DisassemblerView& grid = s.grid();
        grid.setCurrentIndex(grid.model().index(0, 0));
        s.choose(DisassemblerView::StartCode);
        // Still one row per byte here, so row 10 is $C00A, the rts. The end mark includes its own
        // row: row 10 becomes code and row 11 does not.
        grid.setCurrentIndex(grid.model().index(10, 0));
        s.choose(DisassemblerView::EndCode);
        QVERIFY(grid.model().index(10, 0).data(Qt::CheckStateRole) == Qt::Checked);
        QVERIFY(grid.model().index(11, 0).data(Qt::CheckStateRole) == Qt::Unchecked);
        s.choose(DisassemblerView::Rescan);
        // Thirteen bytes become six instructions and one data row that holds $41 and $42 together.
        QCOMPARE(grid.model().rowCount(), 7);
        QCOMPARE(s.row(0), (QStringList{"$C000", "LC000", "lda", "#$01", ""}));
        // The branch is two bytes at $C005, so it counts from $C007; its offset $fb is -5, which
        // gives $C002 and the label LC002.
        QCOMPARE(s.row(3), (QStringList{"$C005", "", "bne", "LC002", ""}));
        QCOMPARE(s.row(6), (QStringList{"$C00B", "", "fcb", "$41,$42", ""}));
        // The current row stays on its byte.
        QCOMPARE(grid.currentIndex().row(), 5);

        // A label typed over a generated one names the operands.
        QVERIFY(grid.model().setData(grid.model().index(0, DisassemblyModel::Label), "start"));
        // A label with a space in it is refused, and the model reports that by returning false.
        QVERIFY(!grid.model().setData(grid.model().index(0, DisassemblyModel::Label), "two words"));
        // Row 4 is the jsr to $C000, so its operand takes up the new name without another rescan.
        QCOMPARE(s.cell(4, DisassemblyModel::Operand), QString("start"));
        // Pictures of the grid and of the frame around it, on request.
        if (screenshotsWanted()) {
            grid.resize(640, 220);
            saveScreenshot(grid, "disassembler-grid");
            s.mainWindow()->resize(1100, 600);
            s.window->setFocus();
            // Lets pending resize and paint events run before the picture is taken.
            QTest::qWait(100);
            s.screenshot("disassembler-frame");
        }

        // The source is single-byte text, as the editor that opens it shows it.
        QVERIFY(grid.model().setData(
            grid.model().index(1, DisassemblyModel::Comment), QString::fromLatin1("d\xe9j\xe0")));
        const QString exported = s.path("prog.asm");
        s.dialogs.answers << exported;
        s.action(Cmd::ExportDisassemblerToHolmac)->trigger();
        // The proposed name is the document's own with _dis added, in the home folder.
        QCOMPARE(s.dialogs.requests.last().path, QString("work_dis.asm"));
        QCOMPARE(s.dialogs.requests.last().folder, s.home());
        // The source opens with the org line, its fields are parted by tabs and its lines end in
        // CR LF.
        QVERIFY(fileBytes(exported).startsWith("\torg\t$C000\r\nstart\tlda\t#$01\r\n"));
        // Each accented letter must come out as one byte, $E9 and $E0; UTF-8 would have written
        // two for each.
        QVERIFY2(fileBytes(exported).contains("\tsta\t,x+\t; d\xe9j\xe0\r\n"),
            fileBytes(exported).constData());
    }

    // The export never proposes a file that is there already, such as the
    // component's own source.
    void exportProposesAFileOfItsOwn_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("nothing there") << QStringList{} << "work_dis.asm";
        // Counting starts at 2: work_dis.asm is taken, so work_dis2.asm comes next.
        QTest::newRow("an earlier export there") << QStringList{"work_dis.asm"} << "work_dis2.asm";
        QTest::newRow("two there")
            << QStringList{"work_dis.asm", "work_dis2.asm"} << "work_dis3.asm";
        // Only the proposed name itself matters. work.asm differs from work_dis.asm, so no number
        // is added.
        QTest::newRow("the source of the same name is not in the way")
            << QStringList{"work.asm"} << "work_dis.asm";
    }
    void exportProposesAFileOfItsOwn()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, proposed);
        Started s;
        for (const QString& name : existing)
            s.file(name, "keep\r\n");
        // The empty second answer leaves the save dialog without a file name; the test is about
        // what was proposed, not about what gets written.
        s.dialogs.answers << s.file("in.bin", "\x39") << QString();
        s.choose(Cmd::ImportBinaryToDisassembler);
        s.choose(DisassemblerView::ExportHolmac);
        QCOMPARE(s.dialogs.requests.last().kind, AnsweredFileDialogs::Request::Kind::Save);
        QCOMPARE(s.dialogs.requests.last().path, proposed);
        for (const QString& name : existing)
            QCOMPARE(fileBytes(s.path(name)), QByteArray("keep\r\n"));
    }

    // Paper gets the source the export writes, not the saved form.
    void printingPrintsTheExportedRows()
    {
        Started s;
        s.dialogs.answers << s.file("in.bin", QByteArray::fromHex("8601394142"));
        s.choose(Cmd::ImportBinaryToDisassembler);
        s.grid().setCurrentIndex(s.grid().model().index(0, 0));
        s.choose(DisassemblerView::StartCode);
        // Row 2 is the rts at $C002; the two bytes after it stay data.
        s.grid().setCurrentIndex(s.grid().model().index(2, 0));
        s.choose(DisassemblerView::EndCode);
        s.choose(DisassemblerView::Rescan);
        const QByteArray printed = s.window->printedBytes();
        QVERIFY2(!printed.contains("ZEPHRA DISASSEMBLY"), printed.constData());
        QString error;
        // Compares with the export of the same rows, so print and export cannot drift apart
        // unnoticed.
        QCOMPARE(printed, s.grid().model().disassembly().exportSource(&error).toLatin1());
        QVERIFY2(printed.contains("\tlda\t#$01\r\n\trts\r\n"), printed.constData());

        // Rows no source can hold are printed as the grid shows them.
        s.dialogs.answers << s.file("long.bin", QByteArray(16385, '\x01'));
        // With 16385 bytes the last row lies at $10000, beyond 16-bit addresses, so printing falls
        // back to the grid's five cells parted by tabs. The tab before the line end belongs to the
        // empty comment.
        s.choose(Cmd::ImportBinaryToDisassembler);
        const QByteArray rows = s.window->printedBytes();
        QVERIFY(rows.startsWith("$C000\t\tfcb\t$01\t\r\n"));
        QVERIFY(rows.endsWith("$10000\t\tfcb\t$01\t\r\n"));
    }

    // The import's first byte is where a ROM starts; rows marked as entries
    // or as data trace the program again at once.
    void tracingFollowsTheEntriesMarked()
    {
        Started s;
        // C000 lda #$01 / C002 rts / C003 nop / C004 nop / C005 rts
        s.dialogs.answers << s.file("rom.bin", QByteArray::fromHex("860139121239"));
        s.choose(Cmd::ImportBinaryToDisassembler);
        DisassemblerView& grid = s.grid();
        // Starts from $C000 and stops at the rts. Nothing leads to the three bytes behind it, so
        // they end up in one data row.
        s.choose(DisassemblerView::Trace);
        QCOMPARE(grid.model().rowCount(), 3);
        QCOMPARE(s.row(0), (QStringList{"$C000", "LC000", "lda", "#$01", ""}));
        QCOMPARE(s.row(1), (QStringList{"$C002", "", "rts", "", ""}));
        QCOMPARE(s.row(2), (QStringList{"$C003", "", "fcb", "$12,$12,$39", ""}));
        QVERIFY(grid.model().index(1, 0).data(Qt::CheckStateRole) == Qt::Checked);
        QVERIFY(grid.model().index(2, 0).data(Qt::CheckStateRole) == Qt::Unchecked);

        grid.setCurrentIndex(grid.model().index(2, DisassemblyModel::Opcode));
        // With $C003 as a second entry the trace also reaches nop, nop and rts: two rows from
        // before and three new ones.
        s.choose(DisassemblerView::MarkEntry);
        QCOMPARE(grid.model().rowCount(), 5);
        QCOMPARE(s.row(2), (QStringList{"$C003", "LC003", "nop", "", ""}));
        QCOMPARE(s.row(4), (QStringList{"$C005", "", "rts", "", ""}));
        // The cursor stays on $C003 and in its column although the rows below it were split.
        QCOMPARE(grid.currentIndex(), grid.model().index(2, DisassemblyModel::Opcode));

        // Clicking the CODE cell of the first row off marks it as data.
        QVERIFY(grid.model().setData(grid.model().index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
        // With the lda marked as data, the trace no longer runs on to the rts, so all three bytes
        // join into one fcb row. The entry at $C003 still yields its three instructions, which
        // makes four rows.
        QCOMPARE(grid.model().rowCount(), 4);
        QCOMPARE(s.row(0), (QStringList{"$C000", "LC000", "fcb", "$86,$01,$39", ""}));
        QCOMPARE(s.row(1), (QStringList{"$C003", "LC003", "nop", "", ""}));

        grid.setCurrentIndex(grid.model().index(1, 0));
        s.choose(DisassemblerView::UnmarkEntry);
        // Without its entry the second routine is unreachable as well, and all six bytes fall
        // together into one row.
        QCOMPARE(grid.model().rowCount(), 1);
        QCOMPARE(s.row(0), (QStringList{"$C000", "LC000", "fcb", "$86,$01,$39,$12,$12,$39", ""}));
        QVERIFY(s.window->isModified());
    }

    // A program traced from its start shows its code, its text and its
    // tables each in their own form.
    void aTracedProgramShowsCodeAndData()
    {
        Started s;
        // C000 leay text,pcr / jsr [POLCAT] / sta $FF22 / ldx table / rts /
        // table: fdb C000 / text: "HELLO, COCO" 0 / bytes
        const QByteArray image = QByteArray::fromHex("318d000dad9fa000b7ff22be000e39c000") +
            QByteArray("HELLO, COCO\0", 12) + QByteArray::fromHex("0102030405");
        s.dialogs.answers << s.file("prog.rom", image);
        s.choose(Cmd::ImportBinaryToDisassembler);
        s.choose(DisassemblerView::Trace);
        DisassemblerView& grid = s.grid();
        // Known system addresses appear by name: $A000 as POLCAT here, $FF22 as PIA1BD in the next
        // row.
        QCOMPARE(s.row(1), (QStringList{"$C004", "", "jsr", "[POLCAT]", ""}));
        QCOMPARE(s.row(2), (QStringList{"$C008", "", "sta", "PIA1BD", ""}));
        // The two bytes $C000 equal the address of the first row, so they are shown as a word that
        // refers to its label.
        QCOMPARE(s.row(5), (QStringList{"$C00F", "", "fdb", "LC000", ""}));
        // The leay takes four bytes from $C000, and its offset $0D counted from $C004 gives $C011,
        // hence the label. Eleven characters and the closing zero fill 12 bytes, so the next row
        // starts at $C01D.
        QCOMPARE(s.row(6), (QStringList{"$C011", "LC011", "fcn", "\"HELLO, COCO\"", ""}));
        QCOMPARE(s.row(7), (QStringList{"$C01D", "", "fcb", "$01,$02,$03,$04,$05", ""}));
        if (screenshotsWanted()) {
            grid.resize(640, 200);
            saveScreenshot(grid, "disassembler-traced");
            s.choose(DisassemblerView::ToggleDecimal);
            saveScreenshot(grid, "disassembler-traced-decimal");
        }
    }

    void clickingTheCodeCellMarksTheRow()
    {
        Started s;
        s.dialogs.answers << s.file("in.bin", QByteArray::fromHex("1239"));
        s.choose(Cmd::ImportBinaryToDisassembler);
        DisassemblerView& grid = s.grid();
        // The window has to be laid out before visualRect can give a usable cell position.
        s.window->show();
        const QRect cell = grid.visualRect(grid.model().index(1, DisassemblyModel::Code));
        // Item views take mouse events on their viewport, and visualRect counts in its
        // coordinates.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(grid.model().index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(grid.model().index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // Uses the same rectangle again, so the first click must not have moved the row.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(grid.model().index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    }

    void savedFormComesBackThroughTheFile()
    {
        Started s;
        s.dialogs.answers << s.file("prog.bin", QByteArray::fromHex("20fe12"));
        s.choose(Cmd::ImportBinaryToDisassembler);
        // Switches to the 6309 set before saving, so that the check on the processor further down
        // can tell whether the choice was stored.
        s.choose(DisassemblerView::Toggle6309);
        s.grid().selectAll();
        s.choose(DisassemblerView::MarkCode);
        s.choose(DisassemblerView::Rescan);
        // The line break comes back as a space, which keeps a comment on a single line.
        s.grid().model().setData(s.grid().model().index(1, DisassemblyModel::Comment), "pad\nbyte");
        const QByteArray saved = s.window->bytes();

        DocumentWindow* again = s.newWindow(s.path("again.dsm"), DocumentKind::Dasm, "again.dsm");
        // Loading into a fresh window must restore labels, comments and processor without marking
        // the document modified, and saving again must give the very same bytes.
        again->setBytes(saved);
        auto& grid = *static_cast<DisassemblerView*>(again->control());
        QCOMPARE(grid.model().rowCount(), 2);
        // The bytes $20 $fe are a branch to itself, so the first row is its own target and gets a
        // label.
        QCOMPARE(
            grid.model().index(0, DisassemblyModel::Label).data().toString(), QString("LC000"));
        QCOMPARE(grid.model().index(1, DisassemblyModel::Comment).data().toString(),
            QString("pad byte"));
        QCOMPARE(grid.model().disassembly().cpu(), cpu::Cpu::H6309);
        QVERIFY(!again->isModified());
        QCOMPARE(again->bytes(), saved);
    }

    void aFileThatIsNoDisassemblyIsKeptAsItWas()
    {
        Started s;
        // These bytes are not the saved form, so the grid stays empty and one message names the
        // document. bytes() still has to return them unchanged, or the next save would destroy the
        // file.
        s.window->setBytes("some other file\r\n");
        QCOMPARE(s.host.messages.size(), 1);
        QVERIFY(s.host.messages[0].text.contains("work.dsm"));
        QCOMPARE(s.grid().model().rowCount(), 0);
        QCOMPARE(s.window->bytes(), QByteArray("some other file\r\n"));
    }

    // A project component of class "dasm" opens from its saved form.
    void aComponentOpensFromItsDsmFile()
    {
        Started s;
        // Builds the saved form directly, without a window. No start address is given, and the
        // operand LC000 below shows that the bytes sit at $C000.
        Disassembly saved;
        saved.setRaw(QByteArray::fromHex("20fe"));
        saved.setAllCode(true);
        saved.rescan();
        const QString path = s.file("comp.dsm", saved.save());
        DocumentWindow* window = s.openFile(path, DocumentKind::Dasm, true);
        QVERIFY(window);
        auto& grid = *static_cast<DisassemblerView*>(window->control());
        QCOMPARE(grid.model().rowCount(), 1);
        QCOMPARE(
            grid.model().index(0, DisassemblyModel::Operand).data().toString(), QString("LC000"));
        QVERIFY(!window->isModified());
        QVERIFY(s.host.messages.isEmpty());
    }

    // With a project open the disassembler components can be made and opened.
    void componentCommandsFollowTheProject()
    {
        // A plain session without a disassembler window is enough here, as both commands depend on
        // the project only.
        IdeSession s;
        QVERIFY(s.start());
        QVERIFY(!s.action(Cmd::NewDisassemblerComponent)->isEnabled());
        QVERIFY(!s.action(Cmd::OpenDisassemblerComponent)->isEnabled());
        // The menu rule alone, on a project named in the state with nothing read.
        s.ide().state().project.name = "demo";
        s.ide().state().project.folder = s.home();
        // The state was changed directly, so the commands are brought up to date by this call
        // before they are looked at.
        s.ide().updateEditorWindows();
        QVERIFY(s.ide().state().project.isOpen());
        QVERIFY(s.action(Cmd::NewDisassemblerComponent)->isEnabled());
        QVERIFY(s.action(Cmd::OpenDisassemblerComponent)->isEnabled());
    }

    void importAndExportAreOfferedOnlyInADisassemblerWindow()
    {
        Started s;
        QAction* import = s.action(Cmd::ImportBinaryToDisassembler);
        QAction* exportItem = s.action(Cmd::ExportDisassemblerToHolmac);
        QVERIFY(import->isEnabled() && exportItem->isEnabled());
        // The new window becomes the active one, and as it holds no disassembly both items must
        // turn off.
        s.newWindow("a.asm");
        QVERIFY(!import->isEnabled() && !exportItem->isEnabled());
    }
};

// The test class with its Q_OBJECT is defined in this source file, so the generated moc code has
// to be included after it.
QTEST_MAIN(DisassemblerWindowTest)
#include "test_disassemblerwindow.moc"
