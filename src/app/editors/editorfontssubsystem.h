#pragma once
#include "editors/editorfonts.h"
#include "settings/fontrole.h"
#include "shell/subsystem.h"

// The Options menu's editor fonts, and "Change Font" in a window's own menu,
// which chooses the font of the window's kind.
class EditorFontsSubsystem final : public Subsystem {
public:
    explicit EditorFontsSubsystem(SubsystemContext& context);

private:
    void chooseFont(FontRole role);

    SubsystemContext& m_context;
    FontDialogChooser m_dialog;
};
