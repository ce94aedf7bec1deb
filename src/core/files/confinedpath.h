#pragma once
#include <QString>

// How file names compare on this system: Windows folds case, others do not.
#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;
#endif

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
