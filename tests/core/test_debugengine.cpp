#include "standinconsole.h"
#include <core/debug/emulatorengine.h>
#include <core/debug/simulatorengine.h>
#include <core/emulator/emulatorconsole.h>

#include <QSignalSpy>
#include <QtTest>

namespace {

// 3000 LDX #$0400 / 3003 LDA #5 / 3005 BSR $300C / 3007 DECA / 3008 BNE $3005
// 300A BRA $300A (forever) / 300C INCB / 300D RTS
const QByteArray kProgram = QByteArray::fromHex("8e04008605"
                                                "8d05"
                                                "4a"
                                                "26fb"
                                                "20fe"
                                                "5c"
                                                "39");

// Plays a control sequence on an engine: s step, o step over, r continue,
// p pause, w wait for the stop, R restart, c clear the breakpoints, bADDR a
// breakpoint, tADDR run to ADDR (addresses in hex).
void play(DebugEngine& engine, const QString& sequence)
{
    for (const QString& word : sequence.split(u' ', Qt::SkipEmptyParts)) {
        const QChar op = word[0];
        // Words without an address give 0 here, which their calls don't use. Since setBreakpoints
        // replaces the whole set, the b word adds its address to a copy of the present one, so
        // several b words add up.
        const quint16 address = quint16(word.mid(1).toUInt(nullptr, 16));
        if (op == u's')
            engine.step();
        else if (op == u'o')
            engine.stepOver();
        else if (op == u'r')
            engine.resume();
        else if (op == u'p')
            engine.pause();
        else if (op == u'R')
            engine.restart();
        else if (op == u'c')
            engine.setBreakpoints({});
        else if (op == u'b')
            engine.setBreakpoints(QSet<quint16>(engine.breakpoints()) << address);
        else if (op == u't')
            engine.runTo(address);
        // The emulator engine learns of a stop later, through its console, so s, o, p and R wait
        // for it here. On the simulator they don't wait; b, c, r and t wait on neither engine, so
        // a sequence needs a w before it relies on their stop.
        if (op == u'w' ||
            (op != u'b' && op != u'c' && op != u'r' && op != u't' &&
                !qobject_cast<SimulatorEngine*>(&engine)))
            QTRY_VERIFY(!engine.isRunning());
    }
}

ProgramImage program()
{
    ProgramImage image;
    image.segments << ImageSegment{0x3000, kProgram};
    image.exec = 0x3000;
    return image;
}

} // namespace

// The debug engine's controls on both back ends: the simulator, and the
// emulator's debugger through its console (a stand-in speaking the protocol).
class DebugEngineTest : public QObject {
    Q_OBJECT
private slots:
    void simulatorFollowsTheControls_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("pc");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("reason");
        // Breakpoint is also the expected reason when a step over or a run to an address arrives;
        // None stands for single steps, a pause and a restart.
        const int none = int(sim::StopReason::None);
        const int breakpoint = int(sim::StopReason::Breakpoint);
        QTest::newRow("a step runs one instruction") << "s" << 0x3003 << 0 << none;
        // The first BSR has run INCB once when $3007 is reached, hence B = 1.
        QTest::newRow("a breakpoint stops the run") << "b3007 r w" << 0x3007 << 1 << breakpoint;
        // The run must get past the breakpoint it stands on: DECA takes A from 5 to 4, BNE goes
        // back, and the second call makes B 2 at the same address.
        QTest::newRow("continue leaves a breakpoint")
            << "b3007 r w r w" << 0x3007 << 2 << breakpoint;
        // Two steps reach the BSR at $3005; stepping over runs INCB and RTS and stops behind the
        // call with B = 1. The next row steps into it instead and stops before INCB, so B is still
        // 0.
        QTest::newRow("step over runs the whole call") << "s s o w" << 0x3007 << 1 << breakpoint;
        QTest::newRow("step at a call goes into it") << "s s s" << 0x300C << 0 << none;
        // A counts down from 5, one call a round, so B is 5 when the loop falls through to $300A.
        QTest::newRow("run to an address") << "t300A w" << 0x300A << 5 << breakpoint;
        // The first call reaches $300C before INCB has run, so B is 0 and the target $300A is not
        // reached.
        QTest::newRow("a breakpoint on the way stops a run to")
            << "b300C t300A w" << 0x300C << 0 << breakpoint;
        QTest::newRow("cleared breakpoints stop nothing")
            << "b3007 c t300A w" << 0x300A << 5 << breakpoint;
        // The BRA at $300A jumps to itself, so the pause finds the same address however long the
        // run took.
        QTest::newRow("pause stops an endless run") << "t300A w r p" << 0x300A << 5 << none;
        // B was 2 before the restart, so the 0 shows that the registers start anew too.
        QTest::newRow("restart calls the program again")
            << "b3007 r w r w R" << 0x3000 << 0 << none;
    }
    void simulatorFollowsTheControls()
    {
        QFETCH(QString, sequence);
        QFETCH(int, pc);
        QFETCH(int, b);
        QFETCH(int, reason);
        SimulatorEngine engine;
        engine.load(cpu::Cpu::M6809, program());
        // The spy is made after load, so what it counts comes from the sequence alone.
        QSignalSpy stops(&engine, &DebugEngine::stopped);
        play(engine, sequence);
        QCOMPARE(engine.state(), DebugEngine::State::Stopped);
        QCOMPARE(int(engine.registers().pc), pc);
        QCOMPARE(int(engine.registers().b), b);
        QCOMPARE(int(engine.lastStop().reason), reason);
        QVERIFY(!stops.isEmpty());
    }

    // The first step of the program is LDX immediate; a restart puts the
    // memory back as loaded.
    void simulatorRestartsFromTheLoadedImage()
    {
        SimulatorEngine engine;
        engine.load(cpu::Cpu::M6809, program());
        engine.step();
        // LDX immediate takes three cycles on the 6809.
        QCOMPARE(engine.cycles(), std::uint64_t(3));
        // $3003 holds 86, the opcode of the LDA; overwriting it gives the restart something to put
        // back.
        engine.writeMemory(0x3003, QByteArray::fromHex("12"));
        QCOMPARE(int(engine.memory()[0x3003]), 0x12);
        engine.restart();
        QCOMPARE(int(engine.memory()[0x3003]), 0x86);
        QCOMPARE(int(engine.registers().pc), 0x3000);
        QCOMPARE(engine.cycles(), std::uint64_t(0));
    }

    void emulatorFollowsTheControls_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<int>("pc");
        QTest::addColumn<QString>("message");
        QTest::newRow("a breakpoint stops the run") << "b2004 w" << 0x2004 << "Breakpoint at $2004";
        QTest::newRow("a step runs one instruction") << "b2004 w s" << 0x2005 << "Stepped to $2005";
        QTest::newRow("step over") << "b2004 w o" << 0x2007 << "Stepped to $2007";
        QTest::newRow("run to an address") << "b2004 w t2100 w" << 0x2100 << "Stopped at $2100";
        QTest::newRow("pause stops the run") << "p" << 0x1000 << "Paused at $1000";
        QTest::newRow("pause while held at the start stays paused")
            << "held p" << 0x1000 << "Paused at $1000";
        // The word "garbled" in this row's name is what switches the bad answers on in the test
        // below; renaming the row would turn it into a copy of the first.
        QTest::newRow("garbled memory answers are asked again")
            << "b2004 w" << 0x2004 << "Breakpoint at $2004";
    }
    void emulatorFollowsTheControls()
    {
        QFETCH(QString, sequence);
        QFETCH(int, pc);
        QFETCH(QString, message);
        StandInConsole machine;
        machine.pc = 0x1000;
        machine.a = 0x2A;
        // Marker values at two distant addresses, compared after the stop with the engine's own
        // copy of the memory.
        machine.memory[0x2345] = char(0x99);
        machine.memory[0x0010] = char(0x77); // in the first piece read
        machine.garbledReads = QByteArray(QTest::currentDataTag()).contains("garbled") ? 2 : 0;
        EmulatorConsole console;
        console.attach(&machine);
        EmulatorEngine engine(console, cpu::Cpu::M6809, "mame", {});
        // A short poll interval keeps the waits of the test short.
        engine.setPollIntervalMs(10);
        // A breakpoint given first is set as the engine starts; the
        // emulator is then held at its start by its debugger (whose first
        // "go" is lost when it comes too early), and let go by the engine.
        // Else it runs the program already.
        if (sequence.startsWith(QLatin1String("held "))) {
            // Drops the five characters of "held ", which is no word play knows.
            machine.running = false;
            sequence = sequence.mid(5);
        } else if (sequence.startsWith(u'b')) {
            // From "b2004 w" this takes the four digits 2004; five characters are then cut off,
            // and play skips the blank that is left before the w.
            engine.setBreakpoints({quint16(sequence.mid(1, 4).toUInt(nullptr, 16))});
            machine.running = false;
            sequence = sequence.mid(5);
        } else {
            machine.running = true;
        }
        engine.start();
        // The engine counts as running as soon as it is started, before the event loop has run.
        QCOMPARE(engine.state(), DebugEngine::State::Running);
        play(engine, sequence);
        // The wait also serves sequences whose last word does not wait for the stop itself.
        QTRY_COMPARE(engine.state(), DebugEngine::State::Stopped);
        QCOMPARE(int(engine.registers().pc), pc);
        QCOMPARE(engine.lastStop().message, message);
        // The registers and memory of the stop are read before it is reported.
        QCOMPARE(int(engine.registers().a), 0x2A);
        QCOMPARE(int(engine.registers().s), 0x7EFE);
        QCOMPARE(int(engine.memory()[0x2345]), 0x99);
        QCOMPARE(int(engine.memory()[0x0010]), 0x77);
        QCOMPARE(engine.cycles(), machine.cycles);
        QVERIFY(engine.knowsCycles());
    }

    // Memory written while stopped reaches the emulator.
    void emulatorMemoryWrites()
    {
        StandInConsole machine;
        machine.running = true;
        EmulatorConsole console;
        console.attach(&machine);
        EmulatorEngine engine(console, cpu::Cpu::M6809, "mame", {});
        engine.setPollIntervalMs(10);
        engine.start();
        engine.pause();
        QTRY_COMPARE(engine.state(), DebugEngine::State::Stopped);
        // Two bytes written at the top of memory wrap round: 12 goes to $FFFF and 34 to $0000.
        engine.writeMemory(0xFFFF, QByteArray::fromHex("1234"));
        QTRY_COMPARE(int(machine.memory[0]), 0x34);
        QCOMPARE(quint8(machine.memory[0xFFFF]), quint8(0x12));
        // The engine's own copy wraps in the same way.
        QCOMPARE(int(engine.memory()[0]), 0x34);
    }

    // However the session ends, it ends once, says why, and the emulator
    // is not left running.
    void theSessionEnds_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("why");
        // Tells whether the engine must call the function it was given for ending the emulator.
        // When the emulator closes by itself there is nothing left to end, so the count stays 0.
        QTest::addColumn<bool>("emulatorEnded");
        // The 0.3 seconds in the message come from the timeout of 300 ms set in the test; the two
        // must change together.
        QTest::newRow("the emulator hangs")
            << "hang"
            << "mame has not answered the debugger for 0.3 seconds: it was ended." << true;
        QTest::newRow("the emulator ends")
            << "close"
            << "mame has ended: the debugging session is over." << false;
        QTest::newRow("the debugger closes")
            << "end"
            << "The debugging session was ended: mame is closed." << true;
    }
    void theSessionEnds()
    {
        QFETCH(QString, how);
        QFETCH(QString, why);
        QFETCH(bool, emulatorEnded);
        StandInConsole machine;
        machine.running = true;
        EmulatorConsole console;
        console.attach(&machine);
        // Declared before the engine, as are the machine and the console, so that they outlive it:
        // the engine's callback refers to this counter.
        int endings = 0;
        EmulatorEngine engine(console, cpu::Cpu::M6809, "mame", [&endings] { ++endings; });
        engine.setPollIntervalMs(10);
        engine.setAnswerTimeoutMs(300);
        QSignalSpy ended(&engine, &DebugEngine::ended);
        engine.start();
        // Waits until some requests have gone out, so the session is under way when it is ended.
        QTRY_VERIFY(machine.requests.size() > 2);
        if (how == "hang")
            machine.silent = true;
        else if (how == "close")
            machine.close();
        else
            engine.end();
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toString(), why);
        QCOMPARE(engine.state(), DebugEngine::State::Ended);
        QTRY_COMPARE(endings, emulatorEnded ? 1 : 0);
        if (how == "end")
            QTRY_VERIFY(machine.exitAsked);
        // A machine gone silent leaves its requests unanswered, so only the other two endings must
        // leave the console with nothing waiting.
        if (how != "hang")
            QTRY_COMPARE(console.waiting(), 0);
        QCOMPARE(machine.exitAsked, how == "end");
        // Nothing more is asked or reported.
        const qsizetype asked = machine.requests.size();
        engine.resume();
        engine.step();
        QTest::qWait(50);
        QCOMPARE(machine.requests.size(), asked);
        QCOMPARE(ended.size(), 1);
    }
};

QTEST_GUILESS_MAIN(DebugEngineTest)
#include "test_debugengine.moc"
