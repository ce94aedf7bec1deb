#pragma once
#include <QDialog>
#include <app/settings/settingsdialogcontrols.h>
#include <functional>

class QComboBox;
class QPushButton;
class UpDownEdit;
struct ProgramState;

// General Settings (dialog 59). It shows the settings through the settings
// table while open; OK takes them back, holds the tab widths to their range
// and calls `applied` (tab strip, editor windows, settings file); Cancel
// changes nothing.
class GeneralSettingsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 59;
    // The controls without a settings row.
    static constexpr int kBackupList = 6;
    static constexpr int kEditorTabUpDown = 8;
    static constexpr int kCompilerEdit = 12;
    static constexpr int kPrinterTabUpDown = 18;

    GeneralSettingsDialog(ProgramState& state, std::function<void()> applied, QWidget* owner);
    ~GeneralSettingsDialog() override;

    const SettingsDialogControls& controls() const { return m_controls; }
    QComboBox* backupList() const { return m_backup; }
    UpDownEdit* upDown(int id) const;
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void takeSettings();

    ProgramState& m_state;
    std::function<void()> m_applied;
    SettingsDialogControls m_controls;
    QComboBox* m_backup = nullptr;
    UpDownEdit* m_editorTab = nullptr;
    UpDownEdit* m_printerTab = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
