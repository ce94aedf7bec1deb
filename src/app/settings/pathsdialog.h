#pragma once
#include <QDialog>
#include <app/settings/settingsdialogcontrols.h>

class FolderBrowser;
class QPushButton;
struct ProgramState;

// Paths and Folders (dialog 58): one edit and one "..." browse button per
// folder setting. OK takes the folders back into the settings (they reach
// the settings file at its next write); Cancel changes nothing.
class PathsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 58;

    PathsDialog(ProgramState& state, FolderBrowser& browser, QWidget* owner);
    ~PathsDialog() override;

    const SettingsDialogControls& controls() const { return m_controls; }
    // The "..." button of a row, by its control id.
    QPushButton* browseButton(int id) const;
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void browse(int editId, const QString& hint);

    ProgramState& m_state;
    FolderBrowser& m_browser;
    SettingsDialogControls m_controls;
    QList<QPushButton*> m_browseButtons;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
