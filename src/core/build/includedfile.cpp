#include "build/includedfile.h"
#include "files/confinedpath.h"
#include <QDir>

QString includedFilePath(const QString& named, const QString& projectFolder)
{
    if (named.isEmpty() || projectFolder.isEmpty())
        return {};
    QString name = QDir::fromNativeSeparators(named);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder =
        QDir::cleanPath(QDir(QDir::fromNativeSeparators(projectFolder)).absolutePath());
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    if (!path.startsWith(folder + QLatin1Char('/'), kPathCase))
        return {};
    // Inside by its name; a link or a linked folder on the way may still
    // reach outside, which the rule for writes into the folder decides.
    if (writeLeavesFolder(path, folder))
        return {};
    return path;
}
