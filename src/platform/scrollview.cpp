#include "platform/scrollview.h"

#include "platform/clock.h"
#include "platform/keylayers.h"
#include "platform/textfield.h"
#include "platform/window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QPointer>
#include <QVariant>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Content sizes and offsets are reals and may run past what a widget can take (a strip of thousands of full-width
// pages); the content widget gets the nearest size and position it can have, and its children beyond that are
// cut off.
int widgetExtent(qreal length)
{
    return int(std::clamp<qreal>(std::ceil(length), 0, QWIDGETSIZE_MAX));
}

int widgetPosition(qreal offset)
{
    return int(std::clamp<qreal>(std::round(-offset), -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

constexpr qreal kDragSlop = 10;          // points the finger moves before a press becomes a drag
constexpr int kTickMs = 16;              // one frame of motion
constexpr int kVelocityWindowMs = 100;   // the part of a drag that decides the release velocity
constexpr int kSnapMs = 300;             // a page snap or a bounce back
constexpr int kAnimationMs = 300;        // setContentOffset(..., true)
constexpr qreal kPageFlickVelocity = 0.3; // points per ms past which a release turns the page
constexpr qreal kRubberBand = 0.5;       // how far the content follows the finger past its edges

qreal clampTo(qreal v, qreal lo, qreal hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

qreal easeOutCubic(qreal u)
{
    const qreal r = 1 - u;
    return 1 - r * r * r;
}

// Where the scroll view moves to show rect (content coordinates): its own offset when the rect shows already. Along
// each axis what shows starts past the inset before it and ends before the inset after it, where a bar floats over
// the content; a rect longer than what shows shows from its start. A pager never rests between two pages: it turns to
// the page that holds the rect whole.
QPointF offsetShowing(const ScrollView *scroll, const QRectF &rect)
{
    const bool paging = scroll->isPagingEnabled();
    auto along = [paging](qreal offset, qreal start, qreal end, qreal viewLength, qreal insetBefore, qreal insetAfter,
                          qreal lo, qreal hi) {
        const qreal shownFrom = offset + insetBefore;
        const qreal shownLength = std::max<qreal>(0, viewLength - insetBefore - insetAfter);
        qreal target = offset;
        if (start < shownFrom)
            target = start - insetBefore;
        else if (end > shownFrom + shownLength)
            target = std::min(start, end - shownLength) - insetBefore;
        else
            return offset;
        if (paging && viewLength > 0) {
            const qreal page = std::floor(start / viewLength) * viewLength;
            if (end <= page + viewLength)
                target = page;
        }
        return clampTo(target, lo, std::max(lo, hi));
    };
    const QPointF offset = scroll->contentOffset(), lo = scroll->minimumContentOffset(),
                  hi = scroll->maximumContentOffset();
    const EdgeInsets inset = scroll->appliedContentInset();
    return {along(offset.x(), rect.left(), rect.right(), scroll->width(), inset.left, inset.right, lo.x(), hi.x()),
            along(offset.y(), rect.top(), rect.bottom(), scroll->height(), inset.top, inset.bottom, lo.y(), hi.y())};
}

// Routes mouse drags to scroll views. It watches the events as each window receives them from the system, once per
// event, before any widget: a press notes the scroll views under the finger; a move past the slop hands the drag
// to the innermost of them that can move that way, and from then on the window's widgets see nothing of it.
class DragRouter : public QObject
{
public:
    static DragRouter *instance()
    {
        static QPointer<DragRouter> router;
        if (!router) {
            router = new DragRouter(qApp);
            qApp->installEventFilter(router);
        }
        return router;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        auto *handle = qobject_cast<QWindow *>(watched);
        if (!handle)
            return false;
        auto *me = static_cast<QMouseEvent *>(event);
        const QPointF global = me->globalPosition();

        if (type == QEvent::MouseButtonPress) {
            if (me->button() != Qt::LeftButton || me->buttons() != Qt::LeftButton)
                return false;
            reset();
            QWidget *top = topLevelFor(handle);
            if (!top)
                return false;
            QWidget *under = top->childAt(top->mapFromGlobal(global.toPoint()));
            if (!under)
                under = top;
            m_pressTarget = under;
            m_pressGlobal = global;
            bool stoppedMotion = false;
            for (QWidget *w = under; w; w = w->parentWidget()) {
                if (auto *sv = qobject_cast<ScrollView *>(w)) {
                    m_candidates.append(sv);
                    if (sv->isMoving())
                        stoppedMotion = true;
                    sv->_touchDown();
                }
                if (w->isWindow())
                    break;
            }
            // A touch that stops a moving list only stops it: the row under it is not tapped.
            m_swallow = stoppedMotion;
            return m_swallow;
        }

        if (m_candidates.isEmpty())
            return false;

        if (type == QEvent::MouseMove) {
            if (!(me->buttons() & Qt::LeftButton))
                return false;
            if (m_active) {
                m_active->_dragTo(global);
                return true;
            }
            const QPointF d = global - m_pressGlobal;
            if (std::abs(d.x()) < kDragSlop && std::abs(d.y()) < kDragSlop)
                return m_swallow;
            const bool vertical = std::abs(d.y()) >= std::abs(d.x());
            bool stuck = false;
            for (const auto &sv : std::as_const(m_candidates)) {
                if (!sv || !(vertical ? sv->canScrollVertically() : sv->canScrollHorizontally()))
                    continue;
                if (stuckAtEdge(sv, d, vertical)) {
                    stuck = true;
                    continue;
                }
                capture(sv, global);
                return true;
            }
            // The finger drags, though nothing here can follow it: no tap on what it started on, and the moves go on
            // to whoever else watches them.
            if (stuck)
                letGo();
            return m_swallow;
        }

        // Release.
        if (me->button() != Qt::LeftButton)
            return false;
        const bool consumed = m_active || m_swallow;
        if (m_active) {
            QPointer<ScrollView> active = m_active;
            const auto candidates = m_candidates;
            reset();
            active->_endDrag(global);
            for (const auto &sv : candidates)
                if (sv && sv != active)
                    sv->_touchUp();
        } else {
            const auto candidates = m_candidates;
            reset();
            for (const auto &sv : candidates)
                if (sv)
                    sv->_touchUp();
        }
        return consumed;
    }

private:
    using QObject::QObject;

    static QWidget *topLevelFor(QWindow *handle)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == handle && w->isVisible())
                return w;
        return nullptr;
    }

    // A scroll view that does not bounce, pushed against the edge it rests at, cannot follow the finger at all: the
    // drag is left to what lies around it (an outer list, or the navigation's back swipe over pages on their first
    // page).
    static bool stuckAtEdge(const ScrollView *sv, QPointF d, bool vertical)
    {
        if (sv->bounces())
            return false;
        const qreal offset = vertical ? sv->contentOffset().y() : sv->contentOffset().x();
        const qreal lo = vertical ? sv->minimumContentOffset().y() : sv->minimumContentOffset().x();
        const qreal hi = vertical ? sv->maximumContentOffset().y() : sv->maximumContentOffset().x();
        const qreal finger = vertical ? d.y() : d.x();
        return (finger > 0 && offset <= lo + 0.5) || (finger < 0 && offset >= hi - 0.5);
    }

    void capture(ScrollView *sv, QPointF global)
    {
        m_active = sv;
        letGo();
        // The drag starts where the slop was crossed, so the content does not jump by the slop.
        sv->_beginDrag(global);
    }

    // Whatever the press went to gets its release far away from itself, so a button under the finger lets go without
    // firing; scroll views forget the press on their content. Once per press.
    void letGo()
    {
        QPointer<QWidget> target = std::exchange(m_pressTarget, nullptr);
        if (!target || m_swallow)
            return;
        for (const auto &c : std::as_const(m_candidates))
            if (c)
                c->_cancelContentTouch();
        if (!target)
            return;
        const QPointF away(-1e6, -1e6);
        QMouseEvent release(QEvent::MouseButtonRelease, away, target->mapToGlobal(away), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(target, &release);
    }

    void reset()
    {
        m_candidates.clear();
        m_active = nullptr;
        m_pressTarget = nullptr;
        m_swallow = false;
    }

    QList<QPointer<ScrollView>> m_candidates;
    QPointer<ScrollView> m_active;
    QPointer<QWidget> m_pressTarget;
    QPointF m_pressGlobal;
    bool m_swallow = false;
};

// Thin bars at the right and bottom edges while the content moves.
class ScrollIndicators : public QWidget
{
public:
    explicit ScrollIndicators(ScrollView *owner) : QWidget(owner), m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 90));
        const QSizeF content = m_owner->contentSize();
        const QPointF offset = m_owner->contentOffset();
        const qreal w = width(), h = height();
        if (m_owner->showsVerticalScrollIndicator() && content.height() > h) {
            const qreal len = std::max<qreal>(36, h * h / content.height());
            const qreal range = content.height() - h;
            const qreal pos = clampTo(offset.y() / range, 0, 1) * (h - len - 6) + 3;
            p.drawRoundedRect(QRectF(w - 5.5, pos, 2.5, len), 1.25, 1.25);
        }
        if (m_owner->showsHorizontalScrollIndicator() && content.width() > w) {
            const qreal len = std::max<qreal>(36, w * w / content.width());
            const qreal range = content.width() - w;
            const qreal pos = clampTo(offset.x() / range, 0, 1) * (w - len - 6) + 3;
            p.drawRoundedRect(QRectF(pos, h - 5.5, len, 2.5), 1.25, 1.25);
        }
    }

private:
    ScrollView *m_owner;
};

} // namespace

void ScrollView::routeDrags()
{
    DragRouter::instance();
}

QWidget *ScrollView::showWhole(QWidget *content, QWidget *parent, QPoint at, int width, int contentHeight, int room,
                               const QString &scrollerName)
{
    static const char *const kHolds = "_showsWhole";
    QWidget *holder = content->parentWidget();
    auto *scroller = holder ? qobject_cast<ScrollView *>(holder->parentWidget()) : nullptr;
    if (scroller && (scroller->contentView() != holder || !scroller->property(kHolds).toBool()))
        scroller = nullptr;
    if (contentHeight <= qMax(0, room)) {
        if (content->parentWidget() != parent)
            content->setParent(parent);
        content->setGeometry(QRect(at, QSize(width, contentHeight)));
        content->show();
        if (scroller) {
            scroller->hide();
            scroller->deleteLater();
        }
        return content;
    }
    if (!scroller) {
        scroller = new ScrollView(parent);
        scroller->setProperty(kHolds, true);
        scroller->setAttribute(Qt::WA_TranslucentBackground);
        content->setParent(scroller->contentView());
    }
    if (!scrollerName.isEmpty())
        scroller->setObjectName(scrollerName);
    content->setGeometry(0, 0, width, contentHeight);
    scroller->setContentSize(QSizeF(width, contentHeight));
    scroller->setGeometry(QRect(at, QSize(width, qMax(0, room))));
    content->show();
    scroller->show();
    return scroller;
}

namespace {

// A control that Tab or Shift+Tab moves the focus to is brought wholly into sight in every scrolling container that
// holds it, the innermost first: the person sees what a key would press. A click or a screen's own focus moves nothing.
// A key that would press the focused control while it lies out of sight (the wheel took it away) brings it back
// into sight instead of pressing it, so that what acts is what the person sees.
class FocusFollower : public QObject
{
public:
    static void install()
    {
        static QPointer<FocusFollower> follower;
        if (!follower)
            follower = new FocusFollower(qApp);
        // Installed again with each scroll view, which puts it first: it sees a key before a layer presses the
        // focused control with it.
        qApp->installEventFilter(follower);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn: {
            QWidget *widget = widgetReceiving(watched);
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (widget && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
                bringIntoSight(widget);
            return false;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return keepsPressOutOfSight(watched, static_cast<QKeyEvent *>(event));
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    static constexpr int kMostPasses = 32;

    static QRectF rectIn(ScrollView *scroll, QWidget *widget)
    {
        return QRectF(widget->mapTo(scroll->contentView(), QPoint(0, 0)), QSizeF(widget->size()));
    }

    // Calls showIn or showInArea with each scrolling container that holds the widget in what it scrolls, the innermost
    // first.
    template<typename ShowIn, typename ShowInArea>
    static void forEachContainer(QWidget *widget, ShowIn showIn, ShowInArea showInArea)
    {
        for (QWidget *up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<ScrollView *>(up)) {
                if (scroll->contentView()->isAncestorOf(widget))
                    showIn(scroll);
            } else if (auto *area = qobject_cast<QScrollArea *>(up)) {
                if (area->widget() && area->widget()->isAncestorOf(widget))
                    showInArea(area);
            }
        }
    }

    static void bringIntoSight(QWidget *widget)
    {
        QPointer<QWidget> alive(widget);
        forEachContainer(
            widget,
            [&alive](ScrollView *scroll) {
                if (!alive)
                    return;
                // A pager glides to the page, and tells those who follow its pages that it came to rest there.
                if (scroll->isPagingEnabled()) {
                    scroll->scrollRectToVisible(rectIn(scroll, alive), true);
                    return;
                }
                // A list lays out what comes into view as it comes (a row of estimated height takes its real one),
                // which moves what lies beyond it, a table's footer among them: the control is looked at again
                // until it shows where it stays.
                for (int pass = 0; pass < kMostPasses && alive; ++pass) {
                    const QPointF target = offsetShowing(scroll, rectIn(scroll, alive));
                    if (target == scroll->contentOffset())
                        return;
                    scroll->setContentOffset(target, false);
                }
            },
            [&alive](QScrollArea *area) {
                if (alive)
                    area->ensureWidgetVisible(alive, 0, 0);
            });
    }

    static bool isInSight(QWidget *widget)
    {
        bool shows = true;
        forEachContainer(
            widget,
            [&](ScrollView *scroll) {
                const QRectF at = rectIn(scroll, widget);
                shows = shows && offsetShowing(scroll, at) == scroll->contentOffset();
            },
            [&](QScrollArea *area) {
                const QRect at(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
                const QRect shown = area->viewport()->rect();
                shows = shows && (shown.contains(at) || at.intersected(shown) == shown);
            });
        return shows;
    }

    static bool pressesTheFocus(int key)
    {
        switch (key) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Select:
            return true;
        default:
            return false;
        }
    }

    bool keepsPressOutOfSight(QObject *watched, QKeyEvent *key)
    {
        // The rest of a key kept back (its repeats while held, its release) is kept back with it; a new press starts
        // afresh, should that release have gone elsewhere.
        if (key->type() == QEvent::KeyPress && !key->isAutoRepeat())
            m_kept = 0;
        if (m_kept && key->key() == m_kept) {
            if (key->type() == QEvent::KeyRelease && !key->isAutoRepeat())
                m_kept = 0;
            return true;
        }
        if (key->type() != QEvent::KeyPress || key->isAutoRepeat() || !pressesTheFocus(key->key())
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QWidget *widget = widgetReceiving(watched);
        if (!widget || widget != QApplication::focusWidget() || isTextInput(widget) || ScreenChanges::isChanging()
            || KeyLayers::isHeldAway(widget) || isInSight(widget))
            return false;
        bringIntoSight(widget);
        m_kept = key->key();
        return true;
    }

    int m_kept = 0;
};

} // namespace

ScrollView::ScrollView(QWidget *parent) : QWidget(parent)
{
    DragRouter::instance();
    FocusFollower::install();
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("scrollContent"));
    m_indicators = new ScrollIndicators(this);
    m_indicators->raise();
}

ScrollView::~ScrollView()
{
    Clock::cancel(m_tickHandle);
    Clock::cancel(m_indicatorHideHandle);
}

QPointF ScrollView::minimumContentOffset() const
{
    return {-m_inset.left, -m_inset.top};
}

QPointF ScrollView::maximumContentOffset() const
{
    const QPointF lo = minimumContentOffset();
    return {std::max(lo.x(), m_contentSize.width() + m_inset.right - width()),
            std::max(lo.y(), m_contentSize.height() + m_inset.bottom - height())};
}

QPointF ScrollView::_clamped(QPointF offset) const
{
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    return {clampTo(offset.x(), lo.x(), hi.x()), clampTo(offset.y(), lo.y(), hi.y())};
}

bool ScrollView::canScrollVertically() const
{
    return m_scrollEnabled
           && (m_alwaysBounceVertical || m_contentSize.height() + m_inset.top + m_inset.bottom > height());
}

bool ScrollView::canScrollHorizontally() const
{
    return m_scrollEnabled
           && (m_alwaysBounceHorizontal || m_contentSize.width() + m_inset.left + m_inset.right > width());
}

void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    if (!enabled && m_dragging)
        _endDrag(m_lastDragPos);
}

void ScrollView::setDecelerationRate(qreal rate)
{
    // A rate of 1 or more would glide for ever (and not a number at all would poison the offsets).
    m_decelerationRate = rate > 0 ? std::min<qreal>(rate, 0.999) : 0;
}

void ScrollView::setContentOffset(QPointF offset, bool animated)
{
    stopMotion();
    if (animated && !Animations::isInstant()) {
        _startMotion(Motion::Animating, offset, kAnimationMs);
        return;
    }
    _applyOffset(offset);
    if (animated) {
        emit didEndScrollingAnimation();
        if (m_delegate)
            m_delegate->scrollViewDidEndScrollingAnimation(this);
    }
}

void ScrollView::setContentSize(QSizeF size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    m_content->resize(widgetExtent(std::max<qreal>(size.width(), width())),
                      widgetExtent(std::max<qreal>(size.height(), height())));
    emit contentSizeChanged();
    layoutContent();
    // Content that shrank under an offset at rest (a footer or rows laid out again smaller) would leave the list past
    // its end: it comes back to the end, as a list never rests beyond it. A finger or a running motion keeps the
    // offset, and lets the bounce bring it back.
    if (!m_tracking && !m_dragging && !isMoving() && !m_zooming) {
        const QPointF rest = _clamped(m_offset);
        if (rest.y() < m_offset.y() || rest.x() < m_offset.x())
            _applyOffset(QPointF(std::min(rest.x(), m_offset.x()), std::min(rest.y(), m_offset.y())));
    }
    _updateIndicators();
}

void ScrollView::setContentInset(const EdgeInsets &inset)
{
    if (inset == m_inset)
        return;
    m_inset = inset;
    emit contentInsetChanged();
}

void ScrollView::scrollRectToVisible(const QRectF &rect, bool animated)
{
    const QPointF target = offsetShowing(this, rect);
    if (target != m_offset)
        setContentOffset(target, animated);
}

void ScrollView::_applyOffset(QPointF offset)
{
    m_offset = offset;
    m_content->move(widgetPosition(offset.x()), widgetPosition(offset.y()));
    layoutContent();
    _updateIndicators();
    emit didScroll();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

void ScrollView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_content->resize(widgetExtent(std::max<qreal>(m_contentSize.width(), width())),
                      widgetExtent(std::max<qreal>(m_contentSize.height(), height())));
    m_indicators->setGeometry(rect());
    layoutContent();
}

// --- Dragging --------------------------------------------------------------------------------------------------

void ScrollView::_touchDown()
{
    m_tracking = true;
    stopMotion();
}

void ScrollView::_touchUp()
{
    m_tracking = false;
    // A touch that stopped a bounce past the edge lets the content spring back when it lifts.
    const QPointF rest = _clamped(m_offset);
    if (!m_dragging && rest != m_offset && !isMoving())
        _startMotion(Motion::Decelerating, rest, kSnapMs);
}

void ScrollView::_cancelContentTouch()
{
    if (!m_contentPressed)
        return;
    m_contentPressed = false;
    contentTouchCancelled();
}

void ScrollView::_beginDrag(QPointF globalPos)
{
    stopMotion();
    m_tracking = true;
    m_dragging = true;
    m_lockVertical = !canScrollVertically();
    m_lockHorizontal = !canScrollHorizontally();
    m_lastDragPos = globalPos;
    m_dragStartPos = globalPos;
    m_samples = {{Clock::nowMs(), m_offset}};
    emit willBeginDragging();
    if (m_delegate)
        m_delegate->scrollViewWillBeginDragging(this);
}

void ScrollView::_dragTo(QPointF globalPos)
{
    if (!m_dragging)
        return;
    const QPointF delta = globalPos - m_lastDragPos;
    m_lastDragPos = globalPos;
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    auto follow = [this](qreal current, qreal d, qreal min, qreal max) {
        qreal next = current - d;
        const bool outside = next < min || next > max;
        if (!outside)
            return next;
        if (!m_bounces)
            return clampTo(next, min, max);
        // Past the edge the content follows the finger at half speed.
        const qreal edge = next < min ? min : max;
        const qreal inside = (current < min || current > max) ? 0 : edge - current;
        return current + inside + (-d - inside) * kRubberBand;
    };
    QPointF next = m_offset;
    if (!m_lockHorizontal)
        next.setX(follow(m_offset.x(), delta.x(), lo.x(), hi.x()));
    if (!m_lockVertical)
        next.setY(follow(m_offset.y(), delta.y(), lo.y(), hi.y()));
    const qint64 now = Clock::nowMs();
    m_samples.append({now, next});
    while (m_samples.size() > 2 && now - m_samples.first().t > kVelocityWindowMs)
        m_samples.removeFirst();
    if (next != m_offset)
        _applyOffset(next);
}

QPointF ScrollView::_pagedTarget(QPointF velocity) const
{
    const QPointF lo = minimumContentOffset(), hi = maximumContentOffset();
    auto page = [](qreal offset, qreal pageSize, qreal v, qreal min, qreal max) {
        if (pageSize <= 0)
            return clampTo(offset, min, max);
        qreal index = std::round(offset / pageSize);
        if (v > kPageFlickVelocity)
            index = std::floor(offset / pageSize) + 1;
        else if (v < -kPageFlickVelocity)
            index = std::ceil(offset / pageSize) - 1;
        return clampTo(index * pageSize, min, max);
    };
    return {page(m_offset.x(), width(), velocity.x(), lo.x(), hi.x()),
            page(m_offset.y(), height(), velocity.y(), lo.y(), hi.y())};
}

void ScrollView::_endDrag(QPointF globalPos)
{
    if (!m_dragging)
        return;
    if (globalPos != m_lastDragPos)
        _dragTo(globalPos);
    m_dragging = false;
    m_tracking = false;

    // The release velocity: the motion over the last moments of the drag; a finger that rested has none.
    QPointF velocity;
    const qint64 now = Clock::nowMs();
    if (m_samples.size() >= 2 && now - m_samples.last().t <= kVelocityWindowMs) {
        const Sample &a = m_samples.first(), &b = m_samples.last();
        if (b.t > a.t)
            velocity = (b.offset - a.offset) / qreal(b.t - a.t);
    }
    if (m_lockHorizontal)
        velocity.setX(0);
    if (m_lockVertical)
        velocity.setY(0);
    m_samples.clear();
    emit willEndDragging();

    QPointF target;
    const QPointF rest = _clamped(m_offset);
    if (m_paging) {
        target = _pagedTarget(velocity);
    } else if (rest != m_offset) {
        target = rest;   // released past an edge: back to it
    } else {
        const qreal glide = m_decelerationRate / (1 - m_decelerationRate);
        target = _clamped(m_offset + velocity * glide);
    }
    if (m_delegate)
        m_delegate->scrollViewWillEndDragging(this, velocity, &target);

    const QPointF distance = target - m_offset;
    const bool decelerate = std::abs(distance.x()) >= 0.5 || std::abs(distance.y()) >= 0.5;
    emit didEndDragging(decelerate);
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(this, decelerate);
    if (!decelerate) {
        _updateIndicators();
        return;
    }
    if (m_delegate)
        m_delegate->scrollViewWillBeginDecelerating(this);
    int duration = kSnapMs;
    if (!m_paging && rest == m_offset) {
        // Exponential slowing: the time it takes for what is left of the glide to fall under half a point.
        const qreal d = std::max(std::abs(distance.x()), std::abs(distance.y()));
        duration = int(std::log(0.5 / d) / std::log(m_decelerationRate));
        duration = std::clamp(duration, kSnapMs, 3000);
    }
    _startMotion(Motion::Decelerating, target, duration);
}

void ScrollView::mousePressEvent(QMouseEvent *event)
{
    // The second press of a quick pair comes here too (as a double click) and goes the same way.
    if (event->button() != Qt::LeftButton || !takesContentTouches()) {
        event->ignore();
        return;
    }
    m_contentPressed = true;
    contentPressed(event->position() + m_offset);
    event->accept();
}

void ScrollView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void ScrollView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_contentPressed) {
        event->ignore();
        return;
    }
    m_contentPressed = false;
    const QPointF point = event->position() + m_offset;
    if (rect().contains(event->position().toPoint()))
        contentReleased(point);
    else
        contentTouchCancelled();
    event->accept();
}

void ScrollView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    if (event->modifiers() & Qt::ControlModifier && _zoomView() && m_maxZoom > m_minZoom) {
        const qreal steps = event->angleDelta().y() / 120.0;
        zoomAt(m_zoom * std::pow(1.1, steps), event->position());
        event->accept();
        return;
    }
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 120.0 * 48;
    if (event->inverted())
        delta = -delta;
    // A wheel that reads up and down, in a view that can only move sideways, belongs to the lists that read up and
    // down: one under the pointer that let it pass at its end, one this view lies in (a banner inside a feed), or any
    // page of a view whose pages are lists. It never moves this view sideways then, not even by the pixel of a
    // trackpad's wobble, and goes on to the views around. Elsewhere a plain wheel moves the axis that can move.
    if (!canScrollVertically() && canScrollHorizontally() && delta.y() != 0
        && std::abs(delta.y()) >= std::abs(delta.x())) {
        if (!m_verticalWheelMovesSideways || _overVerticalList(event->position()) || _insideVerticalList())
            delta.setX(0);
        else if (delta.x() == 0)
            delta = QPointF(delta.y(), 0);
    }
    QPointF next = m_offset;
    if (canScrollHorizontally())
        next.setX(next.x() - delta.x());
    if (canScrollVertically())
        next.setY(next.y() - delta.y());
    if (m_paging) {
        // A wheel notch turns one page.
        QPointF v((next.x() - m_offset.x()) * 10, (next.y() - m_offset.y()) * 10);
        const QPointF target = _pagedTarget(v);
        if (target == m_offset) {
            event->ignore();
            return;
        }
        _startMotion(Motion::Decelerating, target, kSnapMs);
        event->accept();
        return;
    }
    next = _clamped(next);
    if (next == m_offset) {
        event->ignore();   // at the end: the wheel goes on to an outer scroll view
        return;
    }
    stopMotion();
    _applyOffset(next);
    event->accept();
}

bool ScrollView::_overVerticalList(QPointF position) const
{
    for (QWidget *w = childAt(position.toPoint()); w && w != this; w = w->parentWidget()) {
        if (auto *list = qobject_cast<ScrollView *>(w); list && list->isScrollEnabled() && list->listsVertically())
            return true;
    }
    return false;
}

bool ScrollView::_insideVerticalList() const
{
    for (QWidget *w = parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (auto *list = qobject_cast<ScrollView *>(w); list && list->isScrollEnabled() && list->listsVertically())
            return true;
    }
    return false;
}

// --- Motion ---------------------------------------------------------------------------------------------------

void ScrollView::stopMotion()
{
    Clock::cancel(m_tickHandle);
    m_tickHandle = 0;
    m_motion = Motion::None;
}

void ScrollView::_startMotion(Motion kind, QPointF target, int durationMs)
{
    stopMotion();
    m_motion = kind;
    m_motionFrom = m_offset;
    m_motionTo = target;
    m_motionStart = Clock::nowMs();
    m_motionDuration = std::max(1, durationMs);
    if (Animations::isInstant()) {
        _applyOffset(target);
        _finishMotion();
        return;
    }
    m_tickHandle = Clock::scheduleRepeating(kTickMs, this, [this] { _tick(); });
}

void ScrollView::_tick()
{
    const qreal u = clampTo(qreal(Clock::nowMs() - m_motionStart) / m_motionDuration, 0, 1);
    qreal f;
    if (m_motion == Motion::Decelerating && m_motionDuration > kSnapMs) {
        // The glide keeps a fixed fraction of its speed per millisecond; scaled so that it ends on the target.
        const qreal total = 1 - std::pow(m_decelerationRate, m_motionDuration);
        f = total > 0 ? (1 - std::pow(m_decelerationRate, u * m_motionDuration)) / total : 1;
    } else {
        f = easeOutCubic(u);
    }
    _applyOffset(u >= 1 ? m_motionTo : m_motionFrom + (m_motionTo - m_motionFrom) * f);
    if (u >= 1)
        _finishMotion();
}

void ScrollView::_finishMotion()
{
    const Motion kind = m_motion;
    stopMotion();
    _updateIndicators();
    if (kind == Motion::Decelerating) {
        emit didEndDecelerating();
        if (m_delegate)
            m_delegate->scrollViewDidEndDecelerating(this);
    } else if (kind == Motion::Animating) {
        emit didEndScrollingAnimation();
        if (m_delegate)
            m_delegate->scrollViewDidEndScrollingAnimation(this);
    }
}

void ScrollView::_updateIndicators()
{
    const bool active = m_dragging || isMoving();
    if (active && (m_showsVertical || m_showsHorizontal)) {
        Clock::cancel(m_indicatorHideHandle);
        m_indicatorHideHandle = 0;
        m_indicators->show();
        m_indicators->raise();
        m_indicators->update();
    } else if (m_indicators->isVisible() && !m_indicatorHideHandle) {
        m_indicatorHideHandle = Clock::schedule(500, this, [this] {
            m_indicatorHideHandle = 0;
            m_indicators->hide();
        });
    }
}

// --- Zooming --------------------------------------------------------------------------------------------------

QWidget *ScrollView::_zoomView()
{
    QWidget *view = m_delegate ? m_delegate->viewForZooming(this) : nullptr;
    // The size at scale 1 is taken from the view whenever someone other than the zoom itself has given it a size:
    // a view that gets its frame after it became the zoomed view (an image view placed once its picture arrives),
    // or a new picture of another shape, zooms from that size, not from the one it had when first seen.
    if (view && (view != m_zoomedView || view->size() != m_zoomAppliedSize))
        m_zoomBaseSize = QSizeF(view->size()) / m_zoom;
    m_zoomedView = view;
    m_zoomAppliedSize = view ? view->size() : QSize();
    return view;
}

void ScrollView::setZoomScale(qreal scale, bool animated)
{
    Q_UNUSED(animated);
    zoomAt(scale, QPointF(width() / 2.0, height() / 2.0));
}

void ScrollView::zoomAt(qreal scale, QPointF viewPoint)
{
    QWidget *view = _zoomView();
    scale = clampTo(scale, m_minZoom, std::max(m_minZoom, m_maxZoom));
    if (!view) {
        m_zoom = scale;
        return;
    }
    if (qFuzzyCompare(scale, m_zoom) && view->size() == (m_zoomBaseSize * scale).toSize())
        return;
    const QPointF anchor = (m_offset + viewPoint) / m_zoom;
    m_zooming = true;
    m_zoom = scale;
    const QSizeF scaled = m_zoomBaseSize * scale;
    view->setGeometry(QRect(QPoint(0, 0), scaled.toSize()));
    m_zoomAppliedSize = view->size();
    setContentSize(scaled);
    _applyOffset(_clamped(anchor * scale - viewPoint));
    m_zooming = false;
    emit didZoom();
    if (m_delegate)
        m_delegate->scrollViewDidZoom(this);
}
