#pragma once
#include <app/shell/subsystem.h>
#include <core/editors/searchstate.h>

// Find and Find and Replace, from the menu, the keys and the windows' own
// menus: each opens a modeless dialog on the active document. The texts and
// options are shared by every dialog.
class FindSubsystem final : public Subsystem {
public:
    // What the subsystem works with; the references outlive it.
    struct Context {
        CommandDispatcher& dispatcher;
        DocumentManager& documents;
        FrameWindow& frame;
        Host& host;
    };
    explicit FindSubsystem(const Context& context);

private:
    SearchState m_search;
};
