/*
 * Reads an assembly source line by line into pooled names, definitions, uses and scope starts,
 * then sorts the definitions for completion. Each line passes through the assembler's own
 * splitter; its label is recorded first, then its operand is scanned for symbols under the scope
 * in force at that point. Names are stored as numbers into one shared buffer, so equality within a
 * file is a comparison of ints. That scope is carried from line to line, which makes the order of
 * the steps matter: a label that opens a scope does so before its own operand is read.
 */
#include <core/navigator/sourcesymbols.h>

#include <cpu/instructiontable.h>

#include <assembler/expression.h>
#include <assembler/operandtext.h>
#include <assembler/sourceline.h>

#include <QHash>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A match here does not yet rule a symbol out: the caller also asks for a comma beside it, so the
// `a` of "a+1" still counts as a use.
bool isRegisterName(std::string_view name)
{
    static constexpr std::string_view kRegisters[] = {
        "a", "b", "d", "x", "y", "u", "s", "pc", "pcr", "w", "e", "f", "v", "q", "cc", "dp", "md"};
    for (std::string_view r : kRegisters)
        if (zasm::equalsNoCase(r, name))
            return true;
    return false;
}

// A register in an indexed operand stands beside a comma (",x", "a,x", ",--s", ",u++").
bool besideComma(std::string_view operand, size_t start, size_t end)
{
    // Steps back over auto-decrement signs: in ",--s" the register starts at 3, `left` falls to 1,
    // and the comma at 0 settles it.
    size_t left = start;
    while (left > 0 && operand[left - 1] == '-')
        --left;
    if (left > 0 && operand[left - 1] == ',')
        return true;
    // The same to the right for auto-increment: in "x+,y" the plus is passed and the comma after
    // it counts.
    size_t right = end;
    while (right < operand.size() && operand[right] == '+')
        ++right;
    return right < operand.size() && operand[right] == ',';
}

QByteArray bytesOf(std::string_view s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The number of each name a scan meets, shared by every place it is
// written; each new one goes into the file's pool of names.
class Names {
public:
    explicit Names(SourceSymbols& symbols) : m_symbols(symbols) { }
    int idOf(const QByteArray& name)
    {
        const auto it = m_seen.constFind(name);
        if (it != m_seen.constEnd())
            return *it;
        // The new name's number is the count before it is added. With "ab" and "c" the pool is
        // "ab\0c\0" and nameStarts is 0, 3, 5, so a name's length is the next start less its own,
        // less 1 for the NUL. The pool must grow before its new size is pushed.
        const int id = m_symbols.nameCount();
        m_symbols.namePool.append(name);
        m_symbols.namePool.append('\0');
        m_symbols.nameStarts.push_back(int(m_symbols.namePool.size()));
        m_seen.insert(name, id);
        return id;
    }
    int idOf(std::string_view name)
    {
        // Looked up without a copy; copied only when new.
        const QByteArray view = QByteArray::fromRawData(name.data(), qsizetype(name.size()));
        const auto it = m_seen.constFind(view);
        if (it != m_seen.constEnd())
            return *it;
        // The hash keeps its key for the whole scan, so it is given bytes of its own, not the raw
        // view used for the lookup.
        return idOf(bytesOf(name));
    }

private:
    SourceSymbols& m_symbols;
    QHash<QByteArray, int> m_seen; // the names met so far
};

// The symbol names of an expression operand, skipping numbers, characters and strings.
void scanOperand(std::string_view operand, size_t offset, int line, const QByteArray& scope,
    const zasm::SourceRules& rules, Names& names, QList<SymbolUse>& uses)
{
    size_t i = 0;
    const size_t n = operand.size();
    while (i < n) {
        const char c = operand[i];
        if (c == '\'' || c == '"') {
            // Jumps past the quoted characters, so that letters in them are not taken for names;
            // how far a constant reaches depends on the dialect.
            i = zasm::afterQuoted(operand, i, zasm::readsPairConstants(rules.dialect));
        } else if (c == '$' || c == '%' || (c >= '0' && c <= '9')) {
            // Takes the digits with the prefix: without this the FF of "$FF" would be read as a
            // symbol.
            ++i;
            while (i < n && zasm::isSymbolChar(operand[i]))
                ++i;
        } else if (zasm::isSymbolStart(c)) {
            const size_t start = i;
            while (i < n && zasm::isSymbolChar(operand[i]))
                ++i;
            const std::string_view name = operand.substr(start, i - start);
            if (isRegisterName(name) && besideComma(operand, start, i))
                continue;
            // A local name is stored under its qualified key, yet the column and length below are
            // those of the name as written, which is what a position in the editor is matched
            // against.
            const bool local = zasm::isLocalName(name, rules);
            uses.push_back(
                {local ? names.idOf(qualifiedKey(scope, bytesOf(name))) : names.idOf(name), line,
                    static_cast<int>(offset + start), static_cast<int>(name.size())});
        } else {
            ++i;
        }
    }
}

std::string lowered(std::string_view word)
{
    std::string out(word);
    for (char& c : out)
        c = zasm::lowerChar(c);
    return out;
}

} // namespace

bool operandHoldsNoSymbols(std::string_view word)
{
    static constexpr std::string_view kTextual[] = {"fcc", "fcs", "fcn", "include", "includebin",
        "embed", "ttl", "title", "nam", "opt", "pag", "page", "spc"};
    const std::string name = lowered(word);
    for (std::string_view textual : kTextual)
        if (textual == name)
            return true;
    // Register operands are recognised by addressing mode in the instruction table, so such
    // mnemonics need no entry in the list above.
    for (const cpu::Instruction* row : cpu::findMnemonic(name))
        if (row->mode == cpu::AddressingMode::RegisterList ||
            row->mode == cpu::AddressingMode::RegisterPair)
            return true;
    return false;
}

bool takesNoOperand(std::string_view word)
{
    const std::string name = lowered(word);
    const auto rows = cpu::findMnemonic(name);
    // The test for empty rows matters: all_of is true of an empty range, and a directive or
    // unknown word would then lose its operand.
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const cpu::Instruction* row) {
        return row->mode == cpu::AddressingMode::Inherent;
    });
}

bool isLocalName(const QByteArray& name, const zasm::SourceRules& rules)
{
    return zasm::isLocalName(std::string_view(name.constData(), size_t(name.size())), rules);
}

QByteArray qualifiedKey(const QByteArray& scope, const QByteArray& name)
{
    // No separator is added, since the local name brings its own mark: "main" and ".loop" give
    // "main.loop". Before any scope the key is just the name.
    return scope + name;
}

SourceSymbols scanSourceSymbols(const QByteArray& text, const zasm::SourceRules& rules)
{
    SourceSymbols out;
    out.rules = rules;
    Names names(out);
    QByteArray scope;
    int blankScopes = 0;
    qsizetype pos = 0;
    if (text.startsWith("\xEF\xBB\xBF"))
        pos = 3;
    int lineNo = 0;
    const qsizetype size = text.size();
    const std::string_view source(text.constData(), static_cast<size_t>(size));
    // The line number advances in the loop header, so lines left early by `continue` are counted
    // too.
    for (; pos < size; ++lineNo) {
        const qsizetype lineStart = pos;
        size_t next = static_cast<size_t>(pos);
        const std::string_view line = zasm::takeLine(source, next);
        pos = static_cast<qsizetype>(next);

        if (zasm::lineEndsScope(line, rules.dialect)) {
            // The running number gives each stretch between such lines its own scope, which keeps
            // equal local names in two stretches apart.
            scope = QByteArray::fromStdString(zasm::blankLineScope(++blankScopes));
            out.scopes.push_back({lineNo, names.idOf(scope)});
            continue;
        }
        const zasm::SourceLine fields =
            zasm::splitSourceLine(line, zasm::operandRules(rules.dialect, rules.pragmas));
        if (fields.comment)
            continue;
        const std::string word = lowered(fields.word);
        if (!fields.label.empty() && zasm::validSymbol(fields.label)) {
            SymbolDefinition d;
            d.name = names.idOf(fields.label);
            const QByteArray name = bytesOf(fields.label);
            d.line = lineNo;
            // The label is a view into the line, so the distance between the two pointers is its
            // byte offset.
            d.column = static_cast<int>(fields.label.data() - line.data());
            // Taken before the append, when the buffer's size is where this line will begin.
            d.lineStart = int(out.definitionLines.size());
            d.lineLength = int(line.size());
            out.definitionLines.append(text.constData() + lineStart, qsizetype(line.size()));
            if (word == "equ" || word == "=")
                d.kind = SymbolKind::Equ;
            else if (word == "set")
                d.kind = SymbolKind::Set;
            else
                d.kind = isLocalName(name, rules) ? SymbolKind::LocalLabel : SymbolKind::Label;
            // Only a label opens a scope (an equ or set name does not), and under LWASM's
            // rules none does; a local name is read under the scope before it.
            if (d.kind == SymbolKind::Label &&
                zasm::labelOpensScope(fields.label, rules.dialect, rules.pragmas)) {
                scope = name;
                out.scopes.push_back({lineNo, d.name});
            }
            // The test is on the name, not on `kind`: a local name given by equ or set is
            // qualified as well.
            d.key = isLocalName(name, rules) ? names.idOf(qualifiedKey(scope, name)) : d.name;
            out.definitions.push_back(std::move(d));
        }
        if (word == "include") {
            const std::string_view name = zasm::unquoted(fields.operand);
            if (!name.empty())
                out.includes.push_back(bytesOf(name));
        }
        // No mnemonic, no operand: what follows a label (or stands alone, indented) is a comment.
        if (fields.word.empty() || fields.operand.empty() || operandHoldsNoSymbols(word) ||
            takesNoOperand(word))
            continue;
        // The scope may have changed on this very line: if "main" opens one, a ".loop" in its
        // operand is keyed "main.loop".
        scanOperand(fields.operand, static_cast<size_t>(fields.operand.data() - line.data()),
            lineNo, scope, rules, names, out.uses);
    }
    // The lists grew by halves as they filled: what is kept is what is used.
    out.definitions.squeeze();
    out.uses.squeeze();
    out.definitionLines.squeeze();
    out.scopes.squeeze();
    out.namePool.squeeze();
    out.nameStarts.squeeze();
    // Comes last, because it stores indexes into the finished definitions and reads the names from
    // the pool.
    orderNames(out);
    return out;
}

bool completionBefore(const QByteArray& a, const QByteArray& b)
{
    const int c = qstricmp(a.constData(), b.constData());
    // qstricmp stops at a NUL, so both names must end in one, as those in the pool do. The
    // tie-break puts "Loop" before "loop" and keeps repeats of one spelling adjacent, which
    // std::unique relies on.
    return c != 0 ? c < 0 : a < b;
}

QByteArrayView scopeOf(const SourceSymbols& symbols, const SymbolDefinition& d)
{
    // A local name's key is its scope and its name; any other name's key is the name.
    const QByteArray& key = symbols.keyOf(d);
    const QByteArray& name = symbols.nameOf(d);
    // Equal sizes mean there is no scope part: the name is not local, or it stands before the
    // first scope.
    if (key.size() <= name.size())
        return {};
    // For "main.loop" and ".loop" this is the first 9 - 5 = 4 bytes, "main". The view points into
    // the pool, so it must not outlive the symbols.
    return QByteArrayView(key.constData(), key.size() - name.size());
}

int SourceSymbols::idOf(QByteArrayView name) const
{
    // A walk over all names, as the scan's hash is not kept; look a key up once per file and
    // compare numbers after that. Lengths are compared first, leaving out the NUL.
    for (int id = 0; id < nameCount(); ++id)
        if (nameStarts[id + 1] - nameStarts[id] - 1 == name.size() &&
            std::memcmp(namePool.constData() + nameStarts[id], name.data(), size_t(name.size())) ==
                0)
            return id;
    return -1;
}

void orderNames(SourceSymbols& symbols)
{
    const QList<SymbolDefinition>& defs = symbols.definitions;
    QList<int> names;
    QList<int> locals;
    const auto nameOf = [&](int i) { return symbols.nameOf(defs[i]); };
    // Sorts by `symbols.rules`, which must therefore be set before this is called.
    for (int i = 0; i < defs.size(); ++i)
        (isLocalName(nameOf(i), symbols.rules) ? locals : names).push_back(i);
    // Stable, so that of a name defined twice the first definition stays.
    std::stable_sort(names.begin(), names.end(),
        [&](int a, int b) { return completionBefore(nameOf(a), nameOf(b)); });
    // Within a file one spelling has one number, so comparing numbers is enough to find repeats.
    names.erase(std::unique(names.begin(), names.end(),
                    [&](int a, int b) { return defs[a].name == defs[b].name; }),
        names.end());
    const auto localBefore = [&](int a, int b) {
        // Scope comes first, so that the locals of one scope form a single run, which
        // SymbolIndex::namesStartingWith finds with equal_range.
        const QByteArrayView sa = scopeOf(symbols, defs[a]), sb = scopeOf(symbols, defs[b]);
        return sa != sb ? sa < sb : completionBefore(nameOf(a), nameOf(b));
    };
    std::stable_sort(locals.begin(), locals.end(), localBefore);
    // Neither before the other means same scope and same spelling; the name's number alone would
    // merge the ".loop" of two scopes.
    locals.erase(std::unique(locals.begin(), locals.end(),
                     [&](int a, int b) { return !localBefore(a, b) && !localBefore(b, a); }),
        locals.end());
    symbols.nameOrder = std::move(names);
    symbols.localOrder = std::move(locals);
    symbols.nameOrder.squeeze();
    symbols.localOrder.squeeze();
}

QList<QByteArray> sourceLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    const std::string_view source(text.constData(), static_cast<size_t>(text.size()));
    // Skips the byte order mark and splits with takeLine just as the scan does, so a definition's
    // `line` is an index into this list.
    size_t pos = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < source.size())
        lines.push_back(bytesOf(zasm::takeLine(source, pos)));
    return lines;
}
