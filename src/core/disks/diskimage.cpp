/*
 * Decides which imgtool format an image is read with, checks names before they go on a disk, and
 * builds the argument lists of imgtool's commands. The format comes from the open project or from
 * the file's extension, and its name then decides whether Disk BASIC file attributes are added
 * when a file is put. Arguments stay separate list items without quotes; shownCommand adds quotes
 * for the text the user sees. The functions here run no command themselves, so carrying out the
 * lists, in their order, is left to the caller.
 */
#include <QDir>
#include <QFileInfo>
#include <core/disks/diskcommands.h>
#include <core/disks/diskimage.h>
#include <core/disks/outsidenames.h>
#include <core/files/confinedpath.h>
#include <core/project/leftpanelcontents.h>
#include <core/project/projectstate.h>

namespace {
struct ExtensionRow {
    const char* extension;
    const char* diskType;
};
// isDiskImageName and diskTypeOfExtension both rest on this table, so a new row makes its
// extension count as a disk image and gives it a format at once.
constexpr ExtensionRow kExtensions[] = {
    {"dsk", "coco_jvc_rsdos"},
    {"os9", "coco_jvc_os9"},
    {"vdk", "coco_vdk_rsdos"},
    {"dmk", "coco_dmk_rsdos"},
};

// The left panel's list of disk types begins with the CoCo's.
constexpr int kCocoDiskTypes = 7;

// A relative path is resolved against the current directory of the process. "." and ".." are then
// removed from the text, so two spellings of a folder can be compared as strings.
QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
} // namespace

bool isDiskImageName(const QString& path)
{
    return !diskTypeOfExtension(path).isEmpty();
}

// Only the part after the last period counts: "game.old.DSK" gives coco_jvc_rsdos. A name without
// a period has an empty suffix and matches no row.
QString diskTypeOfExtension(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    for (const ExtensionRow& row : kExtensions)
        if (suffix.compare(QLatin1String(row.extension), Qt::CaseInsensitive) == 0)
            return QLatin1String(row.diskType);
    return QString();
}

// The folder is tested as well, so that an open project with an empty folder holds no path.
bool isInsideProject(const QString& path, const ProjectState& project)
{
    if (!project.isOpen() || project.folder.isEmpty())
        return false;
    return isInsideFolder(path, project.folder);
}

// Falls back on the extension whenever one of the conditions for the project's own type is not
// met.
QString diskTypeForImage(const QString& path, const ProjectState& project)
{
    const QString disks = cleanAbsolute(QDir(project.folder).filePath(QStringLiteral("Disks")));
    // True only for an image directly in Disks, since its parent folder must equal that path:
    // Disks/old/a.dsk is read by its extension. Letter case has to match too.
    const bool own = project.isOpen() && !project.folder.isEmpty() &&
        QFileInfo(cleanAbsolute(path)).absolutePath().compare(disks, Qt::CaseSensitive) == 0;
    // The build makes the project's disks with imgtool only in imgtool's
    // own formats; decb and os9 images are read by their extension.
    if (own && project.imager_index == 0 && cocoDiskTypes().contains(project.image_type))
        return project.image_type;
    return diskTypeOfExtension(path);
}

// Goes by the text "rsdos" within the format's name, so coco_jvc_rsdos, coco_vdk_rsdos and
// coco_dmk_rsdos all pass. An empty type does not.
bool isRsdosFormat(const QString& diskType)
{
    return diskType.contains(QLatin1String("rsdos"), Qt::CaseInsensitive);
}

// Relies on the order of diskTypeNames: the CoCo's types must stay its first seven, or the count
// above must change with them.
QStringList cocoDiskTypes()
{
    return diskTypeNames().mid(0, kCocoDiskTypes);
}

// Length is tested before characters, and characters before a second period, so a name with
// several faults reports the first of these. "A.B.C" passes the length test, as "B.C" has 3
// characters, and ends as SecondPeriod; "A.B.CD" has 4 there and is TooLong.
DiskBasicName checkDiskBasicName(const QString& name)
{
    if (name.isEmpty())
        return DiskBasicName::Empty;
    // Split at the first period, as the imagers split it.
    const qsizetype period = name.indexOf(QLatin1Char('.'));
    const qsizetype stem = period < 0 ? name.size() : period;
    const qsizetype extension = period < 0 ? 0 : name.size() - period - 1;
    // A name that begins with a period, like ".BIN", has no stem and is reported as TooLong too.
    // "GAME." passes, with an extension of length 0.
    if (stem == 0 || stem > 8 || extension > 3)
        return DiskBasicName::TooLong;
    for (const QChar c : name) {
        // The range 0x21 to 0x7e shuts out the space, control characters and everything beyond
        // ASCII; the other comparisons name the printable characters that are refused.
        const bool bad = c.unicode() < 0x21 || c.unicode() > 0x7e || c == QLatin1Char(':') ||
            c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('"');
        if (bad)
            return DiskBasicName::BadCharacter;
    }
    if (period >= 0 && name.indexOf(QLatin1Char('.'), period + 1) >= 0)
        return DiskBasicName::SecondPeriod;
    return DiskBasicName::Fits;
}

// Puts the name in front of the rule, except for an empty name, which would show as a bare pair of
// quotes.
QString diskBasicNameFault(const QString& name)
{
    const QString rule = QStringLiteral(
        "A Disk BASIC file name is at most 8 characters, then a period and at most 3 "
        "(like GAME.BIN), with no space, colon, slash or second period.");
    const QString quoted = QStringLiteral("\"") + name + QStringLiteral("\" ");
    switch (checkDiskBasicName(name)) {
    case DiskBasicName::Fits: return QString();
    case DiskBasicName::Empty: return QStringLiteral("The name is empty. ") + rule;
    case DiskBasicName::TooLong: return quoted + QStringLiteral("does not fit. ") + rule;
    case DiskBasicName::BadCharacter:
        return quoted + QStringLiteral("holds a character a disk name cannot. ") + rule;
    case DiskBasicName::SecondPeriod:
        return quoted + QStringLiteral("has a second period. ") + rule;
    }
    return QString();
}

QString imgtoolNameFault(const QString& name)
{
    if (name.startsWith(QLatin1String("--")))
        return QStringLiteral("\"") + name +
            QStringLiteral("\" begins with \"--\", which imgtool takes for an option; "
                           "it cannot be named in an imgtool command.");
    // The name also becomes a file's name in a folder of the computer (extract, view): one
    // that leads out of that folder, or breaks the command it is quoted into, is no name here.
    if (const QString fault = outsideNameFault(name); !fault.isEmpty())
        return QStringLiteral("\"") + name + QStringLiteral("\" holds ") + fault +
            QStringLiteral(": it cannot be a file's name in a folder.");
    return QString();
}

// .bin needs no test of its own, since the last line gives machine code stored as bytes for it as
// for any other extension. Letter case does not matter.
DiskFileKind guessDiskFileKind(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bas"))
        return {0, true};
    if (suffix == QLatin1String("txt"))
        return {1, true};
    return {2, false};
}

// An index outside 0 to 3 gives "binary", which matches DiskFileKind's default of 2, so the array
// is never read outside its bounds.
QString imgtoolFileTypeWord(int typeIndex)
{
    static const char* const kWords[] = {"basic", "data", "binary", "assembler"};
    return QLatin1String(kWords[typeIndex >= 0 && typeIndex < 4 ? typeIndex : 2]);
}

// For {0, true} this gives --ftype=basic and --ascii=ascii. Both options are always given.
QStringList imgtoolFileAttributes(const DiskFileKind& kind)
{
    return {QStringLiteral("--ftype=") + imgtoolFileTypeWord(kind.typeIndex),
        kind.ascii ? QStringLiteral("--ascii=ascii") : QStringLiteral("--ascii=binary")};
}

QStringList imgtoolDirArguments(const QString& diskType, const QString& image)
{
    return {QStringLiteral("dir"), diskType, image};
}

// The name on the disk comes before the file on the computer; put takes them the other way round.
QStringList imgtoolGetArguments(
    const QString& diskType, const QString& image, const QString& nameOnDisk, const QString& target)
{
    return {QStringLiteral("get"), diskType, image, nameOnDisk, target};
}

// The kind has no effect on a format that is not an RS-DOS one.
QStringList imgtoolPutArguments(const QString& diskType, const QString& image,
    const QString& source, const QString& nameOnDisk, const DiskFileKind& kind)
{
    QStringList arguments{QStringLiteral("put"), diskType, image, source, nameOnDisk};
    // imgtool crashes on a file option the format lacks: OS-9 has none.
    if (isRsdosFormat(diskType))
        arguments << imgtoolFileAttributes(kind);
    return arguments;
}

QStringList imgtoolDeleteArguments(
    const QString& diskType, const QString& image, const QString& nameOnDisk)
{
    return {QStringLiteral("del"), diskType, image, nameOnDisk};
}

// The old file is deleted last, so it is still on the disk if the caller stops after a failed get
// or put. The two names must differ, since the last step removes oldName. The kind has to be
// handed in because the scratch file does not carry the type and ASCII flag; pass the old entry's
// values to keep them.
QList<QStringList> imgtoolRenameSteps(const QString& diskType, const QString& image,
    const QString& oldName, const QString& newName, const QString& scratchFile,
    const DiskFileKind& kind)
{
    return {imgtoolGetArguments(diskType, image, oldName, scratchFile),
        imgtoolPutArguments(diskType, image, scratchFile, newName, kind),
        imgtoolDeleteArguments(diskType, image, oldName)};
}

// With a format outside the list only the command, type and image are left, and imgtool picks the
// geometry.
QStringList imgtoolCreateArguments(
    const QString& diskType, const QString& image, const QString& format)
{
    return QStringList{QStringLiteral("create"), diskType, image} +
        imgtoolGeometryArguments(format);
}

// Meant for reading: an argument is quoted for a space only, and a quote inside it is shown as it
// stands. A file named "MY GAME.BAS" therefore appears as one quoted word.
QString shownCommand(const QString& program, const QStringList& arguments)
{
    QStringList words{program};
    for (const QString& argument : arguments)
        words << (argument.contains(QLatin1Char(' '))
                ? QLatin1Char('"') + argument + QLatin1Char('"')
                : argument);
    return words.join(QLatin1Char(' '));
}
