#include <core/settings/generalsettings.h>
#include <core/settings/settingsrows.h>
#include <core/settings/settingstable.h>

uint32_t acceptedTabWidth(uint32_t width)
{
    return width < uint32_t(kMinTabWidth) || width > uint32_t(kMaxTabWidth) ? kFallbackTabWidth
                                                                            : width;
}

void FillGeneralSettings(const Settings& settings, DialogControls& controls)
{
    PutSwitchRows(settings, kGeneralSettingsDialog, controls);
    PutTextRows(settings, kGeneralSettingsDialog, controls);
    PutNumberRows(settings, kGeneralSettingsDialog, controls);
}

void TakeGeneralSettings(Settings& settings, const DialogControls& controls, int backupSelection)
{
    if (backupSelection >= 0)
        settings.backup_timer = uint32_t(backupSelection);
    GetTextRows(settings, kGeneralSettingsDialog, controls);
    GetSwitchRows(settings, kGeneralSettingsDialog, controls);
    GetNumberRows(settings, kGeneralSettingsDialog, controls);
    settings.editor_tabwidth = acceptedTabWidth(settings.editor_tabwidth);
    settings.printer_tabwidth = acceptedTabWidth(settings.printer_tabwidth);
}
