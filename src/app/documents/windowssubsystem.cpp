#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <app/documents/documentarea.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documenttabmenu.h>
#include <app/documents/documenttabstrip.h>
#include <app/documents/documentwindow.h>
#include <app/documents/windowssubsystem.h>
#include <app/project/leftpanel.h>
#include <app/project/rightpanel.h>
#include <app/shell/commanddispatcher.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framewindow.h>
#include <core/documents/currentdocumentstate.h>
#include <core/documents/windowlayout.h>
#include <core/shell/commandids.h>

namespace {

// A panel takes the keyboard focus as a dialog does: on its first control
// that takes focus, so that typing, Tab, Enter and Escape work in it at once.
void focusPanel(QWidget* panel)
{
    for (QWidget* w = panel->nextInFocusChain(); w && w != panel; w = w->nextInFocusChain()) {
        if (panel->isAncestorOf(w) && w->isVisibleTo(panel) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::ShortcutFocusReason);
            return;
        }
    }
    panel->setFocus(Qt::ShortcutFocusReason);
}

// Gives each document window that is shown and not minimized, taken in
// `order`, the rectangle `place(area, i, count)`, restoring a maximized one
// first; returns those windows.
template <class Place>
QList<QMdiSubWindow*> arrangeDocuments(QMdiArea& mdi, QMdiArea::WindowOrder order, Place place)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdi.subWindowList(order))
        if (sub->isVisible() && !sub->isMinimized())
            windows << sub;
    const QRect area = mdi.viewport()->rect();
    const int count = int(windows.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = windows[i];
        if (sub->isMaximized())
            sub->showNormal();
        sub->setGeometry(place(area, i, count));
    }
    return windows;
}

// Tiles the document windows that are not minimized: horizontally one above
// the other across the whole width, vertically side by side over the whole height.
void tileDocuments(QMdiArea& mdi, Qt::Orientation orientation)
{
    arrangeDocuments(mdi, QMdiArea::CreationOrder, [orientation](QRect area, int i, int count) {
        if (orientation == Qt::Horizontal) {
            const int top = area.top() + area.height() * i / count;
            const int bottom = area.top() + area.height() * (i + 1) / count;
            return QRect(area.left(), top, area.width(), bottom - top);
        }
        const int left = area.left() + area.width() * i / count;
        const int right = area.left() + area.width() * (i + 1) / count;
        return QRect(left, area.top(), right - left, area.height());
    });
}

// Cascades the windows that are not minimized, each at a useful size.
void cascadeDocuments(QMdiArea& mdi)
{
    const QList<QMdiSubWindow*> windows = arrangeDocuments(mdi, QMdiArea::StackingOrder,
        [](QRect area, int i, int count) { return cascadeRect(area, i, count); });
    for (QMdiSubWindow* sub : windows)
        sub->raise();
    if (!windows.isEmpty())
        mdi.setActiveSubWindow(windows.last());
}

// Restores the window; one that was made maximized and so never had a size
// of its own gets the size a new window gets.
void restoreDocument(QMdiArea& mdi, QMdiSubWindow& sub)
{
    sub.showNormal();
    const QRect area = mdi.viewport()->rect();
    if (isThumbnail(sub.geometry(), area)) {
        const int index = int(mdi.subWindowList(QMdiArea::CreationOrder).indexOf(&sub));
        sub.setGeometry(cascadeRect(area, std::max(index, 0), 1));
    }
}

} // namespace

WindowsSubsystem::WindowsSubsystem(const Context& context) : m_context(context)
{
    CommandDispatcher& dispatcher = context.dispatcher;
    QMdiArea* mdi = context.frame.documentArea()->mdiArea();
    dispatcher.on(Cmd::PreviousWindow, [mdi] { mdi->activatePreviousSubWindow(); });
    dispatcher.on(Cmd::NextWindow, [mdi] { mdi->activateNextSubWindow(); });
    dispatcher.on(Cmd::Cascade, [mdi] { cascadeDocuments(*mdi); });
    dispatcher.on(Cmd::TileHorizontally, [mdi] { tileDocuments(*mdi, Qt::Horizontal); });
    dispatcher.on(Cmd::TileVertically, [mdi] { tileDocuments(*mdi, Qt::Vertical); });
    dispatcher.on(Cmd::Maximize, [mdi] {
        if (QMdiSubWindow* sub = mdi->activeSubWindow())
            sub->showMaximized();
    });
    dispatcher.on(Cmd::Restore, [mdi] {
        if (QMdiSubWindow* sub = mdi->activeSubWindow())
            restoreDocument(*mdi, *sub);
    });
    dispatcher.on(Cmd::ArrangeIconicWindows, [mdi] {
        for (QMdiSubWindow* sub : mdi->subWindowList())
            if (sub->isMinimized())
                sub->showMinimized();
    });
    QWidget* left = &context.leftPanel;
    QWidget* right = &context.rightPanel;
    // Going to a hidden panel shows it first.
    dispatcher.on(Cmd::GoToLeftPanel, [this, left] {
        showPanel(Cmd::ShowLeftPanel, *left, true);
        focusPanel(left);
    });
    dispatcher.on(Cmd::GoToRightPanel, [this, right] {
        showPanel(Cmd::ShowRightPanel, *right, true);
        focusPanel(right);
    });
    // The panels start shown whatever the last run did: nothing keeps it.
    context.commands.setChecked(Cmd::ShowLeftPanel, true);
    context.commands.setChecked(Cmd::ShowRightPanel, true);
    dispatcher.on(Cmd::ShowLeftPanel,
        [this, left] { showPanel(Cmd::ShowLeftPanel, *left, left->isHidden()); });
    dispatcher.on(Cmd::ShowRightPanel,
        [this, right] { showPanel(Cmd::ShowRightPanel, *right, right->isHidden()); });

    m_tabMenu = std::make_unique<DocumentTabMenu>(
        context.documents, *context.frame.documentArea()->tabStrip());
    RightPanel* rightPanel = &context.rightPanel;
    m_tabMenu->setFileBrowser([this, rightPanel](const QString& path) {
        showPanel(Cmd::ShowRightPanel, *rightPanel, true);
        rightPanel->showInFileBrowser(path);
    });

    DocumentManager& documents = context.documents;
    CurrentDocumentState& current = context.current;
    dispatcher.setForwarder([&dispatcher, &documents, &current](int command) {
        current.child_window = documents.activeWindow();
        if (DocumentWindow* window = documents.activeDocument())
            dispatcher.dispatchToWindow(*window, command);
    });
    QObject::connect(&documents, &DocumentManager::windowCommand, &documents,
        [&dispatcher, &documents](DocumentId id, int command) {
            if (DocumentWindow* window = documents.window(id))
                dispatcher.dispatchToWindow(*window, command);
        });
}

WindowsSubsystem::~WindowsSubsystem() = default;

void WindowsSubsystem::showPanel(Cmd::Id command, QWidget& panel, bool shown)
{
    // The keyboard focus does not stay behind in a panel that goes away.
    const bool hadFocus = panel.isAncestorOf(QApplication::focusWidget());
    panel.setVisible(shown);
    m_context.commands.setChecked(command, shown);
    if (!shown && hadFocus) {
        if (DocumentWindow* window = m_context.documents.activeDocument())
            window->control()->setFocus(Qt::OtherFocusReason);
        else
            m_context.frame.setFocus(Qt::OtherFocusReason);
    }
}
