// The simulated processor against the published instruction tables: result,
// condition codes and cycles per instruction family and addressing mode,
// DAA over every BCD pair, MUL over every pair, 16-bit compares at the
// overflow edges, interrupts and the 6309's extras and traps.
#include <core/sim/processor.h>
#include <cpu/instructiontable.h>

#include <QTest>

#include <array>
#include <memory>

using sim::Processor;

namespace {

// The Rig starts its PC here and the tests place their code here, so an expected pc=1002 means two
// bytes further on.
constexpr std::uint16_t kOrigin = 0x1000;

// A processor with 64 KB of memory of its own. The memory must be declared before cpu, because
// members are initialised in that order and cpu is built on memory->data(). make_unique clears the
// array, so a byte that no test sets reads as 0.
struct Rig {
    std::unique_ptr<std::array<std::uint8_t, 0x10000>> memory =
        std::make_unique<std::array<std::uint8_t, 0x10000>>();
    Processor cpu;
    explicit Rig(cpu::Cpu kind) : cpu(memory->data(), kind)
    {
        auto& r = cpu.registers();
        // Gives the tests one known start. With S at 8000 a push of 12 bytes ends at 7ff4, and
        // with CC at 0 both interrupt masks are open.
        r = sim::Registers{};
        r.cc = 0;
        r.s = 0x8000;
        r.pc = kOrigin;
    }
    std::uint8_t* m() { return memory->data(); }
};

QByteArray bytesOf(const QString& hex)
{
    return QByteArray::fromHex(hex.toLatin1());
}

// "a=12 x=2000 m2000=1122": registers and memory bytes, all in hex.
void apply(Rig& rig, const QString& settings)
{
    // The md setting goes through setMode, not straight into the register. There is no pc setting:
    // that name would end in the failure at the bottom.
    auto& r = rig.cpu.registers();
    // Items take effect from left to right, so a later one wins where registers overlap, as d
    // covers a and b. Skipping empty parts lets an empty string mean no settings and lets callers
    // join strings with spare spaces.
    for (const QString& item : settings.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char('='), 0, 0);
        const QString text = item.section(QLatin1Char('='), 1);
        // Fails and gives 0 for a memory text of more than 8 digits, which does no harm: the
        // memory branch reads the text again as bytes.
        const uint value = text.toUInt(nullptr, 16);
        // The length test tells m2000 from md, which also starts with m but is a register.
        if (name.size() == 5 && name.startsWith(QLatin1Char('m'))) {
            const QByteArray bytes = bytesOf(text);
            // Sixteen bits wide, so bytes written past ffff go on at 0000 and stay inside the
            // array.
            std::uint16_t at = std::uint16_t(name.mid(1).toUInt(nullptr, 16));
            for (const char b : bytes)
                rig.m()[at++] = std::uint8_t(b);
        } else if (name == "a")
            r.a = std::uint8_t(value);
        else if (name == "b")
            r.b = std::uint8_t(value);
        else if (name == "e")
            r.e = std::uint8_t(value);
        else if (name == "f")
            r.f = std::uint8_t(value);
        else if (name == "d")
            r.setD(std::uint16_t(value));
        else if (name == "w")
            r.setW(std::uint16_t(value));
        else if (name == "q")
            r.setQ(std::uint32_t(text.toULongLong(nullptr, 16)));
        else if (name == "x")
            r.x = std::uint16_t(value);
        else if (name == "y")
            r.y = std::uint16_t(value);
        else if (name == "u")
            r.u = std::uint16_t(value);
        else if (name == "s")
            r.s = std::uint16_t(value);
        else if (name == "v")
            r.v = std::uint16_t(value);
        else if (name == "dp")
            r.dp = std::uint8_t(value);
        else if (name == "cc")
            r.cc = std::uint8_t(value);
        else if (name == "md")
            rig.cpu.setMode(std::uint8_t(value));
        else
            QFAIL(qPrintable("unknown setting " + name));
    }
}

// The same form, compared; only what is named is checked.
void expect(Rig& rig, const QString& settings)
{
    // A failure in here returns to the caller, not out of the test: the test is marked as failed
    // but its remaining lines still run.
    const auto& r = rig.cpu.registers();
    for (const QString& item : settings.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char('='), 0, 0);
        const QString text = item.section(QLatin1Char('='), 1);
        const qulonglong want = text.toULongLong(nullptr, 16);
        qulonglong got = 0;
        if (name.size() == 5 && name.startsWith(QLatin1Char('m'))) {
            const QByteArray bytes = bytesOf(text);
            // The bytes are read straight on from this address with no wrap at ffff, so a range
            // named in a row has to end inside the 64 KB.
            const std::uint16_t at = std::uint16_t(name.mid(1).toUInt(nullptr, 16));
            const QByteArray have(reinterpret_cast<const char*>(rig.m() + at), bytes.size());
            // Compared as hex text so that a failure prints readable bytes.
            QCOMPARE(have.toHex(), bytes.toHex());
            continue;
        }
        if (name == "a")
            got = r.a;
        else if (name == "b")
            got = r.b;
        else if (name == "e")
            got = r.e;
        else if (name == "f")
            got = r.f;
        else if (name == "d")
            got = r.d();
        else if (name == "w")
            got = r.w();
        else if (name == "q")
            got = r.q();
        else if (name == "x")
            got = r.x;
        else if (name == "y")
            got = r.y;
        else if (name == "u")
            got = r.u;
        else if (name == "s")
            got = r.s;
        else if (name == "pc")
            got = r.pc;
        else if (name == "dp")
            got = r.dp;
        else if (name == "cc")
            got = r.cc;
        else if (name == "md")
            got = r.md;
        else
            QFAIL(qPrintable("unknown register " + name));
        if (got != want)
            QFAIL(qPrintable(QStringLiteral("%1 is %2, expected %3")
                                 .arg(name, QString::number(got, 16), QString::number(want, 16))));
    }
}

} // namespace

class ProcessorTest : public QObject {
    Q_OBJECT

private slots:
    void instructions_data();
    void instructions();
    void compares16AtTheOverflowEdges_data();
    void compares16AtTheOverflowEdges();
    void daaOverEveryBcdPair();
    void mulOverEveryPair();
    void everyTableRowIsCarriedOut_data();
    void everyTableRowIsCarriedOut();
    void interrupts_data();
    void interrupts();
    void cwaiWaitsAndStacksOnce();
    void masked6809IllegalOpcodeStops();
    void traps6309_data();
    void traps6309();
};

// A row holds the code bytes, the state before, the state after and the cycles of one instruction.
// The bits of cc are E 80, F 40, H 20, I 10, N 08, Z 04, V 02 and C 01, so cc=2a means H, N and V.
// A row that names cc checks all eight bits, so a flag that should stay clear is checked too.
void ProcessorTest::instructions_data()
{
    QTest::addColumn<bool>("h6309");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cycles");

    auto row = [](const char* name, bool h6309, const char* code, const char* before,
                   const char* after, int cycles) {
        QTest::newRow(name) << h6309 << QString(code) << QString(before) << QString(after)
                            << cycles;
    };
    // Loads and stores in every addressing mode family.
    row("lda imm negative", false, "8680", "", "a=80 cc=08", 2);
    row("lda imm zero clears V", false, "8600", "cc=02", "a=00 cc=04", 2);
    // The direct page register supplies the high byte of the address. It is 0 here, so operand 20
    // means 0020; the ldu row below sets it to 20 and reads 2010.
    row("ldd direct", false, "dc20", "m0020=8001", "d=8001 cc=08", 5);
    row("lda extended", false, "b62000", "m2000=7f", "a=7f cc=00", 5);
    row("sta indexed", false, "a784", "a=55 x=2000", "m2000=55 cc=00", 4);
    // The target is filled with ffff first. Memory starts at zero, so a store of 0000 that never
    // happened would otherwise pass.
    row("stx extended zero", false, "bf3000", "x=0000 m3000=ffff", "m3000=0000 cc=04", 6);
    row("ldy imm", false, "108e8000", "", "y=8000 cc=08", 4);
    row("lds imm", false, "10ce1234", "", "s=1234 cc=00", 4);
    row("ldu direct dp", false, "de10", "dp=20 m2010=abcd", "u=abcd cc=08", 5);
    // Additions set H, N, Z, V, C; subtractions leave H as it was.
    row("adda overflow half carry", false, "8b01", "a=7f", "a=80 cc=2a", 2);
    // 80 + 80 = 100 hex: the byte left is 0 (Z), bit 8 goes to C, and two negatives gave a
    // non-negative (V).
    row("adda carry out", false, "8b80", "a=80", "a=00 cc=07", 2);
    // ff + 00 + 1 carries out of the low digit and out of the byte, so H and C join Z: 20 + 04 +
    // 01.
    row("adca with carry", false, "8900", "a=ff cc=01", "a=00 cc=25", 2);
    row("adcb direct", false, "d920", "b=10 cc=01 m0020=0f", "b=20 cc=20", 4);
    // H is set beforehand and must come through. 80 - 01 = 7f turns a negative number positive,
    // hence V.
    row("suba overflow keeps H", false, "8001", "a=80 cc=20", "a=7f cc=22", 2);
    // 00 - 00 - 1 borrows and leaves ff. The borrow shows as C set, not clear.
    row("sbca borrow", false, "8200", "a=00 cc=01", "a=ff cc=09", 2);
    row("cmpa below", false, "8102", "a=01", "a=01 cc=09", 2);
    row("cmpb indexed", false, "e184", "b=05 x=2000 m2000=05", "cc=04", 4);
    // The 16-bit add sets N and V but no H, although its low digit carries as well.
    row("addd overflow", false, "c30001", "d=7fff", "d=8000 cc=0a", 4);
    row("addd carry zero", false, "c38000", "d=8000", "d=0000 cc=07", 4);
    row("addd direct", false, "d320", "d=0001 m0020=0002", "d=0003 cc=00", 6);
    row("subd overflow", false, "830001", "d=8000", "d=7fff cc=02", 4);
    row("subd extended", false, "b32000", "d=0000 m2000=0001", "d=ffff cc=09", 7);
    // Logic clears V.
    row("anda zero", false, "840f", "a=f0 cc=02", "a=00 cc=04", 2);
    row("ora negative", false, "8a80", "a=01", "a=81 cc=08", 2);
    row("eorb direct", false, "d820", "b=ff m0020=ff", "b=00 cc=04", 4);
    row("bita keeps A", false, "8580", "a=80", "a=80 cc=08", 2);
    // The read-modify-write column, register and memory.
    row("nega $80", false, "40", "a=80", "a=80 cc=0b", 2);
    // Zero is the one value that borrows nothing, so the C set beforehand must be cleared.
    row("nega zero", false, "40", "a=00 cc=01", "a=00 cc=04", 2);
    // COM sets C whatever the operand, so ff comes with N and C.
    row("coma", false, "43", "a=00", "a=ff cc=09", 2);
    row("lsra", false, "44", "a=01 cc=08", "a=00 cc=05", 2);
    // The old carry enters at bit 7 while bit 0 leaves into C: 01 with C set becomes 80 with C
    // set.
    row("rora through carry", false, "46", "a=01 cc=01", "a=80 cc=09", 2);
    row("asra keeps sign", false, "47", "a=81", "a=c0 cc=09", 2);
    row("asla overflow", false, "48", "a=40", "a=80 cc=0a", 2);
    // For left shifts and rotates V is bit 7 xor bit 6 of the old value. 80 gives 1 xor 0, so V is
    // set along with C.
    row("rola carry and overflow", false, "49", "a=80 cc=01", "a=01 cc=03", 2);
    row("deca overflow", false, "4a", "a=80", "a=7f cc=02", 2);
    row("inca overflow", false, "4c", "a=7f", "a=80 cc=0a", 2);
    row("tsta keeps C", false, "4d", "a=80 cc=03", "cc=09", 2);
    row("clrb", false, "5f", "b=55 cc=0b", "b=00 cc=04", 2);
    row("neg direct", false, "0020", "m0020=01", "m0020=ff cc=09", 6);
    // ff wraps to 00 and sets Z but not C: INC leaves the carry alone, so loops over long numbers
    // can count without losing it.
    row("inc extended wraps", false, "7c2000", "m2000=ff", "m2000=00 cc=04", 7);
    row("dec indexed", false, "6a84", "x=2000 m2000=01", "m2000=00 cc=04", 6);
    row("tst extended", false, "7d2000", "m2000=80 cc=02", "cc=08", 7);
    row("clr indexed", false, "6f84", "x=2000 m2000=55", "m2000=00 cc=04", 6);
    row("jmp direct", false, "0e40", "dp=12", "pc=1240", 3);
    row("jmp extended", false, "7e2000", "", "pc=2000", 4);
    // Inherent specials.
    row("mul carry from bit 7", false, "3d", "a=0c b=0c", "d=0090 cc=01", 11);
    row("mul zero", false, "3d", "a=00 b=ff", "d=0000 cc=04", 11);
    row("sex negative", false, "1d", "b=80", "d=ff80 cc=08", 2);
    row("sex zero", false, "1d", "a=55 b=00", "d=0000 cc=04", 2);
    // B counts as 0 to 255, so ff adds 255 instead of taking 1 away. All four low flags go in set
    // and must come out set.
    row("abx unsigned", false, "3a", "x=1000 b=ff cc=0f", "x=10ff cc=0f", 3);
    // The high digit of the post-byte is the source and the low digit the target: 8 is A, 9 is B,
    // 1 is X and 4 is S.
    row("tfr a,b", false, "1f89", "a=12", "b=12", 6);
    row("tfr x,s", false, "1f14", "x=4000", "s=4000", 6);
    row("exg x,y", false, "1e12", "x=1111 y=2222", "x=2222 y=1111", 8);
    row("exg a,cc", false, "1e8a", "a=0f cc=00", "a=00 cc=0f", 8);
    // Registers of different sizes, as MAME's cores have them (measured on both).
    row("6809 tfr cc,x doubles the byte", false, "1fa1", "cc=5a", "x=5a5a", 6);
    row("6809 tfr dp,u doubles the byte", false, "1fb3", "dp=12", "u=1212", 6);
    row("6809 tfr a,y fills with $ff", false, "1f82", "a=37", "y=ff37", 6);
    row("6809 tfr x,b takes the low byte", false, "1f19", "x=abcd", "b=cd", 6);
    row("6809 tfr x,a takes the low byte", false, "1f18", "x=abcd", "a=cd", 6);
    // D is d351. A takes its low byte 51 first, then D takes A's old value widened to ffd3, which
    // overwrites A with ff.
    row("6809 exg d,a writes D last", false, "1e08", "a=d3 b=51", "a=ff b=d3", 8);
    // The same exchange with the operands swapped: D becomes ffd3 first, and then A takes 51, so
    // just B keeps a byte of the widened value.
    row("6809 exg a,d writes A last", false, "1e80", "a=d3 b=51", "a=51 b=d3", 8);
    row("6309 tfr a,y doubles the byte", true, "1f82", "a=37", "y=3737", 6);
    row("6309 tfr f,x doubles the byte", true, "1ff1", "f=3c", "x=3c3c", 6);
    row("6309 tfr x,a takes the high byte", true, "1f18", "x=abcd", "a=ab", 6);
    row("6309 tfr x,b takes the low byte", true, "1f19", "x=abcd", "b=cd", 6);
    row("6309 tfr x,dp takes the high byte", true, "1f1b", "x=1234", "dp=12", 6);
    row("6309 tfr x,cc takes the low byte", true, "1f1a", "x=50d0", "cc=d0", 6);
    row("6309 tfr w,e takes the high byte", true, "1f6e", "e=13 f=57", "e=13", 6);
    row("6309 tfr x,e takes the high byte", true, "1f1e", "x=abcd", "e=ab", 6);
    // A takes the high byte of D, d3, and D takes d3 doubled. Both agree on A, so the order of the
    // writes cannot be seen here.
    row("6309 exg d,a", true, "1e08", "a=d3 b=51", "a=d3 b=d3", 8);
    row("6309 exg x,a", true, "1e18", "x=9876 a=44", "x=4444 a=98", 8);
    // Post-byte 01 is a 5-bit offset of +1 from X. ffff + 1 wraps to 0000 and sets Z.
    row("leax sets Z", false, "3001", "x=ffff", "x=0000 cc=04", 5);
    // Post-byte 7f is S with a 5-bit offset of -1. LEAS and LEAU leave the flags alone so that a
    // routine can drop its locals and still return a result in Z.
    row("leas leaves Z", false, "327f", "s=8000", "s=7fff cc=00", 5);
    row("orcc", false, "1a50", "", "cc=50", 3);
    row("andcc", false, "1caf", "cc=ff", "cc=af", 3);
    row("nop", false, "12", "", "pc=1001", 2);
    // Branches: short ones always take 3 cycles, a taken long one 1 more.
    row("bra", false, "2002", "", "pc=1004", 3);
    row("beq not taken", false, "2702", "", "pc=1002", 3);
    row("bne backwards", false, "26fe", "", "pc=1000", 3);
    // BHI needs C and Z both clear, as they are at the start.
    row("bhi", false, "2202", "", "pc=1004", 3);
    row("bls on carry", false, "2302", "cc=01", "pc=1004", 3);
    // BGE asks whether N equals V. Both are set here, so it is taken; N alone, as in the next row,
    // satisfies BLT.
    row("bge N and V", false, "2c02", "cc=0a", "pc=1004", 3);
    row("blt N alone", false, "2d02", "cc=08", "pc=1004", 3);
    row("bgt not on Z", false, "2e02", "cc=04", "pc=1002", 3);
    row("ble on Z", false, "2f02", "cc=04", "pc=1004", 3);
    row("bvs", false, "2902", "cc=02", "pc=1004", 3);
    row("bmi not taken", false, "2b02", "", "pc=1002", 3);
    row("lbra", false, "160100", "", "pc=1103", 5);
    // The long branch with its prefix is 4 bytes, so 1004 + 0010 = 1014.
    row("lbeq taken", false, "10270010", "cc=04", "pc=1014", 6);
    row("lbeq not taken", false, "10270010", "", "pc=1004", 5);
    // The return address 1003 is pushed, and 1003 - 3 leads back to 1000.
    row("lbsr", false, "17fffd", "", "pc=1000 s=7ffe m7ffe=1003", 9);
    row("bsr", false, "8d10", "", "pc=1012 s=7ffe m7ffe=1002", 7);
    row("jsr extended", false, "bd2000", "", "pc=2000 s=7ffe m7ffe=1003", 8);
    row("jsr direct", false, "9d20", "", "pc=0020 s=7ffe m7ffe=1002", 7);
    row("jsr indexed", false, "ad84", "x=3000", "pc=3000 m7ffe=1002", 7);
    row("rts", false, "39", "s=7ffe m7ffe=1234", "pc=1234 s=8000", 5);
    // Stacks: one cycle per byte pushed or pulled.
    row("pshs a,b,x", false, "3416", "a=01 b=02 x=0304", "s=7ffc m7ffc=01020304", 9);
    // Pulling PC serves as the return: the last two bytes, 2000, become the new PC.
    row("puls cc,a,pc", false, "3583", "s=7ffc m7ffc=0faa2000", "cc=0f a=aa pc=2000 s=8000", 9);
    // On the U stack, bit 40 of the list stands for S, since U cannot push itself. Y lies below S
    // in memory.
    row("pshu y,s", false, "3660", "u=6000 y=abcd s=1234", "u=5ffc m5ffc=abcd1234", 9);
    row("pulu d", false, "3706", "u=5ffe m5ffe=1122", "d=1122 u=6000", 7);
    // Every indexed form, with its extra cycles.
    row("idx ,x+", false, "a680", "x=2000 m2000=11", "a=11 x=2001", 6);
    // X moves by 2 although a single byte is loaded: the step belongs to the addressing form, not
    // to the size of the operand.
    row("idx ,x++", false, "a681", "x=2000 m2000=11", "a=11 x=2002", 7);
    row("idx ,-x", false, "a682", "x=2001 m2000=11", "a=11 x=2000", 6);
    row("idx ,--x", false, "a683", "x=2002 m2000=11", "a=11 x=2000", 7);
    // Post-byte 3f selects Y with a 5-bit offset of 11111, which is -1.
    row("idx 5-bit negative", false, "a63f", "y=2001 m2000=11", "a=11", 5);
    row("idx b,x", false, "a685", "x=1fff b=01 m2000=11", "a=11", 5);
    // The offset f0 is signed: 2010 - 10 = 2000. A is also the target, so the address must be
    // worked out before A is loaded.
    row("idx a,x signed", false, "a686", "x=2010 a=f0 m2000=11", "a=11", 5);
    row("idx 8-bit,x", false, "a68880", "x=2080 m2000=11", "a=11", 5);
    row("idx 16-bit,u", false, "a6c91000", "u=1000 m2000=11", "a=11", 8);
    row("idx d,s", false, "a6eb", "s=1000 d=1000 m2000=11", "a=11", 8);
    // PC is past the 3 bytes of the instruction when the offset is added: 1003 + 10 = 1013. The
    // 16-bit form is 4 bytes long, so 1004 + 0ffc = 2000.
    row("idx 8-bit,pcr", false, "a68c10", "m1013=11", "a=11", 5);
    row("idx 16-bit,pcr", false, "a68d0ffc", "m2000=11", "a=11", 9);
    // X leads to 3000, the word there to 2000, and the byte there is loaded. The detour costs 3
    // cycles over the 4 of plain ,X.
    row("idx [,x]", false, "a694", "x=3000 m3000=2000 m2000=11", "a=11", 7);
    row("idx [8-bit,x]", false, "a69802", "x=2ffe m3000=2000 m2000=11", "a=11", 8);
    row("idx [,x++]", false, "a691", "x=3000 m3000=2000 m2000=11", "a=11 x=3002", 10);
    row("idx [16-bit]", false, "a69f3000", "m3000=2000 m2000=11", "a=11", 9);
    row("leay d,x", false, "318b", "x=1000 d=0234", "y=1234", 8);
    // The 16-bit loads and stores of every register.
    row("ldx imm zero", false, "8e0000", "x=1234 cc=02", "x=0000 cc=04", 3);
    row("ldd imm", false, "cc8000", "", "d=8000 cc=08", 3);
    row("std direct", false, "dd20", "d=8001", "m0020=8001 cc=08", 5);
    row("stb extended", false, "f72000", "b=80", "m2000=80 cc=08", 5);
    row("stu indexed", false, "ef84", "x=2000 u=1234", "m2000=1234 cc=00", 5);
    row("sty extended zero", false, "10bf2000", "y=0000 cc=02", "m2000=0000 cc=04", 7);
    row("sts direct", false, "10df20", "s=8000", "m0020=8000 cc=08", 6);
    // Every register of a push or pull list, in stacking order.
    row("pshs all", false, "34ff", "cc=0f a=01 b=02 dp=03 x=0405 y=0607 u=0809",
        "s=7ff4 m7ff4=0f0102030405060708091002", 17);
    row("pulu all", false, "37ff", "u=5ff4 m5ff4=0f0102030405060708091234",
        "cc=0f a=01 b=02 dp=03 x=0405 y=0607 s=0809 pc=1234 u=6000", 17);
    // SWI2 and SWI3 stack the entire state and leave the interrupt masks alone.
    row("swi2", false, "103f", "cc=0f mfff4=3000", "pc=3000 s=7ff4 cc=8f m7ff4=8f", 20);
    row("swi3", false, "113f", "mfff2=4000", "pc=4000 s=7ff4 cc=80 m7ffe=1002", 20);

    // The 6309 in native mode (MD bit 0) with its own cycle counts.
    row("6309 nop native", true, "12", "md=01", "pc=1001", 1);
    row("6309 nop emulation", true, "12", "", "pc=1001", 2);
    row("6309 mul native", true, "3d", "md=01 a=02 b=03", "d=0006", 10);
    row("6309 ldq imm", true, "cd12345678", "md=01", "q=12345678 cc=00", 5);
    row("6309 ldq extended", true, "10fc2000", "md=01 m2000=80000001", "q=80000001 cc=08", 8);
    row("6309 stq direct", true, "10dd20", "md=01 q=00000000 cc=08", "m0020=00000000 cc=04", 7);
    row("6309 adde", true, "118b01", "md=01 e=7f", "e=80 cc=2a", 3);
    row("6309 subf", true, "11c001", "md=01 f=00", "f=ff cc=09", 3);
    row("6309 ldw imm", true, "10868000", "md=01", "w=8000 cc=08", 4);
    row("6309 addw", true, "108b0001", "md=01 w=ffff", "w=0000 cc=05", 4);
    row("6309 addr a,b", true, "103089", "md=01 a=01 b=02", "b=03 cc=00", 4);
    // 08 + 08 carries out of the low digit, which would set H in adda. The register-to-register
    // add does not set it.
    row("6309 addr b,a leaves H clear", true, "103098", "md=01 a=08 b=08", "a=10 cc=00", 4);
    // The other half of that rule: H goes in set with C, 21, and stays, while C is used up and
    // cleared.
    row("6309 adcr b,a leaves H set", true, "103198", "md=01 a=00 b=00 cc=21", "a=01 cc=20", 4);
    row("6309 subr x,y", true, "103212", "md=01 x=0001 y=0001", "y=0000 cc=04", 4);
    row("6309 cmpr a,b", true, "103789", "md=01 a=05 b=05", "b=05 cc=04", 4);
    // Register code c is the zero register, which takes no value. The flags still come from 01 or
    // 00 = 01, so Z stays clear.
    row("6309 orr to zero register", true, "10358c", "md=01 a=01", "cc=00", 4);
    // 7 / 3 leaves the remainder 1 in A and the quotient 2 in B. C is set for an odd quotient, so
    // it is clear here.
    row("6309 divd", true, "118d03", "md=01 d=0007", "a=01 b=02 cc=00", 25);
    // 7 / -2 is cut toward zero to -3, fd, with remainder 1. N follows the quotient and C its
    // lowest bit.
    row("6309 divd negative", true, "118dfe", "md=01 d=0007", "a=01 b=fd cc=09", 25);
    // The quotient 128 is over the signed limit of 127 but still fits in 8 bits, so it is stored,
    // with V as the warning.
    row("6309 divd signed byte overflow", true, "118d01", "md=01 d=0080", "a=00 b=80 cc=0a", 25);
    // 32767 does not fit in 8 bits even without a sign, so D keeps its old value and V alone is
    // set.
    row("6309 divd range overflow", true, "118d01", "md=01 d=7fff", "d=7fff cc=02", 25);
    row("6309 divq", true, "118e0002", "md=01 q=00000007", "w=0003 d=0001 cc=01", 34);
    // Overflows as the 6309 book describes them (MAME 0.251 differs in each of these rows).
    row("6309 divd range overflow negative", true, "118d01", "md=01 d=8000 cc=0d", "d=8000 cc=02",
        25);
    // ff00 is -256 and ff is -1, so the quotient is 256, the first one too large to be stored.
    row("6309 divd 256 is a range overflow", true, "118dff", "md=01 d=ff00", "d=ff00 cc=02", 25);
    // 129 / -1 = -129, whose low byte is 7f. N follows that stored byte and stays clear; C is set
    // because it is odd.
    row("6309 divd -129 stored with V", true, "118dff", "md=01 d=0081", "a=00 b=7f cc=03", 25);
    // The quotient 32768 is one over the signed word limit. It is stored as 8000 with N and V, as
    // the byte case above does with 80.
    row("6309 divq signed word overflow", true, "118e0001", "md=01 q=00008000",
        "w=8000 d=0000 cc=0a", 34);
    row("6309 divq range overflow", true, "118e0001", "md=01 q=7fffffff cc=0d", "q=7fffffff cc=02",
        34);
    // Hitachi's flags where MAME 0.251 differs: C kept by INC/DEC of D and W, ROL's V, LDMD.
    row("6309 incd keeps a set carry", true, "104c", "md=01 d=00ff cc=01", "d=0100 cc=01", 2);
    row("6309 incw past ffff leaves carry clear", true, "105c", "md=01 w=ffff", "w=0000 cc=04", 2);
    row("6309 decd below zero leaves carry clear", true, "104a", "md=01 d=0000", "d=ffff cc=08", 2);
    row("6309 decw keeps a set carry", true, "105a", "md=01 w=0002 cc=01", "w=0001 cc=01", 2);
    // V is bit 15 xor bit 14 of the old value. c000 has both set, so the V set beforehand is
    // cleared, while bit 15 goes to C.
    row("6309 rold bits 15 and 14 alike clears V", true, "1049", "md=01 d=c000 cc=02",
        "d=8000 cc=09", 2);
    row("6309 ldmd leaves the condition codes", true, "113d01", "cc=0f", "md=01 cc=0f", 5);
    row("6309 ldmd zero operand sets no Z", true, "113d00", "md=01 cc=00", "md=00 cc=00", 5);
    // ffff is -1, so the product is -2 across all 32 bits of Q.
    row("6309 muld", true, "118fffff", "md=01 d=0002", "q=fffffffe cc=08", 28);
    row("6309 sexw", true, "14", "md=01 w=8000 d=1234", "d=ffff cc=08", 4);
    row("6309 clrd", true, "104f", "md=01 d=1234 cc=0b", "d=0000 cc=04", 2);
    row("6309 negd", true, "1040", "md=01 d=0001", "d=ffff cc=09", 2);
    row("6309 incw overflow", true, "105c", "md=01 w=7fff", "w=8000 cc=0a", 2);
    row("6309 tste", true, "114d", "md=01 e=00 cc=02", "cc=04", 2);
    row("6309 pshsw", true, "1038", "md=01 w=abcd", "s=7ffe m7ffe=abcd", 6);
    // The constant 0f comes before the address 20 in the code. It is combined with memory, and no
    // register takes part.
    row("6309 oim direct", true, "010f20", "md=01 m0020=f0", "m0020=ff cc=08", 6);
    row("6309 aim indexed", true, "620f84", "md=01 x=2000 m2000=f3", "m2000=03 cc=00", 7);
    // 01 and f0 have no bit in common, so Z is set; memory has to read f0 afterwards.
    row("6309 tim leaves memory", true, "7b012000", "md=01 m2000=f0", "m2000=f0 cc=04", 5);
    row("6309 eim extended", true, "75ff2000", "md=01 m2000=0f", "m2000=f0 cc=08", 7);
    // Post-byte 41 is, from the top, 01 for A, 000 for the source bit and 001 for the target bit.
    // Memory bit 0 is 0, so the AND clears bit 1 of A and 03 becomes 01.
    row("6309 band", true, "11304120", "md=01 a=03 m0020=00", "a=01", 6);
    row("6309 ldbt", true, "11364720", "md=01 a=00 m0020=01", "a=80", 6);
    // For a store the source is the register: 78 means A, source bit 7, target bit 0, so 80 in A
    // sets the lowest bit of memory.
    row("6309 stbt", true, "11377820", "md=01 a=80 m0020=00", "m0020=01", 7);
    // W counts the bytes and ends at 0. The cost is 6 cycles and 3 more per byte: 6 + 3 * 3 = 15.
    row("6309 tfm x+,y+", true, "113812", "md=01 w=0003 x=2000 y=3000 m2000=010203",
        "m3000=010203 w=0000 x=2003 y=3003", 15);
    // X and Y start at the last byte and end one below the first, so 2001 goes to 3001 before 2000
    // goes to 3000.
    row("6309 tfm x-,y-", true, "113912", "md=01 w=0002 x=2001 y=3001 m2000=0102",
        "m3000=0102 w=0000 x=1fff y=2fff", 12);
    // Y stands still, so both bytes go to 3000 and the second, 02, is what remains.
    row("6309 tfm x+,y", true, "113a12", "md=01 w=0002 x=2000 y=3000 m2000=0102",
        "m3000=02 x=2002 y=3000", 12);
    row("6309 idx ,w", true, "a68f", "md=01 w=2000 m2000=11", "a=11", 4);
    row("6309 idx 16-bit,w", true, "a6af1000", "md=01 w=1000 m2000=11", "a=11", 6);
    row("6309 idx ,w++", true, "a6cf", "md=01 w=2000 m2000=11", "a=11 w=2002", 5);
    row("6309 idx [,w]", true, "a690", "md=01 w=3000 m3000=2000 m2000=11", "a=11", 7);
    row("6309 idx e,x", true, "a687", "md=01 e=01 x=1fff m2000=11", "a=11", 5);
    row("6309 idx w,x", true, "a68e", "md=01 w=1000 x=1000 m2000=11", "a=11", 5);
    row("6309 idx d,x native", true, "a68b", "md=01 d=1000 x=1000 m2000=11", "a=11", 6);
    // The 6309's E and F column.
    row("6309 cmpe", true, "118105", "md=01 e=05", "e=05 cc=04", 3);
    row("6309 ldf direct", true, "11d620", "md=01 m0020=80", "f=80 cc=08", 4);
    row("6309 ste extended zero", true, "11b72000", "md=01 e=00 cc=02", "m2000=00 cc=04", 5);
    // The 6309's W and D column.
    row("6309 subw", true, "10800001", "md=01 w=0000", "w=ffff cc=09", 4);
    // 7fff - 8000 gives ffff with a borrow, and as signed numbers the difference is 65535, too
    // large for a word: N, V and C. W itself must not change.
    row("6309 cmpw leaves W", true, "10818000", "md=01 w=7fff", "w=7fff cc=0b", 4);
    row("6309 sbcd borrow", true, "10820000", "md=01 d=0000 cc=01", "d=ffff cc=09", 4);
    row("6309 andd zero", true, "10840f0f", "md=01 d=f0f0 cc=02", "d=0000 cc=04", 4);
    row("6309 bitd keeps D", true, "10858000", "md=01 d=8001", "d=8001 cc=08", 4);
    row("6309 stw direct", true, "109720", "md=01 w=8000", "m0020=8000 cc=08", 5);
    row("6309 eord", true, "1088ffff", "md=01 d=ffff", "d=0000 cc=04", 4);
    row("6309 adcd with carry", true, "10890000", "md=01 d=ffff cc=01", "d=0000 cc=05", 4);
    row("6309 ord", true, "108a0001", "md=01 d=8000", "d=8001 cc=08", 4);
    // The 16-bit read-modify-write column on D and W.
    row("6309 negd $8000", true, "1040", "md=01 d=8000", "d=8000 cc=0b", 2);
    row("6309 comd", true, "1043", "md=01 d=ffff cc=02", "d=0000 cc=05", 2);
    row("6309 comw", true, "1053", "md=01 w=0000", "w=ffff cc=09", 2);
    row("6309 lsrd", true, "1044", "md=01 d=0001 cc=08", "d=0000 cc=05", 2);
    row("6309 rord through carry", true, "1046", "md=01 d=0001 cc=01", "d=8000 cc=09", 2);
    row("6309 rorw", true, "1056", "md=01 w=0002", "w=0001 cc=00", 2);
    row("6309 asrd keeps sign", true, "1047", "md=01 d=8001", "d=c000 cc=09", 2);
    row("6309 asld overflow", true, "1048", "md=01 d=4000", "d=8000 cc=0a", 2);
    row("6309 rold carry and overflow", true, "1049", "md=01 d=8000 cc=01", "d=0001 cc=03", 2);
    row("6309 rolw", true, "1059", "md=01 w=4000", "w=8000 cc=0a", 2);
    row("6309 decd overflow", true, "104a", "md=01 d=8000", "d=7fff cc=02", 2);
    row("6309 decw to zero", true, "105a", "md=01 w=0001", "w=0000 cc=04", 2);
    row("6309 tstd keeps C", true, "104d", "md=01 d=8000 cc=03", "d=8000 cc=09", 2);
    row("6309 tstw", true, "105d", "md=01 w=0000 cc=0a", "w=0000 cc=04", 2);
    row("6309 clrw", true, "105f", "md=01 w=1234 cc=0b", "w=0000 cc=04", 2);
    // Register-to-register operations, 8 and 16 bits wide.
    row("6309 addr d,x carry", true, "103001", "md=01 d=8000 x=8000", "x=0000 cc=07", 4);
    // 0001 + 7fff + 1 = 8001: the carry counts in the sum, and the result crosses into the
    // negative numbers.
    row("6309 adcr d,w with carry", true, "103106", "md=01 d=0001 w=7fff cc=01", "w=8001 cc=0a", 4);
    row("6309 subr a,b", true, "103289", "md=01 a=01 b=00", "b=ff cc=09", 4);
    row("6309 sbcr b,a borrow", true, "103398", "md=01 a=00 b=00 cc=01", "a=ff cc=09", 4);
    row("6309 andr x,y", true, "103412", "md=01 x=ff00 y=0ff0 cc=02", "y=0f00 cc=00", 4);
    row("6309 orr d,w", true, "103506", "md=01 d=8000 w=0001", "w=8001 cc=08", 4);
    row("6309 eorr b,a", true, "103698", "md=01 a=ff b=0f", "a=f0 cc=08", 4);
    row("6309 cmpr x,y leaves Y", true, "103712", "md=01 x=0001 y=0000", "y=0000 cc=09", 4);
    // The W stack operations.
    row("6309 pulsw", true, "1039", "md=01 s=7ffe m7ffe=abcd", "w=abcd s=8000", 6);
    row("6309 pshuw", true, "103a", "md=01 w=abcd u=6000", "u=5ffe m5ffe=abcd", 6);
    row("6309 puluw", true, "103b", "md=01 u=5ffe m5ffe=1234", "w=1234 u=6000", 6);
    // The W index forms not covered above.
    row("6309 idx ,--w", true, "a6ef", "md=01 w=2002 m2000=11", "a=11 w=2000", 5);
    // 2000 + W gives 3000, and the word stored there is the final address, 2000.
    row("6309 idx [16-bit,w]", true, "a6b02000", "md=01 w=1000 m3000=2000 m2000=11", "a=11", 9);
    row("6309 idx [,w++]", true, "a6d0", "md=01 w=3000 m3000=2000 m2000=11", "a=11 w=3002", 8);
    row("6309 idx [,--w]", true, "a6f0", "md=01 w=3002 m3000=2000 m2000=11", "a=11 w=3000", 8);
    // Fourteen bytes are stacked instead of twelve. E and F sit after CC, A and B, which puts them
    // at 7ff2 + 3 = 7ff5.
    row("6309 swi2 native stacks E and F", true, "103f", "md=01 e=12 f=34 mfff4=3000",
        "pc=3000 s=7ff2 m7ff5=1234", 22);
    // The mask 80 finds bit 7 of MD set, so the result is not zero and Z stays clear. Reading the
    // bit also clears it, but the mode bit below it stays.
    row("6309 bitmd clears what it tests", true, "113c80", "md=81", "md=01 cc=00", 4);
    row("6309 ldmd to emulation", true, "113d00", "md=01", "md=00", 5);
}

void ProcessorTest::instructions()
{
    QFETCH(bool, h6309);
    QFETCH(QString, code);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, cycles);

    Rig rig(h6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809);
    apply(rig, before);
    const QByteArray bytes = bytesOf(code);
    // Copied after the settings, so code and memory items must not share addresses: here the code
    // would win.
    std::memcpy(rig.m() + kOrigin, bytes.constData(), size_t(bytes.size()));
    // CycleLimit is what step returns for an instruction that ran normally; a trap or an illegal
    // opcode gives another value.
    QCOMPARE(rig.cpu.step(), Processor::Exit::CycleLimit);
    expect(rig, after);
    // A new Rig starts counting at 0, so the total is the cost of this one instruction.
    QCOMPARE(int(rig.cpu.cycles()), cycles);
}

void ProcessorTest::compares16AtTheOverflowEdges_data()
{
    QTest::addColumn<QString>("opcode");
    QTest::addColumn<QString>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("operand");
    QTest::addColumn<int>("cc");
    QTest::addColumn<int>("cycles");

    // The same values as in the cc register, so a sum such as N | V | C compares directly with it.
    const int N = 8, Z = 4, V = 2, C = 1;
    // As signed numbers 32767 - (-32768) is 65535, which does not fit, hence V. As unsigned ones
    // 7fff is below 8000, hence C, and the result ffff sets N.
    QTest::newRow("x 7fff-8000") << "8c"
                                 << "x" << 0x7FFF << 0x8000 << (N | V | C) << 4;
    QTest::newRow("x 8000-0001") << "8c"
                                 << "x" << 0x8000 << 0x0001 << V << 4;
    QTest::newRow("x 8000-8000") << "8c"
                                 << "x" << 0x8000 << 0x8000 << Z << 4;
    QTest::newRow("x 0000-0001") << "8c"
                                 << "x" << 0x0000 << 0x0001 << (N | C) << 4;
    QTest::newRow("x ffff-0000") << "8c"
                                 << "x" << 0xFFFF << 0x0000 << N << 4;
    // The difference is 1, positive and without a borrow, yet the signed answer would be -65535,
    // so V stands alone.
    QTest::newRow("x 8000-7fff") << "8c"
                                 << "x" << 0x8000 << 0x7FFF << V << 4;
    QTest::newRow("x 7fff-ffff") << "8c"
                                 << "x" << 0x7FFF << 0xFFFF << (N | V | C) << 4;
    QTest::newRow("x 7ffe-7fff") << "8c"
                                 << "x" << 0x7FFE << 0x7FFF << (N | C) << 4;
    // The opcodes for D, Y, U and S carry a prefix byte, which costs the fifth cycle.
    QTest::newRow("d 7fff-8000") << "1083"
                                 << "d" << 0x7FFF << 0x8000 << (N | V | C) << 5;
    QTest::newRow("d 8000-0001") << "1083"
                                 << "d" << 0x8000 << 0x0001 << V << 5;
    QTest::newRow("y 8000-8000") << "108c"
                                 << "y" << 0x8000 << 0x8000 << Z << 5;
    // 0001 - ffff borrows and leaves 2. As signed numbers it is 1 - (-1), which fits, so C stands
    // without V.
    QTest::newRow("y 0001-ffff") << "108c"
                                 << "y" << 0x0001 << 0xFFFF << C << 5;
    QTest::newRow("u 7fff-8000") << "1183"
                                 << "u" << 0x7FFF << 0x8000 << (N | V | C) << 5;
    QTest::newRow("s 8000-0001") << "118c"
                                 << "s" << 0x8000 << 0x0001 << V << 5;
}

void ProcessorTest::compares16AtTheOverflowEdges()
{
    QFETCH(QString, opcode);
    QFETCH(QString, reg);
    QFETCH(int, value);
    QFETCH(int, operand);
    QFETCH(int, cc);
    QFETCH(int, cycles);

    Rig rig(cpu::Cpu::M6809);
    apply(rig, QStringLiteral("%1=%2").arg(reg).arg(value, 4, 16, QLatin1Char('0')));
    const QByteArray bytes =
        bytesOf(opcode + QStringLiteral("%1").arg(operand, 4, 16, QLatin1Char('0')));
    // The operand was padded to four hex digits above. Without the zeros 0001 would be one digit
    // and would not form the two bytes of the instruction.
    std::memcpy(rig.m() + kOrigin, bytes.constData(), size_t(bytes.size()));
    rig.cpu.step();
    QCOMPARE(int(rig.cpu.registers().cc), cc);
    QCOMPARE(int(rig.cpu.cycles()), cycles);
    // A compare must leave the register as it was.
    expect(rig, QStringLiteral("%1=%2").arg(reg).arg(value, 4, 16, QLatin1Char('0')));
}

void ProcessorTest::daaOverEveryBcdPair()
{
    // lda #a; adda #b; daa  and the same with a carry in through adca.
    for (int withCarry = 0; withCarry < 2; ++withCarry) {
        for (int a = 0; a < 100; ++a) {
            for (int b = 0; b < 100; ++b) {
                Rig rig(cpu::Cpu::M6809);
                // Puts the tens in the high digit and the ones in the low: 47 becomes hex 47. It
                // holds for 0 to 99, and so sums are reduced with % 100 first.
                auto bcd = [](int n) { return std::uint8_t((n / 10) << 4 | (n % 10)); };
                const std::uint8_t code[] = {
                    0x86, bcd(a), std::uint8_t(withCarry ? 0x89 : 0x8B), bcd(b), 0x19};
                std::memcpy(rig.m() + kOrigin, code, sizeof code);
                // Set before the load, because LDA passes C on to ADCA.
                rig.cpu.registers().cc = withCarry ? 0x01 : 0x00;
                rig.cpu.step(); // lda keeps C
                rig.cpu.step();
                // Taken after the load and the addition, so the difference below is the cost of
                // DAA alone.
                const std::uint64_t before = rig.cpu.cycles();
                rig.cpu.step();
                const int sum = a + b + withCarry;
                const auto& r = rig.cpu.registers();
                // 58 + 67 = 125 must leave 25 with C set. N is bit 7 of the decimal byte, so 80 to
                // 99 set it. V is not compared.
                if (r.a != bcd(sum % 100) || bool(r.cc & sim::Flag::C) != (sum >= 100) ||
                    bool(r.cc & sim::Flag::Z) != (sum % 100 == 0) ||
                    bool(r.cc & sim::Flag::N) != bool(bcd(sum % 100) & 0x80))
                    QFAIL(qPrintable(QStringLiteral("%1 + %2 + %3 gave %4 cc %5")
                                         .arg(a)
                                         .arg(b)
                                         .arg(withCarry)
                                         .arg(r.a, 2, 16)
                                         .arg(r.cc, 2, 16)));
                QCOMPARE(int(rig.cpu.cycles() - before), 2);
            }
        }
    }
}

void ProcessorTest::mulOverEveryPair()
{
    // One Rig serves all 65536 pairs, since the instruction changes nothing but the registers set
    // again on each round.
    Rig rig(cpu::Cpu::M6809);
    rig.m()[kOrigin] = 0x3D;
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            auto& r = rig.cpu.registers();
            r.a = std::uint8_t(a);
            r.b = std::uint8_t(b);
            r.cc = 0x0A; // N and V are left alone
            r.pc = kOrigin;
            rig.cpu.step();
            const int product = a * b;
            const int cc = 0x0A | (product == 0 ? 0x04 : 0) | ((product & 0x80) ? 0x01 : 0);
            // r refers to the processor's own registers, so it shows the result of the step
            // without being fetched again.
            if (r.d() != product || r.cc != cc)
                QFAIL(qPrintable(
                    QStringLiteral("%1 * %2 gave %3 cc %4").arg(a).arg(b).arg(r.d()).arg(r.cc)));
        }
    }
    // The counter ran on through the loop, so one check covers the timing of all pairs together.
    QCOMPARE(rig.cpu.cycles(), std::uint64_t(65536) * 11);
}

void ProcessorTest::everyTableRowIsCarriedOut_data()
{
    QTest::addColumn<bool>("h6309");
    QTest::newRow("6809") << false;
    QTest::newRow("6309") << true;
}

// Each instruction of the table, with harmless operand bytes, runs as an
// instruction: none falls through to the illegal-opcode path, and none takes
// fewer cycles than the table's base count.
void ProcessorTest::everyTableRowIsCarriedOut()
{
    QFETCH(bool, h6309);
    const cpu::Cpu kind = h6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809;
    for (const cpu::Instruction& row : cpu::instructionTable()) {
        // A 6809 is not asked to run rows that belong to the 6309, and aliases and swi are left
        // out on both.
        if (row.alias || (row.only6309 && !h6309) || row.mnemonic == "swi")
            continue;
        Rig rig(kind);
        std::uint8_t* at = rig.m() + kOrigin;
        // Rows without a prefix have page 0, and writing that 0 would put another opcode first.
        if (row.page)
            *at++ = row.page;
        *at++ = row.opcode;
        // Post-bytes that are valid everywhere: ,X for indexed, d,x for pairs, TFM x,y.
        const bool tfm = row.mnemonic == "tfm";
        *at++ = row.mode == cpu::AddressingMode::Indexed ? 0x84 : tfm ? 0x12 : 0x01;
        *at++ = row.mode == cpu::AddressingMode::MemoryImmediateIndexed ? 0x84 : 0x01;
        // A non-zero divisor wherever it is read from.
        for (const std::uint16_t address : {0x0001, 0x0002, 0x0100, 0x0101, 0x0102})
            rig.m()[address] = 0x01;
        // Makes ,X point to 0100, one of the addresses filled above, so that indexed divisions
        // find a divisor too.
        rig.cpu.registers().x = 0x0100;
        const Processor::Exit exit = rig.cpu.step();
        if (exit != Processor::Exit::CycleLimit)
            QFAIL(qPrintable(
                QStringLiteral("%1 (page %2 opcode %3) did not run")
                    .arg(QString::fromLatin1(row.mnemonic.data(), qsizetype(row.mnemonic.size())))
                    .arg(row.page, 2, 16)
                    .arg(row.opcode, 2, 16)));
        // The bound fits the 6309 as well because the Rig does not switch it to native mode, where
        // a nop takes 1 cycle instead of 2.
        QVERIFY(rig.cpu.cycles() >= row.cycles6809);
    }
}

void ProcessorTest::interrupts_data()
{
    QTest::addColumn<bool>("h6309");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("entered"); // after the entry
    QTest::addColumn<int>("entryCycles");
    QTest::addColumn<int>("rtiCycles");

    QTest::newRow("irq") << false << "irq"
                         << "cc=00 a=11"
                         << "pc=3000 s=7ff4 cc=90 m7ff4=80" << 19 << 15;
    // FIRQ stacks PC and CC alone, 3 bytes, with E clear so that RTI pulls no more than that. It
    // masks both F and I, 50.
    QTest::newRow("firq") << false << "firq"
                          << "cc=00"
                          << "pc=3000 s=7ffd cc=50 m7ffd=00" << 10 << 6;
    // Both masks are set and do not hold NMI back. The stacked d0 is the old 50 with E added.
    QTest::newRow("nmi when masked") << false << "nmi"
                                     << "cc=50"
                                     << "pc=3000 s=7ff4 cc=d0 m7ff4=d0" << 19 << 15;
    // The nop runs in place of the interrupt, 2 cycles. An rtiCycles of 0 tells the test that
    // there is nothing to return from.
    QTest::newRow("irq masked") << false << "irq"
                                << "cc=10"
                                << "pc=1001 s=8000" << 2 << 0;
    QTest::newRow("6309 native irq stacks E and F") << true << "irq"
                                                    << "md=01 cc=00 e=12 f=34"
                                                    << "pc=3000 s=7ff2 m7ff5=1234" << 21 << 17;
    // Bit 1 of MD makes FIRQ stack the entire state as IRQ does: in native mode 14 bytes, down to
    // 7ff2.
    QTest::newRow("6309 firq as irq") << true << "firq"
                                      << "md=03 cc=00"
                                      << "pc=3000 s=7ff2 cc=d0" << 21 << 17;
}

void ProcessorTest::interrupts()
{
    QFETCH(bool, h6309);
    QFETCH(QString, line);
    QFETCH(QString, before);
    QFETCH(QString, entered);
    QFETCH(int, entryCycles);
    QFETCH(int, rtiCycles);

    Rig rig(h6309 ? cpu::Cpu::H6309 : cpu::Cpu::M6809);
    // The program is a nop at 1000 and the handler an rti at 3000. The vectors of FIRQ, IRQ and
    // NMI all lead to that handler.
    apply(rig, before + " m1000=12 m3000=3b mfff6=3000 mfff8=3000 mfffc=3000");
    if (line == "irq")
        rig.cpu.setIrq(true);
    else if (line == "firq")
        rig.cpu.setFirq(true);
    else
        rig.cpu.nmi();
    // This step carries out the entry and no more: PC is still on the rti, which has its own step
    // and its own cycle count.
    rig.cpu.step();
    expect(rig, entered);
    QCOMPARE(int(rig.cpu.cycles()), entryCycles);
    if (!rtiCycles)
        return;
    // The lines stay up until they are released. RTI restores the open mask, so a line still up
    // would be due again.
    rig.cpu.setIrq(false);
    rig.cpu.setFirq(false);
    const std::uint64_t before2 = rig.cpu.cycles();
    rig.cpu.step(); // rti
    // The interrupt came before the nop, so the return leads to 1000 and the stack is level again.
    expect(rig, "pc=1000 s=8000");
    QCOMPARE(int(rig.cpu.cycles() - before2), rtiCycles);
    // An empty string names nothing and so checks nothing; the values of E and F matter where a
    // row has set them.
    expect(rig, before.contains("e=12") ? QStringLiteral("e=12 f=34") : QString());
}

void ProcessorTest::cwaiWaitsAndStacksOnce()
{
    Rig rig(cpu::Cpu::M6809);
    apply(rig, "cc=50 m1000=3cef mfff8=3000 m3000=3b");
    rig.cpu.step();
    QVERIFY(rig.cpu.waiting());
    // The state is stacked on entering the wait, before there is an interrupt.
    expect(rig, "s=7ff4 cc=c0");
    // No interrupt: the processor waits on and PC stays after CWAI.
    rig.cpu.run(rig.cpu.cycles() + 100, nullptr);
    QVERIFY(rig.cpu.waiting());
    expect(rig, "pc=1002 s=7ff4");
    rig.cpu.setIrq(true);
    rig.cpu.step();
    QVERIFY(!rig.cpu.waiting());
    expect(rig, "pc=3000 s=7ff4 cc=d0");
    rig.cpu.setIrq(false);
    rig.cpu.step();
    // One rti takes off the twelve bytes. A second set on the stack would leave S below 8000.
    expect(rig, "pc=1002 s=8000");
}

void ProcessorTest::masked6809IllegalOpcodeStops()
{
    Rig rig(cpu::Cpu::M6809);
    // A nop, then 01, which is oim on the 6309 and no instruction here.
    apply(rig, "m1000=1201");
    // The run ends at the opcode long before its 1000 cycles are up.
    QCOMPARE(rig.cpu.run(1000, nullptr), Processor::Exit::IllegalOpcode);
    // PC stays on the illegal opcode itself, not past it.
    expect(rig, "pc=1001");
}

void ProcessorTest::traps6309_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // Bit 6 of MD records the illegal opcode. Twelve bytes are stacked, and both masks are set
    // along with E, which makes d0.
    QTest::newRow("illegal opcode") << "15"
                                    << ""
                                    << "pc=4000 md=40 s=7ff4 cc=d0";
    // In native mode bit 0 stays set beside bit 6, 41, and E and F are stacked as well.
    QTest::newRow("illegal native") << "15"
                                    << "md=01"
                                    << "pc=4000 md=41 s=7ff2";
    // The stacked PC is past the division, so a handler can return over it.
    QTest::newRow("division by zero") << "118d00"
                                      << "d=1234"
                                      << "pc=4000 md=80 d=1234 s=7ff4 m7ffe=1003";
    // Bit 7 of MD records the division by zero; the mode bit 01 stays set beside it.
    QTest::newRow("divq by zero") << "118e0000"
                                  << "md=01"
                                  << "pc=4000 md=81";
}

void ProcessorTest::traps6309()
{
    QFETCH(QString, code);
    QFETCH(QString, before);
    QFETCH(QString, after);
    Rig rig(cpu::Cpu::H6309);
    // The trap vector at fff0 leads to 4000. The code goes in as a memory item, which takes any
    // number of bytes.
    apply(rig, before + " mfff0=4000 m1000=" + code);
    // Tells a trap from an instruction that ran: the entry is already done, so the state below is
    // that at the start of the handler.
    QCOMPARE(rig.cpu.step(), Processor::Exit::Trapped);
    expect(rig, after);
}

QTEST_GUILESS_MAIN(ProcessorTest)
#include "test_processor.moc"
