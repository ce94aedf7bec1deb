#include "sim/simulatorsubsystem.h"

#include "build/makeasmcommand.h"
#include "documents/documentmanager.h"
#include "documents/documentpaths.h"
#include "documents/documenttabs.h"
#include "documents/documentwindow.h"
#include "editors/editorcontrol.h"
#include "host/host.h"
#include "project/projectstate.h"
#include "shell/commanddispatcher.h"
#include "shell/commandregistry.h"
#include "shell/framewindow.h"
#include "sim/debuggerwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

SimulatorSubsystem::SimulatorSubsystem(const Context& context) : m_context(context)
{
    context.dispatcher.on(Cmd::RunInSimulator, [this] { runInSimulator(); });
}

SimulatorSubsystem::~SimulatorSubsystem()
{
    delete m_window;
}

void SimulatorSubsystem::updateCommandState()
{
    m_context.commands.setEnabled(Cmd::RunInSimulator, m_context.projectState.isOpen());
}

DebuggerWindow* SimulatorSubsystem::debugger()
{
    if (!m_window)
        m_window = new DebuggerWindow(&m_context.frame);
    m_window->setWindowFlag(Qt::Window, true);
    return m_window;
}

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
    QString output = record->output_filename.trimmed();
    if (output.isEmpty())
        output = defaultOutputFilename(source, record->output_object);
    const QString outputPath =
        QDir(m_context.projectState.folder).filePath(QStringLiteral("Files/") + output);
    QFile file(outputPath);
    if (output.isEmpty() || !file.open(QIODevice::ReadOnly))
        return refuse(
            QStringLiteral("There is no build output of %1 yet.\nBuild the project (F9) first.")
                .arg(source));
    const ProgramImageFormat::Kind kind = programImageKind(record->output_object);
    QString fault;
    const std::optional<ProgramImage> image =
        readProgramImage(file.readAll(), kind, kRomAddress, &fault);
    if (!image)
        return refuse(QStringLiteral("The simulator cannot load %1: %2.").arg(outputPath, fault));
    // The bundled assembler's listing lies beside its output.
    const QString listingPath = QFileInfo(outputPath).path() + QLatin1Char('/') +
        QFileInfo(outputPath).completeBaseName() + QStringLiteral(".lst");
    QFile listing(listingPath);
    ListingMap map;
    if (listing.open(QIODevice::ReadOnly))
        map = ListingMap::fromListing(listing.readAll(), window->editorControl()->bytes());
    const cpu::Cpu cpu =
        record->target_cpu.contains(QLatin1String("6309")) ? cpu::Cpu::H6309 : cpu::Cpu::M6809;
    DebuggerWindow* debuggerWindow = debugger();
    debuggerWindow->loadProgram(cpu, *image, map, window->editorControl(), source);
    debuggerWindow->show();
    debuggerWindow->raise();
    debuggerWindow->activateWindow();
}
