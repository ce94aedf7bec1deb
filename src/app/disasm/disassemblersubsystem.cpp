#include "disasm/disassemblersubsystem.h"
#include "documents/documentarea.h"
#include "documents/documentmanager.h"
#include "documents/documentwindow.h"
#include "shell/commandids.h"
#include "shell/commandregistry.h"
#include "shell/framewindow.h"
#include <QMdiArea>
#include <QMdiSubWindow>

DisassemblerSubsystem::DisassemblerSubsystem(const Context& context) : m_context(context)
{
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
    const DocumentWindow* window = m_context.documents.activeDocument();
    const bool disassembler = window && window->kind() == DocumentKind::Dasm;
    m_context.commands.setEnabled(Cmd::ImportBinaryToDisassembler, disassembler);
    m_context.commands.setEnabled(Cmd::ExportDisassemblerToHolmac, disassembler);
}
