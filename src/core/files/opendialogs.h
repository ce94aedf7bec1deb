#pragma once
#include <QList>
#include <QString>
#include <core/documents/documentkind.h>

// One entry of a dialog's file type list: the text shown and the pattern it
// stands for.
struct FileFilter {
    QString description;
    QString pattern;

    bool operator==(const FileFilter&) const = default;
};

// The filters of the dialog that opens a file as the kind, in the order the
// dialog lists them; the first is selected.
QList<FileFilter> openFilters(DocumentKind kind);
