#pragma once
#include <QString>

// The system's "open" action: documents open in the program the desktop
// associates with them, programs start on their own. Neither is waited for;
// the result only says whether the start itself succeeded.
class ShellLauncher {
public:
    virtual ~ShellLauncher() = default;
    virtual bool openDocument(const QString& path, const QString& workingFolder) = 0;
    virtual bool startProgram(const QString& program, const QString& workingFolder) = 0;
};
