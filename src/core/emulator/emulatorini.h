#pragma once
#include <QByteArray>
#include <QDir>
#include <QString>

class Host;

// The emulator remembers the media of earlier runs in its per-system
// configuration file, and those would override the media given on its
// command line. Every line ends with CR LF; a line that begins with
// "cartridge" or "floppydisk" (letter case ignored) gets "# " in front of it,
// which makes it a comment for the emulator. Other lines stay as they are.
QByteArray commentOutMediaLines(const QByteArray& iniFile);

// configureEmulatorIni: prints "Configuring '<system>'", copies the
// emulator system file of `system` in `iniFolder` to its backup and writes
// it back with its media lines commented out. A folder or system file that
// is not there is no problem: the emulator then remembers no media, and
// nothing is written. Lines are kept whole, however
// long. A file or folder that cannot be read or written prints the two
// lines about the emulator's "ini" folder into the readout (after a line
// naming the file that could not be written, and why) and leaves the system
// file as it was; the caller carries on with the launch. A system file that
// is no regular file or is far too large is not read, and a name that is a
// link leading out of the folder is not written through (both said the
// same way). Returns whether the file was rewritten.
bool configureEmulatorIni(const QString& iniFolder, const QString& system, Host& host,
    QChar separator = QDir::separator());
