#include "platform/switch.h"

#include <QPainter>
#include <QPainterPath>

Switch::Switch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(naturalWidth, naturalHeight);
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
    m_scale = qBound<qreal>(0.1, scale, 1.0);
    update();
}

void Switch::nextCheckState()
{
    QAbstractButton::nextCheckState();
    emit valueChanged(isChecked());
}

void Switch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(isEnabled() ? m_onTint : m_onTint.lighter(140));
    } else {
        painter.setPen(QPen(QColor(229, 229, 234), 1.5));
        painter.setBrush(Qt::white);
    }
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 3;
    const qreal x = isChecked() ? track.right() - knob - 1.5 : track.left() + 1.5;
    const QRectF knobRect(x, track.top() + 1.5, knob, knob);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knobRect);
}
