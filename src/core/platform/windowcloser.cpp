/*
 * Chooses the closer when the program is built: on Windows one that walks the desktop's top-level
 * windows, elsewhere the X11 one.
 */
#include <core/platform/windowcloser.h>
#include <core/platform/x11windowcloser.h>

#ifdef Q_OS_WIN
#include <windows.h>

namespace {

// Posts WM_CLOSE to the top-level windows of the emulator's classes that
// belong to the process.
class Win32WindowCloser : public WindowCloser {
public:
    int requestClose(qint64 pid) override
    {
        // EnumWindows hands its callback a single value, so the process id and the count travel
        // together; the struct can sit on the stack because the call returns after the last visit.
        Search search{DWORD(pid), 0};
        EnumWindows(&Win32WindowCloser::visit, reinterpret_cast<LPARAM>(&search));
        return search.asked;
    }

private:
    struct Search {
        DWORD pid;
        int asked;
    };
    static BOOL CALLBACK visit(HWND window, LPARAM data)
    {
        auto* search = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != search->pid)
            return TRUE;
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (wcscmp(name, L"MAME") == 0 || wcscmp(name, L"MESS:") == 0) {
            // Posting does not wait for the window, so a hung emulator cannot block the caller.
            PostMessageW(window, WM_CLOSE, 0, 0);
            ++search->asked;
        }
        return TRUE;
    }
};

} // namespace

std::unique_ptr<WindowCloser> makePlatformWindowCloser()
{
    return std::make_unique<Win32WindowCloser>();
}

#else

std::unique_ptr<WindowCloser> makePlatformWindowCloser()
{
    return std::make_unique<X11WindowCloser>();
}

#endif
