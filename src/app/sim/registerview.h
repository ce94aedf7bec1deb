#pragma once
// The processor's registers and flags as one block of text; a value that
// changed since the last stop is coloured.

#include <core/sim/processor.h>

#include <QLabel>

class RegisterView : public QLabel {
    Q_OBJECT
public:
    explicit RegisterView(QWidget* parent = nullptr);
    // Shows `now`; values that differ from the registers of the last show()
    // are coloured.
    void show(const sim::Registers& now, bool h6309);
    // The names of the values coloured by the last show().
    const QStringList& changed() const { return m_changed; }

private:
    sim::Registers m_last;
    bool m_shown = false;
    QStringList m_changed;
};
