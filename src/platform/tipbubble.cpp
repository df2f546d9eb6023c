/*
 * Places and draws a pointing bubble. showText() and showWidget() record the content and hand over
 * to present(), which measures the content, picks a side with room, lays out the box and the arrow
 * tip in the window's coordinates, and sizes a TipBubbleView to hold both. The view is made on the
 * first show, sits in the target's window, and reads its look from its owner's fields when it
 * paints. While the bubble is shown, an application-wide event filter watches mouse buttons and
 * the target's Hide event; hide() removes the filter again. m_showCount tells one showing from the
 * next for a hide queued on a release.
 */
#include "platform/tipbubble.h"

#include "platform/fonts.h"
#include "platform/window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
// How far, in points, a release may land from its press and still count as a tap on the bubble.
constexpr int kTapSlop = 10;
// The narrowest wrap width a text is measured at, however little room the window or the side
// leaves.
constexpr int kMinTextWidth = 40;
} // namespace

// The bubble on screen: a rounded box with the arrow on one side, and the text or the owner's widget inside.
class TipBubbleView : public QWidget
{
public:
    // Made without a parent; present() places it in the target's window.
    explicit TipBubbleView(TipBubble *owner)
        : m_owner(owner)
    {
        setObjectName(QStringLiteral("tipBubble"));
        // Nothing fills the widget behind the shape, so the rounded corners and the space around
        // the arrow show what lies beneath.
        setAttribute(Qt::WA_NoSystemBackground);
    }

    // Set by present() before each show; side decides on which edge of the box the arrow sits.
    TipBubble::Direction side = TipBubble::Direction::Down;
    QRect box;          // the rounded box, in the view's coordinates
    QRect contentRect;  // inside the box
    QPoint tip;         // the arrow's tip, in the view's coordinates
    QString text;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QSize arrow = m_owner->m_arrowSize;
        const qreal half = arrow.width() / 2.0;
        QPolygonF triangle;
        switch (side) {
        case TipBubble::Direction::Up:   // the bubble is above: the arrow hangs from its bottom edge
            // The base runs half a point inside the box's edge (QRectF(box) ends at bottom() + 1),
            // so the triangle overlaps the box and the union below joins them without a seam.
            triangle << QPointF(tip.x() - half, box.bottom() + 0.5) << QPointF(tip) << QPointF(tip.x() + half, box.bottom() + 0.5);
            break;
        case TipBubble::Direction::Left:
            triangle << QPointF(box.right() + 0.5, tip.y() - half) << QPointF(tip) << QPointF(box.right() + 0.5, tip.y() + half);
            break;
        case TipBubble::Direction::Right:
            triangle << QPointF(box.left() + 0.5, tip.y() - half) << QPointF(tip) << QPointF(box.left() + 0.5, tip.y() + half);
            break;
        case TipBubble::Direction::Down:
        // present() never stores Auto; it shares the Down case so that the switch covers every
        // value.
        case TipBubble::Direction::Auto:
            triangle << QPointF(tip.x() - half, box.top() + 0.5) << QPointF(tip) << QPointF(tip.x() + half, box.top() + 0.5);
            break;
        }
        QPainterPath shape;
        shape.addRoundedRect(QRectF(box), m_owner->m_cornerRadius, m_owner->m_cornerRadius);
        QPainterPath pointer;
        pointer.addPolygon(triangle);
        pointer.closeSubpath();
        // Uniting the two paths gives one outline, so the hairline runs around the arrow and not
        // across its base.
        shape = shape.united(pointer);
        // A hairline a shade darker than the bubble keeps a light bubble apart from a light screen.
        p.setPen(QPen(QColor(0, 0, 0, 28), 1));
        p.setBrush(m_owner->m_bubbleColor);
        p.drawPath(shape);
        if (!text.isEmpty()) {
            p.setPen(m_owner->m_textColor);
            p.setFont(m_owner->m_font);
            // The text is laid from the top of contentRect, which present() sized to the measured
            // text; only the horizontal alignment is the owner's.
            p.drawText(contentRect, int(m_owner->m_alignment | Qt::AlignTop) | Qt::TextWordWrap, text);
        }
    }

private:
    TipBubble *m_owner;
};

TipBubble::TipBubble(QObject *parent)
    : QObject(parent)
    , m_font(Fonts::system(14))
{
}

// The view is parented to the target's window, not to this object, so it is deleted here; the
// QPointer is null if the window already took it down.
TipBubble::~TipBubble()
{
    if (m_filtering)
        qApp->removeEventFilter(this);
    delete m_view.data();
}

void TipBubble::showText(const QString &text, QWidget *view, Direction direction, int maxWidth, const QRect &rect)
{
    // With no view there is nothing to point at, and nothing changes, not even the text.
    if (!view)
        return;
    m_text = text;
    if (m_content)
        m_content->hide();
    // An invalid content size tells present() to measure m_text. The widget of an earlier
    // showWidget() stays the bubble's child, only hidden.
    present(view, direction, rect, QSize(), qMax(1, maxWidth));
}

void TipBubble::showWidget(QWidget *content, QWidget *view, Direction direction, const QRect &rect)
{
    if (!view || !content)
        return;
    if (m_content && m_content != content)
        m_content->hide();
    m_text.clear();
    m_content = content;
    // WA_Resized tells that the owner set a size. An unset size hint is (-1, -1); expandedTo()
    // turns it into a valid 1 × 1, so that present() places a widget rather than measuring text.
    const QSize size = content->testAttribute(Qt::WA_Resized) ? content->size() : content->sizeHint();
    present(view, direction, rect, size.expandedTo(QSize(1, 1)), 0);
}

void TipBubble::present(QWidget *view, Direction direction, const QRect &rect, const QSize &contentSize, int maxWidth)
{
    QWidget *window = view->window();
    // Example: a 320 × 480 window with edgeMargin 6 gives an area from (6, 6) to (313, 473), 308
    // points wide.
    const QRect area = window->rect().adjusted(m_edgeMargin, m_edgeMargin, -m_edgeMargin, -m_edgeMargin);
    QRect target = rect.isEmpty() ? view->rect() : rect;
    // From here on, target, area, box and tip are all in the window's coordinates.
    target.moveTopLeft(view->mapTo(window, target.topLeft()));

    // Padding plus each edge inset, floored at 0, so a negative inset never pulls the box inside
    // its content.
    const QMargins inner(qMax(0, m_padding + m_edgeInsets.left()), qMax(0, m_padding + m_edgeInsets.top()),
                         qMax(0, m_padding + m_edgeInsets.right()), qMax(0, m_padding + m_edgeInsets.bottom()));
    const QFontMetrics metrics(m_font);
    const int textFlags = int(m_alignment) | Qt::TextWordWrap;
    auto measure = [&](int width) {
        // maxWidth counts the whole bubble. With maxWidth 200, padding 6 and the 308-point area
        // above, the text wraps at 200 − 12 = 188 points. The height of 100000 only leaves the
        // text free to grow downward.
        const int textWidth = qMax(kMinTextWidth, qMin(width, area.width()) - inner.left() - inner.right());
        return metrics.boundingRect(QRect(0, 0, textWidth, 100000), textFlags, m_text).size();
    };
    const bool showsWidget = contentSize.isValid();
    QSize content = showsWidget ? contentSize : measure(maxWidth);
    auto boxSize = [&] { return content.grownBy(inner); };

    const int reach = m_offset + m_arrowSize.height();   // from the view's edge to the box
    auto room = [&](Direction d) {
        switch (d) {
        // Each case gives the free points between the box's near edge and the area's edge on that
        // side. Example for Down: target bottom 399, reach 8 and area bottom 473 give 474 − 408 =
        // 66.
        case Direction::Up: return target.top() - reach - area.top();
        case Direction::Left: return target.left() - reach - area.left();
        case Direction::Right: return area.right() + 1 - (target.right() + 1 + reach);
        default: return area.bottom() + 1 - (target.bottom() + 1 + reach);
        }
    };
    auto opposite = [](Direction d) {
        switch (d) {
        case Direction::Up: return Direction::Down;
        case Direction::Left: return Direction::Right;
        case Direction::Right: return Direction::Left;
        default: return Direction::Up;
        }
    };
    auto fits = [&](Direction d) {
        const bool vertical = d == Direction::Up || d == Direction::Down;
        return room(d) >= (vertical ? boxSize().height() : boxSize().width());
    };
    // Auto starts from Down. A side that does not fit gives way to the opposite one when that
    // fits, or else when it has more room, so a bubble that fits nowhere goes where it is cut
    // least.
    Direction side = direction == Direction::Auto ? Direction::Down : direction;
    if (!fits(side)) {
        if (fits(opposite(side)) || room(opposite(side)) > room(side))
            side = opposite(side);
    }
    // Beside the view, a text narrows to the room there is.
    if ((side == Direction::Left || side == Direction::Right) && !showsWidget && !fits(side))
        content = measure(qMax(0, room(side)));

    const QSize size = boxSize();
    QRect box(QPoint(0, 0), size);
    QPoint tip;
    // Keeps the box inside area along the edge it runs beside. When the box is wider or taller
    // than area, qMax pins it to area's left or top instead of inverting the bounds.
    auto clampX = [&](int x) { return qBound(area.left(), x, qMax(area.left(), area.right() + 1 - size.width())); };
    auto clampY = [&](int y) { return qBound(area.top(), y, qMax(area.top(), area.bottom() + 1 - size.height())); };
    const QPoint centre(target.left() + target.width() / 2, target.top() + target.height() / 2);
    // The tip sits m_offset points from the view's edge, and the box a further arrow height beyond
    // it.
    switch (side) {
    case Direction::Up:
        tip = QPoint(centre.x(), target.top() - m_offset);
        box.moveTo(clampX(centre.x() - size.width() / 2), tip.y() - m_arrowSize.height() - size.height());
        break;
    case Direction::Left:
        tip = QPoint(target.left() - m_offset, centre.y());
        box.moveTo(tip.x() - m_arrowSize.height() - size.width(), clampY(centre.y() - size.height() / 2));
        break;
    case Direction::Right:
        tip = QPoint(target.right() + 1 + m_offset, centre.y());
        box.moveTo(tip.x() + m_arrowSize.height(), clampY(centre.y() - size.height() / 2));
        break;
    default:
        tip = QPoint(centre.x(), target.bottom() + 1 + m_offset);
        box.moveTo(clampX(centre.x() - size.width() / 2), tip.y() + m_arrowSize.height());
        break;
    }
    // The arrow stays on the straight part of the box's edge, even when the view sits near a corner of the window.
    const int inset = m_cornerRadius + m_arrowSize.width() / 2;
    // With the default radius 4 and arrow width 8, the tip stays at least 8 points from each end
    // of the edge. A box too short for that pins the tip at box.left() + inset (or top).
    if (side == Direction::Up || side == Direction::Down)
        tip.setX(qBound(box.left() + inset, tip.x(), qMax(box.left() + inset, box.right() + 1 - inset)));
    else
        tip.setY(qBound(box.top() + inset, tip.y(), qMax(box.top() + inset, box.bottom() + 1 - inset)));

    // The frame covers the box and the tip's pixel, so the arrow, which lies outside the box, is
    // inside the widget; box and tip then move into the view's own coordinates.
    const QRect frame = box.united(QRect(tip, QSize(1, 1)));
    if (!m_view) {
        m_view = new TipBubbleView(this);
    }
    TipBubbleView *bubble = m_view;
    bubble->side = side;
    bubble->box = box.translated(-frame.topLeft());
    bubble->tip = tip - frame.topLeft();
    bubble->contentRect = bubble->box.marginsRemoved(inner);
    bubble->text = m_text;
    bubble->setAccessibleName(m_text);
    // A shown widget is reparented into the bubble and fills contentRect.
    if (showsWidget && m_content) {
        m_content->setParent(bubble);
        m_content->setGeometry(bubble->contentRect);
        m_content->show();
    }
    // An AppWindow takes the bubble through addOverlay(); any other window becomes its parent
    // directly. Either happens only while the bubble's parent is not yet the window.
    if (auto *appWindow = qobject_cast<AppWindow *>(window); appWindow && bubble->parentWidget() != window)
        appWindow->addOverlay(bubble);
    else if (bubble->parentWidget() != window)
        bubble->setParent(window);
    bubble->setGeometry(frame);
    bubble->show();
    // Puts the bubble above the window's other children, which it has to cover.
    bubble->raise();
    bubble->update();

    // Deleting the view pointed at closes the bubble. The connection is redone only when the
    // target changes, so one view never holds two.
    if (m_target != view) {
        disconnect(m_targetGone);
        m_targetGone = connect(view, &QObject::destroyed, this, &TipBubble::hide);
    }
    m_target = view;
    m_shownDirection = side;
    m_arrowTip = tip;
    m_pressInside = false;
    // Each show counts, so that a hide queued by a tap on an earlier showing can tell it is stale.
    ++m_showCount;
    // Installed once while shown; hide() and the destructor remove it.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    emit shown();
}

void TipBubble::hide()
{
    // The filter goes even when the view is already hidden; dismissed() is emitted only when a
    // shown bubble actually hides.
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    m_pressInside = false;
    if (!m_view || m_view->isHidden())
        return;
    m_view->hide();
    emit dismissed();
}

bool TipBubble::isVisible() const
{
    return m_view && !m_view->isHidden();
}

QWidget *TipBubble::bubbleView() const
{
    return m_view;
}

QPoint TipBubble::arrowTip() const
{
    return m_arrowTip;
}

bool TipBubble::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide && watched == m_target.data()) {
        // The view pointed at is no longer shown: its screen has gone, or another covers it.
        hide();
        return false;
    }
    // Every path returns false, so the widgets under a tap always get it too.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    // Mouse events reach the filter once per widget they travel through; only widgets matter, and acting twice on the
    // same press changes nothing.
    if (!widgetReceiving(watched) || !isVisible())
        return false;
    const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
    // The test covers the view's whole rectangle, the arrow's area included.
    const bool inside = m_view->rect().contains(m_view->mapFromGlobal(global).toPoint());
    if (type == QEvent::MouseButtonRelease) {
        // A release counts only after a press inside. The flag is cleared at once, so the further
        // deliveries of the same release do nothing.
        if (!m_pressInside)
            return false;
        m_pressInside = false;
        // A release farther than kTapSlop from its press is a drag or a scroll, and it keeps the
        // bubble open.
        if (inside && m_dismissOnTap && QLineF(m_pressGlobal, global).length() <= kTapSlop) {
            // Closed once the release has done its work inside (a row chosen in a list the bubble carries).
            QPointer<TipBubbleView> shownView = m_view;
            const quint64 showing = m_showCount;
            QMetaObject::invokeMethod(
                this,
                [this, shownView, showing] {
                    // Skipped when the bubble was reshown or replaced in the meantime, for example
                    // by the handler that the release reached.
                    if (shownView == m_view && showing == m_showCount)
                        hide();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
    // A double click inside also counts as a press.
    if (inside) {
        m_pressInside = true;
        m_pressGlobal = global;
        return false;
    }
    m_pressInside = false;
    if (!m_dismissOnTapOutside)
        return false;
    if (m_target && m_target->isVisible() && m_target->rect().contains(m_target->mapFromGlobal(global).toPoint()))
        return false;   // the view's own tap decides, so that a tap on it can toggle the bubble
    hide();
    return false;
}
