/*
 * Builds two maps from an assembler listing, line to first address and address to first line, and
 * answers lookups from them. fromListing fills both in one pass over the listing; the lookups then
 * search the sorted keys, exactly or for the nearest neighbour, and return nothing when there is
 * none.
 */
#include <assembler/sourceline.h>
#include <core/sim/listingmap.h>

#include <QRegularExpression>

ListingMap ListingMap::fromListing(const QByteArray& listing, const QByteArray& source)
{
    ListingMap map;
    // The source's lines as the assembler numbered them (a CR alone ends one too).
    QList<QByteArray> sourceLines;
    const std::string_view text(source.constData(), size_t(source.size()));
    for (size_t pos = 0; pos < text.size();) {
        // takeLine moves pos past the line it returns, which is what ends this loop.
        const std::string_view line = zasm::takeLine(text, pos);
        sourceLines.append(QByteArray(line.data(), qsizetype(line.size())));
    }
    // "ADDR HEXBYTES[+] [CYCLES] LINE  text": the address, up to five code bytes, the
    // instruction's cycles when the listing gives them, the line number.
    static const QRegularExpression kLine(
        QStringLiteral("^([0-9A-F]{4}) ([0-9A-F]*)\\+? *(?:\\[[0-9/+n]*\\] *)?([0-9]+)  (.*)$"));
    for (QByteArray raw : listing.split('\n')) {
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString text = QString::fromLatin1(raw);
        const QRegularExpressionMatch match = kLine.match(text);
        if (!match.hasMatch() || match.capturedView(2).isEmpty())
            continue;
        const int line = match.capturedView(3).toInt();
        // The range test must come before the text comparison, which indexes the list with line -
        // 1.
        if (line < 1 || line > sourceLines.size() ||
            QString::fromLatin1(sourceLines[line - 1]) != match.captured(4))
            continue;
        const quint16 address = quint16(match.capturedView(1).toUInt(nullptr, 16));
        // The first entry wins in both maps, so they need not mirror each other: a line listed at
        // $0400 and again at $0410 keeps $0400, yet both addresses lead to it.
        if (!map.m_addressOfLine.contains(line))
            map.m_addressOfLine.insert(line, address);
        if (!map.m_lineOfAddress.contains(address))
            map.m_lineOfAddress.insert(address, line);
    }
    return map;
}

std::optional<int> ListingMap::lineAt(quint16 address) const
{
    const auto it = m_lineOfAddress.constFind(address);
    if (it == m_lineOfAddress.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<int> ListingMap::lineHolding(quint16 address) const
{
    // Finds the first start above the address and steps back one. With code at $0400 and $0403,
    // $0402 gives the line at $0400 and $03FF gives nothing.
    auto it = m_lineOfAddress.upperBound(address);
    if (it == m_lineOfAddress.constBegin())
        return std::nullopt;
    --it;
    return it.value();
}

std::optional<quint16> ListingMap::addressOfLine(int line) const
{
    const auto it = m_addressOfLine.lowerBound(line);
    if (it == m_addressOfLine.constEnd())
        return std::nullopt;
    return it.value();
}
