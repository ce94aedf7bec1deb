// Prints how long indexing 200,000 lines of source takes on one core, and
// the slowest keystroke in a large source while the index is rebuilt in the
// background, beside the same typing with indexing off.
#include "benchrow.h"
#include <app/editors/editorcontrol.h>
#include <core/navigator/symbolindexer.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kLines = 200000;
constexpr int kKeystrokes = 400;
constexpr int kRescanEvery = 20; // keystrokes between snapshots, as pauses in typing would

QByteArray source(int lines)
{
    QByteArray text;
    text.reserve(lines * 28);
    for (int i = 0; i < lines; i += 4) {
        text +=
            "lab" + QByteArray::number(i) + "   lda #COUNT+" + QByteArray::number(i % 97) + "\r\n";
        text += ".loop   decb\r\n";
        text += "        bne .loop\r\n";
        text += "        jsr lab" + QByteArray::number((i * 7) % lines / 4 * 4) + "\r\n";
    }
    return text;
}

// The slowest of the keystrokes typed at the end of the text, in microseconds.
qint64 slowestKeystroke(EditorControl& editor, SymbolIndexer* indexer, const QString& path)
{
    qint64 slowest = 0;
    QElapsedTimer clock;
    for (int k = 0; k < kKeystrokes; ++k) {
        clock.start();
        editor.replaceSelectionBytes(k % 30 == 29 ? QByteArray("\r\n") : QByteArray("x"));
        QCoreApplication::processEvents();
        slowest = std::max(slowest, clock.nsecsElapsed() / 1000);
        if (indexer && k % kRescanEvery == 0)
            indexer->scan(path, editor.bytes());
    }
    return slowest;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QByteArray text = source(kLines);

    QElapsedTimer clock;
    clock.start();
    const SourceSymbols symbols = scanSourceSymbols(text);
    const qint64 scanMs = clock.elapsed();
    clock.start();
    scanSourceSymbols(source(kLines / 5));
    const double fifthScanMs = clock.nsecsElapsed() / 1e6;
    std::printf("index of %d lines: %lld ms (%lld definitions, %lld uses)\n", kLines,
        static_cast<long long>(scanMs), static_cast<long long>(symbols.definitions.size()),
        static_cast<long long>(symbols.uses.size()));

    benchrow::print("symbol index: 200,000 lines on one core", "ms", double(scanMs),
        benchrow::kNone, fifthScanMs, benchrow::kNone, "<1000");

    double slowestMs[2] = {};
    for (const bool indexing : {false, true}) {
        EditorControl editor;
        editor.resize(800, 600);
        editor.show();
        editor.setBytes(text);
        editor.setSelectionRange(-1, -1);
        SymbolIndexer indexer;
        const qint64 slowest =
            slowestKeystroke(editor, indexing ? &indexer : nullptr, QStringLiteral("/bench.asm"));
        indexer.waitForIdle();
        std::printf("slowest keystroke, indexing %s: %lld us\n", indexing ? "on " : "off",
            static_cast<long long>(slowest));
        slowestMs[indexing ? 1 : 0] = slowest / 1e3;
    }
    // A few milliseconds either way: shown beside typing with indexing off, not judged.
    benchrow::print("symbol index: slowest key while indexing", "ms", slowestMs[1], slowestMs[0],
        benchrow::kNone, benchrow::kNone);
    return 0;
}
