/*
 * Describes each kind of document window in one constant table and answers lookups by kind or by
 * class name. A kind's enumerator value is its index in the table, which makes the lookup by kind
 * a plain array access; a check at compile time keeps the order right. The filter lists above the
 * table are referred to by its rows, not copied.
 */
#include <core/documents/documentkind.h>
#include <iterator>

namespace {

// The first entry is the one a dialog starts with. "*.bas" is in this list as ASCII and in the
// binary list as tokenized BASIC, so the dialog used, not the extension, tells which is meant.
constexpr KindFilter kSourceFilters[] = {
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

// Binary files often have no telling extension, so all files come first
// (and "files" in lower case, as the disassembler's import shows it too).
constexpr KindFilter kBinaryFilters[] = {
    {"All files (*.*)", "*.*"},
    {"Misc. Binary File (*.bin)", "*.bin"},
    {"ROM File (*.rom)", "*.rom"},
    {"Tokenized BASIC Program (*.bas)", "*.bas"},
    {"Misc. Data File (*.dat)", "*.dat"},
    {"Misc. Font File (*.fnt)", "*.fnt"},
};

// S-records are listed here because the format is made of printable lines, although it carries
// binary data.
constexpr KindFilter kTextFilters[] = {
    {"Text File (*.txt)", "*.txt"},
    {"Text File (*.hlp)", "*.hlp"},
    {"Text File (*.doc)", "*.doc"},
    {"Motorola S-Record File (*.s19)", "*.s19"},
    {"All Files (*.*)", "*.*"},
};

// There is no entry for all files, so the dialog offers nothing but "*.dsm".
constexpr KindFilter kDisassemblyFilters[] = {
    {"Disassembly File (*.dsm)", "*.dsm"},
};

// One entry can cover several extensions: its pattern holds them separated by blanks.
constexpr KindFilter kDiskImageFilters[] = {
    {"Disk Image (*.dsk *.os9 *.vdk *.dmk)", "*.dsk *.os9 *.vdk *.dmk"},
    {"All Files (*.*)", "*.*"},
};

// Fields a row leaves out keep the defaults of DocumentKindRow: no command, no title, no filters,
// false. Dasm therefore has commands for components only, and Readout has none at all. Designated
// initializers must follow the order in which the struct declares its fields.
constexpr DocumentKindRow kDocumentKinds[] = {
    {.kind = DocumentKind::Asm,
        .className = "asm",
        .saveExtension = ".asm",
        .openFilters = kSourceFilters,
        .newFile = Cmd::NewSourceFile,
        .openFile = Cmd::OpenSourceFile,
        .openFileTitle = "Open Source Code File",
        .newComponent = Cmd::NewSourceComponent,
        .openComponent = Cmd::OpenSourceComponent,
        .openComponentTitle = "Open Source Code Component",
        .takesAssembler = true,
        .recoverable = true},
    {.kind = DocumentKind::Hex,
        .className = "hex",
        .saveExtension = ".bin",
        .openFilters = kBinaryFilters,
        .newFile = Cmd::NewBinaryFile,
        .openFile = Cmd::OpenBinaryFile,
        .openFileTitle = "Open Binary File",
        .newComponent = Cmd::NewBinaryComponent,
        .openComponent = Cmd::OpenBinaryComponent,
        .openComponentTitle = "Open Binary Component",
        .recoverable = true},
    {.kind = DocumentKind::Text,
        .className = "text",
        .saveExtension = ".txt",
        .openFilters = kTextFilters,
        .newFile = Cmd::NewTextFile,
        .openFile = Cmd::OpenTextFile,
        .openFileTitle = "Open Text File",
        .newComponent = Cmd::NewTextComponent,
        .openComponent = Cmd::OpenTextComponent,
        .openComponentTitle = "Open Text Component",
        .recoverable = true},
    {.kind = DocumentKind::Dasm,
        .className = "dasm",
        .saveExtension = ".dsm",
        .openFilters = kDisassemblyFilters,
        .newComponent = Cmd::NewDisassemblerComponent,
        .openComponent = Cmd::OpenDisassemblerComponent,
        .openComponentTitle = "Open Disassembler Component"},
    // The readout is made by the program and saved as text.
    {.kind = DocumentKind::Readout, .className = "readout", .saveExtension = ".txt"},
    // A disk image is read and written by the imager alone, never saved as a document.
    {.kind = DocumentKind::Disk,
        .className = "disk",
        .saveExtension = ".dsk",
        .openFilters = kDiskImageFilters,
        .openFile = Cmd::OpenDiskImage,
        .openFileTitle = "Open Disk Image"},
};

constexpr bool rowsFollowTheEnumeration()
{
    // Each row's kind is compared with its position. If the Hex and Text rows were swapped, index
    // 1 would hold Text where DocumentKind(1) is Hex, and the result would be false.
    for (std::size_t i = 0; i < std::size(kDocumentKinds); ++i)
        if (kDocumentKinds[i].kind != DocumentKind(i))
            return false;
    return true;
}
// Rows in the wrong order stop the build here; otherwise lookups by index would quietly return
// another kind's row.
static_assert(rowsFollowTheEnumeration(), "one row per kind, in the order of DocumentKind");

} // namespace

std::span<const DocumentKindRow> documentKinds()
{
    // Static storage: the span, and references to its rows, stay valid for the whole run.
    return kDocumentKinds;
}

const DocumentKindRow& documentKindRow(DocumentKind kind)
{
    // As an unsigned number a negative value becomes very large, so the one comparison below
    // catches values on both sides of the range.
    const auto index = std::size_t(kind);
    // A value outside the enumeration is taken as text, the kind that shows any file.
    return index < std::size(kDocumentKinds) ? kDocumentKinds[index]
                                             : kDocumentKinds[std::size_t(DocumentKind::Text)];
}

QString className(DocumentKind kind)
{
    // Unlike documentKindRow(), a value outside the enumeration is not taken as text here but
    // gives an empty name.
    const auto index = std::size_t(kind);
    return index < std::size(kDocumentKinds) ? QLatin1String(kDocumentKinds[index].className)
                                             : QString();
}

bool kindFromClassName(const QString& name, DocumentKind* kind)
{
    // The kind is written only on a match, so after false the caller's variable still holds what
    // it held before; "ASM" matches "asm" and sets Asm. The pointer is not tested and must not be
    // null.
    for (const DocumentKindRow& row : kDocumentKinds) {
        if (name.compare(QLatin1String(row.className), Qt::CaseInsensitive) == 0) {
            *kind = row.kind;
            return true;
        }
    }
    return false;
}
