/*
 * Keeps the state, last stop and breakpoint set that the engines share and signals their changes;
 * once Ended, the state no longer changes and further reports are dropped.
 */
#include <core/debug/debugengine.h>

void DebugEngine::writeMemory(quint16, const QByteArray&) { }

void DebugEngine::setBreakpoints(const QSet<quint16>& addresses)
{
    if (addresses == m_breakpoints)
        return;
    m_breakpoints = addresses;
    if (m_state != State::Ended)
        breakpointsChanged();
}

void DebugEngine::setState(State state)
{
    if (m_state == state || m_state == State::Ended)
        return;
    m_state = state;
    emit stateChanged(state);
}

void DebugEngine::reportStop(const sim::Stop& stop)
{
    if (m_state == State::Ended)
        return;
    // Stored before any signal, so that a slot on stateChanged() already finds the new stop in
    // lastStop().
    m_lastStop = stop;
    setState(State::Stopped);
    emit stopped(stop);
}

void DebugEngine::reportEnd(const QString& why)
{
    if (m_state == State::Ended)
        return;
    setState(State::Ended);
    emit ended(why);
}
