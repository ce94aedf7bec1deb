#include "files/confinedpath.h"
#include <QDir>
#include <QFileInfo>

namespace {

QString withSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

bool isWithin(const QString& path, const QString& folder)
{
    return path.compare(folder, kPathCase) == 0 || path.startsWith(withSlash(folder), kPathCase);
}

} // namespace

bool writeLeavesFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString lexicalFolder =
        QDir::cleanPath(QDir(QDir::fromNativeSeparators(folder)).absolutePath());
    const QString lexicalPath =
        QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
    if (!lexicalPath.startsWith(withSlash(lexicalFolder), kPathCase))
        return false;
    const QString base = QFileInfo(lexicalFolder).canonicalFilePath();
    if (base.isEmpty())
        return false; // no folder: the write fails on its own
    const QFileInfo target(lexicalPath);
    if (target.isSymLink() || target.exists()) {
        const QString reached = target.canonicalFilePath();
        return reached.isEmpty() || !reached.startsWith(withSlash(base), kPathCase);
    }
    // A new file: the nearest folder above it that exists decides.
    QString parent = target.absolutePath();
    while (!QFileInfo(parent).exists() && !QFileInfo(parent).isSymLink() &&
        parent.size() > lexicalFolder.size())
        parent = QFileInfo(parent).absolutePath();
    const QString reached = QFileInfo(parent).canonicalFilePath();
    return reached.isEmpty() || !isWithin(reached, base);
}

QString relativeNameFault(const QString& name)
{
    if (name.isEmpty())
        return QString();
    const auto isSeparator = [](QChar c) { return c == u'/' || c == u'\\'; };
    if (isSeparator(name.front()))
        return QStringLiteral("an absolute path");
    // A colon makes a drive ("C:game.bin") or, further on, a stream of a
    // file on Windows: either way not the file the name seems to give.
    if (name.contains(u':'))
        return QStringLiteral("a drive colon");
    if (isSeparator(name.back()))
        return QStringLiteral("no file name after its last folder");
    const QStringList segments = withSeparators(name, u'/').split(u'/');
    for (const QString& segment : segments)
        if (segment == QLatin1String(".."))
            return QStringLiteral("a \"..\" folder");
    return QString();
}

QString withSeparators(const QString& name, QChar separator)
{
    QString result = name;
    for (QChar& c : result)
        if (c == u'/' || c == u'\\')
            c = separator;
    return result;
}
