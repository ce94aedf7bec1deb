#include <QFileInfo>
#include <core/files/filestamp.h>

FileStamp fileStampOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.size(), info.lastModified()};
}
