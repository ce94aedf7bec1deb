#include "disasm/disassemblyfiles.h"

#include "disasm/decbfile.h"
#include "files/safesave.h"
#include "text/keyvaluetokens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool readWholeFile(const QString& path, QByteArray* bytes, QString* message)
{
    QFile file(path);
    // Only a regular file: a pipe or device under that name would never end.
    const QFileInfo info(path);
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

bool importRawFile(const QString& path, Disassembly& into, QString* message)
{
    QByteArray bytes;
    if (!readWholeFile(path, &bytes, message))
        return false;
    const cpu::Cpu cpu = into.cpu();
    into.setRaw(bytes);
    into.setCpu(cpu);
    // A ROM starts at its first byte: the trace begins there.
    if (!bytes.isEmpty())
        into.addEntryPoint(Disassembly::kRawOrigin);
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
    const cpu::Cpu cpu = into.cpu();
    into.setSegments(image->segments);
    into.setCpu(cpu);
    into.addEntryPoint(image->exec);
    const qsizetype first = into.rowOfAddress(image->exec);
    if (first >= 0) {
        qsizetype last = first;
        while (last + 1 < into.rowCount() && into.rowAddress(last + 1) == into.rowAddress(last) + 1)
            ++last;
        into.setCode(first, last, true);
    }
    return true;
}
