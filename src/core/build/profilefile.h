#pragma once
#include <QByteArray>
#include <QDir>
#include <QString>
#include <core/build/assemblerprofile.h>

// Writing an assembler profile back into its "zephraconfig.ini", as the
// Configure dialog does, and the rules of the values it edits.

// The profile file's bytes: the 25 lines of the dialog's values in their
// fixed order (key, TAB, the value in double quotes, CR LF), then the
// build's error pattern when the profile has one, which the dialog does not
// show but must not lose. The linker keys are not written.
QByteArray profileFileBytes(const AssemblerProfile& profile);

// Replaces "zephraconfig.ini" in the profile's folder through the safe save
// (a failed write leaves the old file as it was), or creates it for a folder
// that had none. A file name that is a link leading out of the folder is
// left alone. False, with the reason in `reason`, when it could not be
// written.
bool writeProfileFile(const AssemblerProfile& profile, QString* reason = nullptr);

// The program path the dialog stores for a chosen program: relative to the
// profile folder when the program lies inside it, else the path as chosen.
// Both are given and returned with `separator`.
QString programPathInProfile(
    const QString& chosenPath, const QString& profileFolder, QChar separator = QDir::separator());

// The module: the file-name part of a program path (after its last "\" or "/").
QString moduleOfProgramPath(const QString& programPath);

// A value the profile file cannot hold: its writer quotes every value and
// its reader ends a value at the next double quote.
inline bool fitsProfileFile(const QString& value)
{
    return !value.contains(QLatin1Char('"'));
}
