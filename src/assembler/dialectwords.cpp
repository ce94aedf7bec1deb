/*
 * Finds which other assembler's dialect a directive belongs to, by a linear search of a fixed
 * table that pairs each word with one dialect. It holds no state and changes nothing, so it can be
 * asked at any time.
 */
#include "dialectwords.h"

namespace zasm {

namespace {

struct WordRow {
    // Stored in small letters and with its leading period where it has one: ".db" is found, "db"
    // is not.
    const char* word;
    Dialect dialect;
};

// Directives that only LWASM's, asm6809's or a09's sources use.
constexpr WordRow kWords[] = {
    {"macro", Dialect::Lwasm},
    {"endm", Dialect::Lwasm},
    {"struct", Dialect::Lwasm},
    {"endstruct", Dialect::Lwasm},
    {"ends", Dialect::Lwasm},
    {"ifp1", Dialect::Lwasm},
    {"ifp2", Dialect::Lwasm},
    {"ifeq", Dialect::Lwasm},
    {"ifne", Dialect::Lwasm},
    {"ifgt", Dialect::Lwasm},
    {"ifge", Dialect::Lwasm},
    {"iflt", Dialect::Lwasm},
    {"ifle", Dialect::Lwasm},
    {"ifpragma", Dialect::Lwasm},
    {"use", Dialect::Lwasm},
    {"incl", Dialect::Lwasm},
    {"fqb", Dialect::Lwasm},
    {"zmd", Dialect::Lwasm},
    {"zmq", Dialect::Lwasm},
    {"rmd", Dialect::Lwasm},
    {"rmw", Dialect::Lwasm},
    {"rmq", Dialect::Lwasm},
    {"bsz", Dialect::Lwasm},
    {"fill", Dialect::Lwasm},
    {"align", Dialect::Lwasm},
    {"reorg", Dialect::Lwasm},
    {"fcz", Dialect::Lwasm},
    {"warning", Dialect::Lwasm},
    {"error", Dialect::Lwasm},
    {".db", Dialect::Lwasm},
    {".dw", Dialect::Lwasm},
    {".byte", Dialect::Lwasm},
    {".word", Dialect::Lwasm},
    {".quad", Dialect::Lwasm},
    {".4byte", Dialect::Lwasm},
    {".ascii", Dialect::Lwasm},
    {".asciz", Dialect::Lwasm},
    {".ascis", Dialect::Lwasm},
    {".str", Dialect::Lwasm},
    {".strz", Dialect::Lwasm},
    {".strs", Dialect::Lwasm},
    {".blkb", Dialect::Lwasm},
    {".ds", Dialect::Lwasm},
    {".rs", Dialect::Lwasm},
    {"section", Dialect::Lwasm},
    {"endsection", Dialect::Lwasm},
    {"export", Dialect::Asm6809},
    {"code", Dialect::Asm6809},
    {"data", Dialect::Asm6809},
};

} // namespace

// The comparison is exact, so a word still holding capitals finds nothing.
std::optional<Dialect> dialectOfDirective(std::string_view lowered, Dialect current)
{
    // Rows of the dialect in force are passed over, since naming it would tell the user nothing
    // new: "macro" gives Lwasm under Zasm09, but no answer under Lwasm.
    for (const WordRow& row : kWords)
        if (lowered == row.word && row.dialect != current)
            return row.dialect;
    return std::nullopt;
}

} // namespace zasm
