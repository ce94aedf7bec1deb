#pragma once
#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>

class Host;
class LeftPanelModel;
struct ProgramState;
struct ToolPaths;

// The disk imaging programs, by their index in the left panel's list.
namespace ImagerIndex {
enum : int { Imgtool = 0, Decb = 1, Os9 = 2, Count = 3 };
}

// The chosen disk imaging program: the path it is started from and the bare
// name every one of its command lines begins with.
struct DiskImager {
    int index = -1;
    QString path;
    QString name;
};

// chooseImager: the program of a list index; none for no selection (-1) or
// an index outside the list.
std::optional<DiskImager> chooseImager(
    int imagerIndex, const QString& imgtoolPath, const ToolPaths& tools);
// The same for the left panel's "disk imaging program:" selection.
std::optional<DiskImager> chooseImager(const LeftPanelModel& panel, const ProgramState& state);

// diskImageName: where a disk lies, relative to the project folder: Disks,
// the separator and the name, with ".os9" (os9) or ".dsk" (the others)
// appended when the name holds no period.
QString diskImageName(
    const QString& diskName, const QString& imagerName, QChar separator = QDir::separator());

// Whether imgtool knows `diskType`: one of the left panel's fixed list of
// disk types, spelt as there (the panel, which ignores letter case, puts the
// list's spelling into the project when it finds a type).
bool isKnownDiskType(const QString& diskType);

// Where a build makes a disk's new image before it replaces the old one:
// beside it in Disks, "~new" put before the extension ("Disks\disk1~new.dsk"),
// so that the imagers still see the image's own kind of name.
QString newImageName(const QString& imageName);

// makeCreateDiskCommand: the command that makes a fresh, empty image of the
// disk in `diskFormat` ("SS35" ... "DS80"; `diskType` is imgtool's format
// name and used by imgtool only). Echoes it into the readout, with "\r"
// after it for decb and os9.
QString makeCreateDiskCommand(Host& host, const DiskImager& imager, const QString& diskName,
    const QString& diskType, const QString& diskFormat, QChar separator = QDir::separator());
// The same for an image file named as it stands, relative to the project
// folder (a new image, see newImageName).
QString makeCreateImageCommand(Host& host, const DiskImager& imager, const QString& imageName,
    const QString& diskType, const QString& diskFormat);

// imgtool's geometry options for a disk in `diskFormat` ("SS35" ... "DS80"):
// tracks, heads and the CoCo's 18 sectors; none for a format not in the list.
QStringList imgtoolGeometryArguments(const QString& diskFormat);

// makePutFileCommand: the command that copies Files/`outputFilename` onto
// the disk as `fileTypeOnDisk` and echoes it into the readout. A tokenized
// BASIC file goes to decb with "-t"; imgtool cannot tokenize, so it is warned
// about, beeped at and put as ASCII BASIC, which becomes the caller's file type.
// imgtool's RS-DOS file attributes (--ftype, --ascii) are given only for an
// RS-DOS disk type: imgtool 0.251 crashes on file options a format lacks.
// An output in a sub-folder of Files ("bin\game.bin", either separator) is
// read from there and goes on the disk, which has no folders, under its file
// name.
QString makePutFileCommand(Host& host, const DiskImager& imager, const QString& outputFilename,
    const QString& diskName, const QString& diskType, QString& fileTypeOnDisk, bool tokenizedBasic,
    QChar separator = QDir::separator());
// The same onto an image file named as it stands (see makeCreateImageCommand).
QString makePutImageCommand(Host& host, const DiskImager& imager, const QString& outputFilename,
    const QString& image, const QString& diskType, QString& fileTypeOnDisk, bool tokenizedBasic,
    QChar separator = QDir::separator());

// Why a Disk BASIC disk cannot hold the output `outputFilename` under its
// file name, by the Disk BASIC name rule (checkDiskBasicName). Empty when it
// can, or when the disk is not a Disk BASIC one (decb's disks are; imgtool's
// when `diskType` is an RS-DOS format). The imagers refuse a name too long
// with a bare "Bad file name".
QString diskFileNameFault(
    const DiskImager& imager, const QString& diskType, const QString& outputFilename);
