/*
 * Answers lookups by name or by place over the symbols of all stored files. No table from key to
 * place is kept: definitions and references walk every file and sort what they find, because the
 * hash of files has no order of its own. Build values are held apart from the symbols, one table
 * per component, and parseSymbolListing makes a table of that shape. value and valuesFor settle a
 * name with several values in the same way: the asked file first, then the components in map
 * order.
 */
#include "navigator/symbolindex.h"

#include <QSet>

#include <algorithm>

void SymbolIndex::setFile(const QString& path, SourceSymbols symbols)
{
    m_files.insert(path, std::move(symbols));
}

void SymbolIndex::removeFile(const QString& path)
{
    m_files.remove(path);
}

// The pointer leads into m_files, so it must be used before the next setFile or removeFile.
const SourceSymbols* SymbolIndex::symbolsOf(const QString& path) const
{
    const auto it = m_files.constFind(path);
    return it == m_files.constEnd() ? nullptr : &*it;
}

QByteArray SymbolIndex::keyAt(const QString& path, int line, int column) const
{
    const SourceSymbols* s = symbolsOf(path);
    if (!s)
        return {};
    // Both ends count, so a cursor just behind a name still finds it: a name of 4 bytes at column
    // 0 matches columns 0 to 4.
    for (const SymbolDefinition& d : s->definitions)
        if (d.line == line && column >= d.column && column <= d.column + d.name.size())
            return d.key;
    // Uses are in source order: find the line's first by halving.
    const auto first = std::lower_bound(s->uses.begin(), s->uses.end(), line,
        [](const SymbolUse& u, int wanted) { return u.line < wanted; });
    for (auto it = first; it != s->uses.end() && it->line == line; ++it)
        if (column >= it->column && column <= it->column + it->length)
            return it->key;
    return {};
}

QList<SymbolLocation> SymbolIndex::definitions(
    const QByteArray& key, const QString& preferred) const
{
    QList<SymbolLocation> found;
    // keyAt returns an empty key where no name stands, and its result can be passed straight in.
    if (key.isEmpty())
        return found;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it)
        for (const SymbolDefinition& d : it->definitions)
            if (d.key == key)
                found.push_back({it.key(), d.line, d.column, int(d.name.size()), d.lineText});
    std::sort(found.begin(), found.end(), [&](const SymbolLocation& a, const SymbolLocation& b) {
        const bool ap = a.file == preferred, bp = b.file == preferred;
        // When just one of the two is in the preferred file, that one goes first; otherwise file
        // name and line decide.
        if (ap != bp)
            return ap;
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return found;
}

QList<SymbolLocation> SymbolIndex::references(const QByteArray& key) const
{
    QList<SymbolLocation> found;
    if (key.isEmpty())
        return found;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
        for (const SymbolDefinition& d : it->definitions)
            if (d.key == key)
                found.push_back({it.key(), d.line, d.column, int(d.name.size()), d.lineText});
        // Uses store no line text, so these locations leave it empty.
        for (const SymbolUse& u : it->uses)
            if (u.key == key)
                found.push_back({it.key(), u.line, u.column, u.length, {}});
    }
    // The column matters because one line can hold several hits: "loop bra loop" gives columns 0
    // and 9.
    std::sort(found.begin(), found.end(), [](const SymbolLocation& a, const SymbolLocation& b) {
        if (a.file != b.file)
            return a.file < b.file;
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return found;
}

QList<SymbolDefinition> SymbolIndex::outline(const QString& path) const
{
    const SourceSymbols* s = symbolsOf(path);
    return s ? s->definitions : QList<SymbolDefinition>();
}

QByteArray SymbolIndex::scopeAt(const QString& path, int line) const
{
    const SourceSymbols* s = symbolsOf(path);
    QByteArray scope;
    if (!s)
        return scope;
    for (const SymbolDefinition& d : s->definitions) {
        // Definitions are in source order, so the search can stop here. A label on the asked line
        // itself still counts.
        if (d.line > line)
            break;
        if (d.kind == SymbolKind::Label)
            scope = d.name;
    }
    return scope;
}

QList<QByteArray> SymbolIndex::names(const QString& path, const QByteArray& scope) const
{
    QSet<QByteArray> seen;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
        for (const SymbolDefinition& d : it->definitions) {
            if (!isLocalName(d.name))
                seen.insert(d.name);
            else if (it.key() == path && d.key == qualifiedKey(scope, d.name))
                seen.insert(d.name);
        }
    }
    QList<QByteArray> out(seen.begin(), seen.end());
    std::sort(out.begin(), out.end());
    return out;
}

void SymbolIndex::setValues(const QHash<QByteArray, qint64>& values)
{
    m_values.clear();
    // The empty component name sorts first in the map, so these values are found before those of
    // any component added later, unless the asked file has its own.
    m_values.insert(QString(), values);
}

void SymbolIndex::setComponentValues(
    const QString& component, const QHash<QByteArray, qint64>& values)
{
    m_values.insert(component, values);
}

std::optional<qint64> SymbolIndex::value(const QByteArray& key, const QString& file) const
{
    if (const auto own = m_values.constFind(file); own != m_values.constEnd())
        if (const auto it = own->constFind(key); it != own->constEnd())
            return *it;
    // Reached also when the file's own table exists but lacks the key.
    for (const QHash<QByteArray, qint64>& values : m_values)
        if (const auto it = values.constFind(key); it != values.constEnd())
            return *it;
    return std::nullopt;
}

QHash<QByteArray, qint64> SymbolIndex::valuesFor(const QString& file) const
{
    QHash<QByteArray, qint64> merged;
    // Walked backwards, so that the first component with a name gives it, as value() does.
    for (auto it = m_values.constEnd(); it != m_values.constBegin();) {
        // Inserting a hash overwrites equal keys. If "a" gives x as 1 and "b" gives it as 2, b
        // goes in first and a then leaves 1.
        --it;
        if (it.key() != file)
            merged.insert(*it);
    }
    // Merged last, so that the file's own values replace all others.
    if (const auto own = m_values.constFind(file); own != m_values.constEnd())
        merged.insert(*own);
    return merged;
}

QHash<QByteArray, qint64> parseSymbolListing(const QByteArray& text)
{
    QHash<QByteArray, qint64> values;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        // simplified() turns each run of blanks into one, so padded columns do not produce empty
        // fields.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || !fields[1].startsWith('$'))
            continue;
        bool ok = false;
        qint64 v = fields[1].mid(1).toLongLong(&ok, 16);
        if (!ok)
            continue;
        // A value beyond 16 bits is listed by its low word and, in full, in decimal.
        if (fields.size() >= 3 && fields[2].startsWith('(') && fields[2].endsWith(')')) {
            bool wide = false;
            const qint64 full = fields[2].mid(1, fields[2].size() - 2).toLongLong(&wide);
            // For "size $0000 (65536)" the hex field gives 0 and this makes it 65536. If the
            // decimal does not parse, the low word stays.
            if (wide)
                v = full;
        }
        values.insert(fields[0], v);
    }
    return values;
}
