/*
 * Puts EditorControl widgets through the text window's set-up and the readout's, and checks what
 * the two share and where they part: style bits, colours, tab width, context menu, commands and
 * appended output. Tests of shared behaviour take a Kind column and go through setUp(); those of
 * one kind call setUpTextEditor or setUpReadout directly. The set-up comes first, then the text,
 * the caret or selection, and last the commands sent through performTextCommand, whose result is
 * compared as well as the editor's state. Each test builds its own Settings and editors, so no
 * editor state passes between them.
 */
#include "menuentries.h"
#include <app/editors/asmlexer.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/texteditorsetup.h>
#include <core/settings/settings.h>
#include <core/shell/commandids.h>

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

#include <memory>

namespace {

enum class Kind { Text, Readout };

// Turns a row's Kind into the matching set-up call, so that one test body can run over both kinds
// of editor.
void setUp(EditorControl& editor, Kind kind, const Settings& settings)
{
    if (kind == Kind::Text)
        setUpTextEditor(editor, settings, std::nullopt);
    else
        setUpReadout(editor, settings, std::nullopt);
}

} // namespace

// Lets Kind be held in a test data column, since addColumn and QFETCH work through Qt's meta
// types. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class TextEditorTest : public QObject {
    Q_OBJECT

private slots:
    void textWindowSetUp_data()
    {
        QTest::addColumn<uint>("tabWidth");
        QTest::addColumn<bool>("autoIndent");
        QTest::newRow("tab 4, auto indent") << 4u << true;
        QTest::newRow("tab 8, no auto indent") << 8u << false;
    }
    void textWindowSetUp()
    {
        QFETCH(uint, tabWidth);
        QFETCH(bool, autoIndent);
        Settings settings;
        settings.editor_tabwidth = tabWidth;
        settings.editor_auto_indent = autoIndent;
        EditorControl editor;
        // Starts from the opposite of the wanted value, so the comparison further down passes only
        // if the set-up really applies the setting.
        editor.setAutoIndent(!autoIndent);
        setUpTextEditor(editor, settings, std::nullopt);
        // The whole set of bits is compared, so an extra style bit fails the test just as a lost
        // one does.
        QCOMPARE(
            editor.styleBits(), EditorControl::kNoFoldingButtons | EditorControl::kNoHighlighting);
        QVERIFY(!editor.asmLexer()->highlighting());
        QCOMPARE(editor.shownLineNumberWidth(), 44);
        QCOMPARE(editor.colours().background, QColor(0xF6, 0xF6, 0xF6));
        QCOMPARE(editor.tabWidth(), int(tabWidth));
        QCOMPARE(editor.autoIndent(), autoIndent);
        QVERIFY(!editor.isReadOnly());
        QVERIFY(!editor.isUndoAvailable());
    }

    void readoutSetUp()
    {
        Settings settings;
        settings.editor_tabwidth = 5;
        settings.editor_auto_indent = false;
        EditorControl editor;
        // The setting says false and the editor true; the value left afterwards shows which of the
        // two the set-up respected.
        editor.setAutoIndent(true);
        setUpReadout(editor, settings, std::nullopt);
        QCOMPARE(editor.styleBits(),
            EditorControl::kNoLineNumbers | EditorControl::kNoFoldingButtons |
                EditorControl::kNoHighlighting);
        QCOMPARE(editor.shownLineNumberWidth(), 0);
        QCOMPARE(editor.colours().background, QColor(0xDE, 0xFF, 0xC0));
        QCOMPARE(editor.tabWidth(), 5);
        QVERIFY(editor.autoIndent()); // the readout is given no auto indent setting
        QVERIFY(!editor.isReadOnly());
    }

    void sharedContextMenu_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("text") << Kind::Text;
        QTest::newRow("readout") << Kind::Readout;
    }
    void sharedContextMenu()
    {
        QFETCH(Kind, kind);
        // Compared entry by entry and in order; the entries with command 0 and no text part the
        // groups.
        const MenuEntries expected{
            {Cmd::Find, "Find"},
            {Cmd::FindAndReplace, "Find and Replace"},
            {0, ""},
            {Cmd::Cut, "Cut"},
            {Cmd::Copy, "Copy"},
            {Cmd::Paste, "Paste"},
            {Cmd::Delete, "Delete"},
            {0, ""},
            {Cmd::SelectAll, "Select All"},
            {0, ""},
            {Cmd::Undo, "Undo"},
            {Cmd::Redo, "Redo"},
            {0, ""},
            {Cmd::ToggleBookmark, "Toggle Bookmark"},
            {Cmd::NextBookmark, "Next Bookmark"},
            {Cmd::PreviousBookmark, "Previous Bookmark"},
            {Cmd::ClearBookmarks, "Clear Bookmarks"},
            {0, ""},
            {Cmd::CodeEditorFont, "Change Font"},
        };
        const std::unique_ptr<QMenu> menu(makeTextContextMenu());
        QCOMPARE(menuEntries(*menu), expected);
        Settings settings;
        EditorControl editor;
        setUp(editor, kind, settings);
        // QVERIFY returns from the test on failure, so the next line does not dereference a null
        // menu.
        QVERIFY(editor.contextMenu());
        QCOMPARE(menuEntries(*editor.contextMenu()), expected);
    }

    void greetingTextsCannotBeEdited()
    {
        Settings settings;
        EditorControl editor;
        setUpTextEditor(editor, settings, std::nullopt);
        editor.addStyleBits(EditorControl::kReadOnly | EditorControl::kNoLineNumbers);
        editor.setBytes("Welcome\r\n");
        QCOMPARE(editor.shownLineNumberWidth(), 0);
        // Selects "Wel", so that Cut and Delete have something to remove. Without a selection they
        // could leave the text alone even in an editor that accepts changes.
        editor.setSelectionRange(0, 3);
        QTest::keyClicks(&editor, "typed");
        QTest::keyClick(&editor, Qt::Key_Backspace);
        // The casts give the braced list one element type, which the range-based for needs.
        for (int command : {int(Cmd::Cut), int(Cmd::Delete), int(Cmd::Paste), int(Cmd::Undo)})
            performTextCommand(editor, command);
        QCOMPARE(editor.bytes(), QByteArray("Welcome\r\n"));
        QVERIFY(!editor.modifyFlag());
    }

    void errorSteppingIsIgnored_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("command");
        QTest::newRow("text, next error") << Kind::Text << int(Cmd::NextErrorLine);
        QTest::newRow("text, previous error") << Kind::Text << int(Cmd::PreviousError);
        QTest::newRow("readout, next error") << Kind::Readout << int(Cmd::NextErrorLine);
        QTest::newRow("readout, previous error") << Kind::Readout << int(Cmd::PreviousError);
    }
    void errorSteppingIsIgnored()
    {
        QFETCH(Kind, kind);
        QFETCH(int, command);
        Settings settings;
        EditorControl editor;
        setUp(editor, kind, settings);
        editor.setBytes("a\nb\nc\nd\ne\n");
        editor.setMark(0, EditorControl::kErrorMark);
        editor.setMark(4, EditorControl::kErrorMark);
        const int caret = editor.positionFromLine(2);
        editor.setSelectionRange(caret, caret);
        QVERIFY(!performTextCommand(editor, command));
        QCOMPARE(editor.caretPosition(), caret);
    }

    void bookmarks_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("text") << Kind::Text;
        QTest::newRow("readout") << Kind::Readout;
    }
    void bookmarks()
    {
        QFETCH(Kind, kind);
        Settings settings;
        EditorControl editor;
        setUp(editor, kind, settings);
        editor.setBytes("a\rb\rc\rd\r");
        const auto toLine = [&](int line) {
            const int position = editor.positionFromLine(line);
            editor.setSelectionRange(position, position);
        };
        toLine(1);
        QVERIFY(performTextCommand(editor, Cmd::ToggleBookmark));
        toLine(3);
        QVERIFY(performTextCommand(editor, Cmd::ToggleBookmark));
        QCOMPARE(editor.mark(1), EditorControl::kBookmark);
        QVERIFY(performTextCommand(editor, Cmd::PreviousBookmark));
        QCOMPARE(editor.caretLine(), 1);
        QVERIFY(performTextCommand(editor, Cmd::NextBookmark));
        QCOMPARE(editor.caretLine(), 3);
        QVERIFY(performTextCommand(editor, Cmd::NextBookmark));
        QCOMPARE(editor.caretLine(), 3);
        QVERIFY(performTextCommand(editor, Cmd::ClearBookmarks));
        QCOMPARE(editor.nextMarkedLine(-1, EditorControl::kBookmark), -1);
        // These commands are refused with false, so the code that owns the editor has to carry
        // them out itself.
        for (int windowsOwn : {int(Cmd::Find), int(Cmd::FindAndReplace), int(Cmd::CodeEditorFont)})
            QVERIFY(!performTextCommand(editor, windowsOwn));
    }

    void readoutGrowsByAppending()
    {
        Settings settings;
        EditorControl editor;
        setUpReadout(editor, settings, std::nullopt);
        QByteArray expected;
        for (int i = 0; i < 50; ++i) {
            const QByteArray chunk = "Assembling part " + QByteArray::number(i) + "\r";
            editor.appendBytes(chunk);
            expected += chunk;
        }
        QCOMPARE(editor.bytes(), expected);
        // Appending leaves the caret behind the last byte. The ten chunks with one digit have 18
        // bytes and the forty with two digits 19, which makes 180 + 760 = 940.
        QCOMPARE(editor.caretPosition(), int(expected.size()));
        editor.setBytes(QByteArray());
        QCOMPARE(editor.textLength(), 0);
    }

    // Output appended piece by piece leaves the scroll bars as the same text
    // appended in one go does: shown once needed, with the same range.
    void appendedOutputLeavesTheScrollBarsAsTheTextNeeds()
    {
        Settings settings;
        EditorControl piecewise;
        EditorControl whole;
        QByteArray text;
        // Both editors get the same set-up and size, so they differ only in how the text arrives.
        // They must be on screen first, because a child of a hidden window reports isVisible() as
        // false.
        for (EditorControl* editor : {&piecewise, &whole}) {
            setUpReadout(*editor, settings, std::nullopt);
            editor->resize(300, 200);
            editor->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor));
        }
        // Gives the second editor the full text so far, lets pending events run, then compares
        // both bars. A failed QCOMPARE leaves just this lambda; the test is still recorded as
        // failed.
        const auto compare = [&] {
            whole.setBytes(text);
            QCoreApplication::processEvents();
            for (QScrollBar* (EditorControl::*bar)() const :
                {&EditorControl::verticalScrollBar, &EditorControl::horizontalScrollBar}) {
                QCOMPARE((piecewise.*bar)()->isVisible(), (whole.*bar)()->isVisible());
                QCOMPARE((piecewise.*bar)()->maximum(), (whole.*bar)()->maximum());
            }
        };
        // The pieces go from a short line, to one too wide for the 300 pixels, to 60 more lines,
        // so the need for each bar arises at a different step.
        for (const QByteArray& piece : {QByteArray("short\r\n"),
                 QByteArray("a line far wider than the window it is shown in, and wider still\r\n"),
                 QByteArray("line\r\n").repeated(60)}) {
            piecewise.appendOutput(piece);
            text += piece;
            compare();
        }
        // Without this, two editors whose bars both stayed at zero would pass the comparisons.
        QVERIFY(piecewise.verticalScrollBar()->maximum() > 0);
    }

    // The readout keeps no style byte per character (half the memory of a
    // long build's output), yet holds every byte as it came, one per
    // character, with the tab width it was given.
    void readoutKeepsBytesButNoStyles()
    {
        Settings settings;
        settings.editor_tabwidth = 3;
        EditorControl editor;
        setUpReadout(editor, settings, std::nullopt);
        // The length is given because the data holds a zero byte; taken as a C string it would end
        // after five of its eleven bytes.
        const QByteArray output("\xE9t\xE9\t\x01\0end\r\n", 11);
        editor.appendOutput(output);
        QCOMPARE(editor.bytes(), output);
        QCOMPARE(editor.textLength(), output.size());
        QCOMPARE(editor.tabWidth(), 3);
        // Tries to give the first four bytes style 5. Position 2 lies among them and must still
        // read as style 0, which shows that the style was not stored.
        editor.SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL);
        editor.SendScintilla(QsciScintillaBase::SCI_SETSTYLING, 4UL, 5L);
        QCOMPARE(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 2UL), 0L);
    }
};

QTEST_MAIN(TextEditorTest)
#include "test_texteditor.moc"
