/*
 * Offers the import and export commands only while the active document is a disassembler window,
 * checking again whenever the MDI area reports an activation.
 */
#include <QMdiArea>
#include <QMdiSubWindow>
#include <app/disasm/disassemblersubsystem.h>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <core/shell/commandids.h>

DisassemblerSubsystem::DisassemblerSubsystem(const Context& context) : m_context(context)
{
    // This class is no QObject, so the MDI area serves as the connection's context and the handle
    // is kept for the destructor.
    m_activation =
        QObject::connect(context.frame.documentArea()->mdiArea(), &QMdiArea::subWindowActivated,
            context.frame.documentArea()->mdiArea(), [this] { updateCommandState(); });
}

DisassemblerSubsystem::~DisassemblerSubsystem()
{
    QObject::disconnect(m_activation);
}

void DisassemblerSubsystem::updateCommandState()
{
    // Null without an active document, which disables both commands.
    const DocumentWindow* window = m_context.documents.activeDocument();
    const bool disassembler = window && window->kind() == DocumentKind::Dasm;
    m_context.commands.setEnabled(Cmd::ImportBinaryToDisassembler, disassembler);
    m_context.commands.setEnabled(Cmd::ExportDisassemblerToHolmac, disassembler);
}
