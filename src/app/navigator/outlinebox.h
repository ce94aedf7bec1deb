#pragma once
#include "navigator/sourcesymbols.h"

#include <QComboBox>

// The outline of the active source: its labels and equ/set names in source
// order, local labels indented under theirs. It shows the entry the caret is
// in and jumps to an entry chosen from it.
class OutlineBox : public QComboBox {
    Q_OBJECT
public:
    explicit OutlineBox(QWidget* parent = nullptr);

    // Empty entries leave the box empty and disabled: the active window holds no source.
    void setEntries(const QList<SymbolDefinition>& entries);
    // Shows the last entry at or before the line, without jumping.
    void followLine(int line);
    // The source line of each entry, in the order shown.
    QList<int> entryLines() const { return m_lines; }

signals:
    void lineChosen(int line);

private:
    QList<int> m_lines;
};
