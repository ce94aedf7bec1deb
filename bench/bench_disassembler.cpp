// How the disassembler keeps up with large images: importing a 16 MB file
// into the grid (the view shown, scrolled to its end), beside reading the
// same file into memory in the same run, and rescanning 64 KB of code.
#include "disasm/disassemblerview.h"
#include "disasm/disassemblyfiles.h"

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
    static const QByteArray pieces[] = {QByteArray::fromHex("8601"), QByteArray::fromHex("b7c000"),
        QByteArray::fromHex("a680"), QByteArray::fromHex("26fb"), QByteArray::fromHex("bdc000"),
        QByteArray::fromHex("108e1234"), QByteArray::fromHex("3416"), QByteArray::fromHex("308c10"),
        QByteArray::fromHex("39"), QByteArray::fromHex("ec9f1000"), QByteArray::fromHex("1f89"),
        QByteArray::fromHex("5a")};
    QByteArray bytes;
    bytes.reserve(size);
    QRandomGenerator random(15);
    while (bytes.size() < size)
        bytes += pieces[random.bounded(int(std::size(pieces)))];
    bytes.truncate(size);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath("image.bin");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(codeLike(kImageSize));
    }

    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray read = file.readAll();
    const double readMs = millis(timer);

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
    const double importMs = millis(timer);

    Disassembly code;
    code.setRaw(codeLike(kCodeSize), 0);
    code.setAllCode(true);
    timer.restart();
    code.rescan();
    const double rescanMs = millis(timer);

    std::printf("read 16 MB into memory:          %8.1f ms\n", readMs);
    std::printf("import 16 MB into the grid:      %8.1f ms (%lld rows, %lld bytes read)\n",
        importMs, qlonglong(view.model().rowCount()), qlonglong(read.size()));
    std::printf("import / read:                   %8.1f\n", importMs / readMs);
    std::printf("rescan 64 KB of code:            %8.1f ms (%lld rows)\n", rescanMs,
        qlonglong(code.rowCount()));
    return 0;
}
