// The simulated machine around the processor: the ROM entry points it
// carries out, the stops, breakpoints, Step Over and Run to Cursor; and the
// build outputs it loads with the listing's address map.
#include <core/sim/listingmap.h>
#include <core/sim/machine.h>
#include <core/sim/programimage.h>

#include <QTest>

using sim::Machine;
using sim::StopReason;

Q_DECLARE_METATYPE(sim::StopReason)
Q_DECLARE_METATYPE(ProgramImageFormat::Kind)

namespace {

constexpr std::uint16_t kOrigin = 0x3000;

void place(Machine& machine, const QByteArray& hex)
{
    machine.load(kOrigin, QByteArray::fromHex(hex));
    machine.prepareCall(kOrigin);
}

} // namespace

class SimMachineTest : public QObject {
    Q_OBJECT
private slots:
    void stops_data();
    void stops();
    void characterOutputScrollsAndMovesTheCursor();
    void keyboardPollHandsOutTypedKeys();
    void breakpointStopsAndResumes();
    void stepOverRunsTheWholeCall();
    void stepOverInARecursionStopsAtTheSameDepth();
    void runToCursorStopsInsideACall();
    void loadedRomIsNoLongerARomCall();
    void sixThreeOhNineTrapWithoutHandlerStops();
    void programImages_data();
    void programImages();
    void fieldSyncInterrupts_data();
    void fieldSyncInterrupts();
    void listingMapsMainSourceLinesOnly();
    void listingWithCyclesMapsTheSameLines();
};

void SimMachineTest::stops_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<StopReason>("reason");
    QTest::addColumn<QString>("message");
    QTest::newRow("rts returns to BASIC")
        << QByteArray("39") << StopReason::Returned << "returned to BASIC";
    QTest::newRow("swi") << QByteArray("123f") << StopReason::Swi << "SWI at $3001";
    QTest::newRow("jmp into the ROM")
        << QByteArray("7ea027") << StopReason::RomCall
        << "call into the ROM at $A027, which the simulator does not provide";
    QTest::newRow("cassette vector")
        << QByteArray("ad9fa004") << StopReason::RomCall
        << "call into the ROM at $A7D1, which the simulator does not provide";
    QTest::newRow("illegal") << QByteArray("1287") << StopReason::IllegalOpcode
                             << "illegal instruction $87 at $3001";
    QTest::newRow("endless loop") << QByteArray("20fe") << StopReason::None << "";
}

void SimMachineTest::stops()
{
    QFETCH(QByteArray, code);
    QFETCH(StopReason, reason);
    QFETCH(QString, message);
    Machine machine;
    place(machine, code);
    const sim::Stop stop = machine.run(10000);
    QCOMPARE(stop.reason, reason);
    QCOMPARE(stop.message, message);
    if (reason == StopReason::None)
        QVERIFY(machine.cycles() >= 10000);
}

void SimMachineTest::characterOutputScrollsAndMovesTheCursor()
{
    Machine machine;
    // ldb #20; loop: lda #'A'; jsr [$a002]; lda #13; jsr [$a002]; decb; bne loop; rts
    place(machine, "c6148641ad9fa002860dad9fa0025a26f139");
    QCOMPARE(machine.run(100000).reason, StopReason::Returned);
    const QStringList lines = machine.screenText().split('\n');
    // 20 lines written to a screen of 16: the last 15 show "A", the cursor on a blank last line.
    QCOMPARE(lines.value(0), QString("A").leftJustified(32));
    QCOMPARE(lines.value(14), QString("A").leftJustified(32));
    QCOMPARE(lines.value(15), QString(32, ' '));
    const std::uint8_t* m = machine.memory();
    QCOMPARE(int(m[0x88] << 8 | m[0x89]), 0x0400 + 15 * 32);
    QCOMPARE(int(m[0x0400]), 0x41); // capitals stay as they are in normal video
}

void SimMachineTest::keyboardPollHandsOutTypedKeys()
{
    Machine machine;
    // poll: jsr [$a000]; beq poll; sta ,x+; cmpx #$2002; bne poll; rts
    machine.registers().x = 0x2000;
    machine.load(kOrigin, QByteArray::fromHex("ad9fa00027fa a7808c200226f339"));
    machine.prepareCall(kOrigin);
    machine.registers().x = 0x2000;
    QCOMPARE(machine.run(5000).reason, StopReason::None); // no key yet: it polls on
    machine.typeKeys("OK");
    QCOMPARE(machine.run(machine.cycles() + 5000).reason, StopReason::Returned);
    QCOMPARE(
        QByteArray(reinterpret_cast<const char*>(machine.memory() + 0x2000), 2), QByteArray("OK"));
}

void SimMachineTest::breakpointStopsAndResumes()
{
    Machine machine;
    // ldb #3; loop: decb; bne loop; rts
    place(machine, "c6035a26fd39");
    machine.setBreakpoint(0x3002, true);
    for (int pass = 0; pass < 3; ++pass) {
        const sim::Stop stop = machine.run(1000);
        QCOMPARE(stop.reason, StopReason::Breakpoint);
        QCOMPARE(stop.message, QString("breakpoint at $3002"));
        QCOMPARE(int(machine.registers().b), 3 - pass);
    }
    QCOMPARE(machine.run(1000).reason, StopReason::Returned);
}

void SimMachineTest::stepOverRunsTheWholeCall()
{
    Machine machine;
    // jsr sub; nop; rts; sub: lda #1; inca; rts
    place(machine, "bd3005123986014c39");
    QCOMPARE(machine.stepOver(1000).reason, StopReason::Breakpoint);
    QCOMPARE(int(machine.registers().pc), 0x3003);
    QCOMPARE(int(machine.registers().a), 2);
    // A step into the same call stops at its first instruction.
    place(machine, "bd3005123986014c39");
    QCOMPARE(machine.step().reason, StopReason::None);
    QCOMPARE(int(machine.registers().pc), 0x3005);
    // Stepping over a ROM routine carries it out as one step.
    place(machine, "860dad9fa00239");
    machine.step();
    QCOMPARE(machine.stepOver(1000).reason, StopReason::Breakpoint);
    QCOMPARE(int(machine.registers().pc), 0x3006);
}

void SimMachineTest::stepOverInARecursionStopsAtTheSameDepth()
{
    Machine machine;
    // $3000: lda #3; bsr rec; rts
    // rec ($3005): deca; beq out; bsr rec; out: rts   -- the return address $3004... nests
    place(machine, "86038d01394a27028dfb39");
    machine.step(); // lda
    const std::uint16_t stack = machine.registers().s;
    QCOMPARE(machine.stepOver(10000).reason, StopReason::Breakpoint);
    QCOMPARE(int(machine.registers().pc), 0x3004);
    QCOMPARE(machine.registers().s, stack);
    QCOMPARE(int(machine.registers().a), 0);
}

void SimMachineTest::runToCursorStopsInsideACall()
{
    Machine machine;
    place(machine, "bd3005123986014c39");
    QCOMPARE(machine.runTo(0x3007, 1000).reason, StopReason::Breakpoint);
    QCOMPARE(int(machine.registers().pc), 0x3007);
    QCOMPARE(int(machine.registers().a), 1);
    // The target is forgotten once reached.
    QCOMPARE(machine.run(1000).reason, StopReason::Returned);
}

void SimMachineTest::loadedRomIsNoLongerARomCall()
{
    Machine machine;
    machine.load(0xC000, QByteArray::fromHex("860739"));
    place(machine, "bdc00039");
    QCOMPARE(machine.run(1000).reason, StopReason::Returned);
    QCOMPARE(int(machine.registers().a), 7);
}

void SimMachineTest::sixThreeOhNineTrapWithoutHandlerStops()
{
    Machine machine(cpu::Cpu::H6309);
    place(machine, "12118d00");
    const sim::Stop stop = machine.run(1000);
    QCOMPARE(stop.reason, StopReason::Trap);
    QVERIFY2(stop.message.startsWith("division by zero trap"), qPrintable(stop.message));
    // With a handler of the program's own the run goes on there.
    Machine handled(cpu::Cpu::H6309);
    handled.load(0xFFF0, QByteArray::fromHex("3100"));
    handled.load(0x3100, QByteArray::fromHex("3f"));
    handled.load(kOrigin, QByteArray::fromHex("15"));
    handled.prepareCall(kOrigin);
    QCOMPARE(handled.run(1000).message, QString("SWI at $3100"));
}

void SimMachineTest::programImages_data()
{
    QTest::addColumn<ProgramImageFormat::Kind>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("exec"); // -1: the file is refused
    QTest::addColumn<QString>("segments"); // "address:hex ..."

    using K = ProgramImageFormat::Kind;
    QTest::newRow("decb two origins")
        << K::DiskBasic << QByteArray::fromHex("0000020e0012390000010f0042ff00000e00") << 0x0E00
        << "0e00:1239 0f00:42";
    QTest::newRow("decb cut short")
        << K::DiskBasic << QByteArray::fromHex("0000050e001239") << -1 << "";
    QTest::newRow("s-records") << K::SRecord
                               << QByteArray(
                                      "S00600004844521B\r\nS1060E001239861A\r\nS9030E00EE\r\n")
                               << 0x0E00 << "0e00:123986";
    QTest::newRow("s-record bad checksum")
        << K::SRecord << QByteArray("S1060E0012398600\r\nS9030E00EE\r\n") << -1 << "";
    QTest::newRow("s-record count wrong")
        << K::SRecord << QByteArray("S1070E00123986EA\r\n") << -1 << "";
    QTest::newRow("raw at its address")
        << K::Raw << QByteArray::fromHex("8601") << 0xC000 << "c000:8601";
    QTest::newRow("raw beyond 64k") << K::Raw << QByteArray(0x4001, 'x') << -1 << "";
    QTest::newRow("os-9 module") << K::Os9Module << QByteArray::fromHex("87cd") << -1 << "";
}

void SimMachineTest::programImages()
{
    QFETCH(ProgramImageFormat::Kind, kind);
    QFETCH(QByteArray, file);
    QFETCH(int, exec);
    QFETCH(QString, segments);
    QString fault;
    const std::optional<ProgramImage> image = readProgramImage(file, kind, 0xC000, &fault);
    if (exec < 0) {
        QVERIFY(!image);
        QVERIFY(!fault.isEmpty());
        return;
    }
    QVERIFY2(image, qPrintable(fault));
    QCOMPARE(int(image->exec.value_or(0)), exec);
    QStringList got;
    for (const ImageSegment& segment : image->segments)
        got << QStringLiteral("%1:%2")
                   .arg(segment.address, 4, 16, QLatin1Char('0'))
                   .arg(QString(segment.bytes.toHex()));
    QCOMPARE(got.join(' '), segments);
}

// The 60 Hz field sync through the first PIA: a program enables its interrupt ($FF03 bit 0,
// the data register selected by bit 2), puts its handler at BASIC's IRQ entry $010C, waits
// with CWAI and counts three interrupts, its handler acknowledging each by reading $FF02.
// (The same program agrees with MAME's coco in tests/mameref/programs/field-sync-6809.asm.)
void SimMachineTest::fieldSyncInterrupts_data()
{
    const QByteArray program = "7f20008e302d867eb7010cbf010d8637b7ff03b6ff023cefb62000810325f7"
                               "8636b7ff031a50b62000b7200139b6ff027c20003b";
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<int>("count"); // what $2000 holds at the end, at least
    QTest::addColumn<bool>("exactly");
    QTest::addColumn<qint64>("fewestCycles");
    QTest::addColumn<qint64>("mostCycles");
    constexpr qint64 field = sim::SyncPia::kCyclesPerField;
    QTest::newRow("three fields, each acknowledged")
        << program << 3 << true << 3 * field << 4 * field;
    QTest::newRow("not enabled: the wait goes on")
        << QByteArray(program).replace("8637b7ff03", "8636b7ff03") << 0 << true << qint64(200000)
        << qint64(200000);
    // The flag stays up: the handler is entered again as soon as it returns, before any
    // instruction of the program, as the processor does, until the run's limit.
    QTest::newRow("a handler that does not acknowledge")
        << QByteArray(program).replace("b6ff027c2000", "1212127c2000") << 3 << false
        << qint64(200000) << qint64(200100);
    QTest::newRow("the direction register read does not acknowledge")
        << QByteArray(program).replace("8637b7ff03", "8633b7ff03") << 3 << false << qint64(200000)
        << qint64(200100);
}

void SimMachineTest::fieldSyncInterrupts()
{
    QFETCH(QByteArray, hex);
    QFETCH(int, count);
    QFETCH(bool, exactly);
    QFETCH(qint64, fewestCycles);
    QFETCH(qint64, mostCycles);
    Machine machine;
    place(machine, hex);
    machine.run(200000);
    const int counted = machine.memory()[0x2000];
    QVERIFY2(exactly ? counted == count : counted >= count, qPrintable(QString::number(counted)));
    QVERIFY2(qint64(machine.cycles()) >= fewestCycles && qint64(machine.cycles()) <= mostCycles,
        qPrintable(QString::number(machine.cycles())));
}

void SimMachineTest::listingMapsMainSourceLinesOnly()
{
    const QByteArray source = "         INCLUDE defs.inc\n"
                              "         ORG   $0E00\n"
                              "START    LDA   #1       ; d\xe9j\xe0 vu\n"
                              "* a comment\n"
                              "         BSR   SUB\n"
                              "SUB      RTS\n";
    // The listing as the bundled assembler writes it; line 1 of defs.inc is listed with its own
    // number and must not count as line 1 of the source. Both are single-byte text: a byte
    // from 0x80 up is the same character in each.
    const QByteArray listing = "                     1           INCLUDE defs.inc\r\n"
                               "0E00 8601            1  FOO      LDB   #2\r\n"
                               "                     2           ORG   $0E00\r\n"
                               "0E00 8601            3  START    LDA   #1       ; d\xe9j\xe0 vu\r\n"
                               "                     4  * a comment\r\n"
                               "0E02 8D00            5           BSR   SUB\r\n"
                               "0E04 39              6  SUB      RTS\r\n";
    const ListingMap map = ListingMap::fromListing(listing, source);
    QCOMPARE(map.lineAt(0x0E00).value_or(-1), 3);
    QCOMPARE(map.lineAt(0x0E04).value_or(-1), 6);
    QVERIFY(!map.lineAt(0x0E01));
    QCOMPARE(map.lineHolding(0x0E03).value_or(-1), 5);
    QCOMPARE(int(map.addressOfLine(5).value_or(0)), 0x0E02);
    QCOMPARE(int(map.addressOfLine(4).value_or(0)), 0x0E02); // a comment: the next code line
    QCOMPARE(int(map.addressOfLine(1).value_or(0)), 0x0E00);
    QVERIFY(!map.addressOfLine(7));
}

void SimMachineTest::listingWithCyclesMapsTheSameLines()
{
    const QByteArray source = " org $0e00\nstart lbne start\n rti\n tfm x+,y+\n";
    // As the bundled assembler writes it with its cycles column.
    const QByteArray listing = "0E00                           1   org $0e00\r\n"
                               "0E00 1026FFFC    [5/6]         2  start lbne start\r\n"
                               "0E04 3B          [6/17]        3   rti\r\n"
                               "0E05 113812      [6+3n]        4   tfm x+,y+\r\n";
    // The same source with a CoCo's own line ends, CR alone, maps the same lines.
    for (const QByteArray& text : {source, QByteArray(source).replace('\n', '\r')}) {
        const ListingMap map = ListingMap::fromListing(listing, text);
        QCOMPARE(map.lineAt(0x0E00).value_or(-1), 2);
        QCOMPARE(map.lineAt(0x0E04).value_or(-1), 3);
        QCOMPARE(map.lineAt(0x0E05).value_or(-1), 4);
    }
}

QTEST_GUILESS_MAIN(SimMachineTest)
#include "test_simmachine.moc"
