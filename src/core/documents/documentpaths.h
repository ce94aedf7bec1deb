#pragma once
#include <QDir>
#include <QString>

// A document's caption is its file's full path. Both separators are taken
// apart, so a caption from a project written on the other platform still
// gives its file name.
QString fileNameOfPath(const QString& path);
// Everything before the last separator, or the whole path when it has none.
QString folderOfPath(const QString& path);

// The path a document gets when it is moved into the project folder: unchanged
// when its folder already is the project folder (compared without regard to
// case), otherwise project folder + separator + name.
QString adoptIntoProjectFolder(const QString& path, const QString& name,
    const QString& projectFolder, QChar separator = QDir::separator());

// The readout window's caption: project folder + separator + "readout.txt".
QString readoutCaption(const QString& projectFolder, QChar separator = QDir::separator());
