#pragma once
#include <app/editors/editorfonts.h>
#include <app/shell/subsystem.h>
#include <core/settings/fontrole.h>

struct Settings;

// The Options menu's editor fonts, and "Change Font" in a window's own menu,
// which chooses the font of the window's kind.
class EditorFontsSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandDispatcher& dispatcher;
        FontSet& fonts;
        FrameWindow& frame;
        Shell& shell;
        Settings& settings;
    };
    explicit EditorFontsSubsystem(const Context& context);

private:
    void chooseFont(FontRole role);

    Context m_context;
    FontDialogChooser m_dialog;
};
