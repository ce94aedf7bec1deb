/*
 * Turns a RecoveryRecord into the bytes of a recovery file and back. Writing puts quoted key-value
 * lines and an empty line before the raw text; reading looks for that empty line first, parses the
 * lines above it and takes the rest as the text. Both directions share the key names and the
 * format version, so they must change together. A missing kind, path or length, or a length that
 * does not match, yields no record instead of a partial one.
 */
#include <QList>
#include <core/recovery/recoveryrecord.h>
#include <core/text/keyvaluetokens.h>

namespace {

constexpr char kMagicKey[] = "zephra_recovery";
constexpr char kFormatVersion[] = "1";

// Bytes that would end the quoted value or the line, and the escape itself.
bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == '"' || c == '%';
}

QByteArray escapedPath(const QByteArray& bytes)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // A plain char may be signed: 0xE9 would then be negative, count as below 0x20 and index
        // kHex before its start.
        const auto c = static_cast<unsigned char>(ch);
        if (needsEscape(c)) {
            // A double quote, 0x22, becomes %22: the high four bits pick the first digit, the low
            // four the second.
            out.append('%');
            out.append(kHex[c >> 4]);
            out.append(kHex[c & 0xF]);
        } else {
            out.append(ch);
        }
    }
    return out;
}

QByteArray headerLine(const char* key, const QByteArray& value)
{
    return QByteArray(key) + "\t\t\"" + value + "\"\r\n";
}

} // namespace

bool isRecoverableKind(DocumentKind kind)
{
    return documentKindRow(kind).recoverable;
}

QByteArray recoveryFileBytes(const RecoveryRecord& record)
{
    return recoveryFileHeader(record) + record.text;
}

QByteArray recoveryFileHeader(const RecoveryRecord& record)
{
    QByteArray bytes;
    bytes += headerLine(kMagicKey, kFormatVersion);
    bytes += headerLine("kind", className(record.kind).toLatin1());
    bytes += headerLine("path", escapedPath(fileBytesOfText(record.path)));
    bytes += headerLine("changed", record.changed.toUTC().toString(Qt::ISODate).toLatin1());
    // Counts the raw text bytes only, as the reader compares it with what follows the empty line.
    bytes += headerLine("length", QByteArray::number(record.text.size()));
    bytes += "\r\n";
    return bytes;
}

std::optional<RecoveryRecord> readRecoveryFileBytes(const QByteArray& bytes)
{
    // The header ends at the first empty line; what follows is the text.
    qsizetype textStart = -1;
    qsizetype lineStart = 0;
    while (lineStart < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', lineStart);
        if (end < 0)
            return std::nullopt;
        const qsizetype length = end - lineStart;
        // The length leaves out the newline, so an empty line has length 0, or 1 when it ends in
        // CR LF as written here.
        if (length == 0 || (length == 1 && bytes.at(lineStart) == '\r')) {
            textStart = end + 1;
            break;
        }
        lineStart = end + 1;
    }
    if (textStart < 0)
        return std::nullopt;

    // lineStart still points at the empty line, so neither it nor the text, which may hold any
    // bytes, is parsed as header.
    const QList<QByteArray> lines = splitLines(bytes.left(lineStart));
    if (lines.isEmpty())
        return std::nullopt;
    RecoveryRecord record;
    std::optional<uint32_t> length;
    bool kindSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Latin-1 maps each byte to one character, so toLatin1() below gives the path's bytes back
        // unchanged before they are unescaped.
        const QStringList tokens = keyValueTokens(QString::fromLatin1(lines.at(i)), 2);
        if (tokens.size() < 2)
            return std::nullopt;
        const QString& key = tokens.at(0);
        const QString& value = tokens.at(1);
        if (i == 0) {
            // Only a file of this form is read; a later form is left alone.
            if (!sameKey(key, QLatin1String(kMagicKey)) || value != QLatin1String(kFormatVersion))
                return std::nullopt;
        } else if (sameKey(key, QLatin1String("kind"))) {
            kindSeen = kindFromClassName(value, &record.kind) && isRecoverableKind(record.kind);
            if (!kindSeen)
                return std::nullopt;
        } else if (sameKey(key, QLatin1String("path"))) {
            record.path = textFromFileBytes(QByteArray::fromPercentEncoding(value.toLatin1()));
        } else if (sameKey(key, QLatin1String("changed"))) {
            // Written in whole seconds; a fraction read ("22:10,5") is dropped
            // so that the record writes back as it was read.
            const QDateTime changed = QDateTime::fromString(value, Qt::ISODate).toUTC();
            record.changed = changed.addMSecs(-changed.time().msec());
        } else if (sameKey(key, QLatin1String("length"))) {
            length = parseUnsigned32(value);
        }
    }
    // An empty text is valid: !length is true for a missing or unreadable number, not for 0.
    if (!kindSeen || record.path.isEmpty() || !length || bytes.size() - textStart != *length)
        return std::nullopt;
    record.text = bytes.mid(textStart);
    return record;
}
