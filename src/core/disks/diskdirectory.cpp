/*
 * Turns the text that imgtool prints for a disk's directory into entries, and works out how much
 * space a file size takes. The parser finds the two lines of dashes, takes the column positions
 * from the first, cuts each line between them into cells, and reads the free space from the line
 * after the second. Disk BASIC's type and ASCII flag are then decoded from the attribute cell of
 * each file. Output without such a table comes back as the fault text, with valid left false.
 */
#include <QRegularExpression>
#include <core/disks/diskdirectory.h>

QString diskFileTypeName(DiskFileType type)
{
    switch (type) {
    case DiskFileType::Basic: return QStringLiteral("BASIC");
    case DiskFileType::Data: return QStringLiteral("data");
    case DiskFileType::MachineCode: return QStringLiteral("machine code");
    case DiskFileType::Text: return QStringLiteral("text");
    case DiskFileType::Folder: return QStringLiteral("folder");
    case DiskFileType::Other: break;
    }
    return QString();
}

namespace {
// Positions count characters from the start of the line, so lines must be cut before they are
// trimmed.
struct Column {
    qsizetype start = 0;
    qsizetype length = 0;
};

// An empty or blank line does not count, so the trimmed text must hold at least one dash. Blanks
// are allowed between the dashes, since they part the columns.
bool isDashLine(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return false;
    for (const QChar c : trimmed)
        if (c != QLatin1Char('-') && c != QLatin1Char(' '))
            return false;
    return true;
}

// Each unbroken run of dashes is one column: "---- --" gives start 0, length 4 and start 5, length
// 2.
QList<Column> columnsOf(const QString& dashes)
{
    QList<Column> columns;
    qsizetype i = 0;
    while (i < dashes.size()) {
        if (dashes[i] != QLatin1Char('-')) {
            ++i;
            continue;
        }
        Column column{i, 0};
        // Moves i past the whole run, so the outer loop goes on behind this column.
        while (i < dashes.size() && dashes[i] == QLatin1Char('-'))
            ++i;
        column.length = i - column.start;
        columns.append(column);
    }
    return columns;
}

// A line that ends before the column starts gives an empty cell, because mid() past the end
// returns an empty string.
QString cell(const QString& line, const Column& column, bool toEnd)
{
    return (toEnd ? line.mid(column.start) : line.mid(column.start, column.length)).trimmed();
}

// Disk BASIC's attribute column: the file type byte, then A (ASCII) or B.
void readRsdosAttributes(DiskDirectoryEntry& entry)
{
    // Anchored at both ends, so "2 B" matches and an OS-9 cell such as "---wr-wr" does not. An
    // entry without a match keeps type Other and ascii false.
    static const QRegularExpression kRsdos(QStringLiteral("^([0-9]+)\\s+([AB])$"));
    const QRegularExpressionMatch match = kRsdos.match(entry.attributes);
    if (!match.hasMatch())
        return;
    switch (match.captured(1).toInt()) {
    case 0: entry.type = DiskFileType::Basic; break;
    case 1: entry.type = DiskFileType::Data; break;
    case 2: entry.type = DiskFileType::MachineCode; break;
    case 3: entry.type = DiskFileType::Text; break;
    default: entry.type = DiskFileType::Other; break;
    }
    entry.ascii = match.captured(2) == QLatin1String("A");
}
} // namespace

DiskDirectory parseImgtoolDirectory(const QByteArray& output)
{
    DiskDirectory directory;
    // Latin-1 makes one character of each byte, so a name with bytes above 127 does not shift the
    // columns behind it. Carriage returns go first, so that they end up in no cell.
    const QStringList lines =
        QString::fromLatin1(output).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (isDashLine(lines[i])) {
            first = i;
            break;
        }
    qsizetype last = -1;
    // When no first line of dashes was found, the condition ends this loop at once and last stays
    // -1.
    for (qsizetype i = first + 1; first >= 0 && i < lines.size(); ++i)
        if (isDashLine(lines[i])) {
            last = i;
            break;
        }
    const QList<Column> columns = first >= 0 ? columnsOf(lines[first]) : QList<Column>();
    // Three columns are needed because the loop below reads columns 0 to 2 without a further
    // check.
    if (last < 0 || columns.size() < 3) {
        directory.fault = QString::fromLatin1(output).trimmed();
        return directory;
    }
    for (qsizetype i = first + 1; i < last; ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        DiskDirectoryEntry entry;
        entry.name = cell(line, columns[0], false);
        const QString size = cell(line, columns[1], false);
        entry.attributes = cell(line, columns[2], false);
        // A folder shows this word in place of a number; its size stays 0 and its attributes are
        // kept as text only.
        if (size == QLatin1String("<DIR>"))
            entry.type = DiskFileType::Folder;
        else
            entry.size = size.toLongLong();
        if (entry.type != DiskFileType::Folder)
            readRsdosAttributes(entry);
        directory.entries.append(entry);
    }
    static const QRegularExpression kFree(QStringLiteral("([0-9]+)\\s+bytes\\s+free"));
    // Only the line directly after the closing dashes is searched. Without a match freeBytes keeps
    // its -1, which sets "not reported" apart from a full disk with 0.
    if (last + 1 < lines.size()) {
        const QRegularExpressionMatch match = kFree.match(lines[last + 1]);
        if (match.hasMatch())
            directory.freeBytes = match.captured(1).toLongLong();
    }
    // Set even when no entry was found: an empty disk is still a valid directory.
    directory.valid = true;
    return directory;
}

// Rounds up to whole granules: 2304 bytes take 1 and 2305 take (2305 + 2303) / 2304 = 2. A size of
// zero or below counts as 1.
qint64 granulesOf(qint64 size)
{
    return size <= 0 ? 1 : (size + kGranuleBytes - 1) / kGranuleBytes;
}

// Rounds up in the same way by sectors: 256 bytes take 1, 257 take 2, and an empty file counts as
// 1.
qint64 sectorsOf(qint64 size)
{
    return size <= 0 ? 1 : (size + kSectorBytes - 1) / kSectorBytes;
}
