#pragma once
#include <QStyledItemDelegate>

// Draws a cell's check box in the middle of the cell, as the grid's CODE
// column shows it, and toggles it by a click anywhere in the cell or by Space.
class CentredCheckDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
};
