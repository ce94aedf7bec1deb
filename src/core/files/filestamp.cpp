/*
 * Takes a file's current stamp; missing files and empty paths compare equal.
 */
#include "files/filestamp.h"
#include <QFileInfo>

FileStamp fileStampOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}
