#pragma once
#include <QString>

// Where a file named in an assembler's error line lies, so that the line can
// lead there. The assembler runs in the project folder, so a relative name
// is taken from there; a name written with backslashes (an assembler or a
// source from Windows) names the same sub-folders. A project may come from
// someone else and its sources choose what the assembler prints, so only a
// file inside the project folder is given: by its name and by what it
// reaches, a link leading out of the folder included. Empty otherwise.
QString includedFilePath(const QString& named, const QString& projectFolder);
