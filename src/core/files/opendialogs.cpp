#include <core/files/opendialogs.h>

QList<FileFilter> openFilters(DocumentKind kind)
{
    QList<FileFilter> filters;
    for (const KindFilter& row : documentKindRow(kind).openFilters)
        filters.append({QLatin1String(row.description), QLatin1String(row.pattern)});
    return filters;
}
