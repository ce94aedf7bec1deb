#pragma once
#include <core/sim/machine.h>

#include <QObject>
#include <QSet>
#include <QString>

#include <cstdint>

// One program under a debugger, on the simulator or in the emulator, with the
// same controls: continue, pause, step, step over, run to an address,
// breakpoints by address, the registers and memory of the last stop. Every
// command returns at once; what it leads to comes as signals, so that a
// machine in another process never holds up the caller. While the program
// runs, registers() and memory() are those of the last stop and progress()
// says where the run is.
class DebugEngine : public QObject {
    Q_OBJECT
public:
    enum class State { Stopped, Running, Ended };

    using QObject::QObject;

    State state() const { return m_state; }
    bool isRunning() const { return m_state == State::Running; }
    bool hasEnded() const { return m_state == State::Ended; }
    const sim::Stop& lastStop() const { return m_lastStop; }

    // What the program runs on, for titles and messages: "Simulator", "Emulator".
    virtual QString machineName() const = 0;
    virtual cpu::Cpu cpu() const = 0;
    virtual sim::Registers registers() const = 0;
    // All 64 KB as the CPU sees them.
    virtual const std::uint8_t* memory() const = 0;
    virtual std::uint64_t cycles() const = 0;
    // Whether the cycle count is known at all (the emulator may not say).
    virtual bool knowsCycles() const { return true; }

    virtual bool canWriteMemory() const { return false; }
    virtual void writeMemory(quint16 address, const QByteArray& bytes);
    // Restart: the program called again from its start, memory as loaded.
    virtual bool canRestart() const { return false; }
    virtual void restart() { }
    virtual bool canResetCycles() const { return false; }
    virtual void resetCycles() { }

    // The addresses the run stops at; taken over at once, also while running.
    void setBreakpoints(const QSet<quint16>& addresses);
    const QSet<quint16>& breakpoints() const { return m_breakpoints; }

    virtual void resume() = 0;
    virtual void pause() = 0;
    virtual void step() = 0;
    // Runs a subroutine call at PC to its return; any other instruction is stepped.
    virtual void stepOver() = 0;
    virtual void runTo(quint16 address) = 0;
    // Ends the session (the emulator is closed); nothing is emitted after it.
    virtual void end() = 0;

signals:
    void stateChanged(DebugEngine::State state);
    // The program stopped; registers() and memory() are those of the stop.
    void stopped(const sim::Stop& stop);
    // Where a running program is, a few times a second.
    void progress(quint16 pc, quint64 cycles);
    // The session is over, for the reason given (also when end() was called).
    void ended(const QString& why);

protected:
    virtual void breakpointsChanged() { }
    void setState(State state);
    void reportStop(const sim::Stop& stop);
    void reportEnd(const QString& why);

private:
    State m_state = State::Stopped;
    sim::Stop m_lastStop;
    QSet<quint16> m_breakpoints;
};
