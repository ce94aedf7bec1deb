/*
 * Turns the bytes of a program file into memory segments and an execution address, or into a
 * message saying why that failed. The output-object text picks a format kind, and the reader then
 * branches on that kind. Disk BASIC files go to their own parser, S-records are decoded here line
 * by line, and raw and ROM files become one segment at the load address given by the caller.
 * Failures return an empty optional, so a half-filled image never reaches the caller.
 */
#include <core/sim/programimage.h>

#include <core/disasm/decbfile.h>

namespace {

// Returns false in every case so that a bool reader can report and leave in one statement; a null
// pointer means the caller wants no text.
bool fail(QString* whatIsWrong, const QString& text)
{
    if (whatIsWrong)
        *whatIsWrong = text;
    return false;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Appends to the image as it goes, so after a failure earlier records are still in it and the
// caller must drop it.
bool readSRecords(const QByteArray& file, ProgramImage& image, QString* whatIsWrong)
{
    int lineNumber = 0;
    for (QByteArray line : file.split('\n')) {
        ++lineNumber;
        // Trimming also removes the carriage return of CRLF files, which would otherwise upset the
        // even-length test.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QString where = QStringLiteral("line %1").arg(lineNumber);
        if (line.size() < 4 || line[0] != 'S' || (line.size() % 2) != 0)
            return fail(whatIsWrong, where + QStringLiteral(" is no S-record"));
        QByteArray bytes;
        for (qsizetype i = 2; i < line.size(); i += 2) {
            const int high = hexValue(line[i]), low = hexValue(line[i + 1]);
            if (high < 0 || low < 0)
                return fail(
                    whatIsWrong, where + QStringLiteral(" holds a character that is no hex digit"));
            bytes.append(char(high << 4 | low));
        }
        // The count covers address, data and checksum but not itself. Without the cast, a count
        // above 127 would turn negative where char is signed.
        const int count = quint8(bytes[0]);
        if (count != bytes.size() - 1)
            return fail(whatIsWrong, where + QStringLiteral(" is not as long as its count says"));
        quint8 sum = 0;
        for (const char b : bytes)
            sum = quint8(sum + quint8(b));
        // The checksum is the ones' complement of the other bytes' sum, so adding it gives $FF:
        // S1041000AB40 sums 04+10+00+AB = BF, and BF+40 = FF.
        if (sum != 0xFF)
            return fail(whatIsWrong, where + QStringLiteral(" has a wrong checksum"));
        const char type = line[1];
        const int addressBytes = type == '1' || type == '9' ? 2
            : type == '2' || type == '8'                    ? 3
            : type == '3' || type == '7'                    ? 4
                                                            : 2;
        // Keeps the data length below from going negative, which mid() would take as "everything
        // to the end".
        if (count < addressBytes + 1)
            return fail(whatIsWrong, where + QStringLiteral(" is too short"));
        quint32 address = 0;
        for (int i = 0; i < addressBytes; ++i)
            address = address << 8 | quint8(bytes[1 + i]);
        const QByteArray data = bytes.mid(1 + addressBytes, count - addressBytes - 1);
        switch (type) {
        case '1':
        case '2':
        case '3':
            if (address + quint32(data.size()) > 0x10000)
                return fail(
                    whatIsWrong, where + QStringLiteral(" lies beyond the 64 KB of the machine"));
            image.segments.append({address, data});
            break;
        case '7':
        case '8':
        case '9':
            if (address > 0xFFFF)
                return fail(
                    whatIsWrong, where + QStringLiteral(" starts beyond the 64 KB of the machine"));
            // Reading goes on after a start record, so a later one replaces this address.
            image.exec = quint16(address);
            break;
        default: break; // S0 header, S5/S6 counts
        }
    }
    if (image.segments.isEmpty())
        return fail(whatIsWrong, QStringLiteral("the file holds no data records"));
    return true;
}

} // namespace

std::optional<ProgramImage> readProgramImage(const QByteArray& file, ProgramImageFormat::Kind kind,
    quint16 loadAddress, QString* whatIsWrong)
{
    ProgramImage image;
    switch (kind) {
    case ProgramImageFormat::Kind::DiskBasic: {
        const std::optional<DecbImage> decb = parseDecbFile(file, whatIsWrong);
        if (!decb)
            return std::nullopt;
        image.segments = decb->segments;
        image.exec = decb->exec;
        break;
    }
    case ProgramImageFormat::Kind::SRecord:
        if (!readSRecords(file, image, whatIsWrong))
            return std::nullopt;
        break;
    case ProgramImageFormat::Kind::Os9Module:
        fail(whatIsWrong,
            QStringLiteral("an OS-9 module needs OS-9 to run, which the simulator does not have"));
        return std::nullopt;
    case ProgramImageFormat::Kind::Raw:
    case ProgramImageFormat::Kind::Rom:
        if (file.isEmpty()) {
            fail(whatIsWrong, QStringLiteral("the file is empty"));
            return std::nullopt;
        }
        // The sum is the address just past the last byte, so $10000 still fits: $4000 bytes at
        // $C000 end exactly at the top.
        if (quint32(loadAddress) + quint32(file.size()) > 0x10000) {
            fail(whatIsWrong,
                QStringLiteral("%1 bytes do not fit between $%2 and the end of memory")
                    .arg(file.size())
                    .arg(loadAddress, 4, 16, QLatin1Char('0')));
            return std::nullopt;
        }
        image.segments.append({loadAddress, file});
        image.exec = loadAddress;
        break;
    }
    return image;
}

ProgramImageFormat::Kind programImageKind(const QString& outputObject)
{
    const QString kind = outputObject.trimmed().toLower();
    if (kind == QLatin1String("s-record"))
        return ProgramImageFormat::Kind::SRecord;
    // The leading space matters: "16K ROM" matches, while "ROM" alone falls through to Disk BASIC,
    // as any unknown text does.
    if (kind.endsWith(QLatin1String(" rom")))
        return ProgramImageFormat::Kind::Rom;
    if (kind == QLatin1String("contiguous"))
        return ProgramImageFormat::Kind::Raw;
    if (kind == QLatin1String("os-9 module"))
        return ProgramImageFormat::Kind::Os9Module;
    return ProgramImageFormat::Kind::DiskBasic;
}
