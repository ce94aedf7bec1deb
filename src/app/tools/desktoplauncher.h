#pragma once
#include <core/shell/shelllauncher.h>

// Opens documents with the desktop's own program for them and starts
// programs detached, in their working folder.
class DesktopLauncher : public ShellLauncher {
public:
    bool openDocument(const QString& path, const QString& workingFolder) override;
    bool startProgram(const QString& program, const QString& workingFolder) override;
};
