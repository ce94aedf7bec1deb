#include <QDir>
#include <QFileInfo>
#include <core/documents/documentpaths.h>
#include <core/files/confinedpath.h>
#include <core/recovery/recoveredplace.h>

RecoveredPlace recoveredPlace(const QString& recordedPath, const QStringList& folders)
{
    RecoveredPlace place;
    // A document never saved has a name without a folder ("untitled.asm"):
    // there is no file of it to write over, and saving it asks for a name.
    if (folderOfPath(recordedPath) == recordedPath) {
        place.kind = RecoveredPlace::Kind::Untitled;
        place.path = recordedPath;
        return place;
    }
    QStringList roots;
    for (const QString& folder : folders)
        if (!folder.isEmpty() && !QDir::isRelativePath(QDir::fromNativeSeparators(folder)))
            roots << folder;
    // The program writes whole paths; a relative one is no copy of its own,
    // and is shown from the first folder only to say where it would lead.
    const QString recorded = QDir::fromNativeSeparators(recordedPath);
    const bool relative = QDir::isRelativePath(recorded);
    const QString from = roots.isEmpty() ? QDir::rootPath() : reachedPath(roots.first()).path;
    const QString absolute = relative ? QDir(from).filePath(recorded) : recorded;
    const ReachedPath reached = reachedPath(absolute);
    place.isLink = reached.lastIsLink || reached.danglingLink;
    place.path = QDir::toNativeSeparators(reached.path);
    bool inside = false;
    for (const QString& root : std::as_const(roots))
        inside = inside || isInsideFolder(absolute, root);
    place.kind = inside && !relative && !place.isLink ? RecoveredPlace::Kind::File
                                                      : RecoveredPlace::Kind::Elsewhere;
    return place;
}
