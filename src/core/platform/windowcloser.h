#pragma once
#include <QtGlobal>
#include <memory>

// Asks the windows of a process to close, as their close buttons would. An
// emulator that ignores the termination signal still ends cleanly on this
// request and saves its own state on the way out.
class WindowCloser {
public:
    virtual ~WindowCloser() = default;
    // Sends the close request to every top-level window of process `pid`;
    // returns how many windows were asked (0 when there is no window system
    // to ask, or the process shows no window yet).
    virtual int requestClose(qint64 pid) = 0;
};

// The closer of the window system the program runs on: X11 where an X
// server is reachable, the Windows desktop on Windows, otherwise one that
// finds no windows.
std::unique_ptr<WindowCloser> makePlatformWindowCloser();
