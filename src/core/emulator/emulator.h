#pragma once
#include <QDir>
#include <QHash>
#include <QString>
#include <core/build/buildemulator.h>
#include <core/emulator/emulatorcommand.h>
#include <core/emulator/emulatorconsole.h>
#include <core/emulator/emulatorrun.h>
#include <core/platform/windowcloser.h>
#include <functional>
#include <memory>
#include <optional>

class Host;
class LeftPanelModel;
class QProcess;
struct ProgramState;

// The emulator as the program runs it: one process at a time, started with
// the current emulator system and, on request, the project's disks or last
// output mounted, and closed again. Only the process this object started is
// ever closed; an emulator the user started by hand is left alone.
class Emulator : public BuildEmulator {
public:
    // How long a closed emulator is given to end before it is killed.
    static constexpr int kDefaultGracePeriodMs = 5000;

    Emulator(ProgramState& state, LeftPanelModel& panel, Host& host,
        std::unique_ptr<WindowCloser> closer = makePlatformWindowCloser());
    ~Emulator() override;
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void setGracePeriodMs(int ms) { m_gracePeriodMs = ms; }
    // Called again and again while a closed emulator is waited for (at
    // least every tenth of a second), so that the windows keep repainting;
    // it answers whether to stop waiting and end the emulator at once.
    void setWaitPoll(std::function<bool()> poll) { m_waitPoll = std::move(poll); }
    // A front end that ends right after a build (the headless build) starts
    // the emulator on its own: it then runs on after this program has ended,
    // and this object neither waits for it nor stops it.
    void setDetached(bool detached) { m_detached = detached; }
    int gracePeriodMs() const { return m_gracePeriodMs; }
    // The path separator of composed paths and command lines.
    void setSeparator(QChar separator) { m_separator = separator; }

    // Closes the emulator this object started, if it still runs: its windows
    // get the close request (a process that shows none yet the termination
    // signal); one that has not ended after the grace period is killed, and
    // the readout says so.
    void stopEmulator() override;
    // Comments out the remembered media in the current system's
    // configuration file (see configureEmulatorIni in emulatorini.h).
    void configureEmulatorIni() override;
    // Stops a running emulator and starts a new one with the command line of
    // the current state, printed into the readout first; mounted, it gets
    // what the last build of this run made.
    void launchEmulator(bool mounted);
    void launchEmulator(bool mounted, const BuildResults& results) override;

    // Run in Emulator: starts the emulator mounted as launchEmulator(true)
    // does and has it run one component's output (see planEmulatorRun): the
    // drive is that of the component's disk, entry `diskIndex` of the
    // virtual disk names list. Why nothing is typed is said in the readout.
    // With `debug` the emulator runs under its debugger, and console()
    // speaks to it until it ends.
    void runInEmulator(
        EmulatorRunInput component, int diskIndex, const BuildResults& results, bool debug = false);
    // The Lua console of an emulator started to debug, while it runs; null otherwise.
    EmulatorConsole* console() const { return isRunning() ? m_console.get() : nullptr; }
    // Called when an emulator started to debug runs, with its console: the
    // debugger takes it from there.
    void setDebugStarted(std::function<void(EmulatorConsole&)> started)
    {
        m_debugStarted = std::move(started);
    }

    // The command line launchEmulator would start now.
    EmulatorCommand command(bool mounted, const BuildResults& results) const;
    // The command line of a run, `run` as planEmulatorRun made it.
    EmulatorCommand command(const EmulatorRun& run, const BuildResults& results) const;
    // The Disk BASIC drive (0 for the first) the disk at `diskIndex` of the
    // virtual disk names list is mounted in after the build of `results`, or
    // -1 when it is not mounted; `drives` is how many the machine has, when known.
    int mountedDrive(
        int diskIndex, const BuildResults& results, std::optional<int> drives = {}) const;

    bool isRunning() const;
    qint64 processId() const; // 0 when none runs
    // How the last started emulator ended: false while it runs or when it was killed.
    bool endedCleanly() const { return m_endedCleanly; }
    bool wasKilled() const { return m_killed; }

private:
    ProgramState& m_state;
    LeftPanelModel& m_panel;
    Host& m_host;
    std::unique_ptr<WindowCloser> m_closer;
    std::unique_ptr<QProcess> m_process;
    QChar m_separator = QDir::separator();
    int m_gracePeriodMs = kDefaultGracePeriodMs;
    std::function<bool()> m_waitPoll;
    std::function<void(EmulatorConsole&)> m_debugStarted;
    bool m_endedCleanly = false;
    bool m_killed = false;
    bool m_detached = false;
    // The end of what the running emulator printed, for the readout when it
    // ends on its own with a failure; and whether this program is ending it.
    QByteArray m_output;
    bool m_stopping = false;
    // How many disks the next command line mounts at most; none: every one.
    std::optional<int> m_floppyDrives;

    std::optional<int> askFloppyDrives(const QString& folder) const;
    std::optional<int> listFloppyDrives(const QString& folder) const;
    mutable QHash<QString, std::optional<int>> m_driveCounts;

    void launch(bool mounted, const BuildResults& results, EmulatorRunInput* component = nullptr,
        int diskIndex = -1, bool debug = false);
    void keepOutput(const QByteArray& bytes);
    std::unique_ptr<EmulatorConsole> m_console;
    EmulatorCommand composeCommand(bool mounted, const BuildResults& results,
        const EmulatorRun* run, bool debug = false) const;
    void keepOutput();
    void reportFailedEnd(int exitCode, bool crashed);
};
