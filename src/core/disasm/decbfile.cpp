/*
 * Turns the records of a Disk BASIC binary file into an image of 64 KB memory and then into
 * segments. One loop walks the file record by record. Data records are written into the map in
 * file order, and the end record collects the filled addresses into runs and returns them with the
 * exec address. A malformed record stops the parse with a message that names its offset, and no
 * partial image is returned.
 */
#include <core/disasm/decbfile.h>

#include <vector>

namespace {

QString hex(quint32 value, int digits)
{
    return QStringLiteral("$") + QString::number(value, 16).toUpper().rightJustified(digits, '0');
}

} // namespace

std::optional<DecbImage> parseDecbFile(const QByteArray& file, QString* whatIsWrong)
{
    // Returning fail(...) both sets the message, when the caller wants one, and gives the empty
    // result.
    const auto fail = [whatIsWrong](const QString& what) -> std::optional<DecbImage> {
        if (whatIsWrong)
            *whatIsWrong = what;
        return std::nullopt;
    };
    const auto byteAt = [&file](qsizetype at) { return quint8(file[at]); };
    // Words are stored high byte first: $C0 $10 gives $C010. Neither helper checks bounds, so the
    // size tests below must come before the reads.
    const auto wordAt = [&](qsizetype at) { return quint16(byteAt(at) << 8 | byteAt(at + 1)); };

    if (file.isEmpty())
        return fail(QStringLiteral("the file is empty"));
    // -1 marks an address no record has filled; a byte's 0 to 255 cannot be mistaken for it, hence
    // the 16-bit elements.
    std::vector<qint16> memory(0x10000, -1);
    qsizetype at = 0;
    while (true) {
        if (at >= file.size())
            return fail(
                QStringLiteral("the file ends at offset %1 without the end record ($FF)").arg(at));
        const quint8 kind = byteAt(at);
        if (kind == 0xFF) {
            if (file.size() - at < 5)
                return fail(QStringLiteral("the end record at offset %1 is cut short").arg(at));
            DecbImage image;
            image.exec = wordAt(at + 3);
            for (quint32 address = 0; address < 0x10000;) {
                if (memory[address] < 0) {
                    ++address;
                    continue;
                }
                // Records that touch merge here: three bytes at $2000 and two at $2003 give one
                // segment of five.
                ImageSegment segment{address, {}};
                while (address < 0x10000 && memory[address] >= 0)
                    segment.bytes.append(char(memory[address++]));
                image.segments.append(segment);
            }
            return image;
        }
        if (kind != 0x00)
            return fail(QStringLiteral("the byte at offset %1 is %2, where a record must start "
                                       "with $00 or the end record with $FF")
                            .arg(at)
                            .arg(hex(kind, 2)));
        if (file.size() - at < 5)
            return fail(QStringLiteral("the record header at offset %1 is cut short").arg(at));
        const quint16 length = wordAt(at + 1);
        const quint16 load = wordAt(at + 3);
        if (file.size() - (at + 5) < length)
            return fail(QStringLiteral("the record at offset %1 declares %2 bytes but the file "
                                       "holds only %3 more")
                            .arg(at)
                            .arg(length)
                            .arg(file.size() - (at + 5)));
        // The sum is taken in 32 bits, so it cannot wrap: $10 bytes at $FFF0 reach exactly $10000
        // and fit, $11 do not.
        if (quint32(load) + length > 0x10000)
            return fail(QStringLiteral("the record at offset %1 loads %2 bytes at %3, past $FFFF")
                            .arg(at)
                            .arg(length)
                            .arg(hex(load, 4)));
        for (quint32 i = 0; i < length; ++i)
            memory[load + i] = byteAt(at + 5 + i);
        at += 5 + length;
    }
}
