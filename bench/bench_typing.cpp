// Typing source at the end of a 10 MB file in the "asm" window as the IDE
// makes it (lexer, folding, the navigator's index, outline and completion
// all on), beside the same keys typed into a bare QScintilla engine with the
// same text (the engine's own limit). Besides the time per key it reports the
// slowest slice of work the main thread did in one go while the keys came,
// and after typing paused (the text read again, the index and the outline
// brought up to date), and the resident memory with the file open.
//
//   bench_typing            the table rows
//   bench_typing --ide      the IDE's window alone, as a profiler wants it
//   bench_typing --bare     the bare engine alone
//   ... --slices            lists every slice over 1 ms after typing paused

#include "benchfiles.h"
#include "benchrow.h"
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/files/documentfiles.h>
#include <app/navigator/navigatorsubsystem.h>
#include <app/navigator/outlinebox.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QThread>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr qsizetype kTextSize = 10 * 1024 * 1024;
constexpr int kTypedKeys = 200;

// Every block defines names of its own, as a big program does: some 93,000
// definitions in 10 MB (62,000 labels, each a candidate for completion, and
// local labels), each an outline entry. `take` gets it a piece at a time.
void makeSource(qsizetype size, const std::function<void(const QByteArray&)>& take)
{
    QByteArray piece;
    qsizetype made = 0;
    for (int n = 0; made < size; ++n) {
        const QByteArray k = QByteArray::number(n);
        piece += "Part" + k + "  pshs    d,x,u           ; keep the caller's registers\r\n";
        piece += "        ldx     #$0400\r\n";
        piece += "        lda     #$60            ; a blank\r\n";
        piece += "Clear" + k + " sta     ,x+\r\n";
        piece += "        cmpx    #$0600\r\n";
        piece += "        bne     Clear" + k + "\r\n";
        piece += ".wait   decb\r\n";
        piece += "        bne     .wait\r\n";
        piece += "        ldd     #12345\r\n";
        // '*' in an operand is coloured by the line's own fields, as the assembler reads it.
        piece += "        leax    *+4,pcr         ; here and on\r\n";
        piece += "        ldd     #(Part" + k + "-Clear" + k + ")*2\r\n";
        piece += "* a comment line between the instructions\r\n";
        piece += "        puls    d,x,u,pc\r\n";
        if (piece.size() >= 64 * 1024 || made + piece.size() >= size) {
            made += piece.size();
            take(piece);
            piece.clear();
        }
    }
}

QByteArray makeSource(qsizetype size)
{
    QByteArray text;
    text.reserve(size + 64 * 1024);
    makeSource(size, [&](const QByteArray& piece) { text += piece; });
    return text;
}

// Source as a user types it: mnemonics and names that completion offers
// words for, every line ending in a comment or a whole word, so that Enter
// ends the line whatever list is open. A new line starts with the blanks of
// the one before (the editor indents it): only the first two lines type theirs.
QByteArray typedKeys()
{
    QByteArray keys = "Extra   ldx     #Part100  ; the table\r"
                      "        lda     ,x+       ; next byte\r";
    while (keys.size() < kTypedKeys)
        keys += "bsr     Clear100  ; show it\r"
                "cmpx    #$0400+16*32 ; at its end?\r"
                "bne     Extra     ; again\r"
                "lda     ,x+       ; next byte\r";
    return keys.left(kTypedKeys);
}

// Times every event the main thread handles from the event loop or is sent
// directly, outermost only: the longest is the longest the program could not
// answer a key.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth > 0)
            return QApplication::notify(receiver, event);
        ++m_depth;
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        const double ms = clock.nsecsElapsed() / 1e6;
        m_slowest = std::max(m_slowest, ms);
        if (m_listSlices && ms > 1)
            std::printf("slice %.2f ms: %s, event %d\n", ms, receiver->metaObject()->className(),
                int(event->type()));
        --m_depth;
        return handled;
    }
    double takeSlowest() { return std::exchange(m_slowest, 0.0); }
    void listSlices(bool on) { m_listSlices = on; }

private:
    bool m_listSlices = false;
    int m_depth = 0;
    double m_slowest = 0;
};

TimedApplication* timedApp()
{
    return static_cast<TimedApplication*>(QCoreApplication::instance());
}

// A key press and release as the keyboard delivers them.
void type(QWidget& editor, char character)
{
    int key = Qt::Key_unknown;
    if (character == '\r')
        key = Qt::Key_Return;
    else if (character >= 'a' && character <= 'z')
        key = Qt::Key_A + (character - 'a');
    else if (character >= 'A' && character <= 'Z')
        key = Qt::Key_A + (character - 'A');
    else if (character >= '0' && character <= '9')
        key = Qt::Key_0 + (character - '0');
    else if (character == ' ')
        key = Qt::Key_Space;
    const Qt::KeyboardModifiers modifiers =
        character >= 'A' && character <= 'Z' ? Qt::ShiftModifier : Qt::NoModifier;
    const QString text = character == '\r' ? QStringLiteral("\r") : QString(QLatin1Char(character));
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(&editor, &press);
    QApplication::sendEvent(&editor, &release);
}

struct Typing {
    double totalMs = 0;
    double slowestKeyMs = 0;
    double slowestSliceMs = 0; // while typing
};

// Goes to the end (shown before the first key, as Ctrl+End is), then types
// the keys, each shown before the next comes.
Typing typeAtEnd(QsciScintilla& editor)
{
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    editor.setFocus();
    editor.repaint();
    QCoreApplication::processEvents();
    timedApp()->takeSlowest();
    const QByteArray keys = typedKeys();
    Typing out;
    QElapsedTimer all;
    all.start();
    QElapsedTimer key;
    for (char c : keys) {
        key.start();
        type(editor, c);
        editor.repaint();
        QCoreApplication::processEvents();
        out.slowestKeyMs = std::max(out.slowestKeyMs, key.nsecsElapsed() / 1e6);
    }
    out.totalMs = all.nsecsElapsed() / 1e6;
    out.slowestSliceMs = timedApp()->takeSlowest();
    return out;
}

QAccessibleInterface* plainAccessible(const QString& className, QObject* object)
{
    if (QAccessible::isActive() || className != QLatin1String("QsciScintilla") ||
        !object->property("plainAccessible").toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

// The bare engine with the after-change notifications masked and the plain
// accessibility description, as the "asm" window has them: what is left is
// the engine's own cost.
Typing typeInBareEngine(const QByteArray& text)
{
    static const bool installed = (QAccessible::installFactory(plainAccessible), true);
    Q_UNUSED(installed);
    QsciScintilla editor;
    editor.setProperty("plainAccessible", true);
    editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0UL);
    editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
        (unsigned long)(QsciScintillaBase::SC_MOD_CHANGEFOLD |
            QsciScintillaBase::SC_MOD_CHANGEMARKER | QsciScintillaBase::SC_MOD_BEFOREINSERT |
            QsciScintillaBase::SC_MOD_BEFOREDELETE));
    editor.resize(900, 700);
    editor.show();
    editor.SendScintilla(
        QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(text.size()), text.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor.repaint();
    QCoreApplication::processEvents();
    return typeAtEnd(editor);
}

// The resident set of this process, in MB.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return benchrow::kNone;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return benchrow::kNone;
}

struct IdeFigures {
    Typing typing;
    double pauseSliceMs = 0; // the slowest slice once typing paused
    double residentMb = 0;
    double startedMb = 0; // the IDE started, no file open
    double openedMb = 0; // the file open, not yet indexed
    int outlineEntries = 0;
    int outlineEntriesAfter = 0; // once typing paused: the labels typed are in
};

// Runs the event loop until `done`, for at most `limitMs`.
void runUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

// The source of that size is written to a file, which the IDE opens: the
// program holds no copy of its own that the resident memory would count.
IdeFigures typeInIde(qsizetype size)
{
    QTemporaryDir folder;
    const QString home = folder.path() + QStringLiteral("/home");
    const QString file = folder.path() + QStringLiteral("/big.asm");
    benchfiles::makeProgramFolder(home);
    {
        // Written a piece at a time: no block of the file's size is left to the heap.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return {};
        makeSource(size, [&](const QByteArray& piece) { out.write(piece); });
    }
    IdeFigures out;
    Ide ide({home, QString()});
    ide.start();
    ide.frame()->resize(1200, 900);
    ide.frame()->show();
    QCoreApplication::processEvents();
    out.startedMb = residentMb();
    DocumentWindow* window =
        ide.files().openDocumentFile(file, QStringLiteral("big.asm"), DocumentKind::Asm, 0, false);
    if (!window)
        return out;
    ide.documents().activate(window->id());
    out.openedMb = residentMb();
    auto* navigator = ide.subsystem<NavigatorSubsystem>();
    // Opened, indexed and outlined, as the user sees it before typing.
    runUntil(
        [&] { return navigator->indexer().isIdle() && navigator->outline()->count() > 0; }, 60000);
    runUntil([] { return false; }, 200);
    out.residentMb = residentMb();
    out.outlineEntries = navigator->outline()->count();
    EditorControl* editor = window->editorControl();
    out.typing = typeAtEnd(*editor);
    // The pause: the text is read again once typing rests, the index and the
    // outline take the result.
    QElapsedTimer pause;
    pause.start();
    timedApp()->listSlices(QCoreApplication::arguments().contains(QStringLiteral("--slices")));
    runUntil(
        [&] {
            return pause.elapsed() > NavigatorSubsystem::kIndexDelayMs + 100 &&
                navigator->indexer().isIdle();
        },
        60000);
    runUntil([] { return false; }, 100);
    out.pauseSliceMs = timedApp()->takeSlowest();
    out.outlineEntriesAfter = navigator->outline()->count();
    timedApp()->listSlices(false);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication application(argc, argv);
    std::printf("source: %.0f MB, %d keys typed at its end\n", kTextSize / 1048576.0, kTypedKeys);

    if (QCoreApplication::arguments().contains(QStringLiteral("--bare"))) {
        const Typing bare = typeInBareEngine(makeSource(kTextSize));
        std::printf(
            "bare engine: typing %.1f ms, slowest key %.2f ms\n", bare.totalMs, bare.slowestKeyMs);
        return 0;
    }
    const IdeFigures ide = typeInIde(kTextSize);
    std::printf("\"asm\" window in the IDE: typing %.1f ms, slowest key %.2f ms, slowest slice "
                "%.2f ms typing, %.2f ms after a pause; %.1f MB resident, %d outline entries, %d "
                "after typing\n",
        ide.typing.totalMs, ide.typing.slowestKeyMs, ide.typing.slowestSliceMs, ide.pauseSliceMs,
        ide.residentMb, ide.outlineEntries, ide.outlineEntriesAfter);
    std::printf("resident memory: %.1f MB started, %.1f MB with the file open, %.1f MB indexed\n",
        ide.startedMb, ide.openedMb, ide.residentMb);
    if (QCoreApplication::arguments().contains(QStringLiteral("--ide")))
        return 0;
    const Typing bare = typeInBareEngine(makeSource(kTextSize));
    std::printf("bare engine:             typing %.1f ms, slowest key %.2f ms\n", bare.totalMs,
        bare.slowestKeyMs);

    // The same at a fifth of the size, to show how the cost grows.
    const IdeFigures ide5 = typeInIde(kTextSize / 5);
    const Typing bare5 = typeInBareEngine(makeSource(kTextSize / 5));

    benchrow::print("asm window in the IDE: type 200 keys at the end", "ms", ide.typing.totalMs,
        bare.totalMs, ide5.typing.totalMs, bare5.totalMs, "<=1.3");
    benchrow::print("asm window in the IDE: time per key", "ms", ide.typing.totalMs / kTypedKeys,
        benchrow::kNone, ide5.typing.totalMs / kTypedKeys, benchrow::kNone, "<=1");
    benchrow::print("asm window in the IDE: slowest key", "ms", ide.typing.slowestKeyMs,
        benchrow::kNone, ide5.typing.slowestKeyMs, benchrow::kNone, "<=8");
    benchrow::print("asm window in the IDE: slowest main-thread slice typing", "ms",
        ide.typing.slowestSliceMs, benchrow::kNone, ide5.typing.slowestSliceMs, benchrow::kNone,
        "<=8");
    benchrow::print("asm window in the IDE: slowest main-thread slice after a pause", "ms",
        ide.pauseSliceMs, benchrow::kNone, ide5.pauseSliceMs, benchrow::kNone, "<=4");
    benchrow::print("asm window in the IDE: resident memory, 10 MB source", "MB", ide.residentMb,
        benchrow::kNone, benchrow::kNone, benchrow::kNone, "<=70");
    return 0;
}
