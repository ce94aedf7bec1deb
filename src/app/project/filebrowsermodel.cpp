/*
 * Answers tooltips for valid indexes itself and passes everything else to the base model.
 */
#include "project/filebrowsermodel.h"
#include <QDir>

QVariant FileBrowserModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole && index.isValid())
        return QDir::toNativeSeparators(filePath(index));
    return QFileSystemModel::data(index, role);
}
