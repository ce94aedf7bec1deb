/*
 * Holds the left panel's controls as one state per id, built from a static table, and announces
 * changes by signal. Methods look up the state and check its kind first, so an unknown id or a
 * wrong kind gives an empty result or no effect. State is written before the signal that reports
 * it, so a receiver reads the new values. The text, check and enable setters stay silent when
 * nothing changes, which stops a view that writes a value back from looping. User input comes in
 * through selectByUser and typeText, which add their own signal or checks to the plain setters.
 */
#include <core/project/leftpanelcontents.h>
#include <core/project/leftpanelmodel.h>

namespace {

using K = LeftPanelControlKind;
namespace Id = LeftPanelId;

// Each id other than None must stand in one row only: control() returns the first match, while the
// constructor's hash would keep the last.
const LeftPanelControl kControls[] = {
    {Id::AssemblyGroup, K::GroupBox, "Assembly Options", ""},
    {Id::Assembler, K::DropDownList,
        "assembler:", "Choose a preferred assembler before creating or opening a source file"},
    {Id::ConfigureAssembler, K::Button, "C", "Configure the currently-selected source processor"},
    {Id::TargetCpu, K::DropDownList, "target CPU:", "Assemble code for this CPU"},
    {Id::OutputObject, K::DropDownList, "output object:",
        "Assemble this file into one of the following destination formats (if blank, no assembly "
        "is done)"},
    {Id::OutputFilename, K::Edit, "output filename:",
        "Choose this file's destination filename (newfile.bin, newfile.rom, etc.)"},
    {Id::CustomOptions, K::Edit, "custom options:", ""},
    {Id::Listing, K::CheckBox, "listing", "Generate a listing for the current assembly file"},
    {Id::Symbols, K::CheckBox, "symbols", "List standard assembly symbols for the current file"},
    {Id::Quiet, K::CheckBox, "quiet",
        "Reduce or eliminate messages from the assembler for this project"},
    {Id::None, K::GroupBox, "Destination Floppy Disk", ""},
    {Id::DiskNames, K::DropDownCombo, "virtual disk names",
        "Type or select a virtual disk to add or remove"},
    {Id::DiskAdd, K::Button, "+",
        "Add a virtual disk to this project (type in a name or the IDE will choose a name)"},
    {Id::DiskRemove, K::Button, "-",
        "Remove the currently-selected virtual disk from this project"},
    {Id::DiskClear, K::Button, "X", "Remove all virtual floppies from this project"},
    {Id::Imager, K::DropDownList, "disk imaging program:", ""},
    {Id::DiskType, K::DropDownList,
        "virtual disk type:", "Choose a virtual disk type for this project"},
    {Id::DiskFormat, K::DropDownList,
        "format:", "Choose a virtual disk format for this project (sides, tracks, etc.)"},
    {Id::FileType, K::DropDownList,
        "file type on disk:", "Choose this file's destination TYPE on the virtual disk"},
    {Id::None, K::GroupBox, "M.E.S.S. Emulator", ""},
    {Id::System, K::DropDownList, "", "Choose a target system to emulate"},
    {Id::Launch, K::CheckBox, "launch",
        "If checked, the M.E.S.S. emulator will start after the project is built"},
    {Id::Mount, K::CheckBox, "mount",
        "If checked, any virtual disks or ROM objects will be mounted in the M.E.S.S. emulator"},
    {Id::Window, K::CheckBox, "window", "Run in window or full-screen"},
    {Id::Maximized, K::CheckBox, "maximized", "Zoom the window to fill the screen"},
    {Id::Throttle, K::CheckBox, "throttle", "Throttle runs the emulator at normal speed"},
    {Id::FixAspectRatio, K::CheckBox, "fix aspect ratio", "Enforce video aspect ratio"},
    {Id::StartEmulator, K::Button, "B", "Launch M.E.S.S. Emulator"},
    {Id::StartEmulatorMounted, K::Button, "M",
        "Launch M.E.S.S. Emulator with ROMs or Disks Mounted"},
    {Id::stopEmulator, K::Button, "S", "Close M.E.S.S. Emulator"},
    {Id::BiosLabel, K::Text, "M.E.S.S. BIOS:", ""},
    {Id::SystemName, K::Text, "System Name", ""},
    {Id::SystemPicture, K::Picture, "", ""},
};

// For these kinds the label is the control's own text, so text() on the "+" button gives "+". For
// the others the label is only shown beside the control, and their text starts empty.
bool hasCaption(LeftPanelControlKind kind)
{
    return kind == K::GroupBox || kind == K::CheckBox || kind == K::Button || kind == K::Text;
}

} // namespace

LeftPanelModel::LeftPanelModel(QObject* parent) : QObject(parent)
{
    for (const LeftPanelControl& c : kControls) {
        if (c.id == Id::None)
            continue;
        State s;
        s.kind = c.kind;
        if (hasCaption(c.kind))
            s.text = QString::fromLatin1(c.label);
        m_controls.insert(c.id, s);
    }
    m_controls[Id::OutputFilename].limit = kOutputFilenameLimit;

    // setItems leaves nothing selected, so the first entry has to be selected afterwards. The
    // signals sent here reach no outside receiver, as nobody can connect before the constructor
    // returns.
    const auto fill = [this](int id, const QStringList& items) {
        setItems(id, items);
        setCurrentIndex(id, 0);
    };
    fill(Id::OutputObject, outputObjectNames());
    fill(Id::TargetCpu, targetCpuNames());
    fill(Id::FileType, fileTypeOnDiskNames());
    fill(Id::DiskFormat, diskFormatNames());
    fill(Id::DiskType, diskTypeNames());
    fill(Id::Imager, imagingProgramNames());
}

std::span<const LeftPanelControl> LeftPanelModel::controls()
{
    return kControls;
}

const LeftPanelControl* LeftPanelModel::control(int id)
{
    // Several rows share None, so a search for it would return whichever group box comes first.
    if (id == Id::None)
        return nullptr;
    for (const LeftPanelControl& c : kControls)
        if (c.id == id)
            return &c;
    return nullptr;
}

// The pointer leads into m_controls. No key is added after the constructor's table loop, so it
// stays valid across the signals a method sends.
LeftPanelModel::State* LeftPanelModel::state(int id)
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it.value();
}

const LeftPanelModel::State* LeftPanelModel::state(int id) const
{
    auto it = m_controls.constFind(id);
    return it == m_controls.constEnd() ? nullptr : &it.value();
}

bool LeftPanelModel::isList(const State* s)
{
    return s && (s->kind == K::DropDownList || s->kind == K::DropDownCombo);
}

// The missing value's entry, when there is one, is the last, so this count is also that entry's
// index. The state must not be null; callers test isList first.
qsizetype LeftPanelModel::searchedCount(const State* s)
{
    return s->items.size() - (s->missing.isEmpty() ? 0 : 1);
}

QStringList LeftPanelModel::items(int id) const
{
    const State* s = state(id);
    return isList(s) ? s->items : QStringList();
}

int LeftPanelModel::count(int id) const
{
    const State* s = state(id);
    return isList(s) ? int(s->items.size()) : 0;
}

QString LeftPanelModel::itemText(int id, int index) const
{
    const State* s = state(id);
    if (!isList(s) || index < 0 || index >= s->items.size())
        return QString();
    return s->items.at(index);
}

void LeftPanelModel::setItems(int id, const QStringList& items)
{
    State* s = state(id);
    if (!isList(s))
        return;
    // What was there is noted before it is wiped, because the signals go out only once entries,
    // selection and edit text are all reset. A list that had neither a selection nor text sends
    // itemsChanged alone.
    const bool hadSelection = s->current != -1;
    const bool hadText = s->kind == K::DropDownCombo && !s->text.isEmpty();
    s->items = items;
    s->current = -1;
    s->missing.clear();
    if (hadText)
        s->text.clear();
    emit itemsChanged(id);
    if (hadSelection)
        emit currentIndexChanged(id, -1);
    if (hadText)
        emit textChanged(id, s->text);
}

int LeftPanelModel::addItem(int id, const QString& text)
{
    State* s = state(id);
    if (!isList(s))
        return -1;
    // The missing value's entry stays the last one.
    const qsizetype at = searchedCount(s);
    s->items.insert(at, text);
    // Only the missing value's entry can be pushed back by the insertion. With three ordinary
    // entries and the missing one selected at 3, the new entry takes 3 and the selection moves to
    // 4.
    if (s->current >= at)
        ++s->current;
    emit itemsChanged(id);
    // An unmoved selection lies below the insertion point, so this holds only when the index has
    // shifted.
    if (s->current > at)
        emit currentIndexChanged(id, s->current);
    return int(at);
}

bool LeftPanelModel::removeItem(int id, int index)
{
    State* s = state(id);
    if (!isList(s) || index < 0 || index >= s->items.size())
        return false;
    // The mark must go together with its entry; otherwise the next entry to become last would be
    // taken for the missing value.
    if (index >= searchedCount(s))
        s->missing.clear();
    s->items.removeAt(index);
    // The old index is kept to tell whether the selection moved: with 4 selected, removing 2 gives
    // 3 and a signal, while removing 5 gives neither.
    const int before = s->current;
    if (s->current == index)
        s->current = -1;
    else if (s->current > index)
        --s->current;
    emit itemsChanged(id);
    if (s->current != before)
        emit currentIndexChanged(id, s->current);
    return true;
}

int LeftPanelModel::currentIndex(int id) const
{
    const State* s = state(id);
    return isList(s) ? s->current : -1;
}

// Any index out of range is stored as -1, so current is either a real position or none.
bool LeftPanelModel::setCurrentIndex(int id, int index)
{
    State* s = state(id);
    if (!isList(s))
        return false;
    const bool valid = index >= 0 && index < s->items.size();
    const int selected = valid ? index : -1;
    // The edit field changes with the selection, so that a view told of
    // either finds both already in place.
    bool textChange = false;
    if (s->kind == K::DropDownCombo) {
        const QString shown = valid ? s->items.at(selected) : QString();
        // The text is compared apart from the index, because typing changes the text but not the
        // selection. Picking the entry that is already selected then restores its text and sends
        // textChanged without currentIndexChanged.
        textChange = shown != s->text;
        s->text = shown;
    }
    if (selected != s->current) {
        s->current = selected;
        emit currentIndexChanged(id, selected);
    }
    if (textChange)
        emit textChanged(id, s->text);
    return valid;
}

QString LeftPanelModel::currentText(int id) const
{
    return itemText(id, currentIndex(id));
}

void LeftPanelModel::showMissingValue(int id, const QString& value)
{
    State* s = state(id);
    if (!isList(s) || s->missing == value)
        return;
    // The old entry goes first, since only the last entry can stand for a missing value.
    // removeItem also clears the stored value and, if that entry was selected, the selection.
    if (!s->missing.isEmpty())
        removeItem(id, int(s->items.size()) - 1);
    if (value.isEmpty())
        return;
    // The value is stored before the signals, so a receiver calling currentValue already gets it
    // without the mark. With entries "a" and "b" and the value "x", the list gains "x (not
    // installed)" at 2, and currentValue gives "x".
    s->missing = value;
    s->items.append(value + QLatin1String(kMissingMark));
    emit itemsChanged(id);
    setCurrentIndex(id, int(s->items.size()) - 1);
}

QString LeftPanelModel::missingValue(int id) const
{
    const State* s = state(id);
    return isList(s) ? s->missing : QString();
}

// Use this rather than currentText when a choice is to be kept, since currentText returns the
// missing entry with its mark.
QString LeftPanelModel::currentValue(int id) const
{
    const State* s = state(id);
    if (isList(s) && !s->missing.isEmpty() && s->current == s->items.size() - 1)
        return s->missing;
    return currentText(id);
}

int LeftPanelModel::findPrefix(int id, const QString& prefix) const
{
    const State* s = state(id);
    if (!isList(s))
        return -1;
    // The bound leaves out the missing value's entry, so a search cannot match its marked text.
    for (int i = 0; i < searchedCount(s); ++i)
        if (s->items.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    return -1;
}

int LeftPanelModel::findExact(int id, const QString& text) const
{
    const State* s = state(id);
    if (!isList(s))
        return -1;
    for (int i = 0; i < searchedCount(s); ++i)
        if (s->items.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The early return keeps the selection on a miss, unlike setText on a plain list, which clears it.
bool LeftPanelModel::selectPrefix(int id, const QString& prefix)
{
    const int found = findPrefix(id, prefix);
    if (found < 0)
        return false;
    return setCurrentIndex(id, found);
}

// The user signal is sent even when the same entry is picked again. It comes after the model is
// updated and carries the resulting index, so an index out of range is reported as -1.
void LeftPanelModel::selectByUser(int id, int index)
{
    if (!isList(state(id)))
        return;
    setCurrentIndex(id, index);
    emit selectionChangedByUser(id, currentIndex(id));
}

QString LeftPanelModel::text(int id) const
{
    const State* s = state(id);
    if (!s)
        return QString();
    if (s->kind == K::DropDownList)
        return currentText(id);
    return s->text;
}

void LeftPanelModel::setText(int id, const QString& text)
{
    State* s = state(id);
    if (!s)
        return;
    // When no entry equals the text, findExact gives -1 and the selection is cleared.
    if (s->kind == K::DropDownList) {
        // A list shows only its entries: setting its text selects the entry.
        setCurrentIndex(id, findExact(id, text));
        return;
    }
    setEditText(id, *s, text);
}

// In a combo this changes only the edit field; the selected index stays, so the two may differ
// after typing.
void LeftPanelModel::setEditText(int id, State& s, const QString& text)
{
    if (s.text == text)
        return;
    s.text = text;
    emit textChanged(id, text);
}

int LeftPanelModel::textLimit(int id) const
{
    const State* s = state(id);
    return s ? s->limit : 0;
}

bool LeftPanelModel::acceptsTypedText(int id, const QString& candidate) const
{
    const State* s = state(id);
    if (!s || (s->kind != K::Edit && s->kind != K::DropDownCombo))
        return false;
    if (holdsProjectFileValue(id) && candidate.contains(u'"'))
        return false;
    // The last test lets an overlong text shrink step by step: with a limit of 13 and 20
    // characters stored, 19 or 20 are accepted and 21 refused.
    return s->limit == 0 || candidate.size() <= s->limit || candidate.size() <= s->text.size();
}

bool LeftPanelModel::holdsProjectFileValue(int id)
{
    return id == LeftPanelId::OutputFilename || id == LeftPanelId::CustomOptions ||
        id == LeftPanelId::DiskNames;
}

bool LeftPanelModel::typeText(int id, const QString& text)
{
    if (!acceptsTypedText(id, text))
        return false;
    // The state cannot be null here, because acceptsTypedText refuses unknown ids.
    setEditText(id, *state(id), text);
    return true;
}

bool LeftPanelModel::isChecked(int id) const
{
    const State* s = state(id);
    return s && s->kind == K::CheckBox && s->checked;
}

void LeftPanelModel::setChecked(int id, bool checked)
{
    State* s = state(id);
    if (!s || s->kind != K::CheckBox || s->checked == checked)
        return;
    s->checked = checked;
    emit checkedChanged(id, checked);
}

bool LeftPanelModel::isEnabled(int id) const
{
    const State* s = state(id);
    return s && s->enabled;
}

void LeftPanelModel::setEnabled(int id, bool enabled)
{
    State* s = state(id);
    if (!s || s->enabled == enabled)
        return;
    s->enabled = enabled;
    emit enabledChanged(id, enabled);
}

void LeftPanelModel::selectEmulatorSystem(const QString& name)
{
    int found = -1;
    // The loop does not stop at a match, so the last one wins: with equal names at 2 and 5, entry
    // 5 is selected.
    for (int i = 0; i < m_systemNames.size(); ++i)
        if (m_systemNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    if (found >= 0)
        setCurrentIndex(Id::System, found);
    // The selection is read again, so the shown name is refreshed from the kept entry even when
    // the name was not found.
    const int selected = currentIndex(Id::System);
    if (selected >= 0 && selected < m_systemNames.size())
        setText(Id::SystemName, m_systemNames.at(selected));
}

QString LeftPanelModel::selectedSystemName() const
{
    const int selected = currentIndex(Id::System);
    // The names and the list's entries are set by separate calls, so the index is checked against
    // the names as well.
    return selected >= 0 && selected < m_systemNames.size() ? m_systemNames.at(selected)
                                                            : QString();
}
