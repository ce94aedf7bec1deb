/*
 * Checks how a byte image becomes a listing of rows and how that listing leaves again as assembler
 * source or as saved text. The tests load bytes, mark rows as code or data, call rescan() and
 * compare addresses, labels, opcodes and operands; later ones reach the same class through the
 * importers and the command line. Marks and entry points are set first, then rescan() rebuilds the
 * rows, so a row index can stand for another address afterwards. A refused import or load has to
 * give a message and leave the old listing in place.
 */
#include <core/disasm/decbfile.h>
#include <core/disasm/disassemblecommand.h>
#include <core/disasm/disassembly.h>
#include <core/disasm/disassemblyfiles.h>

#include "testfiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// fromHex() skips characters that are not hex digits, so a blank in a literal below only groups
// bytes.
QByteArray hexBytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// A small program: a loop that counts down, a call back to the start, data after it.
//   C000 lda #$01 / C002 ldx #$C000 / C005 sta ,x+ / C007 decb / C008 bne $C005
//   C00A jsr $C000 / C00D rts / C00E fcb $41,$42
const QByteArray kProgram = hexBytes("86018ec000a7805a26fbbdc0003941 42");

// The filter drops empty fields, so a row without a label reads "c002 ldx #$C000" with single
// blanks. Addresses are lowercase hex without leading zeros: $0E00 appears as "e00".
QStringList rowsOf(const Disassembly& d)
{
    QStringList rows;
    for (qsizetype row = 0; row < d.rowCount(); ++row)
        rows << (QStringList{QString::number(d.rowAddress(row), 16), d.label(row), d.opcode(row),
                     d.operand(row)})
                    .filter(QRegularExpression("."))
                    .join(' ');
    return rows;
}

} // namespace

// QtTest runs the private slots as tests and first calls a partner ending in _data, where there is
// one, to fill the table. A QFETCH must use the name and the type its column was added with.
class DisassemblyTest : public QObject {
    Q_OBJECT

private slots:
    void rawImport_data();
    void rawImport();
    void addressesPastFfffKeepCountingAndStayData();
    void rescanDecodesOnlyMarkedCodeAndNamesTargets();
    void instructionsDoNotRunIntoDataOrAcrossEntryPoints();
    void unmarkingAndRescanningTakesRowsAndLabelsBack();
    void userLabelsSurviveRescanAndNameOperands();
    void aLabelNameBelongsToOneAddress();
    void exportWritesSourceWithOrgPerGap();
    void exportRefusesAddressesPastFfff();
    void savedFormKeepsEverything();
    void savedFormKeepsHighBytes();
    void savedFormRefusesBadFiles_data();
    void savedFormRefusesBadFiles();
    void decbFile_data();
    void decbFile();
    void decbImportTracesFromTheExecAddress();
    void importRefusesWithTheFileNamed();
    void headless_data();
    void headless();
    void headlessRunsWithoutAWindowSystem();
};

void DisassemblyTest::rawImport_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    // A fresh import gives one row per byte; only a rescan gathers data into rows of up to eight
    // bytes.
    QTest::newRow("two bytes") << hexBytes("7e00") << QStringList{"c000 fcb 126", "c001 fcb 0"};
    QTest::newRow("zero bytes") << QByteArray() << QStringList{};
    // Read as a signed char, $FF would print as -1.
    QTest::newRow("255 has no sign") << hexBytes("ff") << QStringList{"c000 fcb 255"};
}

void DisassemblyTest::rawImport()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    Disassembly d;
    d.setRaw(hexBytes("010203"));
    // The old rows are marked as code and decoded, so a row or mark left over from them would show
    // up in the checks after the second import.
    d.setAllCode(true);
    d.rescan();
    d.setRaw(file); // a second import replaces every row and mark
    QCOMPARE(rowsOf(d), rows);
    for (qsizetype row = 0; row < d.rowCount(); ++row)
        QVERIFY(!d.rowIsCode(row));
}

void DisassemblyTest::addressesPastFfffKeepCountingAndStayData()
{
    Disassembly d;
    // $C000 + 16384 is $10000, so the last of these bytes lies one past the 16-bit range. A nop is
    // one byte long, so row numbers still equal offsets after decoding.
    d.setRaw(QByteArray(16385, '\x12')); // nop
    QCOMPARE(d.rowAddress(16384), quint32(65536));
    d.setAllCode(true);
    d.rescan();
    QCOMPARE(d.opcode(16383), QStringLiteral("nop"));
    // This byte is marked as code like its neighbours but lies at 65536, where no instruction may
    // be decoded.
    QCOMPARE(d.opcode(16384), QStringLiteral("fcb"));
    QCOMPARE(d.rowOfAddress(65536), qsizetype(16384));
}

void DisassemblyTest::rescanDecodesOnlyMarkedCodeAndNamesTargets()
{
    Disassembly d;
    d.setRaw(kProgram);
    // Before the first rescan a row is one byte, and both ends of the range count: rows 0 to 13
    // are $C000 to $C00D, the rts included.
    d.setCode(0, 13, true);
    d.rescan();
    // The bne reaches LC005 because $C00A - 5 is $C005, and the jsr gives LC000. The ldx keeps
    // #$C000 although that label exists, since an immediate value may be a plain number.
    QCOMPARE(rowsOf(d),
        (QStringList{"c000 LC000 lda #$01", "c002 ldx #$C000", "c005 LC005 sta ,x+", "c007 decb",
            "c008 bne LC005", "c00a jsr LC000", "c00d rts", "c00e fcb 65,66"}));
    // Row 1 is now the ldx from $C002 to $C004, so an address in its middle, $C003, leads to the
    // same row.
    QCOMPARE(d.rowLength(1), 3);
    QCOMPARE(d.rowOfAddress(0xC003), qsizetype(1));
}

void DisassemblyTest::instructionsDoNotRunIntoDataOrAcrossEntryPoints()
{
    Disassembly d;
    d.setRaw(kProgram);
    // The ldx also needs $C004, which is not marked. Its first byte $8E therefore falls back to
    // fcb 142 instead of taking a data byte into its operand.
    d.setCode(0, 3, true); // lda #$01 and the first two bytes of ldx #$C000
    // The last row compared below has six bytes, not eight: $C00B and $C00C after it hold $C000
    // once more.
    d.rescan();
    // The data bytes after it hold the address of the lda: a pointer to code.
    QCOMPARE(rowsOf(d).mid(0, 4),
        (QStringList{"c000 LC000 lda #$01", "c002 fcb 142", "c003 fdb LC000",
            "c005 fcb 167,128,90,38,251,189"}));

    d.setRaw(kProgram);
    d.setAllCode(true);
    // An ldx at $C002 would cover $C003, but an entry point has to begin an instruction. So $8E
    // becomes fcb 142, and the bytes $C0 $00 decode as subb #$00 with a label.
    d.addEntryPoint(0xC003);
    d.rescan();
    QCOMPARE(rowsOf(d).mid(0, 3),
        (QStringList{"c000 LC000 lda #$01", "c002 fcb 142", "c003 LC003 subb #$00"}));
}

// Rows and generated labels follow from the marks alone, so removing the marks must remove both.
// With no code left, the $C0 $00 at $C003 is no longer shown as a pointer and prints as 192,0
// within its row.
void DisassemblyTest::unmarkingAndRescanningTakesRowsAndLabelsBack()
{
    Disassembly d;
    d.setRaw(kProgram);
    d.setAllCode(true);
    d.rescan();
    QCOMPARE(d.label(2), QStringLiteral("LC005"));
    d.setAllCode(false);
    d.rescan();
    // Data again, eight bytes a row.
    QCOMPARE(rowsOf(d),
        (QStringList{"c000 fcb 134,1,142,192,0,167,128,90", "c008 fcb 38,251,189,192,0,57,65,66"}));
    QCOMPARE(d.label(1), QString());
}

void DisassemblyTest::userLabelsSurviveRescanAndNameOperands()
{
    Disassembly d;
    d.setRaw(kProgram);
    d.setAllCode(true);
    d.rescan();
    // Row 0 is the lda at $C000 and row 5 the jsr to it. The operand takes the new name at once,
    // without a rescan.
    d.setLabel(0, QStringLiteral("start"));
    d.setComment(0, QStringLiteral("one"));
    QCOMPARE(d.operand(5), QStringLiteral("start"));
    d.rescan();
    QCOMPARE(d.label(0), QStringLiteral("start"));
    QCOMPARE(d.comment(0), QStringLiteral("one"));
    QCOMPARE(d.operand(5), QStringLiteral("start"));
    // An empty name removes the label, and the operand falls back to the bare address; the
    // generated LC000 does not return at this point.
    d.setLabel(0, QString());
    QCOMPARE(d.operand(5), QStringLiteral("$C000"));
}

// One name for two addresses would be defined twice in the source.
void DisassemblyTest::aLabelNameBelongsToOneAddress()
{
    Disassembly d;
    d.setRaw(kProgram);
    d.setAllCode(true);
    d.rescan();
    QVERIFY(d.setLabel(1, QStringLiteral("here")));
    // The refusal is reported by the return value and leaves row 3 without a label.
    QVERIFY(!d.setLabel(3, QStringLiteral("here")));
    QCOMPARE(d.label(3), QString());
    // LC005 is at this moment the generated name of row 2, yet the user may take it. The bne to
    // $C005 must then show the number, because the name now means $C000.
    QVERIFY(d.setLabel(0, QStringLiteral("LC005"))); // the user's name for $C000
    QCOMPARE(d.operand(4), QStringLiteral("$C005"));
    d.rescan();
    QCOMPARE(d.label(0), QStringLiteral("LC005"));
    QCOMPARE(d.label(2), QString()); // the generated one gives way
    QCOMPARE(d.operand(4), QStringLiteral("$C005"));
    QString error;
    // A definition is the name followed by a tab. The jsr operand LC005 ends its line, so it is
    // not counted.
    QCOMPARE(d.exportSource(&error).count(QStringLiteral("LC005\t")), 1);
}

void DisassemblyTest::exportWritesSourceWithOrgPerGap()
{
    Disassembly d;
    // The bytes 20 FE are a bra to itself, $0E02 - 2 = $0E00. The next segment starts at $0F00,
    // and the gap between calls for a second org.
    d.setSegments({{0x0E00, hexBytes("20fe")}, {0x0F00, hexBytes("0102030405060708090a")}});
    d.setCode(0, 1, true);
    d.rescan();
    // The two bytes of the bra became one row in the rescan, so row 1 is now the data at $0F00.
    d.setComment(1, QStringLiteral("table"));
    QString error;
    QCOMPARE(d.exportSource(&error, QStringLiteral("\n")),
        QStringLiteral("\torg\t$0E00\n"
                       "L0E00\tbra\tL0E00\n"
                       "\torg\t$0F00\n"
                       "\tfcb\t1,2,3,4,5,6,7,8\t; table\n"
                       "\tfcb\t9,10\n"
                       "\tend\n"));
    // A comment starts a row of its own at the next rescan.
    d.setComment(2, QStringLiteral("last two"));
    // Row 2 is $0F08. Its comment must stay with that address through the rescan, and clearing the
    // one on row 1 must leave no tab or semicolon behind.
    d.setComment(1, QString());
    d.rescan();
    QCOMPARE(d.exportSource(&error, QStringLiteral("\n")),
        QStringLiteral("\torg\t$0E00\n"
                       "L0E00\tbra\tL0E00\n"
                       "\torg\t$0F00\n"
                       "\tfcb\t1,2,3,4,5,6,7,8\n"
                       "\tfcb\t9,10\t; last two\n"
                       "\tend\n"));
}

void DisassemblyTest::exportRefusesAddressesPastFfff()
{
    Disassembly d;
    d.setRaw(QByteArray(16385, '\0'));
    QString error;
    // A null string marks the refusal. The message gives the address that does not fit: $C000 +
    // 16384 = 65536.
    QVERIFY(d.exportSource(&error).isNull());
    QVERIFY2(error.contains("65536"), qPrintable(error));
}

void DisassemblyTest::savedFormKeepsEverything()
{
    Disassembly d;
    d.setSegments({{0x0E00, kProgram}, {0x2000, QByteArray(40, '\x12')}});
    d.setCpu(cpu::Cpu::H6309);
    d.setCode(0, 13, true);
    d.addEntryPoint(0x0E00);
    d.rescan();
    d.setLabel(0, QStringLiteral("start"));
    // The semicolon, which starts a comment in the source, and the letters outside ASCII must both
    // pass through the saved text unchanged.
    d.setComment(2, QStringLiteral("ends with ; and ünïcode"));
    const QByteArray saved = d.save();
    QVERIFY(saved.startsWith("ZEPHRA DISASSEMBLY 1\r\n"));

    Disassembly loaded;
    QString error;
    QVERIFY2(loaded.load(saved, &error), qPrintable(error));
    QCOMPARE(loaded.cpu(), cpu::Cpu::H6309);
    // The copy is compared without a rescan of its own, so load() has to rebuild the decoded rows
    // itself.
    QCOMPARE(rowsOf(loaded), rowsOf(d));
    QCOMPARE(loaded.comment(2), d.comment(2));
    QCOMPARE(loaded.save(), saved);
    QCOMPARE(loaded.exportSource(&error), d.exportSource(&error));
}

// Labels and comments are single-byte text like the program's other files: a
// file written elsewhere in its code page reads and writes back byte for byte,
// and each byte is one character of the grid and of the exported source.
void DisassemblyTest::savedFormKeepsHighBytes()
{
    // C3 A9 is one letter in UTF-8 but must load as two characters here. The comment gives $C001 a
    // row of its own, which is why it is found at row 1.
    const QByteArray file = "ZEPHRA DISASSEMBLY 1\r\ncpu 6809\r\nbytes C000 1239\r\n"
                            "label C000 caf\xe9\r\ncomment C001 d\xe9j\xe0 \xc3\xa9\r\n";
    Disassembly d;
    QString error;
    QVERIFY2(d.load(file, &error), qPrintable(error));
    QCOMPARE(d.label(0), QString::fromLatin1("caf\xe9"));
    QCOMPARE(d.comment(1), QString::fromLatin1("d\xe9j\xe0 \xc3\xa9"));
    // Byte equality also fixes the order of the entries, the CRLF line ends and the uppercase hex.
    QCOMPARE(d.save(), file);
    const QString source = d.exportSource(&error);
    QVERIFY2(source.contains(QString::fromLatin1("caf\xe9\t")), qPrintable(source));
}

void DisassemblyTest::savedFormRefusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("not ours") << QByteArray("hello\r\n") << "does not start with";
    QTest::newRow("odd hex") << QByteArray("ZEPHRA DISASSEMBLY 1\nbytes C000 123\n") << "line 2";
    // The first entry fills $C000 and $C001, so a second one at $C001 collides with it.
    QTest::newRow("bytes going back")
        << QByteArray("ZEPHRA DISASSEMBLY 1\nbytes C000 1234\nbytes C001 56\n") << "overlap";
    QTest::newRow("unknown entry") << QByteArray("ZEPHRA DISASSEMBLY 1\nfoo 1 2\n") << "unknown";
    QTest::newRow("bad address") << QByteArray("ZEPHRA DISASSEMBLY 1\nlabel XYZ a\n")
                                 << "hex address";
}

void DisassemblyTest::savedFormRefusesBadFiles()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    Disassembly d;
    d.setRaw(hexBytes("12"));
    QString message;
    QVERIFY(!d.load(text, &message));
    QVERIFY2(message.contains(error), qPrintable(message));
    QCOMPARE(d.rowCount(), 1); // left as it was
}

void DisassemblyTest::decbFile_data()
{
    // A record is a zero byte, a two-byte length, a two-byte load address and the data; the end
    // record is $FF, two zero bytes and the exec address. In the first row 00 0002 C000 7E00 puts
    // $7E and $00 at $C000.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("segments"); // address:hex ...; or the error's start
    // Zero marks a file that must be refused, so an accepted file with exec address $0000 cannot
    // be put in this table.
    QTest::addColumn<int>("exec");
    QTest::newRow("one record") << hexBytes("000002c0007e00ff0000c000") << "c000:7e00" << 0xC000;
    QTest::newRow("two records apart, trailing bytes ignored")
        << hexBytes("0000010e0012000001200039ff00000e00ffff") << "e00:12 2000:39" << 0x0E00;
    QTest::newRow("records that touch join")
        << hexBytes("0000010e00120000010e0139ff00000e00") << "e00:1239" << 0x0E00;
    // The second record loads at $0E01, inside the first, and its $39 replaces the $12 there.
    QTest::newRow("a later record overwrites")
        << hexBytes("0000020e0012120000010e0139ff00000e00") << "e00:1239" << 0x0E00;
    QTest::newRow("empty file") << QByteArray() << "the file is empty" << 0;
    QTest::newRow("not a record") << hexBytes("7e00") << "the byte at offset 0 is $7E" << 0;
    QTest::newRow("record cut short")
        << hexBytes("000005c0007e00") << "the record at offset 0 declares 5 bytes" << 0;
    // Five header bytes and one data byte end at offset 6, where another record or the end record
    // has to begin.
    QTest::newRow("no end record") << hexBytes("000001c00012") << "the file ends at offset 6" << 0;
    QTest::newRow("end record cut short")
        << hexBytes("000001c00012ff00") << "the end record at offset 6" << 0;
    // The first byte fits at $FFFF, but the second would land on $10000.
    QTest::newRow("past $FFFF") << hexBytes("000002ffff1212ff0000c000")
                                << "the record at offset 0 loads" << 0;
}

void DisassemblyTest::decbFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, segments);
    QFETCH(int, exec);
    QString error;
    const auto image = parseDecbFile(file, &error);
    if (!exec) {
        QVERIFY(!image);
        QVERIFY2(error.startsWith(segments), qPrintable(error));
        return;
    }
    QVERIFY2(image, qPrintable(error));
    QStringList parts;
    for (const ImageSegment& segment : image->segments)
        parts << QString::number(segment.address, 16) + ':' + segment.bytes.toHex();
    QCOMPARE(parts.join(' '), segments);
    QCOMPARE(int(image->exec), exec);
}

void DisassemblyTest::decbImportTracesFromTheExecAddress()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("prog.bin");
    // Data at $0E00, code from the exec address $0E02 on, another record at $2000.
    putFile(path, hexBytes("0000050e0041428601390000012000 12ff00000e02"));
    Disassembly d;
    QString message;
    QVERIFY2(importDecbFile(path, d, &message), qPrintable(message));
    // Traced from the exec address at once: the code up to its rts, the rest data.
    QVERIFY(d.isTraced());
    QCOMPARE(
        rowsOf(d), (QStringList{"e00 fcb 65,66", "e02 L0E02 lda #$01", "e04 rts", "2000 fcb 18"}));
    QVERIFY(!d.rowIsCode(0));
    QVERIFY(d.rowIsCode(1) && d.rowIsCode(2));
    // The $12 at $2000 would decode as nop, but the trace never reaches it, so it stays fcb 18.
    QVERIFY(!d.rowIsCode(3));
    d.rescan();
    QCOMPARE(
        rowsOf(d), (QStringList{"e00 fcb 65,66", "e02 L0E02 lda #$01", "e04 rts", "2000 fcb 18"}));
}

void DisassemblyTest::importRefusesWithTheFileNamed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("raw.rom");
    putFile(path, hexBytes("7e00"));
    Disassembly d;
    // This single row shows that a refused import changes nothing: the count stays 1 until the raw
    // import at the end makes it 2.
    d.setRaw(hexBytes("12"));
    QString message;
    QVERIFY(!importDecbFile(path, d, &message));
    QVERIFY2(message.contains("raw.rom") && message.contains("not a Disk BASIC binary file") &&
            message.contains("$7E"),
        qPrintable(message));
    QCOMPARE(d.rowCount(), 1);
    QVERIFY(!importRawFile(dir.filePath("missing.bin"), d, &message));
    QVERIFY2(message.contains("missing.bin"), qPrintable(message));
    QVERIFY(!importRawFile(dir.path(), d, &message)); // a folder is no file
    QCOMPARE(d.rowCount(), 1);
    QVERIFY(importRawFile(path, d, &message));
    QCOMPARE(d.rowCount(), 2);
}

void DisassemblyTest::headless_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // standard output, or a piece of the message
    QTest::newRow("raw at $C000") << hexBytes("20fe") << QStringList{} << 0
                                  << "\torg\t$C000\nLC000\tbra\tLC000\n\tend\n";
    QTest::newRow("decimal origin")
        << hexBytes("12") << QStringList{"--org", "3584"} << 0 << "\torg\t$0E00\n\tnop\n\tend\n";
    QTest::newRow("hex origin") << hexBytes("12") << QStringList{"--org", "0x0e00"} << 0
                                << "\torg\t$0E00\n\tnop\n\tend\n";
    QTest::newRow("6309") << hexBytes("1038") << QStringList{"--org", "$E00", "--6309"} << 0
                          << "\torg\t$0E00\n\tpshsw\n\tend\n";
    // Without the --6309 option these two bytes form no instruction and are written as data.
    QTest::newRow("6309 bytes on a 6809") << hexBytes("1038") << QStringList{"--org", "$E00"} << 0
                                          << "\torg\t$0E00\n\tfcb\t16,56\n\tend\n";
    // Without --trace the code begins at the exec address, and the $41 before it stays data. The
    // same address becomes the operand of end.
    QTest::newRow("decb from the exec address")
        << hexBytes("0000030e00418601ff00000e01") << QStringList{"--decb"} << 0
        << "\torg\t$0E00\n\tfcb\t65\nL0E01\tlda\t#$01\n\tend\tL0E01\n";
    // lda #$01 / rts / "HELLO" 0, exec at the lda.
    QTest::newRow("decb traced from the exec address")
        << hexBytes("0000090e0086013948454c4c4f00ff00000e00") << QStringList{"--decb", "--trace"}
        << 0 << "\torg\t$0E00\nL0E00\tlda\t#$01\n\trts\n\tfcn\t\"HELLO\"\n\tend\tL0E00\n";
    // The trace stops at the rts, so the letters after it are not decoded; closed by a zero byte,
    // they become one fcn. The end line names the start address, which an untraced raw listing
    // leaves out.
    QTest::newRow("raw traced from its first byte")
        << hexBytes("39414243444500") << QStringList{"--trace"} << 0
        << "\torg\t$C000\nLC000\trts\n\tfcn\t\"ABCDE\"\n\tend\tLC000\n";
    QTest::newRow("not decb") << hexBytes("12") << QStringList{"--decb"} << 2
                              << "is not a Disk BASIC binary file";
    QTest::newRow("bad origin") << hexBytes("12") << QStringList{"--org", "70000"} << 2 << "--org";
    QTest::newRow("past $FFFF") << QByteArray(2, '\0') << QStringList{"--org", "$FFFF"} << 2
                                << "$FFFF";
    QTest::newRow("unknown option") << hexBytes("12") << QStringList{"--fast"} << 2 << "--fast";
}

void DisassemblyTest::headless()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QTemporaryDir dir;
    const QString path = dir.filePath("in.bin");
    putFile(path, file);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    QCOMPARE(runDisassembleCommand(
                 QStringList{"zephra", "--disassemble", path} + options, outStream, errStream),
        exitCode);
    outStream.flush();
    errStream.flush();
    if (exitCode == 0) {
        QCOMPARE(out, output);
        QCOMPARE(err, QString());
    } else {
        QVERIFY2(err.contains(output), qPrintable(err));
        QCOMPARE(out, QString());
    }
}

// The program itself: no platform plugin is loaded for it, so a machine without
// a display runs it; a file it cannot read ends it with exit code 2.
void DisassemblyTest::headlessRunsWithoutAWindowSystem()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.bin");
    putFile(path, hexBytes("39"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An application that loads a platform plugin cannot start under a platform name that does not
    // exist, so exit code 0 shows that none was loaded.
    environment.insert("QT_QPA_PLATFORM", "no-such-platform");
    process.setProcessEnvironment(environment);
    process.start(ZEPHRA_PROGRAM_DIR "/zephra", {"--disassemble", path});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readAllStandardOutput(), QByteArray("\torg\t$C000\n\trts\n\tend\n"));

    process.start(ZEPHRA_PROGRAM_DIR "/zephra", {"--disassemble", dir.filePath("missing")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardError().contains("missing"));
}

// Starts the tests with a QCoreApplication only. The moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(DisassemblyTest)
#include "test_disassembly.moc"
