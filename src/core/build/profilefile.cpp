/*
 * Turns an assembler profile into the text of its settings file and saves it, and derives the two
 * path values stored there. A table pairs each key with the profile field it takes its value from;
 * the bytes are built by walking that table and then handed to the shared save routine. The path
 * helpers are plain string work and never look at the disk.
 */
#include <core/build/profilefile.h>
#include <core/files/ownfile.h>
#include <core/text/keyvaluetokens.h>

namespace {

using P = AssemblerProfile;

// The pointer to member lets one loop write fields by table entry; a profile field without an
// entry here is not written by that loop.
struct WrittenKey {
    const char* key;
    QString AssemblerProfile::*field;
};

// The order the dialog has always written; "asm_128K_rom" keeps its capital
// K, which the case-blind reader takes as asm_128k_rom.
const WrittenKey kWritten[] = {
    {"asm_name", &P::asm_name},
    {"asm_path", &P::asm_path},
    {"asm_module", &P::asm_module},
    {"asm_formal_name", &P::asm_formal_name},
    {"asm_format", &P::asm_format},
    {"asm_listing_on", &P::asm_listing_on},
    {"asm_listing_off", &P::asm_listing_off},
    {"asm_symbolslisting_on", &P::asm_symbolslisting_on},
    {"asm_symbolslisting_off", &P::asm_symbolslisting_off},
    {"asm_multi_record", &P::asm_multi_record},
    {"asm_single_record", &P::asm_single_record},
    {"asm_contiguous", &P::asm_contiguous},
    {"asm_srecord", &P::asm_srecord},
    {"asm_quiet_mode_on", &P::asm_quiet_mode_on},
    {"asm_quiet_mode_off", &P::asm_quiet_mode_off},
    {"asm_4k_rom", &P::asm_4k_rom},
    {"asm_8k_rom", &P::asm_8k_rom},
    {"asm_16k_rom", &P::asm_16k_rom},
    {"asm_32k_rom", &P::asm_32k_rom},
    {"asm_64k_rom", &P::asm_64k_rom},
    {"asm_128K_rom", &P::asm_128k_rom},
    {"asm_256k_rom", &P::asm_256k_rom},
    {"asm_os9_output", &P::asm_os9_output},
    {"asm_debug_mode_on", &P::asm_debug_mode_on},
    {"asm_report_errors", &P::asm_report_errors},
};

constexpr char kProfileFile[] = "zephraconfig.ini";

} // namespace

static QByteArray profileLine(const char* key, const QString& value)
{
    // The value goes between the quotes unescaped, so callers have to refuse a double quote
    // beforehand with fitsProfileFile(). A key asm_4k_rom with the value -r4 becomes asm_4k_rom, a
    // TAB, "-r4" and CR LF.
    return QByteArray(key) + "\t\"" + fileBytesOfText(value) + "\"\r\n";
}

QByteArray profileFileBytes(const AssemblerProfile& profile)
{
    QByteArray bytes;
    for (const WrittenKey& written : kWritten)
        bytes += profileLine(written.key, profile.*written.field);
    // An empty pattern adds no line at all, whereas an empty value from the table is still written
    // as "".
    if (!profile.asm_error_pattern.isEmpty())
        bytes += profileLine("asm_error_pattern", profile.asm_error_pattern);
    return bytes;
}

bool writeProfileFile(const AssemblerProfile& profile, QString* reason)
{
    return saveOwnFile(QDir(profile.folder).filePath(QLatin1String(kProfileFile)),
        profileFileBytes(profile), reason);
}

QString programPathInProfile(
    const QString& chosenPath, const QString& profileFolder, QChar separator)
{
    // Only a path that begins with the folder lies inside it; Windows file
    // names ignore letter case, others do not.
    const Qt::CaseSensitivity cs =
        separator == QLatin1Char('\\') ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Trailing separators go first so that the prefix ends in exactly one. The root folder "/"
    // becomes empty here, and the chosen path is then returned whole.
    QString folder = profileFolder;
    while (folder.endsWith(separator))
        folder.chop(1);
    // The closing separator keeps sibling folders apart: with /p/asm, the path /p/asm/bin/x gives
    // bin/x, while /p/asm2/x is returned unchanged.
    const QString prefix = folder + separator;
    if (!folder.isEmpty() && chosenPath.size() > prefix.size() && chosenPath.startsWith(prefix, cs))
        return chosenPath.mid(prefix.size());
    return chosenPath;
}

QString moduleOfProgramPath(const QString& programPath)
{
    // A separator that is absent gives -1, so a bare name has a cut of -1 and is returned whole
    // from position 0.
    const qsizetype cut =
        qMax(programPath.lastIndexOf(QLatin1Char('\\')), programPath.lastIndexOf(QLatin1Char('/')));
    return programPath.mid(cut + 1);
}
