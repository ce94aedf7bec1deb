/*
 * Connects the three printing commands to DocumentPrinting, with the frame window as owner of the
 * dialogs. Print and preview fetch the active document when the command runs and do nothing
 * without one; page setup needs no document.
 */
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/printing/printingsubsystem.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/framewindow.h>
#include <core/settings/settings.h>
#include <core/shell/commandids.h>

PrintingSubsystem::PrintingSubsystem(const Context& context)
    : m_context(context), m_printing(context.settings)
{
    QWidget* owner = &context.frame;
    context.dispatcher.on(Cmd::PageSetup, [this, owner] { m_printing.pageSetup(owner); });
    context.dispatcher.on(Cmd::Print, [this, owner] {
        // Uses the stored m_context, since the constructor's parameter may be gone by the time the
        // command runs.
        if (DocumentWindow* window = m_context.documents.activeDocument())
            m_printing.printDocument(window->printedBytes(), owner);
    });
    context.dispatcher.on(Cmd::PrintPreview, [this, owner] {
        if (DocumentWindow* window = m_context.documents.activeDocument())
            m_printing.printPreview(window->printedBytes(), owner);
    });
}
