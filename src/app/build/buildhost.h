#pragma once
#include <core/host/host.h>

class BuildInputGuard;
class DocumentManager;
class EditorControl;
class FrameWindow;

// The Host a build talks to in the running program: what it prints goes into
// the readout window (whose end is shown before each repaint, not after each
// piece), its marks into the documents' editors, its progress
// into the frame's progress bar; messages and questions go on to the
// program's own Host.
class BuildHost : public Host {
public:
    BuildHost(Host& host, DocumentManager& documents, FrameWindow& frame, BuildInputGuard& guard);
    ~BuildHost() override;

    void print(const QByteArray& text) override;
    Answer message(
        const QString& caption, const QString& text, Icon icon, Buttons buttons) override;
    void beep(int frequencyHz, int milliseconds) override;
    void clearReadout() override;
    void setCursor(Cursor cursor) override;
    void setProgressRange(int minimum, int maximum) override;
    void stepProgress() override;
    void setProgressPosition(int position) override;
    void clearErrorMarks(int window) override;
    void markErrorLine(int window, int line) override;
    int documentLineCount(int window) const override;
    int readoutLineCount() const override;
    // Lets queued work run (painting, the readout's growth) with the input
    // guard keeping the user's input out meanwhile.
    void keepResponsive() override;

    // Shows the end of the readout: printing leaves that to the next repaint.
    void showReadoutEnd();

private:
    EditorControl* readout() const;

    Host& m_host;
    DocumentManager& m_documents;
    FrameWindow& m_frame;
    BuildInputGuard& m_guard;
    bool m_cursorSet = false;
    bool m_endPending = false;
};
