#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

// One folder for the whole run: readers that take a file by name get the
// fuzzer's bytes written there.
inline const QString& scratchFolder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

inline QString putScratchFile(const QString& relative, const uint8_t* data, size_t size)
{
    const QString path = scratchFolder() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}
