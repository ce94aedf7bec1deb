/*
 * Builds a dialog of folder rows from one table and ties each edit to the settings by its control
 * id. The constructor makes the widgets, registers them in the shared program state, then fills
 * them with putRows; OK copies the edits back with getRows before it accepts. A browse button
 * hands its row's edit id and hint to browse, which asks the FolderBrowser and changes the edit
 * alone, so a picked folder reaches the settings only through OK.
 */
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <app/settings/folderbrowser.h>
#include <app/settings/pathsdialog.h>
#include <app/settings/settingsdialogbuttons.h>
#include <app/shell/framewindow.h>
#include <core/settings/settingsrows.h>
#include <core/shell/programstate.h>

namespace {

struct FolderRow {
    const char* label;
    int edit;
    int button;
    const char* hint;
};

// The order here is the order on screen, whatever the ids: Templates, with 7 and 8, comes last.
constexpr FolderRow kFolderRows[] = {
    {"Projects folder:", 5, 6, "Root folder where your Corvel projects are"},
    // Its sibling rows all browse; this one does too rather than sit idle.
    {"Assemblers folder:", 20, 21, "Folder where your assembler profiles are"},
    {"Libraries folder:", 9, 10, "Folder where your Corvel libraries are"},
    {"Snippets folder:", 11, 12, "Folder where your source code snippets are"},
    {"Tools folder:", 13, 14, "Folder where your Corvel tools are"},
    {"Media folder:", 15, 16, "Folder to media (audio, bitmaps, icons, etc.)"},
    {"Help folder:", 17, 18, "Folder where your Corvel related help files are"},
    {"Templates folder:", 7, 8, "Folder where your Project templates are"},
};

// A folder setting holds 511 characters.
constexpr int kFolderLength = 511;

} // namespace

PathsDialog::PathsDialog(ProgramState& state, FolderBrowser& browser, QWidget* owner)
    : QDialog(owner), m_state(state), m_browser(browser)
{
    setWindowTitle(QStringLiteral("Paths and Folders"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setAppIcons(this);

    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int line = 0;
    for (const FolderRow& row : kFolderRows) {
        auto* label = new QLabel(QString::fromLatin1(row.label), this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(settingsControlName(row.edit));
        edit->setMinimumWidth(320);
        label->setBuddy(edit);
        m_controls.addEdit(row.edit, edit);
        auto* button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(settingsControlName(row.button));
        button->setFixedWidth(28);
        // A QDialog's push buttons are auto-default, so a focused browse button would otherwise
        // take Enter away from OK.
        button->setAutoDefault(false);
        m_browseButtons << button;
        // Copied for the lambda, which runs long after the loop's locals are gone.
        const int editId = row.edit;
        const QString hint = QString::fromLatin1(row.hint);
        connect(
            button, &QPushButton::clicked, this, [this, editId, hint] { browse(editId, hint); });
        grid->addWidget(label, line, 0);
        grid->addWidget(edit, line, 1);
        grid->addWidget(button, line, 2);
        ++line;
    }
    column->addLayout(grid);

    const SettingsDialogButtons buttons = makeSettingsDialogButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    column->addLayout(buttons.row);

    connect(m_ok, &QPushButton::clicked, this, [this] {
        getRows(m_state.settings, m_state.dialogs, kDialogId);
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The controls must be registered before putRows, which is given only the state's dialogs and
    // the id to reach them by.
    m_state.dialogs.add(kDialogId, &m_controls);
    putRows(m_state.settings, m_state.dialogs, kDialogId);
}

PathsDialog::~PathsDialog()
{
    // m_controls dies with this dialog, so its pointer must not stay behind in the program state.
    m_state.dialogs.remove(kDialogId, &m_controls);
}

QPushButton* PathsDialog::browseButton(int id) const
{
    // Matches the name given in the constructor, so the id is the button's (6 for Projects), not
    // the edit's (5).
    for (QPushButton* button : m_browseButtons)
        if (button->objectName() == settingsControlName(id))
            return button;
    return nullptr;
}

void PathsDialog::browse(int editId, const QString& hint)
{
    QLineEdit* edit = m_controls.edit(editId);
    // Only this copy is cut: from a text of 600 characters the browser is given the first 511.
    QString folder = edit->text().left(kFolderLength);
    // Cancelled, the edit keeps its text whole, however long.
    if (m_browser.browseForFolder(hint, QStringLiteral("Zephra IDE"), folder, this))
        edit->setText(folder);
}
