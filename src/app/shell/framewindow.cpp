/*
 * Builds the frame's fixed skeleton in the constructor: a toolbar, a status bar, and a row of left
 * panel, document area and right panel. The owner completes it afterwards through fillToolbar and
 * the two panel setters, which swap real widgets for blank placeholders. Backup ticks and the
 * close request leave here as a signal and a callback, so the owner decides what they set off.
 */
#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QTimerEvent>
#include <QToolBar>
#include <app/documents/documentarea.h>
#include <app/shell/commandregistry.h>
#include <app/shell/framestatusbar.h>
#include <app/shell/framewindow.h>
#include <app/shell/toolbaricons.h>
#include <core/shell/toolbartable.h>

namespace {
constexpr int kLeftPlaceholderWidth = 210;
constexpr int kRightPlaceholderWidth = 180;

QWidget* placeholder(int width, QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFixedWidth(width);
    panel->setAutoFillBackground(true);
    return panel;
}
} // namespace

FrameWindow::FrameWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("zephraclass"));
    setFrameCaption(QString());
    setAppIcons(this);

    m_toolbar = new QToolBar(QStringLiteral("Main toolbar"), this);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(16, 16));
    // Keeps away the pop-up menu QMainWindow offers over its toolbars, from which the user could
    // hide this one.
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    m_status = new FrameStatusBar(this);
    setStatusBar(m_status);

    m_body = new QWidget(this);
    auto* row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_left = placeholder(kLeftPlaceholderWidth, m_body, "leftPanel");
    m_documents = new DocumentArea(m_body);
    m_right = placeholder(kRightPlaceholderWidth, m_body, "rightPanel");
    row->addWidget(m_left);
    // The stretch factor gives spare width to the documents alone: in an 800 pixel row,
    // placeholders of 210 and 180 leave them 410.
    row->addWidget(m_documents, 1);
    row->addWidget(m_right);
    setCentralWidget(m_body);

    // Restored, the frame is 800 x 600 at the screen's top left corner.
    setGeometry(0, 0, 800, 600);
}

void FrameWindow::fillToolbar(const CommandRegistry& commands)
{
    for (const ToolbarEntry& entry : toolbarEntries()) {
        if (entry.isSeparator()) {
            m_toolbar->addSeparator();
            continue;
        }
        // An entry without an action in the registry gets no button, and toolbarAction() then
        // answers nullptr for it.
        if (QAction* action = commands.action(entry.command)) {
            m_toolbar->addAction(action);
            m_toolbarActions.insert(entry.command, action);
        }
    }
}

void FrameWindow::replacePanel(QWidget*& slot, QWidget* panel)
{
    auto* row = static_cast<QHBoxLayout*>(m_body->layout());
    panel->setParent(m_body);
    // A panel measures its own width once; the layout keeps it.
    if (panel->minimumWidth() != panel->maximumWidth())
        panel->setFixedWidth(panel->sizeHint().width());
    // replaceWidget hands over the layout item that held the old widget, without deleting the
    // widget itself, so both are deleted here. Pointers taken earlier from leftPanel() or
    // rightPanel() end with it.
    delete row->replaceWidget(slot, panel);
    delete slot;
    slot = panel;
    // setParent hides a widget, so it has to be shown again.
    panel->show();
}

void FrameWindow::setLeftPanel(QWidget* panel)
{
    replacePanel(m_left, panel);
}

void FrameWindow::setRightPanel(QWidget* panel)
{
    replacePanel(m_right, panel);
}

void FrameWindow::setFrameCaption(const QString& text)
{
    m_caption =
        text.isEmpty() ? QStringLiteral("Zephra IDE") : QStringLiteral("Zephra IDE - ") + text;
    setWindowTitle(m_caption);
}

void FrameWindow::startBackupTimer(int periodMs)
{
    // Without this the old timer's id would be lost and it would go on ticking beside the new one.
    stopBackupTimer();
    m_backupTimer = startTimer(periodMs);
}

void FrameWindow::stopBackupTimer()
{
    if (m_backupTimer)
        killTimer(m_backupTimer);
    m_backupTimer = 0;
}

void FrameWindow::timerEvent(QTimerEvent* event)
{
    if (m_backupTimer && event->timerId() == m_backupTimer)
        emit backupTimerFired();
}

void FrameWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeSequence)
        m_closeSequence();
    event->accept();
}

void setAppIcons(QWidget* window)
{
    if (window)
        window->setWindowIcon(applicationIcon());
}

void redrawWnd(QWidget* window, bool erase)
{
    if (!window)
        return;
    // Qt erases the background of every widget that does not paint it opaquely
    // itself, so both forms are one immediate repaint.
    Q_UNUSED(erase);
    window->repaint();
}
