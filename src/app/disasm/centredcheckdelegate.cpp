/*
 * Paints a cell in two passes, first the item without its own indicator and then the indicator
 * alone in the middle. A toggle goes straight to the model through setData(), so the delegate
 * keeps no state of its own.
 */
#include <app/disasm/centredcheckdelegate.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

void CentredCheckDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The style would place the indicator at the side with the text next to it. Without both, this
    // pass draws just the background, the selection and the focus.
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid())
        return;
    QStyleOptionViewItem check = option;
    const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth, &check, option.widget),
        style->pixelMetric(QStyle::PM_IndicatorHeight, &check, option.widget));
    // A box 13 pixels wide in a cell whose centre is x = 50 starts at 50 - 6 + 1 = 45.
    check.rect = QRect(QPoint(option.rect.center().x() - box.width() / 2 + 1,
                           option.rect.center().y() - box.height() / 2 + 1),
        box);
    // The first pass has already shown the focus, so the indicator is drawn without it.
    check.state = option.state & ~QStyle::State_HasFocus;
    check.state |= state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, option.widget);
}

bool CentredCheckDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
    const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid())
        return false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
            return false;
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        return true; // a double click is two toggles, not an edit
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
    } else {
        // A mouse press ends here as unhandled, so the toggle waits for the release.
        return false;
    }
    // A partly checked cell counts as not checked and becomes checked.
    const int next = state.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    return model->setData(index, next, Qt::CheckStateRole);
}
