/*
 * Widens a grid cell's hit area: when the inherited hit test finds nothing, a visible button of
 * the content view that contains the point still takes the touch.
 */
#include "frame/QORCollectionViewCell.h"

#include <QAbstractButton>

QORCollectionViewCell::QORCollectionViewCell(QWidget *parent)
    : CollectionViewCell(parent)
{
}

QWidget *QORCollectionViewCell::hitTest(QPointF point)
{
    if (QWidget *inherited = CollectionViewCell::hitTest(point))
        return inherited;
    const QPointF inContent = contentView()->mapFromParent(point);
    const QObjectList children = contentView()->children();
    // Reverse order tests the last-added child, the topmost, first.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto *button = qobject_cast<QAbstractButton *>(*it);
        if (button && button->isVisible() && QRectF(button->geometry()).contains(inContent))
            return button;
    }
    return nullptr;
}
