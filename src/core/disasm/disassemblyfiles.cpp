/*
 * Brings program files into a Disassembly and writes exported source out. Each import reads the
 * whole file first, and a Disk BASIC file must also parse, before the disassembly is touched, so a
 * failed import leaves it as it was. Placing then sets the bytes, the processor and the entry
 * point, in that order. Failures come back as false, with the reason in message unless that is
 * null.
 */
#include <core/disasm/disassemblyfiles.h>

#include <core/files/safesave.h>
#include <core/text/keyvaluetokens.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool readWholeFile(const QString& path, QByteArray* bytes, QString* message)
{
    QFile file(path);
    // Only a regular file: a pipe or device under that name would never end.
    const QFileInfo info(path);
    // A missing path passes this test, so that open reports it with the system's reason.
    if (info.exists() && !info.isFile()) {
        if (message)
            *message = QStringLiteral("Cannot read \"%1\": it is not a regular file.")
                           .arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message = QStringLiteral("Cannot read \"%1\": %2.")
                           .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    *bytes = file.readAll();
    // readAll returns what it got even when reading breaks off, so only the error state tells;
    // bytes is already overwritten by then.
    if (file.error() != QFileDevice::NoError) {
        if (message)
            *message = QStringLiteral("Cannot read \"%1\": %2.")
                           .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}

bool writeExportedSource(const QString& path, const QString& source, QString* message)
{
    QString reason;
    if (saveFileSafely(path, fileBytesOfText(source), &reason))
        return true;
    if (message)
        *message =
            QStringLiteral("Could not save %1:\r%2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

void placeRawImage(const QByteArray& bytes, quint32 origin, Disassembly& into)
{
    // Taken before the image is replaced and put back after, so the user's choice of processor
    // outlasts the import.
    const cpu::Cpu cpu = into.cpu();
    // With origin $C000, 8192 bytes fill $C000 to $DFFF.
    into.setRaw(bytes, origin);
    into.setCpu(cpu);
    // A ROM starts at its first byte: the trace begins there.
    if (!bytes.isEmpty())
        into.addEntryPoint(origin);
}

void placeDecbImage(const DecbImage& image, Disassembly& into)
{
    const cpu::Cpu cpu = into.cpu();
    into.setSegments(image.segments);
    into.setCpu(cpu);
    // Must come before the trace, which starts from the entry points.
    into.addEntryPoint(image.exec);
    // What the program runs through from its exec address is code; its
    // text and tables stay data.
    into.trace();
}

bool hasRomSize(qsizetype bytes)
{
    // Exact sizes only: 8192 passes, 8193 does not.
    return bytes == 2048 || bytes == 4096 || bytes == 8192 || bytes == 16384;
}

bool importRawFile(const QString& path, Disassembly& into, QString* message, quint32 origin)
{
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, message))
        return false;
    placeRawImage(bytes, origin, into);
    return true;
}

bool importDecbFile(const QString& path, Disassembly& into, QString* message)
{
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, message))
        return false;
    QString whatIsWrong;
    const auto image = parseDecbFile(bytes, &whatIsWrong);
    if (!image) {
        if (message)
            *message = QStringLiteral("\"%1\" is not a Disk BASIC binary file: %2.")
                           .arg(QDir::toNativeSeparators(path), whatIsWrong);
        return false;
    }
    placeDecbImage(*image, into);
    return true;
}
