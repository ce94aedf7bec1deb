// A build's output piped into the readout in 4,095-byte chunks: 10 MB and
// 50 MB. Appending must cost in proportion to what is appended, so the
// 50 MB run may take at most six times the 10 MB run (five is linear).
// A bare QScintilla editor is shown at 1 and 2 MB for comparison: there every
// append costs as much as the text already there. The reference is `cat` of
// the same bytes into /dev/null, measured in the same run.

#include "benchfiles.h"
#include "benchrow.h"
#include <app/editors/editorcontrol.h>
#include <app/editors/texteditorsetup.h>
#include <core/settings/settings.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <functional>

namespace {

constexpr qsizetype kChunk = 4095;

QByteArray makeOutput()
{
    return benchfiles::listingLines(4 * kChunk);
}

double appendMs(qsizetype total, const std::function<void(const char*, qsizetype)>& append)
{
    static const QByteArray output = makeOutput();
    QElapsedTimer timer;
    timer.start();
    qsizetype done = 0;
    qsizetype offset = 0;
    while (done < total) {
        const qsizetype n = std::min(kChunk, total - done);
        if (offset + n > output.size())
            offset = 0;
        append(output.constData() + offset, n);
        offset += n;
        done += n;
    }
    return timer.nsecsElapsed() / 1e6;
}

// `cat` of the bytes the readout is given, from a file into /dev/null.
double catMs(const QString& folder, qsizetype total)
{
    static const QByteArray output = makeOutput();
    const QString path = folder + QStringLiteral("/output");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return benchrow::kNone;
    for (qsizetype done = 0; done < total;) {
        const qsizetype n = std::min<qsizetype>(output.size(), total - done);
        file.write(output.constData(), n);
        done += n;
    }
    file.close();
    const double best = benchfiles::catMs(path, 2);
    QFile::remove(path);
    return best;
}

// A build's output goes in as BuildHost prints it: each piece appended with
// no undo step and no scrolling, the end shown once before the next repaint.
// `eachShown` instead appends as Print does, the caret's line scrolled into
// view after every piece.
double readoutMs(qsizetype total, bool eachShown = false)
{
    Settings settings;
    EditorControl editor;
    setUpReadout(editor, settings, std::nullopt);
    editor.resize(800, 400);
    editor.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    appendMs(total, [&](const char* data, qsizetype n) {
        if (eachShown)
            editor.appendBytes(QByteArray::fromRawData(data, n));
        else
            editor.appendOutput(QByteArray::fromRawData(data, n));
    });
    editor.showEnd();
    editor.repaint();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (editor.textLength() != total)
        std::printf("readout holds %d bytes, %lld expected\n", editor.textLength(),
            static_cast<long long>(total));
    return ms;
}

double bareMs(qsizetype total)
{
    QsciScintilla editor;
    editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0UL);
    editor.resize(800, 400);
    editor.show();
    QCoreApplication::processEvents();
    return appendMs(total, [&](const char* data, qsizetype n) {
        editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(n), data);
        editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
            (unsigned long)editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    constexpr qsizetype kMB = 1024 * 1024;

    const double bare1 = bareMs(1 * kMB);
    const double bare2 = bareMs(2 * kMB);
    std::printf("bare QScintilla:  1 MB %8.1f ms   2 MB %8.1f ms   ratio %.2f\n", bare1, bare2,
        bare2 / bare1);

    const double ten = readoutMs(10 * kMB);
    const double fifty = readoutMs(50 * kMB);
    const double ratio = fifty / ten;
    std::printf(
        "readout, each piece shown as printed: 10 MB %8.1f ms\n", readoutMs(10 * kMB, true));
    std::printf(
        "readout:         10 MB %8.1f ms  50 MB %8.1f ms   ratio %.2f (goal: at most 6) %s\n", ten,
        fifty, ratio, ratio <= 6 ? "met" : "NOT MET");

    QTemporaryDir folder;
    const double cat10 = catMs(folder.path(), 10 * kMB);
    const double cat50 = catMs(folder.path(), 50 * kMB);
    std::printf("cat > /dev/null: 10 MB %8.1f ms  50 MB %8.1f ms\n", cat10, cat50);
    benchrow::print("readout: append 50 MB in 4,095-byte chunks", "ms", fifty, cat50, ten, cat10,
        "<=60", "<=6");
    return 0;
}
