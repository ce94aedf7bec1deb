/*
 * Connects a document window to the disassembler grid that fills it. The window calls in with
 * itself as argument; each method finds the grid again through view() and passes the request on,
 * so document state such as the modified flag stays in the grid. makeControl() has to come first,
 * as the other calls rely on the control it creates.
 */
#include <app/disasm/disassemblerview.h>
#include <app/documents/dasmkindhandler.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/searchtargets.h>
#include <app/shell/fontset.h>

DisassemblerView& DasmKindHandler::view(const DocumentWindow& window)
{
    // The cast is unchecked: the window must be of this kind and already have its control.
    return *static_cast<DisassemblerView*>(window.control());
}

QWidget* DasmKindHandler::makeControl(DocumentWindow& window) const
{
    auto* grid = new DisassemblerView(&window);
    // The grid leaves its right clicks to the window, which owns the menu.
    window.setContextMenu(grid->makeContextMenu(&window));
    // Relays the model's change of modified state as the window's own signal, so listeners need
    // only know the window.
    QObject::connect(&grid->model(), &DisassemblyModel::modifiedChanged, &window,
        &DocumentWindow::modifiedChanged);
    return grid;
}

void DasmKindHandler::setUp(DocumentWindow& window, const KindContext& context) const
{
    view(window).setServices(context.host, context.dialogs, context.dialogOwner);
    // Shares the path of later font changes, so a new window and an updated one get the same font.
    applySettings(window, context);
}

void DasmKindHandler::applySettings(DocumentWindow& window, const KindContext& context) const
{
    // Falls back to the default editor font when no code font is set.
    view(window).setFont(context.fonts.code.value_or(EditorControl::defaultEditorFont()));
}

bool DasmKindHandler::perform(DocumentWindow& window, int command) const
{
    return view(window).perform(command);
}

std::unique_ptr<SearchTarget> DasmKindHandler::searchTarget(DocumentWindow& window) const
{
    return gridSearchTarget(view(window));
}

bool DasmKindHandler::isModified(const DocumentWindow& window) const
{
    return view(window).isModified();
}

void DasmKindHandler::setModified(DocumentWindow& window, bool modified) const
{
    view(window).setModified(modified);
}

QByteArray DasmKindHandler::bytes(const DocumentWindow& window) const
{
    return view(window).savedForm();
}

void DasmKindHandler::setBytes(DocumentWindow& window, const QByteArray& bytes) const
{
    view(window).loadSavedForm(bytes);
}

QByteArray DasmKindHandler::printedBytes(const DocumentWindow& window) const
{
    return view(window).printedForm();
}
