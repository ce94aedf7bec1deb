#pragma once
// zephra --run PROJECT.zph [--component NAME] [--cycles N] [--dump ADDRESS:LENGTH]
// [--screen] [--keys TEXT] [--load ADDRESS] [--home DIR]: builds the project as
// Build All does (never starting the emulator), loads one component's output
// into the simulator and runs it from its exec address until it returns to its
// caller, reaches SWI, the cycle limit or an error. Prints the stop reason, the
// registers, the memory dump and the text screen.

#include <core/sim/machine.h>

#include <QString>
#include <QStringList>

#include <optional>

namespace RunExit {
enum : int { Finished = 0, Failed = 1, NotBuilt = 2 };
}

struct HeadlessRunOptions {
    QString projectFile;
    QString home;
    QString component; // empty: the first assembled component
    quint64 cycles = 100'000'000;
    std::optional<std::pair<quint16, int>> dump;
    bool screen = false;
    QByteArray keys;
    std::optional<quint16> load; // where a raw image goes
    // Said on standard error before the run: numbers that are likely meant otherwise.
    QStringList warnings;
};

bool isRunRequest(int argc, const char* const* argv);

// Parses the arguments after the program name; nothing, with the fault, when
// they do not make a run request.
std::optional<HeadlessRunOptions> parseRunArguments(const QStringList& arguments, QString* fault);

// A number as written on the command line: $FF00, 0xFF00 and FF00h are hex,
// anything else decimal.
std::optional<quint64> parseRunNumber(const QString& text);

// The report of a finished run, as printed.
QString runReport(
    const sim::Machine& machine, const sim::Stop& stop, const HeadlessRunOptions& options);

int runHeadlessRun(const QStringList& arguments, const QString& homeFromEnvironment);
