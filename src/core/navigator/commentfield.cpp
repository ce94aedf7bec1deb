/*
 * Turns the fields reported by the assembler's own line splitter into a single offset, by pointer
 * distance from the start of the line.
 */
#include "commentfield.h"

#include "sourcesymbols.h"

#include <assembler/sourceline.h>

size_t commentFieldStart(std::string_view line)
{
    const zasm::SourceLine fields = zasm::splitSourceLine(line);
    if (fields.comment)
        return 0;
    const auto offsetOf = [&](std::string_view part) { return size_t(part.data() - line.data()); };
    if (fields.word.empty()) {
        // A label alone, or followed by what the assembler reads as a comment.
        size_t first = fields.label.empty() ? 0 : offsetOf(fields.label) + fields.label.size();
        if (first < line.size() && line[first] == ':')
            ++first;
        return first;
    }
    if (fields.rest.empty())
        return line.size();
    if (fields.operand.empty() || takesNoOperand(fields.word))
        return offsetOf(fields.rest);
    // In " lda #5 note" the operand starts at 5 and is 2 long, which gives 7.
    return offsetOf(fields.operand) + fields.operand.size();
}
