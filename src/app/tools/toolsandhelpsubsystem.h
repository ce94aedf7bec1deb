#pragma once
#include <app/shell/subsystem.h>
#include <core/shell/colourchooser.h>
#include <memory>

class ShellLauncher;

// The Tools and Help menus: outside tools and help documents started
// without waiting, the two colour choosers and the About box.
class ToolsAndHelpSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandDispatcher& dispatcher;
        FrameWindow& frame;
        Host& host;
        ProgramState& state;
    };
    explicit ToolsAndHelpSubsystem(const Context& context);
    ~ToolsAndHelpSubsystem() override;

    // Opens or starts what a Tools or Help command names.
    void launch(int command);
    void chooseColour();
    void choosePalette();
    void about();

    const ColourChooserState& colourState() const { return m_colours; }
    // Tests answer the colour dialog themselves.
    void setColourDialog(ColourDialog* dialog) { m_colourDialog = dialog; }

private:
    Context m_context;
    std::unique_ptr<ShellLauncher> m_launcher;
    std::unique_ptr<ColourDialog> m_systemColourDialog;
    ColourDialog* m_colourDialog;
    ColourChooserState m_colours;
};
