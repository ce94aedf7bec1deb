/*
 * Fills a document window with a bare QTableView and gives it the code font, or the editor's
 * default font when none is set.
 */
#include <QTableView>
#include <app/documents/documentwindow.h>
#include <app/documents/gridkindhandler.h>
#include <app/editors/editorcontrol.h>
#include <app/editors/searchtargets.h>
#include <app/shell/fontset.h>

QWidget* GridKindHandler::makeControl(DocumentWindow& window) const
{
    return new QTableView(&window);
}

void GridKindHandler::setUp(DocumentWindow& window, const KindContext& context) const
{
    window.control()->setFont(context.fonts.code.value_or(EditorControl::defaultEditorFont()));
}

// The font is the only setting the grid takes, so a change of settings simply repeats the set-up.
void GridKindHandler::applySettings(DocumentWindow& window, const KindContext& context) const
{
    setUp(window, context);
}

std::unique_ptr<SearchTarget> GridKindHandler::searchTarget(DocumentWindow& window) const
{
    if (auto* grid = qobject_cast<QTableView*>(window.control()))
        return gridSearchTarget(*grid);
    return nullptr;
}
