#include "files/saverules.h"
#include "documents/documentpaths.h"

bool needsSaveAs(const QString& caption)
{
    // A caption without a folder was never given a name ("untitled.asm"):
    // writing it into whatever folder is current would let two such
    // documents overwrite each other, so it is asked for like "(untitled)".
    return caption.endsWith(QLatin1Char(')')) || folderOfPath(caption) == caption;
}

QString savedTabText(const QString& chosenPath, bool isComponent)
{
    const QString name = fileNameOfPath(chosenPath);
    return isComponent ? QStringLiteral("* ") + name : name;
}
