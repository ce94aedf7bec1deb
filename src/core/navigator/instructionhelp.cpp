/*
 * Builds the plain text shown for an instruction or a symbol, one fact to a line; an empty string
 * means there is nothing to show. For a source line, the assembler's splitter settles whether the
 * column lies on the mnemonic, and that word then takes the same path as a bare mnemonic. The
 * instruction text joins two sources: a note for the meaning and flags, and the table for one
 * padded line per row. The symbol text comes from the index alone.
 */
#include <core/navigator/instructionhelp.h>

#include <cpu/instructionnotes.h>
#include <cpu/instructiontable.h>

#include <assembler/sourceline.h>

#include <QDir>
#include <QFileInfo>

namespace {

using M = cpu::AddressingMode;

QString modeName(M mode)
{
    switch (mode) {
    case M::Inherent: return QStringLiteral("inherent");
    case M::Immediate8:
    case M::Immediate16:
    case M::Immediate32: return QStringLiteral("immediate");
    case M::Direct: return QStringLiteral("direct");
    case M::Extended: return QStringLiteral("extended");
    case M::Indexed: return QStringLiteral("indexed");
    case M::Relative8: return QStringLiteral("relative");
    case M::Relative16: return QStringLiteral("long relative");
    case M::RegisterPair: return QStringLiteral("register pair");
    case M::RegisterList: return QStringLiteral("register list");
    case M::BitDirect: return QStringLiteral("bit, direct");
    case M::MemoryImmediateDirect: return QStringLiteral("immediate, direct");
    case M::MemoryImmediateIndexed: return QStringLiteral("immediate, indexed");
    case M::MemoryImmediateExtended: return QStringLiteral("immediate, extended");
    case M::TransferIncrementBoth: return QStringLiteral("r+,r+");
    case M::TransferDecrementBoth: return QStringLiteral("r-,r-");
    case M::TransferIncrementSource: return QStringLiteral("r+,r");
    case M::TransferIncrementDestination: return QStringLiteral("r,r+");
    }
    // Reached only by a mode without a case above; its column then stays blank. With no default
    // label, a compiler can warn when a new mode is not listed.
    return {};
}

// Modes whose count is a base the operand adds to.
bool countIsBase(const cpu::Instruction& row)
{
    switch (row.mode) {
    case M::Indexed:
    case M::MemoryImmediateIndexed:
    case M::RegisterList:
    case M::TransferIncrementBoth:
    case M::TransferDecrementBoth:
    case M::TransferIncrementSource:
    case M::TransferIncrementDestination: return true;
    case M::Relative16: return row.page == 0x10; // a long conditional branch taken
    default: return false;
    }
}

QString hexByte(int v)
{
    // Pads to two digits, so 10 gives "0A".
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString instructionHelp(const QByteArray& mnemonic, bool cpu6309)
{
    const auto rows = cpu::findMnemonic(std::string_view(mnemonic.constData(), mnemonic.size()));
    if (rows.empty())
        return {};
    QStringList lines;
    const cpu::InstructionNote note =
        cpu::instructionNote(std::string_view(mnemonic.constData(), mnemonic.size()));
    lines << QString::fromLatin1(mnemonic).toUpper() +
            (note.meaning.empty() ? QString()
                                  : QStringLiteral(": ") + QString::fromStdString(note.meaning));
    if (!note.flags.empty()) {
        // A lone "-" in the note stands for no flags; otherwise the characters are set apart by
        // blanks, so "NZ" becomes "N Z".
        QString flags = note.flags == "-" ? QStringLiteral("none") : QString();
        if (flags.isEmpty())
            for (char c : note.flags)
                flags += (flags.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char(c);
        lines << QStringLiteral("Condition codes changed: ") + flags;
    }
    // The negative widths pad on the right. They must match the widths used for the rows below, or
    // the columns no longer line up with this heading.
    lines << (cpu6309 ? QStringLiteral("%1 %2 %3")
                            .arg(QStringLiteral("mode"), -20)
                            .arg(QStringLiteral("opcode"), -7)
                            .arg(QStringLiteral("cycles (6809 / 6309 native)"))
                      : QStringLiteral("%1 %2 cycles")
                            .arg(QStringLiteral("mode"), -20)
                            .arg(QStringLiteral("opcode"), -7));
    bool anyBase = false;
    // Stays true only when every row was skipped, which cannot happen for a 6309 target because
    // rows is not empty here.
    bool only6309 = true;
    for (const cpu::Instruction* row : rows) {
        if (row->only6309 && !cpu6309)
            continue;
        only6309 = false;
        // The page byte comes first and is left out when zero: page 0x10 with opcode 0x8E reads
        // "10 8E", page 0 just "8E".
        const QString opcode =
            (row->page ? hexByte(row->page) + QLatin1Char(' ') : QString()) + hexByte(row->opcode);
        const QString plus = countIsBase(*row) ? QStringLiteral("+") : QString();
        anyBase = anyBase || !plus.isEmpty();
        // %3 stands twice, so one plus argument marks both counts: 5 and 4 with a plus read "5+ /
        // 4+".
        const QString cycles = cpu6309
            ? QStringLiteral("%1%3 / %2%3").arg(row->cycles6809).arg(row->cycles6309).arg(plus)
            : QStringLiteral("%1%2").arg(row->cycles6809).arg(plus);
        lines
            << QStringLiteral("%1 %2 %3").arg(modeName(row->mode), -20).arg(opcode, -7).arg(cycles);
    }
    // Replaces everything gathered so far, since a heading without rows would say nothing.
    if (only6309)
        return QString::fromLatin1(mnemonic).toUpper() +
            QStringLiteral(": an instruction of the 6309 only");
    if (anyBase)
        lines << QStringLiteral("+: more for the indexed post-byte, the registers pushed or "
                                "pulled, a long branch taken or the bytes moved");
    return lines.join(QLatin1Char('\n'));
}

QString instructionHelpAt(const QByteArray& line, int column, bool cpu6309)
{
    const std::string_view text(line.constData(), size_t(line.size()));
    const zasm::SourceLine fields = zasm::splitSourceLine(text);
    // A comment line, or a label followed by a comment, has no instruction.
    if (fields.comment || fields.word.empty())
        return {};
    const int start = int(fields.word.data() - text.data());
    // The end is exclusive: a three-letter word starting at column 1 answers for columns 1 to 3,
    // not for the blank behind it.
    if (column < start || column >= start + int(fields.word.size()))
        return {};
    return instructionHelp(QByteArray(fields.word.data(), qsizetype(fields.word.size())), cpu6309);
}

QString symbolHelp(const SymbolIndex& index, const QByteArray& key, const QString& preferredFile)
{
    const QList<SymbolLocation> found = index.definitions(key, preferredFile);
    if (found.isEmpty())
        return {};
    // Only the first location found is described; the others show up merely in the count at the
    // end.
    const SymbolLocation& at = found.front();
    QStringList lines;
    lines << QString::fromLatin1(key) + QStringLiteral("  defined in ") +
            QFileInfo(at.file).fileName() + QStringLiteral("(%1)").arg(at.line + 1);
    lines << QString::fromLatin1(at.lineText.trimmed());
    // Asks for the value under the file of the definition shown, not the preferred one. The hex
    // form keeps the low 16 bits while the decimal form keeps the whole value: -1 reads "$FFFF
    // (-1)" and 65536 reads "$0000 (65536)". Without a value the line is left out.
    if (const auto value = index.value(key, at.file))
        lines << QStringLiteral("value: $%1 (%2)")
                     .arg(QString::number(*value & 0xFFFF, 16).toUpper().rightJustified(4, '0'))
                     .arg(*value);
    if (found.size() > 1)
        lines << QStringLiteral("defined %1 times").arg(found.size());
    return lines.join(QLatin1Char('\n'));
}
