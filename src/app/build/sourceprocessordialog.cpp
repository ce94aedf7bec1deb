/*
 * Edits one assembler profile, held in a slot of the program state, through a modal dialog. Tables
 * tie each edit's control id to its label and to a member of the profile, and both the constructor
 * and store() work from them. Text goes from the slot into the edits at construction and comes
 * back on OK, when the profile file is written first and the slot changes only if that succeeds.
 * The two check boxes travel separately, as settings rows that reach the dialog through the
 * registry it joins in its constructor.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValidator>
#include <app/build/sourceprocessordialog.h>
#include <app/files/filedialogs.h>
#include <core/build/profilefile.h>
#include <core/host/host.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/settingfolder.h>
#include <core/settings/settingsrows.h>
#include <core/settings/settingstable.h>
#include <core/shell/programstate.h>

namespace Id = SourceProcessorId;

namespace {

using P = AssemblerProfile;

// One edit field: its control id, its label and the profile field it shows.
struct ProfileField {
    int id;
    const char* label;
    // A pointer to member, so that one table serves any profile object: the constructor reads the
    // slot through it and store() writes its copy.
    QString AssemblerProfile::*field;
    int capacity; // characters including the terminator
};

constexpr int kText = P::kTextCapacity;
constexpr int kSwitch = P::kSwitchCapacity;

// The constructor takes these by position: entry 0 shares its line with the pick button, and
// entries 1 and 2 follow in a loop with a fixed end, so a further entry needs that loop changed
// too.
const ProfileField kProgramFields[] = {
    {Id::ProgramPath, "module:", &P::asm_path, kText},
    {Id::Title, "title:", &P::asm_formal_name, kText},
    {Id::CommandLine, "command line:", &P::asm_format, kText},
};

// Pairs of switches, on beside off.
const ProfileField kSwitchFields[] = {
    {Id::ListingOn, "listing on:", &P::asm_listing_on, kSwitch},
    {Id::ListingOff, "listing off:", &P::asm_listing_off, kSwitch},
    {Id::SymbolsOn, "symbols on:", &P::asm_symbolslisting_on, kSwitch},
    {Id::SymbolsOff, "symbols off:", &P::asm_symbolslisting_off, kSwitch},
    {Id::QuietOn, "quiet on:", &P::asm_quiet_mode_on, kSwitch},
    {Id::QuietOff, "quiet off:", &P::asm_quiet_mode_off, kSwitch},
};

// The switches that have a check box instead of a label.
const ProfileField kDebugField = {Id::DebugOn, "", &P::asm_debug_mode_on, kSwitch};
// Takes a text of kText rather than kSwitch capacity, so its edit spans three grid columns.
const ProfileField kReportField = {Id::ReportErrors, "", &P::asm_report_errors, kText};

// The layout takes its size from this array, so an entry can be added here alone. Its id must
// differ from those in the other tables, because m_edits is keyed by id.
const ProfileField kOutputFields[] = {
    {Id::MultiOrigin, "multi-origin:", &P::asm_multi_record, kSwitch},
    {Id::OneOrigin, "single-origin:", &P::asm_single_record, kSwitch},
    {Id::Contiguous, "contiguous:", &P::asm_contiguous, kSwitch},
    {Id::SRecord, "S-Record:", &P::asm_srecord, kSwitch},
    {Id::Os9Module, "OS-9 module:", &P::asm_os9_output, kSwitch},
    {Id::Rom4k, "4K ROM:", &P::asm_4k_rom, kSwitch},
    {Id::Rom8k, "8K ROM:", &P::asm_8k_rom, kSwitch},
    {Id::Rom16k, "16K ROM:", &P::asm_16k_rom, kSwitch},
    {Id::Rom32k, "32K ROM:", &P::asm_32k_rom, kSwitch},
    {Id::Rom64k, "64K ROM:", &P::asm_64k_rom, kSwitch},
    {Id::Rom128k, "128K ROM:", &P::asm_128k_rom, kSwitch},
    {Id::Rom256k, "256K ROM:", &P::asm_256k_rom, kSwitch},
};

// Visits the fields of all the tables. store() depends on this matching the edits the constructor
// makes: a field left out here would keep its old text in the profile.
template <class F> void forEachField(F&& f)
{
    for (const ProfileField& field : kProgramFields)
        f(field);
    for (const ProfileField& field : kSwitchFields)
        f(field);
    f(kDebugField);
    f(kReportField);
    for (const ProfileField& field : kOutputFields)
        f(field);
}

// Refuses a double quote, which the profile file cannot hold, and says why at the field.
class NoQuote : public QValidator {
public:
    // The line edit is also the validator's parent and destroys it, so m_field stays valid as long
    // as validate() can be called.
    explicit NoQuote(QLineEdit* field) : QValidator(field), m_field(field) { }
    State validate(QString& input, int&) const override
    {
        // The whole proposed text is judged, not the last key, so a pasted text with a quote in it
        // is refused as well.
        if (fitsProfileFile(input))
            return Acceptable;
        QToolTip::showText(m_field->mapToGlobal(QPoint(0, m_field->height())),
            SourceProcessorDialog::quoteRefusedText(), m_field);
        // Invalid, unlike Intermediate, makes the line edit drop the change and keep the text it
        // had.
        return Invalid;
    }

private:
    QLineEdit* m_field;
};

} // namespace

// The slot must exist, which configure() checks beforehand. The edits are filled straight from the
// profile, the check boxes only at the end, once the dialog is registered.
SourceProcessorDialog::SourceProcessorDialog(
    ProgramState& state, int slot, FileDialogs& dialogs, Host& host, QWidget* parent)
    : QDialog(parent), m_state(state), m_slot(slot), m_dialogs(dialogs), m_host(host)
{
    const AssemblerProfile& profile = m_state.profiles.slot(m_slot);
    setWindowTitle(QStringLiteral("Configure ") + profile.asm_name);

    // Makes the edit of one field and enters it in m_edits, where edit(), text() and store() find
    // it. It has no parent until the layout it is put into belongs to a widget.
    const auto makeEdit = [&](const ProfileField& field) {
        auto* edit = new QLineEdit;
        // The switch fields hold 31 characters: a longer text is not typed
        // at all rather than cut or refused when stored.
        edit->setMaxLength(field.capacity - 1);
        edit->setValidator(new NoQuote(edit));
        edit->setText(profile.*field.field);
        // A command line longer than its field shows its beginning, where
        // the program and its first switches are, not its last words.
        edit->setCursorPosition(0);
        edit->setObjectName(QString::number(field.id));
        m_edits.insert(field.id, edit);
        return edit;
    };
    const auto label = [](const char* text) { return new QLabel(QString::fromLatin1(text)); };

    auto* top = new QGridLayout;
    top->addWidget(label(kProgramFields[0].label), 0, 0);
    auto* programRow = new QHBoxLayout;
    programRow->addWidget(makeEdit(kProgramFields[0]), 1);
    m_pick = new QPushButton(QStringLiteral(" .. "));
    // An auto-default button becomes the default while it has the focus, and Enter would then open
    // the file choice instead of pressing OK.
    m_pick->setAutoDefault(false);
    m_pick->setMaximumWidth(m_pick->fontMetrics().horizontalAdvance(QStringLiteral(" .. ")) + 16);
    programRow->addWidget(m_pick);
    top->addLayout(programRow, 0, 1);
    for (int i = 1; i < 3; ++i) {
        top->addWidget(label(kProgramFields[i].label), i, 0);
        top->addWidget(makeEdit(kProgramFields[i]), i, 1);
    }
    m_edits.value(Id::CommandLine)->setMinimumWidth(420);

    auto* options = new QGroupBox(QStringLiteral("Assembly Options"));
    auto* optionGrid = new QGridLayout(options);
    // Two fields share a row, each a label and an edit: index 3 gives row 1 and column 2, so its
    // label is in column 2 and its edit in column 3.
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const int column = (i % 2) * 2;
        optionGrid->addWidget(label(kSwitchFields[i].label), row, column);
        optionGrid->addWidget(makeEdit(kSwitchFields[i]), row, column + 1);
    }
    // The boxes stand where the other fields have labels, in the rows below the three pairs. Their
    // state is not set here but by putSwitchRows().
    m_debugMode = new QCheckBox(QStringLiteral("debug mode:"));
    m_reportErrors = new QCheckBox(QStringLiteral("report errors:"));
    optionGrid->addWidget(m_debugMode, 3, 0);
    optionGrid->addWidget(makeEdit(kDebugField), 3, 1);
    optionGrid->addWidget(m_reportErrors, 4, 0);
    optionGrid->addWidget(makeEdit(kReportField), 4, 1, 1, 3);

    auto* outputs = new QGroupBox(QStringLiteral("Output Objects"));
    auto* outputGrid = new QGridLayout(outputs);
    // Rounded up, so that an odd count would still find room. Fields run down the left half and
    // then the right: 12 fields give 6 rows, and index 7 lands in row 1, column 2.
    const int outputRows = (int(std::size(kOutputFields)) + 1) / 2;
    for (int i = 0; i < int(std::size(kOutputFields)); ++i) {
        const int row = i % outputRows;
        const int column = (i / outputRows) * 2;
        outputGrid->addWidget(label(kOutputFields[i].label), row, column);
        outputGrid->addWidget(makeEdit(kOutputFields[i]), row, column + 1);
    }

    auto* buttons = new QDialogButtonBox;
    m_ok = buttons->addButton(QDialogButtonBox::Ok);
    m_cancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(options);
    layout->addWidget(outputs);
    layout->addWidget(buttons);

    connect(m_pick, &QPushButton::clicked, this, &SourceProcessorDialog::pickProgram);
    // store() reports a failed write itself, and the dialog closes with 1 in that case too.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        store();
        done(1);
    });
    // Escape and the window's close button end a QDialog with 0 instead of 2; configure() turns
    // whatever is not 1 into 2.
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(2); });

    // Registration has to precede putSwitchRows(), which is given the registry and the dialog's
    // number but not the dialog.
    m_state.dialogs.add(kSourceProcessorDialog, this);
    putSwitchRows(m_state.settings, m_state.dialogs, kSourceProcessorDialog);
    addTooltips();
}

SourceProcessorDialog::~SourceProcessorDialog()
{
    // The dialog is a local object in configure(), so its entry must go before the object does.
    m_state.dialogs.remove(kSourceProcessorDialog, this);
}

int SourceProcessorDialog::configure(ProgramState& state, const LeftPanelModel& panel,
    FileDialogs& dialogs, Host& host, QWidget* parent)
{
    // Slot 0 is the empty entry and the first real profile is slot 1, so a count of 1 still means
    // there is nothing to edit.
    if (state.profiles.count() < 2) {
        host.message(QStringLiteral("Configure Assembler"),
            QStringLiteral("There is no assembler to configure yet.\rAdd a folder for one to the "
                           "assemblers folder\r%1\rand start the program again.")
                .arg(QDir::toNativeSeparators(assemblersFolder(state))),
            Host::Icon::Information);
        return 2;
    }
    const int slot = slotForSelection(panel.currentIndex(LeftPanelId::Assembler));
    if (slot >= state.profiles.count())
        return 2;
    SourceProcessorDialog dialog(state, slot, dialogs, host, parent);
    return dialog.exec() == 1 ? 1 : 2;
}

// A box and the edit beside it have different ids: DebugMode is 30 and DebugOn 14,
// ReportErrorsSwitch is 31 and ReportErrors 33.
QCheckBox* SourceProcessorDialog::checkBox(int id) const
{
    if (id == Id::DebugMode)
        return m_debugMode;
    if (id == Id::ReportErrorsSwitch)
        return m_reportErrors;
    return nullptr;
}

QPushButton* SourceProcessorDialog::button(int id) const
{
    switch (id) {
    case Id::Ok: return m_ok;
    case Id::Cancel: return m_cancel;
    case Id::PickProgram: return m_pick;
    default: return nullptr;
    }
}

// An id without a check box reads as unchecked, and setChecked() ignores it.
bool SourceProcessorDialog::isChecked(int controlId) const
{
    const QCheckBox* box = checkBox(controlId);
    return box && box->isChecked();
}

void SourceProcessorDialog::setChecked(int controlId, bool checked)
{
    if (QCheckBox* box = checkBox(controlId))
        box->setChecked(checked);
}

// An id without an edit gives a null string, as the hash answers a missing key with a null
// pointer.
QString SourceProcessorDialog::text(int controlId) const
{
    const QLineEdit* e = edit(controlId);
    return e ? e->text() : QString();
}

// QLineEdit applies its maximum length to a text set this way but not its validator, which is why
// store() checks for quotes again.
void SourceProcessorDialog::setText(int controlId, const QString& text)
{
    if (QLineEdit* e = edit(controlId))
        e->setText(text);
}

// Changes only the edit field; the slot and the file keep the old program until OK.
void SourceProcessorDialog::pickProgram()
{
    const QString folder = m_state.profiles.slot(m_slot).folder;
#ifdef Q_OS_WIN
    const QList<FileFilter> filters{{QStringLiteral("Assembler"), QStringLiteral("*.exe")}};
#else
    // Programs here carry no extension: any file may be one, the check below says which.
    const QList<FileFilter> filters{{QStringLiteral("Assembler"), QStringLiteral("*.*")}};
#endif
    const QString chosen = m_dialogs.getOpenFileName(
        this, QStringLiteral("Open"), folder + QDir::separator(), filters);
    if (chosen.isEmpty())
        return;
    const QFileInfo info(chosen);
    // A folder can carry the execute permission too, so isExecutable() alone would let one
    // through.
    if (!info.isFile() || !info.isExecutable()) {
        m_host.message(QString(),
            QStringLiteral("%1\ris not a program that can be started.").arg(chosen),
            Host::Icon::Exclamation);
        return;
    }
    // This form is what the field and the profile hold, so the length is measured on it and not on
    // the chosen path.
    const QString stored = programPathInProfile(chosen, folder);
    // The field would cut a longer path to a program that does not exist.
    if (stored.size() > AssemblerProfile::kTextCapacity - 1) {
        m_host.message(QString(),
            QStringLiteral("%1\ris a longer path than a profile can hold (%2 characters).")
                .arg(chosen)
                .arg(AssemblerProfile::kTextCapacity - 1),
            Host::Icon::Exclamation);
        return;
    }
    setText(Id::ProgramPath, stored);
}

void SourceProcessorDialog::store()
{
    // Starting from a copy keeps the members that have no field here, such as the name and the
    // folder, and leaves the slot untouched until the write has succeeded.
    AssemblerProfile changed = m_state.profiles.slot(m_slot);
    forEachField([&](const ProfileField& field) {
        changed.*field.field = text(field.id).left(field.capacity - 1);
    });
    // The module is derived and has no field of its own, so it must follow each change of the path
    // or it would still belong to the former program.
    changed.asm_module = moduleOfProgramPath(changed.asm_path);
    bool fits = true;
    forEachField(
        [&](const ProfileField& field) { fits = fits && fitsProfileFile(changed.*field.field); });
    // The profile changes only with its file, so that the next start reads
    // what this run builds with.
    QString reason;
    // A field that does not fit skips the write, so reason stays empty and the message ends
    // without a cause.
    if (fits && writeProfileFile(changed, &reason)) {
        m_state.profiles.slot(m_slot) = changed;
    } else {
        m_host.message(QString(),
            QStringLiteral("The assembler profile could not be written to\r%1\rIt stays as it was.")
                    .arg(QDir::toNativeSeparators(
                        QDir(changed.folder).filePath(QStringLiteral("zephraconfig.ini")))) +
                (reason.isEmpty() ? QString() : QStringLiteral("\r\r") + reason),
            Host::Icon::Exclamation);
    }
    // The check boxes are settings and not part of the profile file, so they are kept even when
    // the profile could not be written. This needs the dialog still registered.
    getSwitchRows(m_state.settings, m_state.dialogs, kSourceProcessorDialog);
}

// The search for children is recursive, so the edits inside the group boxes are reached too. It
// runs once, after the fields are filled, and a tip does not follow later typing.
void SourceProcessorDialog::addTooltips()
{
    // Each control shows its own text as it stands now; the two switches say what they do.
    for (QWidget* child : findChildren<QWidget*>()) {
        QString tip;
        // The two boxes come first because a check box is a QAbstractButton as well and would
        // otherwise get its caption as the tip.
        if (child == m_debugMode)
            tip = QStringLiteral("Enable debug mode for this assembler");
        else if (child == m_reportErrors)
            tip = QStringLiteral("Create an error report file");
        else if (auto* e = qobject_cast<QLineEdit*>(child))
            tip = e->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(child))
            tip = b->text();
        else if (auto* l = qobject_cast<QLabel*>(child))
            tip = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(child))
            tip = g->title();
        child->setToolTip(tip);
    }
}
