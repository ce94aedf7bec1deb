#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// An edit with an up-down control as its buddy: the arrows (and the Up and
// Down keys) step the number shown within a range, but the edit takes any
// text, so that what the user typed is what the dialog reads back.
class UpDownEdit : public QWidget {
    Q_OBJECT
public:
    UpDownEdit(int minimum, int maximum, QWidget* parent = nullptr);

    QLineEdit* edit() const { return m_edit; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

    // Steps from the number shown; text that is not a number steps from the range's low end.
    void stepBy(int steps);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_minimum;
    int m_maximum;
    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
};
