#include <core/navigator/buildsymbols.h>

#include <core/navigator/symbolindex.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A listing this large is no listing of a program for a 64 KB machine.
constexpr qint64 kMaxListingBytes = 64 * 1024 * 1024;
// File times are kept to the second, or two, on some file systems.
constexpr int kTimeSlackSeconds = 2;

} // namespace

QString symbolListingPath(const QString& output)
{
    const QFileInfo info(output);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    return info.dir().filePath(stem + QStringLiteral(".sym"));
}

QHash<QByteArray, qint64> readBuildSymbols(const AssembledComponent& component)
{
    const QString path = symbolListingPath(component.output);
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxListingBytes)
        return {};
    if (component.started.isValid() &&
        info.lastModified() < component.started.addSecs(-kTimeSlackSeconds))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseSymbolListing(file.read(kMaxListingBytes));
}
