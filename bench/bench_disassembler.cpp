// How the disassembler keeps up with large images: importing a 16 MB file
// into the grid (the view shown, scrolled to its end), beside reading the
// same file into memory in the same run, rescanning 64 KB of code, and
// tracing a 64 KB image from entry points all over it, and rescanning the
// 16 MB image as data, which groups its bytes into rows.
#include "benchrow.h"
#include <app/disasm/disassemblerview.h>
#include <core/disasm/disassemblyfiles.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr qint64 kImageSize = 16LL * 1024 * 1024;
constexpr qint64 kCodeSize = 64 * 1024;

double millis(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Bytes that decode as a mix of the common instructions and modes.
QByteArray codeLike(qint64 size)
{
    // Each piece is one whole instruction of one to four bytes, so pieces joined in any order
    // still decode from the first byte on.
    static const QByteArray pieces[] = {QByteArray::fromHex("8601"), QByteArray::fromHex("b7c000"),
        QByteArray::fromHex("a680"), QByteArray::fromHex("26fb"), QByteArray::fromHex("bdc000"),
        QByteArray::fromHex("108e1234"), QByteArray::fromHex("3416"), QByteArray::fromHex("308c10"),
        QByteArray::fromHex("39"), QByteArray::fromHex("ec9f1000"), QByteArray::fromHex("1f89"),
        QByteArray::fromHex("5a")};
    QByteArray bytes;
    bytes.reserve(size);
    // The fixed seed gives the same bytes on every run, and makes a shorter result the exact
    // beginning of a longer one.
    QRandomGenerator random(15);
    while (bytes.size() < size)
        bytes += pieces[random.bounded(int(std::size(pieces)))];
    // The last piece can overshoot by up to three bytes; cutting to the exact size may leave an
    // incomplete instruction at the end.
    bytes.truncate(size);
    return bytes;
}

struct Figures {
    double readMs = 0;
    double importMs = 0;
    double rescanMs = 0;
    double traceMs = 0;
    double dataRescanMs = 0;
    qlonglong tracedRows = 0;
    qlonglong rows = 0;
    qlonglong codeRows = 0;
    qlonglong bytesRead = 0;
};

Figures measure(qint64 imageSize, qint64 codeSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("image.bin");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(codeLike(imageSize));
    }
    Figures figures;
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray read = file.readAll();
    figures.readMs = millis(timer);
    figures.bytesRead = read.size();

    DisassemblerView view;
    view.resize(700, 600);
    view.show();
    timer.restart();
    Disassembly imported;
    QString message;
    importRawFile(path, imported, &message);
    view.model().setDisassembly(std::move(imported));
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.repaint();
    figures.importMs = millis(timer);
    figures.rows = view.model().rowCount();

    Disassembly code;
    code.setRaw(codeLike(codeSize), 0);
    code.setAllCode(true);
    timer.restart();
    code.rescan();
    figures.rescanMs = millis(timer);
    figures.codeRows = code.rowCount();

    // Every 256th byte an entry point, so that the flow runs through most of it.
    Disassembly traced;
    traced.setRaw(codeLike(codeSize), 0);
    for (qint64 entry = 0; entry < codeSize; entry += 256)
        traced.addEntryPoint(quint32(entry));
    timer.restart();
    traced.trace();
    figures.traceMs = millis(timer);
    figures.tracedRows = traced.rowCount();

    // The whole imported image as data, grouped into its rows.
    Disassembly data;
    data.setSegments({{0, read}});
    timer.restart();
    data.rescan();
    figures.dataRescanMs = millis(timer);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const Figures full = measure(kImageSize, kCodeSize);
    const Figures fifth = measure(kImageSize / 5, kCodeSize / 5);

    std::printf("read 16 MB into memory:          %8.1f ms\n", full.readMs);
    std::printf("import 16 MB into the grid:      %8.1f ms (%lld rows, %lld bytes read)\n",
        full.importMs, full.rows, full.bytesRead);
    std::printf("import / read:                   %8.1f\n", full.importMs / full.readMs);
    std::printf(
        "rescan 64 KB of code:            %8.1f ms (%lld rows)\n", full.rescanMs, full.codeRows);
    std::printf(
        "trace 64 KB:                     %8.1f ms (%lld rows)\n", full.traceMs, full.tracedRows);
    std::printf("rescan 16 MB of data:            %8.1f ms\n", full.dataRescanMs);
    benchrow::print("disassembler: import 16 MB into the grid", "ms", full.importMs, full.readMs,
        fifth.importMs, fifth.readMs);
    benchrow::print("disassembler: rescan 64 KB of code", "ms", full.rescanMs, benchrow::kNone,
        fifth.rescanMs, benchrow::kNone);
    benchrow::print("disassembler: trace 64 KB", "ms", full.traceMs, benchrow::kNone, fifth.traceMs,
        benchrow::kNone, "<=50");
    benchrow::print("disassembler: rescan 16 MB of data", "ms", full.dataRescanMs, full.readMs,
        fifth.dataRescanMs, fifth.readMs);
    return 0;
}
