/*
 * Draws and drives the on/off switch, a checkable button. A tap goes through nextCheckState, which
 * emits valueChanged, while setOn changes state with signals blocked. setScale changes the fixed
 * size and recentres the switch in its parent, and paintEvent scales the border width and knob
 * inset with m_scale.
 */
#include "platform/switch.h"

#include <QPainter>
#include <QPainterPath>

Switch::Switch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(sizeHint());
}

QSize Switch::sizeHint() const
{
    // Natural size times the scale, rounded: at 0.8 it is 41 by 25.
    return QSize(qRound(naturalWidth * m_scale), qRound(naturalHeight * m_scale));
}

void Switch::setOn(bool on, bool animated)
{
    Q_UNUSED(animated);
    const QSignalBlocker blocker(this);
    setChecked(on);
    update();
}

void Switch::setOnTintColor(const QColor &color)
{
    m_onTint = color;
    update();
}

void Switch::setScale(qreal scale)
{
    // Zero or negative scales are ignored.
    if (scale <= 0)
        return;
    // The centre is read before resizing so the switch shrinks about it; a switch without a parent
    // is not moved.
    const QPoint centre = geometry().center();
    m_scale = scale;
    setFixedSize(sizeHint());
    if (parentWidget())
        move(centre - QPoint(width() / 2, height() / 2));
    update();
}

void Switch::nextCheckState()
{
    // Reached on a click but not through setChecked, so only taps emit.
    QAbstractButton::nextCheckState();
    emit valueChanged(isChecked());
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the border inside the widget. At scale 1 the track is 30 high, so
    // the knob is 30 - 4 = 26.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    QPainterPath path;
    path.addRoundedRect(track, radius, radius);
    if (isChecked()) {
        p.fillPath(path, isEnabled() ? m_onTint : m_onTint.lighter(130));
    } else {
        p.fillPath(path, Qt::white);
        p.setPen(QPen(QColor(229, 229, 234), 1.5 * m_scale));
        p.drawPath(path);
    }
    const qreal inset = 2 * m_scale;
    const qreal knob = track.height() - 2 * inset;
    const qreal x = isChecked() ? track.right() - inset - knob : track.left() + inset;
    const QRectF knobRect(x, track.top() + inset, knob, knob);
    p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(knobRect);
}
