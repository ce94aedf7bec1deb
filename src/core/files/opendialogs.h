#pragma once
#include "documents/documentkind.h"
#include <QList>
#include <QString>

// The three open dialogs of the File and Project menus.
enum class OpenDialog { Source, Text, Binary, Disassembly, DiskImage };

// One entry of a dialog's file type list: the text shown and the pattern it
// stands for.
struct FileFilter {
    QString description;
    QString pattern;

    bool operator==(const FileFilter&) const = default;
};

// The filters in the order the dialog lists them; the first is selected.
QList<FileFilter> openFilters(OpenDialog dialog);

// The kind of window a file chosen in the dialog opens in.
DocumentKind kindOpenedBy(OpenDialog dialog);
