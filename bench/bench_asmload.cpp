// Opening a 10 MB source file in an "asm" window and typing 1,000 characters
// at its end, beside a bare QScintilla editor with no lexer (the engine's own
// limit). The goal: the "asm" window takes at most twice as long as the bare
// editor for each. The bare editor is measured three times: as it comes; with
// the engine's after-change notifications masked as the "asm" window masks
// them; and masked and with the plain accessibility description the "asm"
// window uses while no assistive tool is active (both cost time in proportion
// to the caret's offset). The goal is judged against the last, the engine's
// own limit once both are out of the way.

#include "editors/editorcontrol.h"
#include "editors/sourceeditorsetup.h"
#include "settings/settings.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <Qsci/qsciscintilla.h>

#include <cstdio>
#include <functional>

namespace {

constexpr qsizetype kTextSize = 10 * 1024 * 1024;
constexpr int kTypedCharacters = 1000;

QByteArray makeSource()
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
    text.reserve(kTextSize + block.size());
    while (text.size() < kTextSize)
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
    double loadMs;
    double typeMs;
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

    timer.restart();
    editor.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    editor.setFocus();
    for (int i = 0; i < kTypedCharacters; ++i) {
        type(editor, i % 60 == 59 ? '\r' : char('a' + i % 26));
        editor.repaint();
        QCoreApplication::processEvents();
    }
    const double typeMs = timer.nsecsElapsed() / 1e6;
    return {loadMs, typeMs};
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QByteArray text = makeSource();
    std::printf("source: %lld bytes, %d characters typed at its end\n",
        static_cast<long long>(text.size()), kTypedCharacters);

    Figures bare{};
    {
        QsciScintilla editor;
        editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0UL);
        bare = measure(
            editor, [&](const QByteArray& t) { loadBare(editor, t); }, text);
    }
    std::printf("bare QScintilla:                  load %9.1f ms   typing %9.1f ms\n", bare.loadMs,
        bare.typeMs);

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

    Figures limit{};
    {
        QAccessible::installFactory(plainAccessible);
        QsciScintilla editor;
        editor.setProperty("plainAccessible", true);
        editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0UL);
        maskChanges(editor);
        limit = measure(
            editor, [&](const QByteArray& t) { loadBare(editor, t); }, text);
    }
    std::printf("bare QScintilla, masked, plain:   load %9.1f ms   typing %9.1f ms\n", limit.loadMs,
        limit.typeMs);

    Figures asmWindow{};
    {
        Settings settings;
        FoldWalkState walk;
        EditorControl editor;
        setUpSourceEditor(editor, settings, std::nullopt, walk);
        asmWindow = measure(
            editor, [&](const QByteArray& t) { editor.setBytes(t); }, text);
    }
    std::printf("\"asm\" window:                     load %9.1f ms   typing %9.1f ms\n",
        asmWindow.loadMs, asmWindow.typeMs);

    std::printf("ratio to bare:                  load %.2f   typing %.2f\n",
        asmWindow.loadMs / bare.loadMs, asmWindow.typeMs / bare.typeMs);
    std::printf("ratio to bare, masked:          load %.2f   typing %.2f\n",
        asmWindow.loadMs / masked.loadMs, asmWindow.typeMs / masked.typeMs);
    const double loadRatio = asmWindow.loadMs / limit.loadMs;
    const double typeRatio = asmWindow.typeMs / limit.typeMs;
    std::printf("ratio to the engine's limit:    load %.2f   typing %.2f   (goal: at most 2) %s\n",
        loadRatio, typeRatio, loadRatio <= 2 && typeRatio <= 2 ? "met" : "NOT MET");
    return 0;
}
