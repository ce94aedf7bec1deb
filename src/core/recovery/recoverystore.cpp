#include "recovery/recoverystore.h"
#include "files/documentfile.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr char kLockSuffix[] = ".lock";
constexpr char kRecoverySuffix[] = ".recovery";

const QRegularExpression& recoveryNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]+-[0-9a-z]+)-([0-9]+)\\.recovery$"));
    return pattern;
}

// A session's lock counts as held only while its process runs: the age of
// the lock file says nothing, a run may last for days.
std::unique_ptr<QLockFile> lockOf(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    return lock;
}

QString lockErrorText(QLockFile::LockError error)
{
    switch (error) {
    case QLockFile::PermissionError: return QStringLiteral("The folder may not be written to.");
    case QLockFile::LockFailedError: return QStringLiteral("Another program holds the lock.");
    default: return QStringLiteral("The lock file could not be made.");
    }
}

} // namespace

RecoveryStore::RecoveryStore(const QString& programFolder)
    : m_folder(QDir(programFolder).filePath(QLatin1String(kFolderName)))
{
}

RecoveryStore::~RecoveryStore()
{
    releaseLeftBehind();
}

QString RecoveryStore::lockFileName(const QString& session)
{
    return session + QLatin1String(kLockSuffix);
}

QString RecoveryStore::recoveryFileName(const QString& session, DocumentId document)
{
    return session + QLatin1Char('-') + QString::number(document) + QLatin1String(kRecoverySuffix);
}

QString RecoveryStore::sessionOfRecoveryFile(const QString& fileName)
{
    const QRegularExpressionMatch match = recoveryNamePattern().match(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool RecoveryStore::begin(QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (m_lock)
        return true;
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("The folder could not be made."));
    const QDir dir(m_folder);
    // The process id alone comes round again after a restart; with the
    // start time it names one run only. A name some earlier run left files
    // under is never taken, or its files would pass for this run's own.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    for (int attempt = 0; attempt < 100; ++attempt, ++stamp) {
        const QString session = pid + QLatin1Char('-') + QString::number(stamp, 36);
        if (dir.exists(lockFileName(session)) ||
            !dir.entryList({session + QLatin1String("-*")}, QDir::Files | QDir::System).isEmpty())
            continue;
        auto lock = lockOf(dir.filePath(lockFileName(session)));
        if (!lock->tryLock(0))
            return fail(lockErrorText(lock->error()));
        m_session = session;
        m_lock = std::move(lock);
        return true;
    }
    return fail(QStringLiteral("No free name for this run's lock."));
}

void RecoveryStore::end()
{
    if (!m_lock)
        return;
    const QDir dir(m_folder);
    const QStringList own = dir.entryList(
        {m_session + QLatin1String("-*") + QLatin1String(kRecoverySuffix)}, QDir::Files);
    for (const QString& name : own)
        if (sessionOfRecoveryFile(name) == m_session)
            QFile::remove(dir.filePath(name));
    m_lock->unlock();
    m_lock.reset();
    releaseLeftBehind();
}

QString RecoveryStore::fileOf(DocumentId document) const
{
    return QDir(m_folder).filePath(recoveryFileName(m_session, document));
}

bool RecoveryStore::write(DocumentId document, const RecoveryRecord& record, QString* reason)
{
    if (!m_lock && !begin(reason))
        return false;
    return writeDocumentFile(fileOf(document), recoveryFileBytes(record), reason);
}

void RecoveryStore::remove(DocumentId document)
{
    if (m_lock)
        QFile::remove(fileOf(document));
}

QList<LeftBehindFile> RecoveryStore::takeLeftBehind()
{
    const QDir dir(m_folder);
    // A link among the files is none of this program's: it is not followed.
    QMap<QString, QStringList> bySession;
    for (const QString& name : dir.entryList({QLatin1String("*") + QLatin1String(kRecoverySuffix)},
             QDir::Files | QDir::NoSymLinks)) {
        const QString session = sessionOfRecoveryFile(name);
        if (!session.isEmpty() && session != m_session)
            bySession[session].append(name);
    }
    QList<LeftBehindFile> found;
    for (auto it = bySession.cbegin(); it != bySession.cend(); ++it) {
        std::shared_ptr<QLockFile> lock = lockOf(dir.filePath(lockFileName(it.key())));
        // Taken when its process no longer runs; still held means that run goes on.
        if (!lock->tryLock(0))
            continue;
        m_taken.append(lock);
        for (const QString& name : it.value()) {
            const QString path = dir.filePath(name);
            const std::optional<QByteArray> bytes = readDocumentFile(path);
            if (!bytes)
                continue;
            // A file that is not whole is left where it is for a person to look at.
            if (std::optional<RecoveryRecord> record = readRecoveryFileBytes(*bytes))
                found.append({path, std::move(*record)});
        }
    }
    std::stable_sort(
        found.begin(), found.end(), [](const LeftBehindFile& a, const LeftBehindFile& b) {
            return a.record.changed < b.record.changed;
        });
    return found;
}

bool RecoveryStore::discard(const LeftBehindFile& file)
{
    return QFile::remove(file.file);
}

void RecoveryStore::releaseLeftBehind()
{
    for (const auto& lock : std::as_const(m_taken))
        lock->unlock();
    m_taken.clear();
}
