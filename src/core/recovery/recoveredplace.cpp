#include "recovery/recoveredplace.h"
#include "documents/documentpaths.h"
#include "files/confinedpath.h"
#include <QDir>
#include <QFileInfo>

namespace {

// The length of the root the path begins with: "/" here; on Windows also a
// drive ("C:/") or a server and share ("//server/share/").
qsizetype rootLength(const QString& path)
{
#ifdef Q_OS_WIN
    if (path.size() >= 3 && path.at(1) == u':' && path.at(2) == u'/')
        return 3;
    if (path.startsWith(QLatin1String("//"))) {
        const qsizetype server = path.indexOf(u'/', 2);
        const qsizetype share = server < 0 ? -1 : path.indexOf(u'/', server + 1);
        return share < 0 ? path.size() : share + 1;
    }
#endif
    return path.startsWith(u'/') ? 1 : 0;
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool isInside(const QString& path, const QString& folder)
{
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/', kPathCase);
}

// An absolute path as the system would follow it: each part that exists is
// resolved (".", "..", links), so that ".." after a link leads where the link
// leads; the parts past the last that exists are cleaned as text. Either
// separator is taken on Windows, only "/" elsewhere. `namesLink` tells
// whether the last part is a link, or any part a link that leads nowhere.
QString resolved(const QString& absolutePath, bool* namesLink)
{
    const QString path = QDir::fromNativeSeparators(absolutePath);
    const qsizetype rootSize = rootLength(path);
    const QString root = path.left(rootSize);
    QString current = root;
    // The parts past the last one that exists: nothing on the disk to follow.
    QStringList pending;
    bool lastIsLink = false;
    bool danglingLink = false;
    for (const QString& part : path.mid(rootSize).split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            lastIsLink = false;
            if (!pending.isEmpty()) {
                pending.removeLast();
            } else {
                // `current` is canonical, so its parent is where ".." leads.
                const qsizetype cut = current.lastIndexOf(u'/');
                current = cut < rootSize ? root : current.left(cut);
            }
            continue;
        }
        if (pending.isEmpty()) {
            const QFileInfo info(joined(current, part));
            const QString canonical = info.canonicalFilePath();
            lastIsLink = info.isSymLink();
            if (!canonical.isEmpty()) {
                current = canonical;
                continue;
            }
            danglingLink = danglingLink || lastIsLink;
        }
        lastIsLink = false;
        pending.append(part);
    }
    if (namesLink)
        *namesLink = lastIsLink || danglingLink;
    for (const QString& part : std::as_const(pending))
        current = joined(current, part);
    return current;
}

} // namespace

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
            roots << resolved(folder, nullptr);
    // The program writes whole paths; a relative one is no copy of its own,
    // and is shown from the first folder only to say where it would lead.
    const QString recorded = QDir::fromNativeSeparators(recordedPath);
    const bool relative = QDir::isRelativePath(recorded);
    const QString absolute =
        relative ? joined(roots.isEmpty() ? QDir::rootPath() : roots.first(), recorded) : recorded;
    const QString canonical = resolved(absolute, &place.isLink);
    place.path = QDir::toNativeSeparators(canonical);
    bool inside = false;
    for (const QString& root : std::as_const(roots))
        inside = inside || isInside(canonical, root);
    place.kind = inside && !relative && !place.isLink ? RecoveredPlace::Kind::File
                                                      : RecoveredPlace::Kind::Elsewhere;
    return place;
}
