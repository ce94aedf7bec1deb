#include "build/buildsubsystem.h"
#include "documents/documentmanager.h"
#include "documents/documentwindow.h"
#include "editors/editorcontrol.h"
#include "emulator/emulator.h"
#include "project/rightpanel.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"
#include "shell/framewindow.h"
#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>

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
        m_build.requestStop();
        return;
    }
    qApp->installEventFilter(&m_guard);
    showRunning(true);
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
