#pragma once
#include <QString>
#include <core/documents/documentkind.h>

// A caption ending in ")" names no file yet, such as a new component placed
// in the project folder as "(untitled)", and neither does one without a folder
// ("untitled.asm" after a cancelled name): saving it asks for a name first,
// even when a file of that name exists.
bool needsSaveAs(const QString& caption);

// The tab text of a document just saved under `chosenPath`: its file name,
// after "* " when the document is a project component.
QString savedTabText(const QString& chosenPath, bool isComponent);

// What Save As proposes for a document: its caption, except that a new
// component's "(untitled)" becomes "untitled" with the kind's extension
// (".asm", ".txt", ".bin"): taken as it stands, "(untitled)" would be a
// file without an extension that every later save asks about again.
QString proposedSaveAsPath(const QString& caption, DocumentKind kind);

// Whether a chosen path names the placeholder "(untitled)" itself.
bool isUntitledPlaceholder(const QString& path);

// Whether two paths name one file: the same path once made absolute and
// clean, or, when both exist, the same file reached through links. False
// when either is empty.
bool isSameFile(const QString& first, const QString& second);
