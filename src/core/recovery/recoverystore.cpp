#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <core/files/documentfile.h>
#include <core/files/safesave.h>
#include <core/recovery/recoverystore.h>
#include <cstring>

namespace {

constexpr char kLockSuffix[] = ".lock";
constexpr char kRecoverySuffix[] = ".recovery";

const QRegularExpression& sessionPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]+-[0-9a-z]+$"));
    return pattern;
}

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

// A lock file that holds no readable owner is younger than this while its
// run is still writing it; older, its run died before the file reached the
// disk (the machine lost power).
constexpr qint64 kUnreadableLockGraceSecs = 60;

// The lock of a run that no longer goes on, now held here; null while that
// run goes on (or may: a run on another machine sharing the folder).
std::unique_ptr<QLockFile> lockOfEndedRun(const QString& path)
{
    std::unique_ptr<QLockFile> lock = lockOf(path);
    if (lock->tryLock(0))
        return lock;
    if (lock->error() != QLockFile::LockFailedError)
        return nullptr;
    qint64 pid = 0;
    QString host;
    QString program;
    if (lock->getLockInfo(&pid, &host, &program))
        return nullptr;
    const QDateTime written = QFileInfo(path).lastModified();
    if (written.isValid() &&
        written.secsTo(QDateTime::currentDateTime()) < kUnreadableLockGraceSecs)
        return nullptr;
    lock->removeStaleLockFile();
    return lock->tryLock(0) ? std::move(lock) : nullptr;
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
    : m_programFolder(programFolder),
      m_folder(QDir(programFolder).filePath(QLatin1String(kFolderName)))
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
    // The text goes out as it is, not copied once more behind the header.
    const QByteArray header = recoveryFileHeader(record);
    return saveFileSafely(
        fileOf(document),
        [&](QIODevice& file) {
            return file.write(header) == header.size() &&
                file.write(record.text) == record.text.size();
        },
        reason);
}

void RecoveryStore::remove(DocumentId document)
{
    if (m_lock)
        QFile::remove(fileOf(document));
}

QList<LeftBehindFile> RecoveryStore::takeLeftBehind(const QStringList& projectFolders)
{
    const QStringList folders = QStringList{m_programFolder} + projectFolders;
    const QDir dir(m_folder);
    // A link among the files is none of this program's: it is not followed.
    QMap<QString, QStringList> bySession;
    for (const QString& name : dir.entryList({QLatin1String("*") + QLatin1String(kRecoverySuffix)},
             QDir::Files | QDir::NoSymLinks)) {
        const QString session = sessionOfRecoveryFile(name);
        if (!session.isEmpty() && session != m_session)
            bySession[session].append(name);
    }
    // The lock of a run that ended without copies is swept away too.
    for (const QString& name :
        dir.entryList({QLatin1String("*") + QLatin1String(kLockSuffix)}, QDir::Files)) {
        const QString session = name.chopped(qsizetype(std::strlen(kLockSuffix)));
        if (sessionPattern().match(session).hasMatch() && session != m_session)
            bySession.insert(session, bySession.value(session));
    }
    QList<LeftBehindFile> found;
    for (auto it = bySession.cbegin(); it != bySession.cend(); ++it) {
        std::shared_ptr<QLockFile> lock = lockOfEndedRun(dir.filePath(lockFileName(it.key())));
        if (!lock)
            continue;
        if (it.value().isEmpty()) {
            lock->unlock();
            continue;
        }
        m_taken.append(lock);
        for (const QString& name : it.value()) {
            const QString path = dir.filePath(name);
            const std::optional<QByteArray> bytes = readDocumentFile(path);
            if (!bytes)
                continue;
            // A file that is not whole is left where it is for a person to look at.
            if (std::optional<RecoveryRecord> record = readRecoveryFileBytes(*bytes)) {
                RecoveredPlace place = recoveredPlace(record->path, folders);
                found.append({path, std::move(*record), std::move(place)});
            }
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
