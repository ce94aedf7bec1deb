/*
 * Runs a debugging session over the emulator's console without waiting for it: requests go out
 * with a callback, and the answers move the state on. A command sets the state to Running and
 * starts polling; a poll that finds the machine stopped starts the reading of registers and
 * memory, and the last of those answers reports the stop. Requests are counted as they are asked
 * and answered, which lets a timer notice an emulator that has fallen silent. Any end of the
 * session passes through one function that stops the timers and reports the reason once.
 */
#include <core/debug/emulatorengine.h>

#include <core/emulator/emulatorconsole.h>

#include <QCoreApplication>
#include <QStringList>

namespace {

const QString kCpu = QStringLiteral("manager.machine.devices[\":maincpu\"]");
constexpr int kChunk = 0x8000; // two answer lines of 64 KB each
constexpr int kChunkTries = 3;
// How often the answer timeout is looked at.
constexpr int kWatchIntervalMs = 250;

// The registers as the emulator names them, in the order the answer lists them.
const QStringList& registerNames()
{
    // The order matters: the first nine are asked for on both CPUs, the last four on the H6309
    // alone, and readStop() matches answers to names by position.
    static const QStringList names{
        "PC", "S", "U", "X", "Y", "DP", "A", "B", "CC", "E", "F", "V", "MD"};
    return names;
}

} // namespace

EmulatorEngine::EmulatorEngine(EmulatorConsole& console, cpu::Cpu kind, const QString& name,
    std::function<void()> endEmulator, QObject* parent)
    : DebugEngine(parent), m_console(&console), m_kind(kind), m_name(name),
      m_endEmulator(std::move(endEmulator))
{
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &EmulatorEngine::poll);
    m_watchTimer.setInterval(kWatchIntervalMs);
    connect(&m_watchTimer, &QTimer::timeout, this, &EmulatorEngine::watch);
    connect(&console, &EmulatorConsole::closed, this,
        [this] { lost(tr("%1 has ended: the debugging session is over.").arg(m_name)); });
    // The console may be closed and then destroyed; lost() ignores whichever comes second.
    connect(&console, &QObject::destroyed, this,
        [this] { lost(tr("%1 has ended: the debugging session is over.").arg(m_name)); });
}

EmulatorEngine::~EmulatorEngine() = default;

void EmulatorEngine::setPollIntervalMs(int ms)
{
    m_pollTimer.setInterval(ms);
}

QString EmulatorEngine::pollExpression(const QString& cpu)
{
    return QStringLiteral("(function() local d = manager.machine.debugger d:command(\"print "
                          "totalcycles\") local l = d.consolelog return d.execution_state .. \" "
                          "\" .. ") +
        cpu + QStringLiteral(".state[\"PC\"].value .. \" \" .. (tonumber(l[#l], 16) or -1) end)()");
}

QString EmulatorEngine::registersExpression(const QString& cpu, bool h6309)
{
    QStringList names = registerNames();
    if (!h6309)
        names = names.mid(0, 9);
    // A register the emulator does not have answers "-", which keeps the later values in their
    // places.
    return QStringLiteral("(function() local s = ") + cpu +
        QStringLiteral(".state local t = {} for _, n in ipairs({\"") +
        names.join(QStringLiteral("\", \"")) +
        QStringLiteral("\"}) do local r = s[n] t[#t + 1] = r and tostring(r.value) or \"-\" end "
                       "return table.concat(t, \" \") end)()");
}

// Wraps a reply so that the request is counted from now until its answer. The answer is dropped
// when the engine has been deleted, and the inner reply is skipped once the session has ended. An
// empty reply is allowed for commands whose answer is merely counted.
EmulatorEngine::Reply EmulatorEngine::answered(Reply reply)
{
    asked();
    return [this, alive = QPointer<EmulatorEngine>(this), reply = std::move(reply)](
               std::optional<QString> value) {
        if (!alive)
            return;
        if (--m_outstanding > 0)
            m_waitingFor.start(); // the emulator answers: the next one gets its full time
        if (reply && !hasEnded())
            reply(std::move(value));
    };
}

void EmulatorEngine::asked()
{
    // Asking more while something is outstanding does not restart the clock, so frequent polls
    // cannot put off the timeout.
    if (m_outstanding++ == 0)
        m_waitingFor.start();
}

void EmulatorEngine::start()
{
    if (hasEnded() || !m_console)
        return;
    m_after = After::Run;
    // Both flags precede the calls below: breakpointsChanged() returns early without m_started,
    // and poll() does nothing unless the state is Running.
    m_starting = m_started = true;
    setState(State::Running);
    breakpointsChanged();
    m_watchTimer.start();
    m_pollTimer.start();
    poll();
}

void EmulatorEngine::breakpointsChanged()
{
    if (!m_console || hasEnded() || !m_started)
        return; // start() sets them
    // The whole set is sent anew on each change, so no address that was taken out stays behind in
    // the emulator.
    m_console->clearBreakpoints(answered({}));
    for (const quint16 address : breakpoints())
        m_console->setBreakpoint(address, answered({}));
}

// The common path of the commands that let the machine move. The state stays Running until a stop
// has been read completely, so a command given during that reading is ignored.
void EmulatorEngine::go(After after, const std::function<void(Reply)>& command)
{
    if (state() != State::Stopped || m_reading || !m_console)
        return;
    m_after = after;
    setState(State::Running);
    command(answered({}));
    m_pollTimer.start();
    poll();
}

void EmulatorEngine::resume()
{
    go(After::Run, [this](Reply r) { m_console->resume(std::move(r)); });
}

void EmulatorEngine::step()
{
    go(After::Step, [this](Reply r) { m_console->step(std::move(r)); });
}

void EmulatorEngine::stepOver()
{
    go(After::Step, [this](Reply r) { m_console->stepOver(std::move(r)); });
}

void EmulatorEngine::runTo(quint16 address)
{
    go(After::Run, [this, address](Reply r) { m_console->runTo(address, std::move(r)); });
}

void EmulatorEngine::pause()
{
    if (!isRunning() || !m_console)
        return;
    // A step in progress keeps its kind, so its stop is still reported as a step.
    if (m_after == After::Run)
        m_after = After::Pause;
    m_starting = false; // the stop asked for is no hold to let go
    m_console->pause(answered({}));
    poll();
}

void EmulatorEngine::poll()
{
    // At most one poll is outstanding, even when the timer fires faster than the emulator answers.
    if (!isRunning() || m_polling || m_reading || !m_console)
        return;
    m_polling = true;
    m_console->evaluate(pollExpression(kCpu), answered([this](std::optional<QString> value) {
        // Cleared before the answer is checked, since a bad answer would otherwise block all later
        // polls.
        m_polling = false;
        const QStringList parts = value ? value->split(u' ') : QStringList();
        if (parts.size() != 3 || !isRunning())
            return; // asked again at the next poll
        bool pcOk = false;
        const quint16 pc = quint16(parts[1].toUInt(&pcOk));
        bool cyclesOk = false;
        const qlonglong cycles = parts[2].toLongLong(&cyclesOk);
        // An unknown count leaves the last known cycles in place and just marks them as not known.
        m_knowsCycles = cyclesOk && cycles >= 0;
        if (m_knowsCycles)
            m_cycles = std::uint64_t(cycles);
        if (pcOk)
            m_registers.pc = pc;
        // While starting, a stop is taken for the debugger's initial hold unless PC is on a
        // breakpoint; that one is reported, so a breakpoint on the first instruction is not run
        // past.
        if (parts[0] == QLatin1String("run")) {
            m_starting = false;
        } else if (m_starting && !breakpoints().contains(m_registers.pc)) {
            // MAME's debugger holds the machine at its first instruction, and
            // a "go" given before the debugger is up is lost: it is let go
            // again until it is seen running.
            m_console->resume(answered({}));
            return;
        }
        if (parts[0] == QLatin1String("stop"))
            readStop();
        else
            emit progress(m_registers.pc, m_cycles);
    }));
}

// The CPU has stopped: its registers and all of memory are read, then the
// stop is reported.
void EmulatorEngine::readStop()
{
    m_starting = false;
    m_pollTimer.stop();
    m_reading = true;
    // One answer for the registers and 0x10000 / 0x8000 = 2 for memory make 3; whichever comes
    // last calls stopRead(), so their order does not matter.
    m_chunksLeft = 1 + 0x10000 / kChunk;
    const bool h6309 = m_kind == cpu::Cpu::H6309;
    m_console->evaluate(
        registersExpression(kCpu, h6309), answered([this](std::optional<QString> value) {
            const QStringList parts = value ? value->split(u' ') : QStringList();
            const QStringList& names = registerNames();
            // Starts from the values known so far, so a register without a readable answer keeps
            // its old value.
            sim::Registers r = m_registers;
            for (qsizetype i = 0; i < parts.size() && i < names.size(); ++i) {
                bool ok = false;
                const uint v = parts[i].toUInt(&ok);
                if (!ok)
                    continue;
                const QString& n = names[i];
                if (n == QLatin1String("PC"))
                    r.pc = quint16(v);
                else if (n == QLatin1String("S"))
                    r.s = quint16(v);
                else if (n == QLatin1String("U"))
                    r.u = quint16(v);
                else if (n == QLatin1String("X"))
                    r.x = quint16(v);
                else if (n == QLatin1String("Y"))
                    r.y = quint16(v);
                else if (n == QLatin1String("DP"))
                    r.dp = quint8(v);
                else if (n == QLatin1String("A"))
                    r.a = quint8(v);
                else if (n == QLatin1String("B"))
                    r.b = quint8(v);
                else if (n == QLatin1String("CC"))
                    r.cc = quint8(v);
                else if (n == QLatin1String("E"))
                    r.e = quint8(v);
                else if (n == QLatin1String("F"))
                    r.f = quint8(v);
                else if (n == QLatin1String("V"))
                    r.v = quint16(v);
                else if (n == QLatin1String("MD"))
                    r.md = quint8(v);
            }
            m_registers = r;
            // Counted down even when no value came, or the stop would never be reported.
            if (--m_chunksLeft == 0)
                stopRead();
        }));
    for (int at = 0; at < 0x10000; at += kChunk)
        readChunk(at, kChunkTries);
}

// One piece of memory for the stop; a garbled answer is asked again.
void EmulatorEngine::readChunk(int at, int tries)
{
    // The console answers with bytes here, which answered() cannot wrap, so its counting and its
    // checks are repeated by hand.
    asked();
    m_console->readMemory(quint16(at), kChunk,
        [this, at, tries, alive = QPointer<EmulatorEngine>(this)](std::optional<QByteArray> bytes) {
            if (!alive)
                return;
            if (--m_outstanding > 0)
                m_waitingFor.start();
            if (hasEnded())
                return;
            // A piece of the wrong size is asked for again without touching m_chunksLeft. After
            // the last try the piece keeps its earlier contents and the stop is still reported.
            if (bytes && bytes->size() == kChunk)
                m_memory.replace(at, kChunk, *bytes);
            else if (tries > 1 && m_console)
                return readChunk(at, tries - 1);
            if (--m_chunksLeft == 0)
                stopRead();
        });
}

void EmulatorEngine::stopRead()
{
    m_reading = false;
    const QString at = sim::hex4(m_registers.pc);
    sim::Stop stop;
    // The order decides the message: a step that lands on a breakpoint is reported as a step,
    // while a breakpoint goes before a pause.
    if (m_after == After::Step)
        stop.message = tr("Stepped to %1").arg(at);
    else if (breakpoints().contains(m_registers.pc))
        stop = {sim::StopReason::Breakpoint, tr("Breakpoint at %1").arg(at)};
    else if (m_after == After::Pause)
        stop.message = tr("Paused at %1").arg(at);
    else
        stop.message = tr("Stopped at %1").arg(at);
    // Reset before the report, because a slot may give the next command at once and set it again.
    m_after = After::Nothing;
    reportStop(stop);
}

void EmulatorEngine::writeMemory(quint16 address, const QByteArray& bytes)
{
    if (state() != State::Stopped || m_reading || !m_console || bytes.isEmpty())
        return;
    QStringList values;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        values << QString::number(quint8(bytes[i]));
        // The local copy is changed at once, so memory() shows the new bytes without another read.
        // Addresses wrap as in the Lua loop below: two bytes at 0xFFFF go to 0xFFFF and 0x0000.
        m_memory[quint16(address + i)] = bytes[i];
    }
    m_console->evaluate(QStringLiteral("(function() local s = ") + kCpu +
            QStringLiteral(".spaces[\"program\"] local b = {") + values.join(u',') +
            QStringLiteral("} for i = 1, #b do s:write_u8((") + QString::number(address) +
            QStringLiteral(" + i - 1) & 0xFFFF, b[i]) end end)()"),
        answered({}));
}

void EmulatorEngine::watch()
{
    // The clock restarts with each answer that leaves others open, so this measures the silence
    // and not the age of one request.
    if (m_outstanding > 0 && m_waitingFor.elapsed() > m_answerTimeoutMs) {
        const QString why = tr("%1 has not answered the debugger for %2 seconds: it was ended.")
                                .arg(m_name)
                                .arg(m_answerTimeoutMs / 1000.0);
        // Reported before the emulator is closed, so that the timeout is the reason given; the
        // closing that follows finds the session already ended.
        lost(why);
        endEmulatorLater();
    }
}

// Not from inside whatever is on the stack now (the emulator's end may delete
// the process and the console), and done even when this engine goes first;
// but not once the console is gone: that emulator has ended already, and
// whatever runs now is another session's.
void EmulatorEngine::endEmulatorLater()
{
    // Taking the function out of the member makes sure it is run at most once.
    std::function<void()> end = std::exchange(m_endEmulator, {});
    if (!end || !m_console)
        return;
    QObject* context = QCoreApplication::instance();
    // Without an application object there is nothing to post to, so the emulator is ended
    // directly.
    if (!context) {
        end();
        return;
    }
    QTimer::singleShot(0, context, [console = m_console, end = std::move(end)] {
        if (console)
            end();
    });
}

void EmulatorEngine::lost(const QString& why)
{
    if (hasEnded())
        return;
    m_pollTimer.stop();
    m_watchTimer.stop();
    reportEnd(why);
}

void EmulatorEngine::end()
{
    if (hasEnded())
        return;
    // A machine held by its debugger would not get to its exit.
    if (m_console) {
        // Breakpoints are cleared before the resume, or the machine could stop again ahead of the
        // exit. These requests are not counted, as lost() stops the timer that watches for
        // answers.
        m_console->clearBreakpoints();
        m_console->resume();
        m_console->evaluate(QStringLiteral("manager.machine:exit()"), {});
    }
    lost(tr("The debugging session was ended: %1 is closed.").arg(m_name));
    endEmulatorLater();
}
