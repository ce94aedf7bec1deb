// How the hex editor keeps up with a 16 MB ROM image: loading it, typing
// 1,000 hex digits in the middle (each keystroke followed by a synchronous
// repaint, as the user would see it), undoing them, one full repaint, and a
// search through the whole image. The load and the search are also measured
// at a fifth of the size, beside plain work on the same bytes in the same
// run: copying them into a new buffer, and QByteArray::indexOf.
#include "benchrow.h"
#include <app/editors/hexeditor.h>
#include <app/editors/hexwindowsetup.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 kImageSize = 16LL * 1024 * 1024;
constexpr int kDigits = 1000;

const QByteArray kMissing("\x01\x02\x03\x04\x05\x06\x07\x08 not in the image", 25);

double millis(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

QByteArray makeImage(qint64 size)
{
    QByteArray image(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        image[i] = char((i * 31) ^ (i >> 9));
    return image;
}

void press(HexEditor& editor, Qt::Key key, const QString& text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&editor, &event);
}

struct Typing {
    double total = 0;
    double worst = 0;
};

Typing typeDigits(HexEditor& editor)
{
    static const char digits[] = "0123456789ABCDEF";
    Typing result;
    for (int i = 0; i < kDigits; ++i) {
        const char d = digits[(i * 7) % 16];
        QElapsedTimer timer;
        timer.start();
        press(editor, Qt::Key(d), QString(QLatin1Char(d)));
        editor.viewport()->repaint();
        const double ms = millis(timer);
        result.total += ms;
        result.worst = std::max(result.worst, ms);
    }
    return result;
}

Typing runMode(HexEditor& editor, const QByteArray& image, bool overwrite)
{
    editor.setBytes(image);
    editor.setOverwriteMode(overwrite);
    editor.setCursorPosition(image.size() / 2);
    editor.ensureCursorVisible(true);

    const Typing typing = typeDigits(editor);
    std::printf("%-9s typing %d digits: %8.2f ms total, %.3f ms per key, worst key %.3f ms\n",
        overwrite ? "overwrite" : "insert", kDigits, typing.total, typing.total / kDigits,
        typing.worst);

    QElapsedTimer timer;
    timer.start();
    int steps = 0;
    while (editor.canUndo()) {
        editor.undo();
        ++steps;
    }
    editor.viewport()->repaint();
    std::printf("%-9s undo all (%d step%s):  %8.2f ms, bytes restored: %s, modified: %s\n",
        overwrite ? "overwrite" : "insert", steps, steps == 1 ? "" : "s", millis(timer),
        editor.bytes() == image ? "yes" : "NO", editor.isModified() ? "yes" : "no");
    return typing;
}

struct Whole {
    double loadMs = 0;
    double copyMs = 0; // the reference: the same bytes copied into a new buffer
    double searchMs = 0;
    double indexOfMs = 0; // the reference: QByteArray::indexOf over the same bytes
};

// Loading the image and painting it, and an exact search that finds nothing.
Whole wholeImage(HexEditor& editor, const QByteArray& image)
{
    Whole whole;
    QElapsedTimer timer;
    timer.start();
    editor.setBytes(image);
    editor.viewport()->repaint();
    whole.loadMs = millis(timer);
    timer.start();
    const QByteArray copy(image.constData(), image.size());
    whole.copyMs = millis(timer);
    timer.start();
    const qint64 found = editor.find(kMissing, 0);
    whole.searchMs = millis(timer);
    timer.start();
    const qint64 plain = copy.indexOf(kMissing);
    whole.indexOfMs = millis(timer);
    if (found != -1 || plain != -1)
        std::printf("the search found what the image does not hold\n");
    return whole;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QByteArray image = makeImage(kImageSize);
    const QByteArray fifthImage = makeImage(kImageSize / 5);

    HexEditor editor;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    setUpHexEditor(editor, font);
    editor.resize(1000, 800);
    editor.show();
    QCoreApplication::processEvents();

    wholeImage(editor, fifthImage); // the first load pays for fonts and caches
    const Whole fifth = wholeImage(editor, fifthImage);
    const Whole whole = wholeImage(editor, image);
    std::printf("load 16 MB and paint:             %8.2f ms (copying the bytes: %.2f ms)\n",
        whole.loadMs, whole.copyMs);

    const Typing overwriting = runMode(editor, image, true);
    const Typing inserting = runMode(editor, image, false);

    editor.setCursorPosition(image.size() / 2);
    editor.ensureCursorVisible(true);
    QElapsedTimer timer;
    timer.start();
    editor.viewport()->repaint();
    const double repaint = millis(timer);
    std::printf("one full repaint (%dx%d):       %8.2f ms\n", editor.viewport()->width(),
        editor.viewport()->height(), repaint);

    timer.start();
    const qint64 exact = editor.find(kMissing, 0);
    const double exactMs = millis(timer);
    timer.start();
    const qint64 blind = editor.find(kMissing, 0, true, Qt::CaseInsensitive);
    std::printf(
        "search 16 MB, no match:           %8.2f ms exact, %.2f ms case-blind (%lld, %lld)\n",
        exactMs, millis(timer), static_cast<long long>(exact), static_cast<long long>(blind));

    using benchrow::kNone;
    benchrow::print("hex editor: load 16 MB and paint", "ms", whole.loadMs, whole.copyMs,
        fifth.loadMs, fifth.copyMs);
    benchrow::print("hex editor: search 16 MB, no match", "ms", whole.searchMs, whole.indexOfMs,
        fifth.searchMs, fifth.indexOfMs);
    benchrow::print("hex editor: overwrite a digit in 16 MB", "ms", overwriting.total / kDigits,
        kNone, kNone, kNone);
    benchrow::print("hex editor: insert a digit in 16 MB", "ms", inserting.total / kDigits, kNone,
        kNone, kNone);
    return 0;
}
