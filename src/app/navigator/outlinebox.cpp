/*
 * Shows the active source's labels as a drop-down whose rows live in the model, which maps rows to
 * lines and back. A row the user picks leaves as lineChosen; followLine goes the other way, from
 * caret to row. It must follow setSymbols, since replaced rows start with none current.
 */
#include <app/navigator/outlinebox.h>
#include <app/navigator/outlinemodel.h>

#include <QListView>
#include <QSignalBlocker>

OutlineBox::OutlineBox(QWidget* parent) : QComboBox(parent), m_model(new OutlineModel(this))
{
    setObjectName(QStringLiteral("outline"));
    setToolTip(QStringLiteral("Labels of the current source"));
    setMinimumContentsLength(24);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMaxVisibleItems(30);
    setModel(m_model);
    // Every row is one line of text: the drop-down need not measure tens of thousands.
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    setEnabled(false);
    // Qt emits activated for a user's pick only, so followLine moving the index never sends the
    // caret anywhere.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const int line = m_model->lineOf(index);
        if (line >= 0)
            emit lineChosen(line);
    });
}

void OutlineBox::setSymbols(std::shared_ptr<const SourceSymbols> symbols)
{
    if (m_model->shows(symbols.get())) {
        // Retyping elsewhere leaves the list, and the open drop-down, alone.
        m_model->keepRowsFrom(std::move(symbols));
        return;
    }
    // Silences this box, not the model, so the view still hears of the new rows.
    const QSignalBlocker quiet(this);
    m_model->setSymbols(std::move(symbols));
    setEnabled(m_model->rowCount() > 0);
    setCurrentIndex(-1);
}

void OutlineBox::followLine(int line)
{
    const int index = m_model->rowAtLine(line);
    if (index != currentIndex()) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
    }
}

// Element k is the line of row k.
QList<int> OutlineBox::entryLines() const
{
    QList<int> lines;
    for (int row = 0; row < m_model->rowCount(); ++row)
        lines.push_back(m_model->lineOf(row));
    return lines;
}
