/*
 * Takes captions apart at their last separator and builds paths in the project folder, working on
 * the text alone without asking the file system.
 */
#include <core/documents/documentpaths.h>

namespace {
qsizetype lastSeparator(const QString& path)
{
    // A missing separator counts as -1, so the later one wins: "C:\a/b.asm" is cut at 4, giving
    // "b.asm".
    return qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}
} // namespace

QString fileNameOfPath(const QString& path)
{
    const qsizetype cut = lastSeparator(path);
    return cut < 0 ? path : path.mid(cut + 1);
}

QString folderOfPath(const QString& path)
{
    const qsizetype cut = lastSeparator(path);
    return cut < 0 ? path : path.left(cut);
}

QString adoptIntoProjectFolder(
    const QString& path, const QString& name, const QString& projectFolder, QChar separator)
{
    if (folderOfPath(path).compare(projectFolder, Qt::CaseInsensitive) == 0)
        return path;
    return projectFolder + separator + name;
}

QString readoutCaption(const QString& projectFolder, QChar separator)
{
    return projectFolder + separator + QStringLiteral("readout.txt");
}
