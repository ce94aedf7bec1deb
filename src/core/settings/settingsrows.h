#pragma once
#include <core/settings/dialogcontrols.h>
#include <core/settings/dialogregistry.h>
#include <core/settings/settings.h>

// The generic operations that show settings in a dialog's controls and take
// them back, each acting on the settings table's rows owned by `dialogId`.
// putRows and getRows leave the number rows out; the dialogs that show
// numbers call the number operations themselves.

void putTextRows(const Settings& settings, int dialogId, DialogControls& controls);
void putNumberRows(const Settings& settings, int dialogId, DialogControls& controls);
void putSwitchRows(const Settings& settings, int dialogId, DialogControls& controls);
void putChoiceRows(const Settings& settings, int dialogId, DialogControls& controls);
void putRows(const Settings& settings, int dialogId, DialogControls& controls);

void getTextRows(Settings& settings, int dialogId, const DialogControls& controls);
void getNumberRows(Settings& settings, int dialogId, const DialogControls& controls);
void getSwitchRows(Settings& settings, int dialogId, const DialogControls& controls);
void getChoiceRows(Settings& settings, int dialogId, const DialogControls& controls);
void getRows(Settings& settings, int dialogId, const DialogControls& controls);

// The same through the registry: nothing happens (and the result is false)
// when no dialog is open under `dialogId`.
bool putTextRows(const Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool putNumberRows(const Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool putSwitchRows(const Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool putChoiceRows(const Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool putRows(const Settings& settings, const DialogRegistry& dialogs, int dialogId);

bool getTextRows(Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool getNumberRows(Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool getSwitchRows(Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool getChoiceRows(Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool getRows(Settings& settings, const DialogRegistry& dialogs, int dialogId);
