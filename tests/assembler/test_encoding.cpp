// Every instruction form encodes to the bytes of the processors' published opcode maps.
#include "assembletext.h"

#include <QTest>

// Checks the encoder from two sides. The data rows give source lines with their expected bytes or
// error message, and everyTableRowEncodes walks the shared instruction table to catch rows that no
// source line reaches. Qt Test pairs each test with its _data function by name.
class EncodingTest : public QObject {
    Q_OBJECT

private slots:
    void encodes_data();
    void encodes();
    void refuses_data();
    void refuses();
    void everyTableRowEncodes();
};

namespace {

// The source line doubles as the row's name, so a failure shows the instruction itself. The values
// must follow the column order set in encodes_data().
void row(const char* line, const char* hex, bool cpu6309 = false)
{
    QTest::newRow(line) << QByteArray(line) << QByteArray::fromHex(hex) << cpu6309;
}
void row6309(const char* line, const char* hex)
{
    row(line, hex, true);
}

} // namespace

void EncodingTest::encodes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cpu6309");
    // Each line is assembled at $1000 with the direct page at $00.

    // Inherent, on all three pages.
    row("nop", "12");
    row("sync", "13");
    row("daa", "19");
    row("sex", "1d");
    row("rts", "39");
    row("abx", "3a");
    row("rti", "3b");
    row("mul", "3d");
    row("swi", "3f");
    // Same opcode as swi, $3f, behind the page prefix $10; swi3 has it behind $11.
    row("swi2", "103f");
    row("swi3", "113f");
    row("nega", "40");
    row("lsla", "48");
    row("clra", "4f");
    row("incb", "5c");
    row("rts the rest of the line is a comment", "39");

    // Immediate.
    row("lda #$12", "8612");
    // Negative values are taken as two's complement, so -1 becomes $ff.
    row("ldb #-1", "c6ff");
    row("cmpa #'A", "8141");
    row("orcc #$50", "1a50");
    row("andcc #$af", "1caf");
    row("cwai #$ef", "3cef");
    row("ldx #$1234", "8e1234");
    row("ldd #-2", "ccfffe");
    row("ldu #$4000", "ce4000");
    row("ldy #$4000", "108e4000");
    row("lds #$7f00", "10ce7f00");
    row("cmpd #1", "10830001");
    row("cmpy #1", "108c0001");
    row("cmpu #1", "11830001");
    row("cmps #1", "118c0001");
    row("addd #$100", "c30100");
    row("subd #$100", "830100");

    // Direct and extended, chosen by the direct page.
    row("lda $12", "9612");
    row("neg <$20", "0020");
    row("jmp $10", "0e10");
    row("stu $40", "df40");
    row("sty $40", "109f40");
    row("cmpu $30", "119330");
    row("lda $1234", "b61234");
    row("lda >$12", "b60012");
    row("clr $0400", "7f0400");
    row("jmp $c000", "7ec000");
    row("jsr $a000", "bda000");
    row("sts $2000", "10ff2000");
    // With the page at $20, $2010 shrinks to its low byte $10, while $0010 in the next row is now
    // outside the page and needs the extended form.
    row(" setdp $20\n lda $2010", "9610");
    row(" setdp $20\n lda $0010", "b60010");

    // Indexed: every post-byte form.
    row("lda ,x", "a684");
    row("lda ,y", "a6a4");
    row("lda ,u", "a6c4");
    row("lda ,s", "a6e4");
    // A zero offset is dropped in favour of the plain ,x form. The prefixes in the next rows
    // prevent that: << forces the 5-bit form and < the 8-bit form.
    row("lda 0,x", "a684");
    row("lda <<0,x", "a600");
    // -3 in five bits is $1d, and y adds $20, which gives $3d.
    row("lda <<-3,y", "a63d");
    row("lda <0,x", "a68800");
    row("lda [0,x]", "a694");
    row("zero: equ 0\n lda zero,x", "a684");
    row("lda 5,x", "a605");
    row("lda -16,x", "a610");
    row("lda 15,y", "a62f");
    row("lda -1,u", "a65f");
    // The 5-bit form ends at 15, so 16 takes post-byte $88 and an offset byte. In the same way 128
    // is beyond a signed byte and takes $89 with two bytes.
    row("lda 16,x", "a68810");
    row("lda -128,s", "a6e880");
    row("lda 128,x", "a6890080");
    row("lda -129,x", "a689ff7f");
    row("lda <5,x", "a68805");
    row("lda >5,x", "a6890005");
    row("lda a,x", "a686");
    row("lda b,y", "a6a5");
    row("lda d,u", "a6cb");
    row("lda ,x+", "a680");
    row("lda ,x++", "a681");
    row("lda ,-x", "a682");
    row("lda ,--s", "a6e3");
    row("lda [,x]", "a694");
    row("lda [,x++]", "a691");
    row("lda [,--y]", "a6b3");
    // 5 would fit in five bits, but there is no indirect form of that size, so the 8-bit one is
    // used.
    row("lda [5,x]", "a69805");
    row("lda [1000,x]", "a69903e8");
    row("lda [a,x]", "a696");
    row("lda [d,s]", "a6fb");
    row("lda [$1234]", "a69f1234");
    row("leax 1,x", "3001");
    row("leas -2,s", "327e");
    row("jsr [$a000]", "ad9fa000");
    row("stx ,y", "afa4");
    row("cmpy 2,u", "10ac42");
    // Program-counter relative: the offset counts from the end of the instruction.
    row("leax *,pcr", "308cfd");
    row("leax target,pcr\ntarget: nop", "308c0012");
    // The wider offset makes the instruction four bytes long, so it counts from $1004: $2000 -
    // $1004 = $0ffc.
    row("leax $2000,pcr", "308d0ffc");
    row("lda [*,pcr]", "a69cfd");
    // With pc instead of pcr the number is the offset itself and not a target address.
    row("lda 5,pc", "a68c05");

    // Relative branches: short, long, and short ones grown long when out of reach.
    row("bra *+2", "2000");
    row("here: bra here", "20fe");
    // The branch ends at $1002, and $0ff0 - $1002 is -18, or $ee.
    row("bne $0ff0", "26ee");
    row("bsr *", "8dfe");
    row("brn *+2", "2100");
    row("bhs *+2", "2400");
    row("blo *+2", "2500");
    row("lbra *+3", "160000");
    row("lbsr *+3", "170000");
    row("lbne *+4", "10260000");
    row("lbrn *+4", "10210000");
    row("lblo *+4", "10250000");
    // Grown to three bytes, the branch ends at $1003, so the offset is $0ffd. The conditional one
    // below needs a page prefix too, ends at $1004 and gets $0ffc.
    row("bra $2000", "160ffd");
    row("beq $2000", "10270ffc");
    // > forces the long form although the target is near; *+2 is $1002, one byte before the end at
    // $1003, hence $ffff.
    row("bra >*+2", "16ffff");

    // Register pairs and lists.
    row("tfr a,b", "1f89");
    row("tfr x,y", "1f12");
    row("exg d,x", "1e01");
    row("tfr cc,a", "1fa8");
    row("tfr dp,b", "1fb9");
    row("exg s,u", "1e43");
    row("tfr pc,x", "1f51");
    // Each register is one bit: a is $02, b is $04 and x is $10, together $16. The order in the
    // source does not matter to the sum.
    row("pshs a,b,x", "3416");
    row("pshs cc,a,b,dp,x,y,u,pc", "34ff");
    row("puls d,pc", "3586");
    // Bit $40 means the other stack pointer, so it is s for pshu and u for pshs.
    row("pshu s", "3640");
    row("pulu y", "3720");

    // Other spellings of the same opcodes.
    row("lsl $10", "0810");
    row("asl $10", "0810");

    // The 6309's additions.
    row6309("sexw", "14");
    row6309("pshsw", "1038");
    row6309("clrw", "105f");
    row6309("come", "1143");
    row6309("ldq #$12345678", "cd12345678");
    row6309("ldw #$1234", "10861234");
    row6309("lde #1", "118601");
    row6309("ldf 5,x", "11e605");
    row6309("stq $2000", "10fd2000");
    row6309("muld $10", "119f10");
    row6309("divd #3", "118d03");
    row6309("divq #3", "118e0003");
    row6309("ldmd #1", "113d01");
    row6309("bitmd #$80", "113c80");
    row6309("addr a,b", "103089");
    row6309("cmpr x,y", "103712");
    row6309("tfr w,x", "1f61");
    // Registers of two sizes are accepted for the 6309 only; refuses_data() has the same line
    // failing without the switch.
    row6309("tfr a,x", "1f81");
    row6309("tfr 0,e", "1fce");
    row6309("oim #$40,$10", "014010");
    row6309("oim #$40;$10", "014010");
    // The immediate byte comes before the post-byte. The empty place between the commas is the
    // missing offset of ,x.
    row6309("aim #$fe,,x", "62fe84");
    row6309("eim #1,$2000", "75012000");
    row6309("tim #$80,5,y", "6b8025");
    // The post-byte packs the register in the top two bits, then the two bit numbers in three bits
    // each: 01 001 010 is $4a.
    row6309("band a,1,2,$40", "11304a40");
    row6309("stbt cc,7,0,$10", "11373810");
    row6309("tfm x+,y+", "113812");
    row6309("tfm u-,s-", "113934");
    row6309("tfm x+,d", "113a10");
    row6309("tfm x,y+", "113b12");
    row6309("lda e,x", "a687");
    row6309("lda f,y", "a6aa");
    row6309("lda w,u", "a6ce");
    row6309("lda ,w", "a68f");
    // W has no short offsets here, so even 10 takes two bytes.
    row6309("lda 10,w", "a6af000a");
    row6309("lda ,w++", "a6cf");
    row6309("lda ,--w", "a6ef");
    row6309("lda [,w]", "a690");
    row6309("lda [5,w]", "a6b00005");
    row6309("lda [,w++]", "a6d0");
}

void EncodingTest::encodes()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cpu6309);
    // The fixed origin is what the relative rows count from. Every line gets a space in front, so
    // labels in the rows end in a colon.
    QByteArray source = " org $1000\n";
    for (const QByteArray& l : line.split('\n'))
        source += " " + l + "\n";
    const Assembled a = assembleText(source, cpu6309);
    // Checked before the bytes, so that a refused line shows its message and not just a byte
    // mismatch.
    QCOMPARE(a.errors, QStringList());
    // Bytes after the expected ones are not looked at, but output that is too short still fails.
    QCOMPARE(a.bytes.left(bytes.size()).toHex(' '), bytes.toHex(' '));
}

void EncodingTest::refuses_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("cpu6309");
    QTest::addColumn<QString>("message");
    auto refusal = [](const char* name, const char* source, const char* message,
                       bool h6309 = false) {
        QTest::newRow(name) << QByteArray(source) << h6309 << QString(message);
    };
    refusal("byte too large", " lda #256", "does not fit in a byte");
    refusal("forced direct outside the page", " lda <$1234", "outside the direct page");
    refusal("6309 instruction without the switch", " ldq #1",
        "'ldq' is a 6309 instruction (assemble with --6309)");
    refusal("6309 register without the switch", " tfr w,x", "register 'w' needs the 6309");
    refusal("W index without the switch", " lda ,w", "needs the 6309");
    refusal("E offset without the switch", " lda e,x", "need the 6309");
    refusal("registers of two sizes", " tfr a,x", "differ in size");
    refusal("own stack in its list", " pshs s", "cannot be pushed");
    refusal("no indirect auto-increment by one", " lda [,x+]", "no such indexed form");
    refusal("no such index register", " lda 5,q", "is no index register");
    // < forbids the long form, so this branch is refused where the plain bra $2000 in
    // encodes_data() grows.
    refusal("short branch forced and out of reach", " org $1000\n bra <$2000",
        "branch target out of range");
    refusal("forced 8-bit offset too large", " lda <300,x", "does not fit in 8 bits");
    refusal("forced 5-bit offset too large", " lda <<16,x", "does not fit in 5 bits");
    refusal("store has no immediate", " sta #1", "has no immediate mode");
    refusal("missing operand", " lda", "'lda' needs an operand");
    refusal("unknown mnemonic", " ldz #1", "unknown instruction");
    refusal("bit number above 7", " band a,8,0,$40", "bit numbers go from 0 to 7", true);
    refusal(
        "transfer register out of reach", " tfm pc+,x+", "moves between d, x, y, u and s", true);
}

void EncodingTest::refuses()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, cpu6309);
    QFETCH(QString, message);
    const Assembled a = assembleText(source + "\n", cpu6309);
    // Exactly one error is wanted, so a mistake that sets off further messages fails too. This
    // also keeps first() from running on an empty list.
    QCOMPARE(a.errors.size(), 1);
    QVERIFY2(a.errors.first().contains(message), qPrintable(a.errors.first()));
}

// Every mnemonic of the shared table is accepted in every mode it has, so no row is
// unreachable from source.
void EncodingTest::everyTableRowEncodes()
{
    using M = cpu::AddressingMode;
    for (const cpu::Instruction& r : cpu::instructionTable()) {
        const std::string m(r.mnemonic);
        QByteArray operand;
        switch (r.mode) {
        case M::Inherent: break;
        case M::Immediate8:
        case M::Immediate16:
        case M::Immediate32: operand = "#1"; break;
        case M::Direct: operand = "<$10"; break;
        case M::Extended: operand = ">$1234"; break;
        case M::Indexed: operand = ",x"; break;
        // < keeps the branch short, so its one-byte opcode is the one tested; * is always within
        // reach.
        case M::Relative8: operand = "<*"; break;
        case M::Relative16: operand = "*"; break;
        case M::RegisterPair: operand = "x,y"; break;
        case M::RegisterList: operand = "a"; break;
        case M::BitDirect: operand = "a,1,2,$10"; break;
        case M::MemoryImmediateDirect: operand = "#1,<$10"; break;
        case M::MemoryImmediateIndexed: operand = "#1,,x"; break;
        case M::MemoryImmediateExtended: operand = "#1,>$1234"; break;
        case M::TransferIncrementBoth: operand = "x+,y+"; break;
        case M::TransferDecrementBoth: operand = "x-,y-"; break;
        case M::TransferIncrementSource: operand = "x+,y"; break;
        case M::TransferIncrementDestination: operand = "x,y+"; break;
        }
        // The 6309 is switched on for every row, because the table holds its instructions along
        // with the 6809's.
        const Assembled a =
            assembleText(" " + QByteArray::fromStdString(m) + " " + operand + "\n", true);
        QVERIFY2(
            a.errors.isEmpty(), qPrintable(QString::fromStdString(m) + ": " + a.errors.join("; ")));
        QByteArray expected;
        // Page 0 means no prefix byte. A row with page $10 and opcode $3f is expected to start
        // with 10 3f.
        if (r.page)
            expected += char(r.page);
        expected += char(r.opcode);
        // Only prefix and opcode are compared here; the operand bytes are the business of
        // encodes().
        QVERIFY2(a.bytes.startsWith(expected),
            qPrintable(QString::fromStdString(m) + " " + operand + ": " + a.bytes.toHex(' ')));
    }
}

// No application object is created, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(EncodingTest)
#include "test_encoding.moc"
