/*
 * A debugger window around one DebugEngine, such as the simulator or an emulator. setEngine()
 * swaps the engine and connects its signals; a stop then refreshes all views, while progress
 * refreshes registers, cycles, screen and code. Breakpoints are kept as marks in the source
 * editors, and syncBreakpoints() turns them into addresses for the engine before it runs or steps.
 * Going the other way, markExecutionLine() turns the program counter into a highlighted source
 * line. The views read from the engine, so it must be in place before they are refreshed.
 */
#include <app/sim/debuggerwindow.h>

#include <app/editors/editorcontrol.h>
#include <app/editors/hexeditor.h>
#include <app/sim/machinescreenview.h>
#include <app/sim/registerview.h>
#include <app/sim/textscreenview.h>
#include <core/debug/disassemblystart.h>
#include <core/debug/emulatorengine.h>
#include <core/debug/simulatorengine.h>
#include <core/disasm/instructiondecoder.h>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstring>
#include <functional>

namespace {

// The memory view takes edits only while the program is stopped and the
// machine under it takes writes.
class EditableWhen : public QObject {
public:
    // The condition is asked at each event, not once, so it follows the engine through stops and
    // swaps.
    EditableWhen(QObject* parent, std::function<bool()> editable)
        : QObject(parent), m_editable(std::move(editable))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning true swallows the event before the view sees it. Other events, such as
        // painting and the mouse, pass, so the memory can still be looked at while the program
        // runs.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::Drop:
        case QEvent::InputMethod: return !m_editable();
        default: return false;
        }
    }

private:
    std::function<bool()> m_editable;
};

QString hexText(unsigned value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

constexpr int kDisassemblyRows = 24;

} // namespace

// An engine exists from the start because callbacks set up below use m_engine without testing it
// for null. setEngine() has to be the last step, since it touches the actions, the speed box and
// the status label.
DebuggerWindow::DebuggerWindow(QWidget* parent)
    : QMainWindow(parent), m_engine(std::make_unique<SimulatorEngine>())
{
    setWindowTitle(tr("Simulator"));
    auto* tools = addToolBar(tr("Debug"));
    tools->setObjectName("debugToolBar");
    auto action = [&](const QString& text, const QKeySequence& key,
                      void (DebuggerWindow::*slot)()) {
        QAction* a = tools->addAction(text);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setToolTip(key.isEmpty() ? text
                                    : text + QStringLiteral(" (") +
                    key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
        connect(a, &QAction::triggered, this, slot);
        // Adding the action to the window as well keeps its key working while the tool bar is
        // hidden.
        addAction(a);
        return a;
    };
    m_run = action(tr("Run"), QKeySequence(Qt::Key_F5), &DebuggerWindow::run);
    m_pause = action(tr("Pause"), QKeySequence(Qt::SHIFT | Qt::Key_F5), &DebuggerWindow::pause);
    m_step = action(tr("Step"), QKeySequence(Qt::Key_F11), &DebuggerWindow::step);
    m_stepOver = action(tr("Step Over"), QKeySequence(Qt::Key_F10), &DebuggerWindow::stepOver);
    m_runToCursor = action(
        tr("Run to Cursor"), QKeySequence(Qt::CTRL | Qt::Key_F10), &DebuggerWindow::runToCursor);
    m_restart = action(
        tr("Restart"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F5), &DebuggerWindow::restart);
    tools->addSeparator();
    m_resetCycles = action(tr("Reset Cycles"), QKeySequence(), &DebuggerWindow::resetCycles);
    m_speed = new QComboBox;
    m_speed->setObjectName("speedBox");
    m_speed->addItem(tr("As fast as possible"), int(SimulatorEngine::Speed::Fastest));
    m_speed->addItem(tr("0.89 MHz"), int(SimulatorEngine::Speed::Slow));
    m_speed->addItem(tr("1.79 MHz"), int(SimulatorEngine::Speed::Fast));
    m_speed->setToolTip(tr("The simulator's speed: its fastest, or the Color Computer's clock"));
    m_speed->setFocusPolicy(Qt::NoFocus);
    connect(m_speed, &QComboBox::currentIndexChanged, this, [this] {
        // With an emulator there is nothing to set. The choice stays in the box, and setEngine()
        // applies it to the next simulator.
        if (SimulatorEngine* s = simulator())
            s->setSpeed(SimulatorEngine::Speed(m_speed->currentData().toInt()));
    });
    tools->addWidget(m_speed);
    tools->addSeparator();
    m_goTo = new QLineEdit;
    m_goTo->setObjectName("goToBox");
    m_goTo->setPlaceholderText(tr("Go to $address"));
    m_goTo->setMaximumWidth(
        m_goTo->fontMetrics().horizontalAdvance(QStringLiteral("Go to $address")) + 24);
    connect(m_goTo, &QLineEdit::returnPressed, this, &DebuggerWindow::onGoTo);
    tools->addWidget(m_goTo);

    m_screen = new TextScreenView;
    // The simulator's screen is where the SAM's display offset points; the emulator shows
    // the machine in its own window, so its stop shows the text screen where BASIC keeps it.
    m_screen->setSource([this]() -> const std::uint8_t* {
        // Looked up at each call, since setEngine() may have replaced the engine, and with it the
        // memory, since the last one.
        if (SimulatorEngine* s = simulator())
            return s->machine().memory() + s->machine().videoMode().start;
        return m_engine->memory() + sim::Machine::kScreen;
    });
    connect(m_screen, &TextScreenView::keyTyped, this, [this](char key) {
        if (SimulatorEngine* s = simulator())
            s->machine().typeKeys(QByteArray(1, key));
    });
    m_screens = new MachineScreenView(m_screen, [this]() -> const sim::Machine* {
        SimulatorEngine* s = simulator();
        return s ? &s->machine() : nullptr;
    });
    setCentralWidget(m_screens);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_registers = new RegisterView;
    m_registers->setMinimumWidth(
        m_registers->fontMetrics().horizontalAdvance(QStringLiteral("Registers  ")) + 40);
    auto* registersDock = new QDockWidget(tr("Registers"), this);
    registersDock->setObjectName("registersDock");
    registersDock->setWidget(m_registers);
    registersDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::LeftDockWidgetArea, registersDock);

    m_disassembly = new QPlainTextEdit;
    m_disassembly->setReadOnly(true);
    m_disassembly->setFont(fixed);
    m_disassembly->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* disassemblyDock = new QDockWidget(tr("Disassembly"), this);
    disassemblyDock->setObjectName("disassemblyDock");
    disassemblyDock->setWidget(m_disassembly);
    disassemblyDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::RightDockWidgetArea, disassemblyDock);

    m_memory = new HexEditor;
    m_memory->setFonts(fixed, fixed);
    const auto editable = [this] { return !isRunning() && m_engine->canWriteMemory(); };
    // Key presses go to the editor itself but drops to its viewport, so both need a filter. Each
    // filter is a child of the editor and goes with it.
    m_memory->installEventFilter(new EditableWhen(m_memory, editable));
    m_memory->viewport()->installEventFilter(new EditableWhen(m_memory, editable));
    connect(m_memory, &HexEditor::contentsChanged, this, &DebuggerWindow::onMemoryEdited);
    auto* memoryDock = new QDockWidget(tr("Memory"), this);
    memoryDock->setObjectName("memoryDock");
    memoryDock->setWidget(m_memory);
    memoryDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::BottomDockWidgetArea, memoryDock);

    m_cycles = new QLabel;
    m_status = new QLabel;
    statusBar()->addWidget(m_status, 1);
    m_cycles->setMinimumWidth(
        m_cycles->fontMetrics().horizontalAdvance(QStringLiteral("Cycles: 000000000000")));
    statusBar()->addPermanentWidget(m_cycles);

    resize(1100, 760);
    setEngine(std::make_unique<SimulatorEngine>(), QString());
}

DebuggerWindow::~DebuggerWindow()
{
    clearSources();
    // An emulator is left to its own subsystem, which stops it as the program ends.
    m_engine->disconnect(this);
    // The views read the engine: they go before it does.
    delete m_screen;
    // Members are destroyed before QMainWindow deletes its child widgets. Left to that, the views
    // in the docks would outlast m_engine.
    qDeleteAll(findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly));
}

// Null when the engine is of another kind; this is also how the window tells the simulator from an
// emulator.
SimulatorEngine* DebuggerWindow::simulator() const
{
    return qobject_cast<SimulatorEngine*>(m_engine.get());
}

sim::Machine& DebuggerWindow::machine()
{
    SimulatorEngine* s = simulator();
    Q_ASSERT(s);
    return s->machine();
}

// Takes ownership of the engine. Sources, breakpoints and views are not brought up to date here;
// loadProgram() and debugInEmulator() do that afterwards.
void DebuggerWindow::setEngine(std::unique_ptr<DebugEngine> engine, const QString& name)
{
    if (m_engine) {
        // Disconnected before it is ended, so that a signal from the old engine does not reach
        // onEnded() and get reported as the end of the new session.
        m_engine->disconnect(this);
        m_engine->end();
    }
    m_engine = std::move(engine);
    m_name = name;
    m_disassemblyOrigin.reset();
    connect(m_engine.get(), &DebugEngine::stopped, this, &DebuggerWindow::onStopped);
    connect(m_engine.get(), &DebugEngine::progress, this, &DebuggerWindow::onProgress);
    connect(m_engine.get(), &DebugEngine::ended, this, &DebuggerWindow::onEnded);
    connect(m_engine.get(), &DebugEngine::stateChanged, this, [this] {
        setRunningState();
        if (isRunning()) {
            m_status->setText(tr("Running"));
            markExecutionLine();
        }
    });
    if (SimulatorEngine* s = simulator())
        s->setSpeed(SimulatorEngine::Speed(m_speed->currentData().toInt()));
    m_speed->setEnabled(simulator() != nullptr);
    m_resetCycles->setEnabled(m_engine->canResetCycles());
    setWindowTitle(name.isEmpty() ? m_engine->machineName()
                                  : tr("%1 - %2").arg(m_engine->machineName(), name));
    setRunningState();
}

void DebuggerWindow::loadProgram(cpu::Cpu kind, const ProgramImage& image, const ListingMap& map,
    EditorControl* source, const QString& name)
{
    auto engine = std::make_unique<SimulatorEngine>();
    engine->load(kind, image);
    // Read before the move below, which leaves this pointer null.
    const quint16 exec = engine->execAddress();
    setEngine(std::move(engine), name);
    // Has to follow setEngine(), because it sends the breakpoints to the current engine. Without
    // an editor the list is empty, and the program runs with no source lines.
    setSources(source ? QList<DebugSource>{{source, map}} : QList<DebugSource>{});
    m_status->setText(tr("Loaded %1: exec address %2%3")
                          .arg(name, sim::hex4(exec),
                              map.isEmpty() ? tr("; no listing, so no source lines") : QString()));
    refresh();
}

void DebuggerWindow::debugInEmulator(std::unique_ptr<EmulatorEngine> engine, const QString& name)
{
    // A plain pointer stays usable after ownership has moved to m_engine. start() must wait for
    // setEngine(), so that signals sent from then on find the window connected.
    EmulatorEngine* emulator = engine.get();
    setEngine(std::move(engine), name);
    m_status->setText(tr("Running in the emulator"));
    emulator->start();
    syncBreakpoints();
    refresh();
}

void DebuggerWindow::clearSources()
{
    for (const QMetaObject::Connection& c : std::exchange(m_sourceConnections, {}))
        disconnect(c);
    if (m_executionEditor)
        m_executionEditor->setLineHighlight(m_executionLine, 0);
    m_executionEditor = nullptr;
    m_executionLine = -1;
    m_sources.clear();
}

// The first source counts as the one with the cursor until a selection is reported from another.
// Entries without an editor are kept but not connected.
void DebuggerWindow::setSources(const QList<DebugSource>& sources)
{
    clearSources();
    m_sources = sources;
    m_cursorSource = sources.isEmpty() ? nullptr : sources.first().editor;
    for (const DebugSource& source : sources) {
        EditorControl* editor = source.editor;
        if (!editor)
            continue;
        m_sourceConnections << connect(editor, &EditorControl::selectionChangeReported, this,
            [this, editor](const SelectionChange& change) { onSourceSelection(editor, change); });
    }
    syncBreakpoints();
    markExecutionLine();
}

QString DebuggerWindow::cycleText() const
{
    return m_engine->knowsCycles() ? tr("Cycles: %1").arg(m_engine->cycles()) : tr("Cycles: ?");
}

QString DebuggerWindow::statusText() const
{
    // Ended is tested first. Whatever is neither ended nor running reads as stopped.
    const QString state = m_engine->hasEnded() ? tr("ended")
        : m_engine->isRunning()                ? tr("running")
                                               : tr("stopped");
    QString text = tr("%1 %2 - PC %3")
                       .arg(m_engine->machineName(), state, sim::hex4(m_engine->registers().pc));
    if (m_engine->knowsCycles())
        text += tr(" - %1 cycles").arg(m_engine->cycles());
    return text;
}

void DebuggerWindow::toggleBreakpoint(int line)
{
    EditorControl* source = m_sources.isEmpty() ? nullptr : m_sources.first().editor.data();
    if (!source || line < 0)
        return;
    const bool on = source->mark(line) != EditorControl::kBreakpointMark;
    source->setMark(line, on ? EditorControl::kBreakpointMark : EditorControl::kNoMark);
    syncBreakpoints();
}

// Runs at each reported selection change. All of them make this editor the target of Run to
// Cursor; a click in the mark margin also toggles a breakpoint.
void DebuggerWindow::onSourceSelection(EditorControl* editor, const SelectionChange& change)
{
    m_cursorSource = editor;
    if (!change.markMarginClick)
        return;
    const int present = editor->mark(change.caretLine);
    // The fold marks keep their own meaning in the mark column.
    if (present == EditorControl::kUnfoldedBlockMark ||
        present == EditorControl::kFoldedBlockMark || present == EditorControl::kFurtherFoldedMark)
        return;
    const bool on = present != EditorControl::kBreakpointMark;
    editor->setMark(change.caretLine, on ? EditorControl::kBreakpointMark : EditorControl::kNoMark);
    syncBreakpoints();
}

// Builds the whole set anew from the editors' marks. A marked line that makes no code adds no
// address but keeps its mark, and two lines with the same address add it once.
void DebuggerWindow::syncBreakpoints()
{
    QSet<quint16> addresses;
    for (const DebugSource& source : m_sources) {
        if (!source.editor || source.map.isEmpty())
            continue;
        for (int line = source.editor->nextMarkedLine(-1, EditorControl::kBreakpointMark);
             line >= 0;
             line = source.editor->nextMarkedLine(line, EditorControl::kBreakpointMark)) {
            if (const auto address = source.map.addressOfLine(line + 1))
                addresses.insert(*address);
        }
    }
    m_engine->setBreakpoints(addresses);
    if (!isRunning())
        refreshDisassembly();
}

void DebuggerWindow::run()
{
    syncBreakpoints();
    m_engine->resume();
}

void DebuggerWindow::pause()
{
    m_engine->pause();
}

void DebuggerWindow::step()
{
    syncBreakpoints();
    m_engine->step();
}

void DebuggerWindow::stepOver()
{
    syncBreakpoints();
    m_engine->stepOver();
}

// Does nothing while the program runs, or when the editor used last is not among the sources or
// has no listing.
void DebuggerWindow::runToCursor()
{
    if (isRunning() || !m_cursorSource)
        return;
    const DebugSource* source = nullptr;
    for (const DebugSource& s : m_sources)
        if (s.editor == m_cursorSource)
            source = &s;
    if (!source || source->map.isEmpty())
        return;
    const int line = m_cursorSource->lineFromPosition(m_cursorSource->selectionStartPosition());
    const auto address = source->map.addressOfLine(line + 1);
    // A line without an address gives the program no place to stop, so a message is shown and the
    // program stays where it is.
    if (!address) {
        m_status->setText(tr("Line %1 makes no code").arg(line + 1));
        return;
    }
    syncBreakpoints();
    m_engine->runTo(*address);
}

void DebuggerWindow::restart()
{
    m_engine->restart();
}

void DebuggerWindow::resetCycles()
{
    m_engine->resetCycles();
    m_cycles->setText(cycleText());
}

void DebuggerWindow::onStopped(const sim::Stop& stop)
{
    // Go To may have moved the listing; a stop brings it back to the program counter.
    m_disassemblyOrigin.reset();
    m_status->setText(stop.message);
    refresh();
    emit runStatus(statusText());
    // Sent last, so that listeners find the views and the execution line already up to date.
    emit stopped(stop);
}

// The arguments are not used; the engine is asked instead. The memory view is left out, so during
// a run it keeps the bytes of the last full refresh.
void DebuggerWindow::onProgress(quint16, quint64)
{
    m_registers->show(m_engine->registers(), m_engine->cpu() == cpu::Cpu::H6309);
    m_cycles->setText(cycleText());
    // The picture follows the program into and out of its graphics modes, and the code
    // shown follows the registers shown.
    m_screens->refresh();
    refreshDisassembly();
    emit runStatus(statusText());
}

void DebuggerWindow::onEnded(const QString& why)
{
    m_status->setText(why);
    setRunningState();
    markExecutionLine();
    emit runStatus(statusText());
    emit sessionEnded(why);
}

void DebuggerWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window ends an emulator's session (the emulator with it);
    // the simulator's program only pauses, to be taken up again.
    if (simulator())
        m_engine->pause();
    else
        m_engine->end();
    QMainWindow::closeEvent(event);
}

// Running and stopped are asked separately: an engine in a state that is neither leaves all six
// actions disabled.
void DebuggerWindow::setRunningState()
{
    const bool running = m_engine->isRunning();
    const bool stopped = m_engine->state() == DebugEngine::State::Stopped;
    m_run->setEnabled(stopped);
    m_pause->setEnabled(running);
    m_step->setEnabled(stopped);
    m_stepOver->setEnabled(stopped);
    m_runToCursor->setEnabled(stopped);
    m_restart->setEnabled(stopped && m_engine->canRestart());
}

void DebuggerWindow::refresh()
{
    m_registers->show(m_engine->registers(), m_engine->cpu() == cpu::Cpu::H6309);
    m_cycles->setText(cycleText());
    m_screens->refresh();
    refreshDisassembly();
    refreshMemory();
    markExecutionLine();
}

void DebuggerWindow::refreshDisassembly()
{
    QString text;
    const quint16 pc = m_engine->registers().pc;
    const std::uint8_t* memory = m_engine->memory();
    const cpu::Cpu kind = m_engine->cpu();
    // Instructions differ in length, so a start some rows before the program counter cannot be had
    // by subtracting a fixed number of bytes; disassemblyStartBefore() works it out. An origin set
    // by Go To takes its place.
    quint16 address =
        m_disassemblyOrigin.value_or(disassemblyStartBefore(memory, pc, kRowsBeforePc, kind));
    const QSet<quint16>& breakpoints = m_engine->breakpoints();
    for (int row = 0; row < kDisassemblyRows; ++row) {
        std::array<quint8, 5> bytes{};
        // Five bytes hold the longest instruction. The cast wraps at the top of memory: from $FFFE
        // the bytes come from $FFFE, $FFFF, $0000, $0001 and $0002.
        for (int i = 0; i < 5; ++i)
            bytes[size_t(i)] = memory[quint16(address + i)];
        const DecodedInstruction decoded = decodeInstruction(bytes.data(), 5, address, kind);
        // A byte that starts no valid instruction gets a row of its own as fcb, and decoding tries
        // again at the next address.
        const int length = decoded.isValid() ? decoded.length : 1;
        QString hex;
        for (int i = 0; i < length; ++i)
            hex += hexText(bytes[size_t(i)], 2);
        const QString marker = address == pc ? QStringLiteral("> ") : QStringLiteral("  ");
        const QString breakpoint =
            breakpoints.contains(address) ? QStringLiteral("*") : QStringLiteral(" ");
        const QString instruction = decoded.isValid()
            ? (mnemonicText(decoded).leftJustified(6) + QLatin1Char(' ') + operandText(decoded))
            : QStringLiteral("fcb    $%1").arg(hexText(bytes[0], 2));
        text += marker + breakpoint + hexText(address, 4) + QStringLiteral("  ") +
            hex.leftJustified(11) + instruction + QLatin1Char('\n');
        address = quint16(address + length);
    }
    m_disassembly->setPlainText(text);
}

void DebuggerWindow::refreshMemory()
{
    const qint64 cursor = m_memory->cursorPosition();
    // The flag keeps onMemoryEdited() from taking the change made by setBytes() for an edit by the
    // user.
    m_refreshingMemory = true;
    // A copy of the whole 64 KB address space. As the editor has bytes of its own,
    // onMemoryEdited() can compare them with the engine's.
    m_memory->setBytes(QByteArray(reinterpret_cast<const char*>(m_engine->memory()), 0x10000));
    m_memory->setCursorPosition(cursor);
    m_memory->setModified(false);
    m_refreshingMemory = false;
}

// The editor says that something changed but not where, so its bytes are compared with the
// engine's from both ends, and the span from the first to the last difference is written. Changes
// at $3000 and $3004 write five bytes, the three between them with the values they had.
void DebuggerWindow::onMemoryEdited()
{
    if (m_refreshingMemory || isRunning())
        return;
    const QByteArray bytes = m_memory->bytes();
    if (bytes.size() != 0x10000 || !m_engine->canWriteMemory())
        return; // only overwriting edits keep addresses where they are
    const auto* now = reinterpret_cast<const char*>(m_engine->memory());
    int first = 0;
    while (first < 0x10000 && bytes[first] == now[first])
        ++first;
    if (first == 0x10000)
        return;
    // Needs no lower bound: the byte at first differs, so the loop stops there at the latest.
    int last = 0xFFFF;
    while (bytes[last] == now[last])
        --last;
    m_engine->writeMemory(quint16(first), bytes.mid(first, last - first + 1));
    m_screens->refresh();
    refreshDisassembly();
}

// The origin holds until the next stop or a new engine, so refreshes in between leave the listing
// at this address.
void DebuggerWindow::goToAddress(quint16 address)
{
    m_memory->setCursorPosition(address);
    m_disassemblyOrigin = address;
    refreshDisassembly();
}

// Input is read as hexadecimal with or without a prefix: $3000, 0x3000 and 3000 all mean 12288.
void DebuggerWindow::onGoTo()
{
    QString text = m_goTo->text().trimmed();
    if (text.startsWith(u'$'))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text.remove(0, 2);
    bool ok = false;
    const uint address = text.toUInt(&ok, 16);
    // Tested before the cast, which would turn 10000 hex into address 0. Empty input fails in
    // toUInt().
    if (!ok || address > 0xFFFF) {
        m_status->setText(
            tr("'%1' is no address: give four hex digits, as $3000").arg(m_goTo->text()));
        return;
    }
    goToAddress(quint16(address));
}

// Takes the old highlight away first, so that at most one line has it, and then marks the first
// source whose map knows the program counter. With no match, or with the engine not stopped, none
// is marked.
void DebuggerWindow::markExecutionLine()
{
    if (m_executionEditor && m_executionLine >= 0)
        m_executionEditor->setLineHighlight(m_executionLine, 0);
    m_executionEditor = nullptr;
    m_executionLine = -1;
    if (m_engine->state() != DebugEngine::State::Stopped)
        return;
    const quint16 pc = m_engine->registers().pc;
    for (const DebugSource& source : m_sources) {
        if (!source.editor)
            continue;
        if (const auto line = source.map.lineAt(pc)) {
            m_executionEditor = source.editor;
            m_executionLine = *line - 1;
            source.editor->setLineHighlight(m_executionLine, EditorControl::kExecutionHighlight);
            source.editor->ensureLineVisible(m_executionLine);
            return;
        }
    }
}
