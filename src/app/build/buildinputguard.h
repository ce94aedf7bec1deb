#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Keeps the user's input out while a build lets the windows repaint: keys,
// clicks, wheels, drops and close requests are dropped, and the frame's
// backup timer waits. Only two things get through: Escape, which asks the
// build to stop, and the clicks of the stop button. It filters only while
// active, so a dialog the build opens between its steps takes input as ever.
class BuildInputGuard : public QObject {
    Q_OBJECT
public:
    BuildInputGuard(QWidget* stopButton, QWidget* frame, std::function<void()> stop);

    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isStopButton(QObject* watched) const;
    // Whether a press, sent to a widget or to its top-level window, is one on the stop button.
    bool pressesStopButton(QObject* watched, QEvent* event) const;

    QPointer<QWidget> m_stopButton;
    QPointer<QWidget> m_frame;
    std::function<void()> m_stop;
    bool m_active = false;
};
