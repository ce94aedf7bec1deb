#pragma once
#include "shell/subsystem.h"
#include <QString>

// The File menu (new, open, save, save as, save all, close file, exit), the
// Project menu's component commands, which are only enabled while a project
// is open, and the files double-clicked in the right panel's file browser.
class FilesSubsystem final : public Subsystem {
public:
    explicit FilesSubsystem(SubsystemContext& context);

    void updateCommandState() override;

private:
    // `asBytes`: in the hex editor, whatever the file is.
    void openFromBrowser(const QString& path, bool asBytes = false);

    SubsystemContext& m_context;
};
