/*
 * Checks values before they go to an outside program and tells the user in the readout why one is
 * refused. outsideNameFault() finds the reason, checkOutsideName() reports it, and
 * checkImagerIndex() does the same for the program number. Both checks return true without
 * printing when the value is acceptable.
 */
#include "disks/outsidenames.h"
#include "disks/diskcommands.h"
#include "host/host.h"
#include "text/keyvaluetokens.h"

// Returns the first fault found, worded to follow "it holds", or an empty text. Blanks and single
// periods pass.
QString outsideNameFault(const QString& name)
{
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            return QStringLiteral("a folder separator");
        if (c == QLatin1Char(':'))
            return QStringLiteral("a drive colon");
        if (c == QLatin1Char('"'))
            return QStringLiteral("a double quote");
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("a control character");
    }
    // Two periods are refused anywhere, so "A..B" fails as well as "..".
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("\"..\"");
    return QString();
}

bool checkOutsideName(Host& host, const QString& what, const QString& name)
{
    const QString fault = outsideNameFault(name);
    if (fault.isEmpty())
        return true;
    // The readout shows the value, but not the control characters it may hold.
    QString shown = name;
    for (QChar& c : shown)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('?');
    host.print(fileBytesOfText(
        QStringLiteral("\rRefused the %1 '%2': it holds %3, and a name given to an outside "
                       "program may not lead out of the project's folders.\r")
            .arg(what, shown, fault)));
    return false;
}

bool checkImagerIndex(Host& host, int imagerIndex)
{
    // The -1 of an empty selection is refused here too. With a Count of 3 the message names 0 to
    // 2.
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
