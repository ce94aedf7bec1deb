#pragma once
#include <QString>

// Which folder is the program folder (settings, assemblers, help, the
// example project), for the window and for every headless front end alike.
//
// A folder named with --home or ZEPHRA_HOME is used as it is. A program
// folder beside the executable (the build tree, a portable copy) is
// recognised by what ships in it and used in place. An installed program
// (its executable in PREFIX/bin, the shipped content in PREFIX/share/zephra)
// never writes into its prefix: each user gets a program folder of their own
// under $XDG_DATA_HOME/zephra (~/.local/share/zephra), filled from the
// installed content on its first start.
struct ProgramFolderChoice {
    QString folder; // the program folder, absolute and clean ('/' separators)
    QString seedFrom; // the installed content to fill it from; empty: none
    bool perUser = false; // the user's own folder, made when missing
};

// The rule itself, on what it is given. `xdgDataHome` is the value of
// XDG_DATA_HOME (an empty or relative one counts as unset, as the XDG rules
// say); `userHome` the user's home folder.
ProgramFolderChoice chooseProgramFolder(const QString& home, const QString& executableFolder,
    const QString& xdgDataHome, const QString& userHome);

// True when `folder` holds the content shipped beside the program: the
// system catalogue or the assemblers.
bool holdsShippedContent(const QString& folder);

// Copies into `folder` every file of `from` (recursively) that it lacks,
// never replacing a file that is there, and only when `folder` holds no
// shipped content yet: what the user later deletes is not brought back.
// Each file is written safely. False with the first failure in `fault`.
bool seedProgramFolder(const QString& folder, const QString& from, QString* fault = nullptr);

// The program folder of this start, chosen from --home (`home`), the
// executable's folder and the environment, and filled on a first start.
// Native separators. A failure to fill it is put in `fault`; the folder is
// used all the same.
QString programFolderAtStart(const QString& home, QString* fault = nullptr);
