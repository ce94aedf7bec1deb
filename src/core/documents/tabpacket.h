#pragma once

class DocumentTabs;
class Host;
struct ProgramState;

// The two copies between the current document state and a tab's record.
// Both return false, changing nothing, for a tab that does not exist or has no
// record. A value too long for the field it goes into stops the copy there
// (earlier fields keep their new values, later ones their old), shows the
// operation's problem text through `host` and returns false.

// Copies the current document state and the per-document switches into the
// record of tab `tab`.
bool setTabPacket(ProgramState& state, DocumentTabs& tabs, Host& host, int tab);

// Loads the text of tab `tab` into the current tab text, even when it has no
// record, then copies the record into the current document state and the
// per-document switches and looks up the CPU option for its target CPU.
bool getTabPacket(ProgramState& state, const DocumentTabs& tabs, Host& host, int tab);
