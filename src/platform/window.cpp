#include "platform/window.h"

#include "platform/dispatch.h"
#include "platform/keylayers.h"
#include "platform/pressblocks.h"
#include "platform/readerpress.h"
#include "platform/textfield.h"
#include "platform/viewcontroller.h"

#include <QAbstractAnimation>
#include <QAnimationGroup>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QInputEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace {
QSize g_screenSize(375, 667);
QPointer<AppWindow> g_keyWindow;
} // namespace

QSize Screen::size()
{
    return g_screenSize;
}

namespace {
qreal g_screenScale = 2.0;
}

qreal Screen::scale()
{
    return g_screenScale;
}

void Screen::setScale(qreal scale)
{
    if (scale > 0)
        g_screenScale = scale;
}

void Screen::setSize(const QSize &size)
{
    g_screenSize = size;
    if (g_keyWindow)
        g_keyWindow->setScreenSize(size);
}

AppWindow::AppWindow(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Lumvane"));
    setFixedSize(Screen::size());
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    if (!g_keyWindow)
        g_keyWindow = this;
    PressBlocks::install();
}

AppWindow::~AppWindow()
{
    if (m_root)
        m_root->setParent(nullptr), delete m_root.data();
}

AppWindow *AppWindow::keyWindow()
{
    return g_keyWindow;
}

void AppWindow::makeKeyAndVisible()
{
    g_keyWindow = this;
    show();
    raise();
    activateWindow();
}

void AppWindow::setRootViewController(ViewController *controller)
{
    if (m_root == controller)
        return;
    ViewController *old = m_root;
    if (old) {
        // The old root and everything it presented leave the window.
        old->_dismissAllPresented();
        if (old->isViewLoaded()) {
            old->beginAppearanceTransition(false, false);
            old->view()->hide();
            old->view()->setParent(nullptr);
            old->endAppearanceTransition();
        }
        old->deleteLater();
    }
    m_root = controller;
    if (!controller)
        return;
    controller->setParent(this);
    QWidget *v = controller->view();
    v->setParent(this);
    v->setGeometry(rect());
    controller->beginAppearanceTransition(true, false);
    v->show();
    v->lower();
    controller->endAppearanceTransition();
    raiseOverlays();
}

ViewController *AppWindow::topPresentedViewController() const
{
    ViewController *top = m_root;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

void AppWindow::setScreenSize(const QSize &size)
{
    setFixedSize(size);
}

void AppWindow::addOverlay(QWidget *overlay)
{
    if (!overlay)
        return;
    overlay->setParent(this);
    m_overlays.append(overlay);
    overlay->show();
    overlay->raise();
}

void AppWindow::raiseOverlays()
{
    m_overlays.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    for (const auto &w : std::as_const(m_overlays))
        w->raise();
}

QList<QWidget *> AppWindow::overlays() const
{
    QList<QWidget *> list;
    for (const auto &w : m_overlays)
        if (w)
            list.append(w);
    return list;
}

void AppWindow::setFloating(QWidget *overlay, bool floats)
{
    if (overlay)
        overlay->setProperty("lvFloats", floats);
}

void AppWindow::addPresentationLayer(QWidget *layer)
{
    layer->setParent(this);
    layer->setGeometry(rect());
    m_layers.append(layer);
    layer->show();
    layer->raise();
    // The newest presentation takes the clicks and the keys: a dimming, a card or a blocking spinner put up before it
    // lies under it. Only a floating overlay (a message) stays on top.
    m_overlays.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    for (const auto &w : std::as_const(m_overlays))
        if (w->property("lvFloats").toBool())
            w->raise();
}

void AppWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_root && m_root->isViewLoaded())
        m_root->view()->setGeometry(rect());
    m_layers.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    for (const auto &w : std::as_const(m_layers))
        w->setGeometry(rect());
}

namespace {
bool moveFocusAsAScreenChanges(AppWindow *window, QWidget *focus, bool next);
} // namespace

bool AppWindow::focusNextPrevChild(bool next)
{
    // Qt hands the focus of a control that is disabled or hidden under it (a button that turns itself off while its
    // request runs or at a limit, a bar that hides as a screen is pushed) on to the next control in the Tab order, and
    // the next key acts there: a second Space types into a password, leaves a screen or signs out. The focus goes
    // instead to the layer or the screen that holds the control, where a key acts on nothing; Tab goes on from there.
    // Tab itself, pressed on a control that shows, moves as usual.
    // The window's own focus: the application's is none while another window is active, and Qt hands it on all the
    // same (a countdown that turns 获取验证码 off while the person reads the code elsewhere).
    QWidget *focus = focusWidget();
    if (!focus)
        focus = QApplication::focusWidget();
    // A control that turned itself off or hid handed the focus to its screen or layer; Tab and Shift+Tab go on from
    // its place, as if it were still there.
    if (QWidget *to = KeyLayers::nextFromPlace(focus, next)) {
        to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    if (ScreenChanges::isChanging()
        && (!focus || focus->window() != this || ViewController::isInLeavingScreen(focus))) {
        // Nothing of the screen coming has the keyboard yet: it takes it, and the Tab goes on from there; Qt's Tab never
        // walks into the screen going. With no screen coming (an alert's picture fading) it goes on as usual.
        const bool leaving = focus && ViewController::isInLeavingScreen(focus);
        if (ViewController::focusComingScreen()) {
            focus = QApplication::focusWidget();
            if (focus && focus->window() == this && focus->isVisible() && focus->isEnabled())
                return moveFocusAsAScreenChanges(this, focus, next);
            return true;
        }
        if (leaving) {
            focus->clearFocus();
            return true;
        }
        return QWidget::focusNextPrevChild(next);
    }
    if (focus && focus->window() == this && focus->isVisible() && focus->isEnabled() && ScreenChanges::isChanging())
        return moveFocusAsAScreenChanges(this, focus, next);
    if (!focus || focus->window() != this || (focus->isVisible() && focus->isEnabled()))
        return QWidget::focusNextPrevChild(next);
    auto takes = [](const QWidget *w) { return w && w->isVisible() && w->isEnabled(); };
    QWidget *holder = KeyLayers::layerOf(focus);
    if (!takes(holder)) {
        holder = nullptr;
        for (QWidget *w = focus->parentWidget(); w && w != this; w = w->parentWidget()) {
            if (ViewController::isScreenView(w) && takes(w)) {
                holder = w;
                break;
            }
        }
    }
    if (holder) {
        holder->setFocus(Qt::OtherFocusReason);
        KeyLayers::notePlace(holder, focus);
    } else {
        focus->clearFocus();
    }
    return true;
}

bool AppWindow::_moveFocus(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

QWidget *widgetReceiving(QObject *watched)
{
    // Not qobject_cast, which for widgets reads a flag of the object in this library's own code: the meta-object's
    // cast asks Qt alone, and what it returns is a widget whole.
    return static_cast<QWidget *>(QWidget::staticMetaObject.cast(watched));
}

// --- WindowStacking ------------------------------------------------------------------------------------------------

bool WindowStacking::liesUnder(const QWidget *widget, const QWidget *over)
{
    if (!widget || !over || widget == over || widget->window() != over->window() || over->isAncestorOf(widget))
        return false;
    if (widget->isAncestorOf(over))
        return true;
    for (const QWidget *b = over; b && !b->isWindow(); b = b->parentWidget()) {
        const QWidget *parent = b->parentWidget();
        if (!parent || !parent->isAncestorOf(widget))
            continue;
        const QWidget *branch = widget;
        while (branch->parentWidget() != parent)
            branch = branch->parentWidget();
        const QObjectList &children = parent->children();
        return children.indexOf(const_cast<QWidget *>(branch)) < children.indexOf(const_cast<QWidget *>(b));
    }
    return false;
}

// --- ScreenChanges -------------------------------------------------------------------------------------------------

namespace {

ScreenChanges::Cause g_cause = ScreenChanges::Cause::Person;

// The machine's monotonic clock in milliseconds, the one X11 and Wayland stamp their input events with.
qint64 monotonicMs()
{
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

// Sees every press before the widget under it does.
class TapGate : public QObject
{
public:
    static TapGate &shared()
    {
        static TapGate *gate = [] {
            auto *g = new TapGate;
            qApp->installEventFilter(g);
            // A field the person types in that loses the keyboard by itself (its screen goes after a reply) leaves the
            // typing behind: the screens coming with that change take none of it.
            QObject::connect(qApp, &QApplication::focusChanged, g, [g](QWidget *old, QWidget *now) {
                if (ScreenChanges::cause() == ScreenChanges::Cause::Itself && old && isTextInput(old)
                    && !(now && ViewController::screenOf(now) == ViewController::screenOf(old)))
                    g->noteTypingLeftBehind();
            });
            const QString platform = QGuiApplication::platformName();
            g->m_pressTimesAreMade = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
            // An X server reached over the network (a remote machine, or one forwarded through ssh) has a clock of its
            // own, however close it happens to stand to this machine's.
            const QByteArray display = qgetenv("DISPLAY");
            g->m_displayMayShareTheClock = platform != QLatin1String("xcb") || display.isEmpty()
                                           || display.startsWith(':') || display.startsWith("unix:")
                                           || display.startsWith('/');
            return g;
        }();
        return *gate;
    }

    void setPressTimesAreMadeTimes(bool made)
    {
        if (made && !m_pressTimesAreMade)
            m_displayTimes.clear();   // the clock is learnt afresh from the events that come from now on
        m_pressTimesAreMade = made;
    }
    bool pressTimesAreMadeTimes() const { return m_pressTimesAreMade; }
    void setDisplayIsRemote(bool remote)
    {
        if (remote == m_displayMayShareTheClock)
            m_displayTimes.clear();
        m_displayMayShareTheClock = !remote;
    }
    bool isTypingLeftBehind() const { return m_typingLeftBehind; }

    void noteTypingLeftBehind()
    {
        m_typingLeftBehind = true;
        // The screens that have begun to come already give up the keyboard too.
        ViewController::keepTypingFromComingScreens();
    }

    // The person chose where their typing goes (a press, a Tab, a key that presses a control): the typing left
    // behind by a screen that went by itself is over, and screens come as usual again.
    void personChose() { m_typingLeftBehind = false; }

    void hold(QAbstractAnimation *animation)
    {
        if (!animation || m_holders.contains(animation))
            return;
        m_holders.insert(animation);
        QWidget *moved = widgetMovedBy(animation);
        changeBegins(moved ? moved->window() : nullptr);
        connect(animation, &QObject::destroyed, this, [this, animation] { release(animation); });
        connect(animation, &QAbstractAnimation::stateChanged, this,
                [this, animation](QAbstractAnimation::State now) {
                    if (now == QAbstractAnimation::Stopped)
                        release(animation);
                });
    }

    bool isChanging() const { return !m_holders.isEmpty() || isPreparing(); }
    // The last change's frame that shows its screens where they came to rest is not yet drawn.
    bool isShowingChange() const { return !m_changes.empty() && m_changes.back().drawnEnd < 0; }
    bool isPreparing() const { return !m_preparations.isEmpty(); }
    // A preparation the person's choice began: the keys typed meanwhile are kept for the screen it brings.
    bool isPreparingForPerson() const
    {
        return std::any_of(m_preparations.cbegin(), m_preparations.cend(), [](const Preparing &p) { return p.byPerson; });
    }
    void holdSecondClick() { m_holdingSecondClick = true; }

    quint64 beginPreparing(QWidget *leaving)
    {
        const quint64 id = ++m_lastPreparation;
        m_preparations.insert(id, Preparing{leaving, ScreenChanges::cause() == ScreenChanges::Cause::Person});
        changeBegins();
        QTimer::singleShot(ScreenChanges::longestPreparationMs, this, [this, id] { endPreparing(id); });
        return id;
    }

    void endPreparing(quint64 id)
    {
        if (!m_preparations.remove(id))
            return;
        if (!isChanging()) {
            m_keysLetThrough.clear();
            changeEnds();
        }
        if (isPreparingForPerson())
            return;
        // Once the code that ends the preparation has put up the coming screen: its change has begun then, and its
        // field has the keyboard.
        if (!m_kept.empty())
            QTimer::singleShot(0, this, [this] { handOnKept(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sees every event of every object, also of objects half made or half destroyed: it looks at
        // the object only for the presses, moves and releases it may hold back.
        if (m_pressTimesAreMade && event->spontaneous() && carriesDisplayTime(event->type()))
            noteDisplayTime(*static_cast<QInputEvent *>(event));
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            if (!reachesWidget(watched)) {
                if (!watched->isWindowType())
                    return false;
                // The window sees a press before Qt gives the focus to the widget under it: where the focus was is
                // what a press refused during a change leaves it.
                m_focusBeforePress = QApplication::focusWidget();
                m_pressFocusKnown = true;
                return false;
            }
            if (isNewPress(watched, event)) {
                const qint64 made = madeAt(static_cast<QInputEvent *>(event));
                const Change *during = made >= 0 ? changeSeenAt(made, static_cast<QWidget *>(watched)->window()) : nullptr;
                // The second press of a double click arrives as a double click; any press ends the wait for one.
                // When that press lands on another widget than the first click did, the first click changed the
                // screen under the pointer (its button went, something else took its place): it reaches nothing.
                const bool dbl = event->type() == QEvent::MouseButtonDblClick;
                bool elsewhere = false;
                if (dbl) {
                    // Its own press may have come just before it, with the same time.
                    const bool ownPressSeen = m_pressTime == static_cast<QInputEvent *>(event)->timestamp();
                    elsewhere = (ownPressSeen ? m_firstClickWidget : m_pressedWidget) != watched;
                } else if (event->type() == QEvent::MouseButtonPress) {
                    m_firstClickWidget = m_pressedWidget;
                    m_pressedWidget = static_cast<QWidget *>(watched);
                    m_pressTime = static_cast<QInputEvent *>(event)->timestamp();
                }
                m_swallowing = isChanging() || during || (std::exchange(m_holdingSecondClick, false) && dbl)
                               || elsewhere;
                if (isPreparingForPerson())
                    keepPressForTheComingScreen(static_cast<QWidget *>(watched), event);
                else if (during)
                    keepFocusAsDrawn(*during, made, static_cast<QWidget *>(watched), event);
                else if (isChanging())
                    keepFocusOfRefusedPress(static_cast<QWidget *>(watched), event);
                else if (!m_swallowing) {
                    personChose();
                    ViewController::personChoseOn(static_cast<QWidget *>(watched));
                }
                m_pressFocusKnown = false;
            }
            return m_swallowing;
        case QEvent::MouseMove:
        case QEvent::TouchUpdate:
            return m_swallowing && reachesWidget(watched);
        case QEvent::MouseButtonRelease:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            if (!m_swallowing || !reachesWidget(watched))
                return false;
            m_swallowing = false;
            return true;
        case QEvent::UpdateRequest:
            // The window draws a frame: while screens change, what it shows where is noted, as drawn, once the paint
            // has gone to the screen (on a busy machine a paint takes a while, and until it is done the screen shows
            // the frame before).
            if ((watched->isWindowType() || (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()))
                && !m_drawing && isNotingFrames()) {
                Frame frame = frameAboutToBeDrawn();
                m_drawing = true;
                QCoreApplication::sendEvent(watched, event);
                m_drawing = false;
                frameDrawn(std::move(frame));
                return true;
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            // Every key passes the gate before a layer may act on it (Escape closing a card, Return confirming a
            // wheel): the layers' keys are handed on from here, so that the order in which the application's filters
            // were made never lets a layer act during a change.
            if (!reachesWidget(watched))
                return false;
            if (keepsForTheComingScreen(event))
                return true;
            if (keepsKey(static_cast<QWidget *>(watched), event))
                return true;
            if (event->type() == QEvent::KeyPress) {
                auto *key = static_cast<QKeyEvent *>(event);
                if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                    personChose();
                    ViewController::personChoseOn(static_cast<QWidget *>(watched));
                } else if (pressesOrLeaves(static_cast<QWidget *>(watched), key)) {
                    personChose();
                }
            }
            return KeyLayers::filterKey(static_cast<QWidget *>(watched), event);
        default:
            return false;
        }
    }

private:
    void release(QAbstractAnimation *animation)
    {
        m_holders.remove(animation);
        if (!isChanging()) {
            m_keysLetThrough.clear();
            changeEnds();
        }
    }

    struct Preparing
    {
        QPointer<QWidget> leaving;   // the view of the screen it leaves
        bool byPerson = false;
    };

    // --- What the screens showed as they changed ---------------------------------------------------------------------
    // A press is for what the window showed when the person made it. On a busy machine the application may get to a
    // press a good part of a slide after it was made, by when the coming screen has moved over the place; so each
    // change notes, frame by frame, where the views of its screens were drawn.

    enum class Role { Leaving, Coming, Staying };   // staying: the screen a preparation leaves, still there whole
    struct Drawn
    {
        QPointer<QWidget> view;
        Role role = Role::Leaving;
        QPoint origin;   // the view's top left in the window
        QRect shown;     // the part of it the window showed, clipped by what holds it
    };
    struct Frame
    {
        qint64 at = 0;
        QList<Drawn> drawn;   // the top-most first
    };
    struct Change
    {
        QPointer<QWidget> window;   // the window its screens, or the cover it moves, are in
        bool windowKnown = false;   // one that never learnt its window holds every window's presses
        qint64 start = 0;
        qint64 lastPartBegan = 0;   // a change that follows on this one before it was drawn to its end joins it
        qint64 ended = -1;       // when its last slide or preparation ended; -1 while under way
        qint64 drawnEnd = -1;    // when the first frame after that was drawn: from then on the screens show as they came
        QList<QPair<QPointer<QWidget>, Role>> screens;
        std::vector<Frame> frames;   // the first one: the screens it leaves as they stood when it began
    };

    static constexpr qint64 latestPressMs = 5000;   // the first event of a display, stamped longer ago, is not on the
                                                    // machine's clock
    static constexpr qint64 changesKeptMs = 60000;  // how long the frames of a change that has ended are kept
    static constexpr qint64 frameShowsMs = 16;      // a frame reaches the screen about one refresh after it is drawn
    static constexpr qint64 lastFrameWaitMs = 100;  // a change whose last frame is not drawn by then has ended all the same
    static constexpr std::size_t maxFrames = 600;

    // --- The display's clock ---------------------------------------------------------------------------------------
    // X11 and Wayland stamp each input event with the time it was made, in milliseconds on the display's clock, which
    // counts in 32 bits. On this machine that is its monotonic clock; a remote display, or one in another time
    // namespace, has a clock of its own. How that clock stands to the machine's is learnt from the display's own
    // events: an event reaches the application some time after it was made, never before, so the lag (the machine's
    // clock minus the stamp, as the event arrives) of the events that arrive at once is the difference of the clocks.
    // On a display of this machine, a difference within a few seconds is the machine's own clock: the lags then are
    // only how long the events took to arrive, and a press is read on the machine's clock as it is.
    struct DisplayTime
    {
        qint64 seen = 0;   // on the machine's clock, the first event of the quarter of a second
        qint64 last = 0;   // and the last
        qint32 lag = 0;    // the least lag of the events of one clock seen in that quarter of a second
    };
    static constexpr qint64 displayTimesKeptMs = 60000;
    static constexpr qint64 displayTimeSpanMs = 250;
    static constexpr qint64 oneClockMs = 10000;   // lags of one clock lie within this of each other; the stamps of
                                                  // the test tools and of unstamped events lie far off
    static constexpr qint32 agreeingMs = 50;      // how close the lags that tell the clock's difference lie
    static constexpr std::size_t agreeing = 3;    // and how many quarters of a second of events must tell it
    static constexpr std::size_t maxDisplayTimes = 1024;

    static bool carriesDisplayTime(QEvent::Type type)
    {
        switch (type) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        default:   // a press is noted as it is judged (madeAt), after the events before it
            return false;
        }
    }

    static qint32 lagOf(qint64 now, quint64 stamp) { return qint32(quint32(quint64(now)) - quint32(stamp)); }
    static bool readsAsTheMachinesClock(qint32 lag) { return lag >= -50 && lag <= latestPressMs; }

    void noteDisplayTime(const QInputEvent &event)
    {
        if (event.timestamp() == 0)
            return;
        const qint64 now = monotonicMs();
        noteLag(now, lagOf(now, event.timestamp()));
    }

    void noteLag(qint64 now, qint32 lag)
    {
        while (!m_displayTimes.empty()
               && (now - m_displayTimes.front().seen > displayTimesKeptMs || m_displayTimes.size() >= maxDisplayTimes))
            m_displayTimes.pop_front();
        for (auto it = m_displayTimes.rbegin(); it != m_displayTimes.rend() && now - it->seen < displayTimeSpanMs; ++it) {
            if (std::abs(qint64(it->lag) - lag) <= oneClockMs) {
                it->lag = std::min(it->lag, lag);
                it->last = now;
                return;
            }
        }
        m_displayTimes.push_back(DisplayTime{now, now, lag});
    }

    // How far the clock of a press with that lag stands from the machine's, as the display's earlier events tell it:
    // the least lag that the events of at least three quarters of a second agree on within 50 ms. Only events seen
    // before the burst the press came with count (a quarter of a second and more before it): the events that come
    // with a press (the move Qt makes up for a press elsewhere carries the press's own stamp) or a burst held up
    // together arrive as late as the press, and a lone event stamped ahead of the others tells nothing.
    std::optional<qint32> clocksApart(qint64 now, qint32 lag) const
    {
        std::vector<qint32> lags;
        for (const DisplayTime &t : m_displayTimes)
            if (now - t.seen <= displayTimesKeptMs && now - t.last >= displayTimeSpanMs
                && std::abs(qint64(t.lag) - lag) <= oneClockMs)
                lags.push_back(t.lag);
        std::sort(lags.begin(), lags.end());
        for (std::size_t i = 0; i + agreeing <= lags.size(); ++i)
            if (qint64(lags[i + agreeing - 1]) - lags[i] <= agreeingMs)
                return lags[i];
        return std::nullopt;
    }

    // When the person made the press, on the machine's monotonic clock; -1 when that cannot be told: the platform does
    // not stamp its presses, or the stamp is on a clock the display's earlier events do not tell, or the press was
    // made before the oldest change still known.
    qint64 madeAt(const QInputEvent *event)
    {
        if (!m_pressTimesAreMade || event->timestamp() == 0)
            return -1;
        const qint64 now = monotonicMs();
        const qint32 lag = lagOf(now, event->timestamp());
        const std::optional<qint32> apart = clocksApart(now, lag);
        noteLag(now, lag);
        qint64 age = 0;
        if (apart && (!m_displayMayShareTheClock || !readsAsTheMachinesClock(*apart)))
            age = std::max<qint64>(0, qint64(lag) - *apart);   // a display with a clock of its own
        else if (m_displayMayShareTheClock && (apart || readsAsTheMachinesClock(lag)))
            age = std::max<qint32>(0, lag);   // the machine's clock, as X11 and Wayland stamp on this machine; also
                                              // the display's first events, with nothing yet to tell otherwise
        else
            return -1;
        const qint64 made = now - age;
        return made >= m_changesKnownSince ? made : -1;
    }

    void noteScreens(Change &change)
    {
        auto add = [&change](QWidget *view, Role role) {
            if (!change.windowKnown || !change.window) {
                change.window = view->window();
                change.windowKnown = true;
            }
            for (auto &[known, was] : change.screens) {
                if (known == view) {
                    if (was == Role::Staying)
                        was = role;
                    return;
                }
            }
            change.screens.append({view, role});
        };
        for (const Preparing &p : std::as_const(m_preparations))
            if (p.leaving)
                add(p.leaving, Role::Staying);
        for (const auto &[view, coming] : ViewController::changingScreenViews())
            add(view, coming ? Role::Coming : Role::Leaving);
    }

    Frame frameNow(const Change &change, bool leavingOnly) const
    {
        Frame frame;
        frame.at = monotonicMs();
        for (const auto &[view, role] : change.screens) {
            if (!view || !view->isVisible() || (leavingOnly && role == Role::Coming))
                continue;
            QWidget *window = view->window();
            Drawn d;
            d.view = view;
            d.role = role;
            d.origin = view->mapTo(window, QPoint());
            d.shown = QRect(d.origin, view->size());
            for (QWidget *w = view->parentWidget(); w && w != window; w = w->parentWidget())
                d.shown &= QRect(w->mapTo(window, QPoint()), w->size());
            if (d.shown.isEmpty())
                continue;
            // Over the ones under it in the window.
            auto at = frame.drawn.begin();
            while (at != frame.drawn.end() && !WindowStacking::liesUnder(at->view, view))
                ++at;
            frame.drawn.insert(at, d);
        }
        return frame;
    }

    // The widget a held animation moves or fades (its target, or the widget an effect it drives belongs to): a cover
    // going away, a panel sliding. Its window is the one that takes no presses meanwhile.
    static QWidget *widgetMovedBy(QAbstractAnimation *animation)
    {
        if (auto *property = qobject_cast<QPropertyAnimation *>(animation)) {
            for (QObject *o = property->targetObject(); o; o = o->parent())
                if (o->isWidgetType())
                    return static_cast<QWidget *>(o);
        }
        if (auto *group = qobject_cast<QAnimationGroup *>(animation)) {
            for (int i = 0; i < group->animationCount(); ++i)
                if (QWidget *moved = widgetMovedBy(group->animationAt(i)))
                    return moved;
        }
        for (QObject *o = animation ? animation->parent() : nullptr; o; o = o->parent())
            if (o->isWidgetType())
                return static_cast<QWidget *>(o);
        return nullptr;
    }

    // coverWindow: the window of what a held animation moves, for a change that moves no screen (an alert's picture
    // fading, a sheet or a mask going away); none when that cannot be told, and the change then holds every window.
    void changeBegins(QWidget *coverWindow = nullptr)
    {
        const qint64 now = monotonicMs();
        while (!m_changes.empty() && m_changes.front().drawnEnd >= 0 && now - m_changes.front().drawnEnd > changesKeptMs) {
            m_changesKnownSince = std::max(m_changesKnownSince, m_changes.front().drawnEnd);
            m_changes.pop_front();
        }
        if (!m_changes.empty() && m_changes.back().drawnEnd < 0) {
            m_changes.back().ended = -1;   // one change follows on the last before that has been drawn to its end
            m_changes.back().lastPartBegan = now;
            noteScreens(m_changes.back());
            noteCoverWindow(m_changes.back(), coverWindow);
            return;
        }
        Change change;
        change.start = now;
        change.lastPartBegan = now;
        noteScreens(change);
        noteCoverWindow(change, coverWindow);
        change.frames.push_back(frameNow(change, true));
        m_changes.push_back(std::move(change));
    }

    static void noteCoverWindow(Change &change, QWidget *coverWindow)
    {
        // A widget not (or no longer) in a shown window tells no window.
        if (change.windowKnown || !coverWindow || !coverWindow->isVisible())
            return;
        change.window = coverWindow;
        change.windowKnown = true;
    }

    void changeEnds()
    {
        if (m_changes.empty() || m_changes.back().ended >= 0)
            return;
        m_changes.back().ended = monotonicMs();
        QTimer::singleShot(lastFrameWaitMs, this, [this] {
            if (!m_changes.empty() && m_changes.back().ended >= 0 && m_changes.back().drawnEnd < 0)
                m_changes.back().drawnEnd = monotonicMs();
        });
    }

    bool isNotingFrames() const { return !m_changes.empty() && m_changes.back().drawnEnd < 0; }

    // Where the screens of the change under way stand as the window starts to draw.
    Frame frameAboutToBeDrawn()
    {
        Change &change = m_changes.back();
        if (change.ended >= 0)
            return Frame{};
        noteScreens(change);
        return frameNow(change, false);
    }

    void frameDrawn(Frame frame)
    {
        if (!isNotingFrames())
            return;
        Change &change = m_changes.back();
        const qint64 now = monotonicMs();
        if (change.ended >= 0) {
            change.drawnEnd = now;
            return;
        }
        frame.at = now;
        if (change.frames.size() >= maxFrames)
            change.frames.pop_back();
        change.frames.push_back(std::move(frame));
    }

    // The change the window showed when the press was made: one under way, or one whose screens had not yet been
    // drawn where they came to rest. A press made before a change began that the application gets to only after it
    // has begun was made on the screens it leaves. A change of another window does not count; one whose window is
    // not known (no screen moves, nor a cover of a shown window) counts for every window.
    const Change *changeSeenAt(qint64 made, const QWidget *window)
    {
        for (const Change &change : m_changes) {
            if ((change.drawnEnd >= 0 && change.drawnEnd <= made) || !window
                || (change.windowKnown && change.window != window))
                continue;
            return &change;
        }
        return nullptr;
    }

    // A press made during a change reaches nothing, however late it is handled, and is for what the window showed
    // under the pointer then. A field of the coming screen chooses that field. A field of a screen going takes what is
    // typed next nowhere (ViewController::leaveTypingNowhere). The bare background of a screen going chooses the field
    // of the coming screen that lies there once it has come (the person aims at where it will be). Anything else, a
    // control of either screen, the coming screen's background or what lies beside the screens, leaves the focus where
    // it was. On a screen a preparation leaves and that still shows, a field chooses that field while the screen
    // stays, and takes the typing nowhere once it goes.
    void keepFocusAsDrawn(const Change &change, qint64 made, QWidget *pressed, QEvent *event)
    {
        auto *pointer = static_cast<QPointerEvent *>(event);
        QWidget *window = pressed->window();
        if (pointer->pointCount() == 0 || !window) {
            putFocusBack();
            return;
        }
        const QPoint global = pointer->point(0).globalPosition().toPoint();
        const QPoint at = window->mapFromGlobal(global);
        auto frame = change.frames.cbegin();   // the last one on screen as the press was made; the first when none was
        for (auto it = change.frames.cbegin(); it != change.frames.cend() && it->at + frameShowsMs <= made; ++it)
            frame = it;
        const Drawn *drawn = nullptr;
        for (const Drawn &d : frame->drawn) {
            if (d.shown.contains(at)) {
                drawn = &d;
                break;
            }
        }
        if (!drawn) {
            putFocusBack();
            return;
        }
        QWidget *view = drawn->view;
        QWidget *under = view ? view->childAt(at - drawn->origin) : nullptr;
        if (!under)
            under = view;
        const Under what = under ? whatLiesUnder(under) : Under::Field;   // a view gone: assume the worst
        QWidget *field = under && what == Under::Field ? fieldOf(under) : nullptr;
        auto choose = [](QWidget *f) {
            if (!f || !f->isVisible() || !f->isEnabled() || ViewController::isInLeavingScreen(f) || KeyLayers::isHeldAway(f))
                return false;
            ViewController::personChoseOn(f);
            f->setFocus(Qt::MouseFocusReason);
            return true;
        };
        switch (drawn->role) {
        case Role::Coming:
            // A field that cannot take the keyboard now (gone, or on a screen that is going by now) was clicked all
            // the same: what is typed next was meant for it, and goes nowhere.
            if (what == Under::Field && !choose(field))
                typeNowhere(change);
            else if (what != Under::Field)
                putFocusBack();
            return;
        case Role::Staying:
            if (what == Under::Field) {
                if (!choose(field))
                    typeNowhere(change);
                return;
            }
            break;
        case Role::Leaving:
            if (what == Under::Field) {
                typeNowhere(change);
                return;
            }
            break;
        }
        if (what == Under::Background) {
            QWidget *aimed = nullptr;
            if (ScreenChanges::isChanging()) {
                // Where a field of the change under way will lie; a press made during an earlier change, or an
                // earlier part of this one, aimed at none of its fields.
                if (&change == &m_changes.back() && made >= change.lastPartBegan)
                    aimed = ViewController::fieldWhereItWillBe(global);
            } else {
                // The change has ended: the field that lies there now, if a screen that came with it holds it.
                QWidget *there = window->childAt(at);
                while (there && there != window && !isTextInput(there))
                    there = there->parentWidget();
                for (const auto &[screen, role] : change.screens)
                    if (role == Role::Coming && screen && there && screen->isAncestorOf(there))
                        aimed = there;
            }
            if (choose(aimed))
                return;
        }
        putFocusBack();
    }

    // What the person types next goes nowhere: the coming screen keeps it from its fields; once the change has ended,
    // the screen that came holds the keyboard itself.
    void typeNowhere(const Change &change)
    {
        if (ScreenChanges::isChanging()) {
            ViewController::leaveTypingNowhere();
            return;
        }
        for (auto it = change.screens.crbegin(); it != change.screens.crend(); ++it) {
            QWidget *view = it->first;
            if (it->second == Role::Coming && view && view->isVisible()) {
                if (QWidget *focus = QApplication::focusWidget(); focus && view->isAncestorOf(focus) && focus != view
                    && isTextInput(focus))
                    focus->clearFocus();
                view->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
    }

    // A refused press gives the focus back to where it was as the window saw the press come.
    void putFocusBack()
    {
        QWidget *focus = QApplication::focusWidget();
        if (!m_pressFocusKnown || focus == m_focusBeforePress.data())
            return;
        QWidget *before = m_focusBeforePress;
        if (before && before->isVisible() && before->isEnabled() && !ViewController::isInLeavingScreen(before))
            before->setFocus(Qt::OtherFocusReason);
        else if (!ViewController::focusComingScreen() && focus)
            focus->clearFocus();
    }

    enum class Under { Field, Control, Background };   // see whatLiesUnder()

    // What came while a screen was being prepared: a key event, or a press on the screen left, with what lay under it.
    struct Kept
    {
        std::unique_ptr<QEvent> event;
        QPoint at;
        Under under = Under::Background;
        QPointer<QWidget> field;   // the field of the screen left that a press chose
    };

    // While a screen is prepared every key is kept for it, in order, and so is every key typed after the preparation
    // until the kept ones have reached it. The release of a key pressed before goes on, as during a change.
    bool keepsForTheComingScreen(QEvent *event)
    {
        if (m_handingOn || (!isPreparingForPerson() && m_kept.empty()))
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();   // no shortcut of the window fires; the press itself follows and is kept
            return true;
        }
        if (event->type() == QEvent::KeyRelease) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (!key->isAutoRepeat() && m_keysDown.contains(key->key()))
                return false;
        }
        if (m_kept.size() < maxKept)
            m_kept.push_back(Kept{std::unique_ptr<QEvent>(event->clone()), {}, Under::Background, {}});
        return true;
    }

    // A press while a screen is prepared reaches nothing and leaves the focus where it was; one on the screen left is
    // kept, to act as a press during the change would once the screen comes.
    void keepPressForTheComingScreen(QWidget *pressed, QEvent *event)
    {
        QWidget *focus = QApplication::focusWidget();
        if (m_pressFocusKnown && focus != m_focusBeforePress.data()) {
            if (QWidget *before = m_focusBeforePress; before && before->isVisible() && before->isEnabled())
                before->setFocus(Qt::OtherFocusReason);
            else if (focus)
                focus->clearFocus();
        }
        auto *pointer = static_cast<QPointerEvent *>(event);
        bool onScreenLeft = ViewController::isInLeavingScreen(pressed);
        for (const Preparing &p : std::as_const(m_preparations))
            onScreenLeft = onScreenLeft || (p.leaving && (p.leaving == pressed || p.leaving->isAncestorOf(pressed)));
        if (!onScreenLeft || pointer->pointCount() == 0 || m_kept.size() >= maxKept)
            return;
        Kept press;
        press.at = pointer->point(0).globalPosition().toPoint();
        press.under = whatLiesUnder(pressed);
        if (press.under == Under::Field)
            press.field = fieldOf(pressed);
        m_kept.push_back(std::move(press));
    }

    // The kept keys and presses reach the screen that has come (or the one that stayed), in order. Presses (Space or
    // Return on a control, Return in a one-line field) and Escape among them do nothing, as during a change; the
    // release of a key that did nothing does nothing either.
    void handOnKept()
    {
        if (isPreparingForPerson() || m_handingOn)
            return;
        m_handingOn = true;
        QSet<int> refused;
        while (!m_kept.empty() && !isPreparingForPerson()) {
            Kept kept = std::move(m_kept.front());
            m_kept.pop_front();
            if (!kept.event) {
                actOnKeptPress(kept);
                continue;
            }
            QWidget *to = QApplication::focusWidget();
            if (!to)
                to = AppWindow::keyWindow();
            if (!to)
                continue;
            if (kept.event->type() == QEvent::KeyPress || kept.event->type() == QEvent::KeyRelease) {
                auto *key = static_cast<QKeyEvent *>(kept.event.get());
                if (kept.event->type() == QEvent::KeyPress) {
                    if (pressesOrLeaves(to, key) || ViewController::isInLeavingScreen(to)) {
                        refused.insert(key->key());
                        continue;
                    }
                    refused.remove(key->key());
                } else if (refused.contains(key->key())) {
                    if (!key->isAutoRepeat())
                        refused.remove(key->key());
                    continue;
                }
            }
            QCoreApplication::sendEvent(to, kept.event.get());
        }
        m_handingOn = false;
    }

    void actOnKeptPress(const Kept &press)
    {
        if (press.under == Under::Field) {
            if (!press.field)
                return;
            if (ViewController::isInLeavingScreen(press.field) || !press.field->isVisible())
                ViewController::leaveTypingNowhere();
            else if (press.field->isEnabled())
                press.field->setFocus(Qt::MouseFocusReason);   // the screen stayed: the person chose its field
        } else if (press.under == Under::Background) {
            if (QWidget *field = ViewController::fieldWhereItWillBe(press.at))
                field->setFocus(Qt::MouseFocusReason);
        }
    }

    // A press during a change whose time is not known (the platform does not say, or on a clock that cannot be read)
    // reaches nothing, and is for what lies under the pointer as the application gets to it. A field of the screen
    // going chooses that field: what is typed next was meant for it and lands in no field until the person chooses one
    // of the coming screen. The bare background of the screen going chooses the field of the coming screen that will
    // lie there once it has come (the person aims at where it will be). Where a field of the screen going showed under
    // the pointer earlier in the change, or lies beneath it now, the application may get to the press only after the
    // slide has brought something else there (a busy machine, the coming screen's first frame): the person may have
    // clicked that field, so what they type next goes nowhere rather than into a field they did not click, where a
    // password would show. Otherwise a field of the screen coming chooses that field (Qt has given it the focus
    // already) and the typing goes on there. Any other press, on a control of either screen or on the coming screen's
    // background, leaves the focus where it was: a button of the coming screen does not take the keyboard from its
    // field, nor does a control of the screen going.
    void keepFocusOfRefusedPress(QWidget *pressed, QEvent *event)
    {
        QWidget *focus = QApplication::focusWidget();
        const Under under = whatLiesUnder(pressed);
        auto *pointer = static_cast<QPointerEvent *>(event);
        const bool placed = pointer->pointCount() > 0;
        const QPoint global = placed ? pointer->point(0).globalPosition().toPoint() : QPoint();
        if (ViewController::isInLeavingScreen(pressed)) {
            if (under == Under::Field) {
                ViewController::leaveTypingNowhere();
                return;
            }
            if (under == Under::Background && placed) {
                if (QWidget *field = ViewController::fieldWhereItWillBe(global)) {
                    field->setFocus(Qt::MouseFocusReason);
                    return;
                }
            }
        } else if (QWidget *window = pressed->window(); placed && window
                   && leavingFieldShowedAt(window, window->mapFromGlobal(global))) {
            ViewController::leaveTypingNowhere();
            return;
        } else if (under == Under::Field && focus && isTextInput(focus)
                   && (focus == pressed || focus->isAncestorOf(pressed)) && !KeyLayers::isHeldAway(focus)) {
            ViewController::personChoseOn(focus);
            return;
        }
        putFocusBack();
    }

    // Whether a field of a screen going showed at the point (in the window) in a frame of the change under way, or lies
    // there now under whatever covers it.
    bool leavingFieldShowedAt(const QWidget *window, const QPoint &at)
    {
        if (!isNotingFrames())
            return false;
        Change &change = m_changes.back();
        noteScreens(change);
        auto isLeaving = [&change](const QWidget *view) {
            for (const auto &[screen, role] : std::as_const(change.screens))
                if (screen == view)
                    return role == Role::Leaving;
            return false;
        };
        auto fieldOfLeavingIn = [&](const Frame &frame, bool topMostOnly) {
            for (const Drawn &d : frame.drawn) {
                if (!d.view || d.view->window() != window || !d.shown.contains(at))
                    continue;
                if (isLeaving(d.view)) {
                    const QWidget *under = d.view->childAt(at - d.origin);
                    if (under && whatLiesUnder(under) == Under::Field)
                        return true;
                }
                if (topMostOnly)
                    return false;
            }
            return false;
        };
        for (const Frame &frame : change.frames)
            if (fieldOfLeavingIn(frame, true))
                return true;
        return fieldOfLeavingIn(frameNow(change, false), false);
    }

    // What a press lands on, up to the screen that holds it: a field, another control a press acts on (a button, a
    // row, a view with a tap of its own, a switch or a wheel), or neither: the screen's bare background, a label, a
    // picture.
    static Under whatLiesUnder(const QWidget *pressed)
    {
        for (const QWidget *w = pressed; w && !w->isWindow() && !ViewController::isScreenView(w); w = w->parentWidget()) {
            if (isTextInput(w) || isRowOfOneField(w))
                return Under::Field;
            if (qobject_cast<const QAbstractButton *>(w) || Accessibility::hasPressAction(w)
                || ((w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus && !qobject_cast<const QAbstractScrollArea *>(w)))
                return Under::Control;
        }
        return Under::Background;
    }

    // The field a press on it or on its row chose.
    static QWidget *fieldOf(QWidget *pressed)
    {
        for (QWidget *w = pressed; w && !w->isWindow(); w = w->parentWidget()) {
            if (isTextInput(w))
                return w;
            if (isRowOfOneField(w)) {
                for (QWidget *field : w->findChildren<QWidget *>())
                    if (field->isVisible() && isTextInput(field))
                        return field;
            }
        }
        return nullptr;
    }

    // A field's own row: the glyph, label and line drawn around one field, no taller than about twice the field. A
    // click on its glyph is aimed at its field.
    static bool isRowOfOneField(const QWidget *row)
    {
        const QWidget *field = nullptr;
        for (const QWidget *w : row->findChildren<QWidget *>()) {
            if (!w->isVisible() || !isTextInput(w))
                continue;
            if (field)
                return false;
            field = w;
        }
        return field && row->height() <= 2 * field->height();
    }

    // While a screen changes, keys go where they would go once it has come: the coming screen holds the focus from
    // the start of the change (its field, or the screen itself), and text, the keys that correct and move in it, its
    // shortcuts (Ctrl+A, C, V, X), the input method and Tab within that screen act as usual. What the gate refuses is
    // only a press and a leaving: Space or Return on a button, a row or any other control, Return in a one-line field,
    // Escape. A Space or a Return pressed again on a save or a choice would otherwise act on the screen going away
    // (open one of its rows, leave it twice). A refused key does nothing and ends nothing: what is typed after it goes
    // on into the focused field. No key reaches the screen that is going. A key pressed before the change goes on to
    // its release, so that a button held down by it comes up.
    bool keepsKey(QWidget *widget, QEvent *event)
    {
        if (event->type() == QEvent::InputMethod)
            return isChanging() && ViewController::isInLeavingScreen(widget);
        auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyRelease) {
            if (!key->isAutoRepeat() && m_keysDown.remove(key->key()))
                return false;
            if (!isChanging())
                return false;
            if (m_keysLetThrough.contains(key->key())) {
                if (!key->isAutoRepeat())
                    m_keysLetThrough.remove(key->key());
                return false;
            }
            return true;
        }
        if (!isChanging()) {
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
                m_keysDown.insert(key->key());
            return false;
        }
        if (ViewController::isInLeavingScreen(widget) || pressesOrLeaves(widget, key)) {
            if (event->type() == QEvent::ShortcutOverride)
                event->accept();   // no shortcut of the window fires either
            return true;
        }
        if (event->type() == QEvent::KeyPress)
            m_keysLetThrough.insert(key->key());
        return false;
    }

    // The keys refused while a screen changes: Escape leaves; Space, Return and Enter press whatever control has the
    // focus, except that Space types into a field and Return types a line into a text of several lines.
    static bool pressesOrLeaves(const QWidget *widget, const QKeyEvent *key)
    {
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        switch (key->key()) {
        case Qt::Key_Escape:
            return true;
        case Qt::Key_Space:
            return !isTextInput(widget) || modifiers != Qt::NoModifier;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return !isTextInput(widget) || !isMultiLine(widget) || modifiers != Qt::NoModifier;
        case Qt::Key_Select:
            return true;
        default:
            return false;
        }
    }

    static bool isMultiLine(const QWidget *widget)
    {
        return qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
    }

    // Only what reaches widgets; the window's own events pass on to be delivered (and seen here) per widget.
    static bool reachesWidget(QObject *watched) { return widgetReceiving(watched) != nullptr; }

    // A press goes from the widget under the pointer up through its parents until one takes it, and the filter sees
    // it at each: a sight of the same press on a parent of the widget that had it last is no new press. The second
    // press of a double click may come as a press and as a double click with the same time, a new press each.
    bool isNewPress(QObject *watched, QEvent *event)
    {
        const auto key = std::make_pair(int(event->type()), static_cast<QInputEvent *>(event)->timestamp());
        auto *widget = static_cast<QWidget *>(watched);
        const bool passedUp = key == m_lastPress && m_lastPressSeenBy && widget != m_lastPressSeenBy
                              && widget->isAncestorOf(m_lastPressSeenBy);
        m_lastPress = key;
        m_lastPressSeenBy = widget;
        return !passedUp;
    }

    static constexpr std::size_t maxKept = 4096;   // a key held down for minutes keeps no more
    QSet<QObject *> m_holders;
    QHash<quint64, Preparing> m_preparations;   // each under way
    std::deque<Change> m_changes;   // the last few, oldest first
    qint64 m_changesKnownSince = monotonicMs();   // every change since is in m_changes
    std::deque<DisplayTime> m_displayTimes;   // oldest first
    bool m_pressTimesAreMade = false;
    bool m_displayMayShareTheClock = true;   // a display on this machine, which may stamp on its clock
    bool m_typingLeftBehind = false;
    bool m_drawing = false;   // a frame is being drawn
    quint64 m_lastPreparation = 0;
    std::deque<Kept> m_kept;
    bool m_handingOn = false;
    QSet<int> m_keysDown;        // keys pressed before a change, whose releases go on
    QSet<int> m_keysLetThrough;  // keys let through during the change, whose releases go on too
    QPointer<QWidget> m_focusBeforePress;   // the focus as the window saw the press under way
    bool m_pressFocusKnown = false;
    bool m_swallowing = false;   // the press under way came during a change
    bool m_holdingSecondClick = false;   // a click changed the screen: its double click's second press reaches nothing
    QPointer<QWidget> m_pressedWidget;     // the widget under the last press
    QPointer<QWidget> m_firstClickWidget;  // the one under the press before it
    quint64 m_pressTime = 0;               // the last press's time
    std::pair<int, quint64> m_lastPress{-1, 0};
    QPointer<QWidget> m_lastPressSeenBy;
};

} // namespace

namespace {

// A Tab let through while a screen changes moves the focus to the next control of the screen that has the focus, the
// screen coming. One that would take it elsewhere (to the bar, or to the screen going) does nothing: the focus stays,
// and nothing outside the screen hears of it.
bool moveFocusAsAScreenChanges(AppWindow *window, QWidget *focus, bool next)
{
    QWidget *screen = focus;
    while (screen && !ViewController::isScreenView(screen))
        screen = screen->parentWidget();
    // The control Qt's Tab would go to: the next along the focus chain that takes the focus by Tab.
    QWidget *to = nullptr;
    for (QWidget *w = next ? focus->nextInFocusChain() : focus->previousInFocusChain(); w && w != focus;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
            && w->isVisible() && w->isEnabled()) {
            to = w;
            break;
        }
    }
    if (screen && to && to != screen && screen->isAncestorOf(to))
        return window->_moveFocus(next);
    return true;
}

} // namespace

void ScreenChanges::holdDuring(QAbstractAnimation *animation)
{
    if (!animation || animation->state() == QAbstractAnimation::Stopped)
        return;
    TapGate::shared().hold(animation);
}

bool ScreenChanges::isChanging()
{
    return TapGate::shared().isChanging();
}

void ScreenChanges::holdSecondClick()
{
    TapGate::shared().holdSecondClick();
}

std::shared_ptr<ScreenChanges::Preparation> ScreenChanges::prepare(QWidget *leaving)
{
    return std::shared_ptr<Preparation>(new Preparation(TapGate::shared().beginPreparing(leaving)));
}

bool ScreenChanges::isPreparing()
{
    return TapGate::shared().isPreparing();
}

bool ScreenChanges::isShowingChange()
{
    return TapGate::shared().isChanging() || TapGate::shared().isShowingChange();
}

ScreenChanges::Cause ScreenChanges::cause()
{
    return Dispatch::isMainThread() ? g_cause : Cause::Itself;
}

ScreenChanges::CauseScope::CauseScope(Cause cause)
    : m_previous(Dispatch::isMainThread() ? g_cause : Cause::Itself)
{
    if (Dispatch::isMainThread())
        g_cause = cause;
}

ScreenChanges::CauseScope::~CauseScope()
{
    if (Dispatch::isMainThread())
        g_cause = m_previous;
}

bool ScreenChanges::isTypingLeftBehind()
{
    return TapGate::shared().isTypingLeftBehind();
}

void ScreenChanges::setPressTimesAreMadeTimes(bool made)
{
    TapGate::shared().setPressTimesAreMadeTimes(made);
}

void ScreenChanges::setDisplayIsRemote(bool remote)
{
    TapGate::shared().setDisplayIsRemote(remote);
}

bool ScreenChanges::pressTimesAreMadeTimes()
{
    return TapGate::shared().pressTimesAreMadeTimes();
}

void ScreenChanges::Preparation::end()
{
    if (const quint64 id = std::exchange(m_id, 0))
        TapGate::shared().endPreparing(id);
}

// --- ModalCovers ---------------------------------------------------------------------------------------------------

namespace {

// Keeps the widgets stacked under the covers that show disabled, which is what stops every kind of press: a mouse's,
// a key's on a focused control, and a screen reader's action, which Qt's widgets refuse when they are disabled. Only
// the widgets this keeper disabled itself are enabled again once nothing covers them; a widget the screen had
// disabled of its own stays as it was.
class CoverKeeper : public QObject
{
public:
    static CoverKeeper &shared()
    {
        static CoverKeeper *keeper = new CoverKeeper;
        return *keeper;
    }

    void add(QWidget *cover)
    {
        if (!cover)
            return;
        m_covers.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
        if (!m_covers.contains(cover)) {
            m_covers.append(cover);
            cover->installEventFilter(this);
            // A widget says it is destroyed while it is still whole and shown, so it is taken off the list by its
            // address.
            connect(cover, &QObject::destroyed, this, [this](QObject *gone) {
                m_covers.removeIf([gone](const QPointer<QWidget> &w) { return w.isNull() || w.data() == gone; });
                update();
            });
        }
        update();
    }

    void release(QWidget *cover)
    {
        if (!cover)
            return;
        cover->removeEventFilter(this);
        m_covers.removeIf([cover](const QPointer<QWidget> &w) { return w.isNull() || w.data() == cover; });
        update();
    }

    bool isCovered(const QWidget *widget) const
    {
        for (const QWidget *w = widget; w; w = w->parentWidget())
            if (m_disabled.contains(const_cast<QWidget *>(w)))
                return true;
        return false;
    }

    bool isEnabledOfItsOwn(const QWidget *widget) const
    {
        for (const QWidget *w = widget; w; w = w->parentWidget()) {
            if (w->testAttribute(Qt::WA_ForceDisabled) && !m_disabled.contains(const_cast<QWidget *>(w)))
                return false;
            if (w->isWindow())
                break;
        }
        return widget != nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            if (!m_updating && m_covers.contains(qobject_cast<QWidget *>(watched)))
                update();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool covering(const QWidget *cover)
    {
        return cover && cover->window() != cover && cover->isVisible();
    }

    // What lies under one cover: at each level from the cover up to its window, the siblings stacked below it.
    static void addCoveredBy(QWidget *cover, QList<QWidget *> &covered)
    {
        for (QWidget *w = cover; w && !w->isWindow(); w = w->parentWidget()) {
            QWidget *parent = w->parentWidget();
            if (!parent)
                break;
            for (QObject *child : parent->children()) {
                if (child == w)
                    break;
                auto *sibling = qobject_cast<QWidget *>(child);
                if (sibling && !sibling->isWindow() && !covered.contains(sibling))
                    covered.append(sibling);
            }
        }
    }

    void update()
    {
        if (m_updating)
            return;
        m_updating = true;
        m_covers.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
        QList<QWidget *> covered;
        for (const QPointer<QWidget> &cover : std::as_const(m_covers))
            if (covering(cover))
                addCoveredBy(cover, covered);
        QList<QPointer<QWidget>> still;
        for (const QPointer<QWidget> &w : std::as_const(m_disabled)) {
            if (!w)
                continue;
            if (covered.contains(w.data()))
                still.append(w);
            else
                w->setEnabled(true);
        }
        for (QWidget *w : std::as_const(covered)) {
            if (still.contains(w) || w->testAttribute(Qt::WA_ForceDisabled))
                continue;
            if (QWidget *focus = QApplication::focusWidget(); focus && (focus == w || w->isAncestorOf(focus)))
                m_focus = focus;
            w->setEnabled(false);
            still.append(w);
        }
        m_disabled = still;
        if (m_disabled.isEmpty() && m_focus) {
            // The control that was being edited when a cover came gets its focus back, as the keyboard comes back on
            // the phone once an alert has gone; unless the person or a screen coming has the keyboard by now, or the
            // control's screen is going.
            QPointer<QWidget> focus = std::exchange(m_focus, nullptr);
            QWidget *now = QApplication::focusWidget();
            const bool taken = now && now != focus && now->isVisible() && !ViewController::isInLeavingScreen(now)
                               && !m_covers.contains(now);
            if (!taken && focus->isEnabled() && focus->isVisible() && !ViewController::isInLeavingScreen(focus)
                && !ViewController::focusComingScreen())
                focus->setFocus(Qt::OtherFocusReason);
        }
        m_updating = false;
    }

    QList<QPointer<QWidget>> m_covers;
    QList<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_focus;
    bool m_updating = false;
};

} // namespace

void ModalCovers::coverWhileShown(QWidget *cover)
{
    CoverKeeper::shared().add(cover);
    // What no press reaches, no key reaches either, and Tab keeps within the cover.
    KeyLayers::holdWhileShown(cover);
}

void ModalCovers::release(QWidget *cover)
{
    KeyLayers::release(cover);
    CoverKeeper::shared().release(cover);
}

bool ModalCovers::isCovered(const QWidget *widget)
{
    return CoverKeeper::shared().isCovered(widget);
}

bool ModalCovers::isEnabledOfItsOwn(const QWidget *widget)
{
    return CoverKeeper::shared().isEnabledOfItsOwn(widget);
}

// --- PressBlocks ---------------------------------------------------------------------------------------------------

namespace {

// Sees every press of the application while a block shows, and keeps from each one meant for what the block lies over.
class PressKeeper : public QObject
{
public:
    static PressKeeper &shared()
    {
        static PressKeeper *keeper = new PressKeeper;
        return *keeper;
    }

    void add(QWidget *block)
    {
        if (!block)
            return;
        m_blocks.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
        if (m_blocks.contains(block))
            return;
        m_blocks.append(block);
        // A widget says it is destroyed while it is still whole and shown, so it is taken off the list by its address.
        connect(block, &QObject::destroyed, this, [this](QObject *gone) {
            m_blocks.removeIf([gone](const QPointer<QWidget> &w) { return w.isNull() || w.data() == gone; });
        });
        if (!m_filtering) {
            qApp->installEventFilter(this);
            m_filtering = true;
        }
    }

    bool isBlocked(const QWidget *widget) const
    {
        if (!widget)
            return false;
        for (const QPointer<QWidget> &block : m_blocks)
            if (blocking(block) && WindowStacking::liesUnder(widget, block))
                return true;
        return false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            if (!reachesWidget(watched))
                return false;
            // A press that began before the block came goes on to its release, as a finger's does under a mask that
            // comes in the middle of a tap; one that comes while the block shows is kept, up to its release.
            m_swallowing = isBlocked(static_cast<QWidget *>(watched));
            return m_swallowing;
        case QEvent::MouseMove:
        case QEvent::TouchUpdate:
            return m_swallowing && reachesWidget(watched);
        case QEvent::MouseButtonRelease:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            if (!m_swallowing || !reachesWidget(watched))
                return false;
            m_swallowing = false;
            return true;
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            return reachesWidget(watched) && isBlocked(static_cast<QWidget *>(watched));
        case QEvent::ShortcutOverride:
            // Taken by the focused control under the block, so that no shortcut of the window fires; the key press that
            // follows is kept from the control too.
            if (reachesWidget(watched) && isBlocked(static_cast<QWidget *>(watched))) {
                event->accept();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    static bool blocking(const QWidget *block) { return block && !block->isWindow() && block->isVisible(); }

    // As in the tap gate: only what reaches widgets.
    static bool reachesWidget(QObject *watched) { return widgetReceiving(watched) != nullptr; }

    QList<QPointer<QWidget>> m_blocks;
    bool m_filtering = false;
    bool m_swallowing = false;   // the press under way came while a block showed over its widget
};

// A button as the screen reader meets it, as Qt's own presents it (its name, role, state and actions), except that a
// press does nothing while a block lies over the button: Qt's would click it, as it calls the button directly rather
// than through events.
class ButtonAccessible : public QAccessibleWidget
{
public:
    explicit ButtonAccessible(QAbstractButton *button)
        : QAccessibleWidget(button)
    {
        addControllingSignal(button->isCheckable() ? QStringLiteral("toggled(bool)") : QStringLiteral("clicked()"));
    }

    QAbstractButton *button() const { return static_cast<QAbstractButton *>(widget()); }

    QAccessible::Role role() const override
    {
        if (button()->isCheckable())
            return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
        return QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        QString text;
        if (t == QAccessible::Name) {
            text = widget()->accessibleName();
            if (text.isEmpty())
                text = withoutMnemonic(button()->text());
        } else if (t == QAccessible::Accelerator) {
            if (auto *push = qobject_cast<QPushButton *>(button()); push && push->isDefault())
                text = QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
        }
        return text.isEmpty() ? QAccessibleWidget::text(t) : text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        QAbstractButton *b = button();
        if (b->isCheckable())
            state.checkable = true;
        if (b->isChecked())
            state.checked = true;
        if (b->isDown())
            state.pressed = true;
        if (auto *push = qobject_cast<QPushButton *>(b); push && push->isDefault())
            state.defaultButton = true;
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) {
            if (role() == QAccessible::RadioButton || button()->isCheckable())
                names << toggleAction();
            else
                names << pressAction();
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (!widget()->isEnabled())
            return;
        if (action == pressAction() || action == toggleAction()) {
            // A spinner's or an upload's block holds the screen, and while a screen changes the window takes no
            // press, as it takes no tap: a second press would land on the screen going or coming.
            if (PressBlocks::isBlocked(widget()) || ScreenChanges::isChanging())
                return;
            if (action == pressAction())
                button()->animateClick();
            else
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (action == pressAction())
            return {button()->shortcut().toString()};
        return {};
    }

private:
    static QString withoutMnemonic(QString text)
    {
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text.at(i) == QLatin1Char('&'))
                text.remove(i, 1);   // "&&" keeps one '&': the loop steps over the one left
        return text;
    }
};

QAccessibleInterface *buttonFactory(const QString &className, QObject *object)
{
    // Asked at Qt's button classes, after the classes of the application have had their say.
    if (className != QLatin1String("QAbstractButton") && className != QLatin1String("QPushButton"))
        return nullptr;
    auto *button = qobject_cast<QAbstractButton *>(object);
    return button ? new ButtonAccessible(button) : nullptr;
}

} // namespace

void PressBlocks::blockWhileShown(QWidget *block, ViewController *screen)
{
    if (!block)
        return;
    if (screen)
        screen->keepOverlayWhileShown(block);
    PressKeeper::shared().add(block);
}

bool PressBlocks::isBlocked(const QWidget *widget)
{
    return PressKeeper::shared().isBlocked(widget);
}

void PressBlocks::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(buttonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
