#include <core/disasm/instructiondecoder.h>

#include <cpu/indexedmodes.h>

using cpu::AddressingMode;
using cpu::IndexBase;
using cpu::IndexForm;

namespace {

// The digits are a minimum: 10 with two digits gives "$0A", but a larger value is not cut.
QString hex(quint32 value, int digits)
{
    return QStringLiteral("$") + QString::number(value, 16).toUpper().rightJustified(digits, '0');
}

// A signed offset as an assembler expression: small ones in decimal, others in hex.
QString signedOffset(int value)
{
    // For example, 200 stays "200" and -300 becomes "-$012C".
    if (value > -256 && value < 256)
        return QString::number(value);
    return value < 0 ? QStringLiteral("-") + hex(-value, 4) : hex(value, 4);
}

QString addressText(quint16 address, const LabelLookup& labelAt)
{
    // An empty std::function must not be called, so callers without labels get the hex address.
    if (labelAt) {
        const QString label = labelAt(address);
        if (!label.isEmpty())
            return label;
    }
    return hex(address, 4);
}

// A branch or PC-relative target. One an 8-bit offset reaches round the end
// of the address space is written as the number it is, below 0 or above
// $FFFF, since an assembler takes the offset as the distance to it.
QString targetText(const DecodedInstruction& d, const LabelLookup& labelAt)
{
    if (d.targetValue < 0)
        return QStringLiteral("-") + hex(quint32(-d.targetValue), 4);
    if (d.targetValue > 0xFFFF)
        return hex(quint32(d.targetValue), 4);
    return addressText(d.target, labelAt);
}

// Joins two bytes, high byte first: $12 and $34 give $1234. The result is never negative, so
// callers that want a signed offset cast it to qint16.
int word(const quint8* p)
{
    return p[0] << 8 | p[1];
}

QString indexRegisterName(IndexBase base)
{
    switch (base) {
    case IndexBase::X: return QStringLiteral("x");
    case IndexBase::Y: return QStringLiteral("y");
    case IndexBase::U: return QStringLiteral("u");
    case IndexBase::S: return QStringLiteral("s");
    case IndexBase::W: return QStringLiteral("w");
    // With "pcr" an assembler takes the operand as a target address and works out the offset
    // itself.
    case IndexBase::PC: return QStringLiteral("pcr");
    case IndexBase::None: break;
    }
    return {};
}

// Where the indexed post-byte sits in an instruction, or -1.
int postByteIndex(const DecodedInstruction& d)
{
    const int start = cpu::opcodeLength(*d.instruction);
    if (d.instruction->mode == AddressingMode::Indexed)
        return start;
    // In this mode the immediate byte comes between the opcode and the post-byte.
    if (d.instruction->mode == AddressingMode::MemoryImmediateIndexed)
        return start + 1;
    return -1;
}

QString indexedText(
    const DecodedInstruction& d, int at, const LabelLookup& labelAt, const LabelLookup& nameAt)
{
    const cpu::IndexedMode mode = *cpu::decodeIndexedPostByte(d.bytes[at], cpu::Cpu::H6309);
    const QString base = indexRegisterName(mode.base);
    const quint8* extra = d.bytes.data() + at + 1;
    QString text;
    switch (mode.form) {
    case IndexForm::Offset5: text = QString::number(mode.offset5) + ',' + base; break;
    case IndexForm::NoOffset: text = ',' + base; break;
    case IndexForm::Offset8:
    case IndexForm::Offset16: {
        const bool wide = mode.form == IndexForm::Offset16;
        if (mode.base == IndexBase::PC) {
            // The PC-relative size is always forced: the assembler's choice
            // would depend on how far the target lies.
            text = (wide ? '>' : '<') + targetText(d, labelAt) + ',' + base;
            break;
        }
        const int offset = wide ? qint16(word(extra)) : qint8(extra[0]);
        // Force the size where an assembler would pick a shorter form.
        QString force;
        if (!wide && !mode.indirect && offset >= -16 && offset <= 15)
            force = QStringLiteral("<");
        else if (!wide && mode.indirect && offset == 0)
            force = QStringLiteral("<");
        else if (wide && mode.base != IndexBase::W && offset >= -128 && offset <= 127)
            force = QStringLiteral(">");
        text = force + signedOffset(offset) + ',' + base;
        break;
    }
    case IndexForm::AccumulatorA: text = "a," + base; break;
    case IndexForm::AccumulatorB: text = "b," + base; break;
    case IndexForm::AccumulatorD: text = "d," + base; break;
    case IndexForm::AccumulatorE: text = "e," + base; break;
    case IndexForm::AccumulatorF: text = "f," + base; break;
    case IndexForm::AccumulatorW: text = "w," + base; break;
    case IndexForm::Increment1: text = ',' + base + '+'; break;
    case IndexForm::Increment2: text = ',' + base + "++"; break;
    case IndexForm::Decrement1: text = ",-" + base; break;
    case IndexForm::Decrement2: text = ",--" + base; break;
    case IndexForm::Extended: text = addressText(quint16(word(extra)), nameAt); break;
    }
    return mode.indirect ? '[' + text + ']' : text;
}

QString registerName(int code)
{
    return QString::fromLatin1(cpu::pairRegisterName(code, cpu::Cpu::H6309).data());
}

} // namespace

DecodedInstruction decodeInstruction(
    const quint8* bytes, qsizetype available, quint16 address, cpu::Cpu cpu)
{
    DecodedInstruction d;
    if (available <= 0)
        return d;
    int at = 0;
    quint8 page = 0;
    if (bytes[0] == 0x10 || bytes[0] == 0x11) {
        if (available < 2)
            return d;
        page = bytes[0];
        at = 1;
    }
    const cpu::Instruction* row = cpu::findOpcode(page, bytes[at], cpu);
    if (!row)
        return d;
    const int operandAt = at + 1;
    int length = operandAt + cpu::operandLength(row->mode);
    if (length > available)
        return {};
    d.instruction = row;
    const int indexAt = postByteIndex(d);
    d.instruction = nullptr;
    if (indexAt >= 0) {
        const auto mode = cpu::decodeIndexedPostByte(bytes[indexAt], cpu);
        if (!mode)
            return {};
        if (mode->form == IndexForm::Offset5 && mode->offset5 == 0)
            return {};
        if (mode->base == IndexBase::PC && (bytes[indexAt] & 0x60))
            return {};
        length += cpu::indexedExtraBytes(mode->form);
        if (length > available)
            return {};
    }
    // An instruction without operand may be the last byte there is.
    const quint8 post = operandAt < available ? bytes[operandAt] : 0;
    switch (row->mode) {
    case AddressingMode::RegisterPair: {
        const int source = post >> 4;
        const int destination = post & 0x0F;
        if (cpu::pairRegisterName(source, cpu).empty() ||
            cpu::pairRegisterName(destination, cpu).empty() || source == 13 || destination == 13)
            return {};
        // Assemblers refuse a 6809 transfer between an 8-bit and a 16-bit register.
        if (cpu == cpu::Cpu::M6809 &&
            cpu::isWideRegister(source) != cpu::isWideRegister(destination))
            return {};
        break;
    }
    case AddressingMode::RegisterList:
        if (post == 0)
            return {};
        break;
    case AddressingMode::BitDirect:
        if (cpu::bitRegisterName(post >> 6).empty())
            return {};
        break;
    case AddressingMode::TransferIncrementBoth:
    case AddressingMode::TransferDecrementBoth:
    case AddressingMode::TransferIncrementSource:
    case AddressingMode::TransferIncrementDestination:
        if (!cpu::isTransferRegister(post >> 4) || !cpu::isTransferRegister(post & 0x0F))
            return {};
        break;
    default: break;
    }

    d.instruction = row;
    d.length = length;
    d.address = address;
    std::copy(bytes, bytes + length, d.bytes.begin());
    // Not wrapped: the last instruction of the address space ends at $10000.
    const qint32 next = qint32(address) + length;
    switch (row->mode) {
    case AddressingMode::Relative8:
        d.targetKind = DecodedInstruction::Target::Branch;
        d.targetValue = next + qint8(post);
        break;
    case AddressingMode::Relative16:
        // A 16-bit offset reaches every address, round the end or not.
        d.targetKind = DecodedInstruction::Target::Branch;
        d.targetValue = quint16(next + word(bytes + operandAt));
        break;
    case AddressingMode::Extended:
        if (row->mnemonic == "jmp" || row->mnemonic == "jsr") {
            d.targetKind = DecodedInstruction::Target::Jump;
            d.target = quint16(word(bytes + operandAt));
        }
        break;
    default: break;
    }
    if (indexAt >= 0) {
        const auto mode = cpu::decodeIndexedPostByte(bytes[indexAt], cpu);
        if (mode->base == IndexBase::PC) {
            d.targetKind = DecodedInstruction::Target::PcRelative;
            d.targetValue = mode->form == IndexForm::Offset16
                ? quint16(next + word(bytes + indexAt + 1))
                : next + qint8(bytes[indexAt + 1]);
        }
    }
    if (d.targetKind == DecodedInstruction::Target::Branch ||
        d.targetKind == DecodedInstruction::Target::PcRelative)
        d.target = quint16(d.targetValue);
    return d;
}

QString mnemonicText(const DecodedInstruction& decoded)
{
    if (!decoded.isValid())
        return {};
    return QString::fromLatin1(
        decoded.instruction->mnemonic.data(), qsizetype(decoded.instruction->mnemonic.size()));
}

QString operandText(
    const DecodedInstruction& d, const LabelLookup& labelAt, const LabelLookup& nameAt)
{
    if (!d.isValid())
        return {};
    const int at = cpu::opcodeLength(*d.instruction);
    const quint8* p = d.bytes.data() + at;
    switch (d.instruction->mode) {
    case AddressingMode::Inherent: return {};
    case AddressingMode::Immediate8: return '#' + hex(p[0], 2);
    case AddressingMode::Immediate16: return '#' + hex(word(p), 4);
    case AddressingMode::Immediate32: return '#' + hex(quint32(word(p)) << 16 | word(p + 2), 8);
    case AddressingMode::Direct: return '<' + hex(p[0], 2);
    case AddressingMode::Extended: {
        const quint16 value = word(p);
        const QString text = d.targetKind == DecodedInstruction::Target::Jump
            ? addressText(value, labelAt)
            : addressText(value, nameAt);
        // An address in the first page would be taken for a direct one, and
        // so would a label further on, which the assembler does not know yet
        // when it first comes to this line: it sizes such a reference direct
        // at first, moving every address after it in that pass, so that a
        // short branch across it may grow long for good.
        // The names nameAt gives are defined before the code (equ lines at the top).
        const bool forward = d.targetKind == DecodedInstruction::Target::Jump &&
            !text.startsWith(QLatin1Char('$')) && value > d.address;
        return value < 0x100 || forward ? '>' + text : text;
    }
    case AddressingMode::Indexed: return indexedText(d, at, labelAt, nameAt);
    case AddressingMode::Relative8:
    case AddressingMode::Relative16: return targetText(d, labelAt);
    case AddressingMode::RegisterPair:
        return registerName(p[0] >> 4) + ',' + registerName(p[0] & 15);
    case AddressingMode::RegisterList: {
        const bool userStack = d.instruction->mnemonic.back() == 'u';
        return QString::fromStdString(cpu::registerListText(p[0], userStack));
    }
    case AddressingMode::BitDirect:
        return QString::fromLatin1(cpu::bitRegisterName(p[0] >> 6).data()) + ',' +
            QString::number((p[0] >> 3) & 7) + ',' + QString::number(p[0] & 7) + ",<" +
            hex(p[1], 2);
    case AddressingMode::MemoryImmediateDirect: return '#' + hex(p[0], 2) + ",<" + hex(p[1], 2);
    case AddressingMode::MemoryImmediateIndexed:
        return '#' + hex(p[0], 2) + ',' + indexedText(d, at + 1, labelAt, nameAt);
    case AddressingMode::MemoryImmediateExtended: {
        const quint16 value = word(p + 1);
        return '#' + hex(p[0], 2) + ',' + (value < 0x100 ? ">" : "") + hex(value, 4);
    }
    case AddressingMode::TransferIncrementBoth:
        return registerName(p[0] >> 4) + "+," + registerName(p[0] & 15) + '+';
    case AddressingMode::TransferDecrementBoth:
        return registerName(p[0] >> 4) + "-," + registerName(p[0] & 15) + '-';
    case AddressingMode::TransferIncrementSource:
        return registerName(p[0] >> 4) + "+," + registerName(p[0] & 15);
    case AddressingMode::TransferIncrementDestination:
        return registerName(p[0] >> 4) + ',' + registerName(p[0] & 15) + '+';
    }
    return {};
}
