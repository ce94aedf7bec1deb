/*
 * Turns SIGTERM and SIGINT into a flag that arrived() polls. The constructor clears the flag and
 * installs one handler for both signals, and the destructor puts back the handling it saved. Flag
 * and saved handlers are process-wide, so only one object may live at a time.
 */
#include <core/platform/stopsignals.h>

#include <QtGlobal>

#include <csignal>

namespace {

volatile std::sig_atomic_t g_arrived = 0;

extern "C" void noteStopSignal(int)
{
    g_arrived = 1;
}

#ifdef Q_OS_UNIX
struct sigaction g_previousTerm;
struct sigaction g_previousInt;
#else
void (*g_previousTerm)(int) = SIG_DFL;
void (*g_previousInt)(int) = SIG_DFL;
#endif

} // namespace

StopSignals::StopSignals()
{
    // Cleared before the handlers go in, or a signal landing in between would be forgotten.
    g_arrived = 0;
#ifdef Q_OS_UNIX
    struct sigaction action = {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // The first signal is noted; the next one finds the default in place.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGTERM, &action, &g_previousTerm);
    sigaction(SIGINT, &action, &g_previousInt);
#else
    g_previousTerm = std::signal(SIGTERM, noteStopSignal);
    g_previousInt = std::signal(SIGINT, noteStopSignal);
#endif
}

StopSignals::~StopSignals()
{
#ifdef Q_OS_UNIX
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGINT, &g_previousInt, nullptr);
#else
    std::signal(SIGTERM, g_previousTerm);
    std::signal(SIGINT, g_previousInt);
#endif
}

bool StopSignals::arrived() const
{
    return g_arrived != 0;
}
