#include "printing/printingsubsystem.h"
#include "documents/documentmanager.h"
#include "documents/documentwindow.h"
#include "settings/settings.h"
#include "shell/commanddispatcher.h"
#include "shell/commandids.h"
#include "shell/framewindow.h"

PrintingSubsystem::PrintingSubsystem(const Context& context)
    : m_context(context), m_printing(context.settings)
{
    QWidget* owner = &context.frame;
    context.dispatcher.on(Cmd::PageSetup, [this, owner] { m_printing.PageSetup(owner); });
    context.dispatcher.on(Cmd::Print, [this, owner] {
        if (DocumentWindow* window = m_context.documents.activeDocument())
            m_printing.PrintDocument(window->printedBytes(), owner);
    });
    context.dispatcher.on(Cmd::PrintPreview, [this, owner] {
        if (DocumentWindow* window = m_context.documents.activeDocument())
            m_printing.PrintPreview(window->printedBytes(), owner);
    });
}
