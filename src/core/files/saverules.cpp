#include <QDir>
#include <QFileInfo>
#include <core/documents/documentpaths.h>
#include <core/files/filecommands.h>
#include <core/files/saverules.h>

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

bool isUntitledPlaceholder(const QString& path)
{
    return fileNameOfPath(path).compare(QLatin1String(kUntitledName), Qt::CaseInsensitive) == 0;
}

QString proposedSaveAsPath(const QString& caption, DocumentKind kind)
{
    if (!isUntitledPlaceholder(caption))
        return caption;
    const QString name = fileNameOfPath(caption);
    return caption.left(caption.size() - name.size()) + QStringLiteral("untitled") +
        QLatin1String(documentKindRow(kind).saveExtension);
}

bool isSameFile(const QString& first, const QString& second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    const QFileInfo a(first);
    const QFileInfo b(second);
    if (QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath()))
        return true;
    return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
}
