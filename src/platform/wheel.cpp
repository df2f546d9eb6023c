/*
 * Draws a drum picker of one or more columns and builds a 12-hour time picker on it. Each column
 * of ValueWheel keeps its rows, a selected row and a fractional position; presses, drags, the
 * mouse wheel and keys move the position, and eased motions driven by Clock's repeating ticks
 * carry it to a target row, where settle snaps it and sets the selection. Only moves made by the
 * person emit rowSettled; selectRow from code does not. Painting projects the rows onto a cylinder
 * around the middle band. TimeWheel keeps a UTC time and a fixed offset, shows it on three columns
 * and rebuilds it from them whenever the person settles one.
 */
#include "platform/wheel.h"

#include "platform/clock.h"
#include "platform/fonts.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimeZone>
#include <QWheelEvent>
#include <QtMath>

namespace {
// About sixty ticks a second.
constexpr int kTickMs = 16;
// Pixels a press may move vertically and still count as a tap.
constexpr int kTapSlop = 6;
// Only finger samples from the last 100 ms set the fling speed, so a pause before release leaves
// little speed.
constexpr int kVelocityWindowMs = 100;
constexpr qreal kGlideMs = 300;         // how far a flick carries: its speed times this
constexpr int kSelectMs = 300;          // a turn by code
constexpr int kWheelStepMs = 200;       // one notch of the mouse wheel
constexpr qreal kRubber = 0.35;         // past the ends the wheel follows the finger this much
constexpr qreal kMaxOvershoot = 1.5;    // rows

// Cubic ease-out, fast at first and slow at the end: halfway through the time, t = 0.5, it is
// 0.875 of the way.
qreal easeOut(qreal t)
{
    const qreal u = 1 - t;
    return 1 - u * u * u;
}
} // namespace

// --- ValueWheel ----------------------------------------------------------------------------------------------------

ValueWheel::ValueWheel(QWidget *parent)
    : QWidget(parent)
    , m_components(1)
    , m_rowFont(Fonts::system(21))
{
    Adjustable::install();
    setObjectName(QStringLiteral("valueWheel"));
    setAccessibleName(QStringLiteral("选择器"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

ValueWheel::~ValueWheel()
{
    // Cancels each column's scheduled tick, whose callback refers to this wheel.
    for (int c = 0; c < m_components.size(); ++c)
        stopMotion(c);
}

void ValueWheel::setNumberOfComponents(int count)
{
    // At least one column always stays; columns cut off have their motion cancelled first, and the
    // focused and pressed column are brought within the new count.
    count = qMax(1, count);
    while (m_components.size() > count) {
        stopMotion(int(m_components.size()) - 1);
        m_components.removeLast();
    }
    while (m_components.size() < count)
        m_components.append(Component());
    m_focusComponent = qMin(m_focusComponent, count - 1);
    if (m_pressComponent >= count)
        m_pressComponent = -1;
    valueDidChange();
}

QStringList ValueWheel::rows(int component) const
{
    return component >= 0 && component < m_components.size() ? m_components[component].rows : QStringList();
}

int ValueWheel::numberOfRows(int component) const
{
    return int(rows(component).size());
}

void ValueWheel::setRows(const QStringList &rows, int component)
{
    if (component < 0 || component >= m_components.size())
        return;
    stopMotion(component);
    if (m_pressComponent == component)
        m_pressComponent = -1;
    Component &c = m_components[component];
    c.rows = rows;
    const int last = int(rows.size()) - 1;
    // The selection keeps its index where it still fits: with row 40 selected and 12 new rows it
    // becomes 11; with no rows it is -1 and the position 0.
    c.selected = last < 0 ? -1 : qBound(0, c.selected, last);
    c.position = qMax(0, c.selected);
    // A partial notch of the mouse wheel left over from the old rows is dropped.
    c.wheelDelta = 0;
    valueDidChange();
}

void ValueWheel::setComponentWidth(int component, int width)
{
    if (component < 0 || component >= m_components.size())
        return;
    m_components[component].fixedWidth = qMax(0, width);
    update();
}

int ValueWheel::selectedRow(int component) const
{
    return component >= 0 && component < m_components.size() ? m_components[component].selected : -1;
}

QString ValueWheel::selectedText(int component) const
{
    return rows(component).value(selectedRow(component));
}

void ValueWheel::selectRow(int row, int component, bool animated)
{
    if (component < 0 || component >= m_components.size() || m_components[component].rows.isEmpty())
        return;
    Component &c = m_components[component];
    row = qBound(0, row, int(c.rows.size()) - 1);
    if (m_pressComponent == component)
        m_pressComponent = -1;   // the code takes the wheel out of the finger's hold
    c.selected = row;
    const int ms = animated ? Animations::duration(kSelectMs) : 0;
    // With no animation time, or with the drum already on the row, it jumps there; adding 1 to
    // both sides keeps the fuzzy comparison working for row 0.
    if (ms > 0 && !qFuzzyCompare(c.position + 1, row + 1)) {
        // byPerson is false, so reaching the row emits no rowSettled.
        startMotion(component, row, ms, false);
    } else {
        stopMotion(component);
        c.position = row;
    }
    valueDidChange();
}

bool ValueWheel::isMoving(int component) const
{
    if (component < 0 || component >= m_components.size())
        return false;
    // A press alone is not moving; only a drag past the tap slop is.
    return m_components[component].motion.handle != 0 || (m_pressComponent == component && m_dragging);
}

void ValueWheel::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void ValueWheel::setRowFont(const QFont &font)
{
    m_rowFont = font;
    update();
}

QSize ValueWheel::sizeHint() const
{
    return QSize(320, standardHeight);
}

QSize ValueWheel::minimumSizeHint() const
{
    return QSize(60, rowHeight * 3);
}

QString ValueWheel::accessibleValue() const
{
    QStringList texts;
    for (int c = 0; c < m_components.size(); ++c)
        if (m_components[c].selected >= 0)
            texts.append(selectedText(c));
    return texts.join(QLatin1Char(' '));
}

void ValueWheel::valueDidChange()
{
    update();
    QAccessibleValueChangeEvent event(this, accessibleValue());
    QAccessible::updateAccessibility(&event);
}

// Geometry ---------------------------------------------------------------------------------------------------------

QList<QRect> ValueWheel::componentRects() const
{
    const int count = int(m_components.size());
    // Fixed widths come first and the columns of width 0 share what is left, a last shared column
    // also taking the remainder: 100 pixels over three shared columns give 33, 33 and 34. With
    // every width fixed the columns are centred: 90+64+64 in 320 pixels start at x 51.
    int fixed = 0;
    int shared = 0;
    for (const Component &c : m_components) {
        fixed += c.fixedWidth;
        if (c.fixedWidth == 0)
            ++shared;
    }
    const int rest = qMax(0, width() - fixed);
    int x = shared == 0 ? qMax(0, (width() - fixed) / 2) : 0;
    QList<QRect> rects;
    for (int i = 0; i < count; ++i) {
        const Component &c = m_components[i];
        int w = c.fixedWidth;
        if (w == 0)
            w = rest / shared + (i == count - 1 ? rest % shared : 0);
        rects.append(QRect(x, 0, w, height()));
        x += w;
    }
    return rects;
}

int ValueWheel::componentAt(const QPoint &pos) const
{
    const QList<QRect> rects = componentRects();
    int nearest = 0;
    int best = INT_MAX;
    for (int i = 0; i < rects.size(); ++i) {
        // Only the x coordinate counts; a press left or right of centred columns goes to the
        // column with the nearest edge.
        if (rects[i].contains(pos.x(), rects[i].top()))
            return i;
        const int distance = qMin(qAbs(pos.x() - rects[i].left()), qAbs(pos.x() - rects[i].right()));
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

// The rows sit on a drum seen from the front: the radius makes the middle row exactly rowHeight tall, and rows shrink
// and fade as they turn away.
qreal ValueWheel::radius() const
{
    // Half the height less a margin of 4, but never less than one row.
    return qMax<qreal>(rowHeight, height() / 2.0 - 4);
}

qreal ValueWheel::rowAngle() const
{
    // The angle one row takes on the drum, in radians: its arc length over the radius.
    return rowHeight / radius();
}

int ValueWheel::rowAt(int component, qreal y) const
{
    const Component &c = m_components[component];
    // Inverts the projection y = centre + radius·sin(angle): the offset from the centre, clamped
    // to a quarter turn either way, becomes an angle and then a count of rows from the current
    // position.
    const qreal s = qBound<qreal>(-1, (y - height() / 2.0) / radius(), 1);
    return qRound(c.position + qAsin(s) / rowAngle());
}

// Motion ------------------------------------------------------------------------------------------------------------

void ValueWheel::startMotion(int component, qreal to, int durationMs, bool byPerson)
{
    Component &c = m_components[component];
    stopMotion(component);
    c.motion.from = c.position;
    c.motion.to = to;
    c.motion.startMs = Clock::nowMs();
    // At least 1 ms, so tick never divides by zero.
    c.motion.durationMs = qMax(1, durationMs);
    c.motion.byPerson = byPerson;
    // Any earlier motion of this column was cancelled above, so a column has at most one tick
    // scheduled.
    c.motion.handle = Clock::scheduleRepeating(kTickMs, this, [this, component] { tick(component); });
}

void ValueWheel::stopMotion(int component)
{
    if (component < 0 || component >= m_components.size())
        return;
    Motion &m = m_components[component].motion;
    if (m.handle)
        Clock::cancel(m.handle);
    m.handle = 0;
}

void ValueWheel::tick(int component)
{
    if (component >= m_components.size())
        return;
    Component &c = m_components[component];
    // t runs from 0 at the start to 1 at the planned end; a tick at or after the end snaps instead
    // of easing.
    const qreal t = qreal(Clock::nowMs() - c.motion.startMs) / c.motion.durationMs;
    if (t >= 1) {
        const bool byPerson = c.motion.byPerson;
        stopMotion(component);
        // stopMotion clears only the handle, so the target is still read here.
        settle(component, qRound(c.motion.to), byPerson);
        return;
    }
    // qMax keeps a clock reading from before the start from easing backwards.
    c.position = c.motion.from + (c.motion.to - c.motion.from) * easeOut(qMax<qreal>(0, t));
    update();
}

void ValueWheel::settle(int component, int row, bool byPerson)
{
    Component &c = m_components[component];
    // Without rows there is nothing to snap to, and no signal is sent.
    if (c.rows.isEmpty())
        return;
    row = qBound(0, row, int(c.rows.size()) - 1);
    c.position = row;
    const bool changed = c.selected != row;
    c.selected = row;
    if (changed)
        valueDidChange();
    else
        update();
    // For the person's moves rowSettled goes out even when the row did not change, so listeners
    // compare values themselves.
    if (byPerson)
        emit rowSettled(row, component);
}

void ValueWheel::personSelect(int component, int row)
{
    if (component < 0 || component >= m_components.size() || m_components[component].rows.isEmpty())
        return;
    Component &c = m_components[component];
    row = qBound(0, row, int(c.rows.size()) - 1);
    // Up on row 0 clamps to the same row and ends here, as does any press past an end while the
    // drum is still.
    if (row == c.selected && c.motion.handle == 0)
        return;
    stopMotion(component);
    // Jumps without animation and counts as the person's choice.
    settle(component, row, true);
}

// Touch -------------------------------------------------------------------------------------------------------------

void ValueWheel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const int component = componentAt(event->position().toPoint());
    Component &c = m_components[component];
    m_focusComponent = component;
    m_pressComponent = component;
    m_pressPos = event->position();
    m_dragging = false;
    // A finger on a gliding wheel stops it where it is.
    m_pressStoppedMotion = c.motion.handle != 0;
    stopMotion(component);
    // Remembering whether a glide was stopped lets a release without a drag finish it on the
    // nearest row instead of treating it as a tap; the drag is measured from this position.
    m_pressPosition = c.position;
    m_samples = {{Clock::nowMs(), event->position().y()}};
    event->accept();
}

void ValueWheel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressComponent < 0)
        return;
    Component &c = m_components[m_pressComponent];
    const QPointF pos = event->position();
    // Moves within the tap slop leave the press a tap; once past it, the press stays a drag until
    // release.
    if (!m_dragging && qAbs(pos.y() - m_pressPos.y()) <= kTapSlop)
        return;
    m_dragging = true;
    const qreal last = qMax(0, int(c.rows.size()) - 1);
    // Moving the finger down lowers the position, bringing earlier rows into the band.
    qreal raw = m_pressPosition - (pos.y() - m_pressPos.y()) / rowHeight;
    // Past either end the drum follows at 35% and at most 1.5 rows: 2 rows too far shows as 0.7, 5
    // rows too far as 1.5.
    if (raw < 0)
        raw = -qMin(kMaxOvershoot, -raw * kRubber);
    else if (raw > last)
        raw = last + qMin(kMaxOvershoot, (raw - last) * kRubber);
    c.position = raw;
    const qint64 now = Clock::nowMs();
    m_samples.append({now, pos.y()});
    // At least two samples stay, so a speed can still be computed after a slow drag.
    while (m_samples.size() > 2 && now - m_samples.first().ms > kVelocityWindowMs)
        m_samples.removeFirst();
    update();
}

void ValueWheel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressComponent < 0 || event->button() != Qt::LeftButton)
        return;
    const int component = m_pressComponent;
    m_pressComponent = -1;
    Component &c = m_components[component];
    if (c.rows.isEmpty()) {
        c.position = 0;
        update();
        return;
    }
    const int last = int(c.rows.size()) - 1;
    if (!m_dragging) {
        // A tap: on a row off the band the wheel turns to that row; on the band it only finishes a stopped glide.
        const int tapped = qBound(0, rowAt(component, event->position().y()), last);
        if (m_pressStoppedMotion)
            startMotion(component, qBound(0, qRound(c.position), last), kWheelStepMs, true);
        else if (tapped != c.selected)
            startMotion(component, tapped, kSelectMs, true);
        return;
    }
    m_dragging = false;
    // The finger's speed over its last moments carries the wheel on.
    qreal velocity = 0;   // rows per millisecond, along the rows
    const qint64 now = Clock::nowMs();
    m_samples.append({now, event->position().y()});
    while (m_samples.size() > 2 && now - m_samples.first().ms > kVelocityWindowMs)
        m_samples.removeFirst();
    const Sample &first = m_samples.first();
    const Sample &lastSample = m_samples.last();
    if (lastSample.ms > first.ms)
        velocity = -(lastSample.y - first.y) / rowHeight / qreal(lastSample.ms - first.ms);
    // Clamped to the rows, so a fling past an end, or a rubber-banded overshoot, comes back to the
    // first or last row.
    const int target = qBound(0, qRound(c.position + velocity * kGlideMs), last);
    const qreal distance = qAbs(target - c.position);
    if (distance < 0.001) {
        settle(component, target, true);
        return;
    }
    // Longer trips take longer but less than in proportion: 1 row takes 320 ms, 4 rows 460 ms.
    startMotion(component, target, int(180 + 140 * qSqrt(distance)), true);
}

void ValueWheel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a quick pair: a press of its own unless the first is still held.
    if (m_pressComponent >= 0)
        event->accept();
    else
        mousePressEvent(event);
}

void ValueWheel::wheelEvent(QWheelEvent *event)
{
    const int component = componentAt(event->position().toPoint());
    Component &c = m_components[component];
    if (c.rows.isEmpty() || m_pressComponent >= 0) {
        event->ignore();
        return;
    }
    // Deltas add up until a notch of 120 units, so a device sending 60 and then 60 turns one row
    // on the second event; the rest is kept for later.
    c.wheelDelta += event->angleDelta().y();
    const int steps = c.wheelDelta / 120;
    if (steps == 0) {
        event->accept();
        return;
    }
    c.wheelDelta -= steps * 120;
    // Turning on while the wheel still moves goes on from where that move was heading.
    const int from = c.motion.handle && c.motion.byPerson ? qRound(c.motion.to) : c.selected;
    // Rolling away from the user gives a positive delta and turns towards earlier rows.
    const int target = qBound(0, from - steps, int(c.rows.size()) - 1);
    // A running motion is restarted even when its target stays, so it ends within the short step
    // time as the person's move.
    if (target != from || c.motion.handle)
        startMotion(component, target, kWheelStepMs, true);
    event->accept();
}

void ValueWheel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        personSelect(m_focusComponent, selectedRow(m_focusComponent) - 1);
        break;
    case Qt::Key_Down:
        personSelect(m_focusComponent, selectedRow(m_focusComponent) + 1);
        break;
    case Qt::Key_Left:
        // Left and Right move the keyboard focus between columns, stopping at the first and last.
        m_focusComponent = qMax(0, m_focusComponent - 1);
        break;
    case Qt::Key_Right:
        m_focusComponent = qMin(int(m_components.size()) - 1, m_focusComponent + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Painting ----------------------------------------------------------------------------------------------------------

void ValueWheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal centreY = height() / 2.0;
    const QRectF band(0, centreY - rowHeight / 2.0, width(), rowHeight);
    const qreal r = radius();
    const qreal angle = rowAngle();
    // How many rows fit on either side of the middle within a quarter turn: with a row angle of
    // 0.4 radians, 3.
    const int reach = int(qFloor((M_PI / 2) / angle));
    const QList<QRect> rects = componentRects();
    // The rows off the band a little smaller; the row font may be sized in pixels (the system fonts are) or points.
    QFont sideFont = m_rowFont;
    if (m_rowFont.pixelSize() > 0)
        sideFont.setPixelSize(qMax(1, qRound(m_rowFont.pixelSize() * 0.92)));
    else if (m_rowFont.pointSizeF() > 0)
        sideFont.setPointSizeF(m_rowFont.pointSizeF() * 0.92);

    for (int i = 0; i < m_components.size(); ++i) {
        const Component &c = m_components[i];
        const QRect column = rects[i];
        if (c.rows.isEmpty() || column.width() <= 0)
            continue;
        // Only rows within that reach of the position are drawn.
        const int first = qMax(0, int(qFloor(c.position)) - reach);
        const int lastRow = qMin(int(c.rows.size()) - 1, int(qCeil(c.position)) + reach);
        const QFontMetrics metrics(m_rowFont);
        const int textWidth = qMax(0, column.width() - 16);
        // Two passes: the rows as they turn past the band in grey, and inside the band in full colour.
        for (int pass = 0; pass < 2; ++pass) {
            p.save();
            QRegion clip(column);
            // The first pass draws only outside the band and the second only inside it, so a row
            // crossing the band's edge changes colour and size exactly at the line.
            clip = pass == 0 ? clip.subtracted(QRegion(band.toAlignedRect())) : clip.intersected(band.toAlignedRect());
            p.setClipRegion(clip);
            p.setFont(pass == 0 ? sideFont : m_rowFont);
            p.setPen(pass == 0 ? m_sideTextColor : m_textColor);
            for (int row = first; row <= lastRow; ++row) {
                const qreal theta = (row - c.position) * angle;
                if (qAbs(theta) >= M_PI / 2)
                    continue;
                const qreal y = centreY + r * qSin(theta);
                // A row's height shrinks with the cosine of its angle, as a face turned away does;
                // outside the band its opacity falls too, from 1 at the centre to 0.35 at a
                // quarter turn.
                const qreal squeeze = qCos(theta);
                p.save();
                p.translate(column.center().x() + 0.5, y);
                p.scale(1, squeeze);
                if (pass == 0)
                    p.setOpacity(0.35 + 0.65 * squeeze);
                // Text is cut with an ellipsis to the column width less 16 pixels.
                const QString text = metrics.elidedText(c.rows[row], Qt::ElideRight, textWidth);
                p.drawText(QRectF(-textWidth / 2.0, -rowHeight / 2.0, textWidth, rowHeight), Qt::AlignCenter, text);
                p.restore();
            }
            p.restore();
        }
    }
    // The band's hairlines.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(m_lineColor, 1));
    p.drawLine(QPointF(0, band.top()), QPointF(width(), band.top()));
    p.drawLine(QPointF(0, band.bottom()), QPointF(width(), band.bottom()));
}

// --- TimeWheel -----------------------------------------------------------------------------------------------------

namespace {
// Column indices of the time picker.
enum TimeComponent { Meridiem = 0, Hour = 1, Minute = 2 };
}

TimeWheel::TimeWheel(QWidget *parent)
    : QWidget(parent)
    , m_wheel(new ValueWheel(this))
{
    setObjectName(QStringLiteral("timeWheel"));
    // The locale supplies the texts of the morning and afternoon rows.
    setLocale(QLocale(QLocale::Chinese, QLocale::China));
    m_wheel->setAccessibleName(QStringLiteral("时间"));
    m_wheel->setNumberOfComponents(3);
    m_wheel->setComponentWidth(Meridiem, 90);
    m_wheel->setComponentWidth(Hour, 64);
    m_wheel->setComponentWidth(Minute, 64);
    setFocusProxy(m_wheel);
    fillRows();
    connect(m_wheel, &ValueWheel::rowSettled, this, &TimeWheel::wheelSettled);
    // An invalid date and time shows the current time.
    setDateTime(QDateTime());
}

void TimeWheel::fillRows()
{
    const QLocale language = locale();
    m_wheel->setRows({language.amText(), language.pmText()}, Meridiem);
    // Hour rows begin with "12", so a row's index is the hour modulo 12: 0 and 12 o'clock land on
    // row 0, 5 and 17 on row 5.
    QStringList hours{QStringLiteral("12")};
    for (int h = 1; h < 12; ++h)
        hours.append(QString::number(h));
    m_wheel->setRows(hours, Hour);
    QStringList minutes;
    for (int m = 0; m < 60; ++m)
        minutes.append(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    m_wheel->setRows(minutes, Minute);
}

void TimeWheel::setDateTime(const QDateTime &dateTime, bool animated)
{
    // Kept in UTC; the offset applies only when showing and reading the columns.
    m_dateTime = (dateTime.isValid() ? dateTime : Clock::currentDateTime()).toUTC();
    showDateTime(animated);
}

void TimeWheel::setUtcOffset(int seconds)
{
    // Limited to ±14 hours (±50400 seconds); the shown time is updated at once, without animation.
    m_offsetSeconds = qBound(-14 * 3600, seconds, 14 * 3600);
    showDateTime(false);
}

void TimeWheel::showDateTime(bool animated)
{
    // A fixed offset from UTC, never the machine's zone.
    const QTime time = m_dateTime.toOffsetFromUtc(m_offsetSeconds).time();
    // 15:07 at the offset shows as the afternoon row, hour row 3 and minute row 7.
    m_wheel->selectRow(time.hour() >= 12 ? 1 : 0, Meridiem, animated);
    m_wheel->selectRow(time.hour() % 12, Hour, animated);
    m_wheel->selectRow(time.minute(), Minute, animated);
}

void TimeWheel::wheelSettled()
{
    // The afternoon row adds 12: row "12" gives 12 in the afternoon and 0, midnight, in the
    // morning.
    const int hour = m_wheel->selectedRow(Hour) + (m_wheel->selectedRow(Meridiem) == 1 ? 12 : 0);
    // The day as seen at the offset is kept; turning the columns changes only the time within that
    // day.
    const QDate day = m_dateTime.toOffsetFromUtc(m_offsetSeconds).date();
    const QDateTime chosen = QDateTime(day, QTime(hour, m_wheel->selectedRow(Minute)), QTimeZone(m_offsetSeconds)).toUTC();
    // rowSettled also comes when a row did not change, so an unchanged time sends no signal.
    if (chosen == m_dateTime)
        return;
    m_dateTime = chosen;
    emit dateTimeChanged(m_dateTime);
}

QSize TimeWheel::sizeHint() const
{
    return m_wheel->sizeHint();
}

void TimeWheel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The morning and afternoon texts come from the new locale; the columns are then set to the
    // stored time again.
    if (event->type() == QEvent::LocaleChange && m_wheel) {
        fillRows();
        showDateTime(false);
    }
}

void TimeWheel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_wheel->setGeometry(rect());
}

int ValueWheel::adjustableValue() const
{
    // The value is the focused column's selected row, ranging from 0 to the last row.
    return selectedRow(m_focusComponent);
}

int ValueWheel::adjustableMaximum() const
{
    return numberOfRows(m_focusComponent) - 1;
}

void ValueWheel::adjust(int row)
{
    // Goes through personSelect, so an adjustment counts as the person's and emits rowSettled.
    personSelect(m_focusComponent, row);
}
