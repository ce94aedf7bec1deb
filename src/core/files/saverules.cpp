#include "files/saverules.h"
#include "documents/documentpaths.h"

bool needsSaveAs(const QString& caption)
{
    return caption.endsWith(QLatin1Char(')'));
}

QString savedTabText(const QString& chosenPath, bool isComponent)
{
    const QString name = fileNameOfPath(chosenPath);
    return isComponent ? QStringLiteral("* ") + name : name;
}
