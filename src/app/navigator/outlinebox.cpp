/*
 * Lists the labels of a source in a combo box. m_lines runs parallel to the items, so a chosen
 * index leads to a source line and followLine can search back from a line to its item. Changes
 * made by code run with signals blocked, and a user's choice leaves as lineChosen.
 */
#include "navigator/outlinebox.h"

#include <QSignalBlocker>

#include <algorithm>

OutlineBox::OutlineBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("outline"));
    setToolTip(QStringLiteral("Labels of the current source"));
    setMinimumContentsLength(24);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMaxVisibleItems(30);
    setEnabled(false);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_lines.size())
            emit lineChosen(m_lines[index]);
    });
}

void OutlineBox::setEntries(const QList<SymbolDefinition>& entries)
{
    QList<int> lines;
    QStringList texts;
    for (const SymbolDefinition& d : entries) {
        QString text = QString::fromLatin1(d.name);
        if (d.kind == SymbolKind::LocalLabel)
            text.prepend(QStringLiteral("    "));
        else if (d.kind == SymbolKind::Equ)
            text += QStringLiteral("  (equ)");
        else if (d.kind == SymbolKind::Set)
            text += QStringLiteral("  (set)");
        texts.push_back(text);
        lines.push_back(d.line);
    }
    // Equal line numbers are not enough, because a renamed label keeps its line; the texts must
    // match too.
    if (lines == m_lines && count() == texts.size()) {
        bool same = true;
        for (int k = 0; same && k < texts.size(); ++k)
            same = itemText(k) == texts[k];
        if (same)
            return; // retyping elsewhere leaves the list, and the open drop-down, alone
    }
    const QSignalBlocker quiet(this);
    clear();
    addItems(texts);
    m_lines = lines;
    setEnabled(!m_lines.isEmpty());
    // Adding items to an empty combo box makes the first one current; this clears it until
    // followLine picks one.
    setCurrentIndex(-1);
}

void OutlineBox::followLine(int line)
{
    const auto after = std::upper_bound(m_lines.begin(), m_lines.end(), line);
    const int index = int(after - m_lines.begin()) - 1;
    if (index != currentIndex()) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
    }
}
