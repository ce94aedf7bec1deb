// Prints how long the cycle sum of a ten-line selection takes at the end of a
// 200,000-line source, where every line before it is read for its equ and
// setdp lines, beside the same selection at the start of the source.
#include "benchrow.h"
#include <core/navigator/selectioncycles.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLines = 200000;
constexpr int kSelected = 10;
constexpr int kRepeats = 5;

QByteArray source(int lines)
{
    QByteArray text;
    text.reserve(lines * 24);
    for (int i = 0; i < lines; i += 4) {
        text +=
            "v" + QByteArray::number(i) + "   equ $" + QByteArray::number(i % 0xFFFF, 16) + "\r\n";
        text += "lab" + QByteArray::number(i) + " lda v" + QByteArray::number(i) + ",x\r\n";
        text += "        pshs a,b,x\r\n";
        text += "        lbne lab" + QByteArray::number(i) + "\r\n";
    }
    return text;
}

// The fastest of a few sums of lines first to first + kSelected - 1, in milliseconds.
double sumMs(const QByteArray& text, int first)
{
    double best = 1e9;
    for (int k = 0; k < kRepeats; ++k) {
        QElapsedTimer clock;
        clock.start();
        const CycleSum sum = sumCycles(text, first, first + kSelected - 1, false);
        best = std::min(best, clock.nsecsElapsed() / 1e6);
        if (sum.instructions == 0)
            std::printf("no instruction counted\n");
    }
    return best;
}

} // namespace

int main()
{
    const QByteArray full = source(kLines);
    const QByteArray fifth = source(kLines / 5);
    const double atEnd = sumMs(full, kLines - kSelected);
    const double atStart = sumMs(full, 0);
    const double fifthAtEnd = sumMs(fifth, kLines / 5 - kSelected);
    std::printf("cycle sum of %d lines: %.2f ms at the end of %d lines, %.3f ms at the start\n",
        kSelected, atEnd, kLines, atStart);
    // The bound is on the time itself (the user waits for the tip), not on its ratio to the
    // start of the source, which reads almost nothing before the selection.
    benchrow::print("cycle sum: 10 lines at the end of 200,000", "ms", atEnd, benchrow::kNone,
        fifthAtEnd, benchrow::kNone, "<50");
    return 0;
}
