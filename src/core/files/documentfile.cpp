#include "files/documentfile.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

std::optional<QByteArray> readDocumentFile(const QString& path)
{
    // A device or pipe chosen in a dialog is no document and may never end.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool writeDocumentFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    return writeDocumentFile(
        path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); }, reason);
}

bool writeDocumentFile(const QString& path, const ContentWriter& write, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!write(file)) {
        const QString why = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QCoreApplication::translate(
                  "DocumentFile", "The contents could not be written out in full.");
        file.cancelWriting();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
