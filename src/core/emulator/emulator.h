#pragma once
#include "emulator/emulatorcommand.h"
#include "platform/windowcloser.h"
#include <QDir>
#include <QString>
#include <memory>

class Host;
class LeftPanelModel;
class QProcess;
struct ProgramState;

// The emulator as the program runs it: one process at a time, started with
// the current emulator system and, on request, the project's disks or last
// output mounted, and closed again. Only the process this object started is
// ever closed; an emulator the user started by hand is left alone.
class Emulator {
public:
    // How long a closed emulator is given to end before it is killed.
    static constexpr int kDefaultGracePeriodMs = 5000;

    Emulator(ProgramState& state, LeftPanelModel& panel, Host& host,
        std::unique_ptr<WindowCloser> closer = makePlatformWindowCloser());
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // The results of the last build of this run, used for mounting: whether
    // it made the disks, and the output file it assembled last.
    void setBuildResults(bool disksMade, const QString& lastOutput);
    bool disksMade() const { return m_disksMade; }
    QString lastOutput() const { return m_lastOutput; }

    void setGracePeriodMs(int ms) { m_gracePeriodMs = ms; }
    int gracePeriodMs() const { return m_gracePeriodMs; }
    // The path separator of composed paths and command lines.
    void setSeparator(QChar separator) { m_separator = separator; }

    // Closes the emulator this object started, if it still runs: its windows
    // get the close request (a process that shows none yet the termination
    // signal); one that has not ended after the grace period is killed.
    void StopEmulator();
    // Comments out the remembered media in the current system's
    // configuration file (see ConfigureEmulatorIni in emulatorini.h).
    void ConfigureEmulatorIni();
    // Stops a running emulator and starts a new one with the command line of
    // the current state, printed into the readout first.
    void LaunchEmulator(bool mounted);

    // The command line LaunchEmulator would start now.
    EmulatorCommand command(bool mounted) const;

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
    bool m_disksMade = false;
    QString m_lastOutput;
    bool m_endedCleanly = false;
    bool m_killed = false;
};

// The disk image file of a disk name, relative to the project folder:
// "Disks" + separator + name, with ".dsk" added for imgtool and decb and
// ".os9" for os9 when the name holds no period.
QString emulatorDiskImageName(
    const QString& diskName, int imagerIndex, QChar separator = QDir::separator());
