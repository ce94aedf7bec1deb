/*
 * Runs builds and emulator launches on command and leads from a readout line to the source line
 * its error names. Build All and both run commands go through runBuild(), which installs the input
 * filter and shows the Stop label for the length of the build. A run first builds with the build's
 * own launch turned off, then starts the emulator for one chosen component. The error links stay
 * with the build afterwards, and a double click in the readout looks one up and moves the caret in
 * the component's window or in an included file.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <app/build/buildsubsystem.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/files/documentfiles.h>
#include <app/project/rightpanel.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <core/build/componentoutput.h>
#include <core/build/includedfile.h>
#include <core/build/makeasmcommand.h>
#include <core/documents/documentpaths.h>
#include <core/documents/documenttabs.h>
#include <core/emulator/emulator.h>
#include <core/host/host.h>
#include <core/shell/commandids.h>
#include <core/shell/programstate.h>
#include <core/text/keyvaluetokens.h>

// The save callback holds a copy of the context, because the parameter itself may be gone when a
// build calls it. The guard's callback goes through this object to reach the build, so Escape ends
// in requestStop().
BuildSubsystem::BuildSubsystem(const Context& context)
    : m_context(context), m_guard(context.rightPanel.control(RightPanel::Go), &context.frame,
                              [this] { m_build.requestStop(); }),
      m_host(context.host, context.documents, context.frame, m_guard),
      m_build(context.state, context.documents.tabs(), context.leftModel,
          context.documents.session(), context.documents, m_host, m_noEmulator,
          [context] { context.shell.saveAll(); })
{
    context.dispatcher.on(Cmd::BuildAll, [this] { buildAll(); });
    context.dispatcher.on(Cmd::RunInEmulator, [this] { runInEmulator(false); });
    context.dispatcher.on(Cmd::DebugInEmulator, [this] { runInEmulator(true); });
    // The build is constructed with m_noEmulator and is given the context's emulator here.
    m_build.setEmulator(context.emulator);
}

void BuildSubsystem::updateCommandState()
{
    m_context.commands.setEnabled(Cmd::RunInEmulator, m_context.state.project.isOpen());
    m_context.commands.setEnabled(Cmd::DebugInEmulator, m_context.state.project.isOpen());
}

BuildSubsystem::~BuildSubsystem() = default;

void BuildSubsystem::buildAll()
{
    // The Go button, while it reads "Stop", reaches here from inside the build.
    if (m_build.isRunning()) {
        m_build.requestStop();
        return;
    }
    runBuild();
}

BuildAll::Outcome BuildSubsystem::runBuild()
{
    // The member list is emptied before the walk, and an editor destroyed since it was marked
    // reads as null and is skipped.
    for (const QPointer<EditorControl>& editor : std::exchange(m_includeMarks, {}))
        if (editor)
            editor->clearMarks(EditorControl::kErrorMark);
    // Installed on the application, the filter sees the events of its objects, but it holds input
    // back only while the host's keepResponsive() has it active.
    qApp->installEventFilter(&m_guard);
    showRunning(true);
    // This runs once m_build.run() has given its outcome. The readout is watched last because the
    // build may have made its window.
    const auto restore = qScopeGuard([this] {
        qApp->removeEventFilter(&m_guard);
        m_host.showReadoutEnd();
        showRunning(false);
        watchReadout();
    });
    return m_build.run();
}

void BuildSubsystem::runInEmulator(bool debug)
{
    if (m_build.isRunning())
        return;
    DocumentTabs& tabs = m_context.documents.tabs();
    // findWindow() may answer a negative tab for a window without one; that and a tab that is no
    // component both give null.
    const auto componentAt = [&tabs](int tab) {
        const DocumentRecord* record = tab >= 0 ? tabs.record(tab) : nullptr;
        return record && record->is_component ? record : nullptr;
    };
    const DocumentWindow* active = m_context.documents.activeDocument();
    const DocumentRecord* record = active ? componentAt(tabs.findWindow(active->id())) : nullptr;
    // The active document wins if it is a component, otherwise the first component in tab order.
    // With plain text active in tab 0 and components in tabs 1 and 2, tab 1 is run.
    for (int tab = 0; !record && tab < tabs.count(); ++tab)
        record = componentAt(tab);
    if (!record) {
        m_context.host.message(QString(),
            QStringLiteral("The project has no component to run in the emulator."),
            Host::Icon::Exclamation);
        return;
    }
    // The window's id is kept across the build instead of the record, which is looked up again
    // below because the tabs may have changed.
    const DocumentId window = record->child_window;

    // The build must not start the emulator itself: the run starts it once, its own way.
    m_build.setLaunchAllowed(false);
    const BuildAll::Outcome outcome = runBuild();
    // Set back before the outcome is tested, so that the early return does not leave later builds
    // unable to launch.
    m_build.setLaunchAllowed(true);
    if (outcome != BuildAll::Outcome::Completed)
        return;
    const DocumentWindow* document = m_context.documents.window(window);
    record = document ? componentAt(tabs.findWindow(window)) : nullptr;
    if (!record)
        return;
    const QString source = fileNameOfPath(document->caption());
    // A completed build can still have skipped this component.
    for (const BuildAll::NotBuilt& skipped : m_build.notBuilt())
        if (skipped.name == source) {
            m_context.host.print("\r'" + fileBytesOfText(source) +
                "' was not built, so the emulator does not run it.\r");
            return;
        }
    EmulatorRunInput run;
    run.output_object = record->output_object;
    run.file_type_on_disk = record->file_type_on_disk;
    run.output_filename =
        componentOutputName(record->output_filename, source, record->output_object);
    run.command = m_context.state.project.run_command;
    run.delay = m_context.state.project.run_delay;
    m_context.emulator.configureEmulatorIni();
    m_context.emulator.runInEmulator(run, record->disk_index, m_context.state.build_results, debug);
    if (debug && m_context.emulator.console())
        m_context.host.print("\rThe emulator runs under MAME's debugger: break and step in its "
                             "debugger window.\r");
}

// Only the label and the tooltip change; buildAll() tells a start from a stop by asking the build
// whether it is running.
void BuildSubsystem::showRunning(bool running)
{
    if (auto* go = qobject_cast<QAbstractButton*>(m_context.rightPanel.control(RightPanel::Go))) {
        go->setText(running ? QStringLiteral("Stop") : QStringLiteral("Go!"));
        go->setToolTip(running ? QStringLiteral("Stop the build (Esc)") : QString());
    }
}

void BuildSubsystem::watchReadout()
{
    DocumentWindow* readout = m_context.documents.readout();
    EditorControl* editor = readout ? readout->editorControl() : nullptr;
    // An editor is connected once: a second connection after the next build would answer each
    // double click twice.
    if (!editor || editor == m_watchedReadout)
        return;
    m_watchedReadout = editor;
    connect(editor, &QsciScintillaBase::SCN_DOUBLECLICK, this,
        [this](int, int line, int) { goToErrorOfReadoutLine(line); });
}

bool BuildSubsystem::goToErrorOfReadoutLine(int line)
{
    DocumentWindow* readout = m_context.documents.readout();
    EditorControl* output = readout ? readout->editorControl() : nullptr;
    if (!output)
        return false;
    // The line's present bytes go along with its number, so the lookup has both to go by.
    const BuildAll::ErrorLink* link = m_build.errorLinkAt(line, output->lineBytes(line));
    if (!link)
        return false;
    // A link that names a file belongs to an included file; one without a name belongs to the
    // component's window.
    if (!link->file.isEmpty())
        return goToIncludedError(*link);
    DocumentWindow* document = m_context.documents.window(link->window);
    EditorControl* editor = document ? document->editorControl() : nullptr;
    if (!editor)
        return false;
    m_context.documents.activate(link->window);
    const int position = editor->positionFromLine(link->line);
    editor->setSelectionRange(position, position);
    editor->centreCaretLine();
    editor->setFocus();
    return true;
}

bool BuildSubsystem::goToIncludedError(const BuildAll::ErrorLink& link)
{
    const QString folder = m_context.state.project.folder;
    const QString path = includedFilePath(link.file, folder);
    // An empty path means the name was refused, so nothing is opened for it.
    if (path.isEmpty()) {
        m_context.host.print(
            "\rRefused: '" + fileBytesOfText(link.file) + "' leads outside the project folder.\r");
        return false;
    }
    DocumentWindow* window = windowOfFile(path);
    if (!window) {
        window = m_context.files.openDocumentFile(QDir::toNativeSeparators(path),
            QFileInfo(path).fileName(), DocumentKind::Asm, 0, false);
        if (!window) {
            m_context.host.print(
                "\rCould not open '" + fileBytesOfText(QDir::toNativeSeparators(path)) + "'.\r");
            return false;
        }
    }
    EditorControl* editor = window->editorControl();
    if (!editor)
        return false;
    // Every error the last build found in this file is marked, as the
    // component's are.
    for (const BuildAll::ErrorLink& other : m_build.errorLinks()) {
        // Links to other files are passed over, and so are lines past the end of the text, which
        // may be shorter now than when it was built.
        if (other.file.isEmpty() || other.line >= editor->lineCount() ||
            includedFilePath(other.file, folder) != path)
            continue;
        editor->setLineHighlight(other.line, EditorControl::kErrorHighlight);
        editor->setMark(other.line, EditorControl::kErrorMark);
    }
    // Remembered once per editor, so that the next runBuild() can clear these marks.
    if (!m_includeMarks.contains(editor))
        m_includeMarks.append(editor);
    m_context.documents.activate(window->id());
    const int position = editor->positionFromLine(std::min(link.line, editor->lineCount() - 1));
    editor->setSelectionRange(position, position);
    editor->centreCaretLine();
    editor->setFocus();
    return true;
}

DocumentWindow* BuildSubsystem::windowOfFile(const QString& path) const
{
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity pathCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity pathCase = Qt::CaseSensitive;
#endif
    // The caption is brought to forward slashes and cleaned before comparing, so "/p/./inc/a.asm"
    // matches "/p/inc/a.asm". The path argument is compared as given and has to be in that form
    // already.
    for (DocumentWindow* window : m_context.documents.documentWindows())
        if (window->kind() != DocumentKind::Readout &&
            QDir::cleanPath(QDir::fromNativeSeparators(window->caption()))
                    .compare(path, pathCase) == 0)
            return window;
    return nullptr;
}
