/*
 * Drives the find and replace dialog through its own widgets and checks what happens to the
 * document: selection, bytes, undo state, status line and the shared search state. A typical test
 * makes a window, sets it as the current one in a Program, opens a dialog from that Program, then
 * types and clicks by object name. The dialog gets its document through a callback, so a test can
 * switch documents while the dialog stays open. Texts and options live in one SearchState, which
 * tests set directly or through the fields. Dialogs left open are deleted by cleanup() so that
 * they do not reach the next test.
 */
#include "idesession.h"
#include "recordinghost.h"
#include "screenshots.h"
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/finddialog.h>
#include <app/editors/hexeditor.h>
#include <app/editors/searchtargets.h>
#include <app/shell/commandregistry.h>
#include <app/shell/ide.h>
#include <core/editors/searchstate.h>
#include <core/shell/commandids.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Returns a shown window holding the given bytes, owned by the caller. The tests load content this
// way before any search, and rely on loading to leave the window unmodified and without an undo
// step.
std::unique_ptr<DocumentWindow> makeWindow(DocumentKind kind, const QByteArray& bytes = {})
{
    // The counter lives as long as the program run, so windows made in different tests never share
    // an id.
    static DocumentId nextId = 1;
    auto window = std::make_unique<DocumentWindow>(nextId++, kind);
    window->setBytes(bytes);
    window->resize(600, 400);
    window->show();
    return window;
}

// The program's one search state and whichever window is current.
struct Program {
    // Outlives each single dialog opened from it, which is how texts and options carry over from
    // one dialog to the next.
    SearchState state;
    DocumentWindow* current = nullptr;

    // The callback captures this and reads current each time it is called. Assigning current
    // therefore redirects dialogs that are already open, and the Program must stay where it is
    // while such a dialog is being used.
    FindDialog* open(FindDialog::Mode mode)
    {
        return FindDialog::open(
            state, [this] { return current; }, mode);
    }
};

// Finds a child by object name and type together, so asking for QAbstractButton reaches push
// buttons, radio buttons and check boxes alike. A missing control ends the whole run through
// qFatal, which lets callers use the result without a null check.
template <class T> T* control(FindDialog* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

// Selects the old text first so that the keys replace it instead of adding to it. The text goes in
// as key events, as from a user, not through setText(). An empty string sends no keys and so
// leaves the old text in place.
void type(FindDialog* dialog, const char* edit, const QString& text)
{
    QLineEdit* field = control<QLineEdit>(dialog, edit);
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Qt's click() does nothing on a disabled button. Replace All in find mode would be such a silent
// no-op, so tests that need it open the dialog in replace mode.
void click(FindDialog* dialog, const char* button)
{
    control<QAbstractButton>(dialog, button)->click();
}

// A half-open range of positions: "lda" found at 4 is start 4, end 7. A bare caret has start equal
// to end.
struct Selection {
    qint64 start;
    qint64 end;
};

// Reads the text editor if the window has one and the hex editor otherwise, turning the latter's
// start and length into start and end. It does not cover the grid window, whose test reads the
// current cell instead.
Selection selectionOf(DocumentWindow& window)
{
    if (EditorControl* editor = window.editorControl())
        return {editor->selectionStartPosition(), editor->selectionEndPosition()};
    HexEditor* hex = window.hexEditor();
    return {hex->selectionStart(), hex->selectionStart() + hex->selectionLength()};
}

// The counterpart of selectionOf(): takes start and end, and converts to start and length for the
// hex editor. For example 1, 2 becomes start 1 with length 1.
void select(DocumentWindow& window, int start, int end)
{
    if (EditorControl* editor = window.editorControl())
        editor->setSelectionRange(start, end);
    else
        window.hexEditor()->setSelection(start, end - start);
}

// Asks whichever editor the window holds, so that one test body can run for both source and hex
// rows.
bool canUndo(DocumentWindow& window)
{
    return window.editorControl() ? window.editorControl()->isUndoAvailable()
                                  : window.hexEditor()->canUndo();
}

void undo(DocumentWindow& window)
{
    if (window.editorControl())
        window.editorControl()->undo();
    else
        window.hexEditor()->undo();
}

} // namespace

// Test data columns store their values as QVariant, which needs the enum registered as a metatype
// for addColumn and QFETCH.
Q_DECLARE_METATYPE(DocumentKind)

class FindDialogTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name after each test function, and after each data row of
    // one.
    void cleanup();

    // A slot ending in _data fills the table for the test of the same name, which then runs once
    // per row. The two names must be changed together, or the test runs without its rows.
    void controlsAndTexts_data();
    void controlsAndTexts();
    void replaceInFindModeOnlySwitches();
    void everyDialogStartsDown();
    void furtherDialogSharesTextsAndOptions();
    void enterFindsAndEscapeCloses();
    void aMatchInAFoldedBlockIsShown();
    void typingReplacesTheLastText();
    void activationForgetsTheLastMatch();

    void findTwiceFindsTheNext_data();
    void findTwiceFindsTheNext();
    void searchesTheNewlyActiveDocument();
    void replaceBeforeFindOnlySearches();
    void replaceAllHoldingFindTextIsOneUndoStep_data();
    void replaceAllHoldingFindTextIsOneUndoStep();
    void replaceAllWithNoMatchChangesNothing_data();
    void replaceAllWithNoMatchChangesNothing();
    void replaceAllKeepsMarksOnTheirLines();
    void readOnlyReadoutOnlySearches();
    void charactersFromX80AreTheBytesShown();
    void nothingFoundIsSaidAndDoesNotWrap_data();
    void nothingFoundIsSaidAndDoesNotWrap();
    void notFoundLineGoesWithTheNextChange();
    void programBeepsWhenNothingIsFound();

    void hexSearchIsATextSearchOverTheBytes_data();
    void hexSearchIsATextSearchOverTheBytes();
    void hexAndTextEditorsAgreeOnWholeWords_data();
    void hexAndTextEditorsAgreeOnWholeWords();
    void gridSearchesCellTexts();
};

void FindDialogTest::cleanup()
{
    // Works on the list that topLevelWidgets() returned, so deleting a dialog does not disturb the
    // loop. A leftover dialog would matter to programBeepsWhenNothingIsFound(), which picks its
    // dialog from the same list.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<FindDialog*>(widget))
            delete widget;
    }
}

void FindDialogTest::controlsAndTexts_data()
{
    QTest::addColumn<bool>("replaceMode");
    QTest::newRow("find") << false;
    QTest::newRow("replace") << true;
}

void FindDialogTest::controlsAndTexts()
{
    QFETCH(bool, replaceMode);
    Program program;
    // No window is current here: opening the dialog must work without a document.
    FindDialog* dialog =
        program.open(replaceMode ? FindDialog::Mode::Replace : FindDialog::Mode::Find);

    // The leading space is part of the expected title.
    QCOMPARE(dialog->windowTitle(),
        replaceMode ? QStringLiteral(" Replace ...") : QStringLiteral(" Find ..."));
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->isReplaceMode(), replaceMode);
    const struct {
        const char* name;
        const char* text;
    } texts[] = {
        {"findTextLabel", "Find Text:"},
        {"replaceTextLabel", "Replace With:"},
    };
    for (const auto& row : texts)
        QCOMPARE(control<QLabel>(dialog, row.name)->text(), QString::fromLatin1(row.text));
    const struct {
        const char* name;
        const char* text;
        // Replace is enabled in both modes because in find mode it is the way to switch to replace
        // mode. Replace All depends on the mode.
        bool enabled;
    } buttons[] = {
        {"findButton", "Find", true},
        {"replaceButton", "Replace", true},
        {"replaceAllButton", "Replace All", replaceMode},
        {"cancelButton", "Cancel", true},
        {"downButton", "Down", true},
        {"upButton", "Up", true},
        {"caseSensitiveBox", "Case Sensitive", true},
        {"wholePhraseBox", "Whole Phrase", true},
    };
    for (const auto& row : buttons) {
        QAbstractButton* button = control<QAbstractButton>(dialog, row.name);
        QCOMPARE(button->text(), QString::fromLatin1(row.text));
        QCOMPARE(button->isEnabled(), row.enabled);
    }
    // Being the default button is what lets Return in a text field start a search;
    // enterFindsAndEscapeCloses() relies on it.
    QVERIFY(control<QPushButton>(dialog, "findButton")->isDefault());
    QCOMPARE(control<QGroupBox>(dialog, "directionGroup")->title(), QStringLiteral("Direction"));
    // isVisible() is true only when the parents are shown as well, so in replace mode this also
    // proves that open() showed the dialog.
    QCOMPARE(control<QLabel>(dialog, "replaceTextLabel")->isVisible(), replaceMode);
    QCOMPARE(control<QLineEdit>(dialog, "replaceTextEdit")->isVisible(), replaceMode);
    QVERIFY(control<QLineEdit>(dialog, "findTextEdit")->isVisible());
    QCOMPARE(control<QLineEdit>(dialog, "findTextEdit")->maxLength(), 512);
    QCOMPARE(control<QLineEdit>(dialog, "replaceTextEdit")->maxLength(), 512);
    QCOMPARE(dialog->font().family(), QStringLiteral("Tahoma"));
}

void FindDialogTest::replaceInFindModeOnlySwitches()
{
    auto window = makeWindow(DocumentKind::Text, "ab ab");
    Program program;
    program.current = window.get();
    program.state.setFindText("ab");
    program.state.setReplaceText("X");
    FindDialog* dialog = program.open(FindDialog::Mode::Find);
    control<QLineEdit>(dialog, "findTextEdit")->setFocus();
    // focusWidget() of the dialog is its own remembered focus child, so the check works even if
    // the dialog is not the active window.
    QWidget* focused = dialog->focusWidget();

    click(dialog, "replaceButton");
    QVERIFY(dialog->isReplaceMode());
    QCOMPARE(dialog->windowTitle(), QStringLiteral(" Replace ..."));
    QVERIFY(control<QLineEdit>(dialog, "replaceTextEdit")->isVisible());
    QCOMPARE(control<QLineEdit>(dialog, "replaceTextEdit")->text(), QStringLiteral("X"));
    // It neither searched nor took the focus to the field it showed.
    QCOMPARE(selectionOf(*window).end, 0);
    QCOMPARE(dialog->focusWidget(), focused);

    // Now in replace mode, Replace searches (and, having found nothing before, replaces nothing).
    click(dialog, "replaceButton");
    // The end tells the cases apart: an untouched caret and the first match both start at 0, but
    // only the match ends at 2.
    QCOMPARE(selectionOf(*window).end, 2);
    QCOMPARE(window->bytes(), QByteArray("ab ab"));
}

void FindDialogTest::everyDialogStartsDown()
{
    Program program;
    program.state.setFindText("lda");
    program.state.setReplaceText("ldb");
    // Starts from the opposite of what is expected, so that the checks below prove opening a
    // dialog resets the direction.
    program.state.setSearchesDown(false);
    program.state.setMatchCase(true);
    program.state.setWholeWord(true);
    FindDialog* dialog = program.open(FindDialog::Mode::Replace);
    QVERIFY(control<QRadioButton>(dialog, "downButton")->isChecked());
    QVERIFY(!control<QRadioButton>(dialog, "upButton")->isChecked());
    // The reset reaches the shared state and not just the radio button, so it applies to other
    // open dialogs too.
    QVERIFY(program.state.searchesDown());
    QVERIFY(control<QCheckBox>(dialog, "caseSensitiveBox")->isChecked());
    QVERIFY(control<QCheckBox>(dialog, "wholePhraseBox")->isChecked());
    QCOMPARE(control<QLineEdit>(dialog, "findTextEdit")->text(), QStringLiteral("lda"));
    QCOMPARE(control<QLineEdit>(dialog, "replaceTextEdit")->text(), QStringLiteral("ldb"));

    // Closed and opened again: what was typed and chosen stays, except the direction.
    click(dialog, "upButton");
    // The box was on from the state set above, so this click turns it off.
    click(dialog, "wholePhraseBox");
    type(dialog, "findTextEdit", QStringLiteral("sta"));
    dialog->close();
    // Lets events posted by closing run before the next dialog is opened.
    QCoreApplication::processEvents();
    FindDialog* next = program.open(FindDialog::Mode::Find);
    QCOMPARE(control<QLineEdit>(next, "findTextEdit")->text(), QStringLiteral("sta"));
    QVERIFY(control<QRadioButton>(next, "downButton")->isChecked());
    QVERIFY(!control<QCheckBox>(next, "wholePhraseBox")->isChecked());
    QVERIFY(control<QCheckBox>(next, "caseSensitiveBox")->isChecked());
}

void FindDialogTest::furtherDialogSharesTextsAndOptions()
{
    auto window = makeWindow(DocumentKind::Asm, "lda sta lda");
    Program program;
    program.current = window.get();
    FindDialog* first = program.open(FindDialog::Mode::Find);
    // Up is chosen here only so that opening the second dialog has something to reset.
    click(first, "upButton");
    type(first, "findTextEdit", QStringLiteral("lda"));

    FindDialog* second = program.open(FindDialog::Mode::Replace);
    // Each open() makes a further dialog instead of raising the existing one.
    QVERIFY(second != first);
    QCOMPARE(control<QLineEdit>(second, "findTextEdit")->text(), QStringLiteral("lda"));
    // The new dialog set the shared direction down; the first one shows it.
    QVERIFY(control<QRadioButton>(first, "downButton")->isChecked());

    type(second, "findTextEdit", QStringLiteral("sta"));
    click(second, "caseSensitiveBox");
    QCOMPARE(control<QLineEdit>(first, "findTextEdit")->text(), QStringLiteral("sta"));
    QVERIFY(control<QCheckBox>(first, "caseSensitiveBox")->isChecked());
    // A search from the first dialog uses what was typed in the second.
    click(first, "findButton");
    // The caret was still at 0 and "sta" lies at 4. Only a downward search for the text typed in
    // the second dialog gets there, so this covers both the shared text and the reset direction.
    QCOMPARE(selectionOf(*window).start, 4);
}

void FindDialogTest::enterFindsAndEscapeCloses()
{
    auto window = makeWindow(DocumentKind::Asm, "x lda");
    Program program;
    program.current = window.get();
    // A QPointer turns null when the dialog is destroyed, which makes its deletion observable
    // without touching freed memory.
    QPointer<FindDialog> dialog = program.open(FindDialog::Mode::Find);
    QLineEdit* edit = control<QLineEdit>(dialog, "findTextEdit");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("lda"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(selectionOf(*window).start, 2);

    QTest::keyClick(edit, Qt::Key_Escape);
    // Waits, because the dialog may be deleted only once control returns to the event loop.
    // Closing must destroy it, not just hide it.
    QTRY_VERIFY(dialog.isNull());
    // After the dialog has gone, the focus belongs to the editor of the current window, so the
    // user can go on typing there.
    QCOMPARE(window->focusWidget(), window->editorControl());
}

// The next dialog shows the last text ready to be typed over.
void FindDialogTest::typingReplacesTheLastText()
{
    auto window = makeWindow(DocumentKind::Asm, "lda sta");
    Program program;
    program.current = window.get();
    program.state.setFindText("lda");
    FindDialog* dialog = program.open(FindDialog::Mode::Find);
    QLineEdit* edit = control<QLineEdit>(dialog, "findTextEdit");
    // The old text must be selected on opening. Otherwise the keys below would add to it and the
    // search would look for a mixture such as "ldasta".
    QCOMPARE(edit->selectedText(), QStringLiteral("lda"));
    QTest::keyClicks(edit, QStringLiteral("sta"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Typing updates the shared state, not just the field, so other dialogs and later searches see
    // it.
    QCOMPARE(program.state.findText(), QStringLiteral("sta"));
    QCOMPARE(selectionOf(*window).start, 4);
}

// Typing over a match must not change lines the user cannot see.
void FindDialogTest::aMatchInAFoldedBlockIsShown()
{
    auto window = makeWindow(DocumentKind::Asm, "if x\n  nop\n  rts\nendif\nafter");
    EditorControl* editor = window->editorControl();
    // Without a block definition the editor has no start and end words to fold by, and the
    // foldBlock() below would have nothing to work on.
    editor->addBlockDefinition({"if", "endif", {}, {}, 0});
    QVERIFY(editor->foldBlock(0, 0));
    QVERIFY(editor->isLineHidden(2));
    Program program;
    program.current = window.get();
    program.state.setFindText("rts");
    click(program.open(FindDialog::Mode::Find), "findButton");
    QCOMPARE(selectionOf(*window).start, 13);
    QVERIFY(!editor->isLineHidden(2));
    // The mark on the block's first line must follow, showing the block as open again.
    QCOMPARE(editor->mark(0), EditorControl::kUnfoldedBlockMark);
}

void FindDialogTest::activationForgetsTheLastMatch()
{
    auto window = makeWindow(DocumentKind::Text, "ab ab");
    Program program;
    program.current = window.get();
    program.state.setFindText("ab");
    FindDialog* dialog = program.open(FindDialog::Mode::Find);
    click(dialog, "findButton");
    QCOMPARE(selectionOf(*window).start, 0);
    // The user was in the document and came back: the search starts at the
    // selection start and finds the selected match again.
    for (QEvent::Type type : {QEvent::WindowDeactivate, QEvent::WindowActivate}) {
        // The events are sent straight to the dialog, so the test does not depend on the window
        // system changing the active window.
        QEvent event(type);
        QCoreApplication::sendEvent(dialog, &event);
    }
    click(dialog, "findButton");
    QCOMPARE(selectionOf(*window).start, 0);
    click(dialog, "findButton");
    // With no activation in between, the search goes on past the match at 0 and reaches the one at
    // 3.
    QCOMPARE(selectionOf(*window).start, 3);
}

void FindDialogTest::findTwiceFindsTheNext_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::newRow("source") << DocumentKind::Asm;
    QTest::newRow("text") << DocumentKind::Text;
    QTest::newRow("readout") << DocumentKind::Readout;
    QTest::newRow("hex") << DocumentKind::Hex;
}

void FindDialogTest::findTwiceFindsTheNext()
{
    QFETCH(DocumentKind, kind);
    // Each line is 9 bytes long counting the tab, CR and LF, so the words start at 1, 10 and 19.
    // The three spellings differ in case, which a search must ignore until Case Sensitive is
    // clicked.
    auto window = makeWindow(kind, "\tLDA #1\r\n\tlda #2\r\n\tLda #3\r\n");
    Program program;
    program.current = window.get();
    FindDialog* dialog = program.open(FindDialog::Mode::Find);
    type(dialog, "findTextEdit", QStringLiteral("lda"));
    for (qint64 expected : {1, 10, 19}) {
        click(dialog, "findButton");
        QCOMPARE(selectionOf(*window).start, expected);
        QCOMPARE(selectionOf(*window).end, expected + 3);
    }
    // Nothing further down: the last match stays selected.
    click(dialog, "findButton");
    QCOMPARE(selectionOf(*window).start, 19);

    // Searching up from the match at 19 must skip that match itself and land on 10.
    click(dialog, "upButton");
    click(dialog, "findButton");
    QCOMPARE(selectionOf(*window).start, 10);
    // From 10 upwards only "LDA" at 1 is left, and with case sensitivity it no longer matches
    // "lda". The failed search shows as an invalid last result.
    click(dialog, "caseSensitiveBox");
    click(dialog, "findButton");
    QVERIFY(!program.state.lastResult().isValid());
}

void FindDialogTest::searchesTheNewlyActiveDocument()
{
    auto first = makeWindow(DocumentKind::Asm, "lda lda");
    // A hex window next to a source window: the same dialog has to change not only the document
    // but the kind of editor it searches.
    auto second = makeWindow(DocumentKind::Hex, "xx lda");
    Program program;
    program.current = first.get();
    FindDialog* dialog = program.open(FindDialog::Mode::Replace);
    type(dialog, "findTextEdit", QStringLiteral("lda"));
    type(dialog, "replaceTextEdit", QStringLiteral("ldb"));
    click(dialog, "findButton");
    QCOMPARE(selectionOf(*first).start, 0);

    // Changes the current window while the dialog is open; the dialog is told nothing else.
    program.current = second.get();
    // The match found in the first window is no match to replace in the
    // second: Replace there only searches.
    click(dialog, "replaceButton");
    QCOMPARE(selectionOf(*second).start, 3);
    QCOMPARE(selectionOf(*second).end, 6);
    QCOMPARE(second->bytes(), QByteArray("xx lda"));
    QCOMPARE(selectionOf(*first).start, 0);
    // Replace All also acts on the current window only, although the first window still has a
    // selected match.
    click(dialog, "replaceAllButton");
    QCOMPARE(second->bytes(), QByteArray("xx ldb"));
    QCOMPARE(first->bytes(), QByteArray("lda lda"));
}

void FindDialogTest::replaceBeforeFindOnlySearches()
{
    auto window = makeWindow(DocumentKind::Asm, "lda x lda");
    // Selects by hand exactly what a search would find. Holding the right text must not be enough
    // for Replace to change it; it has to come from a search.
    select(*window, 0, 3);
    Program program;
    program.current = window.get();
    program.state.setFindText("lda");
    program.state.setReplaceText("ldb");
    FindDialog* dialog = program.open(FindDialog::Mode::Replace);
    click(dialog, "replaceButton");
    QCOMPARE(window->bytes(), QByteArray("lda x lda"));
    QVERIFY(!window->isModified());
    // The search starts at the selection start, so it finds the same three characters again. From
    // outside nothing moves, but the dialog now knows them as a match.
    QCOMPARE(selectionOf(*window).start, 0);
    // Now the selection is a match just found: Replace replaces it and finds the next.
    click(dialog, "replaceButton");
    QCOMPARE(window->bytes(), QByteArray("ldb x lda"));
    // "ldb x " takes 6 characters, so the second "lda" starts there.
    QCOMPARE(selectionOf(*window).start, 6);
}

void FindDialogTest::replaceAllHoldingFindTextIsOneUndoStep_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::newRow("source") << DocumentKind::Asm;
    QTest::newRow("hex") << DocumentKind::Hex;
}

void FindDialogTest::replaceAllHoldingFindTextIsOneUndoStep()
{
    QFETCH(DocumentKind, kind);
    const QByteArray original("\tnop\r\nx\tnop\r\n\tNOP\r\n");
    auto window = makeWindow(kind, original);
    Program program;
    program.current = window.get();
    FindDialog* dialog = program.open(FindDialog::Mode::Replace);
    type(dialog, "findTextEdit", QStringLiteral("nop"));
    // The replacement contains the find text. Replace All must go on behind what it inserted;
    // starting again inside it would match the new "nop" and never finish.
    type(dialog, "replaceTextEdit", QStringLiteral("nop nop"));
    click(dialog, "replaceAllButton");

    // "NOP" in the last line is replaced too, as the search ignores case here.
    QCOMPARE(window->bytes(), QByteArray("\tnop nop\r\nx\tnop nop\r\n\tnop nop\r\n"));
    QVERIFY(window->isModified());
    // The inserted text of the last replacement is selected.
    QCOMPARE(selectionOf(*window).start, 22);
    QCOMPARE(selectionOf(*window).end, 29);
    undo(*window);
    QCOMPARE(window->bytes(), original);
    // A single undo brought everything back and nothing is left to undo, so the three replacements
    // form one step. The window must also know that it is back at its unmodified content.
    QVERIFY(!canUndo(*window));
    QVERIFY(!window->isModified());
}

void FindDialogTest::replaceAllWithNoMatchChangesNothing_data()
{
    QTest::addColumn<DocumentKind>("kind");
    QTest::newRow("source") << DocumentKind::Asm;
    QTest::newRow("hex") << DocumentKind::Hex;
}

void FindDialogTest::replaceAllWithNoMatchChangesNothing()
{
    QFETCH(DocumentKind, kind);
    auto window = makeWindow(kind, "lda sta");
    // A selection that is neither empty nor at the start, so that a cleared or moved one would
    // show in the checks at the end.
    select(*window, 1, 2);
    Program program;
    program.current = window.get();
    FindDialog* dialog = program.open(FindDialog::Mode::Replace);
    type(dialog, "findTextEdit", QStringLiteral("ldx"));
    type(dialog, "replaceTextEdit", QStringLiteral("ldy"));
    click(dialog, "replaceAllButton");
    QCOMPARE(window->bytes(), QByteArray("lda sta"));
    QVERIFY(!window->isModified());
    // Not even an empty undo step may be left behind when nothing was replaced.
    QVERIFY(!canUndo(*window));
    QCOMPARE(selectionOf(*window).start, 1);
    QCOMPARE(selectionOf(*window).end, 2);
}

void FindDialogTest::replaceAllKeepsMarksOnTheirLines()
{
    auto window =
        makeWindow(DocumentKind::Asm, "\tlda #1\r\n\tsta $10\r\n\tlda #2\r\n\tsta $11\r\n");
    EditorControl* editor = window->editorControl();
    editor->setMark(1, EditorControl::kBookmark);
    editor->setMark(3, EditorControl::kErrorMark);
    editor->setLineHighlight(3, EditorControl::kErrorHighlight);
    Program program;
    program.current = window.get();
    program.state.setFindText("lda");
    program.state.setReplaceText("ldb");
    FindDialog* dialog = program.open(FindDialog::Mode::Replace);
    click(dialog, "replaceAllButton");
    QCOMPARE(window->bytes(), QByteArray("\tldb #1\r\n\tsta $10\r\n\tldb #2\r\n\tsta $11\r\n"));
    QCOMPARE(editor->mark(0), EditorControl::kNoMark);
    QCOMPARE(editor->mark(1), EditorControl::kBookmark);
    QCOMPARE(editor->mark(3), EditorControl::kErrorMark);
    QCOMPARE(editor->lineHighlight(3), EditorControl::kErrorHighlight);
}

// A source shows each byte as one character: typing that character finds
// the byte, and replacing writes it, rather than its UTF-8 spelling.
void FindDialogTest::charactersFromX80AreTheBytesShown()
{
    // Escapes give the raw bytes: E9 is one character in the source editor, as is C9.
    auto window = makeWindow(DocumentKind::Asm, "caf\xe9 CAF\xc9 caf\xe9");
    Program program;
    program.current = window.get();
    // The UTF-8 pair C3 A9 decodes to the single character U+00E9, which stands for the byte E9 in
    // the document. In the same way the replacement becomes U+00E8 and is written as the byte E8,
    // not as C3 A8.
    program.state.setFindText(QString::fromUtf8("caf\xc3\xa9"));
    program.state.setReplaceText(QString::fromUtf8("th\xc3\xa8"));
    // Keeps the upper-case word out of the replacement, as the expected bytes show.
    program.state.setMatchCase(true);
    FindDialog* dialog = program.open(FindDialog::Mode::Replace);
    click(dialog, "replaceAllButton");
    QCOMPARE(window->bytes(), QByteArray("th\xe8 CAF\xc9 th\xe8"));
}

void FindDialogTest::readOnlyReadoutOnlySearches()
{
    auto window = makeWindow(DocumentKind::Readout, "error error");
    // The style bit makes the text read-only; the window and dialog are otherwise set up as for a
    // normal replacement.
    window->addStyleBits(EditorControl::kReadOnly);
    Program program;
    program.current = window.get();
    program.state.setFindText("error");
    program.state.setReplaceText("x");
    FindDialog* dialog = program.open(FindDialog::Mode::Replace);
    click(dialog, "findButton");
    // In a writable document this would replace the match just found at 0. Here it only moves on
    // to the next one, at 6.
    click(dialog, "replaceButton");
    QCOMPARE(selectionOf(*window).start, 6);
    click(dialog, "replaceAllButton");
    QCOMPARE(window->bytes(), QByteArray("error error"));
}

void FindDialogTest::hexSearchIsATextSearchOverTheBytes_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    // The start of each expected match, in the order in which repeated searches must reach them.
    QTest::addColumn<QList<qint64>>("starts");

    // The bytes: 00 'L' 'D' 'A' FF 'l' 'd' 'a' C3 A9 C3 89 'x' 00 0D 0A
    QTest::newRow("case-blind ASCII") << QStringLiteral("lDa") << false << QList<qint64>{1, 5};
    // With case respected, "LDA" at 1 drops out and only 5 remains.
    QTest::newRow("match case") << QStringLiteral("lda") << true << QList<qint64>{5};
    // C3 and A9 are passed as two characters, each searched as one byte. They lie at 8 and 9.
    QTest::newRow("each character of the find text is one byte")
        << QString::fromLatin1("\xc3\xa9") << false << QList<qint64>{8};
    QTest::newRow("a character from 0x80 up is that byte")
        << QString::fromLatin1("\xff") << false << QList<qint64>{4};
    // The two byte pairs are the UTF-8 forms of one letter in both cases. A case-blind search that
    // decoded them would also stop at 8; comparing bytes finds only 10.
    QTest::newRow("no case folding beyond ASCII")
        << QString::fromLatin1("\xc3\x89") << false << QList<qint64>{10};
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    QTest::newRow("control bytes")
        << QString::fromLatin1("x\0\r\n", 4) << true << QList<qint64>{12};
}

void FindDialogTest::hexSearchIsATextSearchOverTheBytes()
{
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(QList<qint64>, starts);
    // The length must be given here too: the very first byte is zero, and without it the array
    // would be empty.
    auto window = makeWindow(DocumentKind::Hex,
        QByteArray("\0LDA\xff"
                   "lda\xc3\xa9\xc3\x89"
                   "x\0\r\n",
            16));
    QCOMPARE(window->bytes().size(), 16);
    Program program;
    program.current = window.get();
    program.state.setFindText(find);
    program.state.setMatchCase(matchCase);
    FindDialog* dialog = program.open(FindDialog::Mode::Find);
    for (qint64 expected : starts) {
        click(dialog, "findButton");
        QCOMPARE(selectionOf(*window).start, expected);
        // The expected length is counted in file bytes, with the same conversion from text that
        // the bytes in the file use.
        QCOMPARE(selectionOf(*window).end, expected + fileBytesOfText(find).size());
    }
    // One search more than there are expected matches must fail, which proves the list of starts
    // complete.
    click(dialog, "findButton");
    QVERIFY(!program.state.lastResult().isValid());
}

void FindDialogTest::hexAndTextEditorsAgreeOnWholeWords_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("what");
    // The rows hold no positions. They only pick texts with delicate word borders; the text
    // editor's answer is the measure for the hex editor.
    QTest::newRow("inside words") << QByteArray("lda ldab xlda lda_ lda") << QByteArray("lda");
    QTest::newRow("punctuation borders") << QByteArray("(lda),lda;=lda=") << QByteArray("lda");
    QTest::newRow("punctuation find text") << QByteArray("a,b,,c ,") << QByteArray(",");
    QTest::newRow("mixed find text") << QByteArray("#$10 #$10x #$10,") << QByteArray("#$10");
    QTest::newRow("line ends and tabs")
        << QByteArray("\tnop\r\nnop\tnopx\nnop") << QByteArray("nop");
    // Bytes from 0x80 touch the word on either side. Whether they count as part of a word is not
    // fixed here, only that both editors decide alike.
    QTest::newRow("bytes from 0x80") << QByteArray("\xe9nop nop\xe9 nop") << QByteArray("nop");
}

void FindDialogTest::hexAndTextEditorsAgreeOnWholeWords()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, what);
    EditorControl editor;
    editor.setBytes(text);
    HexEditor hex;
    hex.setBytes(text);
    // Both targets are declared after the editors they are made from, so they are destroyed before
    // them.
    const auto textTarget = editorSearchTarget(editor);
    const auto hexTarget = hexSearchTarget(hex);
    for (int flags :
        {SearchTarget::kWholeWord, SearchTarget::kWholeWord | SearchTarget::kMatchCase}) {
        for (bool forward : {true, false}) {
            // A backward search runs from the higher position to the lower one, so from starts at
            // the end of the text and to is 0.
            qint64 from = forward ? 0 : text.size();
            int found = 0;
            for (;;) {
                const qint64 to = forward ? text.size() : 0;
                const TextRange inText = textTarget->find(what, from, to, flags);
                const TextRange inHex = hexTarget->find(what, from, to, flags);
                // Compared before the check for the end, so a match that only one editor finds
                // fails the test, even after the other has run out.
                QCOMPARE(inHex.start, inText.start);
                if (!inText.isValid())
                    break;
                ++found;
                // Continues behind the match when going forward and before it when going backward.
                // For "lda" at 0, the next forward search starts at 3. This keeps the loop moving
                // and finds no match twice.
                from = forward ? inText.end : inText.start;
            }
            // Without this, two editors that found nothing at all would count as agreeing.
            QVERIFY(found > 0);
        }
    }
}

void FindDialogTest::gridSearchesCellTexts()
{
    auto window = makeWindow(DocumentKind::Dasm);
    auto* grid = qobject_cast<QTableView*>(window->control());
    QVERIFY(grid);
    // The view does not take ownership of a model. As a local declared after the window, the model
    // is destroyed first.
    QStandardItemModel model(0, 6);
    const QList<QStringList> rows = {
        {"", "49152", "", "fcb", "126", ""},
        {"", "49153", "start", "fcb", "0", "the entry"},
        {"", "49154", "", "FCB", "12", ""},
    };
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        for (const QString& text : row)
            items.append(new QStandardItem(text));
        // From here on the model owns the items.
        model.appendRow(items);
    }
    grid->setModel(&model);
    // The search starts from the current cell, so the first search goes through row 0 from its
    // beginning.
    grid->setCurrentIndex(model.index(0, 0));

    Program program;
    program.current = window.get();
    program.state.setFindText("fcb");
    program.state.setReplaceText("xx");
    FindDialog* dialog = program.open(FindDialog::Mode::Replace);
    const auto currentCell = [grid] {
        return qMakePair(grid->currentIndex().row(), grid->currentIndex().column());
    };
    // The first three searches walk down column 3 of rows 0, 1 and 2. "FCB" in the last row is
    // found as well, since case is ignored.
    click(dialog, "findButton");
    QCOMPARE(currentCell(), qMakePair(0, 3));
    click(dialog, "findButton");
    QCOMPARE(currentCell(), qMakePair(1, 3));
    click(dialog, "findButton");
    QCOMPARE(currentCell(), qMakePair(2, 3));

    click(dialog, "upButton");
    // Changing the shared state directly is enough; the open dialog searches for the new text
    // without any typing.
    program.state.setFindText("entry");
    click(dialog, "findButton");
    // Upwards from row 2 the search reaches "the entry" in row 1. The find text needs to be only a
    // part of the cell.
    QCOMPARE(currentCell(), qMakePair(1, 5));
    // The grid only searches.
    click(dialog, "replaceAllButton");
    QCOMPARE(model.item(1, 5)->text(), QStringLiteral("the entry"));
    QCOMPARE(model.item(0, 3)->text(), QStringLiteral("fcb"));
}

void FindDialogTest::nothingFoundIsSaidAndDoesNotWrap_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("line");
    // Caret 5 lies inside "sta", which covers 4 to 7. Nothing below it holds "lda", and "sta"
    // reaches past the caret, so an upward search does not count it either. Each text does occur
    // on the other side, so a search that wrapped would find it.
    QTest::newRow("down past the last match")
        << "lda" << true << 5 << "\"lda\" was not found further down.";
    QTest::newRow("up before the first match")
        << "sta" << false << 5 << "\"sta\" was not found further up.";
    QTest::newRow("nowhere at all") << "ldx" << true << 0 << "\"ldx\" was not found further down.";
}

// A search that finds nothing says so on its own line and asks for the beep;
// the selection stays where it was, as the search does not wrap.
void FindDialogTest::nothingFoundIsSaidAndDoesNotWrap()
{
    QFETCH(QString, find);
    QFETCH(bool, down);
    QFETCH(int, caret);
    QFETCH(QString, line);
    auto window = makeWindow(DocumentKind::Asm, "lda sta");
    Program program;
    program.current = window.get();
    FindDialog* dialog = program.open(FindDialog::Mode::Find);
    // Created before the search, since a spy records only signals sent after it was set up.
    QSignalSpy beeps(dialog, &FindDialog::nothingFound);
    QLabel* status = control<QLabel>(dialog, "statusLine");
    QVERIFY(status->text().isEmpty());
    type(dialog, "findTextEdit", find);
    click(dialog, down ? "downButton" : "upButton");
    // Set last, after typing and choosing the direction, so that the search starts from exactly
    // this caret.
    select(*window, caret, caret);

    click(dialog, "findButton");
    QCOMPARE(status->text(), line);
    QVERIFY(status->isVisible());
    QCOMPARE(dialog->statusText(), line);
    QCOMPARE(beeps.size(), 1);
    saveScreenshot(*dialog, QStringLiteral("find-not-found"));
    // The caret is still an empty selection at its old place.
    QCOMPARE(selectionOf(*window).start, qint64(caret));
    QCOMPARE(selectionOf(*window).end, qint64(caret));
}

void FindDialogTest::notFoundLineGoesWithTheNextChange()
{
    auto window = makeWindow(DocumentKind::Text, "ab ab");
    Program program;
    program.current = window.get();
    FindDialog* dialog = program.open(FindDialog::Mode::Replace);
    QSignalSpy beeps(dialog, &FindDialog::nothingFound);
    type(dialog, "findTextEdit", "zz");
    click(dialog, "findButton");
    QVERIFY(!dialog->statusText().isEmpty());
    // A new text clears it; a search that finds clears it too.
    type(dialog, "findTextEdit", "ab");
    QVERIFY(dialog->statusText().isEmpty());
    // Finds the matches at 0 and 3. The third search finds nothing more, as it does not wrap.
    click(dialog, "findButton");
    click(dialog, "findButton");
    QVERIFY(dialog->statusText().isEmpty());
    click(dialog, "findButton");
    QVERIFY(!dialog->statusText().isEmpty());
    // Choosing another direction counts as a change as well and clears the line.
    click(dialog, "upButton");
    QVERIFY(dialog->statusText().isEmpty());
    // Replace All that replaced nothing says so; one that replaced something does not.
    type(dialog, "findTextEdit", "zz");
    click(dialog, "replaceAllButton");
    QVERIFY(!dialog->statusText().isEmpty());
    type(dialog, "findTextEdit", "ab");
    click(dialog, "downButton");
    // With the direction down and the caret at the start, both matches lie ahead.
    select(*window, 0, 0);
    click(dialog, "replaceAllButton");
    // Nothing was typed in the replace field, so both "ab" are deleted and only the space between
    // them remains.
    QCOMPARE(window->bytes(), QByteArray(" "));
    QVERIFY(dialog->statusText().isEmpty());
    // One for the first "zz", one for the third search for "ab", and one for Replace All with
    // "zz". Successful actions add none.
    QCOMPARE(beeps.size(), 3);
}

// The dialog the Find command opens asks the program for the beep.
void FindDialogTest::programBeepsWhenNothingIsFound()
{
    IdeSession s;
    // The session must be running before it can open windows or carry out commands.
    QVERIFY(s.start());
    DocumentWindow* window = s.newWindow("a.asm");
    window->setBytes("lda #1\r\n");
    s.action(Cmd::Find)->trigger();
    FindDialog* dialog = nullptr;
    // The command hands back no dialog, so it is looked up among the top-level widgets. This works
    // because cleanup() has removed those of earlier tests.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<FindDialog*>(widget))
            dialog = found;
    QVERIFY(dialog);
    type(dialog, "findTextEdit", "sta");
    click(dialog, "findButton");
    QCOMPARE(s.host.beeps, 1);
    type(dialog, "findTextEdit", "lda");
    click(dialog, "findButton");
    // Still 1: a search that finds its text does not beep.
    QCOMPARE(s.host.beeps, 1);
}

// Supplies main() with a QApplication, which widgets need. The Q_OBJECT class is declared in a
// source file, so the moc output has to be included after it.
QTEST_MAIN(FindDialogTest)
#include "test_finddialog.moc"
