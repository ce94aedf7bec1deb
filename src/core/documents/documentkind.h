#pragma once
#include <QString>

// The kinds of document window. The class names are what project files and
// the commands use; they compare without regard to case.
enum class DocumentKind { Asm, Hex, Text, Dasm, Readout, Disk };

QString className(DocumentKind kind);
// False for a name that is no document class.
bool kindFromClassName(const QString& name, DocumentKind* kind);
