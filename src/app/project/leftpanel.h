#pragma once
#include <QHash>
#include <QWidget>

class LeftPanelModel;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The left panel docked at the main window's left edge: the build settings of
// the current document, the project's destination disks and the emulator
// settings. It is a view over LeftPanelModel: whatever the user changes goes
// into the model at once, whatever the model changes shows here. Its buttons
// report their clicks; Enter acts as "+" and Escape as "-".
class LeftPanel : public QWidget {
    Q_OBJECT
public:
    explicit LeftPanel(LeftPanelModel& model, QWidget* parent = nullptr);

    LeftPanelModel& model() const { return m_model; }

    // What the panel says when a double quote is typed into a value the
    // project file keeps.
    static QString quoteRefusedText()
    {
        return QStringLiteral("A double quote cannot be kept in the project file.");
    }

    // The widget showing control `id`, or null.
    QWidget* control(int id) const { return m_controls.value(id); }
    QComboBox* comboBox(int id) const;
    QLineEdit* lineEdit(int id) const; // an edit, or the edit field of a combo
    QCheckBox* checkBox(int id) const;
    QAbstractButton* button(int id) const;
    QLabel* label(int id) const;

    // Background and text colour of the panel's edits and lists.
    static QColor fieldBackground() { return QColor(204, 204, 221); }
    static QColor fieldText() { return QColor(16, 16, 16); }

signals:
    // A button of the panel was clicked (its control id).
    void buttonClicked(int controlId);

private:
    void build();
    void connectModel();
    void showItems(int id);
    void showCurrentIndex(int id);
    // A list's popup as wide as its longest entry (measured when the entries change),
    // and the system list's tooltip.
    void showWholeEntries(int id);
    // The system list's tooltip names the whole system, which the field is too narrow for.
    void showWholeSystemName(int id);
    void showText(int id);
    void showChecked(int id);
    void showEnabled(int id);

    LeftPanelModel& m_model;
    QHash<int, QWidget*> m_controls;
    // Set while the panel shows a model change, so that the widgets' own
    // change signals do not carry it back into the model.
    bool m_showing = false;
};
