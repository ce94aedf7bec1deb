#include <QList>
#include <core/disks/basicdetokenizer.h>

namespace {
// $80 onwards: Color BASIC to $B4, Extended to $CD, Disk to $E1, Super
// Extended (CoCo 3) to $F8.
const char* const kStatements[] = {"FOR", "GO", "REM", "'", "ELSE", "IF", "DATA", "PRINT", "ON",
    "INPUT", "END", "NEXT", "DIM", "READ", "RUN", "RESTORE", "RETURN", "STOP", "POKE", "CONT",
    "LIST", "CLEAR", "NEW", "CLOAD", "CSAVE", "OPEN", "CLOSE", "LLIST", "SET", "RESET", "CLS",
    "MOTOR", "SOUND", "AUDIO", "EXEC", "SKIPF", "TAB(", "TO", "SUB", "THEN", "NOT", "STEP", "OFF",
    "+", "-", "*", "/", "^", "AND", "OR", ">", "=", "<",
    // Extended Color BASIC
    "DEL", "EDIT", "TRON", "TROFF", "DEF", "LET", "LINE", "PCLS", "PSET", "PRESET", "SCREEN",
    "PCLEAR", "COLOR", "CIRCLE", "PAINT", "GET", "PUT", "DRAW", "PCOPY", "PMODE", "PLAY", "DLOAD",
    "RENUM", "FN", "USING",
    // Disk Extended Color BASIC
    "DIR", "DRIVE", "FIELD", "FILES", "KILL", "LOAD", "LSET", "MERGE", "RENAME", "RSET", "SAVE",
    "WRITE", "VERIFY", "UNLOAD", "DSKINI", "BACKUP", "COPY", "DSKI$", "DSKO$", "DOS",
    // Super Extended Color BASIC
    "WIDTH", "PALETTE", "HSCREEN", "LPOKE", "HCLS", "HCOLOR", "HPAINT", "HCIRCLE", "HLINE", "HGET",
    "HPUT", "HBUFF", "HPRINT", "ERR", "BRK", "LOCATE", "HSTAT", "HSET", "HRESET", "HDRAW", "CMP",
    "RGB", "ATTR"};

// After $FF, from $80.
const char* const kFunctions[] = {"SGN", "INT", "ABS", "USR", "RND", "SIN", "PEEK", "LEN", "STR$",
    "VAL", "ASC", "CHR$", "EOF", "JOYSTK", "LEFT$", "RIGHT$", "MID$", "POINT", "INKEY$", "MEM",
    // Extended Color BASIC
    "ATN", "COS", "TAN", "EXP", "FIX", "LOG", "POS", "SQR", "HEX$", "VARPTR", "INSTR", "TIMER",
    "PPOINT", "STRING$",
    // Disk Extended Color BASIC
    "CVN", "FREE", "LOC", "LOF", "MKN$", "AS",
    // Super Extended Color BASIC
    "LPEEK", "BUTTON", "HPOINT", "ERNO", "ERLIN"};

constexpr int kElseToken = 0x84;
constexpr int kApostropheToken = 0x83;

int word(const QByteArray& bytes, qsizetype at)
{
    return (quint8(bytes[at]) << 8) | quint8(bytes[at + 1]);
}

QString hexByte(int value)
{
    return QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}
} // namespace

QString basicStatementKeyword(int token)
{
    const int index = token - 0x80;
    if (index < 0 || index >= int(std::size(kStatements)))
        return QString();
    return QLatin1String(kStatements[index]);
}

QString basicFunctionKeyword(int token)
{
    const int index = token - 0x80;
    if (index < 0 || index >= int(std::size(kFunctions)))
        return QString();
    return QLatin1String(kFunctions[index]);
}

BasicListing detokenizeBasic(const QByteArray& file)
{
    BasicListing listing;
    QByteArray program = file;
    if (!file.isEmpty() && quint8(file[0]) == 0xFF) {
        if (file.size() < 3) {
            listing.faults << QStringLiteral("the file ends inside its header");
            return listing;
        }
        const int length = word(file, 1);
        program = file.mid(3);
        // Disk BASIC's length counts the program; some writers count the
        // header too. Either fits; one longer than the file does not.
        if (length > program.size() + 3)
            listing.faults << QStringLiteral("the header gives %1 bytes, the file holds %2")
                                  .arg(length)
                                  .arg(program.size());
    }

    qsizetype at = 0;
    int previousNumber = -1;
    struct Line {
        int number;
        int link;
        qsizetype length;
    };
    QList<Line> lines;
    bool ended = false;
    while (at + 2 <= program.size()) {
        const int link = word(program, at);
        if (link == 0) {
            ended = true;
            break;
        }
        if (at + 4 > program.size()) {
            listing.faults << QStringLiteral("the file ends inside a line's header");
            break;
        }
        const int number = word(program, at + 2);
        if (number <= previousNumber)
            listing.faults
                << QStringLiteral("line %1 follows line %2").arg(number).arg(previousNumber);
        const qsizetype start = at;
        qsizetype i = at + 4;
        QByteArray line = QByteArray::number(number) + ' ';
        bool inString = false;
        bool closed = false;
        while (i < program.size()) {
            const int c = quint8(program[i]);
            if (c == 0) {
                closed = true;
                ++i;
                break;
            }
            if (c == '"')
                inString = !inString;
            if (inString || c < 0x80) {
                // BASIC stores ELSE and the apostrophe after a colon of its
                // own, which LIST leaves out.
                const int next = i + 1 < program.size() ? quint8(program[i + 1]) : 0;
                if (!inString && c == ':' && (next == kElseToken || next == kApostropheToken)) {
                    ++i;
                    continue;
                }
                line += char(c);
                ++i;
                continue;
            }
            if (c == 0xFF) {
                const int function = i + 1 < program.size() ? quint8(program[i + 1]) : -1;
                const QString keyword = basicFunctionKeyword(function);
                if (keyword.isEmpty()) {
                    listing.faults
                        << QStringLiteral("line %1 holds the unknown function token $FF %2")
                               .arg(number)
                               .arg(function < 0 ? QStringLiteral("(none)") : hexByte(function));
                    line += '?';
                } else {
                    line += keyword.toLatin1();
                }
                i += 2;
                continue;
            }
            const QString keyword = basicStatementKeyword(c);
            if (keyword.isEmpty()) {
                listing.faults << QStringLiteral("line %1 holds the unknown token %2")
                                      .arg(number)
                                      .arg(hexByte(c));
                line += '?';
            } else {
                line += keyword.toLatin1();
            }
            ++i;
        }
        listing.text += line + "\r\n";
        if (!closed) {
            listing.faults << QStringLiteral("line %1 has no end").arg(number);
            return listing;
        }
        lines.append({number, link, i - start});
        previousNumber = number;
        at = i;
    }
    if (!ended)
        listing.faults << QStringLiteral("the program has no end (a zero link)");
    // Each link is the address of the next line, so two links differ by the
    // length of the later line. imgtool's cocobas filter writes each line's
    // links one line late (they differ by the earlier line's length). Disk
    // BASIC links the lines afresh when it loads a program, so either loads;
    // links that follow neither do not hold together.
    bool asBasic = true;
    bool oneLate = true;
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const int step = lines[k].link - lines[k - 1].link;
        asBasic = asBasic && step == lines[k].length;
        oneLate = oneLate && step == lines[k - 1].length;
    }
    if (!asBasic && !oneLate)
        for (qsizetype k = 1; k < lines.size(); ++k)
            if (lines[k].link - lines[k - 1].link != lines[k].length) {
                listing.faults << QStringLiteral(
                    "the link of line %1 does not lead to the next line")
                                      .arg(lines[k - 1].number);
                break;
            }
    return listing;
}
