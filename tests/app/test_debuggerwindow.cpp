// The simulator's debugger window on a real source assembled by the bundled
// assembler, offscreen: breakpoints toggled in the source editor's mark
// column, Run, Step (F11), Step Over (F10), Run to Cursor, the line
// highlight, coloured register changes, the memory view and the screen.
#include "idesession.h"
#include "recordinghost.h"
#include "screenshots.h"
#include "shippedfiles.h"
#include "standinconsole.h"
#include "testfiles.h"
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/hexeditor.h>
#include <app/editors/sourceeditorsetup.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <app/shell/ide.h>
#include <app/sim/debuggerwindow.h>
#include <app/sim/graphicsscreenview.h>
#include <app/sim/machinescreenview.h>
#include <app/sim/registerview.h>
#include <app/sim/textscreenview.h>
#include <core/debug/emulatorengine.h>
#include <core/debug/simulatorengine.h>
#include <core/documents/documenttabs.h>
#include <core/emulator/emulatorconsole.h>
#include <core/settings/settings.h>
#include <core/shell/commandids.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Drives DebuggerWindow through its actions, keys and margin clicks, then reads the outcome from
// the machine, the editor's marks and highlights, and the text of the views. Apart from the
// example test, which goes through the whole IDE, each test builds its own Rig, so breakpoints,
// memory and cycle counts do not carry over between tests. A Rig assembles a source in a temporary
// folder and hands the image, the listing map and the editor to the window, which leaves the
// machine paused at START. Simulator steps are complete when the key press returns, while runs and
// the emulator need the event loop, so those are followed by a wait. Expected values come from
// working through kSource by hand: editing it shifts lines, addresses, sums and cycle counts.
const QString kAssembler = QStringLiteral(ZEPHRA_PROGRAM_DIR "/Assemblers/ZASM09/zasm09");

// Line numbers (1-based) are noted beside the lines the test uses.
const QByteArray kSource = "* prints HI and adds up 1 to 5\n" // 1
                           "         ORG   $3000\n" // 2
                           "START    LDX   #$0400\n" // 3
                           "         LDD   #$4849\n" // 4
                           "         STD   ,X\n" // 5
                           "         CLRA\n" // 6
                           "         LDB   #5\n" // 7
                           "LOOP     BSR   ADD\n" // 8
                           "         DECB\n" // 9
                           "         BNE   LOOP\n" // 10
                           "         STA   $2000\n" // 11
                           "         RTS\n" // 12
                           "* adds B to A\n" // 13
                           "ADD      PSHS  B\n" // 14
                           "         ADDA  ,S+\n" // 15
                           "         RTS\n" // 16
                           "         END   START\n"; // 17

// Members are destroyed in reverse order, so the window goes before the editor whose pointer it
// was given, and the editor before the settings and walk state passed to its setup. Keep that
// order when adding members.
struct Rig {
    QTemporaryDir dir;
    Settings settings;
    FoldWalkState walk;
    EditorControl editor;
    DebuggerWindow window;
    ProgramImage image;
    ListingMap map;

    // The order matters: the files must be assembled before the image and listing are read, and
    // the editor must be set up and hold the source before the window gets it.
    explicit Rig(const QByteArray& source = kSource)
    {
        putFile(dir.filePath("prog.asm"), source);
        // The working directory makes the relative names in the arguments resolve inside the
        // temporary folder, where the image and the listing are then read back.
        QProcess zasm;
        zasm.setWorkingDirectory(dir.path());
        zasm.start(kAssembler, {"--decb", "--list", "-o", "prog.bin", "prog.asm"});
        zasm.waitForFinished(30000);
        // When no image can be read, the member stays default-constructed and the constructor
        // carries on, so a failed assembly shows up only in the checks of the test using the rig.
        const std::optional<ProgramImage> read = readProgramImage(
            fileBytes(dir.filePath("prog.bin")), ProgramImageFormat::Kind::DiskBasic, 0, nullptr);
        if (read)
            image = *read;
        map = ListingMap::fromListing(fileBytes(dir.filePath("prog.lst")), source);
        setUpSourceEditor(editor, settings, std::nullopt, walk);
        editor.setBytes(source);
        // After this the program is ready but not running: PC stands on START and its line is
        // highlighted, which stepAndStepOverFollowTheSource checks first.
        window.loadProgram(cpu::Cpu::M6809, image, map, &editor, "prog.asm");
        window.show();
        // The tests send F10 and F11 to this window, so it is made active first. Failing to become
        // active gives a warning, not a failure.
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the debugger window did not become active");
    }
    // Reads the simulated machine, so it serves only while the window runs the simulator. The
    // emulator test asks engine() for its registers instead.
    quint16 pc() { return window.machine().registers().pc; }
    quint16 addressOf(int line) { return map.addressOfLine(line).value_or(0); }
    // A click in the mark column of a 1-based line.
    void clickMarkColumn(int line) { editor.reportSelectionChange(true, line - 1); }
    // Processes events until the run ends, for at most 10 seconds, and returns false on timeout.
    // It returns true at once if nothing is running, so callers also check PC or the stop reason
    // to show that the run got anywhere.
    bool waitForStop()
    {
        return QTest::qWaitFor([this] { return !window.isRunning(); }, 10000);
    }
};

} // namespace

// Qt Test calls each private slot as a test of its own, so helpers do not belong in that section.
// They are kept in Rig and in the unnamed namespaces.
class DebuggerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void breakpointsFromTheMarkColumnStopTheRun();
    void stepAndStepOverFollowTheSource();
    void runToCursorStopsOnTheCursorLine();
    void memoryViewIsEditableOnlyWhilePaused();
    void cycleCounterResets();
    void screenShowsWhatTheProgramWrote();
    void screenFollowsTheModeWhileRunning();
    void disassemblyShowsTheCodeBeforePc();
    void goToShowsAnAddress();
    void restartCallsTheProgramAgain();
    void breakpointsOfEverySourceCount();
    void theEmulatorStopsAtASourceBreakpoint();
    void exampleRunsFromTheMakeMenu();
};

namespace {
// The disassembly row of an address: "> " marks PC, "*" a breakpoint.
QString disassemblyRow(DebuggerWindow& window, quint16 address)
{
    // A row has the PC mark in columns 0 and 1, the breakpoint mark in column 2 and four hex
    // digits from column 3. So "> *300D" is PC on a breakpoint and "   3010" is neither. The
    // address is padded and upper-cased to match exactly, and an address not on view gives an
    // empty string.
    const QString hex = QStringLiteral("%1").arg(address, 4, 16, QChar('0')).toUpper();
    for (const QString& row : window.disassemblyView()->toPlainText().split('\n'))
        if (row.mid(3, 4) == hex)
            return row;
    return {};
}
} // namespace

void DebuggerWindowTest::disassemblyShowsTheCodeBeforePc()
{
    Rig rig;
    for (int line = 3; line <= 7; ++line)
        QTest::keyClick(&rig.window, Qt::Key_F11);
    QCOMPARE(rig.pc(), rig.addressOf(8));
    // The instructions before PC are shown whole, from their first byte.
    const QStringList rows = rig.window.disassemblyView()->toPlainText().split('\n');
    // Instructions differ in length, so a listing begun in the middle of one would decode other
    // mnemonics. Finding std at $3006 and clra at $3008 shows that the rows above PC are aligned
    // with the real code.
    QCOMPARE(rows.indexOf(disassemblyRow(rig.window, rig.pc())), DebuggerWindow::kRowsBeforePc);
    QVERIFY(disassemblyRow(rig.window, rig.pc()).startsWith("> "));
    QVERIFY(disassemblyRow(rig.window, rig.addressOf(6)).contains("clra"));
    QVERIFY(disassemblyRow(rig.window, rig.addressOf(5)).contains("std"));
}

void DebuggerWindowTest::goToShowsAnAddress()
{
    Rig rig;
    QLineEdit* box = rig.window.goToBox();
    box->setText("$3010");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(rig.window.memoryView()->cursorPosition(), qint64(0x3010));
    // The listing now starts at the requested address itself, without the usual rows before it.
    // The three blanks say that neither PC nor a breakpoint is there.
    QVERIFY(rig.window.disassemblyView()->toPlainText().startsWith("   3010"));
    // A stop shows PC again.
    QTest::keyClick(&rig.window, Qt::Key_F11);
    QVERIFY(disassemblyRow(rig.window, rig.pc()).startsWith("> "));
    // Text that gives no address leaves the memory cursor where it was. The same check shows that
    // the step in between did not move it either.
    box->setText("nowhere");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(rig.window.memoryView()->cursorPosition(), qint64(0x3010));
}

void DebuggerWindowTest::restartCallsTheProgramAgain()
{
    Rig rig;
    rig.clickMarkColumn(11);
    rig.window.runAction()->trigger();
    QVERIFY(rig.waitForStop());
    QCOMPARE(int(rig.window.machine().registers().a), 15);
    QVERIFY(rig.window.restartAction()->isEnabled());
    rig.window.restartAction()->trigger();
    QCOMPARE(rig.pc(), rig.addressOf(3));
    QCOMPARE(rig.window.cycleText(), QString("Cycles: 0"));
    QCOMPARE(rig.editor.lineHighlight(2), EditorControl::kExecutionHighlight);
    QCOMPARE(rig.editor.lineHighlight(10), 0);
    // The breakpoint still holds, and the run computes the same sum again.
    rig.window.runAction()->trigger();
    QVERIFY(rig.waitForStop());
    QCOMPARE(rig.pc(), rig.addressOf(11));
    QCOMPARE(int(rig.window.machine().registers().a), 15);
}

// A breakpoint set in the margin of another source window stops the run too.
void DebuggerWindowTest::breakpointsOfEverySourceCount()
{
    Rig rig;
    EditorControl other;
    setUpSourceEditor(other, rig.settings, std::nullopt, rig.walk);
    other.setBytes(kSource);
    rig.window.setSources({{&rig.editor, rig.map}, {&other, rig.map}});
    other.reportSelectionChange(true, 10); // line 11
    QCOMPARE(other.mark(10), EditorControl::kBreakpointMark);
    // The first two columns are blank because PC is still at START; only the breakpoint column is
    // filled.
    QVERIFY(disassemblyRow(rig.window, rig.addressOf(11)).startsWith("  *"));
    rig.window.runAction()->trigger();
    QVERIFY(rig.waitForStop());
    QCOMPARE(rig.pc(), rig.addressOf(11));
    QCOMPARE(rig.window.lastStop().reason, sim::StopReason::Breakpoint);
}

// The same window on the emulator's debugger (a stand-in speaking its
// console's protocol): a breakpoint from the source's margin stops the
// program there, with its registers, memory and source line shown.
void DebuggerWindowTest::theEmulatorStopsAtASourceBreakpoint()
{
    Rig rig;
    StandInConsole machine;
    machine.running = true;
    machine.pc = 0x1234;
    machine.a = 0x2A;
    machine.memory[0x2000] = char(0x99);
    // Each segment overwrites as many bytes as it holds, so the memory keeps its size and later
    // addresses do not shift.
    for (const ImageSegment& segment : rig.image.segments)
        machine.memory.replace(segment.address, segment.bytes.size(), segment.bytes);
    EmulatorConsole console;
    console.attach(&machine);
    int endings = 0;
    auto engine = std::make_unique<EmulatorEngine>(
        console, cpu::Cpu::M6809, "mame", [&endings] { ++endings; });
    engine->setPollIntervalMs(10);
    // No map or editor is passed here, so the source lines and margin marks used below are those
    // the rig gave to loadProgram.
    rig.window.debugInEmulator(std::move(engine), "prog.asm");
    QVERIFY(rig.window.windowTitle().startsWith("Emulator"));
    // With no simulator behind the window, speed and restart are disabled, and registers are read
    // through engine() from here on.
    QVERIFY(!rig.window.simulator());
    QVERIFY(rig.window.isRunning());
    QVERIFY(!rig.window.speedBox()->isEnabled());
    QVERIFY(!rig.window.restartAction()->isEnabled());
    rig.window.pauseAction()->trigger();
    QTRY_VERIFY(!rig.window.isRunning());
    QCOMPARE(rig.window.lastStop().message, QString("Paused at $1234"));

    rig.clickMarkColumn(9);
    rig.window.runAction()->trigger();
    QTRY_VERIFY(!rig.window.isRunning());
    QCOMPARE(rig.window.lastStop().reason, sim::StopReason::Breakpoint);
    QCOMPARE(int(rig.window.engine().registers().pc), int(rig.addressOf(9)));
    QCOMPARE(rig.editor.lineHighlight(8), EditorControl::kExecutionHighlight);
    QVERIFY(rig.window.registerView()->text().contains("2A"));
    QCOMPARE(quint8(rig.window.memoryView()->bytes().at(0x2000)), quint8(0x99));
    QVERIFY(disassemblyRow(rig.window, rig.addressOf(9)).startsWith("> *"));
    saveScreenshot(rig.window, "debugger-emulator");

    // Step runs one instruction in the emulator.
    QTest::keyClick(&rig.window, Qt::Key_F11);
    QTRY_VERIFY(!rig.window.isRunning());
    // DECB is a one-byte instruction, so PC goes from $300D to $300E.
    QCOMPARE(int(rig.window.engine().registers().pc), int(rig.addressOf(9)) + 1);

    // Closing the window ends the session, and the emulator with it.
    QSignalSpy ended(&rig.window, &DebuggerWindow::sessionEnded);
    // The spy has to exist before the close, because sessionEnded is expected by the time close()
    // returns. The exit request and the engine's callback may come later, so they are waited for.
    rig.window.close();
    QCOMPARE(ended.size(), 1);
    QTRY_VERIFY(machine.exitAsked);
    QTRY_COMPARE(endings, 1);
    QVERIFY(!rig.window.runAction()->isEnabled());
}

void DebuggerWindowTest::breakpointsFromTheMarkColumnStopTheRun()
{
    Rig rig;
    QVERIFY(!rig.map.isEmpty());
    rig.clickMarkColumn(9);
    QCOMPARE(rig.editor.mark(8), EditorControl::kBreakpointMark);
    // A comment line's breakpoint stops on the instruction after it.
    rig.clickMarkColumn(13);
    for (int pass = 5; pass >= 1; --pass) {
        rig.window.runAction()->trigger();
        QVERIFY(rig.waitForStop());
        QCOMPARE(rig.window.lastStop().reason, sim::StopReason::Breakpoint);
        const bool inAdd = rig.pc() == rig.addressOf(14);
        if (inAdd) {
            QCOMPARE(rig.editor.lineHighlight(13), EditorControl::kExecutionHighlight);
            rig.window.runAction()->trigger();
            QVERIFY(rig.waitForStop());
        }
        QCOMPARE(rig.pc(), rig.addressOf(9));
        QCOMPARE(rig.editor.lineHighlight(8), EditorControl::kExecutionHighlight);
        QCOMPARE(int(rig.window.machine().registers().b), pass);
    }
    // Clicked again, both breakpoints go: the run ends in BASIC with the sum stored.
    rig.clickMarkColumn(9);
    rig.clickMarkColumn(13);
    QCOMPARE(rig.editor.mark(8), EditorControl::kNoMark);
    rig.window.runAction()->trigger();
    QVERIFY(rig.waitForStop());
    QCOMPARE(rig.window.lastStop().reason, sim::StopReason::Returned);
    QCOMPARE(int(rig.window.machine().memory()[0x2000]), 15);
    QCOMPARE(rig.editor.lineHighlight(8), 0);
}

void DebuggerWindowTest::stepAndStepOverFollowTheSource()
{
    Rig rig;
    QCOMPARE(rig.pc(), rig.addressOf(3));
    QCOMPARE(rig.editor.lineHighlight(2), EditorControl::kExecutionHighlight);
    QTest::keyClick(&rig.window, Qt::Key_F11);
    QCOMPARE(rig.pc(), rig.addressOf(4));
    QCOMPARE(rig.editor.lineHighlight(2), 0);
    QCOMPARE(rig.editor.lineHighlight(3), EditorControl::kExecutionHighlight);
    // LDX #$0400 alters only PC and X among the registers checked; Y must stay unmarked.
    QVERIFY(rig.window.registerView()->changed().contains("PC"));
    QVERIFY(rig.window.registerView()->changed().contains("X"));
    QVERIFY(!rig.window.registerView()->changed().contains("Y"));
    // The blank after the PC mark is the empty breakpoint column, so the text searched for is ">
    // 3003".
    QVERIFY(rig.window.disassemblyView()->toPlainText().contains(
        "> " + QStringLiteral(" %1").arg(rig.pc(), 4, 16, QChar('0')).toUpper()));
    for (int line = 5; line <= 8; ++line)
        QTest::keyClick(&rig.window, Qt::Key_F11);
    QCOMPARE(rig.pc(), rig.addressOf(8));
    // Step Over runs the whole call; Step then goes into it.
    QTest::keyClick(&rig.window, Qt::Key_F10);
    QVERIFY(rig.waitForStop());
    QCOMPARE(rig.pc(), rig.addressOf(9));
    // The call ran once with A cleared and B at 5, so A is 5 and the stop is on the line after the
    // BSR, not inside ADD.
    QCOMPARE(int(rig.window.machine().registers().a), 5);
    QTest::keyClick(&rig.window, Qt::Key_F11); // decb
    QTest::keyClick(&rig.window, Qt::Key_F11); // bne
    // DECB leaves B at 4, so BNE goes back to LOOP, and this third step enters the subroutine
    // instead of running over it.
    QTest::keyClick(&rig.window, Qt::Key_F11); // bsr
    QCOMPARE(rig.pc(), rig.addressOf(14));
    QCOMPARE(rig.editor.lineHighlight(13), EditorControl::kExecutionHighlight);
}

void DebuggerWindowTest::runToCursorStopsOnTheCursorLine()
{
    Rig rig;
    rig.editor.setCursorPosition(10, 0); // line 11, after the loop
    rig.window.runToCursorAction()->trigger();
    QVERIFY(rig.waitForStop());
    QCOMPARE(rig.pc(), rig.addressOf(11));
    QCOMPARE(int(rig.window.machine().registers().a), 15);
    QCOMPARE(rig.editor.lineHighlight(10), EditorControl::kExecutionHighlight);
    // Inside a subroutine from outside it.
    Rig again;
    again.editor.setCursorPosition(14, 0); // line 15
    again.window.runToCursorAction()->trigger();
    QVERIFY(again.waitForStop());
    QCOMPARE(again.pc(), again.addressOf(15));
}

void DebuggerWindowTest::memoryViewIsEditableOnlyWhilePaused()
{
    Rig rig;
    HexEditor* memory = rig.window.memoryView();
    memory->setSelection(0x2000, 1);
    // While the machine is paused, an edit in the view goes straight into its memory, with no
    // separate apply step.
    memory->replaceSelection(QByteArray("\x42", 1));
    QCOMPARE(int(rig.window.machine().memory()[0x2000]), 0x42);

    // An endless loop keeps it running: typing into the view changes nothing.
    Rig looping;
    // 20 FE is a BRA to itself: the offset of -2 counts from $3002, which gives $3000 again. It is
    // loaded over START, where PC already stands, and it keeps PC at $3000 however long it runs.
    looping.window.machine().load(0x3000, QByteArray::fromHex("20fe"));
    looping.window.runAction()->trigger();
    QVERIFY(looping.window.isRunning());
    QVERIFY(!looping.window.runAction()->isEnabled());
    QVERIFY(looping.window.pauseAction()->isEnabled());
    looping.window.memoryView()->setCursorPosition(0x2100);
    // This is a copy of the 64K, not a view of it, so it keeps the old byte at $2100 for the
    // comparison after typing.
    const QByteArray before(
        reinterpret_cast<const char*>(looping.window.machine().memory()), 0x10000);
    QTest::keyClicks(looping.window.memoryView(), "FF");
    // Gives the event loop time, so that a keystroke taking effect late would be noticed too.
    QTest::qWait(100);
    QCOMPARE(
        QByteArray(reinterpret_cast<const char*>(looping.window.machine().memory() + 0x2100), 1),
        before.mid(0x2100, 1));
    looping.window.pauseAction()->trigger();
    QVERIFY(!looping.window.isRunning());
    QCOMPARE(looping.pc(), quint16(0x3000));
    // PC alone cannot show that the loop ran, since it never leaves $3000. The cycle count can.
    QVERIFY(looping.window.machine().cycles() > 0);
}

void DebuggerWindowTest::cycleCounterResets()
{
    Rig rig;
    QTest::keyClick(&rig.window, Qt::Key_F11);
    QCOMPARE(rig.window.cycleText(), QString("Cycles: 3"));
    rig.window.resetCyclesAction()->trigger();
    QCOMPARE(rig.window.cycleText(), QString("Cycles: 0"));
    QTest::keyClick(&rig.window, Qt::Key_F11);
    QCOMPARE(rig.window.cycleText(), QString("Cycles: 3"));
}

void DebuggerWindowTest::screenShowsWhatTheProgramWrote()
{
    Rig rig;
    rig.clickMarkColumn(11);
    rig.window.runAction()->trigger();
    QVERIFY(rig.waitForStop());
    // LDD loads $48 and $49, the codes of H and I, and STD puts them at $0400, the start of the
    // text screen. The blank after them is untouched screen.
    QCOMPARE(rig.window.machine().screenText().left(3), QString("HI "));
    // The screen: green, with dark glyphs where HI stands.
    const QImage screen = rig.window.screenView()->grab().toImage();
    // The program writes only the first two cells, so the middle of the picture is plain
    // background.
    const QColor middle = screen.pixelColor(screen.width() / 2, screen.height() / 2);
    QVERIFY2(middle.green() > 150 && middle.red() < 100, qPrintable(middle.name()));
    saveScreenshot(rig.window, "debugger");
}

// A program that turns PMODE 4 on and keeps running: the picture replaces the
// text screen while it runs, not only at the next stop.
void DebuggerWindowTest::screenFollowsTheModeWhileRunning()
{
    // The SAM bits are set by the write to the address, whatever A holds. $F0 has bit 7 set for
    // graphics and 7 in bits 4 to 6 for the mode. The last branch never ends, so a view refreshed
    // only at stops would stay on the text screen.
    Rig rig("         ORG   $3000\n"
            "START    STA   $FFC3\n" // SAM V1 and V2 set: V=6
            "         STA   $FFC5\n"
            "         LDA   #$F0\n" // graphics, GM=7: PMODE 4
            "         STA   $FF22\n"
            "LOOP     BRA   LOOP\n"
            "         END   START\n");
    MachineScreenView* screens = rig.window.machineScreenView();
    // Rules out the graphics view being current from the start, which would make the later check
    // prove nothing.
    QVERIFY(screens->currentWidget() != screens->graphicsView());
    rig.window.runAction()->trigger();
    QTRY_VERIFY(screens->currentWidget() == screens->graphicsView());
    QVERIFY(rig.window.isRunning());
    rig.window.pauseAction()->trigger();
    QVERIFY(rig.waitForStop());
}

// The example project in the IDE: F9, then Run in Simulator on hello.asm
// opens the debugger on its build, with its source window for the lines.
void DebuggerWindowTest::exampleRunsFromTheMakeMenu()
{
    const QString imgtool = QStandardPaths::findExecutable("imgtool");
    if (imgtool.isEmpty())
        QSKIP(
            "imgtool (Debian's mame-tools) is not installed: the example puts its files on a disk");
    // The example, the assembler and the settings are put into the session's folder before start()
    // opens the project from there.
    IdeSession s;
    const QString project = copyExample(s.home());
    copyZasm09(s.home());
    putQuietSettings(s.home(), imgtool);
    s.start(project + "/Example.zph");
    QAction* command = s.action(Cmd::RunInSimulator);
    QVERIFY(command->isEnabled());
    s.action(Cmd::BuildAll)->trigger();
    DocumentWindow* hello = s.windowAtTab(0);
    // The example has more than one source, so hello.asm is made the active window before the
    // command is given.
    s.activate(hello);
    command->trigger();
    // Asked for without waiting: the debugger must exist by the time the command returns.
    auto* debugger = s.mainWindow()->findChild<DebuggerWindow*>();
    QVERIFY(debugger);
    QVERIFY(debugger->isVisible());
    // A tool window of the frame, shown without taking the keyboard.
    QVERIFY(debugger->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(debugger->parentWidget(), s.mainWindow());
    QVERIFY(debugger->testAttribute(Qt::WA_ShowWithoutActivating));
    EditorControl* source = hello->editorControl();
    // START is line 17 of hello.asm; the run waits in WAITKEY for a key.
    QCOMPARE(source->lineHighlight(16), EditorControl::kExecutionHighlight);
    // The other component's source takes breakpoints too.
    EditorControl* bars = nullptr;
    for (int tab = 0; tab < s.tabCount(); ++tab)
        if (DocumentWindow* w = s.windowAtTab(tab); w && w->caption().endsWith("bars.asm"))
            bars = w->editorControl();
    QVERIFY(bars);
    bars->reportSelectionChange(true, 20);
    QCOMPARE(bars->mark(20), EditorControl::kBreakpointMark);
    // The second click has to clear the mark, so that the run below cannot stop in bars.asm when
    // it is expected to wait for a key.
    bars->reportSelectionChange(true, 20);
    QCOMPARE(bars->mark(20), EditorControl::kNoMark);
    debugger->runAction()->trigger();
    // The simulator advances while events are processed, and this wait lets it print its text and
    // reach the key loop.
    QTest::qWait(300);
    QVERIFY(debugger->isRunning());
    QVERIFY(debugger->machine().screenText().contains("HELLO FROM ZEPHRA!"));
    // The frame's status bar says where the run is.
    QTRY_VERIFY(
        s.mainWindow()->statusBar()->currentMessage().startsWith("Simulator running - PC $"));
    QVERIFY(s.mainWindow()->statusBar()->currentMessage().contains(" cycles"));
    saveScreenshot(*debugger, "debugger-example");
    // The key goes to the screen view, which passes it to the program. That ends the wait, and the
    // program returns by itself rather than through a breakpoint or a pause.
    QTest::keyClick(debugger->screenView(), Qt::Key_Space);
    QVERIFY(QTest::qWaitFor([&] { return !debugger->isRunning(); }, 5000));
    QCOMPARE(debugger->lastStop().reason, sim::StopReason::Returned);
}

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(DebuggerWindowTest)
#include "test_debuggerwindow.moc"
