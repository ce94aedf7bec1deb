/*
 * Decides where on a source line completion may offer words, and gathers the words for a typed
 * prefix. The position test works on the fields the assembler's splitter finds and does not look
 * at the words. The word list merges keywords with the caller's symbols, then sorts, drops repeats
 * and cuts to the limit, in that order.
 */
#include <core/navigator/completion.h>

#include <cpu/instructiontable.h>

#include <assembler/sourceline.h>
#include <core/navigator/sourcesymbols.h>

#include <QSet>

#include <algorithm>

namespace {

const QList<QByteArray>& keywords()
{
    // Built on the first call and kept. The set folds mnemonics that fill several table rows into
    // one and leaves them in no useful order, so the caller must sort.
    static const QList<QByteArray> words = [] {
        QSet<QByteArray> seen;
        for (const cpu::Instruction& row : cpu::instructionTable())
            seen.insert(QByteArray(row.mnemonic.data(), qsizetype(row.mnemonic.size())));
        for (std::string_view name : zasm::directiveNames())
            seen.insert(QByteArray(name.data(), qsizetype(name.size())));
        return QList<QByteArray>(seen.begin(), seen.end());
    }();
    return words;
}

bool startsWithNoCase(const QByteArray& word, const QByteArray& prefix)
{
    return word.size() >= prefix.size() &&
        qstrnicmp(word.constData(), prefix.constData(), prefix.size()) == 0;
}

} // namespace

bool completesAt(const QByteArray& line, int column)
{
    if (column < 0 || column > line.size())
        return false;
    const qsizetype semicolon = line.indexOf(';');
    if (semicolon >= 0 && semicolon < column)
        return false;
    const std::string_view text(line.constData(), size_t(line.size()));
    const zasm::SourceLine fields = zasm::splitSourceLine(text);
    if (fields.comment)
        return line.isEmpty(); // an empty line is where a label or mnemonic is begun
    const auto offsetOf = [&](std::string_view part) { return int(part.data() - text.data()); };
    if (fields.word.empty()) {
        // A label alone, or a label (or nothing) and then a comment, which begins at the
        // first thing after the label.
        qsizetype first =
            fields.label.empty() ? 0 : offsetOf(fields.label) + qsizetype(fields.label.size());
        if (first < line.size() && line[first] == ':')
            ++first;
        while (first < line.size() && (line[first] == ' ' || line[first] == '\t'))
            ++first;
        return column < first || first >= line.size();
    }
    if (fields.rest.empty())
        return true;
    if (takesNoOperand(fields.word) || operandHoldsNoSymbols(fields.word))
        return column < offsetOf(fields.rest);
    // The end itself counts, because a word begun right behind the operand's last character still
    // extends it.
    return column <= offsetOf(fields.operand) + int(fields.operand.size());
}

QList<QByteArray> completionWords(
    const QByteArray& prefix, const QList<QByteArray>& symbols, int limit)
{
    // "LD" counts as capitals; "Ld" does not, nor does a prefix without letters such as "12",
    // which toLower leaves unchanged.
    const bool capitals = prefix.toUpper() == prefix && prefix.toLower() != prefix;
    QList<QByteArray> out;
    for (const QByteArray& word : keywords())
        if (startsWithNoCase(word, prefix))
            out.push_back(capitals ? word.toUpper() : word);
    for (const QByteArray& name : symbols)
        if (startsWithNoCase(name, prefix))
            out.push_back(name);
    std::sort(out.begin(), out.end(), completionBefore);
    // unique drops only equal neighbours, so it needs the sort first; cutting afterwards keeps
    // repeats from using up the limit.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    if (out.size() > limit)
        out.resize(limit);
    return out;
}
