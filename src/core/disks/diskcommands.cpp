/*
 * Builds the command lines that make a disk image and copy a component's output onto it, in the
 * syntax of imgtool, decb or os9. The imager's index picks the branch, its name starts the
 * command, and two tables translate the names of disk formats and file types into that imager's
 * options. The functions that take a disk name turn it into an image path and pass on to those
 * that take an image path, which build the text, print it through the Host and return it. An
 * imager index outside the list gives an empty command and prints nothing.
 */
#include <QLatin1String>
#include <core/build/componentoutput.h>
#include <core/disks/diskcommands.h>
#include <core/disks/diskimage.h>
#include <core/documents/documentpaths.h>
#include <core/files/confinedpath.h>
#include <core/host/host.h>
#include <core/project/leftpanelcontents.h>
#include <core/project/leftpanelmodel.h>
#include <core/settings/toolpaths.h>
#include <core/shell/programstate.h>
#include <core/text/keyvaluetokens.h>

namespace {

// The disk formats of the left panel: sides and tracks, and what each
// imager is told to make one. Every CoCo disk has 18 sectors of 256 bytes a
// track.
struct DiskFormat {
    // Matched without regard to letter case by formatNamed.
    QLatin1String name;
    // Zero marks a format that is not in the list; imgtoolGeometryArguments then gives no options.
    int tracks;
    int heads;
    // Goes behind the image name in decb's dskini command.
    QLatin1String decbTracks;
    QLatin1String os9Options;
};

// Tracks and heads reach imgtool as numbers, while decb and os9 get the ready-made strings of the
// same row. Nothing derives one from the other, so a change to a row has to be made in each of its
// columns.
const DiskFormat kFormats[] = {
    {QLatin1String("SS35"), 35, 1, QLatin1String("-3"), QLatin1String("-ss -t35 -e")},
    {QLatin1String("SS40"), 40, 1, QLatin1String("-4"), QLatin1String("-ss -t40 -e")},
    {QLatin1String("SS80"), 80, 1, QLatin1String("-8"), QLatin1String("-ss -t80 -e")},
    // decb's dskini formats double-sided disks as 35 tracks.
    {QLatin1String("DS35"), 35, 2, QLatin1String("-3"), QLatin1String("-ds -t35 -e")},
    {QLatin1String("DS40"), 40, 2, QLatin1String("-3"), QLatin1String("-ds -t40 -e")},
    {QLatin1String("DS80"), 80, 2, QLatin1String("-3"), QLatin1String("-ds -t80 -e")},
};
// A format the list does not hold: imgtool and os9 make their own default.
const DiskFormat kOtherFormat = {QLatin1String(""), 0, 0, QLatin1String("-3"), QLatin1String("")};

// The reference points at a constant of this file, so it stays valid and callers may keep it.
// "ds80" finds DS80; an empty or unknown name ends at kOtherFormat.
const DiskFormat& formatNamed(const QString& name)
{
    for (const DiskFormat& format : kFormats)
        if (name.compare(format.name, Qt::CaseInsensitive) == 0)
            return format;
    return kOtherFormat;
}

// The file types a component's output gets on the disk, each a Disk BASIC
// directory type and ASCII flag.
struct FileType {
    QLatin1String name;
    // The type index and ASCII flag that imgtoolFileAttributes turns into --ftype and --ascii;
    // decb gets the same facts through decbOptions.
    DiskFileKind kind;
    QLatin1String imgtoolFilter;
    QLatin1String decbOptions;
};

// The binary row has to stay first, because fileTypeNamed falls back on it by position. The digit
// in decb's options equals the type index of the same row: "editor" is {3, true}, so decb gets -3
// with -a and imgtool gets --ftype=assembler --ascii=ascii.
const FileType kFileTypes[] = {
    {QLatin1String("binary"), {2, false}, QLatin1String(""), QLatin1String("-2")},
    {QLatin1String("ASCII"), {1, true}, QLatin1String("--filter=ascii"), QLatin1String("-l -1 -a")},
    {QLatin1String("data"), {1, false}, QLatin1String(""), QLatin1String("-1 -b")},
    {QLatin1String("editor"), {3, true}, QLatin1String("--filter=ascii"),
        QLatin1String("-l -3 -a")},
    {QLatin1String("ASCII BASIC"), {0, true}, QLatin1String("--filter=ascii"),
        QLatin1String("-l -0 -a")},
    {QLatin1String("binary BASIC"), {0, false}, QLatin1String(""), QLatin1String("-0 -b")},
};

const FileType& fileTypeNamed(const QString& name)
{
    for (const FileType& type : kFileTypes)
        if (name.compare(type.name, Qt::CaseInsensitive) == 0)
            return type;
    return kFileTypes[0]; // anything else goes on the disk as a binary file
}

// Puts a blank between two parts only when both hold something, so that a missing filter leaves no
// stray blank in the command.
QString joined(const QString& first, const QString& second)
{
    if (second.isEmpty())
        return first;
    if (first.isEmpty())
        return second;
    return first + QLatin1Char(' ') + second;
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// imgtool's own BASIC filter turns a listing into a tokenized program as it puts it on the
// disk (the M.E.S.S. imgtool.exe of old could not, and put the text as ASCII BASIC).
constexpr char kTokenizingFilter[] = "--filter=cocobas";

} // namespace

// The name is kept apart from the path because the commands begin with the bare name, wherever the
// program lies.
std::optional<DiskImager> chooseImager(
    int imagerIndex, const QString& imgtoolPath, const ToolPaths& tools)
{
    switch (imagerIndex) {
    case ImagerIndex::Imgtool:
        return DiskImager{imagerIndex, imgtoolPath, QStringLiteral("imgtool")};
    case ImagerIndex::Decb: return DiskImager{imagerIndex, tools.decb, QStringLiteral("decb")};
    case ImagerIndex::Os9: return DiskImager{imagerIndex, tools.os9, QStringLiteral("os9")};
    default: return std::nullopt;
    }
}

std::optional<DiskImager> chooseImager(const LeftPanelModel& panel, const ProgramState& state)
{
    return chooseImager(
        panel.currentIndex(LeftPanelId::Imager), state.settings.mess_imgtool_pathname, state.tools);
}

// The period is looked for in the disk's own name, not in the whole path. With decb "game" becomes
// game.dsk, while "game.vdk" stays as it is, and so does "my.game", whose period already counts as
// an extension.
QString diskImageName(const QString& diskName, const QString& imagerName, QChar separator)
{
    QString name = QLatin1String("Disks") + separator + diskName;
    if (!diskName.contains(QLatin1Char('.')))
        name += imagerName.compare(QLatin1String("os9"), Qt::CaseInsensitive) == 0
            ? QLatin1String(".os9")
            : QLatin1String(".dsk");
    return name;
}

bool isKnownDiskType(const QString& diskType)
{
    // imgtool knows its formats by these names in this spelling only.
    return diskTypeNames().contains(diskType, Qt::CaseSensitive);
}

// The folder is cut off first, so a period in a folder's name is not taken for the start of an
// extension: "v1.2/game" becomes "v1.2/game~new". Of several periods in the file name the last one
// counts, so "a.b.dsk" becomes "a.b~new.dsk".
QString newImageName(const QString& imageName)
{
    const QString name = fileNameOfPath(imageName);
    const QString folder = imageName.left(imageName.size() - name.size());
    qsizetype period = name.lastIndexOf(QLatin1Char('.'));
    if (period < 0)
        period = name.size();
    return folder + name.left(period) + QLatin1String("~new") + name.mid(period);
}

QString makeCreateDiskCommand(Host& host, const DiskImager& imager, const QString& diskName,
    const QString& diskType, const QString& diskFormat, QChar separator)
{
    return makeCreateImageCommand(
        host, imager, diskImageName(diskName, imager.name, separator), diskType, diskFormat);
}

// Each imager takes the format in its own way. For SS40 imgtool gets --tracks=40 --heads=1
// --sectors=18, decb gets -4 and os9 gets -ss -t40 -e. With a format outside the list, imgtool and
// os9 get no geometry, but decb still gets -3.
QString makeCreateImageCommand(Host& host, const DiskImager& imager, const QString& imageName,
    const QString& diskType, const QString& diskFormat)
{
    const QString image = quoted(imageName);
    const DiskFormat& format = formatNamed(diskFormat);
    QString command;
    switch (imager.index) {
    case ImagerIndex::Imgtool:
        command = imager.name + QLatin1String(" create ") + diskType + QLatin1Char(' ') + image +
            QLatin1Char(' ') + imgtoolGeometryArguments(diskFormat).join(QLatin1Char(' '));
        break;
    case ImagerIndex::Decb:
        command =
            imager.name + QLatin1String(" dskini ") + image + QLatin1Char(' ') + format.decbTracks;
        break;
    case ImagerIndex::Os9:
        command =
            imager.name + QLatin1String(" format ") + image + QLatin1Char(' ') + format.os9Options;
        break;
    default: return QString();
    }
    // The carriage return goes into the echo alone; the returned command never holds it.
    QByteArray echo = fileBytesOfText(command);
    if (imager.index != ImagerIndex::Imgtool)
        echo += '\r';
    host.print(echo);
    return command;
}

// The separator serves twice, for the path of the image in Disks and for the path of the output
// that is read.
QString makePutFileCommand(Host& host, const DiskImager& imager, const QString& outputFilename,
    const QString& diskName, const QString& diskType, QString& fileTypeOnDisk, bool tokenizedBasic,
    QChar separator)
{
    return makePutImageCommand(host, imager, outputFilename,
        diskImageName(diskName, imager.name, separator), diskType, fileTypeOnDisk, tokenizedBasic,
        separator);
}

// fileTypeOnDisk is read and may also be written: with imgtool and a tokenized program the caller
// gets "binary BASIC" back. The other two imagers leave it as it was.
QString makePutImageCommand(Host& host, const DiskImager& imager, const QString& outputFilename,
    const QString& image, const QString& diskType, QString& fileTypeOnDisk, bool tokenizedBasic,
    QChar separator)
{
    const QString source = quoted(componentOutputPath(outputFilename, separator));
    // A disk has no folders: an output in a sub-folder of Files goes on it
    // under its own file name.
    const QString onDisk = fileNameOfPath(outputFilename);
    QString command;
    switch (imager.index) {
    case ImagerIndex::Imgtool: {
        // This has to come before the lookup below, so that the attributes become type 0 stored as
        // binary, which suits the tokenized bytes the filter produces.
        if (tokenizedBasic)
            fileTypeOnDisk = QStringLiteral("binary BASIC");
        const FileType& type = fileTypeNamed(fileTypeOnDisk);
        // The tokenizing filter takes the place of the row's own filter; the two are never given
        // together.
        const QLatin1String filter =
            tokenizedBasic ? QLatin1String(kTokenizingFilter) : type.imgtoolFilter;
        // A binary file on coco_jvc_rsdos gets --ftype=binary --ascii=binary. On coco_jvc_os9 it
        // gets no options at all, since its filter is empty too.
        const QString options = isRsdosFormat(diskType)
            ? joined(imgtoolFileAttributes(type.kind).join(QLatin1Char(' ')), filter)
            : QString(filter);
        command = imager.name + QLatin1String(" put ") + diskType + QLatin1Char(' ') +
            quoted(image) + QLatin1Char(' ') + source + QLatin1Char(' ') + quoted(onDisk);
        if (!options.isEmpty())
            command += QLatin1Char(' ') + options;
        break;
    }
    // decb takes the image and the name on it as two quoted words joined by a comma, and the name
    // is put in capitals: bin\game.bin ends as "GAME.BIN". The "-t" follows the options of the
    // chosen file type, which are kept.
    case ImagerIndex::Decb:
        command = imager.name + QLatin1String(" copy ") +
            fileTypeNamed(fileTypeOnDisk).decbOptions +
            (tokenizedBasic ? QLatin1String(" -t") : QLatin1String("")) + QLatin1Char(' ') +
            source + QLatin1Char(' ') + quoted(image) + QLatin1Char(',') + quoted(onDisk.toUpper());
        break;
    case ImagerIndex::Os9: {
        // os9 takes the image and the name on it as one word; a blank in
        // either would split it in two, so such a word is quoted whole.
        QString target = image + QLatin1Char(',') + onDisk;
        // Without a blank or tab the target goes out unquoted. The quotes enclose image, comma and
        // name together, unlike decb's form.
        if (target.contains(QLatin1Char(' ')) || target.contains(QLatin1Char('\t')))
            target = quoted(target);
        command = imager.name + QLatin1String(" copy ") + source + QLatin1Char(' ') + target;
        break;
    }
    // Leaves before the print below, so an unknown imager puts nothing into the readout.
    default: return QString();
    }
    host.print(fileBytesOfText(command));
    return command;
}

// Tests the same file name that makePutImageCommand puts on the disk, without its folder: for
// bin\longfilename.bin the part before the period has 12 characters, so the length message is
// returned. os9 is never held to this rule.
QString diskFileNameFault(
    const DiskImager& imager, const QString& diskType, const QString& outputFilename)
{
    const bool rsdos = imager.index == ImagerIndex::Decb ||
        (imager.index == ImagerIndex::Imgtool && isRsdosFormat(diskType));
    if (!rsdos)
        return QString();
    switch (checkDiskBasicName(fileNameOfPath(outputFilename))) {
    case DiskBasicName::Fits: return QString();
    case DiskBasicName::Empty:
    case DiskBasicName::TooLong:
        return QStringLiteral("a Disk BASIC disk holds names of at most 8 characters, "
                              "a period and at most 3");
    // These two share the message below the switch.
    case DiskBasicName::BadCharacter:
    case DiskBasicName::SecondPeriod: break;
    }
    return QStringLiteral("a Disk BASIC name holds no space, colon, slash, quote, control "
                          "character or second period");
}

// The list serves two callers: makeCreateImageCommand joins it with blanks, and
// imgtoolCreateArguments appends it as separate arguments.
QStringList imgtoolGeometryArguments(const QString& diskFormat)
{
    const DiskFormat& format = formatNamed(diskFormat);
    if (format.tracks == 0)
        return {};
    return {QStringLiteral("--tracks=%1").arg(format.tracks),
        QStringLiteral("--heads=%1").arg(format.heads), QStringLiteral("--sectors=18")};
}
