#include "documents/documentkind.h"

namespace {
struct KindName {
    DocumentKind kind;
    const char* name;
};
constexpr KindName kKindNames[] = {
    {DocumentKind::Asm, "asm"},
    {DocumentKind::Hex, "hex"},
    {DocumentKind::Text, "text"},
    {DocumentKind::Dasm, "dasm"},
    {DocumentKind::Readout, "readout"},
    {DocumentKind::Disk, "disk"},
};
} // namespace

QString className(DocumentKind kind)
{
    for (const KindName& row : kKindNames)
        if (row.kind == kind)
            return QLatin1String(row.name);
    return {};
}

bool kindFromClassName(const QString& name, DocumentKind* kind)
{
    for (const KindName& row : kKindNames) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            *kind = row.kind;
            return true;
        }
    }
    return false;
}
