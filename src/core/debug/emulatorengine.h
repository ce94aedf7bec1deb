#pragma once
#include <core/debug/debugengine.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <functional>

class EmulatorConsole;

// The debug engine on the emulator: MAME's debugger driven through its Lua
// console (see EmulatorConsole), the emulator's own window staying the
// machine's screen. Nothing waits for the emulator: while it runs, it is
// asked a few times a second where it is, and when it has stopped (at a
// breakpoint, after a step, on a pause) its registers and memory are read
// before stopped() is emitted. An emulator that leaves a request unanswered
// for longer than the answer timeout is ended, and ended() says so; one that
// ends by itself ends the session too.
class EmulatorEngine final : public DebugEngine {
    Q_OBJECT
public:
    static constexpr int kAnswerTimeoutMs = 5000;
    static constexpr int kPollIntervalMs = 200;

    // Drives the emulator behind `console`, which runs the program already;
    // `endEmulator` closes it. `name` names the emulator in messages.
    EmulatorEngine(EmulatorConsole& console, cpu::Cpu kind, const QString& name,
        std::function<void()> endEmulator, QObject* parent = nullptr);
    ~EmulatorEngine() override;

    void setAnswerTimeoutMs(int ms) { m_answerTimeoutMs = ms; }
    void setPollIntervalMs(int ms);

    // Takes the breakpoints over and starts watching the running emulator.
    void start();

    QString machineName() const override { return tr("Emulator"); }
    cpu::Cpu cpu() const override { return m_kind; }
    sim::Registers registers() const override { return m_registers; }
    const std::uint8_t* memory() const override
    {
        return reinterpret_cast<const std::uint8_t*>(m_memory.constData());
    }
    std::uint64_t cycles() const override { return m_cycles; }
    bool knowsCycles() const override { return m_knowsCycles; }
    bool canWriteMemory() const override { return true; }
    void writeMemory(quint16 address, const QByteArray& bytes) override;

    void resume() override;
    void pause() override;
    void step() override;
    void stepOver() override;
    void runTo(quint16 address) override;
    void end() override;

    // The Lua expressions the engine asks (the stand-in emulator of the tests reads them).
    static QString pollExpression(const QString& cpu);
    static QString registersExpression(const QString& cpu, bool h6309);

protected:
    void breakpointsChanged() override;

private:
    enum class After { Nothing, Run, Step, Pause };
    using Reply = std::function<void(std::optional<QString>)>;

    Reply answered(Reply reply);
    void asked();
    void go(After after, const std::function<void(Reply)>& command);
    void poll();
    void readStop();
    void readChunk(int at, int tries);
    void stopRead();
    void watch();
    void lost(const QString& why);
    void endEmulatorLater();

    QPointer<EmulatorConsole> m_console;
    cpu::Cpu m_kind;
    QString m_name;
    std::function<void()> m_endEmulator;
    int m_answerTimeoutMs = kAnswerTimeoutMs;
    QTimer m_pollTimer;
    QTimer m_watchTimer;
    QElapsedTimer m_waitingFor; // since the oldest request still unanswered was asked
    int m_outstanding = 0;
    bool m_polling = false;
    bool m_reading = false;
    bool m_started = false;
    bool m_starting = false; // not yet seen running since start()
    After m_after = After::Nothing;
    int m_chunksLeft = 0;
    sim::Registers m_registers;
    QByteArray m_memory = QByteArray(0x10000, '\0');
    std::uint64_t m_cycles = 0;
    bool m_knowsCycles = false;
};
