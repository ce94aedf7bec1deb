/*
 * Supplies native-style full paths as tooltips and passes other requests to QFileSystemModel.
 */
#include <QDir>
#include <app/project/filebrowsermodel.h>

QVariant FileBrowserModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole && index.isValid())
        return QDir::toNativeSeparators(filePath(index));
    return QFileSystemModel::data(index, role);
}
