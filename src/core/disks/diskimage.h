#pragma once
#include <QString>
#include <QStringList>

struct ProjectState;

// Disk images opened as documents: which files are disk images, which imgtool
// format reads each, and the imgtool commands that work on one.

// Whether the file name ends in an extension of a CoCo disk image (.dsk,
// .os9, .vdk, .dmk; any letter case).
bool isDiskImageName(const QString& path);

// The imgtool format the extension stands for: .dsk coco_jvc_rsdos, .os9
// coco_jvc_os9, .vdk coco_vdk_rsdos, .dmk coco_dmk_rsdos; empty for another.
QString diskTypeOfExtension(const QString& path);

// The format to read `path` with: a disk in the open project's Disks folder
// was made with the project's disk type, so that one; any other disk by its
// extension.
QString diskTypeForImage(const QString& path, const ProjectState& project);

// Whether `path` lies in the open project's folder (or below it). A disk
// from elsewhere opens read-only until the user allows writing.
bool isInsideProject(const QString& path, const ProjectState& project);

// Whether the format is a Disk BASIC one (its files have a type, an ASCII
// flag and granules) rather than an OS-9 one.
bool isRsdosFormat(const QString& diskType);

// The disk types offered when the user chooses how to read an image.
QStringList cocoDiskTypes();

// The one rule for a file's name on a Disk BASIC disk: at most eight
// characters, then optionally a period and at most three, none of them a
// space, a period, a colon, a slash, a quote or a control character. Its
// directory keeps eight and three; imgtool stores a name with more periods
// or with blanks, but Disk BASIC's commands cannot name it.
enum class DiskBasicName { Fits, Empty, TooLong, BadCharacter, SecondPeriod };
DiskBasicName checkDiskBasicName(const QString& name);

// Why `name` cannot be a file's name on a Disk BASIC disk, with the rule, for
// the user; empty when it can.
QString diskBasicNameFault(const QString& name);

// Why imgtool cannot be given `name` as a file's name on the disk: it takes
// any word beginning with "--" for an option, so such a name (a disk made
// elsewhere may hold one) would change what the command does; and a name that
// leads out of a folder ("../x", a separator, a drive) cannot be extracted
// into one. Empty when it can.
QString imgtoolNameFault(const QString& name);

// What a file of the computer becomes on a Disk BASIC disk, guessed from its
// extension: .bas BASIC (ASCII), .bin machine code, .txt data (ASCII); others
// machine code stored as bytes.
struct DiskFileKind {
    int typeIndex = 2; // 0 BASIC, 1 data, 2 machine code, 3 text
    bool ascii = false;
};
DiskFileKind guessDiskFileKind(const QString& path);

// imgtool's words for the four Disk BASIC file types, by type index.
QString imgtoolFileTypeWord(int typeIndex);
// imgtool's RS-DOS directory options for a file of `kind`: its type and its
// ASCII flag. Only an RS-DOS format takes them.
QStringList imgtoolFileAttributes(const DiskFileKind& kind);

// The argument lists of imgtool's commands (the program itself not among them).
QStringList imgtoolDirArguments(const QString& diskType, const QString& image);
QStringList imgtoolGetArguments(const QString& diskType, const QString& image,
    const QString& nameOnDisk, const QString& target);
QStringList imgtoolPutArguments(const QString& diskType, const QString& image,
    const QString& source, const QString& nameOnDisk, const DiskFileKind& kind);
QStringList imgtoolDeleteArguments(
    const QString& diskType, const QString& image, const QString& nameOnDisk);
// imgtool has no rename: a file is read out, put back under its new name and
// the old one deleted; these are the steps' argument lists in order.
QList<QStringList> imgtoolRenameSteps(const QString& diskType, const QString& image,
    const QString& oldName, const QString& newName, const QString& scratchFile,
    const DiskFileKind& kind);
// `format` is one of the left panel's formats ("SS35" ... "DS80").
QStringList imgtoolCreateArguments(
    const QString& diskType, const QString& image, const QString& format);

// The command as it is shown in the readout: the program's name and each
// argument, quoted where it holds a space.
QString shownCommand(const QString& program, const QStringList& arguments);
