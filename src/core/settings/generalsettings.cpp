/*
 * Moves the General Settings dialog's values between the settings and its controls, through the
 * shared row functions, and corrects the tab widths on the way back.
 */
#include <core/settings/generalsettings.h>
#include <core/settings/settingsrows.h>
#include <core/settings/settingstable.h>

uint32_t acceptedTabWidth(uint32_t width)
{
    return width < uint32_t(kMinTabWidth) || width > uint32_t(kMaxTabWidth) ? kFallbackTabWidth
                                                                            : width;
}

void fillGeneralSettings(const Settings& settings, DialogControls& controls)
{
    putSwitchRows(settings, kGeneralSettingsDialog, controls);
    putTextRows(settings, kGeneralSettingsDialog, controls);
    putNumberRows(settings, kGeneralSettingsDialog, controls);
}

void takeGeneralSettings(Settings& settings, const DialogControls& controls, int backupSelection)
{
    // A selection of -1 cast to unsigned would become 4294967295, so it must not reach the
    // setting.
    if (backupSelection >= 0)
        settings.backup_timer = uint32_t(backupSelection);
    getTextRows(settings, kGeneralSettingsDialog, controls);
    getSwitchRows(settings, kGeneralSettingsDialog, controls);
    getNumberRows(settings, kGeneralSettingsDialog, controls);
    // Must follow getNumberRows, which stores 0 for text that is no number; the 0 becomes 8 here,
    // as would 3 or 17.
    settings.editor_tabwidth = acceptedTabWidth(settings.editor_tabwidth);
    settings.printer_tabwidth = acceptedTabWidth(settings.printer_tabwidth);
}
