#pragma once
#include <QList>
#include <QString>
#include <core/documents/documentrecord.h>
#include <core/recovery/recoveredplace.h>
#include <core/recovery/recoveryrecord.h>
#include <memory>

class QLockFile;

// One recovery file that a run which did not end properly left behind.
struct LeftBehindFile {
    QString file; // the recovery file's full path
    RecoveryRecord record;
    RecoveredPlace place; // where its document goes back to, and the path shown for it
};

// The recovery folder ("Recovery" in the program folder) and this run's part
// of it. Each run is a session: it holds a lock file named after itself for
// as long as it runs, and keeps one recovery file per modified document,
// named after the session and the document:
//
//     Recovery/4711-mc1x2k.lock         the running session
//     Recovery/4711-mc1x2k-3.recovery   document 3 of that session
//
// A recovery file whose session holds no lock any more (its process ended
// without removing it, killed or crashed) is left behind; so is one whose
// lock names no owner a while after it was made (the machine lost power
// before the lock reached the disk). One whose session still runs belongs to
// that run, a second program on the same folder, and is never touched.
class RecoveryStore {
public:
    static constexpr const char* kFolderName = "Recovery";

    explicit RecoveryStore(const QString& programFolder);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    QString folder() const { return m_folder; }
    QString session() const { return m_session; }

    // Makes the folder and takes this session's lock. False, with the reason,
    // when the folder cannot hold files; writing then fails too.
    bool begin(QString* reason = nullptr);
    // Removes this session's recovery files and its lock: the run ended properly.
    void end();

    // The recovery file of a document of this session.
    QString fileOf(DocumentId document) const;
    // Replaces the document's recovery file as a whole (written aside, then
    // renamed over the old one), so a crash while writing keeps the last copy.
    bool write(DocumentId document, const RecoveryRecord& record, QString* reason = nullptr);
    // The document's changes are saved or given up: its copy goes.
    void remove(DocumentId document);

    // The recovery files that runs which ended without removing them left,
    // oldest first. Their sessions' locks are held from here on, so that a
    // second program starting now does not offer them as well, until release.
    // The locks of ended runs that left no copies are removed. Each file's
    // place is found with the program folder and `projectFolders` as the
    // folders its document may go back to.
    QList<LeftBehindFile> takeLeftBehind(const QStringList& projectFolders = {});
    // Gives up a file found by takeLeftBehind: restored into a document of
    // this session, or discarded by the user.
    static bool discard(const LeftBehindFile& file);
    // Lets go of the sessions takeLeftBehind took; the files not discarded
    // are found again by the next run.
    void releaseLeftBehind();

    // The names: a session's lock file and its documents' recovery files,
    // and the session a recovery file's name belongs to (empty when the name
    // is not one of a recovery file).
    static QString lockFileName(const QString& session);
    static QString recoveryFileName(const QString& session, DocumentId document);
    static QString sessionOfRecoveryFile(const QString& fileName);

private:
    QString m_programFolder;
    QString m_folder;
    QString m_session;
    std::unique_ptr<QLockFile> m_lock;
    QList<std::shared_ptr<QLockFile>> m_taken;
};
