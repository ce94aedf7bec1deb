/*
 * Maps a document kind to the one shared handler object that serves it, by asking each registered
 * handler for its kind.
 */
#include <app/documents/asmkindhandler.h>
#include <app/documents/dasmkindhandler.h>
#include <app/documents/diskkindhandler.h>
#include <app/documents/documentkindhandler.h>
#include <app/documents/hexkindhandler.h>
#include <app/documents/readoutkindhandler.h>
#include <app/documents/textkindhandler.h>

const DocumentKindHandler& documentKindHandler(DocumentKind kind)
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const AsmKindHandler asmKind;
    static const TextKindHandler textKind;
    static const ReadoutKindHandler readoutKind;
    static const HexKindHandler hexKind;
    static const DasmKindHandler dasmKind;
    static const DiskKindHandler diskKind;
    // A new handler needs an entry here as well as its static object, or the search misses it and
    // source handling is returned.
    static const DocumentKindHandler* const kHandlers[] = {
        &asmKind, &textKind, &readoutKind, &hexKind, &dasmKind, &diskKind};
    for (const DocumentKindHandler* handler : kHandlers)
        if (handler->kind() == kind)
            return *handler;
    // Every kind is registered above; an unknown value is shown as source.
    return asmKind;
}
