/*
 * Builds the panel's widgets from the model's control table and keeps the two in step. Changes in
 * the model arrive as signals, and the show methods read the value back from the model into the
 * widget. User input goes the other way, through selectByUser(), typeText() and setChecked(). The
 * flag m_showing is raised while a show method writes to a widget, so that the widget's own
 * signals are not taken for user input. Widgets must be built before they are connected, and
 * connected widgets are then filled once from the model.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValidator>
#include <app/project/leftpanel.h>
#include <core/project/leftpanelmodel.h>

#include <algorithm>

namespace Id = LeftPanelId;
using Kind = LeftPanelControlKind;

namespace {

constexpr int kPanelWidth = 212;
constexpr int kSmallButtonWidth = 24;

// Refuses typing that would make the text grow beyond the control's limit,
// while a longer text set by the program may still be shortened, and a double
// quote in a value the project file keeps, saying why at the field.
class TypingLimit : public QValidator {
public:
    // The field is the validator's parent and deletes it. The model is held by reference and must
    // outlive the field.
    TypingLimit(const LeftPanelModel& model, int id, QLineEdit* field)
        : QValidator(field), m_model(model), m_id(id), m_field(field)
    {
    }
    State validate(QString& input, int&) const override
    {
        // The decision is the model's. There is no intermediate state: a text is taken or the
        // keystroke is refused.
        if (m_model.acceptsTypedText(m_id, input))
            return Acceptable;
        // Only a refused quote is explained; a text that is merely too long is refused silently.
        // The tip appears at the field's lower left corner.
        if (input.contains(u'"') && LeftPanelModel::holdsProjectFileValue(m_id))
            QToolTip::showText(m_field->mapToGlobal(QPoint(0, m_field->height())),
                LeftPanel::quoteRefusedText(), m_field);
        return Invalid;
    }

private:
    const LeftPanelModel& m_model;
    int m_id;
    QLineEdit* m_field;
};

QString labelOf(int id)
{
    const LeftPanelControl* c = LeftPanelModel::control(id);
    // An id that is not in the table gives an empty caption.
    return c ? QString::fromLatin1(c->label) : QString();
}

} // namespace

LeftPanel::LeftPanel(LeftPanelModel& model, QWidget* parent) : QWidget(parent), m_model(model)
{
    setObjectName("leftPanel");
    QFont panelFont("Tahoma");
    panelFont.setPointSize(8);
    // Set before build(), so that the child widgets inherit the font.
    setFont(panelFont);
    build();
    connectModel();
    // "+" and "-" are the disk list's OK and Cancel: typing a disk name and
    // pressing Enter adds it. Only in the disk name field: Enter in another
    // field would add disks, and Escape (closing a list, leaving a field)
    // would take away the project's disks one by one. Escape while a new
    // name is typed gives the field back its disk's name, as a cancel does.
    QComboBox* disks = comboBox(Id::DiskNames);
    // Focus may rest on the combo box or on the edit field inside it, so both count.
    const auto inDiskField = [this, disks] {
        return disks && (focusWidget() == disks || focusWidget() == disks->lineEdit());
    };
    // Qt tells the main Return key from the Enter key of the number pad, so each needs a shortcut.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* add = new QShortcut(keys, this);
        // The shortcut works only while the focus is inside the panel.
        add->setContext(Qt::WidgetWithChildrenShortcut);
        connect(add, &QShortcut::activated, this, [this, inDiskField] {
            if (inDiskField())
                emit buttonClicked(Id::DiskAdd);
        });
    }
    auto* remove = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    remove->setContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QShortcut::activated, this, [this, inDiskField] {
        if (!inDiskField())
            return;
        const int selected = m_model.currentIndex(Id::DiskNames);
        // With "GAME" selected and "GAME2" typed, the texts differ and this Escape removes
        // nothing. Once the field shows "GAME" again, the next Escape asks for the disk's removal.
        // With no disk selected, nothing is removed either.
        if (selected < 0 ||
            m_model.text(Id::DiskNames) != m_model.itemText(Id::DiskNames, selected)) {
            m_model.selectByUser(Id::DiskNames, selected);
            // Called directly, since selecting the same index again may bring no signal from the
            // model.
            showCurrentIndex(Id::DiskNames);
            return;
        }
        emit buttonClicked(Id::DiskRemove);
    });
    // The signals report later changes only, so what the model already holds is shown here once.
    for (const LeftPanelControl& c : LeftPanelModel::controls()) {
        if (c.id == Id::None)
            continue;
        showItems(c.id);
        showText(c.id);
        showChecked(c.id);
        showEnabled(c.id);
    }
}

QComboBox* LeftPanel::comboBox(int id) const
{
    // The cast gives null for a control of another kind as well as for a null widget, so callers
    // check the result.
    return qobject_cast<QComboBox*>(control(id));
}

QLineEdit* LeftPanel::lineEdit(int id) const
{
    // A combo box that is not editable has no edit field, so this can be null for a known id too.
    if (QComboBox* combo = comboBox(id))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control(id));
}

QCheckBox* LeftPanel::checkBox(int id) const
{
    return qobject_cast<QCheckBox*>(control(id));
}

QAbstractButton* LeftPanel::button(int id) const
{
    return qobject_cast<QAbstractButton*>(control(id));
}

QLabel* LeftPanel::label(int id) const
{
    return qobject_cast<QLabel*>(control(id));
}

void LeftPanel::build()
{
    setFixedWidth(kPanelWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    QPalette fieldPalette = palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
        fieldPalette.setColor(role, fieldBackground());
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText})
        fieldPalette.setColor(role, fieldText());

    // Every control is made from its row of the control table, so ids,
    // captions and tooltips are declared once.
    for (const LeftPanelControl& c : LeftPanelModel::controls()) {
        if (c.id == Id::None)
            continue;
        QWidget* w = nullptr;
        switch (c.kind) {
        case Kind::GroupBox: w = new QGroupBox(this); break;
        case Kind::DropDownList:
        case Kind::DropDownCombo: {
            auto* combo = new QComboBox(this);
            combo->setEditable(c.kind == Kind::DropDownCombo);
            // The edit field takes what is typed as it is, without completing it.
            if (combo->isEditable())
                combo->setCompleter(nullptr);
            // By default Enter would add the typed text as a new entry, one the model's list does
            // not have, and the row numbers of the two would part.
            combo->setInsertPolicy(QComboBox::NoInsert);
            // The width follows a minimum number of characters instead of the longest entry, which
            // could outgrow the fixed panel width.
            combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            combo->setMinimumContentsLength(4);
            combo->setMaxVisibleItems(16);
            combo->setPalette(fieldPalette);
            if (combo->isEditable() && LeftPanelModel::holdsProjectFileValue(c.id))
                combo->lineEdit()->setValidator(new TypingLimit(m_model, c.id, combo->lineEdit()));
            w = combo;
            break;
        }
        case Kind::Edit: {
            auto* edit = new QLineEdit(this);
            edit->setPalette(fieldPalette);
            // A field with neither a limit nor a value kept in the project file gets no validator.
            if (m_model.textLimit(c.id) > 0 || LeftPanelModel::holdsProjectFileValue(c.id))
                edit->setValidator(new TypingLimit(m_model, c.id, edit));
            w = edit;
            break;
        }
        case Kind::CheckBox: w = new QCheckBox(this); break;
        case Kind::Button: {
            auto* b = new QPushButton(this);
            b->setAutoDefault(false);
            // The lambda keeps its own copy of the id, as it runs long after this loop has ended.
            const int id = c.id;
            connect(b, &QPushButton::clicked, this, [this, id] { emit buttonClicked(id); });
            w = b;
            break;
        }
        case Kind::Text: w = new QLabel(this); break;
        case Kind::Picture: {
            auto* picture = new QLabel(this);
            picture->setFrameShape(QFrame::Box);
            picture->setFrameShadow(QFrame::Sunken);
            picture->setAlignment(Qt::AlignCenter);
            picture->setFixedHeight(72);
            w = picture;
            break;
        }
        }
        // Gives each widget a findable name: id 7 becomes "control7".
        w->setObjectName(QString("control%1").arg(c.id));
        w->setToolTip(QString::fromLatin1(c.tooltip));
        // connectModel() later walks this map, so a widget left out of it would never report
        // input.
        m_controls.insert(c.id, w);
    }

    // The result is used without a null check, here and in the layout below, so these ids must
    // stay in the control table.
    for (int id : {Id::ConfigureAssembler, Id::DiskAdd, Id::DiskRemove, Id::DiskClear})
        control(id)->setFixedWidth(kSmallButtonWidth);

    const auto form = [](QGroupBox* box) {
        auto* f = new QFormLayout(box);
        // Puts each label above its field, which leaves the field the full width of the narrow
        // panel.
        f->setRowWrapPolicy(QFormLayout::WrapAllRows);
        f->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        f->setContentsMargins(6, 2, 6, 4);
        f->setVerticalSpacing(1);
        return f;
    };
    // Only the first widget gets the stretch. With 1 it takes the width that the small buttons
    // leave over; with 0 no widget is favoured.
    const auto row = [](std::initializer_list<QWidget*> widgets, int stretchFirst) {
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        bool first = true;
        for (QWidget* w : widgets) {
            h->addWidget(w, first ? stretchFirst : 0);
            first = false;
        }
        return h;
    };
    // The caption comes from the control table. A layout is passed when the control shares its
    // line with buttons; otherwise the control itself is the field.
    const auto labelled = [&](QFormLayout* f, int id, QLayout* field = nullptr) {
        if (field)
            f->addRow(labelOf(id), field);
        else
            f->addRow(labelOf(id), control(id));
    };

    // The cast is unchecked, so the table must declare this id as a group box.
    auto* assembly = static_cast<QGroupBox*>(control(Id::AssemblyGroup));
    QFormLayout* a = form(assembly);
    labelled(a, Id::Assembler, row({control(Id::Assembler), control(Id::ConfigureAssembler)}, 1));
    labelled(a, Id::TargetCpu);
    labelled(a, Id::OutputObject);
    labelled(a, Id::OutputFilename);
    labelled(a, Id::CustomOptions);
    a->addRow(row({control(Id::Listing), control(Id::Symbols), control(Id::Quiet)}, 0));

    // This box and the emulator box are made here and are not in m_controls, so the model cannot
    // change their titles.
    auto* disk = new QGroupBox(QStringLiteral("Destination Floppy Disk"), this);
    QFormLayout* d = form(disk);
    labelled(d, Id::DiskNames,
        row({control(Id::DiskNames), control(Id::DiskAdd), control(Id::DiskRemove),
                control(Id::DiskClear)},
            1));
    labelled(d, Id::Imager);
    labelled(d, Id::DiskType);
    labelled(d, Id::DiskFormat);
    labelled(d, Id::FileType);

    auto* emulator = new QGroupBox(QStringLiteral("M.E.S.S. Emulator"), this);
    auto* e = new QVBoxLayout(emulator);
    e->setContentsMargins(6, 2, 6, 4);
    e->setSpacing(2);
    e->addWidget(control(Id::System));
    auto* switches = new QGridLayout;
    switches->setHorizontalSpacing(4);
    switches->setVerticalSpacing(0);
    const int switchIds[] = {
        Id::Launch, Id::Mount, Id::Window, Id::Maximized, Id::Throttle, Id::FixAspectRatio};
    // Fills three rows of two: i = 3, Maximized, lands in row 3 / 2 = 1 and column 3 % 2 = 1.
    for (int i = 0; i < 6; ++i)
        switches->addWidget(control(switchIds[i]), i / 2, i % 2);
    e->addLayout(switches);
    auto* launch = row(
        {control(Id::StartEmulator), control(Id::StartEmulatorMounted), control(Id::stopEmulator)},
        0);
    // The stretch takes the spare width, which keeps the buttons together at the left.
    launch->addStretch(1);
    e->addLayout(launch);
    auto* bios = row({control(Id::BiosLabel), control(Id::SystemName)}, 0);
    bios->addStretch(1);
    e->addLayout(bios);
    e->addWidget(control(Id::SystemPicture));

    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->setSpacing(2);
    panel->addWidget(assembly);
    panel->addWidget(disk);
    panel->addWidget(emulator);
    // Spare height goes below the groups instead of pulling them apart.
    panel->addStretch(1);
}

void LeftPanel::connectModel()
{
    // The handlers use only the id from the signal and read the value from the model, so they show
    // its state at that moment.
    connect(&m_model, &LeftPanelModel::itemsChanged, this, &LeftPanel::showItems);
    connect(&m_model, &LeftPanelModel::currentIndexChanged, this,
        [this](int id, int) { showCurrentIndex(id); });
    connect(&m_model, &LeftPanelModel::textChanged, this,
        [this](int id, const QString&) { showText(id); });
    connect(
        &m_model, &LeftPanelModel::checkedChanged, this, [this](int id, bool) { showChecked(id); });
    connect(
        &m_model, &LeftPanelModel::enabledChanged, this, [this](int id, bool) { showEnabled(id); });

    for (auto it = m_controls.cbegin(); it != m_controls.cend(); ++it) {
        const int id = it.key();
        if (auto* combo = qobject_cast<QComboBox*>(it.value())) {
            connect(combo, &QComboBox::currentIndexChanged, this, [this, id](int index) {
                // This signal also fires when the program changes the index. Without the flag,
                // showing a model value would come back as a choice by the user.
                if (!m_showing)
                    m_model.selectByUser(id, index);
            });
            if (QLineEdit* field = combo->lineEdit())
                connect(field, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                    if (!m_showing)
                        m_model.typeText(id, text);
                });
        } else if (auto* edit = qobject_cast<QLineEdit*>(it.value())) {
            // textEdited comes from user edits and not from setText(). If the model refuses the
            // text, the field is put back to what the model holds.
            connect(edit, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                if (!m_showing && !m_model.typeText(id, text))
                    showText(id);
            });
        } else if (auto* box = qobject_cast<QCheckBox*>(it.value())) {
            connect(box, &QCheckBox::toggled, this, [this, id](bool on) {
                if (!m_showing)
                    m_model.setChecked(id, on);
            });
        }
    }
}

void LeftPanel::showItems(int id)
{
    QComboBox* combo = comboBox(id);
    if (!combo)
        return;
    // Clearing and refilling the list moves the current index, which must not reach the model. The
    // rollback restores the flag's former value on leaving, so nested show calls do not lower it
    // too early.
    const QScopedValueRollback showing(m_showing, true);
    const QString editText = combo->isEditable() ? m_model.text(id) : QString();
    combo->clear();
    combo->addItems(m_model.items(id));
    // The empty first assembler stands for no assembler: it is shown as a word, and stays
    // empty in the model and in every file.
    if (id == Id::Assembler && combo->count() > 0 && combo->itemText(0).isEmpty())
        combo->setItemText(0, QStringLiteral("(none)"));
    // Choosing an index replaces the text in the edit field, so a typed text that is no entry has
    // to be put back after it.
    combo->setCurrentIndex(m_model.currentIndex(id));
    if (combo->isEditable())
        combo->setEditText(editText);
    showWholeEntries(id);
}

void LeftPanel::showWholeEntries(int id)
{
    QComboBox* combo = comboBox(id);
    if (!combo)
        return;
    // Measured with the popup's own font, since that is what draws the entries.
    const QFontMetrics metrics(combo->view()->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
    // With a widest entry of 180, a frame of 1 and a scroll bar of 17, the popup gets 180 + 4 + 16
    // + 17 = 217 pixels. It may thus be wider than the box it belongs to.
    const int margins = 4 * combo->view()->frameWidth() + 16 +
        combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    combo->view()->setMinimumWidth(widest + margins);
    showWholeSystemName(id);
}

void LeftPanel::showWholeSystemName(int id)
{
    QComboBox* combo = comboBox(id);
    // Callers pass whichever id they are showing; others than System keep the tooltip set in
    // build(). The tip is rebuilt from the table every time, so earlier names do not pile up in
    // it.
    if (combo && id == Id::System) {
        const LeftPanelControl* c = LeftPanelModel::control(id);
        QString tip = c ? QString::fromLatin1(c->tooltip) : QString();
        if (!combo->currentText().isEmpty())
            tip += u'\n' + combo->currentText();
        combo->setToolTip(tip);
    }
}

void LeftPanel::showCurrentIndex(int id)
{
    QComboBox* combo = comboBox(id);
    if (!combo)
        return;
    const QScopedValueRollback showing(m_showing, true);
    // The index goes first, because setting it overwrites the edit text. With index -1 the field
    // can still show the model's typed text.
    combo->setCurrentIndex(m_model.currentIndex(id));
    if (combo->isEditable())
        combo->setEditText(m_model.text(id));
    // The popup's width follows the entries (showItems); only the tip follows the choice.
    showWholeSystemName(id);
}

void LeftPanel::showText(int id)
{
    QWidget* w = control(id);
    const QScopedValueRollback showing(m_showing, true);
    const QString text = m_model.text(id);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // An equal text is not written again: that would move the caret to the end while the user
        // types in the middle, as typing can come back here through textChanged.
        if (combo->isEditable() && combo->currentText() != text)
            combo->setEditText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->text() != text)
            edit->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        // Check boxes and push buttons are both handled by the QAbstractButton branch below.
        group->setTitle(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    }
}

void LeftPanel::showChecked(int id)
{
    QCheckBox* box = checkBox(id);
    if (!box)
        return;
    // setChecked() emits toggled when the state changes, and the flag keeps that from going back
    // to the model.
    const QScopedValueRollback showing(m_showing, true);
    box->setChecked(m_model.isChecked(id));
}

void LeftPanel::showEnabled(int id)
{
    QWidget* w = control(id);
    // Push buttons are skipped, so the model's enabled state has no effect on them. Check boxes
    // are no QPushButton and do follow it.
    if (!w || qobject_cast<QPushButton*>(w))
        return;
    w->setEnabled(m_model.isEnabled(id));
}
