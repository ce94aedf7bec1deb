#include "files/opendialogs.h"

namespace {
struct FilterRow {
    const char* description;
    const char* pattern;
};

constexpr FilterRow kSourceFilters[] = {
    {"ASM Source Code (*.asm)", "*.asm"},
    {"ASM Source Code (*.src)", "*.src"},
    {"ASM Source Code (*.as9)", "*.as9"},
    {"ASM Source Code (*.a09)", "*.a09"},
    {"ASM Source Code (*.as09)", "*.as09"},
    {"ASM Source Code (*.a9)", "*.a9"},
    {"ASM Source Code (*.s)", "*.s"},
    {"ASCII BASIC Program (*.bas)", "*.bas"},
    {"All Files (*.*)", "*.*"},
};

constexpr FilterRow kTextFilters[] = {
    {"Text File (*.txt)", "*.txt"},
    {"Text File (*.hlp)", "*.hlp"},
    {"Text File (*.doc)", "*.doc"},
    {"Motorola S-Record File (*.s19)", "*.s19"},
    {"All Files (*.*)", "*.*"},
};

// Binary files often have no telling extension, so all files come first
// (and "files" in lower case, as the disassembler's import shows it too).
constexpr FilterRow kBinaryFilters[] = {
    {"All files (*.*)", "*.*"},
    {"Misc. Binary File (*.bin)", "*.bin"},
    {"ROM File (*.rom)", "*.rom"},
    {"Tokenized BASIC Program (*.bas)", "*.bas"},
    {"Misc. Data File (*.dat)", "*.dat"},
    {"Misc. Font File (*.fnt)", "*.fnt"},
};

constexpr FilterRow kDisassemblyFilters[] = {
    {"Disassembly File (*.dsm)", "*.dsm"},
};

constexpr FilterRow kDiskImageFilters[] = {
    {"Disk Image (*.dsk *.os9 *.vdk *.dmk)", "*.dsk *.os9 *.vdk *.dmk"},
    {"All Files (*.*)", "*.*"},
};

template <std::size_t N> QList<FileFilter> toList(const FilterRow (&rows)[N])
{
    QList<FileFilter> filters;
    for (const FilterRow& row : rows)
        filters.append({QLatin1String(row.description), QLatin1String(row.pattern)});
    return filters;
}
} // namespace

QList<FileFilter> openFilters(OpenDialog dialog)
{
    switch (dialog) {
    case OpenDialog::Source: return toList(kSourceFilters);
    case OpenDialog::Text: return toList(kTextFilters);
    case OpenDialog::Binary: return toList(kBinaryFilters);
    case OpenDialog::Disassembly: return toList(kDisassemblyFilters);
    case OpenDialog::DiskImage: return toList(kDiskImageFilters);
    }
    return {};
}

DocumentKind kindOpenedBy(OpenDialog dialog)
{
    switch (dialog) {
    case OpenDialog::Source: return DocumentKind::Asm;
    case OpenDialog::Text: return DocumentKind::Text;
    case OpenDialog::Binary: return DocumentKind::Hex;
    case OpenDialog::Disassembly: return DocumentKind::Dasm;
    case OpenDialog::DiskImage: return DocumentKind::Disk;
    }
    return DocumentKind::Text;
}
