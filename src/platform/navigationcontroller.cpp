/*
 * A navigation stack in the style of a phone screen: NavigationController keeps a stack of view
 * controllers, puts the top one's view inside a content widget, and shows a NavigationBar above it
 * with the top one's NavigationItem. Push, pop and replacement change the stack and then either
 * settle at once through showTop() or run transition(), which slides the two views and defers
 * removal of popped controllers to its end. A back swipe from the left edge of the content is read
 * from mouse events seen by an application-wide event filter, and it pops through a
 * GestureRecognizer that may be vetoed. Until loadView() has run, m_content and m_bar are null, so
 * stack changes only update the stack and the display is built later.
 */
#include "platform/navigationcontroller.h"

#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hudmarks.h"
#include "platform/scrollview.h"
#include "platform/textfield.h"
#include "platform/window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

namespace {
// Process-wide default title font; while unset, titles use the system font at 17 points, DemiBold.
QFont g_titleFont;
bool g_titleFontSet = false;
// A press must land within the first 20 pixels of the content's left edge to start a back swipe.
constexpr int kEdgeWidth = 20;
// Rightward travel, in global pixels from the press, at which the back swipe pops.
constexpr int kSwipeDistance = 60;
} // namespace

// --- GestureRecognizer ---------------------------------------------------------------------------------------------

bool GestureRecognizer::shouldBegin()
{
    // A disabled recognizer never begins, whatever its delegate would say.
    if (!m_enabled)
        return false;
    // Only a delegate that is a GestureRecognizerDelegate is asked; with no delegate, or with
    // another kind of object, the gesture begins.
    if (auto *d = dynamic_cast<GestureRecognizerDelegate *>(m_delegate.data()))
        return d->gestureRecognizerShouldBegin(this);
    return true;
}

// Emits recognized() only if shouldBegin() allows it, and answers whether it did.
bool GestureRecognizer::simulate()
{
    if (!shouldBegin())
        return false;
    emit recognized();
    return true;
}

// --- NavigationBar -------------------------------------------------------------------------------------------------

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
{
    // The object names let style sheets reach the bar and its title.
    setObjectName(QStringLiteral("navigationBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    // Plain text, so a title containing markup characters is shown as typed.
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setObjectName(QStringLiteral("navigationTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(defaultTitleFont());
    // Hidden until layoutItems() decides a back button is wanted; the controller connects
    // backTapped to popping.
    auto *back = new QPushButton(Fonts::glyph(0xE90B), this);
    back->setFont(Fonts::icon(16));
    back->setFlat(true);
    back->setAccessibleName(QStringLiteral("返回"));
    back->setStyleSheet(QStringLiteral("QPushButton{border:none;color:rgb(246,98,72);text-align:left;padding-left:8px;}"));
    connect(back, &QPushButton::clicked, this, &NavigationBar::backTapped);
    m_back = back;
    m_back->hide();
}

// Takes effect at each bar's next showItem(), which resets the title font.
void NavigationBar::setDefaultTitleFont(const QFont &font)
{
    g_titleFont = font;
    g_titleFontSet = true;
}

QFont NavigationBar::defaultTitleFont()
{
    return g_titleFontSet ? g_titleFont : Fonts::system(17, QFont::DemiBold);
}

// Hides the widgets of the previous item (the back button is left to layoutItems), drops the old
// item's connection, and connects to the new item so that any change to it re-runs the whole of
// showItem.
void NavigationBar::showItem(NavigationItem *item, bool showBackButton)
{
    for (const auto &w : std::as_const(m_shown))
        if (w && w != m_back)
            w->hide();
    m_shown.clear();
    if (m_itemConnection)
        disconnect(m_itemConnection);
    m_item = item;
    m_showBack = showBackButton;
    if (item)
        m_itemConnection = connect(item, &NavigationItem::changed, this, [this] { showItem(m_item, m_showBack); });
    // Restores the default font, undoing any change made to the label's font in between.
    m_title->setFont(defaultTitleFont());
    layoutItems();
}

void NavigationBar::layoutItems()
{
    // The bar's height includes the status bar at its top; items are laid out in the h pixels
    // below it.
    const int top = Screen::statusBarHeight;
    const int h = height() - top;
    m_title->setText(m_item ? m_item->title() : QString());
    int left = 0;
    m_back->hide();
    // A left item takes the place of the back button; the back button shows only when asked for
    // and the item does not hide it.
    if (m_item && m_item->leftBarButtonItem()) {
        QWidget *w = m_item->leftBarButtonItem()->view();
        w->setParent(this);
        // The view's own size counts only when it is valid, not empty and narrower than half the
        // bar; otherwise it gets at least 44 pixels of width and the bar's full height. On a
        // 375-pixel bar, a 200-pixel view falls back to its size hint.
        const QSize hint = w->size().isValid() && !w->size().isEmpty() && w->width() < width() / 2
                               ? w->size()
                               : QSize(qMax(44, w->sizeHint().width()), h);
        w->setGeometry(0, top + (h - hint.height()) / 2, hint.width(), qMin(hint.height(), h));
        w->show();
        m_shown.append(w);
        left = w->geometry().right() + 1;
    } else if (m_showBack && !(m_item && m_item->hidesBackButton())) {
        m_back->setGeometry(0, top, 50, h);
        m_back->show();
        m_shown.append(m_back);
        left = 50;
    }
    // Right items are placed from the right edge leftward, so the first item in the list is the
    // rightmost.
    int right = width();
    if (m_item) {
        const auto items = m_item->rightBarButtonItems();
        for (auto *item : items) {
            QWidget *w = item->view();
            w->setParent(this);
            // A fixed or minimum width of the item's own counts over its size hint.
            const int wWidth = qMax(44, qMax(w->sizeHint().width(), w->minimumWidth()));
            right -= wWidth;
            // An item of a fixed height sits in the middle of the bar, as the left one does.
            const int wHeight = qMin(h, w->maximumHeight());
            w->setGeometry(right, top + (h - wHeight) / 2, wWidth, wHeight);
            w->show();
            m_shown.append(w);
        }
    }
    // The title keeps equal margins on both sides, the larger of the two used widths, so that it
    // stays centred. With a 50-pixel back button and 88 pixels of right items on a 375-pixel bar,
    // the title spans 88 to 287.
    const int side = qMax(left, width() - right);
    QWidget *titleView = m_item ? m_item->titleView() : nullptr;
    if (titleView) {
        titleView->setParent(this);
        const QSize hint = titleView->sizeHint();
        const int tw = qMin(width() - 2 * side, qMax(hint.width(), 0));
        titleView->setGeometry((width() - tw) / 2, top + (h - qMin(h, hint.height())) / 2, tw, qMin(h, hint.height()));
        titleView->show();
        m_shown.append(titleView);
        m_title->hide();
    } else {
        m_title->show();
        m_title->setGeometry(side, top, qMax(0, width() - 2 * side), h);
    }
}

// Every position depends on the width, so any resize lays the items out again.
void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

// nullopt means the default opaque fill; a null image means nothing is drawn. lookChanged makes
// the controller lay its content out again, since this decides whether content goes under the bar.
void NavigationBar::setBackgroundImage(const std::optional<QImage> &image)
{
    m_backgroundImage = image;
    update();
    emit lookChanged();
}

void NavigationBar::setShadowImage(const std::optional<QImage> &image)
{
    m_shadowImage = image;
    update();
    emit lookChanged();
}

// See-through when an image is set and it is either null or has an alpha channel; content then
// extends under the bar.
bool NavigationBar::isSeeThrough() const
{
    return m_backgroundImage && (m_backgroundImage->isNull() || m_backgroundImage->hasAlphaChannel());
}

// Without an image the bar is light grey with a hairline at its bottom; a set but null image draws
// nothing at all.
void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_backgroundImage)
        p.fillRect(rect(), QColor(248, 248, 248));
    else if (!m_backgroundImage->isNull())
        p.drawImage(rect(), *m_backgroundImage);
    if (!m_shadowImage) {
        p.setPen(QColor(200, 199, 204));
        p.drawLine(0, height() - 1, width(), height() - 1);
    } else if (!m_shadowImage->isNull()) {
        // A shadow image is drawn at the bottom edge, no taller than the bar.
        const int h = qMin(height(), m_shadowImage->height());
        p.drawImage(QRect(0, height() - h, width(), h), *m_shadowImage);
    }
}

// --- NavigationController ------------------------------------------------------------------------------------------

NavigationController::NavigationController(ViewController *root, QObject *parent)
    : ViewController(parent)
    , m_popGesture(new GestureRecognizer(this))
{
    // The pop gesture only pops when a controller lies below the top one.
    connect(m_popGesture, &GestureRecognizer::recognized, this, [this] {
        if (m_stack.size() >= 2)
            popViewController(true);
    });
    if (root)
        setViewControllers({root});
}

// Builds the content widget and the bar as children of the controller's view; its own view is
// filtered for resizes, and the application for mouse events.
void NavigationController::loadView()
{
    auto *v = new QWidget;
    v->setAutoFillBackground(true);
    setView(v);
    m_content = new QWidget(v);
    m_content->setObjectName(QStringLiteral("navigationContent"));
    m_bar = new NavigationBar(v);
    connect(m_bar, &NavigationBar::backTapped, this, [this] { popViewController(true); });
    connect(m_bar, &NavigationBar::lookChanged, this, [this] { layoutContent(); });
    v->installEventFilter(this);
    // The back swipe sees each event before scroll views take a drag.
    ScrollView::routeDrags();
    qApp->installEventFilter(this);
    showTop();
}

// view() loads the view when it is not loaded yet, so m_bar exists before it is returned.
NavigationBar *NavigationController::navigationBar()
{
    view();
    return m_bar;
}

// An empty rectangle until the content has a parent; otherwise the whole view when the bar is
// hidden or see-through, else the part below the status bar and the bar.
QRect NavigationController::contentRect() const
{
    const QRect all = m_content && m_content->parentWidget() ? m_content->parentWidget()->rect() : QRect();
    if (m_barHidden || (m_bar && m_bar->isSeeThrough()))
        return all;
    const int barHeight = Screen::statusBarHeight + Screen::navigationBarHeight;
    return all.adjusted(0, barHeight, 0, 0);
}

// Without a loaded view there is nothing to lay out.
void NavigationController::layoutContent()
{
    if (!m_content)
        return;
    QWidget *v = m_content->parentWidget();
    m_bar->setGeometry(0, 0, v->width(), Screen::statusBarHeight + Screen::navigationBarHeight);
    m_bar->setVisible(!m_barHidden);
    m_content->setGeometry(contentRect());
    if (auto *top = topViewController(); top && top->isViewLoaded())
        top->view()->setGeometry(m_content->rect());
    // Raised last, so the bar stays above content views moved or raised during a transition.
    m_bar->raise();
}

// Hides every view but the top one's, places the top view inside the content, and shows the back
// button only when the stack has more than one entry.
void NavigationController::showTop()
{
    if (!m_content)
        return;
    ViewController *top = topViewController();
    for (const auto &c : std::as_const(m_stack))
        if (c && c != top && c->isViewLoaded())
            c->view()->hide();
    if (top) {
        QWidget *v = top->view();
        v->setParent(m_content);
        v->show();
    }
    m_bar->showItem(top ? top->navigationItem() : nullptr, m_stack.size() > 1);
    layoutContent();
}

bool NavigationController::eventFilter(QObject *watched, QEvent *event)
{
    // A resize of the controller's own view lays the bar and the content out again.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize)
        layoutContent();
    // The back swipe: a press within the left edge of the content, dragged to the right.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
        || event->type() == QEvent::MouseButtonRelease) {
        if (!isViewLoaded() || !view()->isVisible() || !m_content)
            return false;
        auto *me = static_cast<QMouseEvent *>(event);
        // Look at each event once, as the window receives it from the system.
        auto *handle = qobject_cast<QWindow *>(watched);
        QWidget *w = view()->window();
        if (!handle || !w || handle != w->windowHandle())
            return false;
        const QPoint global = me->globalPosition().toPoint();
        const QPoint local = m_content->mapFromGlobal(global);
        if (event->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
            // The widget under the finger must be the content or inside it, so a press on the bar
            // starts nothing.
            QWidget *under = w->childAt(w->mapFromGlobal(global));
            const bool inside = under && (under == m_content || m_content->isAncestorOf(under));
            // A finger that lands while screens change starts no swipe either.
            m_tracking = !ScreenChanges::isChanging() && inside && local.x() >= 0 && local.x() < kEdgeWidth
                         && m_content->rect().contains(local);
            // Pages under the finger that can still go back to the left take the swipe themselves (a paged
            // browser on its second photo); at their left edge they let the back swipe through.
            for (QWidget *x = under; m_tracking && x && x != m_content; x = x->parentWidget()) {
                auto *pages = qobject_cast<ScrollView *>(x);
                if (pages && pages->canScrollHorizontally()
                    && pages->contentOffset().x() > pages->minimumContentOffset().x() + 0.5)
                    m_tracking = false;
            }
            // Reset on every left press, including one that starts no tracking.
            m_trackStart = global;
            m_swipeBegan = false;
            m_swipeScrollViews.clear();
            if (m_tracking) {
                // The scroll views between the finger and the content, asked later whether they
                // let the swipe through.
                for (QWidget *v = under; v && v != m_content; v = v->parentWidget())
                    // Only those that would follow a finger to the right are asked: pages that do not bounce,
                    // resting at their left edge, cannot.
                    if (auto *scroll = qobject_cast<ScrollView *>(v); scroll && scroll->canScrollHorizontally()
                        && (scroll->bounces()
                            || scroll->contentOffset().x() > scroll->minimumContentOffset().x() + 0.5))
                        m_swipeScrollViews.append(scroll);
            }
        } else if (event->type() == QEvent::MouseMove && m_tracking) {
            // The swipe begins at the first movement to the right of the press.
            if (!m_swipeBegan && global.x() > m_trackStart.x()) {
                // The swipe begins; scroll views that move sideways have their say before they move.
                m_swipeBegan = true;
                m_popGesture->setState(GestureRecognizer::State::Began);
                for (const auto &scroll : std::as_const(m_swipeScrollViews)) {
                    // A single scroll view that refuses to share the drag ends the swipe.
                    if (scroll && !scroll->shouldRecognizeSimultaneouslyWith(m_popGesture)) {
                        m_tracking = false;
                        break;
                    }
                }
                if (!m_tracking)
                    m_popGesture->setState(GestureRecognizer::State::Possible);
            }
            // A press at x=5 fires when the finger reaches x=65.
            if (m_tracking && global.x() - m_trackStart.x() >= kSwipeDistance) {
                m_tracking = false;
                // simulate() goes through shouldBegin(), so a disabled gesture or a refusing
                // delegate still pops nothing.
                m_popGesture->simulate();
                m_popGesture->setState(GestureRecognizer::State::Possible);
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A release ends tracking whether or not the swipe fired.
            m_tracking = false;
            m_popGesture->setState(GestureRecognizer::State::Possible);
        }
    }
    // No event is consumed: widgets and scroll views still receive every press, move and release.
    return false;
}

// The stack holds guarded pointers; controllers deleted elsewhere drop out of this list.
QList<ViewController *> NavigationController::viewControllers() const
{
    QList<ViewController *> list;
    for (const auto &c : m_stack)
        if (c)
            list.append(c);
    return list;
}

// The top is the last live entry, skipping deleted ones.
ViewController *NavigationController::topViewController() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it)
        if (*it)
            return *it;
    return nullptr;
}

// A controller presented over this one counts as visible ahead of the top.
ViewController *NavigationController::visibleViewController() const
{
    if (auto *presented = presentedViewController())
        return presented;
    return topViewController();
}

// Appearance calls are passed on to the top controller only.
QList<ViewController *> NavigationController::appearanceChildren() const
{
    if (auto *top = topViewController())
        return {top};
    return {};
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    Q_UNUSED(animated);
    m_barHidden = hidden;
    layoutContent();
}

// A null controller or one already on the stack is ignored; off screen the push shows at once
// without appearance calls.
void NavigationController::pushViewController(ViewController *controller, bool animated)
{
    if (!controller || viewControllers().contains(controller))
        return;
    ViewController *from = topViewController();
    addChildViewController(controller);
    m_stack.append(controller);
    if (!m_content || !isVisible()) {
        showTop();
        emit stackChanged();
        return;
    }
    transition(from, controller, animated, true, {});
}

ViewController *NavigationController::popViewController(bool animated)
{
    // Deleted entries are removed first so that the check for two is made on live controllers.
    m_stack.removeIf([](const QPointer<ViewController> &c) { return c.isNull(); });
    if (m_stack.size() < 2)
        return nullptr;
    ViewController *top = m_stack.takeLast();
    const auto popped = QList<ViewController *>{top};
    // Off screen the popped controller is removed and deleted at once; on screen that waits for
    // the transition's end.
    if (!m_content || !isVisible()) {
        for (auto *c : popped) {
            c->removeFromParentViewController();
            c->deleteLater();
        }
        showTop();
        emit stackChanged();
        return top;
    }
    transition(top, topViewController(), animated, false, popped);
    return top;
}

QList<ViewController *> NavigationController::popToViewController(ViewController *controller, bool animated)
{
    const auto stack = viewControllers();
    const int index = stack.indexOf(controller);
    // Nothing is popped when the controller is not on the stack or is already the top.
    if (index < 0 || index == stack.size() - 1)
        return {};
    QList<ViewController *> popped = stack.mid(index + 1);
    ViewController *top = stack.last();
    m_stack.resize(index + 1);
    if (!m_content || !isVisible()) {
        for (auto *c : popped) {
            c->removeFromParentViewController();
            c->deleteLater();
        }
        showTop();
        emit stackChanged();
        return popped;
    }
    transition(top, controller, animated, false, popped);
    return popped;
}

QList<ViewController *> NavigationController::popToRootViewController(bool animated)
{
    const auto stack = viewControllers();
    if (stack.isEmpty())
        return {};
    return popToViewController(stack.first(), animated);
}

// Replaces the whole stack; appearance calls are made only when the controller is on screen and
// the top changes. Old controllers missing from the new list are removed and deleted, and the old
// top ends its disappearance first.
void NavigationController::setViewControllers(const QList<ViewController *> &controllers, bool animated)
{
    Q_UNUSED(animated);
    ViewController *oldTop = topViewController();
    const bool visible = m_content && isVisible();
    ViewController *newTop = controllers.isEmpty() ? nullptr : controllers.last();
    if (visible && oldTop && oldTop != newTop)
        oldTop->beginAppearanceTransition(false, false);
    const auto old = viewControllers();
    m_stack.clear();
    for (auto *c : controllers) {
        addChildViewController(c);
        m_stack.append(c);
    }
    for (auto *c : old) {
        if (!controllers.contains(c)) {
            if (visible && c == oldTop)
                c->endAppearanceTransition();
            c->removeFromParentViewController();
            c->deleteLater();
        }
    }
    if (visible && newTop && newTop != oldTop)
        newTop->beginAppearanceTransition(true, false);
    showTop();
    if (visible && newTop && newTop != oldTop)
        newTop->endAppearanceTransition();
    emit stackChanged();
}

void NavigationController::transition(ViewController *from, ViewController *to, bool animated, bool forward,
                                      QList<ViewController *> removed)
{
    // Before the screen coming in loads and perhaps puts up its spinner, or focuses a field of its own: a key must not
    // reach the bar's 返回 or a control of the screen going while they change.
    endEditing(view());
    HudMarks::noteLeaving(from);
    QWidget *toView = to ? to->view() : nullptr;
    if (toView) {
        toView->setParent(m_content);
        toView->setGeometry(m_content->rect());
    }
    if (from)
        from->beginAppearanceTransition(false, animated);
    if (to)
        to->beginAppearanceTransition(true, animated);
    // The bar shows the incoming item at once, before any slide.
    m_bar->showItem(to ? to->navigationItem() : nullptr, m_stack.size() > 1);
    emit stackChanged();

    // Guards, because either controller, a popped one, or this controller may be deleted during
    // the 300 ms slide.
    QPointer<ViewController> guardFrom(from), guardTo(to);
    QPointer<NavigationController> self(this);
    QList<QPointer<ViewController>> guardRemoved;
    for (auto *c : removed)
        guardRemoved.append(c);
    // Hides the outgoing view unless it is also the incoming one, ends both appearance
    // transitions, removes and deletes the popped controllers, then settles the display through
    // showTop().
    auto finish = [self, guardFrom, guardTo, guardRemoved] {
        if (!self)
            return;
        if (guardFrom) {
            if (guardFrom->isViewLoaded() && guardFrom != guardTo)
                guardFrom->view()->hide();
            guardFrom->endAppearanceTransition();
        }
        if (guardTo)
            guardTo->endAppearanceTransition();
        for (const auto &c : guardRemoved) {
            if (!c)
                continue;
            c->removeFromParentViewController();
            c->deleteLater();
        }
        self->showTop();
    };

    // Without animation, or without an incoming view, everything finishes at once.
    if (!animated || Animations::isInstant() || !toView) {
        if (toView)
            toView->show();
        finish();
        return;
    }
    // Forward, the incoming view slides in from the right edge over the outgoing one, which moves
    // a third of the width left; back, the outgoing view slides off to the right on top. With
    // w=375 the partly hidden view sits at x=-125. Only the incoming view's animation runs finish.
    const int w = m_content->width();
    QWidget *fromView = from && from->isViewLoaded() ? from->view() : nullptr;
    toView->show();
    // Neither screen takes taps while they slide.
    if (forward) {
        toView->move(w, 0);
        toView->raise();
        ScreenChanges::holdDuring(Animations::animate(toView, "pos", QPoint(0, 0), 300, finish));
        if (fromView)
            ScreenChanges::holdDuring(Animations::animate(fromView, "pos", QPoint(-w / 3, 0), 300));
    } else {
        toView->move(-w / 3, 0);
        if (fromView) {
            fromView->raise();
            ScreenChanges::holdDuring(Animations::animate(fromView, "pos", QPoint(w, 0), 300));
        }
        ScreenChanges::holdDuring(Animations::animate(toView, "pos", QPoint(0, 0), 300, finish));
    }
}
