#pragma once
#include <QFileSystemModel>

// The file browser's view of the file system: each entry's tooltip is its
// full path in the program's separators, so that a name cut off by the
// panel's edge can still be read whole.
class FileBrowserModel : public QFileSystemModel {
    Q_OBJECT
public:
    using QFileSystemModel::QFileSystemModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
