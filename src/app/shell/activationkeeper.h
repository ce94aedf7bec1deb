#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Gives the keyboard back to the frame when one of its dialogs goes away.
// On X11 nothing guarantees that the frame is made the active window again
// once a modal dialog closes (without a window manager nothing does): typing
// may still reach an editor, or nothing may, while no shortcut of the frame
// works until a click. So after a dialog of the frame (or a message box
// owned by no window) hides, the frame is
// activated and the active document's control takes the focus, as a new
// document's does.
class ActivationKeeper : public QObject {
    Q_OBJECT
public:
    // `focusDocument` puts the focus on the active document, if there is one.
    ActivationKeeper(
        QWidget& frame, std::function<void()> focusDocument, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void giveBack();

    QPointer<QWidget> m_frame;
    std::function<void()> m_focusDocument;
    bool m_queued = false;
};
