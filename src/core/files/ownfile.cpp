#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <core/files/confinedpath.h>
#include <core/files/ownfile.h>
#include <core/files/safesave.h>
#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("OwnFile", text);
}

OwnFileRead failed(OwnFileRead::Outcome outcome, const QString& reason)
{
    OwnFileRead result;
    result.outcome = outcome;
    result.reason = reason;
    return result;
}

OwnFileRead notAFile()
{
    return failed(OwnFileRead::Outcome::NotAFile, tr("it is not a regular file"));
}

// Reads an opened regular file to its end, but never more than one byte
// past the limit: a file that grows while it is read is not followed.
OwnFileRead readOpened(QFile& file)
{
    constexpr qint64 kChunk = 64 * 1024;
    QByteArray bytes;
    for (;;) {
        const QByteArray chunk = file.read(kChunk);
        if (file.error() != QFileDevice::NoError)
            return failed(OwnFileRead::Outcome::Unreadable, file.errorString());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
        if (bytes.size() > kOwnFileLimit)
            return failed(OwnFileRead::Outcome::TooLarge, tr("it is larger than 4 MB"));
    }
    OwnFileRead result;
    result.outcome = OwnFileRead::Outcome::Read;
    result.bytes = std::move(bytes);
    return result;
}

} // namespace

OwnFileRead readOwnFile(const QString& path)
{
    if (path.isEmpty())
        return failed(OwnFileRead::Outcome::Missing, tr("no file is named"));
#ifdef Q_OS_UNIX
    // A device is not even opened: opening one may do something (a serial
    // port raises its lines). What the name leads to is asked again of the
    // opened file itself, so that it cannot change between the look and the
    // read; opening does not wait for a writer, as a pipe would.
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::stat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return notAFile();
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return failed(
                OwnFileRead::Outcome::Missing, QString::fromLocal8Bit(std::strerror(error)));
        // A name the system will not open at all (a socket, a device without
        // its driver) is no file of ours either.
        if (error == ENXIO || error == ENODEV)
            return notAFile();
        return failed(
            OwnFileRead::Outcome::Unreadable, QString::fromLocal8Bit(std::strerror(error)));
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return notAFile();
    }
    if (info.st_size > kOwnFileLimit) {
        ::close(fd);
        return failed(OwnFileRead::Outcome::TooLarge, tr("it is larger than 4 MB"));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(OwnFileRead::Outcome::Unreadable, file.errorString());
    }
    return readOpened(file);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return failed(OwnFileRead::Outcome::Missing, tr("there is no such file"));
    if (!info.isFile())
        return notAFile();
    if (info.size() > kOwnFileLimit)
        return failed(OwnFileRead::Outcome::TooLarge, tr("it is larger than 4 MB"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(OwnFileRead::Outcome::Unreadable, file.errorString());
    return readOpened(file);
#endif
}

QByteArray readOwnFileOrThrow(const QString& path)
{
    OwnFileRead result = readOwnFile(path);
    if (!result.read())
        throw OwnFileFault(QDir::toNativeSeparators(path) + QStringLiteral(": ") + result.reason);
    return std::move(result.bytes);
}

bool saveOwnFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    if (writeLeavesFolder(path, QFileInfo(path).absolutePath())) {
        if (reason)
            *reason = tr("it is a link that leads out of its folder; the link was left as it is");
        return false;
    }
    return saveFileSafely(path, bytes, reason);
}
