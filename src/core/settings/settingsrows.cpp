#include <core/settings/settingsrows.h>
#include <core/settings/settingstable.h>
#include <core/text/capacity.h>
#include <core/text/keyvaluetokens.h>

namespace {

template <class F> void forRows(int dialogId, SettingKind kind, F&& action)
{
    for (const SettingRow& row : settingRows())
        if (row.dialog == dialogId && row.kind == kind)
            action(row);
}

} // namespace

void PutTextRows(const Settings& settings, int dialogId, DialogControls& controls)
{
    forRows(dialogId, SettingKind::Text,
        [&](const SettingRow& row) { controls.setText(row.control, settings.*row.text); });
}

void PutNumberRows(const Settings& settings, int dialogId, DialogControls& controls)
{
    forRows(dialogId, SettingKind::Number, [&](const SettingRow& row) {
        controls.setText(row.control, QString::number(settings.*row.number));
    });
}

void PutSwitchRows(const Settings& settings, int dialogId, DialogControls& controls)
{
    forRows(dialogId, SettingKind::Switch,
        [&](const SettingRow& row) { controls.setChecked(row.control, settings.*row.flag); });
}

void PutChoiceRows(const Settings& settings, int dialogId, DialogControls& controls)
{
    forRows(dialogId, SettingKind::Choice, [&](const SettingRow& chosen) {
        if (!(settings.*chosen.flag))
            return;
        // Only the group's own radio buttons are cleared: the id range of a
        // group also spans other controls (the emulator options edit 14 lies
        // inside the scanline group 11-18).
        forRows(dialogId, SettingKind::Choice, [&](const SettingRow& member) {
            if (member.groupFirst == chosen.groupFirst && member.groupLast == chosen.groupLast)
                controls.setChecked(member.control, member.control == chosen.control);
        });
    });
}

void PutRows(const Settings& settings, int dialogId, DialogControls& controls)
{
    PutTextRows(settings, dialogId, controls);
    PutChoiceRows(settings, dialogId, controls);
    PutSwitchRows(settings, dialogId, controls);
}

void GetTextRows(Settings& settings, int dialogId, const DialogControls& controls)
{
    forRows(dialogId, SettingKind::Text, [&](const SettingRow& row) {
        settings.*row.text = cutToCapacity(controls.text(row.control), row.capacity);
    });
}

void GetNumberRows(Settings& settings, int dialogId, const DialogControls& controls)
{
    forRows(dialogId, SettingKind::Number, [&](const SettingRow& row) {
        // Blanks typed around a number are forgiven; anything else that is
        // not a number reads as 0, which the dialogs then replace by their default.
        settings.*row.number = parseUnsigned32(controls.text(row.control).trimmed()).value_or(0);
    });
}

void GetSwitchRows(Settings& settings, int dialogId, const DialogControls& controls)
{
    forRows(dialogId, SettingKind::Switch,
        [&](const SettingRow& row) { settings.*row.flag = controls.isChecked(row.control); });
}

void GetChoiceRows(Settings& settings, int dialogId, const DialogControls& controls)
{
    forRows(dialogId, SettingKind::Choice,
        [&](const SettingRow& row) { settings.*row.flag = controls.isChecked(row.control); });
}

void GetRows(Settings& settings, int dialogId, const DialogControls& controls)
{
    GetTextRows(settings, dialogId, controls);
    GetChoiceRows(settings, dialogId, controls);
    GetSwitchRows(settings, dialogId, controls);
}

namespace {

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

bool PutTextRows(const Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { PutTextRows(s, id, c); });
}

bool PutNumberRows(const Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { PutNumberRows(s, id, c); });
}

bool PutSwitchRows(const Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { PutSwitchRows(s, id, c); });
}

bool PutChoiceRows(const Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { PutChoiceRows(s, id, c); });
}

bool PutRows(const Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { PutRows(s, id, c); });
}

bool GetTextRows(Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { GetTextRows(s, id, c); });
}

bool GetNumberRows(Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { GetNumberRows(s, id, c); });
}

bool GetSwitchRows(Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { GetSwitchRows(s, id, c); });
}

bool GetChoiceRows(Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { GetChoiceRows(s, id, c); });
}

bool GetRows(Settings& s, const DialogRegistry& d, int id)
{
    return withDialog(d, id, [&](DialogControls& c) { GetRows(s, id, c); });
}
