#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QIODevice;

// Every file the program writes goes through here. The content goes to a new
// file beside the old one, which replaces the old file only once all of it is
// written and on the disk; a failure at any point (a full disk, a write
// error, a writer that gives up or throws) leaves the old file byte for byte
// as it was and no temporary file behind. An existing file that may not be
// written to (read-only) is not replaced either. A name that is a link
// writes the file the link leads to; callers that must not follow links
// check the name first.

// Hands the content to the file being written, in one piece or many. False
// (or a fault thrown) stops the writing as a failure.
using ContentWriter = std::function<bool(QIODevice& file)>;

// True once the file holds exactly what the writer gave. On failure returns
// false with the reason, as the system words it ("No space left on
// device"), in `reason`.
bool saveFileSafely(const QString& path, const ContentWriter& write, QString* reason = nullptr);
bool saveFileSafely(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

// A save cut off by a kill or a crash can leave its new file beside the old
// one, under the old one's name followed by a dot and six random letters
// ("zephra.ini.kQbWzA"). Removes from `folder` the regular files so named
// after one of `fileNames`, and nothing else; returns the names removed.
QStringList removeLeftoverSaves(const QString& folder, const QStringList& fileNames);

// A fault made to happen in the next safe saves, so that tests can see what
// every writer does when the disk fills up half way or the last step fails,
// without a disk that really does.
struct SaveFault {
    enum class Stage {
        Writing, // the write that would pass `afterBytes` fails; what came before it is on disk
        Commit, // everything is written, then putting it in place fails
    };
    Stage stage = Stage::Writing;
    qint64 afterBytes = 0;
    QString error = QStringLiteral("No space left on device");
    // Only a file of this name (letter case as written) fails; empty: every file.
    QString fileName;
};

// Sets the fault for every later save in this process, until cleared with nullopt.
void setSaveFault(std::optional<SaveFault> fault);
