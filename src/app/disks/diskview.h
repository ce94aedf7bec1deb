#pragma once
#include <QStringList>
#include <QWidget>
#include <core/disks/diskdirectory.h>
#include <core/disks/diskimage.h>
#include <core/disks/imgtooljob.h>
#include <core/files/filestamp.h>
#include <memory>
#include <optional>

class Host;
class QAction;
class QCheckBox;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

// A file read from a disk to be shown in a window of its own.
struct DiskFileContents {
    QString name;
    // The image it was read from.
    QString image;
    DiskFileType type = DiskFileType::Other;
    bool ascii = false;
    QByteArray bytes;
};

// A disk image shown as a document: its directory in a table (name, type,
// ASCII flag, size, granules or sectors) and its free space, read with
// imgtool, with the commands that extract, add, delete and rename its files.
// Every command runs imgtool with an argument list, shows the command in
// the readout and imgtool's own message when it fails, and reads the
// directory again, once. Nothing is written to the image but by such a
// command, and none while the view is read-only. A command the user gives
// runs in the background: the view shows what imgtool says and offers to
// stop it, and takes no other command meanwhile; the functions below run a
// command and return when it is done.
class DiskView : public QWidget {
    Q_OBJECT
public:
    explicit DiskView(QWidget* parent = nullptr);

    // `imgtool` is the program started (a path, or a name found on PATH).
    void setServices(Host* host, const QString& imgtool, QWidget* dialogOwner);

    // Shows the image at `path`, read as `diskType` in the background;
    // `writable` false keeps every command that would change it refused
    // until allowed.
    void openImage(const QString& path, const QString& diskType, bool writable);
    QString imagePath() const { return m_path; }
    QString diskType() const { return m_diskType; }
    // Reads the image as another format (the user's choice when the
    // extension says too little) and lists it anew.
    void setDiskType(const QString& diskType);
    bool isWritable() const { return m_writable; }
    void setWritable(bool writable);

    // Lists the directory again; false when imgtool could not read it.
    bool reread();
    // Whether a command runs in the background, and stopping it.
    bool isBusy() const { return m_job->isRunning(); }
    void stop() { m_job->stop(); }
    const DiskDirectory& directory() const { return m_directory; }
    QTableWidget* table() const { return m_table; }
    QStringList selectedNames() const;
    void selectName(const QString& name);

    // The commands, given what the user chose; each returns whether every
    // step succeeded.
    bool extract(const QStringList& names, const QString& folder);
    bool addFiles(const QStringList& paths, const DiskFileKind& kind);
    bool deleteFiles(const QStringList& names);
    bool renameFile(const QString& oldName, const QString& newName);
    // Reads one file off the disk (into a scratch folder, never beside the image).
    std::optional<QByteArray> readFile(const QString& name);
    // Reads the file and asks for it to be shown: by its type, or in the
    // hex editor when `asBytes`. False when it could not be read.
    bool viewFile(const QString& name, bool asBytes);
    // Makes a new, empty image; it is not shown by this view.
    bool createBlankDisk(const QString& path, const QString& diskType, const QString& format);

    // The menu's actions, for tests and key lookups.
    enum class Action { View, ViewBytes, Reread, Extract, Add, Delete, Rename, NewDisk, Count };
    QAction* action(Action which) const { return m_actions[int(which)]; }

signals:
    // The directory was listed anew (after a command, a build's write, a
    // change of disk type).
    void directoryRead();
    // A file the user asked to see (View, Enter, a double-click).
    void fileViewRequested(const DiskFileContents& file, bool asBytes);
    // A command that ran in the background is done.
    void commandFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Steps = QList<ImgtoolJob::Step>;
    // A step whose failure is shown; `all` turns false when it fails, and the
    // steps after it are passed over unless `goOnAfterFailure`.
    ImgtoolJob::Step step(const QStringList& arguments, const std::shared_ptr<bool>& all,
        const std::function<bool(const ImgtoolResult&)>& after = {}, bool goOnAfterFailure = true);
    ImgtoolJob::Step rereadStep();
    Steps extractSteps(
        const QStringList& names, const QString& folder, const std::shared_ptr<bool>& all);
    Steps addSteps(
        const QStringList& paths, const DiskFileKind& kind, const std::shared_ptr<bool>& all);
    Steps deleteSteps(const QStringList& names, const std::shared_ptr<bool>& all);
    Steps renameSteps(
        const QString& oldName, const QString& newName, const std::shared_ptr<bool>& all);
    Steps viewSteps(const QString& name, bool asBytes, const std::shared_ptr<bool>& all);
    bool runHere(const Steps& steps, const std::shared_ptr<bool>& all);
    void startInBackground(const Steps& steps);
    bool refusedWhileBusy();
    void updateActions();
    void showBusy(bool busy);
    void rereadIfChanged();
    bool mayWrite();
    bool mayName(const QString& name);
    bool fitsOnDisk(const QString& name);
    void fill();
    void watch();
    void failed(const QString& what, const QString& message);

    void askExtract();
    void askAdd(const QStringList& paths);
    void askDelete();
    void askRename();
    void askNewDisk();
    bool askFileKind(const QStringList& paths, DiskFileKind& kind);

    Host* m_host = nullptr;
    QString m_imgtool = QStringLiteral("imgtool");
    QWidget* m_owner = nullptr;
    QString m_path;
    QString m_diskType;
    bool m_writable = false;
    DiskDirectory m_directory;

    QComboBox* m_type;
    QCheckBox* m_write;
    QLabel* m_free;
    QTableWidget* m_table;
    QAction* m_actions[int(Action::Count)] = {};
    QFileSystemWatcher* m_watcher;
    QTimer* m_rereadSoon;
    // The image as it was when its directory was last read: the watcher's
    // news of the view's own writes is no change to read again.
    FileStamp m_readStamp;
    ImgtoolJob* m_job;
    QLabel* m_progress;
    QPushButton* m_stop;
};
