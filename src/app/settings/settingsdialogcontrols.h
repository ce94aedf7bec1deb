#pragma once
#include <QHash>
#include <core/settings/dialogcontrols.h>

class QCheckBox;
class QLineEdit;

// The check boxes and edits of a settings dialog by control id, as the
// settings table's row operations address them.
class SettingsDialogControls : public DialogControls {
public:
    void addCheckBox(int id, QCheckBox* box) { m_boxes.insert(id, box); }
    void addEdit(int id, QLineEdit* edit) { m_edits.insert(id, edit); }
    QCheckBox* checkBox(int id) const { return m_boxes.value(id); }
    QLineEdit* edit(int id) const { return m_edits.value(id); }

    bool isChecked(int controlId) const override;
    void setChecked(int controlId, bool checked) override;
    QString text(int controlId) const override;
    void setText(int controlId, const QString& text) override;

private:
    QHash<int, QCheckBox*> m_boxes;
    QHash<int, QLineEdit*> m_edits;
};
