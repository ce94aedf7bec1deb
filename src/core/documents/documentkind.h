#pragma once
#include <QString>
#include <core/shell/commandids.h>
#include <span>

// The kinds of document window. The class names are what project files and
// the commands use; they compare without regard to case.
//
// A new kind is an enumerator here and its row in kDocumentKinds
// (documentkind.cpp), in the same order, plus its handler in the app.
enum class DocumentKind { Asm, Hex, Text, Dasm, Readout, Disk };

// One entry of an open dialog's file type list: the text shown and the
// pattern it stands for.
struct KindFilter {
    const char* description;
    const char* pattern;
};

// Everything the core knows of a kind, in one row: how files name it, how a
// new one is named and saved, how one is opened and which menu commands make
// or open one.
struct DocumentKindRow {
    DocumentKind kind;
    // As project and recovery files name the kind.
    const char* className;
    // What a new document's name ends in ("untitled.asm") and what Save As
    // gives a new component's "(untitled)".
    const char* saveExtension;
    // The open dialog's file types, the first one selected; empty where no
    // dialog opens the kind.
    std::span<const KindFilter> openFilters = {};
    // The File menu's commands for a file outside the project and the
    // Project menu's for a component; Cmd::None where the kind has none.
    Cmd::Id newFile = Cmd::None;
    Cmd::Id openFile = Cmd::None;
    const char* openFileTitle = nullptr;
    Cmd::Id newComponent = Cmd::None;
    Cmd::Id openComponent = Cmd::None;
    const char* openComponentTitle = nullptr;
    // A document of the kind takes the assembler the left panel shows when
    // it is made or opened.
    bool takesAssembler = false;
    // A modified document of the kind is kept in recovery copies.
    bool recoverable = false;
};

// Every kind, in the order of the enumeration.
std::span<const DocumentKindRow> documentKinds();
const DocumentKindRow& documentKindRow(DocumentKind kind);

QString className(DocumentKind kind);
// False for a name that is no document class.
bool kindFromClassName(const QString& name, DocumentKind* kind);
