/*
 * Builds the settings window in code and moves values between it and the program's settings. Each
 * check box and edit is entered in one control set under a numeric id; that set is then registered
 * with the program state, and filling and taking back both reach it there by dialog id. The backup
 * list stays outside the set, so its index travels separately. OK takes the values and runs the
 * callback before the dialog closes, and the destructor withdraws the registration.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <app/settings/generalsettingsdialog.h>
#include <app/settings/settingsdialogbuttons.h>
#include <app/settings/updownedit.h>
#include <app/shell/framewindow.h>
#include <core/settings/generalsettings.h>
#include <core/settings/settingstable.h>
#include <core/shell/programstate.h>

GeneralSettingsDialog::GeneralSettingsDialog(
    ProgramState& state, std::function<void()> applied, QWidget* owner)
    : QDialog(owner), m_state(state), m_applied(std::move(applied))
{
    setWindowTitle(QStringLiteral("General Settings"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setAppIcons(this);

    // The id is used twice: for the object name and as the key in the control set. A control left
    // out of the set could not be found by id when the settings are filled in or taken back.
    const auto checkBox = [this](int id, const char* label, QWidget* parent) {
        auto* box = new QCheckBox(QString::fromLatin1(label), parent);
        box->setObjectName(settingsControlName(id));
        m_controls.addCheckBox(id, box);
        return box;
    };
    const auto lineEdit = [this](int id, QWidget* parent) {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(settingsControlName(id));
        m_controls.addEdit(id, edit);
        return edit;
    };
    // One widget carries two ids: the inner edit is entered in the control set, while the up-down
    // around it only gets a name and is reached through upDown().
    const auto tabWidth = [this](int editId, int upDownId, QWidget* parent) {
        auto* upDown = new UpDownEdit(kMinTabWidth, kMaxTabWidth, parent);
        upDown->setObjectName(settingsControlName(upDownId));
        upDown->edit()->setObjectName(settingsControlName(editId));
        m_controls.addEdit(editId, upDown->edit());
        return upDown;
    };

    auto* general = new QGroupBox(QStringLiteral("General"), this);
    auto* generalColumn = new QVBoxLayout(general);
    generalColumn->addWidget(checkBox(5, "Load Greeting Files On Start", general));
    generalColumn->addWidget(checkBox(19, "Colored Tabs", general));
    auto* backupRow = new QHBoxLayout;
    m_backup = new QComboBox(general);
    m_backup->setObjectName(settingsControlName(kBackupList));
    // The order of the entries matters: a stored backup_timer of 2 selects the third entry,
    // because the value is used directly as the list index.
    for (const char* entry : kBackupTimerEntries)
        m_backup->addItem(QString::fromLatin1(entry));
    auto* backupLabel = new QLabel(QStringLiteral("Timed Project Backups"), general);
    backupLabel->setBuddy(m_backup);
    backupRow->addWidget(m_backup);
    backupRow->addWidget(backupLabel, 1);
    generalColumn->addLayout(backupRow);

    auto* editor = new QGroupBox(QStringLiteral("Editor Preferences"), this);
    auto* editorColumn = new QVBoxLayout(editor);
    auto* editorTabRow = new QHBoxLayout;
    m_editorTab = tabWidth(7, kEditorTabUpDown, editor);
    editorTabRow->addWidget(m_editorTab);
    editorTabRow->addWidget(new QLabel(QStringLiteral("Tab Width"), editor), 1);
    editorColumn->addLayout(editorTabRow);
    editorColumn->addWidget(checkBox(9, "Auto Indent", editor));
    editorColumn->addWidget(checkBox(10, "Multi-row tabs", editor));
    // Disabled but still in the control set; setEnabled returns nothing, so the next line gets the
    // box back by its id.
    checkBox(15, "Automatic Start/End Bookmarks", editor)->setEnabled(false);
    editorColumn->addWidget(m_controls.checkBox(15));

    auto* printer = new QGroupBox(QStringLiteral("Printer Preferences"), this);
    printer->setObjectName(settingsControlName(16));
    auto* printerRow = new QHBoxLayout(printer);
    m_printerTab = tabWidth(17, kPrinterTabUpDown, printer);
    printerRow->addWidget(m_printerTab);
    printerRow->addWidget(new QLabel(QStringLiteral("Tab Width"), printer), 1);

    auto* types = new QGroupBox(QStringLiteral("File Types"), this);
    auto* typesForm = new QFormLayout(types);
    typesForm->addRow(QStringLiteral("Assembler"), lineEdit(11, types));
    // This edit has a fixed text, set here because its id has no settings row, and is disabled so
    // that nobody types over it.
    QLineEdit* compiler = lineEdit(kCompilerEdit, types);
    compiler->setText(QStringLiteral(".c .h .cpp"));
    compiler->setEnabled(false);
    typesForm->addRow(QStringLiteral("Compiler"), compiler);
    typesForm->addRow(QStringLiteral("Binary"), lineEdit(13, types));
    typesForm->addRow(QStringLiteral("Text"), lineEdit(14, types));

    // Where the link test sends its packet: a setting like any other.
    auto* serial = new QGroupBox(QStringLiteral("Serial Link"), this);
    auto* serialForm = new QFormLayout(serial);
    serialForm->addRow(QStringLiteral("Port"), lineEdit(20, serial));

    const SettingsDialogButtons buttons = makeSettingsDialogButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;

    auto* grid = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(general);
    left->addWidget(editor);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(printer);
    right->addWidget(types);
    right->addWidget(serial);
    right->addStretch();
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addLayout(buttons.row, 1, 0, 1, 2);

    // The settings are taken first, so whoever waits for the dialog's result finds them already
    // changed.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        takeSettings();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Must come before the fill, which looks the set up by dialog id and dereferences the result,
    // and after the controls above have been entered.
    m_state.dialogs.add(kDialogId, &m_controls);
    fillGeneralSettings(m_state.settings, *m_state.dialogs.find(kDialogId));
    // A stored period outside the list selects nothing, and OK then keeps it.
    m_backup->setCurrentIndex(m_state.settings.backup_timer < std::size(kBackupTimerEntries)
            ? int(m_state.settings.backup_timer)
            : -1);
}

GeneralSettingsDialog::~GeneralSettingsDialog()
{
    // Members are destroyed after this body, so the program state lets go of the set while it
    // still exists and keeps no dangling pointer.
    m_state.dialogs.remove(kDialogId, &m_controls);
}

// Knows only the up-down ids: 8 gives the editor's, 18 the printer's, and 7, the id of the edit
// inside, gives null.
UpDownEdit* GeneralSettingsDialog::upDown(int id) const
{
    return id == kEditorTabUpDown ? m_editorTab : id == kPrinterTabUpDown ? m_printerTab : nullptr;
}

void GeneralSettingsDialog::takeSettings()
{
    // The index is -1 when nothing is selected in the backup list.
    takeGeneralSettings(
        m_state.settings, *m_state.dialogs.find(kDialogId), m_backup->currentIndex());
    // Runs after the settings have changed, so the callback sees the new values. It may be empty,
    // and calling an empty std::function would throw.
    if (m_applied)
        m_applied();
}
