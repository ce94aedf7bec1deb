#pragma once
#include <core/settings/dialogcontrols.h>
#include <core/settings/dialogregistry.h>
#include <core/settings/settings.h>

// The generic operations that show settings in a dialog's controls and take
// them back, each acting on the settings table's rows owned by `dialogId`.
// PutRows and GetRows leave the number rows out; the dialogs that show
// numbers call the number operations themselves.

void PutTextRows(const Settings& settings, int dialogId, DialogControls& controls);
void PutNumberRows(const Settings& settings, int dialogId, DialogControls& controls);
void PutSwitchRows(const Settings& settings, int dialogId, DialogControls& controls);
void PutChoiceRows(const Settings& settings, int dialogId, DialogControls& controls);
void PutRows(const Settings& settings, int dialogId, DialogControls& controls);

void GetTextRows(Settings& settings, int dialogId, const DialogControls& controls);
void GetNumberRows(Settings& settings, int dialogId, const DialogControls& controls);
void GetSwitchRows(Settings& settings, int dialogId, const DialogControls& controls);
void GetChoiceRows(Settings& settings, int dialogId, const DialogControls& controls);
void GetRows(Settings& settings, int dialogId, const DialogControls& controls);

// The same through the registry: nothing happens (and the result is false)
// when no dialog is open under `dialogId`.
bool PutTextRows(const Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool PutNumberRows(const Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool PutSwitchRows(const Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool PutChoiceRows(const Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool PutRows(const Settings& settings, const DialogRegistry& dialogs, int dialogId);

bool GetTextRows(Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool GetNumberRows(Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool GetSwitchRows(Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool GetChoiceRows(Settings& settings, const DialogRegistry& dialogs, int dialogId);
bool GetRows(Settings& settings, const DialogRegistry& dialogs, int dialogId);
