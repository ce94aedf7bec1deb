#include "idesession.h"
#include "navigatorsources.h"
#include "screenshots.h"
#include "testfiles.h"
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/files/documentfiles.h>
#include <app/navigator/navigatorsubsystem.h>
#include <app/navigator/outlinebox.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <core/shell/commandids.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

using namespace NavigatorSources;

struct Workspace : IdeSession {
    QTemporaryDir files;
    // Both are set by the constructor and are never deleted here. They are of use only while `ide`
    // lives.
    DocumentWindow* main = nullptr;
    DocumentWindow* sound = nullptr;

    Workspace()
    {
        putFile(file("main.asm"), kMain);
        putFile(file("sound.asm"), kSound);
        putFile(file("defs.inc"), kDefs);
        start();
        sound = openFile(file("sound.asm"));
        main = openFile(file("main.asm"));
    }
    QString file(const QString& name) const { return files.filePath(name); }
    // Puts the caret on `line` at `column` of the window and makes it the active one.
    void caretAt(DocumentWindow* window, int line, int column)
    {
        activate(window);
        EditorControl* e = window->editorControl();
        const int at = e->positionFromLine(line) + column;
        e->setSelectionRange(at, at);
    }
    DocumentWindow* active() const { return activeWindow(); }
    int activeLine() const
    {
        EditorControl* e = active()->editorControl();
        return e->lineFromPosition(e->caretPosition());
    }
};

} // namespace

class NavigatorTest : public QObject {
    Q_OBJECT
private slots:
    void goToDefinitionAndBack_data();
    void goToDefinitionAndBack();
    void aComponentIsReadInTheDialectOfItsBuild();
    void definitionFollowsTypingNotYetIndexed();
    void referencesListOpensOnDoubleClick();
    void referenceInAFileNotOpenShowsItsLine_data();
    void referenceInAFileNotOpenShowsItsLine();
    void unknownNameIsSaidOnALineOfItsOwn();
    void ctrlClickGoesToDefinition();
    void outlineFollowsCaretAndJumps();
    void outlineIsRefilledByOneReset();
    void largeTextIsIndexedAfterAPause();
    void hoverShowsInstructionAndSymbolHelp_data();
    void hoverShowsInstructionAndSymbolHelp();
    void completionOffers_data();
    void completionOffers();
    void keysReachTheCommands();
    void cycleSumBesideTheSelection_data();
    void cycleSumBesideTheSelection();
    void longSelectionIsSummedOnceItStopsGrowing();
};

void NavigatorTest::goToDefinitionAndBack_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("definedLine");

    QTest::newRow("label in the other component") << 2 << 13 << "sound.asm" << 1;
    QTest::newRow("equ in an included file not open") << 1 << 14 << "defs.inc" << 0;
    QTest::newRow("local label of the first scope") << 3 << 13 << "main.asm" << 2;
    QTest::newRow("same local name in the second scope") << 6 << 13 << "main.asm" << 5;
}

void NavigatorTest::goToDefinitionAndBack()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, file);
    QFETCH(int, definedLine);
    Workspace w;
    w.caretAt(w.main, line, column);
    const int started = w.main->editorControl()->caretPosition();
    w.run(Cmd::GoToDefinition);
    QCOMPARE(QDir::cleanPath(w.active()->caption()), w.file(file));
    QCOMPARE(w.activeLine(), definedLine);
    w.run(Cmd::NavigateBack);
    QCOMPARE(w.active(), w.main);
    QCOMPARE(w.main->editorControl()->caretPosition(), started);
}

// A component built with --compat=lwasm is read with LWASM's rules: "loop@" is local to its
// block, which ends at a blank line, so each use goes to its own block's definition.
void NavigatorTest::aComponentIsReadInTheDialectOfItsBuild()
{
    Workspace w;
    putFile(w.file("lw.asm"),
        "first  nop\r\n"
        "loop@  deca\r\n"
        "       bne loop@\r\n"
        "\r\n"
        "second nop\r\n"
        "loop@  decb\r\n"
        "       bne loop@\r\n");
    DocumentWindow* lw = w.openFile(w.file("lw.asm"), DocumentKind::Asm, true);
    QVERIFY(lw);
    w.activate(lw);
    // The options as the build reads them, with no panel in between.
    w.ide().state().current.custom_options = "--compat=lwasm";
    w.caretAt(lw, 6, 12);
    w.run(Cmd::GoToDefinition);
    QCOMPARE(w.active(), lw);
    QCOMPARE(w.activeLine(), 5);
    w.caretAt(lw, 2, 12);
    w.run(Cmd::GoToDefinition);
    QCOMPARE(w.activeLine(), 1);
}

void NavigatorTest::definitionFollowsTypingNotYetIndexed()
{
    Workspace w;
    // A label typed a moment ago, before the pause that indexes it again.
    EditorControl* e = w.main->editorControl();
    e->setSelectionRange(e->textLength(), e->textLength());
    e->replaceSelectionBytes("late    bra late\r\n");
    // In "late    bra late" the operand takes columns 12 to 15, so column 14 is inside the use of
    // the name and not its definition.
    w.caretAt(w.main, 7, 14);
    w.run(Cmd::GoToDefinition);
    QCOMPARE(w.active(), w.main);
    QCOMPARE(w.activeLine(), 7);
    QCOMPARE(e->caretPosition(), e->positionFromLine(7));
}

void NavigatorTest::referencesListOpensOnDoubleClick()
{
    Workspace w;
    w.caretAt(w.sound, 1, 14); // COUNT, defined in the included file, used in sound.asm
    w.print("255,128,0"); // a colour chosen: no line end after it
    w.activate(w.sound);
    w.run(Cmd::FindReferences);
    DocumentWindow* readout = w.readoutWindow();
    QVERIFY(readout);
    EditorControl* output = readout->editorControl();
    const QByteArray text = output->bytes();
    QVERIFY2(text.contains("255,128,0\r\nReferences to COUNT: 2"), text.constData());
    QVERIFY(text.contains("defs.inc(2): COUNT   set 10"));
    QVERIFY(text.contains("sound.asm(2): beep    ldb #COUNT"));
    int listed = -1;
    for (int line = 0; line < output->lineCount(); ++line)
        if (output->lineBytes(line).contains("sound.asm(2)"))
            listed = line;
    QVERIFY(listed >= 0);
    emit output->SCN_DOUBLECLICK(0, listed, 0);
    QCOMPARE(w.active(), w.sound);
    QCOMPARE(w.activeLine(), 1);
    // A line that only looks like one of the list (the list is gone) opens nothing.
    output->setBytes("sound.asm(2): beep    ldb #COUNT\r\n");
    w.activate(readout);
    emit output->SCN_DOUBLECLICK(0, 0, 0);
    QCOMPARE(w.active(), readout);
}

void NavigatorTest::referenceInAFileNotOpenShowsItsLine_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("CR alone, as on a CoCo disk") << QByteArray("\r");
}

void NavigatorTest::referenceInAFileNotOpenShowsItsLine()
{
    QFETCH(QByteArray, lineEnd);
    Workspace w;
    putFile(w.file("screen.inc"),
        "* uses of the screen" + lineEnd + "clear   ldx #SCREEN" + lineEnd + "        rts" +
            lineEnd);
    EditorControl* e = w.main->editorControl();
    e->setSelectionRange(e->textLength(), e->textLength());
    e->replaceSelectionBytes("        include \"screen.inc\"\r\n");
    w.caretAt(w.main, 1, 14); // SCREEN, used in screen.inc, which no window holds
    w.run(Cmd::FindReferences);
    const QByteArray text = w.readoutBytes();
    QVERIFY2(text.contains("screen.inc(2): clear   ldx #SCREEN\r"), text.constData());
}

void NavigatorTest::unknownNameIsSaidOnALineOfItsOwn()
{
    Workspace w;
    w.print("255,128,0"); // a colour chosen: no line end after it
    EditorControl* e = w.main->editorControl();
    e->setSelectionRange(e->textLength(), e->textLength());
    e->replaceSelectionBytes("        lda nowhere\r\n");
    w.caretAt(w.main, 7, 14);
    w.run(Cmd::GoToDefinition);
    const QByteArray text = w.readoutBytes();
    QVERIFY2(
        text.endsWith("255,128,0\r\nNo definition of nowhere is known.\r\n"), text.constData());
}

void NavigatorTest::ctrlClickGoesToDefinition()
{
    Workspace w;
    w.mainWindow()->resize(900, 700);
    w.mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.mainWindow()));
    w.caretAt(w.main, 0, 0);
    EditorControl* e = w.main->editorControl();
    // The margins take their widths once the window is laid out.
    QTest::qWait(50);
    const int at = e->positionFromLine(2) + 13; // beep
    const QPoint point(int(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, at)),
        int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, at)) + 3);
    QTest::mouseClick(e->viewport(), Qt::LeftButton, Qt::ControlModifier, point);
    QTRY_COMPARE(w.active(), w.sound);
    QCOMPARE(w.activeLine(), 1);
}

void NavigatorTest::outlineFollowsCaretAndJumps()
{
    Workspace w;
    auto* outline = w.mainWindow()->findChild<OutlineBox*>("outline");
    QVERIFY(outline);
    w.caretAt(w.main, 6, 0);
    QTRY_COMPARE(outline->entryLines(), (QList<int>{1, 2, 4, 5}));
    QCOMPARE(outline->itemText(1), QString("    .loop"));
    w.main->editorControl()->reportSelectionChange();
    QCOMPARE(outline->currentIndex(), 3); // the caret is under next's .loop
    emit outline->activated(0);
    QCOMPARE(w.active(), w.main);
    QCOMPARE(w.activeLine(), 1);
    // The other component's outline is its own.
    w.caretAt(w.sound, 0, 0);
    QTRY_COMPARE(outline->entryLines(), (QList<int>{1, 2}));
    QCOMPARE(outline->currentIndex(), -1); // the caret is above the first label
    // A label typed shows once typing pauses.
    EditorControl* e = w.sound->editorControl();
    e->setSelectionRange(e->textLength(), e->textLength());
    e->replaceSelectionBytes("quiet   rts\r\n");
    e->reportSelectionChange();
    QTRY_COMPARE(outline->entryLines(), (QList<int>{1, 2, 5}));
}

void NavigatorTest::outlineIsRefilledByOneReset()
{
    Workspace w;
    auto* outline = w.mainWindow()->findChild<OutlineBox*>("outline");
    QVERIFY(outline);
    w.caretAt(w.main, 6, 0);
    QTRY_COMPARE(outline->entryLines(), (QList<int>{1, 2, 4, 5}));
    w.main->editorControl()->reportSelectionChange();
    QSignalSpy resets(outline->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(outline->model(), &QAbstractItemModel::rowsInserted);
    // Typing in an operand changes no entry: the list, and where it stands, stay.
    EditorControl* e = w.main->editorControl();
    const int endOfFirst = e->positionFromLine(1) + int(e->lineBytes(1).size());
    e->setSelectionRange(endOfFirst, endOfFirst);
    e->replaceSelectionBytes("+1");
    w.caretAt(w.main, 6, 0);
    const QString file = QDir::cleanPath(w.file("main.asm"));
    // About the index the navigator keeps.
    SymbolIndexer& indexer = w.ide().subsystem<NavigatorSubsystem>()->indexer();
    std::weak_ptr<const SourceSymbols> before = indexer.index().sharedSymbolsOf(file);
    QVERIFY(!before.expired());
    w.run(Cmd::GoToDefinition); // reads the text again now
    QCOMPARE(resets.count(), 0);
    QCOMPARE(outline->currentIndex(), 3);
    // The rows are read from the newer symbols: the older ones are let go.
    QTRY_VERIFY(before.expired());
    // A new label: the model is reset once, no rows are added one by one.
    e->setSelectionRange(e->textLength(), e->textLength());
    e->replaceSelectionBytes("quiet   rts\r\n");
    w.caretAt(w.main, 7, 0);
    w.run(Cmd::GoToDefinition);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(outline->entryLines(), (QList<int>{1, 2, 4, 5, 7}));
    QCOMPARE(outline->itemText(4), QString("quiet"));
}

void NavigatorTest::largeTextIsIndexedAfterAPause()
{
    Workspace w;
    auto* outline = w.mainWindow()->findChild<OutlineBox*>("outline");
    QVERIFY(outline);
    // Copied for the index in pieces, several turns of the event loop.
    QByteArray text;
    for (int n = 0; text.size() < 3 * NavigatorSubsystem::kSnapshotPiece; ++n)
        text += "Part" + QByteArray::number(n) + "  lda #1\r\n        sta ,x+\r\n";
    EditorControl* e = w.main->editorControl();
    w.caretAt(w.main, 0, 0);
    e->setBytes(text);
    const int lines = e->lineCount();
    e->setSelectionRange(e->textLength(), e->textLength());
    e->replaceSelectionBytes("first   rts\r\n");
    e->reportSelectionChange();
    // Typing on: the index follows the newer text.
    QTRY_VERIFY(outline->count() > 100);
    e->replaceSelectionBytes("second  rts\r\n");
    e->reportSelectionChange();
    QTRY_COMPARE(outline->itemText(outline->count() - 1), QString("second"));
    QCOMPARE(outline->itemText(outline->count() - 2), QString("first"));
    QCOMPARE(outline->entryLines().back(), lines);
    QCOMPARE(outline->currentIndex(), outline->count() - 1);
}

void NavigatorTest::hoverShowsInstructionAndSymbolHelp_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("cpu");
    QTest::addColumn<QString>("expected"); // a line of the tooltip

    QTest::newRow("mnemonic") << 1 << 9 << "6809"
                              << "LDA: Load A from memory";
    // The same place as the row above with only the processor changed, so the help must follow the
    // target set in the options.
    QTest::newRow("mnemonic, 6309 cycles") << 1 << 9 << "6309"
                                           << "immediate            86      2 / 2";
    QTest::newRow("equ from the included file") << 1 << 15 << "6809"
                                                << "SCREEN  equ $0400";
    QTest::newRow("label of the other component") << 2 << 13 << "6809"
                                                  << "beep  defined in sound.asm(2)";
}

void NavigatorTest::hoverShowsInstructionAndSymbolHelp()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, cpu);
    QFETCH(QString, expected);
    Workspace w;
    // The target as the navigator reads it, with no panel in between.
    w.ide().state().current.target_cpu = cpu;
    w.mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.mainWindow()));
    w.caretAt(w.main, 0, 0);
    w.run(Cmd::GoToDefinition); // nothing there, but the index is now complete
    w.caretAt(w.main, 0, 0);
    EditorControl* e = w.main->editorControl();
    emit e->SCN_DWELLSTART(e->positionFromLine(line) + column, 40, 40);
    QTRY_VERIFY(QToolTip::isVisible());
    const QString shown = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    QVERIFY2(shown.split('\n').contains(expected), qPrintable(shown));
    emit e->SCN_DWELLEND(0, 0, 0);
}

void NavigatorTest::completionOffers_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("offered"); // the entry the list shows first; empty: no list

    QTest::newRow("label of the other component")
        << QByteArray("        jsr bee") << QByteArray("beep");
    // Mnemonics take the case of what was typed, as this row and the next show, while a symbol is
    // offered as it was defined even when typed in lower case.
    QTest::newRow("mnemonic in the user's capitals")
        << QByteArray("        LDM") << QByteArray("LDMD");
    QTest::newRow("mnemonic in lower case") << QByteArray("        ldm") << QByteArray("ldmd");
    QTest::newRow("directive") << QByteArray("        incl") << QByteArray("include");
    QTest::newRow("symbol keeps its case")
        << QByteArray("        lda #scr") << QByteArray("SCREEN");
    // Enter would put the entry in place of the word the user wrote.
    QTest::newRow("none in the comment after an operand")
        << QByteArray("        jsr beep  and bee") << QByteArray();
    QTest::newRow("none in the comment after a mnemonic without operand")
        << QByteArray("        rts     back to bee") << QByteArray();
    QTest::newRow("none in a title") << QByteArray("        nam cou") << QByteArray();
    QTest::newRow("none in an indented comment")
        << QByteArray("        *counts from cou") << QByteArray();
}

void NavigatorTest::completionOffers()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, offered);
    Workspace w;
    w.caretAt(w.main, 0, 0);
    w.run(Cmd::GoToDefinition); // the index is complete
    EditorControl* e = w.main->editorControl();
    w.caretAt(w.main, 0, 0);
    e->setSelectionRange(e->textLength(), e->textLength());
    // The whole text goes in at once, so no typing signal can be counted on. The signal for its
    // last character is emitted by hand below, which needs `typed` not to be empty.
    e->replaceSelectionBytes(typed);
    emit e->SCN_CHARADDED(typed.back());
    if (offered.isEmpty()) {
        QVERIFY(!e->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
        return;
    }
    QVERIFY(e->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE));
    // Scintilla copies the selected entry into this buffer with a closing zero, so an entry must
    // stay below 64 bytes. With a fresh list the selected entry is the first one.
    char current[64] = {};
    e->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENTTEXT, 0UL, current);
    QCOMPARE(QByteArray(current), offered);
}

void NavigatorTest::keysReachTheCommands()
{
    Workspace w;
    w.mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.mainWindow()));
    w.caretAt(w.main, 2, 13); // beep
    EditorControl* e = w.main->editorControl();
    e->setFocus();
    QTest::keyClick(e, Qt::Key_F12);
    QTRY_COMPARE(w.active(), w.sound);
    QTest::keyClick(w.sound->editorControl(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(w.active(), w.main);
    QCOMPARE(w.activeLine(), 2);
}

void NavigatorTest::cycleSumBesideTheSelection_data()
{
    QTest::addColumn<int>("fromLine");
    QTest::addColumn<int>("fromColumn");
    QTest::addColumn<int>("toLine");
    QTest::addColumn<int>("toColumn");
    QTest::addColumn<QString>("cpu");
    QTest::addColumn<QString>("expected"); // empty: no sum is shown
    QTest::addColumn<int>("shownAtLine"); // the line whose end the sum stands below

    // lda #SCREEN 2, jsr beep 7 or 8 (beep's address is not known before a build), bra 3.
    const QString unknown = "\nSome forms depend on values known after a build";
    QTest::newRow("whole lines") << 1 << 0 << 4 << 0 << "6809"
                                 << "12 to 13 cycles in 3 instructions (6809)" + unknown << 3;
    QTest::newRow("whole lines, 6309 native")
        << 1 << 0 << 4 << 0 << "6309"
        << "11 to 12 cycles in 3 instructions (6309 native)" + unknown << 3;
    // ldx ,y++ 8, leax 1,x 5, bne 3.
    QTest::newRow("ending inside a line") << 4 << 0 << 6 << 3 << "6809"
                                          << "16 cycles in 3 instructions (6809)" << 6;
    // Columns 8 to 11 cover just the mnemonic. Selecting a word is no request for a sum, though
    // the line holds an instruction.
    QTest::newRow("a word within one line") << 1 << 8 << 1 << 11 << "6809"
                                            << "" << -1;
    QTest::newRow("no instruction selected") << 0 << 0 << 1 << 0 << "6809"
                                             << "" << -1;
}

void NavigatorTest::cycleSumBesideTheSelection()
{
    QFETCH(int, fromLine);
    QFETCH(int, fromColumn);
    QFETCH(int, toLine);
    QFETCH(int, toColumn);
    QFETCH(QString, cpu);
    QFETCH(QString, expected);
    QFETCH(int, shownAtLine);
    Workspace w;
    // The target as the navigator reads it, with no panel in between.
    w.ide().state().current.target_cpu = cpu;
    w.mainWindow()->resize(900, 600);
    w.mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.mainWindow()));
    w.caretAt(w.main, 0, 0);
    EditorControl* e = w.main->editorControl();
    e->setSelectionRange(
        e->positionFromLine(fromLine) + fromColumn, e->positionFromLine(toLine) + toColumn);
    e->reportSelectionChange();
    // What the navigator shows beside the selection.
    auto* navigator = w.ide().subsystem<NavigatorSubsystem>();
    QVERIFY(navigator);
    QCOMPARE(navigator->cycleSumShown(), expected);
    const bool shown = e->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE) != 0;
    QCOMPARE(shown, !expected.isEmpty());
    if (!shown)
        return;
    // The tip is a window of its own, below the end of the last selected line.
    QWidget* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("QsciSciCallTip"))
            tip = top;
    QVERIFY(tip);
    const int end = e->positionFromLine(shownAtLine) + int(e->lineBytes(shownAtLine).size());
    const QPoint endPoint = e->viewport()->mapToGlobal(
        QPoint(int(e->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, end)),
            int(e->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, end))));
    const int lineHeight = int(e->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, shownAtLine));
    const QPoint tipAt = tip->geometry().topLeft();
    const QString where = QStringLiteral("tip at %1,%2, line end at %3,%4")
                              .arg(tipAt.x())
                              .arg(tipAt.y())
                              .arg(endPoint.x())
                              .arg(endPoint.y());
    QVERIFY2(tipAt.y() >= endPoint.y() + lineHeight &&
            tipAt.y() < endPoint.y() + lineHeight + lineHeight / 2,
        qPrintable(where));
    QVERIFY2(qAbs(tipAt.x() - endPoint.x()) < lineHeight, qPrintable(where));
    if (QTest::currentDataTag() == QLatin1String("whole lines")) {
        // The picture lays the tip over the frame's.
        QImage picture = w.mainWindow()->grab().toImage();
        QPainter painter(&picture);
        painter.drawPixmap(
            tip->mapToGlobal(QPoint()) - w.mainWindow()->mapToGlobal(QPoint()), tip->grab());
        painter.end();
        QLabel label;
        label.setPixmap(QPixmap::fromImage(picture));
        label.resize(picture.size());
        saveScreenshot(label, "navigator-cycle-sum");
    }
    // The selection gone, the sum goes with it.
    e->setSelectionRange(e->positionFromLine(1), e->positionFromLine(1));
    e->reportSelectionChange();
    QCOMPARE(navigator->cycleSumShown(), QString());
    QVERIFY(!e->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
}

void NavigatorTest::longSelectionIsSummedOnceItStopsGrowing()
{
    Workspace w;
    w.mainWindow()->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.mainWindow()));
    w.caretAt(w.main, 0, 0);
    EditorControl* e = w.main->editorControl();
    e->setBytes(QByteArray(" nop\r\n").repeated(1500));
    // What the navigator shows beside the selection.
    auto* navigator = w.ide().subsystem<NavigatorSubsystem>();
    e->setSelectionRange(0, e->positionFromLine(2));
    e->reportSelectionChange();
    QCOMPARE(navigator->cycleSumShown(), QString("4 cycles in 2 instructions (6809)"));
    // Grown to every line: the old sum goes at once, the new one comes after a pause.
    e->setSelectionRange(0, e->textLength());
    e->reportSelectionChange();
    QCOMPARE(navigator->cycleSumShown(), QString());
    QTRY_COMPARE(navigator->cycleSumShown(), QString("3000 cycles in 1500 instructions (6809)"));
    QVERIFY(e->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE));
    // Two lines at the end still read every line before them: that sum waits for a pause too.
    e->setSelectionRange(e->positionFromLine(1497), e->positionFromLine(1499));
    e->reportSelectionChange();
    QCOMPARE(navigator->cycleSumShown(), QString());
    QTRY_COMPARE(navigator->cycleSumShown(), QString("4 cycles in 2 instructions (6809)"));
}

QTEST_MAIN(NavigatorTest)
#include "test_navigator.moc"
