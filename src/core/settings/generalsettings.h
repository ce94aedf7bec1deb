#pragma once
#include <cstdint>

struct Settings;
class DialogControls;

// The rules of the General Settings dialog that do not depend on widgets.

// The entries of the Timed Project Backups list; an entry's position is the
// backup_timer value it stands for.
constexpr const char* kBackupTimerEntries[] = {"off", "3 minutes", "10 minutes", "30 minutes"};

// The tab width controls count from 4 to 16.
constexpr int kMinTabWidth = 4;
constexpr int kMaxTabWidth = 16;
constexpr uint32_t kFallbackTabWidth = 8;

// A tab width outside the range, or one that was not a number (read as 0),
// becomes the fallback width.
uint32_t acceptedTabWidth(uint32_t width);

// Shows the dialog's switches, texts and the two tab widths.
void fillGeneralSettings(const Settings& settings, DialogControls& controls);

// What OK takes back: the backup period from the list's selection (-1: none,
// leaving it as it was), then the texts, switches and tab widths.
void takeGeneralSettings(Settings& settings, const DialogControls& controls, int backupSelection);
