/*
 * Sorts a file by its name alone, without opening it: the path is cut to the file name, which is
 * then searched for each table text in turn, ignoring case.
 */
#include <core/documents/documentpaths.h>
#include <core/project/browserfilekind.h>

namespace {
struct KindRow {
    const char* text;
    BrowserFileKind kind;
};
// Row order matters when a name holds two of the texts: "run.bat.txt" is Editable because ".txt"
// stands before ".bat".
constexpr KindRow kKinds[] = {
    {".txt", BrowserFileKind::Editable},
    {".doc", BrowserFileKind::Editable},
    {".ini", BrowserFileKind::Editable},
    {".me", BrowserFileKind::Editable},
    {".asm", BrowserFileKind::Editable},
    {".src", BrowserFileKind::Editable},
    {".zph", BrowserFileKind::Editable},
    {".cvl", BrowserFileKind::Editable},
    {".bat", BrowserFileKind::Runnable},
    {".exe", BrowserFileKind::Runnable},
};
} // namespace

BrowserFileKind browserFileKind(const QString& path)
{
    const QString name = fileNameOfPath(path);
    for (const KindRow& row : kKinds)
        if (name.contains(QLatin1String(row.text), Qt::CaseInsensitive))
            return row.kind;
    // Names that match no row end up here, including those without a dot.
    return BrowserFileKind::Binary;
}
