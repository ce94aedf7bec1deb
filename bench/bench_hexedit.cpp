// How the hex editor keeps up with a 16 MB ROM image: loading it, typing
// 1,000 hex digits in the middle (each keystroke followed by a synchronous
// repaint, as the user would see it), undoing them, one full repaint, and a
// search through the whole image.
#include "editors/hexeditor.h"
#include "editors/hexwindowsetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QKeyEvent>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 kImageSize = 16LL * 1024 * 1024;
constexpr int kDigits = 1000;

double millis(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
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

void runMode(HexEditor& editor, const QByteArray& image, bool overwrite)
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
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QByteArray image(kImageSize, Qt::Uninitialized);
    for (qint64 i = 0; i < kImageSize; ++i)
        image[i] = char((i * 31) ^ (i >> 9));

    HexEditor editor;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    setUpHexEditor(editor, font);
    editor.resize(1000, 800);
    editor.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    editor.setBytes(image);
    editor.viewport()->repaint();
    std::printf("load 16 MB and paint:             %8.2f ms\n", millis(timer));

    runMode(editor, image, true);
    runMode(editor, image, false);

    editor.setCursorPosition(image.size() / 2);
    editor.ensureCursorVisible(true);
    timer.start();
    editor.viewport()->repaint();
    const double repaint = millis(timer);
    std::printf("one full repaint (%dx%d):       %8.2f ms\n", editor.viewport()->width(),
        editor.viewport()->height(), repaint);

    const QByteArray missing("\x01\x02\x03\x04\x05\x06\x07\x08 not in the image", 25);
    timer.start();
    const qint64 exact = editor.find(missing, 0);
    const double exactMs = millis(timer);
    timer.start();
    const qint64 blind = editor.find(missing, 0, true, Qt::CaseInsensitive);
    std::printf(
        "search 16 MB, no match:           %8.2f ms exact, %.2f ms case-blind (%lld, %lld)\n",
        exactMs, millis(timer), static_cast<long long>(exact), static_cast<long long>(blind));
    return 0;
}
