/*
 * Carries a build's output, cursor, progress and error marks to the program's windows. Printed
 * text is appended to the readout at once, but scrolling to its end waits until a message is shown
 * or keepResponsive() lets events run. Window numbers are looked up at each call, so a document
 * without a window or an editor is passed over.
 */
#include <QCoreApplication>
#include <QGuiApplication>
#include <app/build/buildhost.h>
#include <app/build/buildinputguard.h>
#include <app/documents/documentmanager.h>
#include <app/documents/documentwindow.h>
#include <app/editors/editorcontrol.h>
#include <app/shell/framestatusbar.h>
#include <app/shell/framewindow.h>
#include <app/shell/pacedprogress.h>

BuildHost::BuildHost(
    Host& host, DocumentManager& documents, FrameWindow& frame, BuildInputGuard& guard)
    : m_host(host), m_documents(documents), m_frame(frame), m_guard(guard)
{
}

BuildHost::~BuildHost()
{
    // Qt keeps override cursors until they are restored, so one left set would outlast this host.
    if (m_cursorSet)
        QGuiApplication::restoreOverrideCursor();
}

EditorControl* BuildHost::readout() const
{
    DocumentWindow* readout = m_documents.readout();
    return readout ? readout->editorControl() : nullptr;
}

void BuildHost::print(const QByteArray& text)
{
    EditorControl* editor = readout();
    if (!editor) {
        // No end is left pending on this path, since there was no editor here to scroll.
        m_documents.print(text); // makes the readout window
        return;
    }
    editor->appendOutput(text);
    m_endPending = true;
}

void BuildHost::showReadoutEnd()
{
    if (!m_endPending)
        return;
    // Cleared even if the readout has gone meanwhile; the next print sets it again.
    m_endPending = false;
    if (EditorControl* editor = readout())
        editor->showEnd();
}

Host::Answer BuildHost::message(
    const QString& caption, const QString& text, Icon icon, Buttons buttons)
{
    // The latest output is in view before the question about it appears.
    showReadoutEnd();
    return m_host.message(caption, text, icon, buttons);
}

void BuildHost::beep(int frequencyHz, int milliseconds)
{
    m_host.beep(frequencyHz, milliseconds);
}

void BuildHost::clearReadout()
{
    m_documents.clearReadout();
}

void BuildHost::setCursor(Cursor cursor)
{
    // Override cursors stack in Qt, so the old one is taken off first: Wait, then Busy, then Arrow
    // leaves the stack as it was found.
    if (m_cursorSet) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
    if (cursor == Cursor::Arrow)
        return;
    QGuiApplication::setOverrideCursor(cursor == Cursor::Wait ? Qt::WaitCursor : Qt::BusyCursor);
    m_cursorSet = true;
}

void BuildHost::setProgressRange(int minimum, int maximum)
{
    m_frame.frameStatusBar()->progress().setRange(minimum, maximum);
}

void BuildHost::stepProgress()
{
    m_frame.frameStatusBar()->progress().step();
}

void BuildHost::setProgressPosition(int position)
{
    m_frame.frameStatusBar()->progress().setPosition(position);
}

void BuildHost::clearErrorMarks(int window)
{
    if (DocumentWindow* document = m_documents.window(window))
        if (EditorControl* editor = document->editorControl())
            editor->clearMarks(EditorControl::kErrorMark);
}

void BuildHost::markErrorLine(int window, int line)
{
    if (DocumentWindow* document = m_documents.window(window)) {
        if (EditorControl* editor = document->editorControl()) {
            editor->setLineHighlight(line, EditorControl::kErrorHighlight);
            editor->setMark(line, EditorControl::kErrorMark);
        }
    }
}

int BuildHost::documentLineCount(int window) const
{
    DocumentWindow* document = m_documents.window(window);
    EditorControl* editor = document ? document->editorControl() : nullptr;
    return editor ? editor->lineCount() : 0;
}

int BuildHost::readoutLineCount() const
{
    EditorControl* editor = readout();
    return editor ? editor->lineCount() : 0;
}

void BuildHost::keepResponsive()
{
    // Scrolling comes first so that the repaint below shows the newest lines. The guard is active
    // just around the event loop, which stops taking new events after about 20 milliseconds.
    showReadoutEnd();
    m_guard.setActive(true);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    m_guard.setActive(false);
}
