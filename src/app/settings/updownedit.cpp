/*
 * Pairs a free-text edit with two arrow buttons that step its number. Arrow clicks and the Up and
 * Down keys all end in stepBy, which reads the text, steps within the range and writes the result
 * back, so the text is the only place the number is kept.
 */
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <app/settings/updownedit.h>

UpDownEdit::UpDownEdit(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setMaximumWidth(48);
    m_edit->installEventFilter(this);
    row->addWidget(m_edit);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        // The arrows take no focus, so the keyboard stays in the edit while they are clicked.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 11);
        arrows->addWidget(button);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    row->addLayout(arrows);
    row->addStretch();
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDownEdit::stepBy(int steps)
{
    bool ok = false;
    const int shown = m_edit->text().trimmed().toInt(&ok);
    // Clamped before and after the step: in a range of 1 to 16, a typed 40 counts as 16, so a step
    // down shows 15 and a step up shows 16.
    const int from = ok ? std::clamp(shown, m_minimum, m_maximum) : m_minimum;
    m_edit->setText(QString::number(std::clamp(from + steps, m_minimum, m_maximum)));
}

bool UpDownEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            // The key ends here and never reaches the edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
