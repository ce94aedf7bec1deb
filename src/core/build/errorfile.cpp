/*
 * Reads the first number of each line and hands it to `mark` lowered by one. readErrorFile() opens
 * the file for readErrorLines(), whose phase and number outlive each piece, so a number cut by a
 * piece boundary is still read whole. Lines marked before reading stops early stay marked.
 */
#include <QFile>
#include <QFileInfo>
#include <core/build/errorfile.h>

namespace {

constexpr qint64 kPieceSize = 64 * 1024;
constexpr uint64_t kLargestNumber = 4294967295u;

bool isSeparator(char c)
{
    switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case ',':
    case ':':
    case ';':
    case '\0': return true;
    default: return false;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

QString errorFilePath(const QString& projectFolder, QChar separator)
{
    return projectFolder + separator + QStringLiteral("Temp") + separator +
        QStringLiteral("errors.dat");
}

void readErrorLines(QIODevice& device, const std::function<void(uint32_t line)>& mark,
    const std::function<bool()>& poll)
{
    enum class Phase { Separators, Number, RestOfLine };
    Phase phase = Phase::Separators;
    uint64_t number = 0;
    QByteArray piece;
    while (true) {
        if (poll && poll())
            return;
        piece = device.read(kPieceSize);
        if (piece.isEmpty())
            break;
        for (const char c : std::as_const(piece)) {
            switch (phase) {
            case Phase::Separators:
                if (isSeparator(c))
                    break;
                // Anything else where a number should begin ends the whole reading, not just this
                // line.
                if (!isDigit(c))
                    return;
                number = uint64_t(c - '0');
                phase = Phase::Number;
                break;
            case Phase::Number:
                if (isDigit(c)) {
                    number = number * 10 + uint64_t(c - '0');
                    // Tested after every digit, so the 64-bit value cannot overflow however many
                    // digits follow.
                    if (number > kLargestNumber)
                        return;
                    break;
                }
                // Underscores within a number are dropped: "1_200" reads as 1200 and marks 1199.
                if (c == '_')
                    break;
                mark(uint32_t(number == 0 ? 0 : number - 1));
                // A '\n' here already ends the line; RestOfLine would swallow the next one.
                phase = c == '\n' ? Phase::Separators : Phase::RestOfLine;
                break;
            case Phase::RestOfLine:
                if (c == '\n')
                    phase = Phase::Separators;
                break;
            }
        }
    }
    // A number ending with the data has no following byte to complete it.
    if (phase == Phase::Number)
        mark(uint32_t(number == 0 ? 0 : number - 1));
}

void readErrorFile(const QString& path, const std::function<void(uint32_t line)>& mark,
    const std::function<bool()>& poll)
{
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    readErrorLines(file, mark, poll);
}
