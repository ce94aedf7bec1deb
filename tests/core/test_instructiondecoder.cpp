/*
 * Checks the 6809 and 6309 decoder by feeding it hex strings and comparing the text, length and
 * validity it gives back. The tables of rows cover instructions that must decode, byte sequences
 * that must not, and branch targets shown by label. A last test sweeps the opcode pages and takes
 * each decoded result back to the instruction table that it came from. The common rule is that
 * decoded text must assemble to the same bytes again, which is why some operands carry a size mark
 * and some byte patterns are refused.
 */
#include <core/disasm/instructiondecoder.h>
#include <cpu/indexedmodes.h>

#include <QTest>

#include <vector>

using cpu::Cpu;

// QTest keeps row values in a QVariant, so the enum has to be a known metatype before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(cpu::Cpu)

namespace {

// fromHex reads two digits as one byte and skips characters that are not hex digits, so a typing
// slip in a row shortens the bytes instead of failing.
QByteArray bytesOf(const QString& hex)
{
    return QByteArray::fromHex(hex.toLatin1());
}

// The address is that of the first byte. Relative operands depend on it, so the $C000 default is
// built into the expected targets of the rows.
DecodedInstruction decodeHex(const QString& hex, Cpu cpu, quint16 address = 0xC000)
{
    const QByteArray bytes = bytesOf(hex);
    return decodeInstruction(
        reinterpret_cast<const quint8*>(bytes.constData()), bytes.size(), address, cpu);
}

} // namespace

class InstructionDecoderTest : public QObject {
    Q_OBJECT

private slots:
    // Instructions as the processors' opcode maps give them, at $C000.
    void decodes_data();
    void decodes();
    void noInstruction_data();
    void noInstruction();
    void targetsUseTheirLabels_data();
    void targetsUseTheirLabels();
    void everyDecodedInstructionEncodesFromItsRow();
};

// Each row gives the bytes, the processor and the text expected for them. The processor matters
// even for shared opcodes: 1f81 is tfr a,x on the 6309 and no instruction on the 6809.
void InstructionDecoderTest::decodes_data()
{
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<Cpu>("cpu");
    QTest::addColumn<QString>("mnemonic");
    QTest::addColumn<QString>("operand");

    const Cpu m = Cpu::M6809;
    const Cpu h = Cpu::H6309;
    QTest::newRow("inherent") << "12" << m << "nop"
                              << "";
    QTest::newRow("immediate 8") << "861f" << m << "lda"
                                 << "#$1F";
    QTest::newRow("immediate 16") << "8ec000" << m << "ldx"
                                  << "#$C000";
    QTest::newRow("direct") << "9640" << m << "lda"
                            << "<$40";
    QTest::newRow("extended") << "b61234" << m << "lda"
                              << "$1234";
    // The address would also fit direct mode, which is one byte shorter. The ">" makes an
    // assembler keep the three bytes.
    QTest::newRow("extended in the first page is forced") << "b60012" << m << "lda"
                                                          << ">$0012";
    QTest::newRow("jump") << "7ec000" << m << "jmp"
                          << "$C000";
    // Offsets count from the end of the instruction: $C002 plus $FE, which is -2, gives $C000. In
    // the next row $C002 plus $7F gives $C081.
    QTest::newRow("relative 8 backwards") << "20fe" << m << "bra"
                                          << "$C000";
    QTest::newRow("relative 8 forwards") << "267f" << m << "bne"
                                         << "$C081";
    // Three bytes long, so the base is $C003, and $FFFD is -3. With a prefix, as in lbeq below,
    // the instruction has four bytes and the base is $C004.
    QTest::newRow("relative 16") << "16fffd" << m << "lbra"
                                 << "$C000";
    QTest::newRow("lbsr") << "17fffd" << m << "lbsr"
                          << "$C000";
    QTest::newRow("page 0x10 relative 16") << "10270000" << m << "lbeq"
                                           << "$C004";
    QTest::newRow("page 0x10 immediate") << "10831234" << m << "cmpd"
                                         << "#$1234";
    QTest::newRow("page 0x10 indexed") << "10ae84" << m << "ldy"
                                       << ",x";
    QTest::newRow("page 0x10 inherent") << "103f" << m << "swi2"
                                        << "";
    QTest::newRow("page 0x11 immediate") << "118c0010" << m << "cmps"
                                         << "#$0010";
    QTest::newRow("page 0x11 extended") << "11b3c000" << m << "cmpu"
                                        << "$C000";
    // The high half of the post-byte names the source and the low half the destination: 8 is a, 9
    // is b.
    QTest::newRow("tfr") << "1f89" << m << "tfr"
                         << "a,b";
    QTest::newRow("exg") << "1e12" << m << "exg"
                         << "x,y";
    // Bit 6 of the list means the other stack pointer: u for pshs, as here, and s for pulu, as in
    // the next row.
    QTest::newRow("pshs all") << "34ff" << m << "pshs"
                              << "cc,a,b,dp,x,y,u,pc";
    QTest::newRow("pulu names s") << "3740" << m << "pulu"
                                  << "s";
    QTest::newRow(",x") << "a684" << m << "lda"
                        << ",x";
    // With the top bit clear the low five bits are a signed offset: $1F is -1, and $6F in the next
    // row is 15 on s. The range is -16 to 15.
    QTest::newRow("5-bit negative") << "a61f" << m << "lda"
                                    << "-1,x";
    QTest::newRow("5-bit positive on s") << "a66f" << m << "lda"
                                         << "15,s";
    // An offset of 5 fits the post-byte itself, so without the "<" it could be assembled one byte
    // shorter. An offset of 64 further down needs its own byte and gets no mark.
    QTest::newRow("8-bit that fits 5 bits is forced") << "a68805" << m << "lda"
                                                      << "<5,x";
    QTest::newRow("8-bit zero is forced") << "a6a800" << m << "lda"
                                          << "<0,y";
    QTest::newRow("8-bit") << "a6c840" << m << "lda"
                           << "64,u";
    // $FF80 is -128, the lowest value that fits 8 bits, so ">" keeps the 16-bit form. $FED4 below
    // is -300, shown as -$012C, and needs no mark.
    QTest::newRow("16-bit that fits 8 bits is forced") << "a689ff80" << m << "lda"
                                                       << ">-128,x";
    QTest::newRow("16-bit") << "a6891234" << m << "lda"
                            << "$1234,x";
    QTest::newRow("16-bit negative") << "a689fed4" << m << "lda"
                                     << "-$012C,x";
    QTest::newRow(",u+") << "a6c0" << m << "lda"
                         << ",u+";
    QTest::newRow(",y++") << "a6a1" << m << "lda"
                          << ",y++";
    QTest::newRow(",-s") << "a6e2" << m << "lda"
                         << ",-s";
    QTest::newRow(",--x") << "a683" << m << "lda"
                          << ",--x";
    QTest::newRow("b,x") << "a685" << m << "lda"
                         << "b,x";
    QTest::newRow("a,y") << "a6a6" << m << "lda"
                         << "a,y";
    QTest::newRow("d,u") << "a6cb" << m << "lda"
                         << "d,u";
    QTest::newRow("[,x]") << "a694" << m << "lda"
                          << "[,x]";
    QTest::newRow("[,s++]") << "a6f1" << m << "lda"
                            << "[,s++]";
    QTest::newRow("[,--y]") << "a6b3" << m << "lda"
                            << "[,--y]";
    // Unmarked, an offset of zero could shrink to [,x] and lose its byte. The next row's 16 stays
    // plain.
    QTest::newRow("[8-bit zero] is forced") << "a69800" << m << "lda"
                                            << "[<0,x]";
    QTest::newRow("[8-bit]") << "a69810" << m << "lda"
                             << "[16,x]";
    QTest::newRow("[16-bit that fits 8 bits] is forced") << "a6990010" << m << "lda"
                                                         << "[>16,x]";
    QTest::newRow("[b,u]") << "a6d5" << m << "lda"
                           << "[b,u]";
    // The operand shows the target, not the offset: three bytes from $C000 give $C003, plus 2 is
    // $C005. In the 16-bit row the base is $C004, and $FFFB, which is -5, leads to $BFFF.
    QTest::newRow("8-bit pcr") << "a68c02" << m << "lda"
                               << "<$C005,pcr";
    QTest::newRow("16-bit pcr") << "a68dfffb" << m << "lda"
                                << ">$BFFF,pcr";
    QTest::newRow("[16-bit pcr]") << "a69d0000" << m << "lda"
                                  << "[>$C004,pcr]";
    QTest::newRow("[n]") << "ad9ffffe" << m << "jsr"
                         << "[$FFFE]";
    QTest::newRow("leax pcr") << "308c00" << m << "leax"
                              << "<$C003,pcr";
    QTest::newRow("lds immediate") << "10ce7f00" << m << "lds"
                                   << "#$7F00";

    QTest::newRow("oim direct") << "018040" << h << "oim"
                                << "#$80,<$40";
    // The immediate byte comes before the indexed post-byte. The two commas in the text are the
    // separator and the start of ",x", an operand without offset.
    QTest::newRow("aim indexed") << "620184" << h << "aim"
                                 << "#$01,,x";
    QTest::newRow("aim 16-bit indexed") << "6201891234" << h << "aim"
                                        << "#$01,$1234,x";
    QTest::newRow("eim extended") << "750f1234" << h << "eim"
                                  << "#$0F,$1234";
    QTest::newRow("tim extended in the first page") << "7b0f0012" << h << "tim"
                                                    << "#$0F,>$0012";
    QTest::newRow("sexw") << "14" << h << "sexw"
                          << "";
    QTest::newRow("ldq immediate 32") << "cd12345678" << h << "ldq"
                                      << "#$12345678";
    QTest::newRow("addr") << "103012" << h << "addr"
                          << "x,y";
    QTest::newRow("cmpr w,e") << "10376e" << h << "cmpr"
                              << "w,e";
    // Code $C is the zero register, written as 0. Code $D is refused in noInstruction_data, since
    // the same text could not tell the two apart.
    QTest::newRow("tfr from the zero register") << "1fc8" << h << "tfr"
                                                << "0,a";
    QTest::newRow("tfr a,x on the 6309") << "1f81" << h << "tfr"
                                         << "a,x";
    QTest::newRow("pshsw") << "1038" << h << "pshsw"
                           << "";
    QTest::newRow("comd") << "1043" << h << "comd"
                          << "";
    QTest::newRow("ldw immediate") << "10861234" << h << "ldw"
                                   << "#$1234";
    QTest::newRow("ldq direct") << "10dc40" << h << "ldq"
                                << "<$40";
    // The post-byte $45 is 01 000 101 in binary: register a, then bit 0, then bit 5. In the stbt
    // row $B9 is 10 111 001, which gives b, 7 and 1.
    QTest::newRow("band") << "11304540" << h << "band"
                          << "a,0,5,<$40";
    QTest::newRow("stbt") << "1137b9ff" << h << "stbt"
                          << "b,7,1,<$FF";
    // The opcode picks the direction signs and the post-byte the registers, so the four tfm rows
    // differ in both: $38 steps both up, $39 both down, $3A only the source and $3B only the
    // destination.
    QTest::newRow("tfm r+,r+") << "113812" << h << "tfm"
                               << "x+,y+";
    QTest::newRow("tfm r-,r-") << "113934" << h << "tfm"
                               << "u-,s-";
    QTest::newRow("tfm r+,r") << "113a01" << h << "tfm"
                              << "d+,x";
    QTest::newRow("tfm r,r+") << "113b10" << h << "tfm"
                              << "x,d+";
    QTest::newRow("bitmd") << "113c01" << h << "bitmd"
                           << "#$01";
    QTest::newRow("divd") << "118d10" << h << "divd"
                          << "#$10";
    QTest::newRow("divq") << "118e0100" << h << "divq"
                          << "#$0100";
    QTest::newRow("ldf immediate") << "11c605" << h << "ldf"
                                   << "#$05";
    QTest::newRow("ste extended") << "11b7c000" << h << "ste"
                                  << "$C000";
    QTest::newRow("e,x") << "a687" << h << "lda"
                         << "e,x";
    QTest::newRow("f,y") << "a6aa" << h << "lda"
                         << "f,y";
    QTest::newRow("w,u") << "a6ce" << h << "lda"
                         << "w,u";
    QTest::newRow(",w") << "a68f" << h << "lda"
                        << ",w";
    QTest::newRow("[,w]") << "a690" << h << "lda"
                          << "[,w]";
    // W has no shorter offset form to confuse this with, so even a small 16-bit offset is written
    // without ">".
    QTest::newRow("16-bit,w is never forced") << "a6af0010" << h << "lda"
                                              << "16,w";
    QTest::newRow("[16-bit,w]") << "a6b01234" << h << "lda"
                                << "[$1234,w]";
    QTest::newRow(",w++") << "a6cf" << h << "lda"
                          << ",w++";
    QTest::newRow("[,w++]") << "a6d0" << h << "lda"
                            << "[,w++]";
    QTest::newRow(",--w") << "a6ef" << h << "lda"
                          << ",--w";
    QTest::newRow("[,--w]") << "a6f0" << h << "lda"
                            << "[,--w]";
}

void InstructionDecoderTest::decodes()
{
    QFETCH(QString, bytes);
    QFETCH(Cpu, cpu);
    QFETCH(QString, mnemonic);
    QFETCH(QString, operand);
    // A byte after the instruction shows that the length stops where it should.
    const DecodedInstruction decoded = decodeHex(bytes + "12", cpu);
    QVERIFY(decoded.isValid());
    QCOMPARE(mnemonicText(decoded), mnemonic);
    QCOMPARE(operandText(decoded), operand);
    // Two hex digits make a byte, so half the string's length is the expected length without the
    // extra byte.
    QCOMPARE(decoded.length, int(bytes.size() / 2));
    // Given exactly its own bytes (an instruction at the end of a file), it
    // decodes alike and reads nothing past them.
    const QByteArray own = bytesOf(bytes);
    // A QByteArray keeps a zero byte behind its data, which could hide a read one past the end.
    // The vector holds the instruction's bytes and nothing more.
    const std::vector<quint8> exact(own.begin(), own.end());
    const DecodedInstruction alone =
        decodeInstruction(exact.data(), qsizetype(exact.size()), 0xC000, cpu);
    QCOMPARE(alone.length, decoded.length);
    QCOMPARE(operandText(alone), operand);
}

// Rows that must give an invalid result: bytes the processor does not know, bytes cut short, and
// forms whose text would assemble to something else.
void InstructionDecoderTest::noInstruction_data()
{
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<Cpu>("cpu");
    const Cpu m = Cpu::M6809;
    const Cpu h = Cpu::H6309;
    QTest::newRow("undefined opcode") << "87" << h;
    QTest::newRow("a 6309 opcode on the 6809") << "018040" << m;
    QTest::newRow("a 6309 post-byte on the 6809") << "a690" << m;
    QTest::newRow("[,x+] does not exist") << "a69012" << m;
    QTest::newRow("[,-x] does not exist") << "a692" << h;
    // The text for this would be a zero offset on x, which has the post-byte $84 as its usual
    // form, so the $00 would not come back.
    QTest::newRow("a zero 5-bit offset cannot be reassembled") << "a600" << h;
    // $AC is the 8-bit pcr form with y in the register bits, which pcr ignores. Only $8C is
    // accepted, as it is the one the text leads back to.
    QTest::newRow("pcr with register bits set") << "a6ac00" << h;
    QTest::newRow("empty register list") << "3400" << h;
    QTest::newRow("second zero register code") << "1fd8" << h;
    QTest::newRow("6809 transfer between sizes") << "1f81" << m;
    QTest::newRow("6809 transfer to w") << "1f06" << m;
    QTest::newRow("tfm with pc") << "113856" << h;
    // The top two bits of $C0 select the register, and 3 stands for none of cc, a and b.
    QTest::newRow("bit register 3") << "1130c040" << h;
    QTest::newRow("a prefix alone") << "10" << h;
    // $12 is nop without a prefix, so a decoder that dropped the $10 would wrongly accept this.
    QTest::newRow("a prefix before an undefined opcode") << "1012" << h;
    QTest::newRow("two prefixes") << "10108e1234" << h;
    QTest::newRow("operand cut short") << "b612" << h;
    QTest::newRow("indexed offset cut short") << "a68912" << h;
    QTest::newRow("nothing") << "" << h;
}

// No byte is added here, unlike in decodes(), because the rows cut short would then be complete.
void InstructionDecoderTest::noInstruction()
{
    QFETCH(QString, bytes);
    QFETCH(Cpu, cpu);
    QVERIFY(!decodeHex(bytes, cpu).isValid());
}

void InstructionDecoderTest::targetsUseTheirLabels_data()
{
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<QString>("operand");
    QTest::newRow("branch") << "20fe"
                            << "start";
    QTest::newRow("long branch") << "16fffd"
                                 << "start";
    QTest::newRow("jsr extended") << "bdc000"
                                  << "start";
    // The instruction ends at $C004 and $FFFC is -4, so the target is $C000. The label replaces
    // only the number; the size mark and pcr stay.
    QTest::newRow("pcr") << "308dfffc"
                         << ">start,pcr";
    QTest::newRow("a target without a label") << "2000"
                                              << "$C002";
    // This has the same address as the jsr row, but a load reads data there, so the number stays
    // although a label exists.
    QTest::newRow("a load is no target") << "b6c000"
                                         << "$C000";
}

void InstructionDecoderTest::targetsUseTheirLabels()
{
    QFETCH(QString, bytes);
    QFETCH(QString, operand);
    // An empty string says that an address has no label, and the operand then falls back to the
    // number.
    const auto labels = [](quint16 address) {
        return address == 0xC000 ? QStringLiteral("start") : QString();
    };
    QCOMPARE(operandText(decodeHex(bytes, Cpu::M6809), labels), operand);
}

// Whatever decodes must come back from the same row and post-byte, so that the
// encoder, working from the same table, writes the same bytes.
void InstructionDecoderTest::everyDecodedInstructionEncodesFromItsRow()
{
    int decoded = 0;
    for (int page : {0x00, 0x10, 0x11}) {
        for (int opcode = 0; opcode < 256; ++opcode) {
            if (page == 0 && (opcode == 0x10 || opcode == 0x11))
                continue; // the prefixes themselves
            // One value serves as whatever the opcode expects. As an indexed post-byte $84 is
            // ",x", $89 a 16-bit offset, $12 is -14,x, $9F an indirect address, $AF a 16-bit
            // offset on w and $45 is 5,u; as a register pair $12 is x,y.
            for (int post : {0x84, 0x89, 0x12, 0x9F, 0xAF, 0x45}) {
                QByteArray bytes;
                if (page)
                    bytes.append(char(page));
                // Five copies follow the opcode, so at least six bytes are there. The longest rows
                // of decodes_data have five, so decoding does not fail here for want of bytes.
                bytes.append(char(opcode)).append(char(post)).append(char(post));
                bytes.append(char(post)).append(char(post)).append(char(post));
                const auto d = decodeInstruction(reinterpret_cast<const quint8*>(bytes.constData()),
                    bytes.size(), 0x1000, Cpu::H6309);
                if (!d.isValid())
                    continue;
                ++decoded;
                // Name and mode are all the lookup gets, so two rows sharing both but not the
                // opcode would fail here. Two names for one opcode pass.
                const cpu::Instruction* row =
                    cpu::findInstruction(d.instruction->mnemonic, d.instruction->mode);
                QVERIFY(row);
                QCOMPARE(int(row->page), page);
                QCOMPARE(int(row->opcode), opcode);
                if (row->mode == cpu::AddressingMode::Indexed) {
                    const int at = cpu::opcodeLength(*row);
                    const auto mode = cpu::decodeIndexedPostByte(d.bytes[at], Cpu::H6309);
                    QCOMPARE(int(*cpu::encodeIndexedPostByte(*mode)), int(d.bytes[at]));
                }
            }
        }
    }
    // Invalid results are skipped silently, so a decoder that refused everything would pass
    // without this. The count is per page, opcode and post-byte, and one opcode can add up to six.
    QVERIFY(decoded > 400);
}

QTEST_APPLESS_MAIN(InstructionDecoderTest)
#include "test_instructiondecoder.moc"
