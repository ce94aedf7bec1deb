/*
 * Checks the opcode table, its two lookups and the indexed and register operand codecs for the
 * 6809 and 6309 against values written out by hand. QTest runs each slot on its own, and a slot
 * with a _data partner once per row of that partner, with the columns passed by name. The table is
 * tested in both directions, from page and opcode to a row and from mnemonic and mode to the same
 * row, then walked whole to find duplicates and gaps. Post bytes, register codes and register
 * masks are likewise decoded and, for the most part, encoded again. The slots share no state, so
 * their order does not matter.
 */
#include <cpu/indexedmodes.h>
#include <cpu/instructiontable.h>

#include <QTest>

#include <set>
#include <tuple>

using namespace cpu;

// Lets the enum travel through QTest's columns, which hold values by meta type. The macro has to
// stand at global scope with the full name, outside namespace cpu.
Q_DECLARE_METATYPE(cpu::AddressingMode)

class InstructionTableTest : public QObject {
    Q_OBJECT

private slots:
    // Rows checked against the processors' published opcode maps and cycle
    // counts: every addressing mode and every page, the 6309 extras included.
    void publishedRows_data();
    // QTest finds the data function by adding _data to the slot's name, so the two must be renamed
    // together. The same holds for the other pairs below.
    void publishedRows();
    void everyRowIsFoundBothWays();
    void undefinedOpcodesDecodeToNothing_data();
    void undefinedOpcodesDecodeToNothing();
    void sixThreeOhNineRowsAreHiddenFromThe6809();
    void aliasesEncodeButNeverDecode_data();
    void aliasesEncodeButNeverDecode();
    void indexedPostBytes_data();
    void indexedPostBytes();
    void indexedPostBytesUnknownToThe6809_data();
    void indexedPostBytesUnknownToThe6809();
    void everyValidPostByteEncodesBackToItself();
    void indexedCycles_data();
    void indexedCycles();
    void pairRegisters();
    void registerLists_data();
    void registerLists();
};

void InstructionTableTest::publishedRows_data()
{
    QTest::addColumn<QString>("mnemonic");
    QTest::addColumn<AddressingMode>("mode");
    // The prefix byte that comes before the opcode: 0x10 or 0x11, or 0 when the instruction has
    // none.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("opcode");
    // Base counts only. For indexed rows the cost of the post byte's form comes on top, through
    // indexedExtraCycles.
    QTest::addColumn<int>("cycles6809");
    QTest::addColumn<int>("cycles6309");
    QTest::addColumn<bool>("only6309");
    // Whole instruction in bytes: prefix if present, opcode, and the fixed part of the operand.
    QTest::addColumn<int>("length");

    using M = AddressingMode;
    // Opcode 0x00 on page 0 is a real instruction, so a lookup cannot use zero to mean "no
    // opcode".
    QTest::newRow("neg direct") << "neg" << M::Direct << 0 << 0x00 << 6 << 5 << false << 2;
    QTest::newRow("jmp direct") << "jmp" << M::Direct << 0 << 0x0E << 3 << 2 << false << 2;
    QTest::newRow("nop") << "nop" << M::Inherent << 0 << 0x12 << 2 << 1 << false << 1;
    QTest::newRow("lbra") << "lbra" << M::Relative16 << 0 << 0x16 << 5 << 4 << false << 3;
    QTest::newRow("lbsr") << "lbsr" << M::Relative16 << 0 << 0x17 << 9 << 7 << false << 3;
    QTest::newRow("orcc") << "orcc" << M::Immediate8 << 0 << 0x1A << 3 << 2 << false << 2;
    QTest::newRow("exg") << "exg" << M::RegisterPair << 0 << 0x1E << 8 << 5 << false << 2;
    QTest::newRow("tfr") << "tfr" << M::RegisterPair << 0 << 0x1F << 6 << 4 << false << 2;
    QTest::newRow("bra") << "bra" << M::Relative8 << 0 << 0x20 << 3 << 3 << false << 2;
    QTest::newRow("ble") << "ble" << M::Relative8 << 0 << 0x2F << 3 << 3 << false << 2;
    // The length 2 covers the opcode and the post byte. Offset bytes that some post bytes call for
    // are not in it, since they depend on the operand and not on the row; indexedExtraBytes gives
    // them.
    QTest::newRow("leax") << "leax" << M::Indexed << 0 << 0x30 << 4 << 4 << false << 2;
    QTest::newRow("pshs") << "pshs" << M::RegisterList << 0 << 0x34 << 5 << 4 << false << 2;
    QTest::newRow("pulu") << "pulu" << M::RegisterList << 0 << 0x37 << 5 << 4 << false << 2;
    QTest::newRow("rts") << "rts" << M::Inherent << 0 << 0x39 << 5 << 4 << false << 1;
    QTest::newRow("abx") << "abx" << M::Inherent << 0 << 0x3A << 3 << 1 << false << 1;
    // The 6309 count is not always the lower one: cwai takes 22 against 20, and the swi rows also
    // cost two more.
    QTest::newRow("cwai") << "cwai" << M::Immediate8 << 0 << 0x3C << 20 << 22 << false << 2;
    QTest::newRow("mul") << "mul" << M::Inherent << 0 << 0x3D << 11 << 10 << false << 1;
    QTest::newRow("swi") << "swi" << M::Inherent << 0 << 0x3F << 19 << 21 << false << 1;
    QTest::newRow("nega") << "nega" << M::Inherent << 0 << 0x40 << 2 << 1 << false << 1;
    QTest::newRow("clrb") << "clrb" << M::Inherent << 0 << 0x5F << 2 << 1 << false << 1;
    QTest::newRow("inc indexed") << "inc" << M::Indexed << 0 << 0x6C << 6 << 6 << false << 2;
    QTest::newRow("jmp extended") << "jmp" << M::Extended << 0 << 0x7E << 4 << 3 << false << 3;
    QTest::newRow("clr extended") << "clr" << M::Extended << 0 << 0x7F << 7 << 6 << false << 3;
    QTest::newRow("lda immediate") << "lda" << M::Immediate8 << 0 << 0x86 << 2 << 2 << false << 2;
    QTest::newRow("cmpx immediate")
        << "cmpx" << M::Immediate16 << 0 << 0x8C << 4 << 3 << false << 3;
    QTest::newRow("bsr") << "bsr" << M::Relative8 << 0 << 0x8D << 7 << 6 << false << 2;
    QTest::newRow("ldx immediate") << "ldx" << M::Immediate16 << 0 << 0x8E << 3 << 3 << false << 3;
    QTest::newRow("sta direct") << "sta" << M::Direct << 0 << 0x97 << 4 << 3 << false << 2;
    QTest::newRow("jsr direct") << "jsr" << M::Direct << 0 << 0x9D << 7 << 6 << false << 2;
    QTest::newRow("adda indexed") << "adda" << M::Indexed << 0 << 0xAB << 4 << 4 << false << 2;
    QTest::newRow("jsr extended") << "jsr" << M::Extended << 0 << 0xBD << 8 << 7 << false << 3;
    QTest::newRow("stx extended") << "stx" << M::Extended << 0 << 0xBF << 6 << 5 << false << 3;
    QTest::newRow("addd immediate")
        << "addd" << M::Immediate16 << 0 << 0xC3 << 4 << 3 << false << 3;
    QTest::newRow("ldd immediate") << "ldd" << M::Immediate16 << 0 << 0xCC << 3 << 3 << false << 3;
    QTest::newRow("std direct") << "std" << M::Direct << 0 << 0xDD << 5 << 4 << false << 2;
    QTest::newRow("ldu indexed") << "ldu" << M::Indexed << 0 << 0xEE << 5 << 5 << false << 2;
    QTest::newRow("stu extended") << "stu" << M::Extended << 0 << 0xFF << 6 << 5 << false << 3;
    // The long branches on page 0x10 take 4 bytes, prefix, opcode and a 16-bit offset, where lbra
    // and lbsr on page 0 take 3 with the same mode. Length therefore needs the page as well as the
    // mode.
    QTest::newRow("lbrn") << "lbrn" << M::Relative16 << 0x10 << 0x21 << 5 << 5 << false << 4;
    QTest::newRow("lbeq") << "lbeq" << M::Relative16 << 0x10 << 0x27 << 5 << 5 << false << 4;
    QTest::newRow("swi2") << "swi2" << M::Inherent << 0x10 << 0x3F << 20 << 22 << false << 2;
    QTest::newRow("cmpd immediate")
        << "cmpd" << M::Immediate16 << 0x10 << 0x83 << 5 << 4 << false << 4;
    QTest::newRow("ldy immediate")
        << "ldy" << M::Immediate16 << 0x10 << 0x8E << 4 << 4 << false << 4;
    QTest::newRow("sty direct") << "sty" << M::Direct << 0x10 << 0x9F << 6 << 5 << false << 3;
    QTest::newRow("cmpy indexed") << "cmpy" << M::Indexed << 0x10 << 0xAC << 7 << 6 << false << 3;
    QTest::newRow("lds immediate")
        << "lds" << M::Immediate16 << 0x10 << 0xCE << 4 << 4 << false << 4;
    QTest::newRow("sts extended") << "sts" << M::Extended << 0x10 << 0xFF << 7 << 6 << false << 4;
    QTest::newRow("swi3") << "swi3" << M::Inherent << 0x11 << 0x3F << 20 << 22 << false << 2;
    QTest::newRow("cmpu immediate")
        << "cmpu" << M::Immediate16 << 0x11 << 0x83 << 5 << 4 << false << 4;
    QTest::newRow("cmps extended") << "cmps" << M::Extended << 0x11 << 0xBC << 8 << 6 << false << 4;

    // The 6309's additions.
    QTest::newRow("oim direct") << "oim" << M::MemoryImmediateDirect << 0 << 0x01 << 6 << 6 << true
                                << 3;
    // The memory-immediate modes carry an immediate byte besides the address: opcode, immediate
    // and post byte make 3 here, and the extended form below makes 4 with its two address bytes.
    QTest::newRow("aim indexed") << "aim" << M::MemoryImmediateIndexed << 0 << 0x62 << 7 << 7
                                 << true << 3;
    QTest::newRow("eim extended") << "eim" << M::MemoryImmediateExtended << 0 << 0x75 << 7 << 7
                                  << true << 4;
    QTest::newRow("tim direct") << "tim" << M::MemoryImmediateDirect << 0 << 0x0B << 4 << 4 << true
                                << 3;
    QTest::newRow("sexw") << "sexw" << M::Inherent << 0 << 0x14 << 4 << 4 << true << 1;
    // A 32-bit immediate gives the longest row listed here, 1 opcode byte and 4 data bytes. The
    // other ldq rows sit on page 0x10, so one mnemonic can span pages.
    QTest::newRow("ldq immediate") << "ldq" << M::Immediate32 << 0 << 0xCD << 5 << 5 << true << 5;
    QTest::newRow("addr") << "addr" << M::RegisterPair << 0x10 << 0x30 << 4 << 4 << true << 3;
    QTest::newRow("cmpr") << "cmpr" << M::RegisterPair << 0x10 << 0x37 << 4 << 4 << true << 3;
    QTest::newRow("pshsw") << "pshsw" << M::Inherent << 0x10 << 0x38 << 6 << 6 << true << 2;
    QTest::newRow("negd") << "negd" << M::Inherent << 0x10 << 0x40 << 3 << 2 << true << 2;
    QTest::newRow("clrw") << "clrw" << M::Inherent << 0x10 << 0x5F << 3 << 2 << true << 2;
    QTest::newRow("subw immediate")
        << "subw" << M::Immediate16 << 0x10 << 0x80 << 5 << 4 << true << 4;
    QTest::newRow("ldw immediate")
        << "ldw" << M::Immediate16 << 0x10 << 0x86 << 4 << 4 << true << 4;
    QTest::newRow("stw direct") << "stw" << M::Direct << 0x10 << 0x97 << 6 << 5 << true << 3;
    QTest::newRow("ord indexed") << "ord" << M::Indexed << 0x10 << 0xAA << 7 << 6 << true << 3;
    QTest::newRow("ldq direct") << "ldq" << M::Direct << 0x10 << 0xDC << 8 << 7 << true << 3;
    QTest::newRow("stq extended") << "stq" << M::Extended << 0x10 << 0xFD << 9 << 8 << true << 4;
    // BitDirect has two operand bytes, one choosing register and bits and one holding the direct
    // address, so with the prefix and opcode the length is 4.
    QTest::newRow("band") << "band" << M::BitDirect << 0x11 << 0x30 << 7 << 6 << true << 4;
    QTest::newRow("stbt") << "stbt" << M::BitDirect << 0x11 << 0x37 << 8 << 7 << true << 4;
    // The four tfm rows share a mnemonic and differ only in mode and opcode. The mode has to be
    // part of the lookup key, or three of them could not be reached by name.
    QTest::newRow("tfm r+,r+") << "tfm" << M::TransferIncrementBoth << 0x11 << 0x38 << 6 << 6
                               << true << 3;
    QTest::newRow("tfm r-,r-") << "tfm" << M::TransferDecrementBoth << 0x11 << 0x39 << 6 << 6
                               << true << 3;
    QTest::newRow("tfm r+,r") << "tfm" << M::TransferIncrementSource << 0x11 << 0x3A << 6 << 6
                              << true << 3;
    QTest::newRow("tfm r,r+") << "tfm" << M::TransferIncrementDestination << 0x11 << 0x3B << 6 << 6
                              << true << 3;
    QTest::newRow("bitmd") << "bitmd" << M::Immediate8 << 0x11 << 0x3C << 4 << 4 << true << 3;
    QTest::newRow("ldmd") << "ldmd" << M::Immediate8 << 0x11 << 0x3D << 5 << 5 << true << 3;
    QTest::newRow("come") << "come" << M::Inherent << 0x11 << 0x43 << 3 << 2 << true << 2;
    QTest::newRow("tstf") << "tstf" << M::Inherent << 0x11 << 0x5D << 3 << 2 << true << 2;
    QTest::newRow("sube immediate")
        << "sube" << M::Immediate8 << 0x11 << 0x80 << 3 << 3 << true << 3;
    // The divisor's width sets the mode: divd takes an 8-bit immediate and is 3 bytes long, divq a
    // 16-bit one and is 4.
    QTest::newRow("divd immediate")
        << "divd" << M::Immediate8 << 0x11 << 0x8D << 25 << 25 << true << 3;
    QTest::newRow("divq immediate")
        << "divq" << M::Immediate16 << 0x11 << 0x8E << 34 << 34 << true << 4;
    QTest::newRow("muld extended")
        << "muld" << M::Extended << 0x11 << 0xBF << 31 << 30 << true << 4;
    QTest::newRow("ste direct") << "ste" << M::Direct << 0x11 << 0x97 << 5 << 4 << true << 3;
    QTest::newRow("ldf indexed") << "ldf" << M::Indexed << 0x11 << 0xE6 << 5 << 5 << true << 3;
    QTest::newRow("addf extended") << "addf" << M::Extended << 0x11 << 0xFB << 6 << 5 << true << 4;
}

// Fetches one expected row, finds it by opcode, compares its fields, then finds it again by name.
void InstructionTableTest::publishedRows()
{
    QFETCH(QString, mnemonic);
    QFETCH(AddressingMode, mode);
    QFETCH(int, page);
    QFETCH(int, opcode);
    QFETCH(int, cycles6809);
    QFETCH(int, cycles6309);
    QFETCH(bool, only6309);
    QFETCH(int, length);

    // Looked up as a 6309, which knows the 6809's rows and its own, so one call serves both halves
    // of the data.
    const Instruction* row = findOpcode(page, opcode, Cpu::H6309);
    // QVERIFY leaves the slot on failure, so the lines below never dereference a null row.
    QVERIFY(row);
    // The size is passed along because a string view need not end in a null character.
    QCOMPARE(QString::fromLatin1(row->mnemonic.data(), row->mnemonic.size()), mnemonic);
    QCOMPARE(row->mode, mode);
    QCOMPARE(int(row->cycles6809), cycles6809);
    QCOMPARE(int(row->cycles6309), cycles6309);
    QCOMPARE(row->only6309, only6309);
    // For cmpd immediate this is 2 bytes of prefix and opcode plus 2 of operand, giving 4.
    QCOMPARE(opcodeLength(*row) + operandLength(row->mode), length);
    // The upper-case spelling must reach the same row, so the name lookup ignores case. Pointers
    // are compared, which means both lookups must return the very same table entry and not an
    // equal copy.
    QCOMPARE(findInstruction(mnemonic.toUpper().toStdString(), mode), row);
}

// Walks the table itself, so a newly added row is covered without new test data. It catches
// clashes and unreachable rows; the counts at the end catch rows that are absent, which the walk
// cannot notice.
void InstructionTableTest::everyRowIsFoundBothWays()
{
    std::set<std::tuple<int, int>> opcodes;
    std::set<std::tuple<std::string_view, AddressingMode>> spellings;
    for (const Instruction& row : instructionTable()) {
        // insert reports false in second when the key is already there. Mnemonic and mode together
        // must be unique, aliases included, or the name lookup could return only one of the two
        // rows.
        QVERIFY2(spellings.insert({row.mnemonic, row.mode}).second, row.mnemonic.data());
        // An alias repeats the page and opcode of its main row, so it is left out of the
        // uniqueness check and of the opcode lookup, which answers with the main row.
        if (!row.alias) {
            QVERIFY2(opcodes.insert({row.page, row.opcode}).second, row.mnemonic.data());
            // No processor is named here, so the default has to admit the 6309's rows, which are
            // part of this walk. The address of row is compared, hence the loop must bind by
            // reference.
            QCOMPARE(findOpcode(row.page, row.opcode), &row);
        }
        QCOMPARE(findInstruction(row.mnemonic, row.mode), &row);
    }
    // The published maps: 221 + 38 + 9 opcodes on the 6809, 14 + 80 + 74 more on the 6309.
    int count6809 = 0;
    int count6309 = 0;
    for (int page : {0x00, 0x10, 0x11}) {
        for (int opcode = 0; opcode < 256; ++opcode) {
            // The comparison yields 0 or 1, so each sum counts the opcodes that decode out of the
            // 768 combinations of page and opcode.
            count6809 += findOpcode(page, opcode, Cpu::M6809) != nullptr;
            count6309 += findOpcode(page, opcode, Cpu::H6309) != nullptr;
        }
    }
    QCOMPARE(count6809, 268);
    // The 6309 keeps the 6809's opcodes and adds its own, so the total is 436 and not 168. Adding
    // or removing a non-alias row changes these sums.
    QCOMPARE(count6309, 268 + 168);
}

void InstructionTableTest::undefinedOpcodesDecodeToNothing_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("opcode");
    // 0x10 only selects a page. Taken as an opcode on page 0 it must give nothing, so a decoder
    // has to handle the prefix before it looks up.
    QTest::newRow("the page 0x10 prefix itself") << 0 << 0x10;
    QTest::newRow("15") << 0 << 0x15;
    QTest::newRow("3E") << 0 << 0x3E;
    // jmp is 0x0E direct and 0x7E extended; 0x4E is where the same column's accumulator form would
    // fall.
    QTest::newRow("jmp has no accumulator form") << 0 << 0x4E;
    // sta direct is 0x97, and 0x87 is the place an immediate form would have. A store has no use
    // for an immediate operand, so the slot stays empty.
    QTest::newRow("sta has no immediate form") << 0 << 0x87;
    QTest::newRow("stu has no immediate form") << 0 << 0xCF;
    // lbra has its own opcode 0x16 on page 0, so the long branches of page 0x10 begin with lbrn at
    // 0x21.
    QTest::newRow("10 20 is not lbra") << 0x10 << 0x20;
    QTest::newRow("10 87") << 0x10 << 0x87;
    QTest::newRow("11 20") << 0x11 << 0x20;
    QTest::newRow("11 C3") << 0x11 << 0xC3;
    // Opcode 0x12 is nop on page 0. An unknown page must give null and not fall back to the page
    // without a prefix.
    QTest::newRow("no other page") << 0x12 << 0x12;
}

void InstructionTableTest::undefinedOpcodesDecodeToNothing()
{
    QFETCH(int, page);
    QFETCH(int, opcode);
    // The 6309 has the larger opcode set, so it is the stricter processor to ask.
    QVERIFY(!findOpcode(page, opcode, Cpu::H6309));
}

// Tries the filter from both sides: oim and one tfm form vanish for the 6809, while oim is still
// there for the 6309.
void InstructionTableTest::sixThreeOhNineRowsAreHiddenFromThe6809()
{
    QVERIFY(!findOpcode(0, 0x01, Cpu::M6809));
    QVERIFY(!findOpcode(0x11, 0x38, Cpu::M6809));
    QVERIFY(findOpcode(0, 0x01, Cpu::H6309));
    // ldy immediate is a 6809 instruction with a prefix. It shows that the filter goes by the
    // row's only6309 flag and not by the page.
    QVERIFY(findOpcode(0x10, 0x8E, Cpu::M6809));
}

void InstructionTableTest::aliasesEncodeButNeverDecode_data()
{
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("main");
    QTest::addColumn<AddressingMode>("mode");
    QTest::newRow("lsl") << "lsl"
                         << "asl" << AddressingMode::Extended;
    QTest::newRow("lsla") << "lsla"
                          << "asla" << AddressingMode::Inherent;
    QTest::newRow("bhs") << "bhs"
                         << "bcc" << AddressingMode::Relative8;
    QTest::newRow("lblo") << "lblo"
                          << "lbcs" << AddressingMode::Relative16;
    // This pair is on the 6309's side of the table. Name lookup takes no processor here, so it
    // finds such rows without asking which chip is meant.
    QTest::newRow("lsld") << "lsld"
                          << "asld" << AddressingMode::Inherent;
}

// Assembling either spelling must give the same bytes, and disassembling those bytes must give the
// main spelling. Returning the alias would break the decode half even though its opcode is right.
void InstructionTableTest::aliasesEncodeButNeverDecode()
{
    QFETCH(QString, alias);
    QFETCH(QString, main);
    QFETCH(AddressingMode, mode);
    const Instruction* aliasRow = findInstruction(alias.toStdString(), mode);
    const Instruction* mainRow = findInstruction(main.toStdString(), mode);
    QVERIFY(aliasRow && mainRow);
    QVERIFY(aliasRow->alias);
    QCOMPARE(aliasRow->opcode, mainRow->opcode);
    QCOMPARE(aliasRow->page, mainRow->page);
    // Compares addresses, since the two rows have equal page and opcode and only identity tells
    // which one was returned.
    QCOMPARE(findOpcode(aliasRow->page, aliasRow->opcode), mainRow);
}

// These must come before the first addColumn or QFETCH that uses the types, because the templates
// need the meta type when they are instantiated.
Q_DECLARE_METATYPE(cpu::IndexForm)
Q_DECLARE_METATYPE(cpu::IndexBase)

void InstructionTableTest::indexedPostBytes_data()
{
    // With bit 7 clear, the low five bits are a signed offset. With bit 7 set, bit 4 normally
    // means indirect and the low four bits pick the form. Bits 5 and 6 name X, Y, U or S in both
    // cases. So 0xD1, binary 1 10 1 0001, is U, indirect, increment by two: [,u++].
    QTest::addColumn<int>("postByte");
    QTest::addColumn<IndexForm>("form");
    QTest::addColumn<IndexBase>("base");
    QTest::addColumn<bool>("indirect");
    // The offset held in the post byte itself, signed, and 0 for the other forms. Offsets in
    // following bytes are not decoded; extraBytes tells how many such bytes there are.
    QTest::addColumn<int>("offset5");
    QTest::addColumn<int>("extraBytes");
    using F = IndexForm;
    using B = IndexBase;
    QTest::newRow("0,x five-bit") << 0x00 << F::Offset5 << B::X << false << 0 << 0;
    QTest::newRow("15,y") << 0x2F << F::Offset5 << B::Y << false << 15 << 0;
    // Binary 0 10 10000: the register bits give U, and the five bits 10000 are -16 in two's
    // complement, the lowest value. In 0x7F the five ones give -1.
    QTest::newRow("-16,u") << 0x50 << F::Offset5 << B::U << false << -16 << 0;
    QTest::newRow("-1,s") << 0x7F << F::Offset5 << B::S << false << -1 << 0;
    QTest::newRow(",x+") << 0x80 << F::Increment1 << B::X << false << 0 << 0;
    QTest::newRow(",y++") << 0xA1 << F::Increment2 << B::Y << false << 0 << 0;
    QTest::newRow("[,u++]") << 0xD1 << F::Increment2 << B::U << true << 0 << 0;
    QTest::newRow(",-s") << 0xE2 << F::Decrement1 << B::S << false << 0 << 0;
    QTest::newRow("[,--x]") << 0x93 << F::Decrement2 << B::X << true << 0 << 0;
    QTest::newRow(",x") << 0x84 << F::NoOffset << B::X << false << 0 << 0;
    QTest::newRow("[,s]") << 0xF4 << F::NoOffset << B::S << true << 0 << 0;
    QTest::newRow("b,y") << 0xA5 << F::AccumulatorB << B::Y << false << 0 << 0;
    QTest::newRow("a,x") << 0x86 << F::AccumulatorA << B::X << false << 0 << 0;
    QTest::newRow("e,x") << 0x87 << F::AccumulatorE << B::X << false << 0 << 0;
    QTest::newRow("n8,u") << 0xC8 << F::Offset8 << B::U << false << 0 << 1;
    QTest::newRow("[n16,x]") << 0x99 << F::Offset16 << B::X << true << 0 << 2;
    QTest::newRow("f,y") << 0xAA << F::AccumulatorF << B::Y << false << 0 << 0;
    QTest::newRow("d,s") << 0xEB << F::AccumulatorD << B::S << false << 0 << 0;
    QTest::newRow("n8,pcr") << 0x8C << F::Offset8 << B::PC << false << 0 << 1;
    // 0xBD is 1 01 1 1101. The form 1101 is PC-relative with a 16-bit offset, so the register bits
    // 01 must not turn the base into Y.
    QTest::newRow("[n16,pcr] with a y bit set") << 0xBD << F::Offset16 << B::PC << true << 0 << 2;
    QTest::newRow("w,u") << 0xCE << F::AccumulatorW << B::U << false << 0 << 0;
    // An indirect plain address, so there is no base register. The two extra bytes are the address
    // itself.
    QTest::newRow("[n]") << 0x9F << F::Extended << B::None << true << 0 << 2;
    // The W forms break the usual pattern. Direct ones end in 1111 (8F, AF, CF, EF) and indirect
    // ones are 90, B0, D0 and F0. Bits 5 and 6 no longer name a register but choose no offset,
    // 16-bit offset, increment or decrement, in that order.
    QTest::newRow(",w") << 0x8F << F::NoOffset << B::W << false << 0 << 0;
    QTest::newRow("[,w]") << 0x90 << F::NoOffset << B::W << true << 0 << 0;
    QTest::newRow("n16,w") << 0xAF << F::Offset16 << B::W << false << 0 << 2;
    QTest::newRow("[n16,w]") << 0xB0 << F::Offset16 << B::W << true << 0 << 2;
    QTest::newRow(",w++") << 0xCF << F::Increment2 << B::W << false << 0 << 0;
    QTest::newRow("[,w++]") << 0xD0 << F::Increment2 << B::W << true << 0 << 0;
    QTest::newRow(",--w") << 0xEF << F::Decrement2 << B::W << false << 0 << 0;
    QTest::newRow("[,--w]") << 0xF0 << F::Decrement2 << B::W << true << 0 << 0;
}

void InstructionTableTest::indexedPostBytes()
{
    QFETCH(int, postByte);
    QFETCH(IndexForm, form);
    QFETCH(IndexBase, base);
    QFETCH(bool, indirect);
    QFETCH(int, offset5);
    QFETCH(int, extraBytes);
    const auto mode = decodeIndexedPostByte(postByte, Cpu::H6309);
    // The result is an optional, and leaving here on failure keeps the reads below from touching
    // an empty one.
    QVERIFY(mode);
    QCOMPARE(mode->form, form);
    QCOMPARE(mode->base, base);
    QCOMPARE(mode->indirect, indirect);
    QCOMPARE(mode->offset5, offset5);
    QCOMPARE(indexedExtraBytes(mode->form), extraBytes);
}

void InstructionTableTest::indexedPostBytesUnknownToThe6809_data()
{
    QTest::addColumn<int>("postByte");
    // Tells apart bytes the 6309 gave a meaning to from those that neither processor accepts.
    QTest::addColumn<bool>("valid6309");
    // By the regular pattern 0x90 would be an indirect increment by one, which the 6809 lacks. The
    // 6309 reuses the byte for W, so the decoder must test the processor before it applies the
    // pattern.
    QTest::newRow("[,x+] (the 6309's [,w])") << 0x90 << true;
    // 0xB2 is an indirect decrement by one. Unlike 0x90 its low four bits are 0010, which is not a
    // W form, so it stays invalid on both.
    QTest::newRow("[,-y]") << 0xB2 << false;
    QTest::newRow("e,x") << 0x87 << true;
    QTest::newRow("w,s") << 0xEE << true;
    QTest::newRow(",w") << 0x8F << true;
    // The extended indirect form is accepted only with register bits 00. 0xBF has 01 there.
    QTest::newRow("1RR11111 other than 9F") << 0xBF << false;
}

void InstructionTableTest::indexedPostBytesUnknownToThe6809()
{
    QFETCH(int, postByte);
    QFETCH(bool, valid6309);
    QVERIFY(!decodeIndexedPostByte(postByte, Cpu::M6809));
    QCOMPARE(decodeIndexedPostByte(postByte, Cpu::H6309).has_value(), valid6309);
}

// Decodes and re-encodes the full byte range. This also demands that the decoded mode keeps enough
// detail: 0x00 and 0x84 both address X with no displacement, yet each has to come back as itself,
// which is why the five-bit zero and the no-offset form are distinct.
void InstructionTableTest::everyValidPostByteEncodesBackToItself()
{
    for (int postByte = 0; postByte < 256; ++postByte) {
        const auto mode = decodeIndexedPostByte(postByte, Cpu::H6309);
        // A byte that decodes to nothing has no mode to encode. Which bytes those should be is
        // tested by the slots above.
        if (!mode)
            continue;
        const auto encoded = encodeIndexedPostByte(*mode);
        QVERIFY2(encoded, qPrintable(QString::number(postByte, 16)));
        // The PC-relative forms ignore the register bits; the encoder writes them as zero.
        const int expected = mode->base == IndexBase::PC ? (postByte & 0x9F) : postByte;
        // For example 0xBD comes back as 0x9D, because the mask 0x9F clears bits 5 and 6. Other
        // bytes must match exactly.
        QCOMPARE(int(*encoded), expected);
    }
}

void InstructionTableTest::indexedCycles_data()
{
    QTest::addColumn<int>("postByte");
    // Cycles added to the instruction's base count. adda indexed has 4, so with ,x++ it takes 4 +
    // 3 = 7.
    QTest::addColumn<int>("cycles6809");
    QTest::newRow("5-bit") << 0x01 << 1;
    QTest::newRow(",x") << 0x84 << 0;
    // Indirection adds 3 to the direct form's cost in these rows: 0 becomes 3 for ,x, 3 becomes 6
    // for ,x++ and 5 becomes 8 for n16,pcr.
    QTest::newRow("[,x]") << 0x94 << 3;
    QTest::newRow(",x++") << 0x81 << 3;
    QTest::newRow("[,x++]") << 0x91 << 6;
    QTest::newRow("n16,x") << 0x89 << 4;
    QTest::newRow("d,x") << 0x8B << 4;
    QTest::newRow("n16,pcr") << 0x8D << 5;
    QTest::newRow("[n16,pcr]") << 0x9D << 8;
    QTest::newRow("[n]") << 0x9F << 5;
}

void InstructionTableTest::indexedCycles()
{
    QFETCH(int, postByte);
    QFETCH(int, cycles6809);
    // The decoded mode is dereferenced directly, so each post byte in the data has to be valid on
    // the 6809.
    QCOMPARE(
        indexedExtraCycles(*decodeIndexedPostByte(postByte, Cpu::M6809), Cpu::M6809), cycles6809);
}

void InstructionTableTest::pairRegisters()
{
    // The position in the array is the four-bit register code. Codes 12 and 13 both read as "0",
    // so the names cannot be mapped back one to one.
    const char* names[] = {
        "d", "x", "y", "u", "s", "pc", "w", "v", "a", "b", "cc", "dp", "0", "0", "e", "f"};
    for (int code = 0; code < 16; ++code) {
        QCOMPARE(pairRegisterName(code, Cpu::H6309), std::string_view(names[code]));
        // The 6809 knows codes 0 to 5 and 8 to 11. For the rest its name must be empty, which is
        // how an unknown register is reported.
        const bool on6809 = code <= 5 || (code >= 8 && code <= 11);
        QCOMPARE(pairRegisterName(code, Cpu::M6809).empty(), !on6809);
    }
    // The reverse lookup ignores case. It also takes "z" for the zero register and answers with
    // 12, the lower of its two codes.
    QCOMPARE(pairRegisterCode("DP"), 11);
    QCOMPARE(pairRegisterCode("z"), 12);
    // pcr belongs to indexed operands and is no register of a pair, so it gives -1, the value for
    // no match.
    QCOMPARE(pairRegisterCode("pcr"), -1);
    // Bit instructions number their registers separately: B is 2 here but 9 in a pair, and 3 has
    // no register. The two sets of codes must not be mixed.
    QCOMPARE(bitRegisterCode("B"), 2);
    QVERIFY(bitRegisterName(3).empty());
}

void InstructionTableTest::registerLists_data()
{
    // One bit per register, in the order of the text from bit 0 for cc to bit 7 for pc.
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("userStack");
    QTest::addColumn<QString>("text");
    QTest::newRow("all, system stack") << 0xFF << false << "cc,a,b,dp,x,y,u,pc";
    // Bit 6 means the other stack pointer: u when the system stack is used, s when it is the user
    // stack. The same mask therefore gives different text.
    QTest::newRow("all, user stack") << 0xFF << true << "cc,a,b,dp,x,y,s,pc";
    QTest::newRow("one") << 0x20 << false << "y";
    QTest::newRow("none") << 0x00 << false << "";
}

// Turns the mask into text, then rebuilds the mask from the names in that text, so both directions
// must agree on the order of bits and on the meaning of bit 6.
void InstructionTableTest::registerLists()
{
    QFETCH(int, mask);
    QFETCH(bool, userStack);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(registerListText(mask, userStack)), text);
    int encoded = 0;
    // Splitting an empty string would yield one empty name. Skipping empty parts makes the mask 0
    // row go through the loop zero times and stay 0.
    for (const QString& name : text.split(',', Qt::SkipEmptyParts))
        encoded |= registerListBit(name.toUpper().toStdString(), userStack);
    QCOMPARE(encoded, mask);
    // d is shorthand for a and b, so one name sets two bits: 0x02 | 0x04. The text direction lists
    // a and b separately.
    QCOMPARE(int(registerListBit("d", userStack)), 0x06);
    // A stack pointer cannot be pushed on its own stack, so its name has no bit there and gives 0.
    QCOMPARE(int(registerListBit(userStack ? "u" : "s", userStack)), 0);
}

// Runs the slots without creating an application object, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(InstructionTableTest)
#include "test_instructiontable.moc"
