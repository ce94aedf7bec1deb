/*
 * Copies settings to dialog controls and back, driven by the settings table instead of by code for
 * each control. Every transfer walks the rows of one dialog and one kind, and reaches the setting
 * through the member pointer in its row. The first set of functions works on controls the caller
 * already has; the second looks the dialog up by its id, then calls the first, and returns false
 * when the dialog is not found.
 */
#include <core/settings/settingsrows.h>
#include <core/settings/settingstable.h>
#include <core/text/capacity.h>
#include <core/text/keyvaluetokens.h>

namespace {

// Calls the action in table order for the rows that match both dialog and kind. The kind filter
// matters: it decides which of a row's member pointers the action may use.
template <class F> void forRows(int dialogId, SettingKind kind, F&& action)
{
    for (const SettingRow& row : settingRows())
        if (row.dialog == dialogId && row.kind == kind)
            action(row);
}

} // namespace

void putTextRows(const Settings& settings, int dialogId, DialogControls& controls)
{
    forRows(dialogId, SettingKind::Text,
        [&](const SettingRow& row) { controls.setText(row.control, settings.*row.text); });
}

void putNumberRows(const Settings& settings, int dialogId, DialogControls& controls)
{
    forRows(dialogId, SettingKind::Number, [&](const SettingRow& row) {
        controls.setText(row.control, QString::number(settings.*row.number));
    });
}

void putSwitchRows(const Settings& settings, int dialogId, DialogControls& controls)
{
    forRows(dialogId, SettingKind::Switch,
        [&](const SettingRow& row) { controls.setChecked(row.control, settings.*row.flag); });
}

// Only a row whose flag is set acts: it checks its own button and clears the others of its group.
// A group with no flag set therefore keeps the state its buttons had, and if two flags of a group
// are set, the later row wins.
void putChoiceRows(const Settings& settings, int dialogId, DialogControls& controls)
{
    forRows(dialogId, SettingKind::Choice, [&](const SettingRow& chosen) {
        if (!(settings.*chosen.flag))
            return;
        // Only the group's own radio buttons are cleared: the id range of a
        // group also spans other controls (the emulator options edit 14 lies
        // inside the scanline group 11-18).
        forRows(dialogId, SettingKind::Choice, [&](const SettingRow& member) {
            // Both ends of the range must match, since together they identify the group.
            if (member.groupFirst == chosen.groupFirst && member.groupLast == chosen.groupLast)
                controls.setChecked(member.control, member.control == chosen.control);
        });
    });
}

// Number rows are not included; a dialog that has them must call putNumberRows as well.
void putRows(const Settings& settings, int dialogId, DialogControls& controls)
{
    putTextRows(settings, dialogId, controls);
    putChoiceRows(settings, dialogId, controls);
    putSwitchRows(settings, dialogId, controls);
}

void getTextRows(Settings& settings, int dialogId, const DialogControls& controls)
{
    forRows(dialogId, SettingKind::Text, [&](const SettingRow& row) {
        // Typed text is cut to the row's capacity here, whereas the settings file's reader refuses
        // a value that is too long.
        settings.*row.text = cutToCapacity(controls.text(row.control), row.capacity);
    });
}

// The setting is overwritten even by bad input, so the caller has to put a 0 right afterwards, as
// takeGeneralSettings does for the tab widths.
void getNumberRows(Settings& settings, int dialogId, const DialogControls& controls)
{
    forRows(dialogId, SettingKind::Number, [&](const SettingRow& row) {
        // Blanks typed around a number are forgiven; anything else that is
        // not a number reads as 0, which the dialogs then replace by their default.
        settings.*row.number = parseUnsigned32(controls.text(row.control).trimmed()).value_or(0);
    });
}

void getSwitchRows(Settings& settings, int dialogId, const DialogControls& controls)
{
    forRows(dialogId, SettingKind::Switch,
        [&](const SettingRow& row) { settings.*row.flag = controls.isChecked(row.control); });
}

void getChoiceRows(Settings& settings, int dialogId, const DialogControls& controls)
{
    // Each flag is read from its own button. Nothing here enforces that just one of a group is
    // set; that rests on the controls.
    forRows(dialogId, SettingKind::Choice,
        [&](const SettingRow& row) { settings.*row.flag = controls.isChecked(row.control); });
}

// Leaves number rows out, as putRows does, so number settings keep their values.
void getRows(Settings& settings, int dialogId, const DialogControls& controls)
{
    getTextRows(settings, dialogId, controls);
    getChoiceRows(settings, dialogId, controls);
    getSwitchRows(settings, dialogId, controls);
}

namespace {

// A dialog that is not found means the operation never runs, so neither settings nor controls are
// touched.
template <class Operation>
bool withDialog(const DialogRegistry& dialogs, int dialogId, Operation&& operation)
{
    DialogControls* controls = dialogs.find(dialogId);
    if (!controls)
        return false;
    operation(*controls);
    return true;
}

} // namespace

bool putTextRows(const Settings& s, const DialogRegistry& d, int id)
{
    // The inner call passes controls as its last argument, which selects the overload above and
    // not this function again.
    return withDialog(d, id, [&](DialogControls& c) { putTextRows(s, id, c); });
}

bool putNumberRows(const Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { putNumberRows(s, id, c); });
}

bool putSwitchRows(const Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { putSwitchRows(s, id, c); });
}

bool putChoiceRows(const Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { putChoiceRows(s, id, c); });
}

bool putRows(const Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { putRows(s, id, c); });
}

bool getTextRows(Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { getTextRows(s, id, c); });
}

bool getNumberRows(Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { getNumberRows(s, id, c); });
}

bool getSwitchRows(Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { getSwitchRows(s, id, c); });
}

bool getChoiceRows(Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { getChoiceRows(s, id, c); });
}

bool getRows(Settings& s, const DialogRegistry& d, int id)
{
    // On false the settings are unchanged, so the caller can go on with the values it had.
    return withDialog(d, id, [&](DialogControls& c) { getRows(s, id, c); });
}
