#pragma once
#include "editors/searchstate.h"
#include "shell/subsystem.h"

// Find and Find and Replace, from the menu, the keys and the windows' own
// menus: each opens a modeless dialog on the active document. The texts and
// options are shared by every dialog.
class FindSubsystem final : public Subsystem {
public:
    explicit FindSubsystem(SubsystemContext& context);

private:
    SearchState m_search;
};
