/*
 * Builds the table of assemblers from the sub-folders of one folder and looks them up by name. A
 * scan resets the table to its empty entry, sorts the sub-folders and hands them one at a time to
 * the loader, which matches the lines of a profile file against a key table and appends the
 * finished profile. A slot number is just a position in the list, so a new scan can change which
 * profile it stands for.
 */
#include <algorithm>
#include <core/build/assemblerprofiles.h>
#include <core/files/ownfile.h>
#include <core/host/host.h>
#include <core/text/capacity.h>
#include <core/text/keyvaluetokens.h>

namespace {

constexpr char kProfileFile[] = "zephraconfig.ini";

struct ProfileKey {
    const char* key;
    QString AssemblerProfile::*field;
    int capacity;
};

using P = AssemblerProfile;
constexpr int kText = P::kTextCapacity;
constexpr int kSwitch = P::kSwitchCapacity;

// Ties a key to the member it fills and the size limit for its value. A key that is not listed
// here is ignored when a file is read; folder has no entry, so a profile file cannot set it.
const ProfileKey kKeys[] = {
    {"asm_name", &P::asm_name, kText},
    {"asm_module", &P::asm_module, kText},
    {"asm_path", &P::asm_path, kText},
    {"asm_format", &P::asm_format, kText},
    {"asm_formal_name", &P::asm_formal_name, kText},
    {"linker_pathe", &P::linker_pathe, kText},
    {"linker_format", &P::linker_format, kText},
    {"asm_listing_on", &P::asm_listing_on, kSwitch},
    {"asm_listing_off", &P::asm_listing_off, kSwitch},
    {"asm_symbolslisting_on", &P::asm_symbolslisting_on, kSwitch},
    {"asm_symbolslisting_off", &P::asm_symbolslisting_off, kSwitch},
    {"asm_multi_record", &P::asm_multi_record, kSwitch},
    {"asm_single_record", &P::asm_single_record, kSwitch},
    {"asm_contiguous", &P::asm_contiguous, kSwitch},
    {"asm_srecord", &P::asm_srecord, kSwitch},
    {"asm_quiet_mode_on", &P::asm_quiet_mode_on, kSwitch},
    {"asm_quiet_mode_off", &P::asm_quiet_mode_off, kSwitch},
    {"asm_debug_mode_on", &P::asm_debug_mode_on, kSwitch},
    {"asm_report_errors", &P::asm_report_errors, kText},
    {"asm_4k_rom", &P::asm_4k_rom, kSwitch},
    {"asm_8k_rom", &P::asm_8k_rom, kSwitch},
    {"asm_16k_rom", &P::asm_16k_rom, kSwitch},
    {"asm_32k_rom", &P::asm_32k_rom, kSwitch},
    {"asm_64k_rom", &P::asm_64k_rom, kSwitch},
    {"asm_128k_rom", &P::asm_128k_rom, kSwitch},
    {"asm_256k_rom", &P::asm_256k_rom, kSwitch},
    {"asm_os9_output", &P::asm_os9_output, kSwitch},
    {"asm_error_pattern", &P::asm_error_pattern, kText},
};

} // namespace

QStringList AssemblerProfiles::names() const
{
    QStringList list;
    for (const AssemblerProfile& profile : m_slots)
        list << profile.asm_name;
    return list;
}

// The first match wins, so of two profiles with the same name the later one is reached only by
// slot. While slot 0 is blank, an empty name gives 0, not -1.
int AssemblerProfiles::find(const QString& name) const
{
    for (int i = 0; i < count(); ++i)
        if (m_slots[i].asm_name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int AssemblerProfiles::add(const AssemblerProfile& profile)
{
    // The empty entry counts too: with a capacity of 100, 99 real profiles fit.
    if (count() >= kCapacity)
        return -1;
    m_slots.append(profile);
    return count() - 1;
}

void AssemblerProfiles::addAssemblers(const QString& assemblersFolder, Host& host, QChar separator)
{
    // Reset before the folder is checked, so a missing folder leaves only the empty entry and no
    // profiles from an earlier scan.
    m_slots = {AssemblerProfile()};
    const QDir folder(assemblersFolder);
    if (!folder.exists())
        return;
    try {
        // Sorted by name, so that the same folder always gives the same slots
        // whatever order the file system lists it in.
        QStringList entries = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
            // Names that differ only in case compare equal here, so the case-sensitive comparison
            // settles their order: "ASM" goes before "asm".
            const int blind = a.compare(b, Qt::CaseInsensitive);
            return blind != 0 ? blind < 0 : a < b;
        });
        for (const QString& entry : entries) {
            // Checked here because loadProfile appends without looking at the capacity.
            // Sub-folders later in the order are left out.
            if (count() >= kCapacity)
                break;
            loadProfile(assemblersFolder + separator + entry, entry, host);
        }
    } catch (const std::exception&) {
        host.message(QStringLiteral("Error"),
            QStringLiteral("There was a problem in AddAssemblers()"), Host::Icon::Exclamation);
    }
}

bool AssemblerProfiles::loadProfile(const QString& folder, const QString& folderName, Host& host)
{
    AssemblerProfile profile;
    profile.folder = folder;
    const QString path = QDir(folder).filePath(QLatin1String(kProfileFile));
    const OwnFileRead file = readOwnFile(path);
    if (file.outcome == OwnFileRead::Outcome::Missing) {
        // A folder without a profile file is an assembler named after its
        // folder. Nothing is written here: the scan reads whatever folder the
        // setting names (the whole file system, if it names the root), so a
        // file is written only when the user confirms the profile in
        // Configure Assembler.
        profile.asm_name = folderName;
        m_slots.append(profile);
        return true;
    }
    if (file.mustBeSaid())
        host.print("\rThe assembler profile " + fileBytesOfText(QDir::toNativeSeparators(path)) +
            " was not read: " + fileBytesOfText(file.reason) + ".\r");
    if (!file.read())
        return false;
    try {
        for (const QByteArray& rawLine : splitLines(file.bytes)) {
            const QStringList tokens = keyValueTokens(textFromFileBytes(rawLine), 2);
            if (tokens.size() < 2)
                continue;
            for (const ProfileKey& key : kKeys)
                if (sameKey(tokens[0], QLatin1String(key.key)))
                    copyBounded(profile.*key.field, tokens[1], key.capacity);
        }
    } catch (const CapacityFault&) {
        // The half-filled profile is local and is appended only after the loop, so one value that
        // is too long drops the whole profile and leaves no gap in the slots.
        return false;
    }
    // Every slot has one list entry: a file without a name is named after its folder.
    if (profile.asm_name.isEmpty())
        profile.asm_name = folderName;
    m_slots.append(profile);
    return true;
}
