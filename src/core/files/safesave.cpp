#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSaveFile>
#include <core/files/safesave.h>

namespace {

QMutex faultLock;
std::optional<SaveFault> injectedFault;

std::optional<SaveFault> faultFor(const QString& path)
{
    const QMutexLocker lock(&faultLock);
    if (!injectedFault ||
        (!injectedFault->fileName.isEmpty() &&
            QFileInfo(path).fileName() != injectedFault->fileName))
        return std::nullopt;
    return injectedFault;
}

// Passes the writer's bytes on to the new file until the fault's budget is
// spent; the write that would pass it puts what still fits on the disk and
// then fails, as a disk that fills up does.
class FaultingDevice final : public QIODevice {
public:
    FaultingDevice(QIODevice& file, qint64 budget, const QString& error)
        : m_file(file), m_budget(budget), m_error(error)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failed)
            return -1;
        if (m_budget >= 0 && size > m_budget) {
            if (m_budget > 0)
                m_file.write(data, m_budget);
            m_budget = 0;
            m_failed = true;
            setErrorString(m_error);
            return -1;
        }
        const qint64 written = m_file.write(data, size);
        if (written > 0 && m_budget >= 0)
            m_budget -= written;
        return written;
    }

private:
    QIODevice& m_file;
    qint64 m_budget; // < 0: no limit
    QString m_error;
    bool m_failed = false;
};

} // namespace

void setSaveFault(std::optional<SaveFault> fault)
{
    const QMutexLocker lock(&faultLock);
    injectedFault = std::move(fault);
}

bool saveFileSafely(const QString& path, const QByteArray& bytes, QString* reason)
{
    return saveFileSafely(
        path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); }, reason);
}

bool saveFileSafely(const QString& path, const ContentWriter& write, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    // QSaveFile writes beside the old file and renames over it on commit,
    // syncing it to the disk first; until then, and whenever it is dropped
    // (a fault thrown out of the writer included), the new file is removed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());

    const std::optional<SaveFault> fault = faultFor(path);
    std::optional<FaultingDevice> faulting;
    if (fault)
        faulting.emplace(
            file, fault->stage == SaveFault::Stage::Writing ? fault->afterBytes : -1, fault->error);
    const bool written = write(faulting ? static_cast<QIODevice&>(*faulting) : file);

    if (faulting && faulting->failed()) {
        // What reached the disk before the fault goes with the new file.
        file.flush();
        file.cancelWriting();
        return fail(fault->error);
    }
    if (!written || file.error() != QFileDevice::NoError) {
        const QString why = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QCoreApplication::translate(
                  "SafeSave", "The contents could not be written out in full.");
        file.cancelWriting();
        return fail(why);
    }
    if (fault && fault->stage == SaveFault::Stage::Commit) {
        file.cancelWriting();
        return fail(fault->error);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

QStringList removeLeftoverSaves(const QString& folder, const QStringList& fileNames)
{
    QStringList removed;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return removed;
    for (const QString& name : fileNames) {
        // The suffix QSaveFile gives the new file while it is written: the
        // name, a dot and six letters.
        const QRegularExpression leftover(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(name) + QStringLiteral("\\.[A-Za-z]{6}")));
        const QStringList candidates = dir.entryList(
            {name + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& candidate : candidates) {
            const QFileInfo info(dir.filePath(candidate));
            if (!leftover.match(candidate).hasMatch() || info.isSymLink() || !info.isFile())
                continue;
            if (QFile::remove(info.filePath()))
                removed << candidate;
        }
    }
    return removed;
}
