#pragma once
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <core/settings/dialogcontrols.h>
#include <span>

// Control ids of the left panel (dialog 56).
namespace LeftPanelId {
enum : int {
    None = -1, // group boxes and labels that no operation addresses
    DiskAdd = 1,
    DiskRemove = 2,
    Assembler = 5,
    OutputObject = 6,
    OutputFilename = 7,
    Listing = 8,
    Symbols = 9,
    Imager = 10,
    Quiet = 11,
    DiskClear = 12,
    CustomOptions = 13,
    DiskNames = 14,
    DiskType = 15,
    DiskFormat = 16,
    FileType = 17,
    Launch = 18,
    Mount = 19,
    System = 20,
    SystemName = 21,
    TargetCpu = 23,
    Window = 25,
    Maximized = 26,
    Throttle = 27,
    FixAspectRatio = 28,
    AssemblyGroup = 29,
    BiosLabel = 30,
    SystemPicture = 31,
    ConfigureAssembler = 32,
    StartEmulator = 33,
    StartEmulatorMounted = 34,
    stopEmulator = 35,
};
}

enum class LeftPanelControlKind {
    GroupBox,
    DropDownList, // a combo box whose text is always one of its entries
    DropDownCombo, // a combo box with an edit field of its own
    Edit,
    CheckBox,
    Button,
    Text,
    Picture,
};

// One control of the panel as it is laid out, from top to bottom. `label` is
// the text shown with it: the caption of a group box, check box, button or
// text, the label above an edit or a list.
struct LeftPanelControl {
    int id;
    LeftPanelControlKind kind;
    const char* label;
    const char* tooltip; // empty when the control shows none
};

// The left panel's controls as data: the entries and selection of every list,
// the text of every edit, the state of every check box, addressed by control
// id. It starts as the panel does when it is created: the fixed lists filled
// with their first entries selected, the assembler, disk name and system lists
// empty, edit 7 limited to 13 typed characters. The panel widget shows it and
// puts every user change into it at once; the core fills and reads it
// (updateFilePanel, readLeftPanel, the settings rows of dialog 56).
class LeftPanelModel : public QObject, public DialogControls {
    Q_OBJECT
public:
    static constexpr int kOutputFilenameLimit = 13;

    explicit LeftPanelModel(QObject* parent = nullptr);

    // Every control in panel order.
    static std::span<const LeftPanelControl> controls();
    // The control with this id, or null.
    static const LeftPanelControl* control(int id);

    // Lists. An id that is not a list has no entries and no selection.
    QStringList items(int id) const;
    int count(int id) const;
    QString itemText(int id, int index) const;
    // Replaces the entries and leaves no selection (an edit field is emptied).
    void setItems(int id, const QStringList& items);
    void clearItems(int id) { setItems(id, {}); }
    int addItem(int id, const QString& text);
    // A selection behind the removed entry moves with its entry; removing the
    // selected entry leaves none selected.
    bool removeItem(int id, int index);

    // The selected entry, -1 for none. Selecting an index out of range
    // (-1 included) leaves no selection and returns false. Selecting an entry
    // of a combo with an edit field shows it there; selecting none empties it.
    int currentIndex(int id) const;
    bool setCurrentIndex(int id, int index);
    QString currentText(int id) const; // empty when nothing is selected

    // Searches ignoring letter case from the first entry; -1 when none matches.
    int findPrefix(int id, const QString& prefix) const;
    int findExact(int id, const QString& text) const;
    // Selects the first entry that begins with `prefix`; when none does the
    // selection stays as it was and false is returned.
    bool selectPrefix(int id, const QString& prefix);

    // A value the list does not offer, such as an assembler profile that is
    // not installed in this program folder: shown as one more entry at the
    // end, the value followed by kMissingMark, and selected, so that the
    // user sees what the document names and the value reads back whole until
    // another entry is picked. An empty value takes that entry away (as do
    // setItems and removing it). The searches pass over the entry.
    static constexpr const char* kMissingMark = " (not installed)";
    void showMissingValue(int id, const QString& value);
    QString missingValue(int id) const; // empty when no such entry is shown
    // The value the selection stands for: the missing value while its entry
    // is selected, otherwise the selected entry's text.
    QString currentValue(int id) const;

    // A selection the user made, as opposed to one set by a program: the
    // panel's own selection handlers follow selectionChangedByUser.
    void selectByUser(int id, int index);

    // Edits, the edit fields of combos and the captions of the other controls.
    // A program may set a text longer than the control's typing limit; only
    // typing is refused beyond it.
    QString text(int id) const override;
    void setText(int id, const QString& text) override;
    int textLimit(int id) const; // 0 = no limit
    // Whether typing may turn the control's text into `candidate`: a text
    // beyond the limit may shrink but never grow, and a field whose value the
    // project file keeps takes no double quote (the file quotes its values
    // and has no way to write one inside them).
    bool acceptsTypedText(int id, const QString& candidate) const;
    // The edits whose values the project file keeps: output filename,
    // custom options and the disk name field.
    static bool holdsProjectFileValue(int id);
    // Text the user typed; refused (false, nothing changes) beyond the limit.
    bool typeText(int id, const QString& text);

    bool isChecked(int id) const override;
    void setChecked(int id, bool checked) override;

    bool isEnabled(int id) const;
    void setEnabled(int id, bool enabled);

    // Whether the document controls show a component's values. While no
    // component of an open project is active they are empty and grayed, and
    // reading the panel back leaves the document state as it is: what an
    // emptied panel shows belongs to no document.
    bool showsComponent() const { return m_showsComponent; }
    void setShowsComponent(bool shows) { m_showsComponent = shows; }

    // The system names of the emulator catalogue, at the indices of the
    // entries of the system list (combo 20).
    QStringList systemNames() const { return m_systemNames; }
    void setSystemNames(const QStringList& names) { m_systemNames = names; }

    // SelectEmulatorSystem: selects the last entry whose system name equals
    // `name` ignoring case (none matching keeps the selection as it was) and
    // shows the selected entry's system name in text 21.
    void selectEmulatorSystem(const QString& name);
    // The system name of the selected entry, empty when none is selected.
    QString selectedSystemName() const;

signals:
    void itemsChanged(int id);
    void currentIndexChanged(int id, int index);
    void textChanged(int id, const QString& text);
    void checkedChanged(int id, bool checked);
    void enabledChanged(int id, bool enabled);
    void selectionChangedByUser(int id, int index);

private:
    struct State {
        LeftPanelControlKind kind = LeftPanelControlKind::Text;
        QStringList items;
        int current = -1;
        QString missing; // the value behind the last entry, when not empty
        QString text;
        int limit = 0;
        bool checked = false;
        bool enabled = true;
    };
    State* state(int id);
    const State* state(int id) const;
    static bool isList(const State* s);
    // The entries a search may find: all but the missing value's.
    static qsizetype searchedCount(const State* s);
    void setEditText(int id, State& s, const QString& text);

    QHash<int, State> m_controls;
    QStringList m_systemNames;
    bool m_showsComponent = true;
};
