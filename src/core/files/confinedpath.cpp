/*
 * Decides whether a write would escape a folder through links, comparing cleaned names first and
 * resolved locations second.
 */
#include "files/confinedpath.h"
#include <QDir>
#include <QFileInfo>

namespace {

// The closing slash keeps siblings apart: "/p/ab" begins with "/p/a" but not with "/p/a/".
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
    // A dangling link does not count as existing, hence the separate link test; its empty
    // canonical path then means leaving.
    if (target.isSymLink() || target.exists()) {
        const QString reached = target.canonicalFilePath();
        return reached.isEmpty() || !reached.startsWith(withSlash(base), kPathCase);
    }
    // A new file: the nearest folder above it that exists decides.
    QString parent = target.absolutePath();
    // Stops at a link, even a dangling one, and climbs no higher than the folder: with only "/p/a"
    // present, "/p/a/x/y.asm" is judged by "/p/a".
    while (!QFileInfo(parent).exists() && !QFileInfo(parent).isSymLink() &&
        parent.size() > lexicalFolder.size())
        parent = QFileInfo(parent).absolutePath();
    const QString reached = QFileInfo(parent).canonicalFilePath();
    return reached.isEmpty() || !isWithin(reached, base);
}
