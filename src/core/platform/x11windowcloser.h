#pragma once
#include <core/platform/windowcloser.h>

// Closes X11 windows with the WM_DELETE_WINDOW request of the window manager
// protocol. The X client library is loaded when the first request is made,
// so the program runs the same where it or an X server is missing.
class X11WindowCloser : public WindowCloser {
public:
    // True when the X client library could be loaded here.
    static bool available();
    int requestClose(qint64 pid) override;
};
