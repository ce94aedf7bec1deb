#include <QDir>
#include <core/build/includedfile.h>
#include <core/files/confinedpath.h>

QString includedFilePath(const QString& named, const QString& projectFolder)
{
    if (named.isEmpty() || projectFolder.isEmpty())
        return {};
    QString name = QDir::fromNativeSeparators(named);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString folder =
        QDir::cleanPath(QDir(QDir::fromNativeSeparators(projectFolder)).absolutePath());
    const QString path = QDir::cleanPath(QDir(folder).absoluteFilePath(name));
    // Inside by what it reaches: a link or a linked folder on the way may
    // lead out, and the file opened is the one the link leads to.
    if (!isInsideFolder(path, folder))
        return {};
    return path;
}
