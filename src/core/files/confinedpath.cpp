#include <QDir>
#include <QFileInfo>
#include <core/files/confinedpath.h>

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

// Below `folder` by name, at a folder boundary; both already reached paths.
bool liesBelow(const QString& path, const QString& folder)
{
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/', kPathCase);
}

} // namespace

ReachedPath reachedPath(const QString& given)
{
    ReachedPath reached;
    QString path = QDir::fromNativeSeparators(given);
    // Not QFileInfo::absoluteFilePath: it would clean ".." as text.
    if (QDir::isRelativePath(path))
        path = joined(QDir::currentPath(), path);
    const qsizetype rootSize = rootLength(path);
    const QString root = path.left(rootSize);
    QString current = root;
    // The parts past the last one that exists: nothing on the disk to follow.
    QStringList pending;
    for (const QString& part : path.mid(rootSize).split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            reached.lastIsLink = false;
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
            reached.lastIsLink = info.isSymLink();
            if (!canonical.isEmpty()) {
                current = canonical;
                continue;
            }
            reached.danglingLink = reached.danglingLink || reached.lastIsLink;
        }
        reached.lastIsLink = false;
        pending.append(part);
    }
    for (const QString& part : std::as_const(pending))
        current = joined(current, part);
    reached.path = current;
    return reached;
}

bool isInsideFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const ReachedPath reached = reachedPath(path);
    return !reached.danglingLink && liesBelow(reached.path, reachedPath(folder).path);
}

bool writeLeavesFolder(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString lexicalFolder =
        QDir::cleanPath(QDir(QDir::fromNativeSeparators(folder)).absolutePath());
    const QString lexicalPath =
        QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
    if (!liesBelow(lexicalPath, lexicalFolder))
        return false;
    if (!QFileInfo(lexicalFolder).exists())
        return false; // no folder: the write fails on its own
    // The writer opens the path as given, and the system follows a link in
    // it before any ".." after it.
    return !isInsideFolder(path, folder);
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
