// How fast the simulator runs a CPU-bound 6809 program: indexed loads and
// stores, a multiplication, stack work, compares and branches in a loop, run
// for a fixed number of simulated cycles on one core through the machine's
// watched run loop (as the debugger and the headless run use it). Beside it
// the same loop written in C++, in the same run. The goal: at least 100
// million simulated cycles per second, over a hundred times the CoCo's
// 0.89 MHz. Both are measured again at a fifth of the cycles, so that the
// growth shows. A third run has the CoCo's 60 Hz field interrupt on, its handler
// acknowledging through the PIA as programs do, with the keyboard and video registers
// in place: that machinery must keep the simulator at 500 million cycles per second.
#include "benchrow.h"
#include <core/sim/machine.h>

#include <QByteArray>
#include <QElapsedTimer>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr std::uint64_t kCycles = 1'000'000'000;

// $1000: ldx #$2000; ldy #$3000; ldb #0
// loop:  lda ,x+; pshs b; ldb #3; mul; stb ,y+; puls b; incb; cmpx #$2100; blo loop; bra $1000
const QByteArray kProgram =
    QByteArray::fromHex("8e2000108e3000c600a6803404c6033de7a035045c8c210025ef20e4");

// One pass of the inner loop in cycles (lda ,x+ 6, pshs b 6, ldb # 2, mul 11,
// stb ,y+ 6, puls b 6, incb 2, cmpx # 4, blo 3).
constexpr int kLoopCycles = 6 + 6 + 2 + 11 + 6 + 6 + 2 + 4 + 3;

// $0F00: ldx #$0F20; lda #$7E; sta $010C; stx $010D (BASIC's IRQ entry jumps to the handler);
// lda #$35; sta $FF03 (field interrupt on); lda $FF02; andcc #$EF; jmp $1000
// $0F20 handler: lda $FF02 (acknowledge); rti
const QByteArray kInterruptSetup =
    QByteArray::fromHex("8e0f20867eb7010cbf010d8635b7ff03b6ff021cef7e1000");
const QByteArray kInterruptHandler = QByteArray::fromHex("b6ff023b");

volatile std::uint8_t g_sink;

// The same work in C++: 256 bytes multiplied by 3 into a second table, again and again.
std::uint64_t nativeLoop(std::uint64_t passes)
{
    std::vector<std::uint8_t> source(256), target(256);
    for (int i = 0; i < 256; ++i)
        source[size_t(i)] = std::uint8_t(i * 7);
    std::uint8_t counter = 0;
    std::uint64_t done = 0;
    while (done < passes) {
        for (int i = 0; i < 256 && done < passes; ++i, ++done) {
            const std::uint16_t product = std::uint16_t(source[size_t(i)] * 3);
            target[size_t(i)] = std::uint8_t(product);
            ++counter;
        }
        source[counter] ^= target[counter];
    }
    g_sink = target[counter];
    return done;
}

struct Run {
    std::uint64_t cycles = 0;
    double simulatedSeconds = 0;
    double nativeSeconds = 0;
    std::uint64_t passes = 0;
    std::uint64_t nativePasses = 0;
    bool stopped = false;
};

Run run(std::uint64_t cycles, bool interrupts = false)
{
    sim::Machine machine;
    for (int i = 0; i < 256; ++i)
        machine.memory()[0x2000 + i] = std::uint8_t(i * 7);
    machine.load(0x1000, kProgram);
    machine.prepareCall(0x1000);
    if (interrupts) {
        machine.load(0x0F00, kInterruptSetup);
        machine.load(0x0F20, kInterruptHandler);
        machine.prepareCall(0x0F00);
    }
    machine.setBreakpoint(0x4000, true); // a breakpoint set elsewhere, as in a debugging session

    Run result;
    QElapsedTimer timer;
    timer.start();
    const sim::Stop stop = machine.run(cycles);
    result.simulatedSeconds = double(timer.nsecsElapsed()) / 1e9;
    if (stop.reason != sim::StopReason::None) {
        std::printf("the benchmark program stopped: %s\n", qPrintable(stop.message));
        result.stopped = true;
        return result;
    }
    result.cycles = machine.cycles();
    result.passes = machine.cycles() / kLoopCycles;

    timer.restart();
    result.nativePasses = nativeLoop(result.passes);
    result.nativeSeconds = double(timer.nsecsElapsed()) / 1e9;
    return result;
}

} // namespace

int main()
{
    const Run fifth = run(kCycles / 5);
    const Run whole = run(kCycles);
    const Run fifthWithInterrupts = run(kCycles / 5, true);
    const Run withInterrupts = run(kCycles, true);
    if (whole.stopped || fifth.stopped || withInterrupts.stopped || fifthWithInterrupts.stopped)
        return 1;
    const double simulatedSeconds = whole.simulatedSeconds;
    const double cyclesPerSecond = double(whole.cycles) / simulatedSeconds;
    const std::uint64_t passes = whole.passes;
    const double nativeSeconds = whole.nativeSeconds;
    const std::uint64_t nativePasses = whole.nativePasses;

    std::printf("simulated: %llu cycles in %.3f s = %.1f million cycles/s (%.0f times the CoCo's "
                "0.89 MHz)\n",
        static_cast<unsigned long long>(whole.cycles), simulatedSeconds, cyclesPerSecond / 1e6,
        cyclesPerSecond / 894886.0);
    std::printf("simulated loop: %.1f ns per pass of %d cycles\n",
        simulatedSeconds * 1e9 / double(passes), kLoopCycles);
    std::printf("same loop in C++: %llu passes in %.3f s = %.2f ns per pass (%.0f times faster)\n",
        static_cast<unsigned long long>(nativePasses), nativeSeconds,
        nativeSeconds * 1e9 / double(nativePasses), simulatedSeconds / nativeSeconds);
    std::printf("goal: at least 100 million simulated cycles/s: %s\n",
        cyclesPerSecond >= 100e6 ? "met" : "NOT MET");
    benchrow::print("simulator: run 1,000 million cycles of a loop", "ms", simulatedSeconds * 1e3,
        nativeSeconds * 1e3, fifth.simulatedSeconds * 1e3, fifth.nativeSeconds * 1e3);
    benchrow::print("simulator: simulated cycles per second", "cycles/s", cyclesPerSecond,
        benchrow::kNone, double(fifth.cycles) / fifth.simulatedSeconds, benchrow::kNone,
        ">=100000000");
    const double interruptRate = double(withInterrupts.cycles) / withInterrupts.simulatedSeconds;
    std::printf("with the 60 Hz interrupt taken: %.1f million cycles/s; goal 500 million: %s\n",
        interruptRate / 1e6, interruptRate >= 500e6 ? "met" : "NOT MET");
    benchrow::print("simulator: cycles per second, 60 Hz interrupt on", "cycles/s", interruptRate,
        benchrow::kNone, double(fifthWithInterrupts.cycles) / fifthWithInterrupts.simulatedSeconds,
        benchrow::kNone, ">=500000000");
    return 0;
}
