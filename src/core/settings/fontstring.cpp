/*
 * Converts a font description to one comma-separated line and back. Writing puts the thirteen
 * numbers first and the face name last. Reading splits the line into fields, then fills the record
 * by field position, so a field's index decides which member it lands in. The first field that
 * fails ends the conversion, and the face name is taken only after all thirteen numbers have been.
 */
#include <QStringList>
#include <core/settings/fontstring.h>
#include <core/text/capacity.h>
#include <core/text/keyvaluetokens.h>

QString fontToIniString(const LogFont& f)
{
    // 64 bits hold the signed height and the full unsigned 32-bit fields alike, so one loop prints
    // them all.
    const qint64 numbers[] = {f.height, f.width, f.escapement, f.orientation, f.weight, f.italic,
        f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision, f.quality,
        f.pitchAndFamily};
    QString text;
    for (qint64 n : numbers)
        text += QString::number(n) + u',';
    return text + f.faceName;
}

namespace {

// Runs of commas separate fields (so empty fields do not exist); a field that
// begins with a double quote runs to the next double quote, and whatever
// follows it up to the next comma is dropped.
QStringList fontFields(QStringView text)
{
    QStringList fields;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        // Skipping whole runs means "1,,2" gives two fields, and the 2 moves down to index 1.
        while (i < n && text[i] == u',')
            ++i;
        if (i >= n)
            break;
        if (text[i] == u'"') {
            // For "a,b"x,c the fields are a,b and c; without a closing quote the field runs to the
            // end of the text.
            qsizetype end = text.indexOf(u'"', i + 1);
            if (end < 0)
                end = n;
            fields.append(text.sliced(i + 1, end - i - 1).toString());
            i = end;
            while (i < n && text[i] != u',')
                ++i;
        } else {
            qsizetype end = text.indexOf(u',', i);
            if (end < 0)
                end = n;
            fields.append(text.sliced(i, end - i).toString());
            i = end;
        }
    }
    return fields;
}

template <class T>
bool takeUnsigned(const QStringList& fields, int index, T& target, uint32_t limit)
{
    if (index >= fields.size())
        return false;
    // The limit is checked before the narrowing cast: 256 for an 8-bit field is refused instead of
    // becoming 0. On failure the target keeps its value.
    const auto value = parseUnsigned32(fields.at(index));
    if (!value || *value > limit)
        return false;
    target = T(*value);
    return true;
}

} // namespace

LogFont iniStringToFont(const QString& text, bool* ok)
{
    LogFont font;
    const QStringList fields = fontFields(text);
    const auto convert = [&] {
        if (fields.isEmpty())
            return false;
        const auto height = parseSigned32(fields.at(0));
        if (!height)
            return false;
        font.height = *height;
        constexpr uint32_t k32 = 0xFFFFFFFFu;
        constexpr uint32_t k8 = 0xFFu;
        // The && chain stops at the first failure, which leaves all later members at zero.
        return takeUnsigned(fields, 1, font.width, k32) &&
            takeUnsigned(fields, 2, font.escapement, k32) &&
            takeUnsigned(fields, 3, font.orientation, k32) &&
            takeUnsigned(fields, 4, font.weight, k32) && takeUnsigned(fields, 5, font.italic, k8) &&
            takeUnsigned(fields, 6, font.underline, k8) &&
            takeUnsigned(fields, 7, font.strikeOut, k8) &&
            takeUnsigned(fields, 8, font.charSet, k8) &&
            takeUnsigned(fields, 9, font.outPrecision, k8) &&
            takeUnsigned(fields, 10, font.clipPrecision, k8) &&
            takeUnsigned(fields, 11, font.quality, k8) &&
            takeUnsigned(fields, 12, font.pitchAndFamily, k8);
    };
    bool complete = convert() && fields.size() > 13;
    if (complete)
        font.faceName = cutToCapacity(fields.at(13), kFaceNameCapacity);
    if (ok)
        *ok = complete;
    return font;
}
