#include <core/navigator/symbolindex.h>

#include <algorithm>
#include <climits>

namespace {

// A name of the index as a caller may keep it: its own copy, not a view into
// symbols that a new scan of the file frees.
QByteArray lasting(const QByteArray& name)
{
    return QByteArray(name.constData(), name.size());
}

bool startsWithNoCase(const QByteArray& word, const QByteArray& prefix)
{
    return word.size() >= prefix.size() &&
        qstrnicmp(word.constData(), prefix.constData(), prefix.size()) == 0;
}

// The definitions of `order` (a range of indexes into the definitions in
// completion's order) that begin with the prefix, at most `limit` of them.
template <class It>
void takeStartingWith(const SourceSymbols& symbols, It first, It last, const QByteArray& prefix,
    int limit, QList<QByteArray>& out)
{
    const QList<SymbolDefinition>& defs = symbols.definitions;
    // Without regard to case the names that begin with the prefix follow
    // each other, from the first that is not below the prefix.
    first = std::lower_bound(first, last, prefix, [&](int i, const QByteArray& p) {
        return qstricmp(symbols.nameOf(defs[i]).constData(), p.constData()) < 0;
    });
    for (int taken = 0; first != last && taken < limit; ++first, ++taken) {
        const QByteArray name = symbols.nameOf(defs[*first]);
        if (!startsWithNoCase(name, prefix))
            break;
        out.push_back(lasting(name));
    }
}

} // namespace

void SymbolIndex::setFile(const QString& path, SourceSymbols symbols)
{
    if (symbols.nameOrder.isEmpty() && symbols.localOrder.isEmpty())
        orderNames(symbols); // made by hand rather than by a scan
    setFile(path, std::make_shared<const SourceSymbols>(std::move(symbols)));
}

void SymbolIndex::setFile(const QString& path, std::shared_ptr<const SourceSymbols> symbols)
{
    if (symbols)
        m_files.insert(path, std::move(symbols));
    else
        m_files.remove(path);
}

void SymbolIndex::removeFile(const QString& path)
{
    m_files.remove(path);
}

const SourceSymbols* SymbolIndex::symbolsOf(const QString& path) const
{
    const auto it = m_files.constFind(path);
    return it == m_files.constEnd() ? nullptr : it->get();
}

QByteArray SymbolIndex::keyAt(const QString& path, int line, int column) const
{
    const SourceSymbols* s = symbolsOf(path);
    if (!s)
        return {};
    const auto onLine = std::lower_bound(s->definitions.begin(), s->definitions.end(), line,
        [](const SymbolDefinition& d, int wanted) { return d.line < wanted; });
    for (auto d = onLine; d != s->definitions.end() && d->line == line; ++d)
        if (column >= d->column && column <= d->column + s->nameOf(*d).size())
            return lasting(s->keyOf(*d));
    // Uses are in source order: find the line's first by halving.
    const auto first = std::lower_bound(s->uses.begin(), s->uses.end(), line,
        [](const SymbolUse& u, int wanted) { return u.line < wanted; });
    for (auto it = first; it != s->uses.end() && it->line == line; ++it)
        if (column >= it->column && column <= it->column + it->length)
            return lasting(s->keyOf(*it));
    return {};
}

QList<SymbolLocation> SymbolIndex::locations(const QByteArray& key, bool withUses) const
{
    QList<SymbolLocation> found;
    if (key.isEmpty())
        return found;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
        const SourceSymbols& s = **it;
        // The key is looked up once: each record holds its number.
        const int wanted = s.idOf(key);
        if (wanted < 0)
            continue;
        for (const SymbolDefinition& d : s.definitions)
            if (d.key == wanted)
                found.push_back(
                    {it.key(), d.line, d.column, int(s.nameOf(d).size()), s.lineTextOf(d)});
        if (withUses)
            for (const SymbolUse& u : s.uses)
                if (u.key == wanted)
                    found.push_back({it.key(), u.line, u.column, u.length, {}});
    }
    return found;
}

QList<SymbolLocation> SymbolIndex::definitions(
    const QByteArray& key, const QString& preferred) const
{
    QList<SymbolLocation> found = locations(key, false);
    std::sort(found.begin(), found.end(), [&](const SymbolLocation& a, const SymbolLocation& b) {
        const bool ap = a.file == preferred, bp = b.file == preferred;
        if (ap != bp)
            return ap;
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return found;
}

QList<SymbolLocation> SymbolIndex::references(const QByteArray& key) const
{
    QList<SymbolLocation> found = locations(key, true);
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
    if (!s)
        return {};
    // The scopes are in source order: the one in force began at or before the line.
    const auto it = std::upper_bound(s->scopes.begin(), s->scopes.end(), line,
        [](int wanted, const SourceSymbols::ScopeStart& start) { return wanted < start.line; });
    return it == s->scopes.begin() ? QByteArray() : lasting(s->scopeOf(*std::prev(it)));
}

QList<QByteArray> SymbolIndex::names(const QString& path, const QByteArray& scope) const
{
    return namesStartingWith({}, INT_MAX, path, scope);
}

QList<QByteArray> SymbolIndex::namesStartingWith(
    const QByteArray& prefix, int limit, const QString& path, const QByteArray& scope) const
{
    QList<QByteArray> out;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
        const SourceSymbols& symbols = **it;
        const QList<SymbolDefinition>& defs = symbols.definitions;
        takeStartingWith(
            symbols, symbols.nameOrder.begin(), symbols.nameOrder.end(), prefix, limit, out);
        if (it.key() != path)
            continue;
        // Local labels: only those read under the scope, which follow each other.
        const QByteArrayView wanted(scope);
        const auto [first, last] = std::equal_range(symbols.localOrder.begin(),
            symbols.localOrder.end(), wanted, [&](const auto& a, const auto& b) {
                if constexpr (std::is_same_v<std::decay_t<decltype(a)>, int>)
                    return scopeOf(symbols, defs[a]) < b;
                else
                    return a < scopeOf(symbols, defs[b]);
            });
        takeStartingWith(symbols, first, last, prefix, limit, out);
    }
    std::sort(out.begin(), out.end(), completionBefore);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    if (out.size() > limit)
        out.resize(limit);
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
