#include <QFileInfo>
#include <core/emulator/emulatorini.h>
#include <core/emulator/emulatorpaths.h>
#include <core/files/ownfile.h>
#include <core/host/host.h>
#include <core/text/keyvaluetokens.h>

namespace {

// The size test keeps a line shorter than the prefix from matching.
bool beginsWithCaseBlind(const QByteArray& line, const QByteArray& prefix)
{
    return line.size() >= prefix.size() &&
        qstrnicmp(line.constData(), prefix.constData(), prefix.size()) == 0;
}

QByteArray withCrLf(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

} // namespace

QByteArray commentOutMediaLines(const QByteArray& iniFile)
{
    QList<QByteArray> lines = splitLines(iniFile);
    // A line such as "floppydisk1 a.dsk" becomes "# floppydisk1 a.dsk". It then no longer begins
    // with the prefix, so a second run leaves it alone.
    for (QByteArray& line : lines)
        if (beginsWithCaseBlind(line, "cartridge") || beginsWithCaseBlind(line, "floppydisk"))
            line.prepend("# ");
    return withCrLf(lines);
}

bool configureEmulatorIni(
    const QString& iniFolder, const QString& system, Host& host, QChar separator)
{
    host.print("Configuring '" + system.toLatin1() + "'\r");
    const auto problem = [&] {
        host.print("\rThere was a problem accessing the M.E.S.S. 'ini' folder or a file within.\r");
        host.print("Make sure your M.E.S.S. paths are set correctly and that the .ini files are "
                   "not read-only.\r");
        return false;
    };
    // A name read from a project file must not lead the rewrite out of the folder.
    if (!isPlainSystemName(system))
        return problem();
    // An emulator that keeps no configuration of the machine (Debian's MAME
    // has no ini folder at all) remembers no media: there is nothing to
    // comment out, and nothing is wrong. Only a folder that is there but
    // cannot be used is worth a word.
    const QFileInfo folder(iniFolder);
    if (!folder.exists() && !folder.isSymLink())
        return false;
    if (!folder.isDir() || !folder.isReadable() || !folder.isExecutable())
        return problem();
    const QString file = emulatorSystemFile(iniFolder, system, separator);
    const QFileInfo fileInfo(file);
    if (!fileInfo.exists() && !fileInfo.isSymLink())
        return false;
    const OwnFileRead read = readOwnFile(file);
    if (read.mustBeSaid())
        host.print("\rCould not read " + fileBytesOfText(QDir::toNativeSeparators(file)) + ":\r" +
            fileBytesOfText(read.reason));
    if (!read.read())
        return problem();
    // Which file could not be written, and why, comes first: a full disk
    // and a read-only file ask different things of the user. Neither file
    // is written through a link that leads out of the folder.
    const auto write = [&](const QString& path, const QByteArray& content) {
        QString reason;
        if (saveOwnFile(path, content, &reason))
            return true;
        host.print("\rCould not write " + fileBytesOfText(QDir::toNativeSeparators(path)) + ":\r" +
            fileBytesOfText(reason));
        return false;
    };
    const QByteArray backup = withCrLf(splitLines(read.bytes));
    if (!write(emulatorSystemBackup(iniFolder, system, separator), backup))
        return problem();
    if (!write(file, commentOutMediaLines(backup)))
        return problem();
    return true;
}
