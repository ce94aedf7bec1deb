#pragma once
#include <QHash>
#include <QMainWindow>
#include <functional>

class CommandRegistry;
class DocumentArea;
class FrameStatusBar;
class QAction;
class QToolBar;

// The program's only top-level window: toolbar on top, status bar at the
// bottom, the left and right panels at their edges and the document area
// (tab strip with the MDI area over it) between them.
class FrameWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit FrameWindow(QWidget* parent = nullptr);

    QToolBar* toolbar() const { return m_toolbar; }
    FrameStatusBar* frameStatusBar() const { return m_status; }
    DocumentArea* documentArea() const { return m_documents; }
    QWidget* leftPanel() const { return m_left; }
    QWidget* rightPanel() const { return m_right; }

    // Lays the toolbar out as its table says, with the commands' own actions.
    void fillToolbar(const CommandRegistry& commands);
    // The toolbar action of a command, or nullptr.
    QAction* toolbarAction(int command) const { return m_toolbarActions.value(command); }

    // Puts the real panels in place of the placeholders; their own width is kept.
    void setLeftPanel(QWidget* panel);
    void setRightPanel(QWidget* panel);

    // "Zephra IDE", or "Zephra IDE - " + text. While a document is maximized
    // the MDI area adds its caption to the window title, as MDI frames do.
    void setFrameCaption(const QString& text);
    QString caption() const { return m_caption; }

    // Runs when the frame is asked to close; the frame closes when it returns.
    void setCloseSequence(std::function<void()> sequence) { m_closeSequence = std::move(sequence); }
    bool backupTimerRunning() const { return m_backupTimer != 0; }

signals:
    // Timer 0: the timed project backup.
    void backupTimerFired();

public slots:
    void startBackupTimer(int periodMs);
    void stopBackupTimer();

protected:
    void closeEvent(QCloseEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    void replacePanel(QWidget*& slot, QWidget* panel);

    QToolBar* m_toolbar = nullptr;
    FrameStatusBar* m_status = nullptr;
    DocumentArea* m_documents = nullptr;
    QWidget* m_left = nullptr;
    QWidget* m_right = nullptr;
    QWidget* m_body = nullptr;
    QHash<int, QAction*> m_toolbarActions;
    QString m_caption;
    std::function<void()> m_closeSequence;
    int m_backupTimer = 0;
};

// Gives a window the program's small and big icons.
void setAppIcons(QWidget* window);

// Repaints a window at once.
void redrawWnd(QWidget* window, bool erase);
