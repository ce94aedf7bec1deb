/*
 * Opens one shared debugger window on either a built program in the simulator or a console handed
 * over by the emulator. Both ways find a component record, derive its processor, collect the
 * editors and listings of the components, pass them to the window and show it. The window's status
 * text goes to the frame's status bar and its end-of-session message to the host. It is made on
 * demand and held by a guarded pointer.
 */
#include <app/sim/simulatorsubsystem.h>

#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <app/sim/debuggerwindow.h>
#include <core/build/componentoutput.h>
#include <core/build/makeasmcommand.h>
#include <core/debug/emulatorengine.h>
#include <core/documents/documentpaths.h>
#include <core/documents/documenttabs.h>
#include <core/emulator/emulator.h>
#include <core/host/host.h>
#include <core/project/projectstate.h>
#include <core/settings/settings.h>
#include <core/text/keyvaluetokens.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

namespace {

// Any target text without 6309 in it, an empty one included, counts as a 6809.
cpu::Cpu cpuOf(const DocumentRecord& record)
{
    return record.target_cpu.contains(QLatin1String("6309")) ? cpu::Cpu::H6309 : cpu::Cpu::M6809;
}

} // namespace

SimulatorSubsystem::SimulatorSubsystem(const Context& context) : m_context(context)
{
    context.dispatcher.on(Cmd::RunInSimulator, [this] { runInSimulator(); });
    context.emulator.setDebugStarted(
        [this](EmulatorConsole& console) { debugInEmulator(console); });
}

SimulatorSubsystem::~SimulatorSubsystem()
{
    // The callback captures this, so it is cleared before the object goes.
    m_context.emulator.setDebugStarted({});
    // The frame is the window's parent and may have destroyed it already; the QPointer is then
    // null and the delete does nothing.
    delete m_window;
}

void SimulatorSubsystem::updateCommandState()
{
    m_context.commands.setEnabled(Cmd::RunInSimulator, m_context.projectState.isOpen());
}

void SimulatorSubsystem::closing()
{
    // The emulator is stopped by its own subsystem; the end of its session
    // is then no news for the readout or the status bar.
    if (m_window)
        m_window->disconnect(this);
}

DebuggerWindow* SimulatorSubsystem::debugger()
{
    // The same window serves every session, so the connections below are made once per window. If
    // it has been destroyed, the guarded pointer is null and a new one is built.
    if (m_window)
        return m_window;
    m_window = new DebuggerWindow(&m_context.frame);
    // A tool window of the frame stays above it; shown without activation,
    // it leaves the keyboard with the editor, where breakpoints are set.
    m_window->setWindowFlags(Qt::Tool);
    m_window->setAttribute(Qt::WA_ShowWithoutActivating);
    connect(m_window, &DebuggerWindow::runStatus, this,
        [this](const QString& text) { m_context.frame.statusBar()->showMessage(text); });
    connect(m_window, &DebuggerWindow::sessionEnded, this,
        [this](const QString& why) { m_context.host.print("\r" + fileBytesOfText(why) + "\r"); });
    return m_window;
}

void SimulatorSubsystem::showDebugger()
{
    DebuggerWindow* window = debugger();
    window->show();
    window->raise();
}

// Gives the path of a component's build output under the project folder, or an empty string when
// the document has no window or no output name can be formed. The name depends on the window's
// caption as well as the record, so callers must check for empty before opening the file.
QString SimulatorSubsystem::outputPath(const DocumentRecord& record) const
{
    const DocumentWindow* window = m_context.documents.window(record.child_window);
    if (!window)
        return {};
    const QString output = componentOutputName(
        record.output_filename, fileNameOfPath(window->caption()), record.output_object);
    if (output.isEmpty())
        return {};
    return QDir(m_context.projectState.folder).filePath(componentOutputPath(output, u'/'));
}

// Puts the given record at the front and the remaining components after it in tab order. Records
// without a source editor or an output path are left out, so the list can be shorter than the
// number of components and the front place is certain only if the first record has both.
QList<DebugSource> SimulatorSubsystem::componentSources(const DocumentRecord* first) const
{
    QList<DebugSource> sources;
    const DocumentTabs& tabs = m_context.documents.tabs();
    QList<const DocumentRecord*> records;
    if (first)
        records << first;
    for (int tab = 0; tab < tabs.count(); ++tab) {
        const DocumentRecord* record = tabs.record(tab);
        // The first record is already in the list; skipping it here keeps its editor from
        // appearing twice.
        if (record && record->is_component && record != first)
            records << record;
    }
    for (const DocumentRecord* record : records) {
        DocumentWindow* window = m_context.documents.window(record->child_window);
        EditorControl* editor = window ? window->editorControl() : nullptr;
        const QString output = outputPath(*record);
        if (!editor || output.isEmpty())
            continue;
        // The bundled assembler's listing lies beside its output.
        QFile listing(QFileInfo(output).path() + QLatin1Char('/') +
            QFileInfo(output).completeBaseName() + QStringLiteral(".lst"));
        DebugSource source{editor, {}};
        // A listing that cannot be opened leaves the map empty but keeps the source in the list.
        // The name swaps only the last suffix: game.v2.bin looks for game.v2.lst. The map is built
        // against the editor's present bytes, not the file on disk.
        if (listing.open(QIODevice::ReadOnly))
            source.map = ListingMap::fromListing(listing.readAll(), editor->bytes());
        sources << source;
    }
    return sources;
}

// Checks everything that can fail before touching the debugger: an active component with an
// editor, a readable output file, then an image that parses. Each refusal shows a message and
// returns, so a session already in the window stays as it was.
void SimulatorSubsystem::runInSimulator()
{
    auto refuse = [this](const QString& text) {
        m_context.host.message(QString(), text, Host::Icon::Exclamation);
    };
    DocumentWindow* window = m_context.documents.activeDocument();
    DocumentTabs& tabs = m_context.documents.tabs();
    const DocumentRecord* record = window ? tabs.record(tabs.findWindow(window->id())) : nullptr;
    if (!record || !record->is_component || !window->editorControl())
        return refuse(QStringLiteral(
            "Activate the source window of a project component to run it in the simulator."));
    const QString source = fileNameOfPath(window->caption());
    const QString path = outputPath(*record);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return refuse(
            QStringLiteral("There is no build output of %1 yet.\nBuild the project (F9) first.")
                .arg(source));
    const ProgramImageFormat::Kind kind = programImageKind(record->output_object);
    QString fault;
    const std::optional<ProgramImage> image =
        readProgramImage(file.readAll(), kind, kRomAddress, &fault);
    if (!image)
        return refuse(QStringLiteral("The simulator cannot load %1: %2.").arg(path, fault));
    // The checks above made sure this record has an editor and an output path, so the first source
    // is the active component and its map belongs to the editor passed to loadProgram.
    const QList<DebugSource> sources = componentSources(record);
    DebuggerWindow* debuggerWindow = debugger();
    debuggerWindow->loadProgram(cpuOf(*record), *image,
        sources.isEmpty() ? ListingMap() : sources.first().map, window->editorControl(), source);
    // loadProgram was given one source only; this adds the lines and breakpoints of the other
    // components.
    debuggerWindow->setSources(sources);
    showDebugger();
}

void SimulatorSubsystem::debugInEmulator(EmulatorConsole& console)
{
    // The component Debug in Emulator runs: the active document's, else the first.
    DocumentTabs& tabs = m_context.documents.tabs();
    const DocumentWindow* active = m_context.documents.activeDocument();
    const DocumentRecord* record = active ? tabs.record(tabs.findWindow(active->id())) : nullptr;
    if (record && !record->is_component)
        record = nullptr;
    // Runs only when the active document is no component, and stops at the first tab that is one.
    // With none found, record stays null: the name is empty, the processor defaults to the 6809
    // and no source is put first.
    for (int tab = 0; !record && tab < tabs.count(); ++tab)
        if (const DocumentRecord* r = tabs.record(tab); r && r->is_component)
            record = r;
    const DocumentWindow* window =
        record ? m_context.documents.window(record->child_window) : nullptr;
    const QString name = window ? fileNameOfPath(window->caption()) : QString();
    const QString emulatorName = QFileInfo(m_context.settings.mess_backend_pathname).fileName();
    Emulator& emulator = m_context.emulator;
    // The stop callback refers to the emulator object itself, which outlives this subsystem, so
    // the engine can call it long after this function has returned.
    auto engine =
        std::make_unique<EmulatorEngine>(console, record ? cpuOf(*record) : cpu::Cpu::M6809,
            emulatorName.isEmpty() ? QStringLiteral("The emulator") : emulatorName,
            [&emulator] { emulator.stopEmulator(); });
    DebuggerWindow* debuggerWindow = debugger();
    debuggerWindow->setSources(componentSources(record));
    debuggerWindow->debugInEmulator(std::move(engine), name);
    showDebugger();
}
