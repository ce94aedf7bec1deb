#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

// The line form shared by the settings file, the project file header and the
// assembler profiles: a key, blanks or TABs, a value (quoted when written),
// one setting per line. Readers and writers of those files use these helpers
// so that all of them agree on what a line and a token are.

// The lines of a file: a line ends at LF and a CR directly before that LF is
// dropped, so files with CR LF and with LF alone read alike. A final LF does
// not begin another line; empty lines are kept for the caller to skip.
QList<QByteArray> splitLines(const QByteArray& bytes);

// The tokens of one line: runs of blanks and TABs separate tokens; a token
// that begins with a double quote runs to the next double quote or to the end
// of the line and loses its quotes, so "" is an empty token. Reading stops
// after maxTokens tokens when maxTokens > 0, so that a reader that needs only
// a key and a value does not walk the rest of a very long line.
QStringList keyValueTokens(QStringView line, int maxTokens = 0);

// The same rule with other separators: a run of them separates, a token that
// begins with a double quote runs to the next one (the project file's
// component lines use commas). What follows a closing quote begins the next
// token, or with SkipToSeparator is passed over up to the next separator.
enum class AfterQuote { NextToken, SkipToSeparator };
QStringList splitQuotedTokens(QStringView line, QStringView separators, int maxTokens = 0,
    AfterQuote afterQuote = AfterQuote::NextToken);

// Keys are compared without regard to the case of ASCII letters only, so that
// no locale can make two different keys equal.
bool sameKey(QStringView a, QStringView b);
bool sameKey(QStringView a, QLatin1String b);

// The program's own files are single-byte text: each byte is one character,
// so a file written on Windows in its code page reads and writes back byte
// for byte (Latin-1 to and from QString). A value holding characters beyond
// one byte (a folder named in another script on a system whose file names
// are UTF-8) has no single-byte form and is written as UTF-8; such bytes are
// read back as UTF-8 again, so every byte string read is written back as it
// was, and every value written reads back as it was.
QString textFromFileBytes(QByteArrayView bytes);
QByteArray fileBytesOfText(QStringView text);

// One written line: key, TAB, TAB, the value in double quotes, CR LF.
QByteArray keyValueLine(const QString& key, const QString& value);

// A yes/no value is yes when it begins with y or Y ("Yes", "y", "yessir");
// anything else, the empty value included, is no.
bool isYes(QStringView value);
QString yesNo(bool yes);

// Decimal digits only (no sign, no blanks), at least one, within 32 bits.
std::optional<uint32_t> parseUnsigned32(QStringView text);
// An optional sign, then decimal digits within the signed 32-bit range.
std::optional<int32_t> parseSigned32(QStringView text);
