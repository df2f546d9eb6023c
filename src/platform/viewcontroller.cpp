#include "platform/viewcontroller.h"

#include "platform/background.h"
#include "platform/clock.h"
#include "platform/hudmarks.h"
#include "platform/keylayers.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "platform/tabbarcontroller.h"
#include "platform/textfield.h"
#include "platform/textview.h"
#include "platform/viewtransform.h"
#include "platform/window.h"

#include <QApplication>
#include <QHash>
#include <QPropertyAnimation>
#include <QPushButton>
#include <algorithm>

namespace {
// The HUD's spinner mark of each screen that has started to leave (see HudMarks).
QHash<const ViewController *, quint64> g_leavingMarks;
// The controller of each screen view, and the screens that have begun to come and not yet come, in the order they
// began (a container's before the screens inside it).
QHash<const QWidget *, QPointer<ViewController>> g_screenOfView;
QList<QPointer<ViewController>> g_coming;

// Gives the field the focus as the phone makes a field first responder: a text field or a text view asks its delegate
// first.
void becomeFirstResponder(QWidget *field)
{
    if (auto *line = qobject_cast<TextField *>(field))
        line->becomeFirstResponder();
    else if (auto *text = qobject_cast<TextView *>(field))
        text->becomeFirstResponder();
    else if (field->isVisible() && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
}

// Calls back each time the watched widget is shown.
class ShowWatch : public QObject
{
public:
    ShowWatch(QWidget *watched, std::function<void()> shown)
        : QObject(watched)
        , m_shown(std::move(shown))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            m_shown();
        return false;
    }

private:
    std::function<void()> m_shown;
};
} // namespace

// --- BarButtonItem -------------------------------------------------------------------------------------------------

BarButtonItem::BarButtonItem(QWidget *customView, QObject *parent)
    : QObject(parent)
    , m_customView(customView)
{
    if (customView)
        m_title = customView->accessibleName();
}

BarButtonItem::BarButtonItem(const QString &title, std::function<void()> action, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_action(std::move(action))
{
}

BarButtonItem::~BarButtonItem()
{
    if (m_customView)
        delete m_customView.data();
}

QWidget *BarButtonItem::view()
{
    if (!m_customView) {
        auto *button = new QPushButton(m_title);
        button->setFlat(true);
        button->setAccessibleName(m_title);
        button->setCursor(Qt::PointingHandCursor);
        button->setEnabled(m_enabled);
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;padding:0 8px;color:rgb(246,98,72);}"
                                             "QPushButton:disabled{color:rgb(190,190,190);}"));
        connect(button, &QPushButton::clicked, this, &BarButtonItem::trigger);
        m_customView = button;
    }
    return m_customView;
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_customView)
        m_customView->setEnabled(enabled);
}

void BarButtonItem::trigger()
{
    if (m_enabled && m_action)
        m_action();
}

// --- NavigationItem ------------------------------------------------------------------------------------------------

NavigationItem::NavigationItem(ViewController *owner)
    : QObject(owner)
    , m_owner(owner)
{
}

QString NavigationItem::title() const
{
    return m_title.isNull() ? m_owner->title() : m_title;
}

void NavigationItem::setTitle(const QString &title)
{
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget *view)
{
    if (m_titleView && m_titleView != view)
        m_titleView->deleteLater();
    m_titleView = view;
    emit changed();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem *item)
{
    if (m_left == item)
        return;
    if (m_left)
        m_left->deleteLater();
    m_left = item;
    if (item)
        item->setParent(this);
    emit changed();
}

QList<BarButtonItem *> NavigationItem::rightBarButtonItems() const
{
    QList<BarButtonItem *> items;
    for (const auto &i : m_right)
        if (i)
            items.append(i);
    return items;
}

BarButtonItem *NavigationItem::rightBarButtonItem() const
{
    const auto items = rightBarButtonItems();
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem *item)
{
    setRightBarButtonItems(item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{});
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem *> &items)
{
    for (const auto &old : std::as_const(m_right))
        if (old && !items.contains(old.data()))
            old->deleteLater();
    m_right.clear();
    for (auto *item : items) {
        item->setParent(this);
        m_right.append(item);
    }
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    emit changed();
}

// --- TabBarItem ----------------------------------------------------------------------------------------------------

void TabBarItem::setTitle(const QString &title)
{
    m_title = title;
    emit changed();
}

void TabBarItem::setImage(const QIcon &image)
{
    m_image = image;
    emit changed();
}

void TabBarItem::setBadgeValue(const QString &badge)
{
    m_badge = badge;
    emit changed();
}

// --- ViewController ------------------------------------------------------------------------------------------------

ViewController::ViewController(QObject *parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    g_leavingMarks.remove(this);
    if (m_view)
        g_screenOfView.remove(m_view.data());
    g_coming.removeIf([this](const QPointer<ViewController> &c) { return c.isNull() || c.data() == this; });
    _removeOverlays();
    _dismissWhatThisPresentedOver();
    if (m_presented)
        delete m_presented.data();
    if (m_view)
        delete m_view.data();
}

QWidget *ViewController::view()
{
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        if (!m_view)
            setView(new QWidget);
        m_loadingView = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    auto *v = new QWidget;
    fillBackground(v, Qt::white);
    setView(v);
}

void ViewController::setView(QWidget *view)
{
    if (m_view)
        g_screenOfView.remove(m_view.data());
    m_view = view;
    if (view && view->objectName().isEmpty())
        view->setObjectName(className() + QStringLiteral(".view"));
    if (view) {
        view->setProperty("lvScreenView", true);
        g_screenOfView.insert(view, this);
    }
}

ViewController *ViewController::screenOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (!isScreenView(w))
            continue;
        ViewController *screen = g_screenOfView.value(w);
        if (screen && screen->m_view == w)
            return screen;
    }
    return nullptr;
}

namespace {

// The screens whose views hold the widget, the innermost first.
QList<ViewController *> screensHolding(const QWidget *widget)
{
    QList<ViewController *> screens;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (!ViewController::isScreenView(w))
            continue;
        ViewController *screen = g_screenOfView.value(w);
        if (screen && screen->isViewLoaded() && screen->view() == w)
            screens.append(screen);
    }
    return screens;
}

} // namespace

bool ViewController::isInLeavingScreen(const QWidget *widget)
{
    // A screen inside a container that goes is going too, whatever its own state.
    const QList<ViewController *> screens = screensHolding(widget);
    return std::any_of(screens.cbegin(), screens.cend(),
                       [](const ViewController *screen) { return screen->m_appearance == Appearance::Disappearing; });
}

QWidget *ViewController::fieldWhereItWillBe(const QPoint &globalPos)
{
    if (!ScreenChanges::isChanging())
        return nullptr;
    for (auto it = g_coming.crbegin(); it != g_coming.crend(); ++it) {
        ViewController *screen = *it;
        if (!screen || screen->m_appearance != Appearance::Appearing || !screen->m_view
            || !screen->m_view->isVisible())
            continue;
        QWidget *view = screen->m_view;
        // How far the screen has still to move: the slide of its view, or of a view that holds it.
        QPoint still;
        for (QWidget *w = view; w && !w->isWindow(); w = w->parentWidget()) {
            for (auto *slide : w->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (slide->state() == QAbstractAnimation::Running && slide->targetObject() == w
                    && slide->propertyName() == "pos")
                    still += slide->endValue().toPoint() - w->pos();
            }
        }
        QWidget *hit = view->childAt(view->mapFromGlobal(globalPos) - still);
        while (hit && hit != view && !isTextInput(hit))
            hit = hit->parentWidget();
        if (hit && hit != view && hit->isVisible() && hit->isEnabled() && !KeyLayers::isHeldAway(hit))
            return hit;
        return nullptr;
    }
    return nullptr;
}

bool ViewController::focusComingScreen()
{
    g_coming.removeIf([](const QPointer<ViewController> &c) {
        return c.isNull() || c->m_appearance != Appearance::Appearing;
    });
    // Only a screen whose change is under way is coming; one left appearing without a change holds nothing.
    if (!ScreenChanges::isChanging())
        return false;
    for (auto it = g_coming.crbegin(); it != g_coming.crend(); ++it) {
        ViewController *screen = *it;
        if (!screen->m_view || !screen->m_view->isVisible())
            continue;
        if (screen->m_fieldAsItComes && !screen->m_typingElsewhere)
            screen->_focusFieldAsItComes();
        else
            KeyLayers::settleFocusOn(screen->m_view);
        return true;
    }
    return false;
}

QList<QPair<QWidget *, bool>> ViewController::changingScreenViews()
{
    QList<QPair<QWidget *, bool>> views;
    for (auto it = g_screenOfView.cbegin(); it != g_screenOfView.cend(); ++it) {
        ViewController *screen = it.value();
        QWidget *view = screen ? screen->m_view.data() : nullptr;
        if (!view || view != it.key() || !view->isVisible())
            continue;
        if (screen->m_appearance == Appearance::Appearing || screen->m_appearance == Appearance::Disappearing)
            views.append({view, screen->m_appearance == Appearance::Appearing});
    }
    return views;
}

bool ViewController::isTypingHeldAway(const QWidget *widget)
{
    const QList<ViewController *> screens = screensHolding(widget);
    return std::any_of(screens.cbegin(), screens.cend(),
                       [](const ViewController *screen) { return screen->m_typingElsewhere; });
}

void ViewController::keepTypingFromComingScreens()
{
    g_coming.removeIf([](const QPointer<ViewController> &c) {
        return c.isNull() || c->m_appearance != Appearance::Appearing;
    });
    QWidget *focus = QApplication::focusWidget();
    for (const QPointer<ViewController> &screen : std::as_const(g_coming)) {
        screen->m_typingElsewhere = true;
        if (screen->m_view && focus && isTextInput(focus) && screen->m_view->isAncestorOf(focus))
            screen->m_view->setFocus(Qt::OtherFocusReason);
    }
}

void ViewController::personChoseOn(const QWidget *widget)
{
    for (ViewController *screen : screensHolding(widget))
        screen->m_typingElsewhere = false;
}

void ViewController::leaveTypingNowhere()
{
    g_coming.removeIf([](const QPointer<ViewController> &c) {
        return c.isNull() || c->m_appearance != Appearance::Appearing;
    });
    for (const QPointer<ViewController> &screen : std::as_const(g_coming))
        screen->m_typingElsewhere = true;
    QWidget *focus = QApplication::focusWidget();
    for (auto it = g_coming.crbegin(); it != g_coming.crend(); ++it) {
        QWidget *view = (*it)->m_view;
        if (!view || !view->isVisible())
            continue;
        if (KeyLayers::isHeldAway(view))
            break;
        // The screen itself, where a key acts on nothing and a Tab goes on to its first control.
        view->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (focus)
        focus->clearFocus();
}

bool ViewController::isScreenView(const QWidget *widget)
{
    return widget && widget->property("lvScreenView").toBool();
}

QWidget *ViewController::viewWithTag(int tag)
{
    return ViewTags::viewWithTag(view(), tag);
}

void ViewController::setTitle(const QString &title)
{
    m_title = title;
    if (m_navigationItem)
        emit m_navigationItem->changed();
}

NavigationItem *ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = new NavigationItem(this);
    return m_navigationItem;
}

TabBarItem *ViewController::tabBarItem()
{
    if (!m_tabBarItem)
        m_tabBarItem = new TabBarItem(this);
    return m_tabBarItem;
}

QList<ViewController *> ViewController::childViewControllers() const
{
    QList<ViewController *> list;
    for (const auto &c : m_children)
        if (c)
            list.append(c);
    return list;
}

void ViewController::addChildViewController(ViewController *child)
{
    if (!child || child == this)
        return;
    if (child->m_parentViewController)
        child->removeFromParentViewController();
    child->m_parentViewController = this;
    child->setParent(this);
    m_children.append(child);
}

void ViewController::removeFromParentViewController()
{
    if (!m_parentViewController)
        return;
    m_parentViewController->m_children.removeIf(
        [this](const QPointer<ViewController> &c) { return c.isNull() || c == this; });
    m_parentViewController = nullptr;
}

NavigationController *ViewController::navigationController() const
{
    for (ViewController *p = m_parentViewController; p; p = p->m_parentViewController)
        if (auto *nav = qobject_cast<NavigationController *>(p))
            return nav;
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *p = m_parentViewController; p; p = p->m_parentViewController)
        if (auto *tab = qobject_cast<TabBarController *>(p))
            return tab;
    return nullptr;
}

bool ViewController::isKindOfClass(const char *name) const
{
    for (const QMetaObject *m = metaObject(); m; m = m->superClass())
        if (qstrcmp(m->className(), name) == 0)
            return true;
    return false;
}

bool ViewController::isMemberOfClass(const char *name) const
{
    return qstrcmp(metaObject()->className(), name) == 0;
}

ViewController *ViewController::_presentationOwner() const
{
    auto *owner = const_cast<ViewController *>(this);
    while (owner->m_parentViewController)
        owner = owner->m_parentViewController;
    return owner;
}

ViewController *ViewController::presentedViewController() const
{
    return _presentationOwner()->m_presented;
}

ViewController *ViewController::presentingViewController() const
{
    return _presentationOwner()->m_presenting;
}

void ViewController::presentViewController(ViewController *controller, bool animated, std::function<void()> completion)
{
    ViewController *owner = _presentationOwner();
    if (!controller || controller == owner || controller->m_presenting)
        return;
    if (owner->m_presented) {
        qWarning("%s: already presenting %s; %s is not presented", qPrintable(owner->className()),
                 qPrintable(owner->m_presented->className()), qPrintable(controller->className()));
        return;
    }
    if (controller->m_parentViewController)
        controller->removeFromParentViewController();
    owner->m_presented = controller;
    controller->m_presenting = owner;
    controller->m_presentedFrom = this;
    controller->setParent(owner);

    const bool fullScreen = controller->m_presentationStyle == PresentationStyle::FullScreen;
    QWidget *layer = controller->view();
    if (auto *window = AppWindow::keyWindow())
        window->addPresentationLayer(layer);
    // What shows over the screens without hiding them (an alert, an action sheet) is modal: nothing under it takes a
    // press until it has gone.
    if (!fullScreen)
        ModalCovers::coverWhileShown(layer);
    if (fullScreen)
        owner->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    QPointer<ViewController> guardOwner(owner);
    QPointer<ViewController> guardController(controller);
    auto finish = [guardOwner, guardController, fullScreen, completion] {
        if (fullScreen && guardOwner) {
            guardOwner->endAppearanceTransition();
            if (guardOwner->isViewLoaded() && guardController && guardOwner->m_presented == guardController)
                guardOwner->view()->hide();
        }
        if (guardController)
            guardController->endAppearanceTransition();
        if (completion)
            completion();
    };
    if (fullScreen && animated && !Animations::isInstant() && layer->parentWidget()
        && controller->m_transitionStyle == TransitionStyle::CrossDissolve) {
        ViewTransform *fade = ViewTransform::of(layer);
        fade->setOpacity(0);
        ScreenChanges::holdDuring(Animations::animate(fade, "opacity", 1.0, 300, finish));
    } else if (fullScreen && animated && !Animations::isInstant() && layer->parentWidget()) {
        const QPoint end(0, 0);
        layer->move(0, layer->parentWidget()->height());
        ScreenChanges::holdDuring(Animations::animate(layer, "pos", end, 300, finish));
    } else {
        finish();
    }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    ViewController *owner = _presentationOwner();
    if (owner->m_presented) {
        owner->_finishDismiss(owner->m_presented, animated, std::move(completion));
    } else if (owner->m_presenting) {
        owner->m_presenting->_finishDismiss(owner, animated, std::move(completion));
    } else if (completion) {
        completion();
    }
}

void ViewController::_finishDismiss(ViewController *presented, bool animated, std::function<void()> completion)
{
    // Everything above the dismissed controller goes with it; only the one on top is animated.
    QList<QPointer<ViewController>> chain;
    for (ViewController *c = presented; c; c = c->m_presented)
        chain.append(c);
    ViewController *top = chain.last();
    const bool anyFullScreen = std::any_of(chain.begin(), chain.end(), [](const QPointer<ViewController> &c) {
        return c && c->m_presentationStyle == PresentationStyle::FullScreen;
    });

    if (anyFullScreen && isViewLoaded())
        view()->show();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (*it)
            (*it)->beginAppearanceTransition(false, animated);
    if (anyFullScreen)
        beginAppearanceTransition(true, animated);

    QPointer<ViewController> self(this);
    auto finish = [self, chain, completion] {
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            ViewController *c = *it;
            if (!c)
                continue;
            c->endAppearanceTransition();
            if (c->m_view)
                c->m_view->hide();
        }
        if (self) {
            ViewController *first = chain.first();
            if (first) {
                first->m_presenting = nullptr;
                if (self->m_presented == first)
                    self->m_presented = nullptr;
                first->deleteLater();
            }
            self->endAppearanceTransition();
        }
        if (completion)
            completion();
    };
    QWidget *layer = top ? top->m_view.data() : nullptr;
    if (animated && !Animations::isInstant() && layer && layer->parentWidget()
        && top->m_presentationStyle == PresentationStyle::FullScreen
        && top->m_transitionStyle == TransitionStyle::CrossDissolve) {
        ScreenChanges::holdDuring(Animations::animate(ViewTransform::of(layer), "opacity", 0.0, 300, finish));
    } else if (animated && !Animations::isInstant() && layer && layer->parentWidget()
        && top->m_presentationStyle == PresentationStyle::FullScreen) {
        ScreenChanges::holdDuring(
            Animations::animate(layer, "pos", QPoint(0, layer->parentWidget()->height()), 300, finish));
    } else {
        finish();
    }
}

void ViewController::_dismissAllPresented()
{
    if (m_presented)
        _finishDismiss(m_presented, false, {});
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        if (m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing)
            return;
        view();
        m_appearance = Appearance::Appearing;
        m_lastAnimated = animated;
        // A screen that comes by itself while the person types into a field of another takes none of that typing.
        QWidget *focus = QApplication::focusWidget();
        m_typingElsewhere = ScreenChanges::isTypingLeftBehind()
                            || (ScreenChanges::cause() == ScreenChanges::Cause::Itself && focus && isTextInput(focus)
                                && !(m_view && m_view->isAncestorOf(focus)));
        g_leavingMarks.remove(this);
        g_coming.removeIf([this](const QPointer<ViewController> &c) { return c.isNull() || c.data() == this; });
        g_coming.append(this);
        _watchViewShowing();
        viewWillAppear(animated);
        _focusFieldAsItComes();
    } else {
        if (m_appearance == Appearance::Disappeared || m_appearance == Appearance::Disappearing)
            return;
        m_appearance = Appearance::Disappearing;
        m_lastAnimated = animated;
        // A screen that goes gives up the focus at once, so that no key reaches one of its controls while it leaves,
        // and Qt does not hand the focus on to whatever control follows once its view is hidden.
        endEditing(m_view);
        HudMarks::noteLeaving(this);
        HudMarks::DismissScope ownSpinnerOnly(g_leavingMarks.value(this));
        viewWillDisappear(animated);
    }
    for (auto *child : appearanceChildren())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        _keepFieldAsItComes();
        viewDidAppear(m_lastAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        // By now the screen coming in may have put up its own spinner; this screen's dismiss leaves it alone.
        HudMarks::DismissScope ownSpinnerOnly(g_leavingMarks.take(this));
        viewDidDisappear(m_lastAnimated);
        _removeOverlays();
        _dismissWhatThisPresentedOver();
    } else {
        return;
    }
    for (auto *child : appearanceChildren())
        child->endAppearanceTransition();
    // The screen that has come takes the focus itself, not one of its controls: the key that opened it must not go on
    // to a control that deletes, signs out or leaves. Tab goes on from here to its first control. A control that the
    // screen (or a screen inside it) focused as it came keeps the focus.
    if (m_appearance == Appearance::Appeared)
        KeyLayers::settleFocusOn(m_view);
}

void ViewController::setFieldFocusedAsItComes(QWidget *field)
{
    m_fieldAsItComes = field;
    delete m_fieldShowWatch.data();
    if (!field)
        return;
    // A pushed screen's view shows only once its slide is set up, after it has begun to come: its field takes the
    // focus as soon as it shows.
    QPointer<ViewController> self(this);
    m_fieldShowWatch = new ShowWatch(field, [self] {
        if (self && self->m_appearance == Appearance::Appearing)
            self->_focusFieldAsItComes();
    });
}

void ViewController::_watchViewShowing()
{
    if (m_viewShowWatch || !m_view)
        return;
    // A pushed or presented screen's view shows once its change is set up: the screen takes the keyboard then, so that
    // keys typed as it comes go where they would go once it has come.
    QPointer<ViewController> self(this);
    m_viewShowWatch = new ShowWatch(m_view, [self] {
        if (self && self->m_appearance == Appearance::Appearing)
            self->_focusFieldAsItComes();
    });
}

void ViewController::_focusFieldAsItComes()
{
    QWidget *field = m_fieldAsItComes;
    if (!field || m_typingElsewhere) {
        // A screen with no field of its own (or whose typing was meant for the screen going) holds the keyboard itself from the start of its change (a Tab then goes
        // to its first control), unless a control of its own or a layer over it has it.
        if (m_view && m_view->isVisible())
            KeyLayers::settleFocusOn(m_view);
        return;
    }
    if (!field->isVisible() || field->hasFocus() || KeyLayers::isHeldAway(field))
        return;
    becomeFirstResponder(field);
}

void ViewController::_keepFieldAsItComes()
{
    QWidget *field = m_fieldAsItComes;
    if (!field || !field->isVisible() || !m_view || m_typingElsewhere)
        return;
    // The window's own focus: the application's is none while another window is active.
    QWidget *focus = m_view->window()->focusWidget();
    if (focus && focus != m_view && m_view->isAncestorOf(focus) && focus->isVisible())
        return;   // a control of the screen has it: the field as it came, or one the person chose or tabbed to meanwhile
    if (KeyLayers::isHeldAway(field))
        return;
    becomeFirstResponder(field);
}

void HudMarks::noteLeaving(ViewController *screen)
{
    if (screen && screen->appearance() != ViewController::Appearance::Disappeared
        && !g_leavingMarks.contains(screen))
        g_leavingMarks.insert(screen, spinnerMark());
}

void ViewController::keepOverlayWhileShown(QWidget *overlay)
{
    if (!overlay)
        return;
    m_overlays.removeIf([](const QPointer<QWidget> &w) { return w.isNull(); });
    m_overlays.append(overlay);
}

void ViewController::coverWhileShown(QWidget *cover)
{
    keepOverlayWhileShown(cover);
    ModalCovers::coverWhileShown(cover);
}

void ViewController::_dismissWhatThisPresentedOver()
{
    // An alert or a sheet a screen inside a container put up belongs to that screen: when the screen goes (popped,
    // its tab's stack reset, the session ended), so does the alert, and its actions never run on a screen that has
    // gone. What the container itself presents, and full-screen presentations, are left to their own dismissal.
    ViewController *owner = _presentationOwner();
    if (owner == this)
        return;
    for (ViewController *c = owner->m_presented; c; c = c->m_presented) {
        if (c->m_presentedFrom != this || c->m_presentationStyle != PresentationStyle::OverFullScreen)
            continue;
        if (c->m_presenting)
            c->m_presenting->_finishDismiss(c, false, {});
        return;
    }
}

void ViewController::_removeOverlays()
{
    const QList<QPointer<QWidget>> overlays = std::exchange(m_overlays, {});
    for (const QPointer<QWidget> &overlay : overlays) {
        if (!overlay)
            continue;
        // Hidden at once, so that the next press reaches the screen below; freed once whatever runs now is done
        // with it.
        overlay->hide();
        overlay->deleteLater();
    }
}

QList<ViewController *> ViewController::appearanceChildren() const
{
    return childViewControllers();
}

void ViewController::_setStoryboard(const QString &name, const QString &identifier)
{
    m_storyboardName = name;
    m_storyboardIdentifier = identifier;
}

bool ViewController::shouldPerformSegue(const QString &, QObject *)
{
    return true;
}

void ViewController::prepareForSegue(StoryboardSegue &, QObject *) {}

void ViewController::performSegue(const QString &identifier, QObject *sender)
{
    if (!shouldPerformSegue(identifier, sender))
        return;
    StoryboardSegue segue = Storyboard::_makeSegue(this, identifier);
    if (!segue.destination)
        return;
    prepareForSegue(segue, sender);
    if (segue.kind == StoryboardSegue::Kind::Show && navigationController())
        navigationController()->pushViewController(segue.destination, true);
    else
        presentViewController(segue.destination, true);
}

// --- View tags -----------------------------------------------------------------------------------------------------

namespace ViewTags {

void setTag(QWidget *widget, int tag)
{
    if (widget)
        widget->setProperty("lvTag", tag);
}

int tag(const QWidget *widget)
{
    return widget ? widget->property("lvTag").toInt() : 0;
}

QWidget *viewWithTag(QWidget *root, int wanted)
{
    if (!root)
        return nullptr;
    if (tag(root) == wanted)
        return root;
    const auto children = root->findChildren<QWidget *>();
    for (auto *child : children)
        if (tag(child) == wanted)
            return child;
    return nullptr;
}

} // namespace ViewTags
