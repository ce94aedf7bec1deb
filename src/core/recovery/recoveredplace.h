#pragma once
#include <QString>
#include <QStringList>

// Where the document of a recovery copy goes back to. The copy names the
// path its document had, but a recovery folder may come with a program
// folder someone else made, and a path may hide where it leads: in a list,
// ".../Projects/Example/./././" cut short ends before the "../../../.profile"
// after it. So the path is made canonical before it is shown or used, and a
// document is restored under it only where this program's own documents
// live: the program folder and the project folders.
struct RecoveredPlace {
    enum class Kind {
        File, // restored as that file's document, saved back to it
        Untitled, // never saved: the path names no folder, so saving asks for a name
        Elsewhere, // outside those folders, or a link: restored only as a new untitled document
    };
    Kind kind = Kind::Elsewhere;
    // File and Elsewhere: the canonical path, in native separators, in full.
    // Untitled: the name as the copy has it.
    QString path;
    bool isLink = false; // Elsewhere because the path names a link

    bool operator==(const RecoveredPlace&) const = default;
};

// The place of a copy whose document had `recordedPath`, where `folders`
// are the folders its documents may be restored into (the program folder,
// the projects folder, the open project's folder; empty ones are passed over).
RecoveredPlace recoveredPlace(const QString& recordedPath, const QStringList& folders);
