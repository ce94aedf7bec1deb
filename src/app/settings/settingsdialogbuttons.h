#pragma once
#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

// The object name of a settings dialog's control: "control" and its id, the
// name by which the control is found, as its row in the settings table
// addresses it by the id.
QString settingsControlName(int id);

// A settings dialog's OK (control 1, the default button) and Cancel
// (control 2), right-aligned in one row for the dialog to place.
struct SettingsDialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* row;
};
SettingsDialogButtons makeSettingsDialogButtons(QDialog* dialog);
