#include <core/debug/simulatorengine.h>

#include <algorithm>

namespace {

// How many simulated cycles run between looks at the clock.
constexpr std::uint64_t kSliceCycles = 200'000;

} // namespace

SimulatorEngine::SimulatorEngine(QObject* parent)
    : DebugEngine(parent), m_machine(std::make_unique<sim::Machine>())
{
    m_frameTimer.setInterval(1000 / kFramesPerSecond);
    connect(&m_frameTimer, &QTimer::timeout, this, &SimulatorEngine::frame);
}

SimulatorEngine::~SimulatorEngine() = default;

std::uint64_t SimulatorEngine::clockRate(Speed speed)
{
    switch (speed) {
    case Speed::Slow: return kSlowHz;
    case Speed::Fast: return kFastHz;
    case Speed::Fastest: break;
    }
    return 0;
}

void SimulatorEngine::load(cpu::Cpu kind, const ProgramImage& image)
{
    pause();
    m_kind = kind;
    m_image = image;
    m_exec =
        image.exec.value_or(image.segments.isEmpty() ? 0 : quint16(image.segments.first().address));
    m_machine = std::make_unique<sim::Machine>(kind);
    for (const ImageSegment& segment : image.segments)
        m_machine->load(quint16(segment.address), segment.bytes);
    m_machine->prepareCall(m_exec);
    breakpointsChanged();
}

void SimulatorEngine::restart()
{
    if (hasEnded())
        return;
    pause();
    load(m_kind, m_image);
    reportStop({sim::StopReason::None, tr("Restarted at %1").arg(sim::hex4(m_exec))});
}

void SimulatorEngine::writeMemory(quint16 address, const QByteArray& bytes)
{
    if (isRunning() || hasEnded())
        return;
    std::uint8_t* memory = m_machine->memory();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        memory[quint16(address + i)] = std::uint8_t(bytes[i]);
}

void SimulatorEngine::setSpeed(Speed speed)
{
    m_speed = speed;
    // A run changing speed counts its real time from now.
    m_runClock.start();
    m_runStartCycles = m_machine->cycles();
}

void SimulatorEngine::breakpointsChanged()
{
    m_machine->clearBreakpoints();
    for (const quint16 address : breakpoints())
        m_machine->setBreakpoint(address, true);
}

void SimulatorEngine::resume()
{
    begin([this](std::uint64_t until) { return m_machine->run(until); });
}

void SimulatorEngine::stepOver()
{
    begin([this](std::uint64_t until) { return m_machine->stepOver(until); });
}

void SimulatorEngine::runTo(quint16 address)
{
    begin([this, address](std::uint64_t until) { return m_machine->runTo(address, until); });
}

void SimulatorEngine::begin(std::function<sim::Stop(std::uint64_t)> first)
{
    if (state() != State::Stopped)
        return;
    m_firstSlice = std::move(first);
    m_runClock.start();
    m_runStartCycles = m_machine->cycles();
    setState(State::Running);
    frame();
    if (isRunning())
        m_frameTimer.start();
}

// One frame of a run: slices of cycles until most of the frame's time is
// used (or, at a real-time speed, until the cycles due by now have run).
void SimulatorEngine::frame()
{
    if (!isRunning())
        return;
    QElapsedTimer clock;
    clock.start();
    const qint64 budget = qint64(1e9 / kFramesPerSecond * 0.8);
    const std::uint64_t rate = clockRate(m_speed);
    std::uint64_t due = ~std::uint64_t(0);
    if (rate) {
        due = m_runStartCycles + std::uint64_t(m_runClock.nsecsElapsed()) * rate / 1'000'000'000;
        // A machine that fell behind (a busy host, a debugger of the debugger)
        // does not race to catch up: it goes on at its rate from here.
        const std::uint64_t frameCycles = rate / kFramesPerSecond;
        if (due > m_machine->cycles() + 2 * frameCycles) {
            m_runClock.start();
            m_runStartCycles = m_machine->cycles();
            due = m_runStartCycles + frameCycles;
        }
        // The first slice of a step over or run to cursor sets its target: it always runs.
        if (m_firstSlice)
            due = std::max(due, m_machine->cycles() + 1);
    }
    sim::Stop stop;
    while (m_machine->cycles() < due) {
        const std::uint64_t until = std::min(due, m_machine->cycles() + kSliceCycles);
        if (m_firstSlice)
            stop = std::exchange(m_firstSlice, nullptr)(until);
        else
            stop = m_machine->run(until);
        if (stop.reason != sim::StopReason::None || clock.nsecsElapsed() >= budget)
            break;
    }
    if (stop.reason != sim::StopReason::None)
        finish(stop);
    else
        emit progress(m_machine->registers().pc, m_machine->cycles());
}

void SimulatorEngine::finish(const sim::Stop& stop)
{
    m_frameTimer.stop();
    m_firstSlice = nullptr;
    reportStop(stop.reason == sim::StopReason::None
            ? sim::Stop{sim::StopReason::None,
                  tr("Paused at %1").arg(sim::hex4(m_machine->registers().pc))}
            : stop);
}

void SimulatorEngine::pause()
{
    if (!isRunning())
        return;
    finish({});
}

void SimulatorEngine::step()
{
    if (state() != State::Stopped)
        return;
    const sim::Stop stop = m_machine->step();
    reportStop(stop.reason == sim::StopReason::None
            ? sim::Stop{sim::StopReason::None,
                  tr("Stepped to %1").arg(sim::hex4(m_machine->registers().pc))}
            : stop);
}

void SimulatorEngine::end()
{
    m_frameTimer.stop();
    m_firstSlice = nullptr;
    reportEnd(tr("The simulation has ended."));
}
