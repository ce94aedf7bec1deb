/*
 * Counts the rows with a floppy's bracketed short name that follow the heading row.
 */
#include <QList>
#include <core/emulator/emulatormedia.h>

std::optional<int> floppyDriveCount(const QByteArray& listMediaOutput)
{
    bool table = false;
    int drives = 0;
    for (const QByteArray& line : listMediaOutput.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() >= 3 && words[0] == "SYSTEM" && words[1] == "MEDIA" &&
            words[2] == "NAME") {
            table = true;
            continue;
        }
        if (!table || words.size() < 3)
            continue;
        const QByteArray& brief = words[2];
        // Seven characters is the shortest form with a number, as in "(flop1)"; a bare "(flop)"
        // has six and is not counted.
        if (brief.startsWith("(flop") && brief.endsWith(')') && brief.size() >= 7)
            ++drives;
    }
    if (!table)
        return std::nullopt;
    return drives;
}
