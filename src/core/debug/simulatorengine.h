#pragma once
#include <core/debug/debugengine.h>
#include <core/sim/programimage.h>

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

// The debug engine on the built-in simulator: the machine runs on this
// thread in slices of cycles, most of each frame's time, so that the views
// repaint and the user's input is taken between frames. As fast as possible
// or at one of the Color Computer's own clock rates.
class SimulatorEngine final : public DebugEngine {
    Q_OBJECT
public:
    enum class Speed { Fastest, Slow, Fast };
    // The CoCo's clock: 0.89 MHz, and 1.79 MHz with the SAM's fast rate.
    static constexpr std::uint64_t kSlowHz = 894'886;
    static constexpr std::uint64_t kFastHz = 1'789'772;
    // Progress reports (and repaints) per second while running.
    static constexpr int kFramesPerSecond = 25;

    explicit SimulatorEngine(QObject* parent = nullptr);
    ~SimulatorEngine() override;

    // Powers the machine on with the program loaded, about to be called at
    // its exec address (the first segment's address when it has none).
    void load(cpu::Cpu kind, const ProgramImage& image);
    quint16 execAddress() const { return m_exec; }

    sim::Machine& machine() { return *m_machine; }
    void setSpeed(Speed speed);
    Speed speed() const { return m_speed; }
    // Cycles per second at `speed`; 0 for as fast as possible.
    static std::uint64_t clockRate(Speed speed);

    QString machineName() const override { return tr("Simulator"); }
    cpu::Cpu cpu() const override { return m_machine->processor().kind(); }
    sim::Registers registers() const override { return m_machine->processor().registers(); }
    const std::uint8_t* memory() const override { return m_machine->memory(); }
    std::uint64_t cycles() const override { return m_machine->cycles(); }
    bool canWriteMemory() const override { return true; }
    void writeMemory(quint16 address, const QByteArray& bytes) override;
    bool canRestart() const override { return true; }
    void restart() override;
    bool canResetCycles() const override { return true; }
    void resetCycles() override { m_machine->resetCycles(); }

    void resume() override;
    void pause() override;
    void step() override;
    void stepOver() override;
    void runTo(quint16 address) override;
    void end() override;

protected:
    void breakpointsChanged() override;

private:
    void begin(std::function<sim::Stop(std::uint64_t)> first);
    void frame();
    void finish(const sim::Stop& stop);

    std::unique_ptr<sim::Machine> m_machine;
    ProgramImage m_image;
    cpu::Cpu m_kind = cpu::Cpu::M6809;
    quint16 m_exec = 0;
    Speed m_speed = Speed::Fastest;
    QTimer m_frameTimer;
    std::function<sim::Stop(std::uint64_t)> m_firstSlice;
    // Real time: the cycles due are counted from the start of the run.
    QElapsedTimer m_runClock;
    std::uint64_t m_runStartCycles = 0;
};
