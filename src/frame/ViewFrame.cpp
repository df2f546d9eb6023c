/*
 * Reads and sets single frame values of a widget through move() and resize(), keeping the rest as
 * they are. Getters read the widget's integer geometry. Setters round their value to whole points
 * with points() and compute the new position or size from it. A null widget reads as 0 and setters
 * leave it alone.
 */
#include "frame/ViewFrame.h"

#include <QWidget>

namespace ViewFrame {

namespace {

int points(qreal value)
{
    // qRound rounds halves away from zero: 34.5 becomes 35.
    return qRound(value);
}

} // namespace

qreal left(const QWidget *view)
{
    return view ? view->x() : 0;
}

void setLeft(QWidget *view, qreal left)
{
    if (view)
        view->move(points(left), view->y());
}

qreal top(const QWidget *view)
{
    return view ? view->y() : 0;
}

void setTop(QWidget *view, qreal top)
{
    if (view)
        view->move(view->x(), points(top));
}

qreal right(const QWidget *view)
{
    return view ? view->x() + view->width() : 0;
}

void setRight(QWidget *view, qreal right)
{
    // The width stays and the left edge moves: a right of 100.4 with a width of 30 puts x at 70.
    if (view)
        view->move(points(right) - view->width(), view->y());
}

qreal bottom(const QWidget *view)
{
    return view ? view->y() + view->height() : 0;
}

void setBottom(QWidget *view, qreal bottom)
{
    if (view)
        view->move(view->x(), points(bottom) - view->height());
}

qreal width(const QWidget *view)
{
    return view ? view->width() : 0;
}

void setWidth(QWidget *view, qreal width)
{
    // A negative width is clamped to 0.
    if (view)
        view->resize(std::max(points(width), 0), view->height());
}

qreal height(const QWidget *view)
{
    return view ? view->height() : 0;
}

void setHeight(QWidget *view, qreal height)
{
    if (view)
        view->resize(view->width(), std::max(points(height), 0));
}

qreal centerX(const QWidget *view)
{
    return view ? view->x() + view->width() / 2.0 : 0;
}

void setCenterX(QWidget *view, qreal centerX)
{
    // Rounding happens after half the width is taken off: a centre of 50 with a width of 31 gives
    // 34.5, so x becomes 35.
    if (view)
        view->move(points(centerX - view->width() / 2.0), view->y());
}

qreal centerY(const QWidget *view)
{
    return view ? view->y() + view->height() / 2.0 : 0;
}

void setCenterY(QWidget *view, qreal centerY)
{
    if (view)
        view->move(view->x(), points(centerY - view->height() / 2.0));
}

QSizeF size(const QWidget *view)
{
    return view ? QSizeF(view->size()) : QSizeF();
}

void setSize(QWidget *view, QSizeF size)
{
    if (view)
        view->resize(std::max(points(size.width()), 0), std::max(points(size.height()), 0));
}

QPointF origin(const QWidget *view)
{
    return view ? QPointF(view->pos()) : QPointF();
}

void setOrigin(QWidget *view, QPointF origin)
{
    if (view)
        view->move(points(origin.x()), points(origin.y()));
}

} // namespace ViewFrame
