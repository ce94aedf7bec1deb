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
    void openFromBrowser(const QString& path);

    SubsystemContext& m_context;
};
