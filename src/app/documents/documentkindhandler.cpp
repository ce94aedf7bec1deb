#include "documents/documentkindhandler.h"
#include "documents/asmkindhandler.h"
#include "documents/gridkindhandler.h"
#include "documents/hexkindhandler.h"
#include "documents/readoutkindhandler.h"
#include "documents/textkindhandler.h"

const DocumentKindHandler& documentKindHandler(DocumentKind kind)
{
    static const AsmKindHandler asmKind;
    static const TextKindHandler textKind;
    static const ReadoutKindHandler readoutKind;
    static const HexKindHandler hexKind;
    // The disassembler window: an empty grid until its own handler takes this line.
    static const GridKindHandler dasmKind(DocumentKind::Dasm);
    static const DocumentKindHandler* const kHandlers[] = {
        &asmKind, &textKind, &readoutKind, &hexKind, &dasmKind};
    for (const DocumentKindHandler* handler : kHandlers)
        if (handler->kind() == kind)
            return *handler;
    // Every kind is registered above; an unknown value is shown as source.
    return asmKind;
}
