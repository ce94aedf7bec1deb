#pragma once
#include <QList>
#include <core/documents/documentkind.h>

// The tab text of a new document, and the name a new component gets in the
// project folder until it is saved under a name of its own.
inline constexpr const char* kUntitledName = "(untitled)";

// A command of the File or Project menu that makes a new document. The
// commands are the kinds' own (documentkind.h), read from their rows.
struct NewDocumentCommand {
    int command;
    QString caption; // the provisional caption, e.g. "untitled.asm"
    DocumentKind kind;
    bool isComponent = false;
    bool readsLeftPanel = false; // source documents take the current assembler
    bool movesIntoProject = false; // placed in the project folder as "(untitled)"
};

// A command of the File or Project menu that opens a file through a dialog.
struct OpenFileCommand {
    int command;
    DocumentKind kind; // the dialog's filters are the kind's, the file opens as one
    QString title; // the dialog's title
    bool isComponent = false; // a component is also moved into the project folder
};

// Null for a command that is not of the kind.
const NewDocumentCommand* newDocumentCommand(int command);
const OpenFileCommand* openFileCommand(int command);

// The File menu's commands first, then the Project menu's, each in the kinds' order.
QList<int> newDocumentCommands();
QList<int> openFileCommands();
// The Project menu's new and open commands: they need an open project.
QList<int> componentCommands();
