/*
 * Implements a pull-to-refresh header and a load-more footer that sit as children of a ScrollView
 * and follow it. The base constructor connects to the scroll view's didScroll, contentSizeChanged
 * and willEndDragging signals and filters its resize events; these call the virtual reposition,
 * scrollViewDidScroll and scrollViewWillEndDragging. Every state change goes through setState,
 * which sets the label text, calls stateDidChange, then relayout, then emits stateChanged. The
 * header widens the top inset while it refreshes, and the footer widens the bottom inset while it
 * is shown. The spinner and the arrow animate on repeating Clock ticks, which they cancel when
 * hidden, when the animation ends, or when they are destroyed.
 */
#include "platform/refreshcontrol.h"

#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/scrollview.h"
#include "platform/userdefaults.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// Gives an outer spoke radius of 9 and an inner radius of 4.5 in paintEvent.
constexpr int kSpinnerSize = 20;
constexpr int kSpinnerSpokes = 12;
// Integer division gives 83 ms a step, so twelve steps take 996 ms.
constexpr int kSpinnerStepMs = 1000 / kSpinnerSpokes;   // one turn a second
constexpr int kArrowWidth = 15;
constexpr int kArrowHeight = 40;
constexpr int kArrowTurnMs = 250;
constexpr int kTickMs = 16;
constexpr int kIndicatorGap = 25;   // from the text's left edge to the indicator's centre
const QColor kTextColour(90, 90, 90);

// Every header that has no key of its own reads and writes this one, so such headers show the same
// time.
const QString kDefaultTimeKey = QStringLiteral("RefreshHeaderLastUpdatedTime");

// The phone's activity wheel: twelve spokes fading behind the leading one.
class Spinner : public QWidget
{
public:
    explicit Spinner(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(kSpinnerSize, kSpinnerSize);
        // Lets presses pass through to the control beneath, so a tap on the footer's spinner still
        // reaches the footer.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Stays hidden until setSpinnerAnimating shows it.
        hide();
    }
    // The repeating callback captures this, so it must stop before the widget goes.
    ~Spinner() override { Clock::cancel(m_tick); }

    void setAnimating(bool animating)
    {
        m_animating = animating;
        // The tick runs only when the spinner is both animating and visible. Visibility is checked
        // here and also in show and hide events.
        syncTick(isVisible());
    }

protected:
    // Show and hide start and stop the tick without touching m_animating, so a spinner hidden with
    // its parent resumes when shown again.
    void showEvent(QShowEvent *) override { syncTick(true); }
    void hideEvent(QHideEvent *) override { syncTick(false); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        const qreal outer = kSpinnerSize / 2.0 - 1;
        const qreal inner = outer * 0.5;
        for (int i = 0; i < kSpinnerSpokes; ++i) {
            // Spoke i stands i steps behind the leading one and is fainter for it.
            const int behind = (m_step - i + kSpinnerSpokes) % kSpinnerSpokes;
            QColor c(110, 110, 110);
            c.setAlphaF(1.0 - 0.8 * behind / (kSpinnerSpokes - 1));
            p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap));
            // Spoke 0 sits at -π/2, which points straight up because y grows downward. The spokes
            // then run clockwise.
            const qreal a = 2 * M_PI * i / kSpinnerSpokes - M_PI / 2;
            p.drawLine(QPointF(std::cos(a) * inner, std::sin(a) * inner),
                       QPointF(std::cos(a) * outer, std::sin(a) * outer));
        }
    }

private:
    // Starts a tick only if none is running, and cancels only a running one, so repeated calls
    // never stack timers.
    void syncTick(bool visible)
    {
        const bool run = m_animating && visible;
        if (run && !m_tick) {
            m_tick = Clock::scheduleRepeating(kSpinnerStepMs, this, [this] {
                // Wraps within 0..11, so paintEvent's modulo always names a spoke.
                m_step = (m_step + 1) % kSpinnerSpokes;
                update();
            });
        } else if (!run && m_tick) {
            Clock::cancel(m_tick);
            m_tick = 0;
        }
    }

    bool m_animating = false;
    int m_step = 0;
    int m_tick = 0;
};

// The header's arrow: pointing down while a pull is too short, turned up once letting go would refresh. It turns on
// the application clock.
class RefreshArrow : public QWidget
{
public:
    explicit RefreshArrow(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(kArrowWidth, kArrowHeight);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ~RefreshArrow() override { Clock::cancel(m_tick); }

    qreal angle() const { return m_angle; }
    void setAngle(qreal angle)
    {
        // A direct set cancels any turn in flight, so the turn's later ticks cannot overwrite the
        // new angle.
        Clock::cancel(m_tick);
        m_tick = 0;
        m_angle = angle;
        update();
    }
    void turnTo(qreal angle)
    {
        // If the scaled duration is zero or less, or the arrow already stands at the target, the
        // arrow jumps there at once.
        const int duration = Animations::duration(kArrowTurnMs);
        if (duration <= 0 || angle == m_angle) {
            setAngle(angle);
            return;
        }
        const qreal from = m_angle;
        const qint64 start = Clock::nowMs();
        Clock::cancel(m_tick);
        // Progress comes from elapsed clock time, not from counting ticks, so late ticks do not
        // slow the turn. The final tick snaps exactly to the target and stops the timer.
        m_tick = Clock::scheduleRepeating(kTickMs, this, [this, from, angle, start, duration] {
            const qreal u = std::min<qreal>(1, qreal(Clock::nowMs() - start) / duration);
            if (u >= 1) {
                setAngle(angle);
                return;
            }
            const qreal r = 1 - u;
            // Uses a cubic ease-out. Halfway (u 0.5, r 0.5), a turn from 0 to 180 reaches 0 +
            // 180*(1-0.125) = 157.5.
            m_angle = from + (angle - from) * (1 - r * r * r);
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        // Rotates about the centre. At 0 the head is at +half and points down, and at 180 it
        // points up.
        p.rotate(m_angle);
        p.setPen(QPen(QColor(140, 140, 140), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The shaft runs from -17 to 17. The wings come to 6, so the head's arms end 6 units
        // before the tip on both sides.
        const qreal half = kArrowHeight / 2.0 - 3;
        p.drawLine(QPointF(0, -half), QPointF(0, half));
        const qreal wing = kArrowWidth / 2.0 - 1.5;
        const QPointF head[] = {{-wing, half - wing}, {0, half}, {wing, half - wing}};
        p.drawPolyline(head, 3);
    }

private:
    qreal m_angle = 0;
    int m_tick = 0;
};

// Once a refresh has given its room back, the content slides back over the header; a finger on it lets it spring
// back when it lifts. A load that ended before the scroll to the header got far (or under way at all: a quick reply
// comes before its first step) must not leave that scroll running on to where the header was.
void settleAtRest(ScrollView *sv)
{
    // While a finger holds the content, nothing is forced here; the scroll view springs back
    // itself when the finger lifts.
    if (!sv || sv->isTracking())
        return;
    // The minimum offset already reflects the current top inset, so this is the resting top of the
    // content.
    const qreal rest = sv->minimumContentOffset().y();
    const QPointF now = sv->contentOffset();
    // If the content is pulled beyond rest, it animates back. If it is moving toward a target
    // beyond rest, it is redirected. When it already stands at rest, the set is not animated and
    // simply halts the motion there.
    if (now.y() < rest)
        sv->setContentOffset(QPointF(now.x(), rest), true);
    else if (sv->isMoving() && sv->targetContentOffset().y() < rest)
        sv->setContentOffset(QPointF(now.x(), rest), now.y() > rest);
}

} // namespace

// --- RefreshControl -------------------------------------------------------------------------------------------

RefreshControl::RefreshControl(ScrollView *scrollView, std::function<void()> action, int height)
    : QWidget(scrollView), m_scroll(scrollView), m_action(std::move(action))
{
    setAttribute(Qt::WA_NoSystemBackground);
    m_stateLabel = new QLabel(this);
    m_stateLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_stateLabel->setFont(Fonts::bold(14));
    Labels::setTextColour(m_stateLabel, kTextColour);
    m_spinner = new Spinner(this);
    // Only the width and height matter here. The subclass reposition sets the real position.
    resize(scrollView->width(), height);

    // Lists too short to scroll must still be pulled.
    scrollView->setAlwaysBounceVertical(true);
    // Resize events of the scroll view reach eventFilter, so the control follows width changes.
    scrollView->installEventFilter(this);
    // Reposition runs before the state logic, so the geometry matches the offset that the state
    // logic reads.
    connect(scrollView, &ScrollView::didScroll, this, [this] {
        reposition();
        scrollViewDidScroll();
    });
    connect(scrollView, &ScrollView::contentSizeChanged, this, [this] { reposition(); });
    connect(scrollView, &ScrollView::willEndDragging, this, [this] { scrollViewWillEndDragging(); });
}

RefreshControl::~RefreshControl() = default;

ScrollView *RefreshControl::liveScrollView() const
{
    // While the scroll view destroys its children it is a plain widget already, so the cast fails there.
    return qobject_cast<ScrollView *>(m_scroll.data());
}

void RefreshControl::setTitle(RefreshState state, const QString &title)
{
    // Stores the title for every state, but shows it only if it belongs to the current state.
    m_titles.insert(state, title);
    if (state == m_state)
        m_stateLabel->setText(title);
    relayout();
}

void RefreshControl::setStateLabelHidden(bool hidden)
{
    m_stateLabelHidden = hidden;
    relayout();
}

void RefreshControl::setState(RefreshState state)
{
    // Ignoring repeats means stateDidChange and stateChanged fire only on a real change.
    if (state == m_state)
        return;
    const RefreshState previous = m_state;
    m_state = state;
    // The text is set before relayout, so relayout measures the new title.
    m_stateLabel->setText(title(state));
    stateDidChange(previous);
    relayout();
    emit stateChanged(state);
}

void RefreshControl::runAction()
{
    // A copy: the action may replace itself or end the refresh before it returns.
    const auto action = m_action;
    // An empty action is skipped, but the state has already changed by then.
    if (action)
        action();
}

void RefreshControl::setSpinnerAnimating(bool animating)
{
    // Showing first does not start the tick, because m_animating is still false. setAnimating then
    // starts it, since the spinner is now visible.
    m_spinner->setVisible(animating);
    // The cast is valid because the constructor always creates a Spinner here.
    static_cast<Spinner *>(m_spinner)->setAnimating(animating);
}

qreal RefreshControl::indicatorCentreX(int width, int textWidth)
{
    // For example, with width 375 and text width 120, the centre is 187.5-60-25 = 102.5. With no
    // text it is 187.5.
    return textWidth > 0 ? width / 2.0 - textWidth / 2.0 - kIndicatorGap : width / 2.0;
}

bool RefreshControl::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the scroll view matter; the control's own resizes arrive through
    // resizeEvent.
    if (event->type() == QEvent::Resize && watched == m_scroll)
        reposition();
    // Returns the base result, so the event is not consumed and the scroll view still handles it.
    return QWidget::eventFilter(watched, event);
}

void RefreshControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// --- RefreshHeader --------------------------------------------------------------------------------------------

RefreshHeader *RefreshHeader::attach(ScrollView *scrollView, std::function<void()> action)
{
    if (!scrollView)
        return nullptr;
    // Deleting the previous control first keeps at most one direct child of each type, which keeps
    // of() meaningful.
    delete of(scrollView);
    return new RefreshHeader(scrollView, std::move(action));
}

RefreshHeader *RefreshHeader::of(const ScrollView *scrollView)
{
    // Looks only at direct children, which is where attach places the controls.
    return scrollView ? scrollView->findChild<RefreshHeader *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

RefreshHeader::RefreshHeader(ScrollView *scrollView, std::function<void()> action)
    : RefreshControl(scrollView, std::move(action), Height), m_timeKey(kDefaultTimeKey),
      m_timeText(&RefreshHeader::defaultLastUpdatedTimeText)
{
    setObjectName(QStringLiteral("refreshHeader"));
    // The whole header lets presses through, so drags begin on the scroll view beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setTitle(RefreshState::Idle, QStringLiteral("下拉可以刷新"));
    setTitle(RefreshState::Pulling, QStringLiteral("松开立即刷新"));
    setTitle(RefreshState::Refreshing, QStringLiteral("正在刷新数据中..."));
    stateLabel()->setText(title(RefreshState::Idle));
    m_timeLabel = new QLabel(this);
    m_timeLabel->setTextFormat(Qt::PlainText);
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_timeLabel->setFont(Fonts::system(13));
    // Copies the palette that carries the state label's text colour, so both lines share it.
    m_timeLabel->setPalette(stateLabel()->palette());
    m_arrow = new RefreshArrow(this);
    // m_arrow must exist before this point, because this is the first call that gets past
    // relayout's guard, and relayout moves the arrow.
    updateTimeLabel();
    reposition();
    relayout();
    show();
}

RefreshHeader::~RefreshHeader()
{
    // Taken off a live scroll view in the middle of a refresh: give the space back.
    if (ScrollView *sv = liveScrollView(); sv && m_addedTopInset != 0) {
        // Subtracts exactly what the refresh added, so insets set by others stay intact.
        EdgeInsets inset = sv->appliedContentInset();
        inset.top -= m_addedTopInset;
        sv->setContentInset(inset);
        settleAtRest(sv);
    }
}

void RefreshHeader::beginRefreshing()
{
    // A second call while refreshing would add the height to the inset twice.
    if (isRefreshing())
        return;
    startRefreshing(true);
}

void RefreshHeader::startRefreshing(bool scrollToShow)
{
    ScrollView *sv = scrollView();
    if (!sv)
        return;
    EdgeInsets inset = sv->appliedContentInset();
    inset.top += Height;
    // Records the amount added, so the end of the refresh and the destructor remove only that.
    m_addedTopInset = Height;
    sv->setContentInset(inset);
    // The state is Refreshing before the action runs, so an action that ends the refresh at once
    // finds something to end.
    setState(RefreshState::Refreshing);
    // Started by code: bring the header into view, unless a finger holds the content.
    if (scrollToShow && !sv->isTracking())
        sv->setContentOffset(QPointF(sv->contentOffset().x(), -inset.top), true);
    // Runs last, because the action may end the refresh or delete the header.
    runAction();
}

void RefreshHeader::endRefreshing()
{
    if (!isRefreshing())
        return;
    // Stored as ISO text with milliseconds, which lastUpdatedTime parses back.
    UserDefaults::standard().setObject(m_timeKey, Clock::currentDateTime().toString(Qt::ISODateWithMs));
    updateTimeLabel();
    ScrollView *sv = scrollView();
    if (sv && m_addedTopInset != 0) {
        EdgeInsets inset = sv->appliedContentInset();
        inset.top -= m_addedTopInset;
        // Cleared here so the destructor does not subtract the height again.
        m_addedTopInset = 0;
        sv->setContentInset(inset);
    }
    setState(RefreshState::Idle);
    // Runs after the inset shrinks, so the minimum offset it reads is the new resting place.
    settleAtRest(sv);
}

void RefreshHeader::scrollViewDidScroll()
{
    ScrollView *sv = scrollView();
    if (!sv || isHidden() || isRefreshing())
        return;
    // The header's own addition is left out of the resting top. Example: with a top inset of 64
    // and an offset of -130, pulled is 130-64 = 66, which is at least 54, so the state becomes
    // Pulling.
    const qreal restingTop = sv->appliedContentInset().top - m_addedTopInset;
    const qreal pulled = -sv->contentOffset().y() - restingTop;
    if (sv->isDragging()) {
        if (state() == RefreshState::Idle && pulled >= Height)
            setState(RefreshState::Pulling);
        else if (state() == RefreshState::Pulling && pulled < Height)
            setState(RefreshState::Idle);
    } else if (state() == RefreshState::Pulling) {
        // Once the finger is off, a pull not caught by willEndDragging falls back to Idle.
        setState(RefreshState::Idle);
    }
}

void RefreshHeader::scrollViewWillEndDragging()
{
    // Heard before the scroll view works out where the content rests, so the widened inset holds it at the header.
    if (!isHidden() && state() == RefreshState::Pulling)
        startRefreshing(false);
}

void RefreshHeader::reposition()
{
    ScrollView *sv = scrollView();
    if (!sv)
        return;
    // Places the header's bottom edge on the content's top. With offset -118 the header spans 64
    // to 118.
    setGeometry(0, -Height - qRound(sv->contentOffset().y()), sv->width(), Height);
}

void RefreshHeader::relayout()
{
    if (!m_timeLabel)
        return;   // still being built
    const int w = width(), h = height();
    // An empty title hides the state line, leaving the other line or the indicator alone.
    const bool showState = !isStateLabelHidden() && !stateLabel()->text().isEmpty();
    const bool showTime = !m_timeLabelHidden;
    stateLabel()->setVisible(showState);
    m_timeLabel->setVisible(showTime);
    if (showState && showTime) {
        // Two lines share the 54-unit height at fixed rows: 6 to 28 and 29 to 48.
        stateLabel()->setGeometry(0, 6, w, 22);
        m_timeLabel->setGeometry(0, 29, w, 19);
    } else if (showState) {
        stateLabel()->setGeometry(0, 0, w, h);
    } else if (showTime) {
        m_timeLabel->setGeometry(0, 0, w, h);
    }
    // The indicator clears the widest visible line.
    int textWidth = 0;
    if (showState)
        textWidth = stateLabel()->fontMetrics().horizontalAdvance(stateLabel()->text());
    if (showTime)
        textWidth = std::max(textWidth, m_timeLabel->fontMetrics().horizontalAdvance(m_timeLabel->text()));
    const qreal cx = indicatorCentreX(w, textWidth);
    // Centres vertically: (54-40)/2 = 7.
    m_arrow->move(qRound(cx - kArrowWidth / 2.0), (h - kArrowHeight) / 2);
    spinner()->move(qRound(cx - kSpinnerSize / 2.0), (h - kSpinnerSize) / 2);
    // setState calls relayout after stateDidChange, so the arrow hides while the spinner turns.
    m_arrow->setVisible(!isRefreshing());
}

void RefreshHeader::stateDidChange(RefreshState previous)
{
    // The cast is valid because the constructor creates a RefreshArrow.
    auto *arrow = static_cast<RefreshArrow *>(m_arrow);
    switch (state()) {
    case RefreshState::Refreshing:
        setSpinnerAnimating(true);
        break;
    case RefreshState::Pulling:
        // Refreshes the time text on a pull, so a "today" label made yesterday is brought up to
        // date.
        updateTimeLabel();
        // 180 turns the arrow to point up.
        arrow->turnTo(180);
        break;
    default:
        setSpinnerAnimating(false);
        // After a refresh the arrow comes back pointing down at once; after a pull it turns back.
        if (previous == RefreshState::Refreshing)
            arrow->setAngle(0);
        else
            arrow->turnTo(0);
        break;
    }
}

void RefreshHeader::setLastUpdatedTimeLabelHidden(bool hidden)
{
    m_timeLabelHidden = hidden;
    relayout();
}

void RefreshHeader::setLastUpdatedTimeKey(const QString &key)
{
    // An empty key falls back to the shared default.
    m_timeKey = key.isEmpty() ? kDefaultTimeKey : key;
    updateTimeLabel();
}

QDateTime RefreshHeader::lastUpdatedTime() const
{
    // A missing or unparsable value gives an invalid QDateTime, which the default text reports as
    // no record.
    return QDateTime::fromString(UserDefaults::standard().string(m_timeKey), Qt::ISODateWithMs);
}

void RefreshHeader::setLastUpdatedTimeText(std::function<QString(const QDateTime &)> text)
{
    // An empty function restores the default formatter, so m_timeText is always callable.
    m_timeText = text ? std::move(text) : &RefreshHeader::defaultLastUpdatedTimeText;
    updateTimeLabel();
}

QString RefreshHeader::defaultLastUpdatedTimeText(const QDateTime &time)
{
    const QString prefix = QStringLiteral("最后更新：");
    if (!time.isValid())
        return prefix + QStringLiteral("无记录");
    // Compares in local time, so "today" means the user's calendar day.
    const QDateTime local = time.toLocalTime();
    const QDate today = Clock::currentDateTime().toLocalTime().date();
    // Uses a short form for the same day, month and day within the same year, and the full date
    // otherwise.
    if (local.date() == today)
        return prefix + QStringLiteral("今天 ") + local.toString(QStringLiteral("HH:mm"));
    if (local.date().year() == today.year())
        return prefix + local.toString(QStringLiteral("MM-dd HH:mm"));
    return prefix + local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void RefreshHeader::updateTimeLabel()
{
    if (!m_timeLabel)
        return;
    // relayout follows, because the indicator's position depends on the new text width.
    m_timeLabel->setText(m_timeText(lastUpdatedTime()));
    relayout();
}

// --- RefreshFooter --------------------------------------------------------------------------------------------

namespace {

QString defaultFooterTitle(RefreshState state)
{
    switch (state) {
    case RefreshState::Refreshing:
        return QStringLiteral("正在加载更多的数据...");
    case RefreshState::NoMoreData:
        return QStringLiteral("已经全部加载完毕");
    default:
        // Covers Idle and Pulling, which the footer never enters.
        return QStringLiteral("点击或上拉加载更多");
    }
}

} // namespace

RefreshFooter *RefreshFooter::attach(ScrollView *scrollView, std::function<void()> action)
{
    if (!scrollView)
        return nullptr;
    delete of(scrollView);
    return new RefreshFooter(scrollView, std::move(action));
}

RefreshFooter *RefreshFooter::of(const ScrollView *scrollView)
{
    return scrollView ? scrollView->findChild<RefreshFooter *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

RefreshFooter::RefreshFooter(ScrollView *scrollView, std::function<void()> action)
    : RefreshControl(scrollView, std::move(action), Height)
{
    setObjectName(QStringLiteral("refreshFooter"));
    // Pulling gets no title here, so title() returns an empty string for it.
    for (auto s : {RefreshState::Idle, RefreshState::Refreshing, RefreshState::NoMoreData})
        setTitle(s, defaultFooterTitle(s));
    stateLabel()->setText(title(RefreshState::Idle));
    setAccessibleName(defaultFooterTitle(RefreshState::Idle));
    // The first scroll compares against the offset at attach time, not against 0.
    m_lastOffsetY = scrollView->contentOffset().y();
    reposition();
    show();
    // Guarded by m_insetApplied, so the bottom height is added only once, even if show() already
    // added it through ShowToParent.
    applyInset(true);
}

RefreshFooter::~RefreshFooter()
{
    // During the scroll view's destruction its insets are left alone.
    if (liveScrollView())
        applyInset(false);
}

bool RefreshFooter::mayStart() const
{
    const RefreshHeader *header = RefreshHeader::of(scrollView());
    // Requires a scroll view, a visible footer, the Idle state, and no refreshing header. Idle
    // also rules out NoMoreData.
    return scrollView() && !isHidden() && state() == RefreshState::Idle && !(header && header->isRefreshing());
}

void RefreshFooter::beginRefreshing()
{
    // Blocks NoMoreData as well as a load in progress.
    if (state() != RefreshState::Idle)
        return;
    setState(RefreshState::Refreshing);
    runAction();
}

void RefreshFooter::endRefreshing()
{
    if (!isRefreshing())
        return;
    // The next load needs a further move towards the end, not the place where this one started.
    if (scrollView())
        m_lastOffsetY = scrollView()->contentOffset().y();
    setState(RefreshState::Idle);
}

void RefreshFooter::endRefreshingWithNoMoreData()
{
    // Applies from any state, including during a load.
    setState(RefreshState::NoMoreData);
}

void RefreshFooter::resetNoMoreData()
{
    if (state() == RefreshState::NoMoreData)
        setState(RefreshState::Idle);
}

void RefreshFooter::scrollViewDidScroll()
{
    ScrollView *sv = scrollView();
    const qreal y = sv->contentOffset().y();
    const bool towardsTheEnd = y > m_lastOffsetY;
    // Updated before any return, so direction always compares consecutive scrolls.
    m_lastOffsetY = y;
    if (!towardsTheEnd || !mayStart())
        return;
    // Content shorter than the view starts on letting go of a pull upwards instead.
    if (sv->contentSize().height() + sv->appliedContentInset().top <= sv->height())
        return;
    // The half-unit tolerance catches offsets that stop a fraction short of the maximum.
    if (y >= sv->maximumContentOffset().y() - 0.5)
        beginRefreshing();
}

void RefreshFooter::scrollViewWillEndDragging()
{
    ScrollView *sv = scrollView();
    // Handles only content shorter than the view; longer content starts from scrolling to the end.
    if (!mayStart() || sv->contentSize().height() + sv->appliedContentInset().top > sv->height())
        return;
    // An offset more than half a unit past the minimum means the short content was pushed upward.
    if (sv->contentOffset().y() > sv->minimumContentOffset().y() + 0.5)
        beginRefreshing();
}

void RefreshFooter::reposition()
{
    ScrollView *sv = scrollView();
    if (!sv)
        return;
    // Places the footer's top on the content's bottom. With a content height of 1000 and offset
    // 400 it sits at y 600.
    setGeometry(0, qRound(sv->contentSize().height() - sv->contentOffset().y()), sv->width(), Height);
}

void RefreshFooter::relayout()
{
    const int w = width(), h = height();
    const bool showLabel = !isStateLabelHidden() && !stateLabel()->text().isEmpty();
    stateLabel()->setVisible(showLabel);
    stateLabel()->setGeometry(0, 0, w, h);
    const int textWidth = showLabel ? stateLabel()->fontMetrics().horizontalAdvance(stateLabel()->text()) : 0;
    spinner()->move(qRound(indicatorCentreX(w, textWidth) - kSpinnerSize / 2.0), (h - kSpinnerSize) / 2);
}

void RefreshFooter::stateDidChange(RefreshState previous)
{
    Q_UNUSED(previous);
    // The spinner turns only while Refreshing, and stops for both Idle and NoMoreData.
    setSpinnerAnimating(isRefreshing());
    const QString text = title(state());
    // An empty title keeps a spoken name by falling back to the default text.
    setAccessibleName(text.isEmpty() ? defaultFooterTitle(state()) : text);
}

void RefreshFooter::applyInset(bool on)
{
    ScrollView *sv = liveScrollView();
    // The flag makes repeated shows or hides add or remove the 44 units only once.
    if (!sv || on == m_insetApplied)
        return;
    m_insetApplied = on;
    EdgeInsets inset = sv->appliedContentInset();
    inset.bottom += on ? Height : -Height;
    sv->setContentInset(inset);
    const qreal maxY = sv->maximumContentOffset().y();
    // After space is given back, an offset past the new maximum is pulled in, unless a finger
    // holds the content.
    if (!on && !sv->isTracking() && sv->contentOffset().y() > maxY)
        sv->setContentOffset(QPointF(sv->contentOffset().x(), maxY), true);
}

bool RefreshFooter::event(QEvent *event)
{
    // Only an explicit show or hide moves the inset; a page going off screen hides the footer with it but keeps it.
    if (event->type() == QEvent::ShowToParent)
        applyInset(true);
    else if (event->type() == QEvent::HideToParent)
        applyInset(false);
    return RefreshControl::event(event);
}

void RefreshFooter::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored so they reach the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Marks a press that began on the footer, so only such a press can complete a tap.
    m_pressed = true;
    event->accept();
}

void RefreshFooter::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    event->accept();
    // Starts only if the release lands inside the footer and nothing blocks a load.
    if (rect().contains(event->position().toPoint()) && mayStart())
        beginRefreshing();
}

