/*
 * Converts between raw bytes and lines of a key and a quoted value. splitLines and
 * textFromFileBytes turn bytes into text, splitQuotedTokens cuts a line into tokens, and the
 * remaining helpers compare keys or parse values; keyValueLine builds a line in the other
 * direction. Text whose characters all fit in one byte is written as Latin-1 and other text as
 * UTF-8, and the decoder tells the two apart by the bytes alone.
 */
#include <QStringDecoder>
#include <core/text/keyvaluetokens.h>
#include <limits>

QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool lastLine = end < 0;
        if (lastLine)
            end = bytes.size();
        qsizetype length = end - start;
        // The carriage return goes only when a newline follows it: "a\r\nb\r" gives "a" and "b\r".
        if (!lastLine && length > 0 && bytes.at(end - 1) == '\r')
            --length;
        lines.append(bytes.mid(start, length));
        // Stepping past the newline means a final newline adds no empty line, while blank lines in
        // between are kept.
        start = end + 1;
    }
    return lines;
}

QStringList splitQuotedTokens(
    QStringView line, QStringView separators, int maxTokens, AfterQuote afterQuote)
{
    QStringList tokens;
    qsizetype i = 0;
    const qsizetype n = line.size();
    const auto isSeparator = [separators](QChar c) { return separators.contains(c); };
    // A limit of zero or less means no limit; otherwise the text after the last permitted token is
    // ignored.
    while (i < n && (maxTokens <= 0 || tokens.size() < maxTokens)) {
        while (i < n && isSeparator(line[i]))
            ++i;
        if (i >= n)
            break;
        if (line[i] == u'"') {
            const qsizetype begin = i + 1;
            qsizetype end = line.indexOf(u'"', begin);
            // An unclosed quote takes the rest of the line; i then becomes n + 1, which the i < n
            // tests still stop on.
            if (end < 0)
                end = n;
            tokens.append(line.sliced(begin, end - begin).toString());
            i = end + 1;
            // With SkipToSeparator, "a"b yields only a; otherwise b becomes a token of its own.
            if (afterQuote == AfterQuote::SkipToSeparator)
                while (i < n && !isSeparator(line[i]))
                    ++i;
        } else {
            const qsizetype begin = i;
            // A quote inside an unquoted token is an ordinary character, so a"b stays whole.
            while (i < n && !isSeparator(line[i]))
                ++i;
            tokens.append(line.sliced(begin, i - begin).toString());
        }
    }
    return tokens;
}

QStringList keyValueTokens(QStringView line, int maxTokens)
{
    return splitQuotedTokens(line, u" \t", maxTokens);
}

static char16_t asciiLower(char16_t c)
{
    // Only A to Z are folded, so accented letters must match exactly.
    return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c;
}

template <class A, class B> static bool sameAsciiBlind(const A& a, const B& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(QChar(a[i]).unicode()) != asciiLower(QChar(b[i]).unicode()))
            return false;
    return true;
}

bool sameKey(QStringView a, QStringView b)
{
    return sameAsciiBlind(a, b);
}

bool sameKey(QStringView a, QLatin1String b)
{
    return sameAsciiBlind(a, b);
}

QString textFromFileBytes(QByteArrayView bytes)
{
    // Only bytes that are valid UTF-8 and spell a character beyond one byte
    // can have been written as UTF-8; anything else is single-byte text.
    const QString latin1 = QString::fromLatin1(bytes);
    bool high = false;
    for (char c : bytes)
        if (uchar(c) >= 0xC4)
            high = true;
    if (!high)
        return latin1;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString utf8 = decoder(bytes);
    if (decoder.hasError())
        return latin1;
    for (QChar c : utf8)
        if (c.unicode() > 0xFF)
            return utf8;
    return latin1;
}

QByteArray fileBytesOfText(QStringView text)
{
    // A single character above U+00FF switches the whole text to UTF-8.
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return text.toUtf8();
    return text.toLatin1();
}

QByteArray keyValueLine(const QString& key, const QString& value)
{
    return fileBytesOfText(key) + "\t\t\"" + fileBytesOfText(value) + "\"\r\n";
}

bool isYes(QStringView value)
{
    // Only the first letter counts, and an empty value means no.
    return !value.isEmpty() && (value[0] == u'y' || value[0] == u'Y');
}

QString yesNo(bool yes)
{
    return yes ? QStringLiteral("yes") : QStringLiteral("no");
}

// Digits only and an explicit range check: the library conversions accept
// blanks, signs or other bases, which would let malformed values through.
static std::optional<uint64_t> parseDigits(QStringView text, uint64_t limit)
{
    if (text.isEmpty())
        return std::nullopt;
    uint64_t value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // Checking after each digit keeps the 64-bit value from overflowing: under the 32-bit
        // limit it never exceeds 42949672959.
        if (value > limit)
            return std::nullopt;
    }
    return value;
}

std::optional<uint32_t> parseUnsigned32(QStringView text)
{
    const auto value = parseDigits(text, std::numeric_limits<uint32_t>::max());
    if (!value)
        return std::nullopt;
    return uint32_t(*value);
}

std::optional<int32_t> parseSigned32(QStringView text)
{
    bool negative = false;
    // One sign at most is taken; a lone "-" or "+-5" then fails in parseDigits.
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        text = text.sliced(1);
    }
    // The negative range reaches one further, to 2147483648.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int32_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int32_t>::max());
    const auto value = parseDigits(text, limit);
    if (!value)
        return std::nullopt;
    // Negating in 64 bits matters because 2147483648 does not fit an int32_t.
    return negative ? int32_t(-int64_t(*value)) : int32_t(*value);
}
