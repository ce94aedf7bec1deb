#pragma once
#include <core/navigator/sourcesymbols.h>

#include <QAbstractListModel>

#include <memory>

// The rows of the outline drop-down, read from the symbols the index holds
// for the active source, in source order: a text is made only for a row
// that is shown. Taking a file's new symbols is one reset, however many
// names it has; the model keeps the symbols it shows alive on its own.
class OutlineModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Null: no rows.
    void setSymbols(std::shared_ptr<const SourceSymbols> symbols);
    // Whether these symbols give the rows shown, row for row.
    bool shows(const SourceSymbols* symbols) const;
    // Reads the rows shown from newer symbols that give the same rows (shows()),
    // without a reset, so that the older ones are not kept alive.
    void keepRowsFrom(std::shared_ptr<const SourceSymbols> symbols);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The source line of each row.
    int lineOf(int row) const;
    // The last row at or before the line, -1 when none.
    int rowAtLine(int line) const;

private:
    const QList<SymbolDefinition>& entries() const;

    std::shared_ptr<const SourceSymbols> m_symbols;
};
