#pragma once
#include <QString>

// What a double-click in the file browser does with a file, decided from its
// name: the first of the table's texts found anywhere in the name decides.
enum class BrowserFileKind { Editable, Runnable, Binary };

BrowserFileKind browserFileKind(const QString& path);
