// Opening a 10 MB source file in an "asm" window and typing 1,000 characters
// at its end, beside a bare QScintilla editor with no lexer (the engine's own
// limit). The goal: the "asm" window takes at most twice as long as the bare
// editor for each. The bare editor is measured three times: as it comes; with
// the engine's after-change notifications masked as the "asm" window masks
// them; and masked and with the plain accessibility description the "asm"
// window uses while no assistive tool is active (both cost time in proportion
// to the caret's offset). The goal is judged against the last, the engine's
// own limit once both are out of the way. The first two take minutes, so
// they are measured only when asked for (--all); --asm measures the "asm"
// window alone, as a profiler wants it. The editor here is the "asm" window's
// editor on its own, without the navigator (index, outline, completion) the
// IDE puts on it: bench_typing types into the window as the IDE makes it.

#include "benchrow.h"
#include <app/editors/editorcontrol.h>
#include <app/editors/sourceeditorsetup.h>
#include <core/settings/settings.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStringList>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr qsizetype kTextSize = 10 * 1024 * 1024;
constexpr int kTypedCharacters = 1000;

QByteArray makeSource(qsizetype size)
{
    const QByteArray block = "Part    proc\r\n"
                             "        pshs    d,x,u           ; keep the caller's registers\r\n"
                             "        ldx     #$0400\r\n"
                             "        lda     #$60            ; a blank\r\n"
                             "Clear   sta     ,x+\r\n"
                             "        cmpx    #$0600\r\n"
                             "        bne     Clear\r\n"
                             "        if      FAST\r\n"
                             "        ldd     #%1010101001010101\r\n"
                             "        else\r\n"
                             "        ldd     #12345\r\n"
                             "        endif\r\n"
                             "* a comment line between the instructions\r\n"
                             "        puls    d,x,u,pc\r\n"
                             "        endproc\r\n";
    QByteArray text;
    text.reserve(size + block.size());
    while (text.size() < size)
        text += block;
    return text;
}

// A key press as the keyboard delivers it.
void type(QWidget& editor, char character)
{
    const int key = character == '\r' ? int(Qt::Key_Return) : int(Qt::Key_A) + (character - 'a');
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QLatin1Char(character)));
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QLatin1Char(character)));
    QApplication::sendEvent(&editor, &press);
    QApplication::sendEvent(&editor, &release);
}

struct Figures {
    double loadMs = 0;
    double typeMs = 0;
    double worstKeyMs = 0;
    int worstKey = 0; // which key, counted from 1
};

// Loads the text, lets the top be painted, goes to the end, types there.
Figures measure(QsciScintilla& editor, const std::function<void(const QByteArray&)>& load,
    const QByteArray& text)
{
    editor.resize(900, 700);
    editor.show();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    load(text);
    editor.repaint();
    QCoreApplication::processEvents();
    const double loadMs = timer.nsecsElapsed() / 1e6;

    // The jump to the end is shown before the first key, as it is when a
    // user presses Ctrl+End and then types; the keys alone are timed.
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    editor.setFocus();
    editor.repaint();
    QCoreApplication::processEvents();
    timer.restart();
    double worst = 0;
    int worstKey = 0;
    QElapsedTimer key;
    for (int i = 0; i < kTypedCharacters; ++i) {
        key.start();
        type(editor, i % 60 == 59 ? '\r' : char('a' + i % 26));
        editor.repaint();
        QCoreApplication::processEvents();
        const double ms = key.nsecsElapsed() / 1e6;
        if (ms > worst) {
            worst = ms;
            worstKey = i + 1;
        }
    }
    const double typeMs = timer.nsecsElapsed() / 1e6;
    return {loadMs, typeMs, worst, worstKey};
}

QAccessibleInterface* plainAccessible(const QString& className, QObject* object)
{
    if (QAccessible::isActive() || className != QLatin1String("QsciScintilla") ||
        !object->property("plainAccessible").toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

void maskChanges(QsciScintilla& editor)
{
    editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
        (unsigned long)(QsciScintillaBase::SC_MOD_CHANGEFOLD |
            QsciScintillaBase::SC_MOD_CHANGEMARKER | QsciScintillaBase::SC_MOD_BEFOREINSERT |
            QsciScintillaBase::SC_MOD_BEFOREDELETE));
}

void loadBare(QsciScintilla& editor, const QByteArray& text)
{
    editor.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
    editor.SendScintilla(
        QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(text.size()), text.constData());
    editor.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    editor.SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
}

Figures measureLimit(const QByteArray& text)
{
    static const bool installed = (QAccessible::installFactory(plainAccessible), true);
    Q_UNUSED(installed);
    QsciScintilla editor;
    editor.setProperty("plainAccessible", true);
    editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0UL);
    maskChanges(editor);
    return measure(
        editor, [&](const QByteArray& t) { loadBare(editor, t); }, text);
}

Figures measureAsmWindow(const QByteArray& text)
{
    Settings settings;
    FoldWalkState walk;
    EditorControl editor;
    setUpSourceEditor(editor, settings, std::nullopt, walk);
    return measure(
        editor, [&](const QByteArray& t) { editor.setBytes(t); }, text);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QByteArray text = makeSource(kTextSize);
    std::printf("source: %lld bytes, %d characters typed at its end\n",
        static_cast<long long>(text.size()), kTypedCharacters);

    if (arguments.contains(QStringLiteral("--asm"))) {
        const Figures asmWindow = measureAsmWindow(text);
        std::printf("\"asm\" window: load %.1f ms, typing %.1f ms, worst key %.2f ms (key %d)\n",
            asmWindow.loadMs, asmWindow.typeMs, asmWindow.worstKeyMs, asmWindow.worstKey);
        return 0;
    }

    if (arguments.contains(QStringLiteral("--all"))) {
        Figures bare{};
        {
            QsciScintilla editor;
            editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0UL);
            bare = measure(
                editor, [&](const QByteArray& t) { loadBare(editor, t); }, text);
        }
        std::printf("bare QScintilla:                  load %9.1f ms   typing %9.1f ms\n",
            bare.loadMs, bare.typeMs);
        Figures masked{};
        {
            QsciScintilla editor;
            editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0UL);
            maskChanges(editor);
            masked = measure(
                editor, [&](const QByteArray& t) { loadBare(editor, t); }, text);
        }
        std::printf("bare QScintilla, changes masked:  load %9.1f ms   typing %9.1f ms\n",
            masked.loadMs, masked.typeMs);
    }

    const Figures limit = measureLimit(text);
    std::printf("bare QScintilla, masked, plain:   load %9.1f ms   typing %9.1f ms\n", limit.loadMs,
        limit.typeMs);
    const Figures asmWindow = measureAsmWindow(text);
    std::printf("\"asm\" window:                     load %9.1f ms   typing %9.1f ms   worst key "
                "%.2f ms\n",
        asmWindow.loadMs, asmWindow.typeMs, asmWindow.worstKeyMs);

    const double loadRatio = asmWindow.loadMs / limit.loadMs;
    const double typeRatio = asmWindow.typeMs / limit.typeMs;
    std::printf("ratio to the engine's limit:    load %.2f   typing %.2f   (goal: at most 2) %s\n",
        loadRatio, typeRatio, loadRatio <= 2 && typeRatio <= 2 ? "met" : "NOT MET");

    // The same at a fifth of the size, to show how the cost grows.
    const QByteArray small = makeSource(kTextSize / 5);
    const Figures limit5 = measureLimit(small);
    const Figures asm5 = measureAsmWindow(small);
    benchrow::print("asm window: load a 10 MB source", "ms", asmWindow.loadMs, limit.loadMs,
        asm5.loadMs, limit5.loadMs, "<=2");
    benchrow::print("asm window: type 1,000 keys at the end", "ms", asmWindow.typeMs, limit.typeMs,
        asm5.typeMs, limit5.typeMs, "<=2");
    benchrow::print("asm window: time per key", "ms", asmWindow.typeMs / kTypedCharacters,
        benchrow::kNone, asm5.typeMs / kTypedCharacters, benchrow::kNone, "<=1");
    benchrow::print("asm window: worst key", "ms", asmWindow.worstKeyMs, benchrow::kNone,
        asm5.worstKeyMs, benchrow::kNone, "<16");
    return 0;
}
