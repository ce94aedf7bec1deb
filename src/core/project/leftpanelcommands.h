#pragma once

class DocumentTabs;
class LeftPanelModel;
struct ProgramState;

// The frame command a left panel button sends, or 0 for the buttons the panel
// handles itself ("+", "-", "X").
int leftPanelButtonCommand(int controlId);

// "+" adds the typed disk name, or "disk1" and "disk2" when nothing is typed;
// "-" removes the selected disk name; "X" empties the list. A document names
// its destination disk by its place in the list: when "-" removes a disk,
// the documents of `tabs` whose disks come after it keep their disks.
void leftPanelButton(
    ProgramState& state, LeftPanelModel& panel, int controlId, DocumentTabs* tabs = nullptr);

// What the panel does itself when the user picks an entry: the imaging program
// decides whether a disk type can be chosen (only imgtool knows disk types);
// the system list shows the system's short name.
void leftPanelSelectionChanged(LeftPanelModel& panel, int controlId, int index);
