/*
 * Runs a build from the Go command and afterwards leads from a double-clicked readout line to the
 * source of the error. While the build runs, the input guard sits on the application and Go reads
 * "Stop"; both are undone when the run ends. An error link with an empty file name points to a
 * document window, and one with a name points to an included file, which is opened if need be.
 * Editors marked for included files are remembered so that the next build can clear them.
 */
#include "build/buildsubsystem.h"
#include "build/includedfile.h"
#include "documents/documentmanager.h"
#include "documents/documentwindow.h"
#include "editors/editorcontrol.h"
#include "emulator/emulator.h"
#include "files/documentfiles.h"
#include "project/rightpanel.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"
#include "shell/framewindow.h"
#include "shell/programstate.h"
#include "text/keyvaluetokens.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

// The guard's callback is what Escape calls, while a click on the stop button comes through the
// dispatcher; both end in requestStop. The build starts out with m_noEmulator and gets the
// context's emulator in the body.
BuildSubsystem::BuildSubsystem(SubsystemContext& context)
    : m_context(context), m_guard(context.rightPanel.control(RightPanel::Go), &context.frame,
                              [this] { m_build.requestStop(); }),
      m_host(context.host, context.documents, context.frame, m_guard),
      m_build(context.state, context.documents.tabs(), context.leftModel,
          context.documents.session(), context.documents, m_host, m_noEmulator,
          [&context] { context.shell.saveAll(); })
{
    context.dispatcher.on(Cmd::BuildAll, [this] { buildAll(); });
    m_build.setEmulator(context.emulator);
}

BuildSubsystem::~BuildSubsystem() = default;

void BuildSubsystem::buildAll()
{
    // The Go button, while it reads "Stop", reaches here from inside the build.
    if (m_build.isRunning()) {
        // This call is nested in the events the running build processes, so it just leaves a
        // request and returns; starting a second run here would re-enter the first.
        m_build.requestStop();
        return;
    }
    // The list is emptied as it is taken. Its guarded pointers turn null when an editor is
    // destroyed, so files closed since the last build are skipped.
    for (const QPointer<EditorControl>& editor : std::exchange(m_includeMarks, {}))
        if (editor)
            editor->clearMarks(EditorControl::kErrorMark);
    // On the application object the filter sees the events of all widgets, but it lets them pass
    // until the host activates it around event processing.
    qApp->installEventFilter(&m_guard);
    showRunning(true);
    // Runs however the build is left. The readout is watched last because the build itself may
    // have created its window.
    const auto restore = qScopeGuard([this] {
        qApp->removeEventFilter(&m_guard);
        m_host.showReadoutEnd();
        showRunning(false);
        watchReadout();
    });
    m_build.run();
}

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
    // An editor already connected is not connected again, or one double click would jump twice
    // after the second build.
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
    const BuildAll::ErrorLink* link = m_build.errorLinkAt(line, output->lineBytes(line));
    if (!link)
        return false;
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
    // An empty path means the name leads outside the project folder, and nothing is opened then.
    const QString path = includedFilePath(link.file, folder);
    if (path.isEmpty()) {
        m_context.host.print(
            "\rRefused: '" + fileBytesOfText(link.file) + "' leads outside the project folder.\r");
        return false;
    }
    DocumentWindow* window = windowOfFile(path);
    if (!window) {
        window = m_context.files.OpenDocumentFile(QDir::toNativeSeparators(path),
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
        // Only links whose name resolves to this same path count, so different spellings of one
        // file are marked together. Lines past the end are skipped, as the file may be shorter now
        // than when it was assembled.
        if (other.file.isEmpty() || other.line >= editor->lineCount() ||
            includedFilePath(other.file, folder) != path)
            continue;
        editor->setLineHighlight(other.line, EditorControl::kErrorHighlight);
        editor->setMark(other.line, EditorControl::kErrorMark);
    }
    // Kept once per editor, for buildAll to clear.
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
    // Captions are brought to forward slashes without "." or ".." before comparing; on Windows
    // C:\Demo\inc\..\defs.asm matches C:/demo/defs.asm. The readout is passed over, since its
    // caption names no source.
    for (DocumentWindow* window : m_context.documents.documentWindows())
        if (window->kind() != DocumentKind::Readout &&
            QDir::cleanPath(QDir::fromNativeSeparators(window->caption()))
                    .compare(path, pathCase) == 0)
            return window;
    return nullptr;
}
