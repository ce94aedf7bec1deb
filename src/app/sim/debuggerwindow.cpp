#include "sim/debuggerwindow.h"

#include "disasm/instructiondecoder.h"
#include "editors/editorcontrol.h"
#include "editors/hexeditor.h"
#include "sim/machinescreenview.h"
#include "sim/registerview.h"
#include "sim/textscreenview.h"

#include <QAction>
#include <QDockWidget>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// While paused the memory view takes edits; while running it takes none.
class ReadOnlyWhileRunning : public QObject {
public:
    ReadOnlyWhileRunning(QObject* parent, const bool& running) : QObject(parent), m_running(running)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!m_running)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::Drop:
        case QEvent::InputMethod: return true;
        default: return false;
        }
    }

private:
    const bool& m_running;
};

// How many simulated cycles run between looks at the clock.
constexpr std::uint64_t kSliceCycles = 200'000;

QString hexText(unsigned value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace

DebuggerWindow::DebuggerWindow(QWidget* parent)
    : QMainWindow(parent), m_machine(std::make_unique<sim::Machine>())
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
        addAction(a);
        return a;
    };
    m_run = action(tr("Run"), QKeySequence(Qt::Key_F5), &DebuggerWindow::run);
    m_pause = action(tr("Pause"), QKeySequence(Qt::SHIFT | Qt::Key_F5), &DebuggerWindow::pause);
    m_step = action(tr("Step"), QKeySequence(Qt::Key_F11), &DebuggerWindow::step);
    m_stepOver = action(tr("Step Over"), QKeySequence(Qt::Key_F10), &DebuggerWindow::stepOver);
    m_runToCursor = action(
        tr("Run to Cursor"), QKeySequence(Qt::CTRL | Qt::Key_F10), &DebuggerWindow::runToCursor);
    tools->addSeparator();
    m_resetCycles = action(tr("Reset Cycles"), QKeySequence(), &DebuggerWindow::resetCycles);

    m_screen = new TextScreenView;
    m_screen->setSource([this] { return m_machine->memory() + m_machine->videoMode().start; });
    connect(m_screen, &TextScreenView::keyTyped, this,
        [this](char key) { m_machine->typeKeys(QByteArray(1, key)); });
    m_screens =
        new MachineScreenView(m_screen, [this]() -> const sim::Machine& { return *m_machine; });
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
    m_memory->installEventFilter(new ReadOnlyWhileRunning(m_memory, m_running));
    m_memory->viewport()->installEventFilter(new ReadOnlyWhileRunning(m_memory, m_running));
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

    m_frameTimer.setInterval(1000 / kFramesPerSecond);
    connect(&m_frameTimer, &QTimer::timeout, this, &DebuggerWindow::frame);
    resize(1100, 760);
    setRunningState(false);
    refresh();
}

DebuggerWindow::~DebuggerWindow()
{
    if (m_source) {
        m_source->setLineHighlight(m_executionLine, 0);
        disconnect(m_sourceConnection);
    }
}

void DebuggerWindow::loadProgram(cpu::Cpu kind, const ProgramImage& image, const ListingMap& map,
    EditorControl* source, const QString& name)
{
    pause();
    m_machine = std::make_unique<sim::Machine>(kind);
    for (const ImageSegment& segment : image.segments)
        m_machine->load(quint16(segment.address), segment.bytes);
    const quint16 exec =
        image.exec.value_or(image.segments.isEmpty() ? 0 : quint16(image.segments.first().address));
    m_machine->prepareCall(exec);
    m_map = map;
    if (m_source) {
        m_source->setLineHighlight(m_executionLine, 0);
        disconnect(m_sourceConnection);
    }
    m_executionLine = -1;
    m_source = source;
    if (source)
        m_sourceConnection = connect(source, &EditorControl::selectionChangeReported, this,
            &DebuggerWindow::onSourceSelection);
    setWindowTitle(tr("Simulator - %1").arg(name));
    m_lastStop = {};
    m_status->setText(tr("Loaded %1: exec address %2%3")
                          .arg(name, sim::hex4(exec),
                              map.isEmpty() ? tr("; no listing, so no source lines") : QString()));
    refresh();
}

QString DebuggerWindow::cycleText() const
{
    return tr("Cycles: %1").arg(m_machine->cycles());
}

void DebuggerWindow::toggleBreakpoint(int line)
{
    if (!m_source || line < 0)
        return;
    const bool on = m_source->mark(line) != EditorControl::kBreakpointMark;
    m_source->setMark(line, on ? EditorControl::kBreakpointMark : EditorControl::kNoMark);
}

void DebuggerWindow::onSourceSelection(const SelectionChange& change)
{
    if (!change.markMarginClick)
        return;
    const int present = m_source ? m_source->mark(change.caretLine) : EditorControl::kNoMark;
    // The fold marks keep their own meaning in the mark column.
    if (present == EditorControl::kUnfoldedBlockMark ||
        present == EditorControl::kFoldedBlockMark || present == EditorControl::kFurtherFoldedMark)
        return;
    toggleBreakpoint(change.caretLine);
}

void DebuggerWindow::syncBreakpoints()
{
    m_machine->clearBreakpoints();
    if (!m_source || m_map.isEmpty())
        return;
    for (int line = m_source->nextMarkedLine(-1, EditorControl::kBreakpointMark); line >= 0;
         line = m_source->nextMarkedLine(line, EditorControl::kBreakpointMark)) {
        if (const auto address = m_map.addressOfLine(line + 1))
            m_machine->setBreakpoint(*address, true);
    }
}

void DebuggerWindow::run()
{
    begin([this](std::uint64_t until) { return m_machine->run(until); });
}

void DebuggerWindow::stepOver()
{
    if (m_running)
        return;
    begin([this](std::uint64_t until) { return m_machine->stepOver(until); });
}

void DebuggerWindow::runToCursor()
{
    if (m_running || !m_source || m_map.isEmpty())
        return;
    const int line = m_source->lineFromPosition(m_source->selectionStartPosition());
    const auto address = m_map.addressOfLine(line + 1);
    if (!address) {
        m_status->setText(tr("Line %1 makes no code").arg(line + 1));
        return;
    }
    const quint16 target = *address;
    begin([this, target](std::uint64_t until) { return m_machine->runTo(target, until); });
}

void DebuggerWindow::begin(std::function<sim::Stop(std::uint64_t)> first)
{
    if (m_running)
        return;
    syncBreakpoints();
    m_firstSlice = std::move(first);
    setRunningState(true);
    m_status->setText(tr("Running"));
    frame();
    if (m_running)
        m_frameTimer.start();
}

// One frame of a run: slices of cycles until most of the frame's time is
// used, then one repaint of every view.
void DebuggerWindow::frame()
{
    QElapsedTimer clock;
    clock.start();
    const qint64 budget = qint64(1e9 / kFramesPerSecond * 0.8);
    sim::Stop stop;
    do {
        const std::uint64_t until = m_machine->cycles() + kSliceCycles;
        if (m_firstSlice) {
            stop = m_firstSlice(until);
            m_firstSlice = nullptr;
        } else {
            stop = m_machine->run(until);
        }
    } while (stop.reason == sim::StopReason::None && clock.nsecsElapsed() < budget);
    if (stop.reason != sim::StopReason::None)
        finish(stop);
    else
        refresh();
}

void DebuggerWindow::finish(const sim::Stop& stop)
{
    m_frameTimer.stop();
    setRunningState(false);
    m_lastStop = stop;
    m_status->setText(stop.reason == sim::StopReason::None
            ? tr("Paused at %1").arg(sim::hex4(m_machine->registers().pc))
            : stop.message);
    refresh();
    emit stopped(stop);
}

void DebuggerWindow::pause()
{
    if (!m_running)
        return;
    m_firstSlice = nullptr;
    finish({});
}

void DebuggerWindow::step()
{
    if (m_running)
        return;
    const sim::Stop stop = m_machine->step();
    m_lastStop = stop;
    m_status->setText(stop.reason == sim::StopReason::None
            ? tr("Stepped to %1").arg(sim::hex4(m_machine->registers().pc))
            : stop.message);
    refresh();
    emit stopped(stop);
}

void DebuggerWindow::resetCycles()
{
    m_machine->resetCycles();
    m_cycles->setText(cycleText());
}

void DebuggerWindow::setRunningState(bool running)
{
    m_running = running;
    m_run->setEnabled(!running);
    m_pause->setEnabled(running);
    m_step->setEnabled(!running);
    m_stepOver->setEnabled(!running);
    m_runToCursor->setEnabled(!running);
}

void DebuggerWindow::refresh()
{
    m_registers->show(m_machine->registers(), m_machine->processor().kind() == cpu::Cpu::H6309);
    m_cycles->setText(cycleText());
    m_screens->refresh();
    refreshDisassembly();
    refreshMemory();
    markExecutionLine();
}

void DebuggerWindow::refreshDisassembly()
{
    QString text;
    quint16 address = m_machine->registers().pc;
    const std::uint8_t* memory = m_machine->memory();
    for (int row = 0; row < 24; ++row) {
        std::array<quint8, 5> bytes{};
        for (int i = 0; i < 5; ++i)
            bytes[size_t(i)] = memory[quint16(address + i)];
        const DecodedInstruction decoded =
            decodeInstruction(bytes.data(), 5, address, m_machine->processor().kind());
        const int length = decoded.isValid() ? decoded.length : 1;
        QString hex;
        for (int i = 0; i < length; ++i)
            hex += hexText(bytes[size_t(i)], 2);
        const QString marker = row == 0 ? QStringLiteral("> ") : QStringLiteral("  ");
        const QString breakpoint =
            m_machine->hasBreakpoint(address) ? QStringLiteral("*") : QStringLiteral(" ");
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
    m_refreshingMemory = true;
    m_memory->setBytes(QByteArray(reinterpret_cast<const char*>(m_machine->memory()), 0x10000));
    m_memory->setCursorPosition(cursor);
    m_memory->setModified(false);
    m_refreshingMemory = false;
}

void DebuggerWindow::onMemoryEdited()
{
    if (m_refreshingMemory || m_running)
        return;
    const QByteArray bytes = m_memory->bytes();
    if (bytes.size() != 0x10000)
        return; // only overwriting edits keep addresses where they are
    std::memcpy(m_machine->memory(), bytes.constData(), 0x10000);
    m_screens->refresh();
    refreshDisassembly();
}

void DebuggerWindow::markExecutionLine()
{
    if (!m_source)
        return;
    if (m_executionLine >= 0)
        m_source->setLineHighlight(m_executionLine, 0);
    m_executionLine = -1;
    if (m_running)
        return;
    if (const auto line = m_map.lineAt(m_machine->registers().pc)) {
        m_executionLine = *line - 1;
        m_source->setLineHighlight(m_executionLine, EditorControl::kExecutionHighlight);
        m_source->ensureLineVisible(m_executionLine);
    }
}
