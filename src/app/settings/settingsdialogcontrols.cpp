/*
 * Reads and writes a settings dialog's widgets by control id. An id with no registered widget
 * reads as unchecked or as empty text, and a write to it does nothing.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <app/settings/settingsdialogcontrols.h>

bool SettingsDialogControls::isChecked(int controlId) const
{
    // The lookup gives nullptr for an id never added.
    const QCheckBox* box = checkBox(controlId);
    return box && box->isChecked();
}

void SettingsDialogControls::setChecked(int controlId, bool checked)
{
    if (QCheckBox* box = checkBox(controlId))
        box->setChecked(checked);
}

QString SettingsDialogControls::text(int controlId) const
{
    const QLineEdit* e = edit(controlId);
    return e ? e->text() : QString();
}

void SettingsDialogControls::setText(int controlId, const QString& text)
{
    if (QLineEdit* e = edit(controlId)) {
        e->setText(text);
        // A long path shows from its start, as the user reads it.
        e->setCursorPosition(0);
    }
}
