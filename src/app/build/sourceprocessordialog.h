#pragma once
#include <QDialog>
#include <QHash>
#include <core/build/assemblerprofile.h>
#include <core/settings/dialogcontrols.h>

class FileDialogs;
class Host;
class LeftPanelModel;
class QCheckBox;
class QLineEdit;
class QPushButton;
struct ProgramState;

// Control ids of the Configure Source Processor dialog (dialog 53).
namespace SourceProcessorId {
enum : int {
    Ok = 1,
    Cancel = 2,
    ProgramPath = 5,
    PickProgram = 6,
    ListingOn = 8,
    ListingOff = 9,
    SymbolsOn = 10,
    SymbolsOff = 11,
    DebugOn = 14,
    QuietOn = 16,
    QuietOff = 17,
    MultiOrigin = 19,
    OneOrigin = 20,
    Contiguous = 21,
    Rom4k = 22,
    Rom8k = 23,
    Rom16k = 24,
    Rom32k = 25,
    Rom64k = 26,
    Rom128k = 27,
    Rom256k = 28,
    SRecord = 29,
    DebugMode = 30,
    ReportErrorsSwitch = 31,
    Title = 32,
    ReportErrors = 33,
    CommandLine = 40,
    Os9Module = 41,
};
}

// "Configure " + the profile's name: edits one assembler profile's program,
// title, command template and switch texts, and the two switches of owner 53
// (debug mode, report errors) through the settings rows. OK rewrites the
// profile's "zephraconfig.ini" and the slot; Cancel stores nothing.
class SourceProcessorDialog : public QDialog, public DialogControls {
    Q_OBJECT
public:
    SourceProcessorDialog(
        ProgramState& state, int slot, FileDialogs& dialogs, Host& host, QWidget* parent = nullptr);
    ~SourceProcessorDialog() override;

    // Cmd::ConfigureAssembler: edits the profile selected in the left panel (profile 1
    // while the empty entry or nothing is selected). Returns 1 after OK, 2
    // after Cancel, and 2 without opening when there is no profile at all.
    static int configure(ProgramState& state, const LeftPanelModel& panel, FileDialogs& dialogs,
        Host& host, QWidget* parent = nullptr);
    // The slot the dialog edits for a left panel selection.
    static int slotForSelection(int selection) { return selection > 0 ? selection : 1; }

    QLineEdit* edit(int id) const { return m_edits.value(id); }
    QCheckBox* checkBox(int id) const;
    QPushButton* button(int id) const;

    bool isChecked(int controlId) const override;
    void setChecked(int controlId, bool checked) override;
    QString text(int controlId) const override;
    void setText(int controlId, const QString& text) override;

    // What the edit fields say when a double quote is typed.
    static QString quoteRefusedText()
    {
        return QStringLiteral("A double quote cannot be kept in the profile file.");
    }

private:
    void pickProgram();
    void store();
    void addTooltips();

    ProgramState& m_state;
    int m_slot;
    FileDialogs& m_dialogs;
    Host& m_host;
    QHash<int, QLineEdit*> m_edits;
    QCheckBox* m_debugMode;
    QCheckBox* m_reportErrors;
    QPushButton* m_pick;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
