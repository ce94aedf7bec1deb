/*
 * Decides whether a name, disk type or imager index may be used for an outside program, and
 * reports a refusal in the readout. The fault functions only name what is wrong, an empty text
 * meaning nothing; the check functions pass that text to refuse(), which prints the line and gives
 * the bool. Disk type and imager index are compared with what is allowed instead, and print their
 * own lines.
 */
#include <core/disks/diskcommands.h>
#include <core/disks/outsidenames.h>
#include <core/files/confinedpath.h>
#include <core/host/host.h>
#include <core/text/keyvaluetokens.h>

namespace {

bool isControl(QChar c)
{
    // The blank (0x20) is the first character that passes; a tab (0x09) does not.
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// What breaks a command line a name is quoted into, wherever it goes.
QString commandLineFault(const QString& name)
{
    for (const QChar c : name) {
        if (c == QLatin1Char('"'))
            return QStringLiteral("a double quote");
        if (isControl(c))
            return QStringLiteral("a control character");
    }
    return QString();
}

// The readout shows the value, but not the control characters it may hold.
QString shownValue(const QString& value)
{
    // Works on a copy, so the name itself stays as it was: "a", tab, "b" is shown as "a?b".
    QString shown = value;
    for (QChar& c : shown)
        if (isControl(c))
            c = QLatin1Char('?');
    return shown;
}

bool refuse(Host& host, const QString& what, const QString& name, const QString& fault)
{
    // An empty fault is the accepted case; nothing is printed for it.
    if (fault.isEmpty())
        return true;
    host.print(fileBytesOfText(
        QStringLiteral("\rRefused the %1 '%2': it holds %3, and a name given to an outside "
                       "program may not lead out of the project's folders.\r")
            .arg(what, shownValue(name), fault)));
    return false;
}

} // namespace

QString outsideNameFault(const QString& name)
{
    // The first bad character in the name decides the text: "a:b/c" is reported for its colon, not
    // for the separator.
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("a folder separator");
        if (c == QLatin1Char(':'))
            return QStringLiteral("a drive colon");
        if (c == QLatin1Char('"'))
            return QStringLiteral("a double quote");
        if (isControl(c))
            return QStringLiteral("a control character");
    }
    // Tested after the loop, so "../x" is reported as a separator. Two dots are refused anywhere,
    // in "a..b" too.
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("\"..\"");
    return QString();
}

QString outputNameFault(const QString& name)
{
    // Quotes and control characters are looked for first, so a name that also has a path fault is
    // reported for these.
    const QString fault = commandLineFault(name);
    return fault.isEmpty() ? relativeNameFault(name) : fault;
}

bool checkOutsideName(Host& host, const QString& what, const QString& name)
{
    return refuse(host, what, name, outsideNameFault(name));
}

bool checkOutputName(Host& host, const QString& name)
{
    return refuse(host, QStringLiteral("output file name"), name, outputNameFault(name));
}

bool checkDiskType(Host& host, const DiskImager& imager, const QString& diskType)
{
    // For the other imagers the type is not looked at, and even an unknown one passes.
    if (imager.index != ImagerIndex::Imgtool || isKnownDiskType(diskType))
        return true;
    host.print(fileBytesOfText(
        QStringLiteral("\rRefused the disk type '%1': imgtool is given only the disk types of "
                       "the left panel's list. The disk is not made.\r")
            .arg(shownValue(diskType))));
    return false;
}

bool checkImagerIndex(Host& host, int imagerIndex)
{
    // Count is one past the last valid index: with three programs 2 passes, 3 is refused and the
    // line says "0 to 2".
    if (imagerIndex >= 0 && imagerIndex < ImagerIndex::Count)
        return true;
    host.print(
        QStringLiteral("\rRefused the disk imaging program %1: there are only the programs 0 "
                       "to %2.\r")
            .arg(imagerIndex)
            .arg(ImagerIndex::Count - 1)
            .toLocal8Bit());
    return false;
}
