#pragma once
#include <QString>

// How file names compare on this system: Windows folds case, others do not.
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

// A path as the system follows it when a file is opened through it. Each
// part that exists is resolved (".", "..", links), so that ".." after a link
// leads up from where the link leads, not back to where the link stands; the
// parts past the last that exists are cleaned as text. A relative path is
// taken from the working folder. Either separator is taken on Windows, only
// "/" elsewhere.
struct ReachedPath {
    QString path; // absolute, with "/"
    bool lastIsLink = false; // the last part is a link, to wherever it leads
    bool danglingLink = false; // a part is a link that leads nowhere (yet)
};
ReachedPath reachedPath(const QString& path);

// Whether `path` leads to a place below `folder`, both as the system
// reaches them (reachedPath): a link is followed whichever way it leads, a
// folder counts at its boundary ("proj2/x" is not in "proj"), a file or
// folder that does not exist yet is placed by its name, and a link that
// leads nowhere is not inside: writing through it would make a file wherever
// it points. The folder itself is not below itself.
bool isInsideFolder(const QString& path, const QString& folder);

// A project folder may come from someone else, and a link in it may lead
// anywhere. Writing through a name inside the folder must not reach a file
// outside it: QSaveFile, like any writer, follows the link.
//
// Whether writing `path` would leave `folder`: true when the path lies in
// the folder by its name (at any depth) but the file it reaches, or the
// folder that would hold a new file, lies outside it (a link leading out, a
// dangling link, a linked sub-folder). A path that lies elsewhere by name
// was chosen as such and is not this rule's business.
bool writeLeavesFolder(const QString& path, const QString& folder);

// A name a project gives for a file in one of its own folders, such as an
// output file name in Files: sub-folders are welcome ("bin\game.bin", with
// either separator, as a project written on Windows holds them), leaving the
// folder is not. Why `name` may not be used so; empty when it may. Refused:
// an absolute path, a drive or stream colon, a ".." segment, and a name that
// ends in a separator and so names no file. A ".." inside a word
// ("v1..2.bin") is no segment and passes; so does the empty name, which is
// the caller's own case.
QString relativeNameFault(const QString& name);

// `name` with every separator, "/" or "\", written as `separator`.
QString withSeparators(const QString& name, QChar separator);
