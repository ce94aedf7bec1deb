#pragma once
// Source lines and addresses of a program, read from the bundled assembler's
// listing: each listed line that made code bytes maps its address to its line
// number. Lines of included files are listed with their own line numbers, so
// a listed line counts for the main source only when its text is that
// source's text at that line number.

#include <QByteArray>
#include <QList>
#include <QMap>

#include <optional>

class ListingMap {
public:
    static ListingMap fromListing(const QByteArray& listing, const QByteArray& source);

    bool isEmpty() const { return m_lineOfAddress.isEmpty(); }
    // The 1-based source line whose code starts at `address`, or nothing.
    std::optional<int> lineAt(quint16 address) const;
    // The line of the nearest code start at or below `address`, or nothing.
    std::optional<int> lineHolding(quint16 address) const;
    // The first address of a line's code; for a line without code, that of
    // the next line with code (a breakpoint set on a comment stops on the
    // instruction after it).
    std::optional<quint16> addressOfLine(int line) const;

private:
    QMap<quint16, int> m_lineOfAddress;
    QMap<int, quint16> m_addressOfLine;
};
