#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <core/disks/diskcommands.h>
#include <core/disks/outsidenames.h>
#include <core/emulator/emulator.h>
#include <core/emulator/emulatorini.h>
#include <core/emulator/emulatormedia.h>
#include <core/emulator/emulatorpaths.h>
#include <core/host/host.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/settingfolder.h>
#include <core/shell/commandline.h>
#include <core/shell/programstate.h>
#include <core/text/keyvaluetokens.h>

namespace {

constexpr char kLaunchFailure[] =
    "\rCould not launch the 'messgui.exe' program.\rIs the path to this file correct?\r"
    "Do you have the latest version from https://www.mamedev.org/?\r";

// How often the windows of a starting emulator are looked for again while
// the grace period runs: it may not show one yet when the close comes.
constexpr int kRetryMs = 100;
// How often a window that was asked to close is asked again.
constexpr int kRepeatMs = 1000;
// How much of the emulator's own output is kept: its last words say why it
// gave up (MAME names every missing ROM file).
constexpr qsizetype kKeptOutput = 16384;
// How long the emulator may take to list a machine's media; one that takes longer is
// started without the answer rather than keep the user waiting.
constexpr int kListMediaMs = 3000;

} // namespace

Emulator::Emulator(
    ProgramState& state, LeftPanelModel& panel, Host& host, std::unique_ptr<WindowCloser> closer)
    : m_state(state), m_panel(panel), m_host(host), m_closer(std::move(closer))
{
}

Emulator::~Emulator()
{
    // The process is ended with this object: what it says then is for no one.
    if (m_process)
        m_process->disconnect();
}

void Emulator::keepOutput()
{
    keepOutput(m_process->readAll());
    if (m_process->processChannelMode() == QProcess::SeparateChannels)
        keepOutput(m_process->readAllStandardError());
}

void Emulator::keepOutput(const QByteArray& bytes)
{
    m_output += bytes;
    if (m_output.size() > kKeptOutput)
        m_output.remove(0, m_output.size() - kKeptOutput);
}

void Emulator::reportFailedEnd(int exitCode, bool crashed)
{
    if (m_stopping || (exitCode == 0 && !crashed))
        return;
    keepOutput();
    QByteArray text = crashed
        ? QByteArray("\rThe emulator crashed.\r")
        : "\rThe emulator ended with exit code " + QByteArray::number(exitCode) + ".\r";
    if (!m_output.isEmpty()) {
        text += "It said:\r" + m_output;
        if (!m_output.endsWith('\n') && !m_output.endsWith('\r'))
            text += '\r';
    }
    m_output.clear();
    m_host.print(text);
}

bool Emulator::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 Emulator::processId() const
{
    return isRunning() ? m_process->processId() : 0;
}

void Emulator::stopEmulator()
{
    if (!isRunning())
        return;
    m_stopping = true;
    const qint64 pid = m_process->processId();
    QDeadlineTimer grace(m_gracePeriodMs);
    QDeadlineTimer signalAt(m_gracePeriodMs / 2);
    QDeadlineTimer nextRequest(0);
    bool asked = false;
    bool signalled = false;
    while (!grace.hasExpired()) {
        if (nextRequest.hasExpired()) {
            const int windows = m_closer ? m_closer->requestClose(pid) : 0;
            asked = asked || windows > 0;
            // A window that was asked is asked again a while later: MAME
            // lets a close request pass while it is still starting up.
            nextRequest.setRemainingTime(windows > 0 ? kRepeatMs : kRetryMs);
        }
        // With no window to ask by half the grace period, the termination
        // signal is the only polite request left.
        if (!asked && !signalled && signalAt.hasExpired()) {
            m_process->terminate();
            signalled = true;
        }
        if (m_process->waitForFinished(int(qMin<qint64>(kRetryMs, grace.remainingTime()))))
            break;
        if (m_waitPoll && m_waitPoll())
            break;
    }
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(-1);
        m_killed = true;
        m_endedCleanly = false;
        m_host.print("\rThe emulator did not close when asked, so it was ended.\r");
    } else {
        m_endedCleanly = m_process->exitStatus() == QProcess::NormalExit;
    }
    m_stopping = false;
}

void Emulator::configureEmulatorIni()
{
    ::configureEmulatorIni(settingFolder(emulatorIniFolder(m_state.settings, m_separator),
                               m_state.tools.program_folder),
        m_state.settings.mess_defaultsys, m_host, m_separator);
}

EmulatorCommand Emulator::command(bool mounted, const BuildResults& results) const
{
    return composeCommand(mounted, results, nullptr);
}

EmulatorCommand Emulator::command(const EmulatorRun& run, const BuildResults& results) const
{
    return composeCommand(true, results, &run);
}

int Emulator::mountedDrive(
    int diskIndex, const BuildResults& results, std::optional<int> drives) const
{
    // Only the disks a mounted start gives the emulator count, in the order it gets them.
    const QStringList disks = m_panel.items(LeftPanelId::DiskNames);
    if (!results.disks_made || diskIndex < 0 || diskIndex >= disks.size())
        return -1;
    const auto mountable = [](const QString& disk) {
        return !disk.isEmpty() && outsideNameFault(disk).isEmpty();
    };
    if (!mountable(disks[diskIndex]))
        return -1;
    int drive = 0;
    for (int i = 0; i < diskIndex; ++i)
        drive += mountable(disks[i]) ? 1 : 0;
    return drives && drive >= *drives ? -1 : drive;
}

EmulatorCommand Emulator::composeCommand(
    bool mounted, const BuildResults& results, const EmulatorRun* run, bool debug) const
{
    EmulatorLaunchInput input;
    input.debug = debug;
    if (run) {
        input.cartridge = run->cartridge;
        input.autoboot_command = run->autoboot_command;
        input.autoboot_delay = run->autoboot_delay;
    }
    input.system = m_state.settings.mess_defaultsys;
    input.mounted = mounted;
    input.disks_made = results.disks_made;
    input.last_output = results.last_output;
    input.project_folder = m_state.project.folder;
    const std::optional<DiskImager> imager = chooseImager(m_panel, m_state);
    const QString imagerName = imager ? imager->name : QString();
    // A disk name that leads out of the Disks folder would let the emulated
    // machine write to a file outside the project: such disks are not mounted.
    for (const QString& disk : m_panel.items(LeftPanelId::DiskNames))
        if (!disk.isEmpty() && outsideNameFault(disk).isEmpty())
            input.disk_images << diskImageName(disk, imagerName, m_separator);
    if (m_floppyDrives && input.disk_images.size() > *m_floppyDrives)
        input.disk_images = input.disk_images.mid(0, *m_floppyDrives);
    return makeEmulatorCommand(m_state.settings, input, m_separator);
}

std::optional<int> Emulator::askFloppyDrives(const QString& folder) const
{
    // A machine's drives do not change while the program runs: it is asked once per emulator,
    // system and custom options, so that only the first start waits for the answer.
    const QString key = m_state.settings.mess_backend_pathname + u'\n' +
        m_state.settings.mess_defaultsys + u'\n' + m_state.settings.mess_cmd_options;
    if (const auto known = m_driveCounts.find(key); known != m_driveCounts.end())
        return *known;
    const std::optional<int> drives = listFloppyDrives(folder);
    m_driveCounts.insert(key, drives);
    return drives;
}

std::optional<int> Emulator::listFloppyDrives(const QString& folder) const
{
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    if (QFileInfo(folder).isDir())
        query.setWorkingDirectory(folder);
    // The custom options may add drives (MAME's "-ext" slot options), so the
    // machine is asked for as it will be started.
    query.start(m_state.settings.mess_backend_pathname,
        QStringList{m_state.settings.mess_defaultsys} +
            splitCommandLine(m_state.settings.mess_cmd_options) +
            QStringList{QStringLiteral("-listmedia")});
    query.closeWriteChannel();
    if (!query.waitForFinished(kListMediaMs)) {
        query.kill();
        query.waitForFinished(-1);
        return std::nullopt;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return std::nullopt;
    return floppyDriveCount(query.readAllStandardOutput());
}

void Emulator::launchEmulator(bool mounted)
{
    launchEmulator(mounted, m_state.build_results);
}

void Emulator::launchEmulator(bool mounted, const BuildResults& results)
{
    launch(mounted, results);
}

void Emulator::runInEmulator(
    EmulatorRunInput component, int diskIndex, const BuildResults& results, bool debug)
{
    launch(true, results, &component, diskIndex, debug);
}

void Emulator::launch(bool mounted, const BuildResults& results, EmulatorRunInput* component,
    int diskIndex, bool debug)
{
    stopEmulator();
    m_host.print("\rLaunching emulator ...\r");
    const QString& system = m_state.settings.mess_defaultsys;
    if (!isPlainSystemName(system)) {
        m_host.print("\r'" + fileBytesOfText(system) +
            "' is not an emulator system name; the emulator was not started.\r");
        return;
    }
    const QString folder = emulatorFolder(m_state.settings.mess_backend_pathname, m_separator);
    // MAME will not start at all on a "-flopN" the machine lacks: disks
    // past its drives are left off, and the readout names them.
    m_floppyDrives.reset();
    std::optional<EmulatorRun> run;
    if (component) {
        component->drive = -1;
        run = planEmulatorRun(*component);
    }
    // A cartridge is mounted instead of the disks.
    const bool disksMounted = mounted && results.disks_made && !(run && !run->cartridge.isEmpty());
    if (disksMounted) {
        for (const QString& disk : m_panel.items(LeftPanelId::DiskNames))
            if (!disk.isEmpty())
                checkOutsideName(m_host, QStringLiteral("disk name"), disk);
        QStringList disks;
        for (const QString& disk : m_panel.items(LeftPanelId::DiskNames))
            if (!disk.isEmpty() && outsideNameFault(disk).isEmpty())
                disks << disk;
        if (!disks.isEmpty())
            m_floppyDrives = askFloppyDrives(folder);
        if (m_floppyDrives)
            for (qsizetype i = *m_floppyDrives; i < disks.size(); ++i)
                m_host.print("\r'" + fileBytesOfText(disks[i]) + "' is not mounted: the " +
                    fileBytesOfText(system) + " has " +
                    (*m_floppyDrives == 0 ? QByteArray("no floppy drive")
                                          : QByteArray::number(*m_floppyDrives) +
                                (*m_floppyDrives == 1 ? " floppy drive" : " floppy drives")) +
                    ".\r");
    }
    if (run && run->kind != EmulatorRunKind::Cartridge) {
        component->drive = mountedDrive(diskIndex, results, m_floppyDrives);
        run = planEmulatorRun(*component);
        if (!run->note.isEmpty())
            m_host.print("\r" + fileBytesOfText(run->note) + "\r");
    }
    debug = debug && !m_detached;
    const EmulatorCommand cmd = composeCommand(mounted, results, run ? &*run : nullptr, debug);
    m_floppyDrives.reset();
    m_host.print(fileBytesOfText(cmd.line) + "\r");

    m_console.reset();
    if (m_process)
        m_process->disconnect();
    m_process = std::make_unique<QProcess>();
    m_endedCleanly = false;
    m_killed = false;
    m_output.clear();
    // The emulator shows its own window. What it prints is read and kept, so
    // that when it gives up on its own (MAME without the machine's ROMs ends
    // at once) the readout can say why rather than show nothing at all.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    if (debug) {
        // The console reads what the emulator prints; the tail is kept from there.
        // Its error output is kept apart: written from other threads, it would
        // land inside the console's long answer lines.
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_console = std::make_unique<EmulatorConsole>();
        m_console->attach(m_process.get());
        QObject::connect(m_console.get(), &EmulatorConsole::received,
            [this](const QByteArray& bytes) { keepOutput(bytes); });
        QObject::connect(m_process.get(), &QProcess::readyReadStandardError,
            [this] { keepOutput(m_process->readAllStandardError()); });
    } else {
        QObject::connect(m_process.get(), &QProcess::readyRead, [this] { keepOutput(); });
    }
    QObject::connect(
        m_process.get(), &QProcess::finished, [this](int exitCode, QProcess::ExitStatus status) {
            reportFailedEnd(exitCode, status == QProcess::CrashExit);
        });
    if (QFileInfo(folder).isDir())
        m_process->setWorkingDirectory(folder);
    if (m_detached) {
        m_process->setProgram(cmd.program);
        m_process->setArguments(cmd.arguments);
        // Left to run on its own, it must not keep the starter's output open: a headless
        // build piped into another program would not end until the emulator did.
        m_process->setStandardInputFile(QProcess::nullDevice());
        m_process->setStandardOutputFile(QProcess::nullDevice());
        m_process->setStandardErrorFile(QProcess::nullDevice());
        const bool started = m_process->startDetached();
        m_process.reset();
        if (!started)
            m_host.print(kLaunchFailure);
        return;
    }
    m_process->start(cmd.program, cmd.arguments);
    if (m_process->waitForStarted()) {
        // A debugged emulator takes its console's requests on its standard input. Its debugger
        // holds the machine at the start: it is let run, to load and start the program.
        if (m_console) {
            m_console->resume();
            if (m_debugStarted)
                m_debugStarted(*m_console);
        } else
            m_process->closeWriteChannel();
    } else {
        m_console.reset();
        m_process.reset();
        m_host.print(kLaunchFailure);
    }
}
