#pragma once

#include <QMarginsF>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

class GestureRecognizer;
class ScrollView;

// Space around the content that the scroll view lets the user reach (the phone's content inset): a pull-to-refresh
// header widens the top while it loads, a floating bar widens the bottom.
struct EdgeInsets
{
    qreal top = 0;
    qreal left = 0;
    qreal bottom = 0;
    qreal right = 0;
    friend bool operator==(const EdgeInsets &, const EdgeInsets &) = default;
};

// What a screen hears of its scroll view. Every method is optional.
class ScrollViewDelegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView *scrollView) { Q_UNUSED(scrollView); }
    virtual void scrollViewWillBeginDragging(ScrollView *scrollView) { Q_UNUSED(scrollView); }
    // velocity in points per millisecond (positive: the content moves towards larger offsets); the delegate may move
    // the offset the motion comes to rest at.
    virtual void scrollViewWillEndDragging(ScrollView *scrollView, QPointF velocity, QPointF *targetContentOffset)
    {
        Q_UNUSED(scrollView);
        Q_UNUSED(velocity);
        Q_UNUSED(targetContentOffset);
    }
    virtual void scrollViewDidEndDragging(ScrollView *scrollView, bool decelerate)
    {
        Q_UNUSED(scrollView);
        Q_UNUSED(decelerate);
    }
    virtual void scrollViewWillBeginDecelerating(ScrollView *scrollView) { Q_UNUSED(scrollView); }
    virtual void scrollViewDidEndDecelerating(ScrollView *scrollView) { Q_UNUSED(scrollView); }
    // After setContentOffset(..., true) or scrollRectToVisible(..., true) comes to rest.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView *scrollView) { Q_UNUSED(scrollView); }
    // The view that zooming scales; none (the default) means the scroll view does not zoom.
    virtual QWidget *viewForZooming(ScrollView *scrollView)
    {
        Q_UNUSED(scrollView);
        return nullptr;
    }
    virtual void scrollViewDidZoom(ScrollView *scrollView) { Q_UNUSED(scrollView); }
};

// A scrolling area in the phone's manner: a content view of contentSize whose visible part starts at contentOffset,
// reachable a little beyond its edges (contentInset), dragged with the finger (the mouse here) with rubber-band
// bounce at the ends, decelerating after release, optionally snapping to whole pages, and zoomable between two
// scales. Children added to contentView() are placed in content coordinates.
//
// Motion runs on the application clock, so under the manual clock tests move it with Clock::advance; with instant
// animations every motion ends at once. A drag that starts on a child (a button in a cell) is taken over by the
// innermost scroll view that can move in the drag's direction once the finger has moved 10 points; the child then
// gets its release away from itself, so a button does not fire.
class ScrollView : public QWidget
{
    Q_OBJECT
public:
    // How fast a released drag slows down: the fraction of velocity kept per millisecond.
    static constexpr qreal DecelerationRateNormal = 0.998;
    static constexpr qreal DecelerationRateFast = 0.99;

    explicit ScrollView(QWidget *parent = nullptr);
    ~ScrollView() override;

    // Starts routing finger drags to scroll views (the first scroll view does it). Containers that watch the same
    // events at the application, such as the back swipe, call it before installing their watcher, so that they see
    // each event before the routing takes a drag away from the widgets.
    static void routeDrags();

    // Shows content whole, width wide, with its top-left at a point of parent: at its whole height (contentHeight)
    // when that is at most room, else inside a scroll view of height room that scrolls it, so that a text never gets
    // less than it needs and nothing passes the room it was given. Laying the same content out again reuses the
    // scroll view made the first time, or drops it when the content fits now. Returns what now lies in parent: the
    // content itself, or its scroll view (named scrollerName, drawing no background of its own); its height is the
    // height shown.
    static QWidget *showWhole(QWidget *content, QWidget *parent, QPoint at, int width, int contentHeight, int room,
                              const QString &scrollerName = QString());

    QWidget *contentView() const { return m_content; }

    ScrollViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ScrollViewDelegate *delegate) { m_delegate = delegate; }

    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(QPointF offset, bool animated = false);
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(QSizeF size);
    // What the scroll view reports of its inset; a subclass may report another value than the one in force.
    virtual EdgeInsets contentInset() const { return m_inset; }
    virtual void setContentInset(const EdgeInsets &inset);
    // The inset in force, whatever contentInset() reports: what the scroll view's own controls adjust.
    EdgeInsets appliedContentInset() const { return m_inset; }
    // The visible rectangle in content coordinates.
    QRectF bounds() const { return QRectF(m_offset, QSizeF(size())); }
    // The offsets a resting scroll view may take (offsets past them are only reached while dragging or bouncing).
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // Moves the least needed to show rect (content coordinates) inside the content inset, clear of the bars the inset
    // makes room for; a view that turns whole pages comes to rest on the page that holds the rect.
    void scrollRectToVisible(const QRectF &rect, bool animated);

    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool on) { m_alwaysBounceVertical = on; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool on) { m_alwaysBounceHorizontal = on; }
    // Whether a vertical wheel may move a view that can only move sideways (turn its pages). A view whose pages are
    // lists says no: a wheel over any part of it, the gaps beside a list too, is meant for the lists.
    bool verticalWheelMovesSideways() const { return m_verticalWheelMovesSideways; }
    void setVerticalWheelMovesSideways(bool moves) { m_verticalWheelMovesSideways = moves; }
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    qreal decelerationRate() const { return m_decelerationRate; }
    // 0 stops a released drag where it is (a crop window); rates outside 0 .. 0.999 are taken as the nearest of them.
    void setDecelerationRate(qreal rate);
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVertical = shows; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontal = shows; }
    // Lists hold a touch on a row or item back for contentTouchDelayMs before they highlight it and ask their delegate
    // about it, so that a drag starting on a row scrolls without touching the row at all; a tap (released sooner)
    // still highlights and selects. Switched off, a row highlights as the finger comes down.
    static constexpr int contentTouchDelayMs = 150;
    bool delaysContentTouches() const { return m_delaysContentTouches; }
    void setDelaysContentTouches(bool delays) { m_delaysContentTouches = delays; }
    // Tapping the status bar scrolls to the top on the phone; here it is only kept for screens that switch it off.
    virtual bool scrollsToTop() const { return m_scrollsToTop; }
    virtual void setScrollsToTop(bool on) { m_scrollsToTop = on; }

    // Whether the content can move along each axis (it is larger than the view, or always bounces).
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;

    // Asked when another gesture that moves sideways (the navigation controller's back swipe) begins on this scroll
    // view while it can move sideways itself: yes lets both go on; no, the answer of a plain scroll view, keeps the
    // other gesture from beginning.
    virtual bool shouldRecognizeSimultaneouslyWith(GestureRecognizer *other)
    {
        Q_UNUSED(other);
        return false;
    }

    bool isTracking() const { return m_tracking; }   // a finger is down on the content
    bool isDragging() const { return m_dragging; }   // ... and has moved it
    // How far the finger has moved (window points) since the current or last drag began: positive y pulls the
    // content down. Zero before the first drag.
    QPointF panTranslation() const { return m_lastDragPos - m_dragStartPos; }
    bool isDecelerating() const { return m_motion == Motion::Decelerating; }
    bool isMoving() const { return m_motion != Motion::None; }
    // Where the content comes to rest: the end of the running motion, or the offset itself when still.
    QPointF targetContentOffset() const { return m_motion == Motion::None ? m_offset : m_motionTo; }
    // Ends any motion where it is, without the end-of-motion calls.
    void stopMotion();

    // Zooming scales the delegate's viewForZooming (a child of the content view) and the content size with it.
    qreal minimumZoomScale() const { return m_minZoom; }
    void setMinimumZoomScale(qreal scale) { m_minZoom = scale; }
    qreal maximumZoomScale() const { return m_maxZoom; }
    void setMaximumZoomScale(qreal scale) { m_maxZoom = scale; }
    qreal zoomScale() const { return m_zoom; }
    void setZoomScale(qreal scale, bool animated = false);
    // Zooms about a point of the view (view coordinates), keeping the content under it in place.
    void zoomAt(qreal scale, QPointF viewPoint);
    bool isZooming() const { return m_zooming; }

    // The drag interface the gesture router drives (public for it; screens do not call these).
    void _beginDrag(QPointF globalPos);
    void _dragTo(QPointF globalPos);
    void _endDrag(QPointF globalPos);
    void _touchDown();
    void _touchUp();
    void _cancelContentTouch();

signals:
    void didScroll();
    void contentSizeChanged();
    void contentInsetChanged();
    void willBeginDragging();
    // The finger lifts: heard before the resting place is worked out, so that a pull-to-refresh header can widen
    // the inset the content settles against.
    void willEndDragging();
    void didEndDragging(bool decelerate);
    void didEndDecelerating();
    void didEndScrollingAnimation();
    void didZoom();

protected:
    // Runs whenever the visible rectangle changed (offset or size), before the delegate hears of a scroll: the place
    // where lists lay out their visible rows.
    virtual void layoutContent() {}
    // Whether presses on the content are the scroll view's own: a list takes them to highlight and select its rows. A
    // plain scroll view has no use for them and lets them go on to the views around it, so that a tap recogniser on a
    // view that holds one sees the taps that do not become drags, as it sees taps on a label.
    virtual bool takesContentTouches() const { return false; }
    // Whether this is a list that reads up and down (a table, a vertical grid), even while all of it fits. A vertical
    // wheel over such a list is the list's: past its ends it never moves a horizontal scroll view around it.
    virtual bool listsVertically() const { return canScrollVertically(); }
    // A press and release on the content that did not become a drag and that no child took (content coordinates);
    // heard only by scroll views that take content touches.
    virtual void contentPressed(QPointF point) { Q_UNUSED(point); }
    virtual void contentReleased(QPointF point) { Q_UNUSED(point); }
    // The press turned into a drag, or went away without a release on the content.
    virtual void contentTouchCancelled() {}

    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    enum class Motion { None, Decelerating, Animating };

    void _applyOffset(QPointF offset);
    QPointF _clamped(QPointF offset) const;
    QPointF _pagedTarget(QPointF velocity) const;
    bool _overVerticalList(QPointF position) const;
    bool _insideVerticalList() const;
    void _startMotion(Motion kind, QPointF target, int durationMs);
    void _tick();
    void _finishMotion();
    void _updateIndicators();
    QWidget *_zoomView();

    QWidget *m_content = nullptr;
    QWidget *m_indicators = nullptr;
    ScrollViewDelegate *m_delegate = nullptr;
    QPointF m_offset;
    QSizeF m_contentSize{0, 0};
    EdgeInsets m_inset;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_paging = false;
    bool m_verticalWheelMovesSideways = true;
    bool m_scrollEnabled = true;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_scrollsToTop = true;
    bool m_delaysContentTouches = true;
    qreal m_decelerationRate = DecelerationRateNormal;

    // Dragging.
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_lockVertical = false;
    bool m_lockHorizontal = false;
    QPointF m_lastDragPos;
    QPointF m_dragStartPos;
    struct Sample
    {
        qint64 t;
        QPointF offset;
    };
    QList<Sample> m_samples;
    bool m_contentPressed = false;

    // Motion.
    Motion m_motion = Motion::None;
    QPointF m_motionFrom;
    QPointF m_motionTo;
    qint64 m_motionStart = 0;
    int m_motionDuration = 0;
    int m_tickHandle = 0;
    int m_indicatorHideHandle = 0;

    // Zooming.
    qreal m_minZoom = 1;
    qreal m_maxZoom = 1;
    qreal m_zoom = 1;
    bool m_zooming = false;
    QPointer<QWidget> m_zoomedView;
    QSizeF m_zoomBaseSize;
    // The size the zoom last gave the view; any other size was set from outside and becomes the new base.
    QSize m_zoomAppliedSize;
};
