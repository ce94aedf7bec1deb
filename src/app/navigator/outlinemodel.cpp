/*
 * Turns the symbol definitions of one source into list rows and maps between rows and source
 * lines. Rows, texts and lines are all read through entries(), so swapping the shared symbols
 * changes everything at once. A swap that alters the rows has to go through setSymbols(), which
 * resets the views; keepRowsFrom() is for symbols that shows() has found equal.
 */
#include <app/navigator/outlinemodel.h>

#include <algorithm>

const QList<SymbolDefinition>& OutlineModel::entries() const
{
    // A static empty list lets the method return a reference even when there are no symbols.
    static const QList<SymbolDefinition> none;
    return m_symbols ? m_symbols->definitions : none;
}

void OutlineModel::setSymbols(std::shared_ptr<const SourceSymbols> symbols)
{
    beginResetModel();
    m_symbols = std::move(symbols);
    endResetModel();
}

void OutlineModel::keepRowsFrom(std::shared_ptr<const SourceSymbols> symbols)
{
    // Views are told nothing here, so differing rows would leave them showing old texts. The check
    // runs in debug builds only.
    Q_ASSERT(shows(symbols.get()));
    m_symbols = std::move(symbols);
}

bool OutlineModel::shows(const SourceSymbols* symbols) const
{
    const QList<SymbolDefinition>& now = entries();
    if (!symbols)
        return now.isEmpty();
    const QList<SymbolDefinition>& other = symbols->definitions;
    if (m_symbols.get() == symbols)
        return true;
    if (other.size() != now.size())
        return false;
    // Lines and kinds first: they tell most changes apart without reading a name.
    for (qsizetype k = 0; k < now.size(); ++k)
        if (now[k].line != other[k].line || now[k].kind != other[k].kind)
            return false;
    // With m_symbols null the list is empty, so this loop never reaches the pointer.
    for (qsizetype k = 0; k < now.size(); ++k)
        if (m_symbols->nameOf(now[k]) != symbols->nameOf(other[k]))
            return false;
    return true;
}

int OutlineModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(entries().size());
}

QVariant OutlineModel::data(const QModelIndex& index, int role) const
{
    const QList<SymbolDefinition>& rows = entries();
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= rows.size())
        return {};
    const SymbolDefinition& d = rows[index.row()];
    QString text = QString::fromLatin1(m_symbols->nameOf(d));
    if (d.kind == SymbolKind::LocalLabel)
        text.prepend(QStringLiteral("    "));
    else if (d.kind == SymbolKind::Equ)
        text += QStringLiteral("  (equ)");
    else if (d.kind == SymbolKind::Set)
        text += QStringLiteral("  (set)");
    return text;
}

int OutlineModel::lineOf(int row) const
{
    const QList<SymbolDefinition>& rows = entries();
    return row >= 0 && row < rows.size() ? rows[row].line : -1;
}

int OutlineModel::rowAtLine(int line) const
{
    const QList<SymbolDefinition>& rows = entries();
    const auto after = std::upper_bound(rows.begin(), rows.end(), line,
        [](int wanted, const SymbolDefinition& d) { return wanted < d.line; });
    return int(after - rows.begin()) - 1;
}
