#pragma once

#include <QPointF>
#include <QSizeF>

class QWidget;

// Frame accessors for any view, in points of its parent's coordinates. Each setter changes one thing and keeps every
// other frame value: setting right or bottom moves the view, setting a centre moves it through its centre. A null
// view reads as 0 and ignores setters.
namespace ViewFrame {

qreal left(const QWidget *view);
void setLeft(QWidget *view, qreal left);
qreal top(const QWidget *view);
void setTop(QWidget *view, qreal top);
qreal right(const QWidget *view);     // x + width
void setRight(QWidget *view, qreal right);
qreal bottom(const QWidget *view);    // y + height
void setBottom(QWidget *view, qreal bottom);
qreal width(const QWidget *view);
void setWidth(QWidget *view, qreal width);
qreal height(const QWidget *view);
void setHeight(QWidget *view, qreal height);
qreal centerX(const QWidget *view);
void setCenterX(QWidget *view, qreal centerX);
qreal centerY(const QWidget *view);
void setCenterY(QWidget *view, qreal centerY);

// The same under the other names screens use.
inline qreal x(const QWidget *view) { return left(view); }
inline void setX(QWidget *view, qreal x) { setLeft(view, x); }
inline qreal y(const QWidget *view) { return top(view); }
inline void setY(QWidget *view, qreal y) { setTop(view, y); }
QSizeF size(const QWidget *view);
void setSize(QWidget *view, QSizeF size);
QPointF origin(const QWidget *view);
void setOrigin(QWidget *view, QPointF origin);

} // namespace ViewFrame
