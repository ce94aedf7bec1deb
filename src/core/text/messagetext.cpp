/*
 * Breaks a message into lines and shortens the long ones in the middle.
 */
#include <core/text/messagetext.h>

#include <QStringList>

#include <algorithm>

QString messageBoxText(const QString& text, qsizetype longest)
{
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = shown.split(QLatin1Char('\n'));
    const QString kGap = QStringLiteral("...");
    // With longest 100 this is (100 - 3) / 2 = 48, which gives 99 characters; at least one stays
    // at each end.
    const qsizetype keep = std::max<qsizetype>(1, (longest - kGap.size()) / 2);
    for (QString& line : lines)
        if (line.size() > longest)
            line = line.left(keep) + kGap + line.right(keep);
    return lines.join(QLatin1Char('\n'));
}
