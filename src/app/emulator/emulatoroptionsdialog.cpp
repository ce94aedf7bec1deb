/*
 * Builds the options dialog and moves its values between the controls, the settings and the open
 * project. The constructor files each control under its id, registers the dialog in the program
 * state and only then has the settings rows put into the fields; OK has the rows read back the
 * same way. The load command and delay bypass the rows: they are copied straight from the project
 * and, on OK, straight back. A browse button writes its setting at once, without waiting for OK.
 */
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValidator>
#include <app/emulator/emulatoroptionsdialog.h>
#include <app/files/filedialogs.h>
#include <app/shell/framewindow.h>
#include <core/emulator/emulatorrun.h>
#include <core/settings/inifile.h>
#include <core/settings/settingsrows.h>
#include <core/settings/settingstable.h>
#include <core/shell/programstate.h>

namespace Id = EmulatorOptionsId;

namespace {

// The program each browse button looks for, as its filter names it.
QList<FileFilter> programFilter(int editId)
{
    // Every id other than EmulatorProgram gets the image tool's filter.
    const bool emulator = editId == Id::EmulatorProgram;
#ifdef Q_OS_WIN
    return {emulator ? FileFilter{QStringLiteral("M.E.S.S. Emulator (messgui.exe)"),
                           QStringLiteral("messgui.exe")}
                     : FileFilter{QStringLiteral("M.E.S.S. Image Tool (imgtool.exe)"),
                           QStringLiteral("imgtool.exe")}};
#else
    // Here the programs carry no extension, and the installed emulator is mame.
    const QList<FileFilter> all{{QStringLiteral("All Files"), QStringLiteral("*.*")}};
    // The named programs come first and All Files second, so a program installed under another
    // name can still be picked.
    return (emulator ? QList<FileFilter>{{QStringLiteral("M.E.S.S. Emulator (mame, messgui)"),
                           QStringLiteral("mame messgui")}}
                     : QList<FileFilter>{{QStringLiteral("M.E.S.S. Image Tool (imgtool)"),
                           QStringLiteral("imgtool")}}) +
        all;
#endif
}

// Refuses a double quote, which the settings file cannot keep: the field
// would work in this run and be cut at the quote at the next start. Says why
// at the field.
class NoQuote : public QValidator {
public:
    // The field is also the validator's parent and deletes it, so m_field does not outlive its
    // target.
    explicit NoQuote(QLineEdit* field) : QValidator(field), m_field(field) { }
    State validate(QString& input, int&) const override
    {
        if (fitsSettingsFile(input))
            return Acceptable;
        QToolTip::showText(m_field->mapToGlobal(QPoint(0, m_field->height())),
            EmulatorOptionsDialog::quoteRefusedText(), m_field);
        // Invalid makes the line edit refuse the input and keep its former text; Intermediate
        // would let the quote in.
        return Invalid;
    }

private:
    QLineEdit* m_field;
};

} // namespace

EmulatorOptionsDialog::EmulatorOptionsDialog(
    ProgramState& state, FileDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_state(state), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("M.E.S.S. Options"));
    setAppIcons(this);

    // Each field made here starts with the quote check, and the two project fields replace it
    // below. The entry in m_edits is what lets edit(), text() and setText() find the field.
    const auto makeEdit = [&](int id) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::number(id));
        e->setMinimumWidth(360);
        e->setValidator(new NoQuote(e));
        m_edits.insert(id, e);
        return e;
    };
    const auto makeButton = [&](int id, const QString& text) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::number(id));
        // Push buttons in a dialog are auto-default: with the focus on it, a browse button would
        // take the Enter key from OK.
        b->setAutoDefault(false);
        m_buttons.insert(id, b);
        return b;
    };
    const auto withPick = [&](int editId, int buttonId) {
        auto* row = new QHBoxLayout;
        row->addWidget(makeEdit(editId), 1);
        QPushButton* browse = makeButton(buttonId, QStringLiteral("..."));
        browse->setMaximumWidth(
            browse->fontMetrics().horizontalAdvance(QStringLiteral(" ... ")) + 16);
        // editId is captured by value because the connection lives on after this lambda's call has
        // ended.
        connect(browse, &QPushButton::clicked, this, [this, editId] { pick(editId); });
        row->addWidget(browse);
        return row;
    };

    auto* paths = new QGroupBox(QStringLiteral("Programs"));
    auto* form = new QFormLayout(paths);
    form->addRow(QStringLiteral("M.E.S.S. GUI"), withPick(Id::EmulatorProgram, Id::PickEmulator));
    form->addRow(QStringLiteral("Image Tool"), withPick(Id::ImageTool, Id::PickImageTool));
    form->addRow(QStringLiteral("Custom Command Options"), makeEdit(Id::CustomOptions));
    form->addRow(QStringLiteral("System Settings Folder (ini)"), makeEdit(Id::IniFolder));
    m_edits.value(Id::IniFolder)
        ->setPlaceholderText(QStringLiteral("the ini folder beside the "
                                            "emulator program"));

    auto* run = new QGroupBox(QStringLiteral("Run in Emulator (this project)"));
    auto* runForm = new QFormLayout(run);
    QLineEdit* runCommand = makeEdit(Id::RunCommand);
    // The project file keeps a double quote in this value, and Disk BASIC needs it.
    runCommand->setValidator(nullptr);
    runCommand->setPlaceholderText(
        QStringLiteral("LOADM\"{name}\":EXEC, RUN\"{name}\" by the output"));
    runCommand->setToolTip(QStringLiteral("What is typed into the emulated machine: {name} is the "
                                          "component's file on the disk, \\n is Enter"));
    runForm->addRow(QStringLiteral("Load Command"), runCommand);
    QLineEdit* runDelay = makeEdit(Id::RunDelay);
    // Takes the place of the quote check: nothing or up to three digits can be typed, so "90" is
    // accepted while "1200" and "5s" are not. An empty field shows the default delay as its
    // placeholder.
    runDelay->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), runDelay));
    runDelay->setPlaceholderText(QString::number(EmulatorRun::kDefaultDelaySeconds));
    runForm->addRow(QStringLiteral("Load Delay (seconds)"), runDelay);
    // Without an open project the whole group is greyed out, and OK tests isOpen() again before it
    // writes to the project.
    run->setEnabled(m_state.project.isOpen());
    runCommand->setText(m_state.project.run_command);
    runDelay->setText(m_state.project.run_delay);

    auto* effects = new QGroupBox(QStringLiteral("Display Effect"));
    auto* effectRow = new QHBoxLayout(effects);
    auto* group = new QButtonGroup(this);
    const struct {
        int id;
        const char* text;
    } radios[] = {
        {Id::NoScanlines, "no scanlines"},
        {Id::Scanlines75, "75% scanlines"},
        {Id::Scanlines50, "50% scanlines"},
        {Id::Scanlines25, "25% scanlines"},
    };
    for (const auto& r : radios) {
        auto* radio = new QRadioButton(QString::fromLatin1(r.text));
        radio->setObjectName(QString::number(r.id));
        // The group is exclusive, so checking one effect unchecks the one before it.
        group->addButton(radio, r.id);
        m_radios.insert(r.id, radio);
        effectRow->addWidget(radio);
    }

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    ok->setDefault(true);
    m_buttons.insert(Id::Ok, ok);
    m_buttons.insert(Id::Cancel, cancel);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Reads the fields while the dialog is still registered; the destructor ends that.
        getRows(m_state.settings, m_state.dialogs, kEmulatorOptionsDialog);
        if (m_state.project.isOpen()) {
            m_state.project.run_command = text(Id::RunCommand);
            const QString delay = text(Id::RunDelay).trimmed();
            // Text that isEmulatorRunDelay() refuses is stored as an empty delay, not as typed.
            m_state.project.run_delay = isEmulatorRunDelay(delay) ? delay : QString();
        }
        done(1);
    });
    // Ends with 2 and copies nothing back, neither to the settings nor to the project.
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });

    // Laying out the groups makes them children of the dialog, which findChildren() below needs to
    // reach their buttons.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paths);
    layout->addWidget(run);
    layout->addWidget(effects);
    layout->addWidget(buttons);

    // Each control shows its own caption as its tooltip.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        b->setToolTip(b->text());

    // The rows reach the controls through this registry, so add() has to come before putRows(),
    // and both after the last control is made.
    m_state.dialogs.add(kEmulatorOptionsDialog, this);
    putRows(m_state.settings, m_state.dialogs, kEmulatorOptionsDialog);
}

EmulatorOptionsDialog::~EmulatorOptionsDialog()
{
    // Must match the add() in the constructor, or the registry would keep a pointer to a destroyed
    // dialog.
    m_state.dialogs.remove(kEmulatorOptionsDialog, this);
}

int EmulatorOptionsDialog::run(ProgramState& state, FileDialogs& dialogs, QWidget* parent)
{
    EmulatorOptionsDialog dialog(state, dialogs, parent);
    // Escape and the window's close button end exec() with 0, which counts as Cancel: 1 gives 1,
    // while 0 and 2 give 2.
    return dialog.exec() == 1 ? 1 : 2;
}

bool EmulatorOptionsDialog::isChecked(int controlId) const
{
    // An id without a radio button yields a null pointer from the hash and reads as unchecked; the
    // other accessors treat unknown ids as empty text or do nothing.
    const QRadioButton* r = radio(controlId);
    return r && r->isChecked();
}

void EmulatorOptionsDialog::setChecked(int controlId, bool checked)
{
    if (QRadioButton* r = radio(controlId))
        r->setChecked(checked);
}

QString EmulatorOptionsDialog::text(int controlId) const
{
    const QLineEdit* e = edit(controlId);
    return e ? e->text() : QString();
}

void EmulatorOptionsDialog::setText(int controlId, const QString& text)
{
    if (QLineEdit* e = edit(controlId))
        e->setText(text);
}

void EmulatorOptionsDialog::pick(int editId)
{
    const QString chosen = m_dialogs.getOpenFileName(
        this, QStringLiteral("Open"), text(editId), programFilter(editId));
    // An empty name means nothing was picked: field and setting both stay as they are.
    if (chosen.isEmpty())
        return;
    // The field has to follow the setting, because OK reads the fields back and would otherwise
    // overwrite the picked path with the old text.
    setText(editId, chosen);
    // The picked program is the setting at once, even if the dialog is then cancelled.
    Settings& s = m_state.settings;
    (editId == Id::EmulatorProgram ? s.mess_backend_pathname : s.mess_imgtool_pathname) = chosen;
}
