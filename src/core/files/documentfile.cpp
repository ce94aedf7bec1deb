#include <QFileInfo>
#include <core/files/documentfile.h>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {

// A file name read from the program's single-byte files may name a file
// whose name is those very bytes (a project unpacked from a Windows archive),
// which no UTF-8 name reaches. Links are not followed: the project reader
// checks where a link leads only for the name as the system spells it.
std::optional<QByteArray> readBySingleByteName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    bool high = false;
    for (QChar c : name) {
        if (c.unicode() > 0xFF)
            return std::nullopt;
        high = high || c.unicode() >= 0x80;
    }
    if (!high)
        return std::nullopt;
    const QByteArray native = QFile::encodeName(QFileInfo(path).path()) + '/' + name.toLatin1();
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    QFile file;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace
#endif

std::optional<QByteArray> readDocumentFile(const QString& path)
{
    // A device or pipe chosen in a dialog is no document and may never end.
    const QFileInfo info(path);
#ifdef Q_OS_UNIX
    if (!info.exists() && !info.isSymLink())
        return readBySingleByteName(path);
#endif
    if (!info.isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}
