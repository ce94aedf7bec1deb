/*
 * Holds a program image and presents it as rows of instructions and data that can be labelled,
 * commented, exported as source and saved. The bytes of all segments lie end to end in one array,
 * with a flag byte beside each, while labels, comments and entry points are keyed by address and
 * so outlast a new division into rows. Marking code or data changes flags; rescan then decodes the
 * image, groups the data and makes the labels, and trace first finds the code by following the
 * flow and ends in a rescan. Row queries, exportSource and save read that state, and load builds
 * it anew from saved text.
 */
#include <core/disasm/cocoaddresses.h>
#include <core/disasm/codetracer.h>
#include <core/disasm/disassembly.h>
#include <core/text/keyvaluetokens.h>

#include <QStringList>

#include <algorithm>

namespace {

// Pads to four digits but does not cut: $1F becomes 001F, while $10000 keeps its five.
QString hexAddress(quint32 address)
{
    return QString::number(address, 16).toUpper().rightJustified(4, '0');
}

// The name follows from the address alone, as in LC010 for $C010, so a rescan gives the same
// address the same name again.
QString autoLabel(quint32 address)
{
    return QStringLiteral("L") + hexAddress(address);
}

// Data rows written on one "fcb" line at most.
constexpr int kBytesPerFcbLine = 8;
// Text shorter than this stays fcb: four letters seldom happen by chance.
constexpr int kShortestText = 4;
// Counts the characters alone; the closing byte of an fcn or fcs row can make the row 33 bytes
// long.
constexpr int kLongestTextRow = 32;

// A byte an fcc string holds as itself: printable, and not the quote that ends it.
bool isTextByte(quint8 byte)
{
    return byte >= 0x20 && byte <= 0x7E && byte != '"';
}
constexpr int kBytesPerSavedLine = 32;
// load compares the first line with this text, so changing it makes files saved before unreadable.
constexpr char kSavedHeader[] = "ZEPHRA DISASSEMBLY 1";

} // namespace

// Empties the image and all that is keyed to its addresses. The processor choice stays as it was.
void Disassembly::clear()
{
    m_bytes.clear();
    m_segments.clear();
    m_flags.clear();
    m_labels.clear();
    m_autoLabels.clear();
    m_comments.clear();
    m_entryPoints.clear();
    m_userNames.clear();
    resetRows();
}

// Goes back to one row per byte. The flags are zeroed as a whole, so code and data marks go as
// well as what a scan or trace found.
void Disassembly::resetRows()
{
    m_rowStarts.clear();
    m_rowStarts.shrink_to_fit();
    std::fill(m_flags.begin(), m_flags.end(), 0);
    m_rescanned = false;
    m_traced = false;
}

void Disassembly::setRaw(const QByteArray& bytes, quint32 origin)
{
    setSegments({ImageSegment{origin, bytes}});
}

// Replaces the image and drops all labels, comments and entry points, so those have to be added
// afterwards. The segments must come in rising address order without overlap, because
// segmentOfAddress searches them by halves.
void Disassembly::setSegments(const QList<ImageSegment>& segments)
{
    clear();
    qsizetype total = 0;
    for (const ImageSegment& segment : segments)
        total += segment.bytes.size();
    m_bytes.reserve(total);
    for (const ImageSegment& segment : segments) {
        // A segment without bytes would share its offset with the next one, so it gets no entry.
        if (segment.bytes.isEmpty())
            continue;
        // The offset is taken before the bytes are appended, which makes it the place where they
        // will start.
        m_segments.append({segment.address, m_bytes.size(), segment.bytes.size()});
        m_bytes.append(segment.bytes);
    }
    m_flags.assign(m_bytes.size(), 0);
}

QList<ImageSegment> Disassembly::segments() const
{
    QList<ImageSegment> result;
    for (const SegmentIndex& segment : m_segments)
        result.append({segment.address, m_bytes.mid(segment.offset, segment.size)});
    return result;
}

// An empty m_rowStarts stands for one row per byte, where row number and offset are the same.
// rowOffset, isRowStart and rowOfAddress follow the same rule.
qsizetype Disassembly::rowCount() const
{
    return m_rowStarts.empty() ? m_bytes.size() : qsizetype(m_rowStarts.size());
}

qsizetype Disassembly::rowOffset(qsizetype row) const
{
    return m_rowStarts.empty() ? row : qsizetype(m_rowStarts[row]);
}

// Finds the last segment that starts at or before the offset, then checks that the offset is still
// inside it. Null means the offset lies outside the image.
const Disassembly::SegmentIndex* Disassembly::segmentOfOffset(qsizetype offset) const
{
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), offset,
        [](qsizetype value, const SegmentIndex& segment) { return value < segment.offset; });
    if (it == m_segments.begin())
        return nullptr;
    --it;
    return offset < it->offset + it->size ? &*it : nullptr;
}

const Disassembly::SegmentIndex* Disassembly::segmentOfAddress(quint32 address) const
{
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), address,
        [](quint32 value, const SegmentIndex& segment) { return value < segment.address; });
    if (it == m_segments.begin())
        return nullptr;
    --it;
    // The address is not below the segment's start here, so the subtraction cannot wrap. An
    // address in the gap after the segment fails the comparison.
    return address - it->address < quint64(it->size) ? &*it : nullptr;
}

// Gives 0 for an offset outside the image, which cannot be told from a real address 0.
quint32 Disassembly::addressOfOffset(qsizetype offset) const
{
    const SegmentIndex* segment = segmentOfOffset(offset);
    return segment ? quint32(segment->address + (offset - segment->offset)) : 0;
}

quint32 Disassembly::rowAddress(qsizetype row) const
{
    return addressOfOffset(rowOffset(row));
}

// A row reaches to the start of the next one. This holds across segments too, since their bytes
// lie end to end; the last row reaches to the end of the bytes.
int Disassembly::rowLength(qsizetype row) const
{
    const qsizetype start = rowOffset(row);
    const qsizetype end = row + 1 < rowCount() ? rowOffset(row + 1) : m_bytes.size();
    return int(end - start);
}

bool Disassembly::rowIsCode(qsizetype row) const
{
    return isCodeFlag(m_flags[rowOffset(row)]);
}

bool Disassembly::rowIsInstruction(qsizetype row) const
{
    return m_flags[rowOffset(row)] & kInstruction;
}

// The search by halves needs m_rowStarts in rising order, which rescan provides by walking the
// offsets upwards.
bool Disassembly::isRowStart(qsizetype offset) const
{
    if (m_rowStarts.empty())
        return true;
    return std::binary_search(m_rowStarts.begin(), m_rowStarts.end(), quint32(offset));
}

// Finds the row that holds the address, even when the address is not its first byte; -1 when the
// image lacks it. With rows starting at 0, 3 and 5, offset 4 finds the 5 as the first later start,
// and one back is row 1.
qsizetype Disassembly::rowOfAddress(quint32 address) const
{
    const SegmentIndex* segment = segmentOfAddress(address);
    if (!segment)
        return -1;
    const qsizetype offset = segment->offset + (address - segment->address);
    if (m_rowStarts.empty())
        return offset;
    auto it = std::upper_bound(m_rowStarts.begin(), m_rowStarts.end(), quint32(offset));
    return qsizetype(it - m_rowStarts.begin()) - 1;
}

// The offset must lie in the image, as the segment is used without a test. An address past $FFFF
// gives an instruction that does not count as valid.
DecodedInstruction Disassembly::decodeAt(qsizetype offset) const
{
    const SegmentIndex* segment = segmentOfOffset(offset);
    const quint32 address = quint32(segment->address + (offset - segment->offset));
    if (address > 0xFFFF)
        return {};
    // An instruction never runs past the end of its segment or of the address space.
    const qsizetype available =
        std::min<qsizetype>(segment->offset + segment->size - offset, qsizetype(0x10000 - address));
    return decodeInstruction(reinterpret_cast<const quint8*>(m_bytes.constData()) + offset,
        available, quint16(address), m_cpu);
}

// Gives a label for use in an operand. One whose address falls inside a row is held back, because
// the export writes labels at row starts and the name would stay undefined.
QString Disassembly::labelAtRowStart(quint32 address) const
{
    auto it = m_labels.constFind(address);
    if (it == m_labels.constEnd())
        return {};
    const SegmentIndex* segment = segmentOfAddress(address);
    if (!segment || !isRowStart(segment->offset + (address - segment->address)))
        return {};
    return *it;
}

QString Disassembly::label(qsizetype row) const
{
    return m_labels.value(rowAddress(row));
}

QString Disassembly::opcode(qsizetype row) const
{
    const qsizetype offset = rowOffset(row);
    // Instructions are decoded afresh at each request; the flags keep just that one starts here.
    if (m_flags[offset] & kInstruction)
        return mnemonicText(decodeAt(offset));
    switch (dataForm(offset)) {
    case DataForm::Fcc: return QStringLiteral("fcc");
    case DataForm::Fcn: return QStringLiteral("fcn");
    case DataForm::Fcs: return QStringLiteral("fcs");
    case DataForm::Fdb: return QStringLiteral("fdb");
    case DataForm::Fcb: break;
    }
    return QStringLiteral("fcb");
}

// Gives the CoCo's own name for an address and notes it in named, from which exportSource later
// writes the equ lines. With an image at $A000 the address $A000 gets no such name, while $FF22
// gets one whatever the image covers.
QString Disassembly::knownName(quint16 address, QSet<quint16>* named) const
{
    // Only an address outside the image, where one inside has a row a label
    // names; but $FF00-$FFEF is the hardware's on every CoCo, whatever a
    // ROM image holds there.
    if ((address < 0xFF00 || address > 0xFFEF) && segmentOfAddress(address))
        return {};
    const QString name = cocoAddressName(address);
    // A user's label of the same name wins; otherwise the source would define the name twice.
    if (name.isEmpty() || m_userNames.contains(name))
        return {};
    if (named)
        named->insert(address);
    return name;
}

// A label in the image goes before the CoCo's name for the same address.
QString Disassembly::nameOfAddress(quint16 address, QSet<quint16>* named) const
{
    const QString label = labelAtRowStart(address);
    return label.isEmpty() ? knownName(address, named) : label;
}

// Builds the operand of a row, with names put in for addresses where there are any. named collects
// the CoCo names used; it is null when the text is just to be shown.
QString Disassembly::operandOf(qsizetype row, QSet<quint16>* named) const
{
    const qsizetype offset = rowOffset(row);
    // The decoder's text gets two lookups: the first may answer with a label or a CoCo name, the
    // second with a CoCo name alone.
    if (m_flags[offset] & kInstruction)
        return operandText(
            decodeAt(offset), [&](quint16 a) { return nameOfAddress(a, named); },
            [&](quint16 a) { return knownName(a, named); });
    const auto byteAt = [this, offset](int i) { return quint8(m_bytes[offset + i]); };
    const int length = rowLength(row);
    switch (dataForm(offset)) {
    case DataForm::Fcc:
    case DataForm::Fcn:
    case DataForm::Fcs: {
        // The zero that ends an fcn string is implied by the opcode and left out of the quotes.
        const int characters = dataForm(offset) == DataForm::Fcn ? length - 1 : length;
        QString text;
        for (int i = 0; i < characters; ++i)
            text += QChar(byteAt(i) & 0x7F);
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    case DataForm::Fdb: {
        // The word is stored high byte first, so $C0 $10 names the address $C010.
        const quint16 address = quint16(byteAt(0) << 8 | byteAt(1));
        const QString name = nameOfAddress(address, named);
        return name.isEmpty() ? QLatin1Char('$') + hexAddress(address) : name;
    }
    case DataForm::Fcb: break;
    }
    QStringList values;
    for (int i = 0; i < length; ++i)
        values << QString::number(byteAt(i));
    return values.join(QLatin1Char(','));
}

// Differs from operand in the fcb rows alone, where hex asks for values such as $0A instead of 10.
// The export uses the decimal form.
QString Disassembly::gridOperand(qsizetype row, bool hex) const
{
    const qsizetype offset = rowOffset(row);
    if (!hex || (m_flags[offset] & kInstruction) || dataForm(offset) != DataForm::Fcb)
        return operand(row);
    QStringList values;
    const int length = rowLength(row);
    for (int i = 0; i < length; ++i)
        values << QLatin1Char('$') +
                QString::number(quint8(m_bytes[offset + i]), 16).toUpper().rightJustified(2, '0');
    return values.join(QLatin1Char(','));
}

QString Disassembly::operand(qsizetype row) const
{
    return operandOf(row, nullptr);
}

// Rebuilds the set of names the user gave, against which knownName checks. It has to run after a
// change to the user's labels, or a CoCo name could be used twice or held back without need.
void Disassembly::refreshUserNames()
{
    m_userNames.clear();
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it)
        if (!m_autoLabels.contains(it.key()))
            m_userNames.insert(it.value());
}

QString Disassembly::comment(qsizetype row) const
{
    return m_comments.value(rowAddress(row));
}

// Names the row's address, or removes its label when the text is empty. Returns false and changes
// nothing when the user has given the same name to another address.
bool Disassembly::setLabel(qsizetype row, const QString& text)
{
    const quint32 address = rowAddress(row);
    // Equal to address while no generated label with the same text has been found elsewhere.
    quint32 generatedTwin = address;
    for (auto it = m_labels.cbegin(); it != m_labels.cend(); ++it) {
        if (it.key() == address || it.value() != text || text.isEmpty())
            continue;
        if (!m_autoLabels.contains(it.key()))
            return false;
        generatedTwin = it.key();
    }
    // A generated label gives its name up to the user's.
    if (generatedTwin != address) {
        // The other address stays without a label after a rescan too, because its generated name
        // is then found among the taken ones.
        m_labels.remove(generatedTwin);
        m_autoLabels.remove(generatedTwin);
    }
    // From here on the label counts as the user's, even if its text is the generated one, so
    // rescan keeps it and save writes it.
    m_autoLabels.remove(address);
    if (text.isEmpty())
        m_labels.remove(address);
    else
        m_labels.insert(address, text);
    refreshUserNames();
    return true;
}

// An empty text removes the comment. A comment also makes a data row start at its address, which
// takes effect at the next rescan.
void Disassembly::setComment(qsizetype row, const QString& text)
{
    const quint32 address = rowAddress(row);
    if (text.isEmpty())
        m_comments.remove(address);
    else
        m_comments.insert(address, text);
}

// Marks all bytes of the rows from firstRow to lastRow, in either order and clamped to the image.
// The rows themselves stay as they are until rescan divides the image again.
void Disassembly::setCode(qsizetype firstRow, qsizetype lastRow, bool code)
{
    if (rowCount() == 0)
        return;
    if (firstRow > lastRow)
        std::swap(firstRow, lastRow);
    firstRow = std::clamp<qsizetype>(firstRow, 0, rowCount() - 1);
    lastRow = std::clamp<qsizetype>(lastRow, 0, rowCount() - 1);
    const qsizetype begin = rowOffset(firstRow);
    const qsizetype end = lastRow + 1 < rowCount() ? rowOffset(lastRow + 1) : m_bytes.size();
    // The two marks exclude each other, so setting one clears the other; the remaining flags are
    // kept.
    for (qsizetype i = begin; i < end; ++i)
        m_flags[i] = code ? ((m_flags[i] | kCode) & ~kData) : ((m_flags[i] | kData) & ~kCode);
}

void Disassembly::setAllCode(bool code)
{
    if (rowCount() > 0)
        setCode(0, rowCount() - 1, code);
}

// Takes effect at the next trace or rescan: the flow starts here, and a row starts and gets a
// label here. Adding an address twice changes nothing.
void Disassembly::addEntryPoint(quint32 address)
{
    m_entryPoints.insert(address);
}

void Disassembly::removeEntryPoint(quint32 address)
{
    m_entryPoints.remove(address);
}

// Finds the code by following the flow from the entry points, and from the vectors if the image
// holds them, then rescans. The user's code and data marks are read or left alone but not changed.
void Disassembly::trace()
{
    // The image as the processor sees it: 64 KB, the bytes not in the image
    // or marked as data out of the flow's reach.
    std::vector<quint8> memory(0x10000, 0);
    std::vector<bool> usable(0x10000, false);
    for (const SegmentIndex& segment : m_segments) {
        for (qsizetype i = 0; i < segment.size; ++i) {
            const quint64 address = quint64(segment.address) + i;
            // Addresses rise within a segment, so the rest of it lies past $FFFF as well.
            if (address > 0xFFFF)
                break;
            memory[address] = quint8(m_bytes[segment.offset + i]);
            usable[address] = !(m_flags[segment.offset + i] & kData);
        }
    }
    QList<quint16> entries;
    for (quint32 entry : std::as_const(m_entryPoints))
        if (entry <= 0xFFFF)
            entries.append(quint16(entry));
    // A ROM that holds the vectors starts where they point.
    bool vectors = true;
    // All sixteen bytes from $FFF0 to $FFFF must be in the image; one missing byte and the vectors
    // are not used.
    for (quint32 address = 0xFFF0; address <= 0xFFFF && vectors; ++address)
        vectors = segmentOfAddress(address) != nullptr;
    if (vectors) {
        // Starts at $FFF2, which passes over the word at $FFF0, and reads seven vectors, high byte
        // first.
        for (quint32 vector = 0xFFF2; vector < 0x10000; vector += 2)
            entries.append(quint16(memory[vector] << 8 | memory[vector + 1]));
    }
    const std::vector<quint8> marks = codetracer::trace(memory.data(), usable, entries, m_cpu);
    for (const SegmentIndex& segment : m_segments) {
        for (qsizetype i = 0; i < segment.size; ++i) {
            const quint64 address = quint64(segment.address) + i;
            quint8& flags = m_flags[segment.offset + i];
            // Results of an earlier trace go first, so that code no longer reached does not stay
            // marked.
            flags &= ~(kTraced | kTraceStart);
            if (address > 0xFFFF)
                continue;
            if (marks[address] & codetracer::kReached)
                flags |= kTraced;
            if (marks[address] & codetracer::kStart)
                flags |= kTraceStart;
        }
    }
    m_traced = true;
    rescan();
}

// Divides the image into rows and makes the labels anew. It decodes the bytes marked as code,
// groups the rest with groupData, stores the row starts and at last labels the targets that begin
// a row.
void Disassembly::rescan()
{
    // Generated labels go before the taken names are gathered; otherwise each would find its own
    // name taken and not come back.
    for (quint32 address : std::as_const(m_autoLabels))
        m_labels.remove(address);
    m_autoLabels.clear();
    // A name the user gave elsewhere is not made again for another address.
    QSet<QString> taken;
    for (const QString& name : std::as_const(m_labels))
        taken.insert(name);
    std::vector<quint32> starts;
    starts.reserve(m_bytes.size());
    // One entry per address that an instruction, a data word or an entry point refers to.
    std::vector<bool> targets(0x10000, false);
    bool anyTarget = false;
    for (const SegmentIndex& segment : m_segments) {
        const qsizetype end = segment.offset + segment.size;
        qsizetype offset = segment.offset;
        while (offset < end) {
            starts.push_back(quint32(offset));
            // Clears what the last scan left here, since the byte may have changed from
            // instruction to data or the other way.
            m_flags[offset] &= ~(kInstruction | kFormMask);
            // A byte that starts no whole instruction becomes a row of its own, and decoding tries
            // again at the next byte.
            int length = 1;
            if (isCodeFlag(m_flags[offset])) {
                const DecodedInstruction decoded = decodeAt(offset);
                bool whole = decoded.isValid();
                // An instruction runs across no entry point and no start the trace found.
                for (int i = 1; whole && i < decoded.length; ++i) {
                    const quint32 address = segment.address + quint32(offset + i - segment.offset);
                    // With an entry point at the second byte of a three-byte instruction, the
                    // first byte becomes data and decoding meets the entry point as a start. A
                    // byte not marked as code cuts an instruction in the same way.
                    whole = isCodeFlag(m_flags[offset + i]) &&
                        !(m_flags[offset + i] & kTraceStart) && !m_entryPoints.contains(address);
                }
                if (whole) {
                    length = decoded.length;
                    m_flags[offset] |= kInstruction;
                    if (decoded.targetKind != DecodedInstruction::Target::None) {
                        targets[decoded.target] = true;
                        anyTarget = true;
                    }
                }
            }
            // The inner bytes of an instruction may have been starts in the last scan, so their
            // old flags are cleared as well.
            for (int i = 1; i < length; ++i)
                m_flags[offset + i] &= ~(kInstruction | kFormMask);
            offset += length;
        }
    }
    // Runs after the loop has covered all segments, because a data word counts as a pointer when
    // an instruction starts at its address, wherever in the image that is.
    groupData(starts, targets);
    anyTarget = anyTarget || std::find(targets.begin(), targets.end(), true) != targets.end();
    // As many starts as bytes means one row per byte, which the empty vector expresses without
    // storing the list.
    if (starts.size() == size_t(m_bytes.size()))
        starts = {};
    // The starts must be stored before labels are made, because isRowStart reads them below.
    m_rowStarts = std::move(starts);
    m_rescanned = true;
    // An entry point is named as a target is: the exec address gets a label.
    for (quint32 entry : std::as_const(m_entryPoints)) {
        if (entry <= 0xFFFF) {
            targets[entry] = true;
            anyTarget = true;
        }
    }
    if (!anyTarget)
        return;
    for (quint32 target = 0; target < 0x10000; ++target) {
        // An address the user has labelled keeps that label.
        if (!targets[target] || m_labels.contains(target))
            continue;
        // A target outside the image or inside a row gets no label, nor does one whose generated
        // name the user has given to another address.
        const SegmentIndex* segment = segmentOfAddress(target);
        if (!segment || !isRowStart(segment->offset + (target - segment->address)) ||
            taken.contains(autoLabel(target)))
            continue;
        m_labels.insert(target, autoLabel(target));
        m_autoLabels.insert(target);
    }
}

// Reads the flag set by rescan, so the answer is valid once the address has been scanned. True at
// the first byte of an instruction, not at its later ones.
bool Disassembly::isInstructionAt(quint32 address) const
{
    const SegmentIndex* segment = segmentOfAddress(address);
    return segment && (m_flags[segment->offset + (address - segment->address)] & kInstruction);
}

// Chooses form and length for a data row at offset, trying closed strings first, then plain text,
// then a pointer, and a single byte when nothing fits. breaks holds the addresses where a new row
// has to start, and end is the first offset past the run of data.
Disassembly::DataRow Disassembly::dataRowAt(qsizetype offset, qsizetype end,
    const SegmentIndex& segment, const std::vector<bool>& breaks) const
{
    const auto byteAt = [this](qsizetype at) { return quint8(m_bytes[at]); };
    // A row goes on to the next byte unless a label or the like is wanted there.
    const auto goesOn = [&](qsizetype at) {
        const quint64 address = segment.address + quint64(at - segment.offset);
        return at < end && address <= 0xFFFF && !breaks[address];
    };
    // Counts the text bytes from offset on. The first is tested against the end alone, since a
    // break there is this row's own start.
    int text = 0;
    while (text < kLongestTextRow && (text == 0 ? offset < end : goesOn(offset + text)) &&
        isTextByte(byteAt(offset + text)))
        ++text;
    // The closing byte counts towards the shortest length: ABC and a zero are four bytes and
    // become fcn, ABC and $C4 become fcs with D as the last letter. After AB neither is tried.
    if (text >= kShortestText - 1 && goesOn(offset + text)) {
        const quint8 last = byteAt(offset + text);
        if (last == 0)
            return {DataForm::Fcn, text + 1};
        if ((last & 0x80) && isTextByte(last & 0x7F))
            return {DataForm::Fcs, text + 1};
    }
    if (text >= kShortestText)
        return {DataForm::Fcc, text};
    // The bytes $C0 $10 become a pointer when an instruction starts at $C010. A word that points
    // at data stays plain bytes.
    if (goesOn(offset + 1) && isInstructionAt(quint32(byteAt(offset) << 8 | byteAt(offset + 1))))
        return {DataForm::Fdb, 2};
    return {DataForm::Fcb, 1};
}

// Replaces the one-byte data rows in starts by longer ones and leaves the instruction rows alone.
// Addresses that pointer rows refer to are added to targets, so that rescan labels them.
void Disassembly::groupData(std::vector<quint32>& starts, std::vector<bool>& targets)
{
    // Where a data row must start: where a label goes or a comment stands.
    std::vector<bool> breaks = targets;
    const auto addBreak = [&breaks](quint32 address) {
        if (address <= 0xFFFF)
            breaks[address] = true;
    };
    // Generated labels have been removed by now, so these are the user's.
    for (auto it = m_labels.keyBegin(); it != m_labels.keyEnd(); ++it)
        addBreak(*it);
    for (auto it = m_comments.keyBegin(); it != m_comments.keyEnd(); ++it)
        addBreak(*it);
    for (quint32 entry : std::as_const(m_entryPoints))
        addBreak(entry);

    std::vector<quint32> rows;
    rows.reserve(starts.size());
    for (size_t i = 0; i < starts.size();) {
        const qsizetype first = starts[i];
        if (m_flags[first] & kInstruction) {
            rows.push_back(quint32(first));
            ++i;
            continue;
        }
        // A run of data bytes: up to the next instruction or the segment's end.
        const SegmentIndex& segment = *segmentOfOffset(first);
        const qsizetype segmentEnd = segment.offset + segment.size;
        size_t j = i + 1;
        while (j < starts.size() && qsizetype(starts[j]) < segmentEnd &&
            !(m_flags[starts[j]] & kInstruction))
            ++j;
        // Data starts lie one byte apart here, so the run ends one past its last start.
        const qsizetype end = qsizetype(starts[j - 1]) + 1;
        for (qsizetype offset = first; offset < end;) {
            rows.push_back(quint32(offset));
            DataRow row = dataRowAt(offset, end, segment, breaks);
            if (row.form == DataForm::Fcb) {
                // Plain bytes share a row until another form or a break.
                while (row.length < kBytesPerFcbLine && offset + row.length < end) {
                    const quint64 next =
                        segment.address + quint64(offset + row.length - segment.offset);
                    // The byte ahead is tried as a row of its own: with 1, 2 and then STOP, the
                    // fcb row stops after two bytes and the text gets its own row, provided no
                    // byte pair forms a pointer.
                    if (next > 0xFFFF || breaks[next] ||
                        dataRowAt(offset + row.length, end, segment, breaks).form != DataForm::Fcb)
                        break;
                    ++row.length;
                }
            } else if (row.form == DataForm::Fdb) {
                targets[quint8(m_bytes[offset]) << 8 | quint8(m_bytes[offset + 1])] = true;
            }
            // The form is kept in the flags of the row's first byte, where opcode and operandOf
            // look it up.
            m_flags[offset] =
                quint8((m_flags[offset] & ~kFormMask) | (quint8(row.form) << kFormShift));
            offset += row.length;
        }
        i = j;
    }
    starts = std::move(rows);
}

// Writes the image as assembler source: equ lines for the CoCo names used, then the rows with an
// org where addresses jump, then the end line. On failure it returns a null text and sets error if
// given.
QString Disassembly::exportSource(QString* error, const QString& lineEnd) const
{
    for (const SegmentIndex& segment : m_segments) {
        // A segment whose last byte is at $FFFF gives exactly $10000 and passes.
        if (segment.address + quint64(segment.size) > 0x10000) {
            if (error)
                *error = QStringLiteral("The image reaches past $FFFF (its last address is %1), "
                                        "which 6809 source cannot place.")
                             .arg(segment.address + segment.size - 1);
            return {};
        }
    }
    QString out;
    QSet<quint16> named; // the CoCo addresses the operands name
    const auto line = [&](const QString& label, const QString& opcode, const QString& operand,
                          const QString& comment) {
        QString text = label + '\t' + opcode;
        // An empty operand keeps its tab when a comment follows, so the comment does not slip into
        // the operand's column.
        if (!operand.isEmpty() || !comment.isEmpty())
            text += '\t' + operand;
        if (!comment.isEmpty())
            text += QStringLiteral("\t; ") + comment;
        out += text + lineEnd;
    };
    quint32 next = 0;
    bool first = true;
    const qsizetype rows = rowCount();
    for (qsizetype row = 0; row < rows;) {
        const quint32 address = rowAddress(row);
        // An org is needed at the first row and wherever a row does not follow on the one before,
        // as between segments with a gap.
        if (first || address != next)
            line({}, QStringLiteral("org"), QLatin1Char('$') + hexAddress(address), {});
        first = false;
        const QString label = this->label(row);
        const QString comment = this->comment(row);
        const bool plainByte = rowLength(row) == 1 && dataForm(rowOffset(row)) == DataForm::Fcb;
        // Instructions, commented rows and rows that already have a form or several bytes are
        // written one row to a line.
        if (rowIsInstruction(row) || !comment.isEmpty() || !plainByte) {
            line(label, opcode(row), operandOf(row, &named), comment);
            next = address + rowLength(row);
            ++row;
            continue;
        }
        // Consecutive data bytes share a line until a label, a comment, an
        // instruction or a gap in the addresses.
        QStringList values{operand(row)};
        next = address + 1;
        ++row;
        // Ten bytes in rows of their own, without labels or comments, come out as a line of eight
        // and a line of two.
        while (row < rows && values.size() < kBytesPerFcbLine && !rowIsInstruction(row) &&
            rowLength(row) == 1 && dataForm(rowOffset(row)) == DataForm::Fcb &&
            rowAddress(row) == next && this->label(row).isEmpty() && this->comment(row).isEmpty()) {
            values.append(operand(row));
            ++next;
            ++row;
        }
        line(label, QStringLiteral("fcb"), values.join(','), {});
    }
    // The exec address of a Disk BASIC program goes back onto its end line.
    QString exec;
    // With no entry point, or with several, no single exec address exists and the end line stays
    // without an operand.
    if (m_entryPoints.size() == 1) {
        const quint32 address = *m_entryPoints.begin();
        // The label is preferred to the number, so that the end line still fits if the source is
        // moved.
        exec = labelAtRowStart(address);
        if (exec.isEmpty() && address <= 0xFFFF)
            exec = QLatin1Char('$') + hexAddress(address);
    }
    line({}, QStringLiteral("end"), exec, {});
    // The names of the CoCo's own addresses go first, where every line that
    // uses them comes after them.
    QList<quint16> equated(named.begin(), named.end());
    // A set has no fixed order; sorting makes the same image give the same text.
    std::sort(equated.begin(), equated.end());
    QString equates;
    for (quint16 address : equated)
        equates += knownName(address, nullptr) + QStringLiteral("\tequ\t$") + hexAddress(address) +
            lineEnd;
    return equates + out;
}

// Writes the state as lines that load reads back: the bytes, the code and data ranges, entry
// points, the user's labels and comments. Rows, trace results and generated labels are not
// written, since load makes them again from the last line.
QByteArray Disassembly::save() const
{
    QByteArray out;
    const auto line = [&out](const QString& text) { out += fileBytesOfText(text) + "\r\n"; };
    const auto hex = [](quint32 value) { return QString::number(value, 16).toUpper(); };
    line(QString::fromLatin1(kSavedHeader));
    line(m_cpu == cpu::Cpu::H6309 ? QStringLiteral("cpu 6309") : QStringLiteral("cpu 6809"));
    for (const SegmentIndex& segment : m_segments) {
        for (qsizetype at = 0; at < segment.size; at += kBytesPerSavedLine) {
            const QByteArray chunk = m_bytes.mid(
                segment.offset + at, std::min<qsizetype>(kBytesPerSavedLine, segment.size - at));
            line(QStringLiteral("bytes %1 %2")
                     .arg(hex(segment.address + at), QString::fromLatin1(chunk.toHex().toUpper())));
        }
    }
    for (const SegmentIndex& segment : m_segments) {
        qsizetype run = -1;
        // Goes one step past the last byte, where code is false, so that a run reaching the
        // segment's end is closed too. Three code bytes at $C000 give the line code C000 C002,
        // with both ends included.
        for (qsizetype i = 0; i <= segment.size; ++i) {
            const bool code = i < segment.size && (m_flags[segment.offset + i] & kCode);
            if (code && run < 0)
                run = i;
            if (!code && run >= 0) {
                line(QStringLiteral("code %1 %2")
                         .arg(hex(segment.address + run), hex(segment.address + i - 1)));
                run = -1;
            }
        }
    }
    for (const SegmentIndex& segment : m_segments) {
        qsizetype run = -1;
        // Data marks are written in the same way as code marks. A byte with neither mark appears
        // in no range and comes back unmarked.
        for (qsizetype i = 0; i <= segment.size; ++i) {
            const bool data = i < segment.size && (m_flags[segment.offset + i] & kData);
            if (data && run < 0)
                run = i;
            if (!data && run >= 0) {
                line(QStringLiteral("data %1 %2")
                         .arg(hex(segment.address + run), hex(segment.address + i - 1)));
                run = -1;
            }
        }
    }
    QList<quint32> entries(m_entryPoints.begin(), m_entryPoints.end());
    std::sort(entries.begin(), entries.end());
    for (quint32 address : entries)
        line(QStringLiteral("entry ") + hex(address));
    QList<quint32> labelled = m_labels.keys();
    std::sort(labelled.begin(), labelled.end());
    // Writing a generated label would turn it into a user's label on loading.
    for (quint32 address : labelled)
        if (!m_autoLabels.contains(address))
            line(QStringLiteral("label %1 %2").arg(hex(address), m_labels.value(address)));
    QList<quint32> commented = m_comments.keys();
    std::sort(commented.begin(), commented.end());
    for (quint32 address : commented)
        line(QStringLiteral("comment %1 %2").arg(hex(address), m_comments.value(address)));
    // One word is enough, because trace ends in a rescan.
    if (m_traced)
        line(QStringLiteral("traced"));
    else if (m_rescanned)
        line(QStringLiteral("rescanned"));
    return out;
}

// Reads what save wrote. Everything is built in a separate object that replaces this one at the
// end, so a failed load leaves the current image and its labels untouched.
bool Disassembly::load(const QByteArray& text, QString* error)
{
    const auto fail = [error](int lineNumber, const QString& what) {
        // Line number 0 stands for an error of the whole file and gives a message without a line.
        if (error)
            *error =
                lineNumber > 0 ? QStringLiteral("line %1: %2").arg(lineNumber).arg(what) : what;
        return false;
    };
    QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != kSavedHeader)
        return fail(0, QStringLiteral("it does not start with \"%1\"").arg(kSavedHeader));

    Disassembly loaded;
    QList<ImageSegment> segments;
    struct Range {
        quint32 first, last;
    };
    QList<Range> code;
    QList<Range> data;
    bool traced = false;
    QHash<quint32, QString> labels;
    QHash<quint32, QString> comments;
    QSet<quint32> entries;
    bool rescanned = false;
    cpu::Cpu cpu = cpu::Cpu::M6809;

    for (int i = 1; i < lines.size(); ++i) {
        QByteArray raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.trimmed().isEmpty())
            continue;
        const QString lineText = textFromFileBytes(raw);
        const qsizetype space = lineText.indexOf(' ');
        // A line without a space, such as traced, gives -1 here, and left then returns the whole
        // line as the key.
        const QString key = lineText.left(space);
        const QString rest = space < 0 ? QString() : lineText.mid(space + 1);
        const qsizetype split = rest.indexOf(' ');
        const QString first = rest.left(split);
        // Everything after the second space belongs to the tail, so a comment keeps its own
        // spaces.
        const QString tail = split < 0 ? QString() : rest.mid(split + 1);
        bool ok = false;
        // Parsed ahead for all keys but judged after cpu, rescanned and traced, which carry no
        // address.
        const quint32 address = first.toUInt(&ok, 16);
        const int number = i + 1;
        if (key == QLatin1String("cpu")) {
            if (rest == QLatin1String("6809"))
                cpu = cpu::Cpu::M6809;
            else if (rest == QLatin1String("6309"))
                cpu = cpu::Cpu::H6309;
            else
                return fail(number, QStringLiteral("unknown processor \"%1\"").arg(rest));
        } else if (key == QLatin1String("rescanned")) {
            rescanned = true;
        } else if (key == QLatin1String("traced")) {
            traced = true;
        } else if (!ok) {
            return fail(number, QStringLiteral("\"%1\" is no hex address").arg(first));
        } else if (key == QLatin1String("bytes")) {
            const QByteArray hexBytes = tail.toLatin1();
            const QByteArray bytes = QByteArray::fromHex(hexBytes);
            // fromHex skips characters that are no hex digits, so a bad line shows by giving fewer
            // bytes than half its length.
            if (hexBytes.size() != bytes.size() * 2 || bytes.isEmpty())
                return fail(number, QStringLiteral("the bytes are not pairs of hex digits"));
            if (!segments.isEmpty()) {
                ImageSegment& last = segments.last();
                const quint64 end = quint64(last.address) + last.bytes.size();
                // Rising order without overlap is what the search in segmentOfAddress needs.
                if (address < end)
                    return fail(
                        number, QStringLiteral("the bytes at %1 overlap or go back").arg(first));
                // Joins the 32-byte lines again: 40 bytes at $C000 were saved as lines for C000
                // and C020, and the second continues where the first ends.
                if (address == end) {
                    last.bytes.append(bytes);
                    continue;
                }
            }
            segments.append({address, bytes});
        } else if (key == QLatin1String("code")) {
            const quint32 last = tail.toUInt(&ok, 16);
            // The end is the range's last address, so a range of one byte has equal ends.
            if (!ok || last < address)
                return fail(number, QStringLiteral("the code range has no valid end"));
            code.append({address, last});
        } else if (key == QLatin1String("data")) {
            const quint32 last = tail.toUInt(&ok, 16);
            if (!ok || last < address)
                return fail(number, QStringLiteral("the data range has no valid end"));
            data.append({address, last});
        } else if (key == QLatin1String("entry")) {
            entries.insert(address);
        } else if (key == QLatin1String("label")) {
            if (tail.isEmpty())
                return fail(number, QStringLiteral("the label has no name"));
            labels.insert(address, tail);
        } else if (key == QLatin1String("comment")) {
            comments.insert(address, tail);
        } else {
            return fail(number, QStringLiteral("unknown entry \"%1\"").arg(key));
        }
    }

    // This comes first, because it clears the marks, labels, comments and entry points that are
    // set below.
    loaded.setSegments(segments);
    loaded.m_cpu = cpu;
    const auto markRanges = [&loaded](const QList<Range>& ranges, quint8 flag) {
        for (const Range& range : ranges) {
            for (const SegmentIndex& segment : loaded.m_segments) {
                // A range is cut to the part each segment holds: $1000 to $2FFF marks $2000 to
                // $20FF in a segment of $100 bytes at $2000. Without a common part begin lies past
                // end and the loop does not run.
                const quint64 begin = std::max<quint64>(range.first, segment.address);
                const quint64 end =
                    std::min<quint64>(range.last, segment.address + segment.size - 1);
                for (quint64 a = begin; a <= end; ++a)
                    loaded.m_flags[segment.offset + (a - segment.address)] |= flag;
            }
        }
    };
    markRanges(code, kCode);
    markRanges(data, kData);
    loaded.m_labels = labels;
    loaded.m_comments = comments;
    loaded.m_entryPoints = entries;
    // The labels were assigned directly and not through setLabel, so the set of user names has to
    // be rebuilt here.
    loaded.refreshUserNames();
    // Comes last, since both ways read the marks, labels, comments, entry points and processor set
    // above.
    if (traced)
        loaded.trace();
    else if (rescanned)
        loaded.rescan();
    *this = std::move(loaded);
    return true;
}
