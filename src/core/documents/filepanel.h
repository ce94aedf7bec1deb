#pragma once

class Host;
class LeftPanelModel;
struct ProgramState;

// The two transfers between the current document state (with the project's
// disk values and the emulator system) and the left panel. Each runs guarded:
// a fault stops it where it occurs, shows its problem text through `host` and
// makes it return false; the steps done before stay done.

// Shows the current document state in the left panel. Unless it is a
// component's of the open project, the document controls are shown empty
// and grayed instead (LeftPanelModel::showsComponent).
bool updateFilePanel(ProgramState& state, LeftPanelModel& panel, Host& host);

// Takes the left panel's contents into the current document state; the
// document's values only while the panel shows a component's.
bool readLeftPanel(ProgramState& state, const LeftPanelModel& panel, Host& host);
