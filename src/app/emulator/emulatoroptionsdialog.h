#pragma once
#include <QDialog>
#include <QHash>
#include <core/settings/dialogcontrols.h>

class FileDialogs;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ProgramState;

// Control ids of the M.E.S.S. Options dialog (dialog 65).
namespace EmulatorOptionsId {
enum : int {
    Ok = 1,
    Cancel = 2,
    EmulatorProgram = 6,
    PickEmulator = 7,
    ImageTool = 8,
    PickImageTool = 9,
    NoScanlines = 11,
    Scanlines75 = 13,
    CustomOptions = 14,
    Scanlines50 = 16,
    Scanlines25 = 18,
    IniFolder = 20,
    RunCommand = 21,
    RunDelay = 22,
};
}

// "M.E.S.S. Options": the emulator and disk imaging programs, the custom
// command options, the folder of the emulator's per-system configuration
// files and the display effect, all settings rows of owner 65. OK stores
// them; Cancel stores nothing, except that a program picked with a browse
// button is taken at once. No field takes a double quote, which the settings
// file cannot keep. The open project's own load command and delay of Run in
// Emulator are edited here too and kept in the project file (they take
// quotes: Disk BASIC's commands hold them); without a project they are off.
class EmulatorOptionsDialog : public QDialog, public DialogControls {
    Q_OBJECT
public:
    EmulatorOptionsDialog(ProgramState& state, FileDialogs& dialogs, QWidget* parent = nullptr);
    ~EmulatorOptionsDialog() override;

    // Cmd::EmulatorOptions: runs the dialog; 1 after OK, 2 after Cancel.
    static int run(ProgramState& state, FileDialogs& dialogs, QWidget* parent = nullptr);

    // What the edit fields say when a double quote is typed.
    static QString quoteRefusedText()
    {
        return QStringLiteral("A double quote cannot be kept in the settings file.");
    }

    QLineEdit* edit(int id) const { return m_edits.value(id); }
    QRadioButton* radio(int id) const { return m_radios.value(id); }
    QPushButton* button(int id) const { return m_buttons.value(id); }

    bool isChecked(int controlId) const override;
    void setChecked(int controlId, bool checked) override;
    QString text(int controlId) const override;
    void setText(int controlId, const QString& text) override;

private:
    void pick(int editId);

    ProgramState& m_state;
    FileDialogs& m_dialogs;
    QHash<int, QLineEdit*> m_edits;
    QHash<int, QRadioButton*> m_radios;
    QHash<int, QPushButton*> m_buttons;
};
