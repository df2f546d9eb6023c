/*
 * A navigation controller that puts its own back item on each pushed screen and is the delegate of
 * the pop gesture. The back button and the gesture both ask m_isShouldPop before popping.
 */
#include "frame/TKNavigationController.h"

#include "frame/LVViewController.h"
#include "platform/fonts.h"

#include <QPushButton>

TKNavigationController::TKNavigationController(ViewController *root, QObject *parent)
    : NavigationController(nullptr, parent)
{
    interactivePopGestureRecognizer()->setDelegate(this);
    // The root comes without a back item: only pushed screens get one.
    if (root)
        setViewControllers({root});
}

void TKNavigationController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    interactivePopGestureRecognizer()->setDelegate(this);
}

void TKNavigationController::pushViewController(ViewController *controller, bool animated)
{
    // The item is set before the base push, so it is in place when the screen appears; a null
    // controller goes to the base unchanged.
    if (controller)
        controller->navigationItem()->setLeftBarButtonItem(setLeftBarButtonItem());
    NavigationController::pushViewController(controller, animated);
}

BarButtonItem *TKNavigationController::setLeftBarButtonItem()
{
    QPointer<TKNavigationController> self(this);
    // The button captures a QPointer rather than this, so a click after the controller is gone
    // does nothing.
    QPushButton *button = LVViewController::makeBackButton(16, [self] {
        if (self)
            self->clickBackButton();
    });
    QColor highlighted = LVColors::brand;
    highlighted.setAlphaF(0.5);
    button->setProperty("highlightedTitleColor", highlighted);
    return new BarButtonItem(button);
}

void TKNavigationController::clickBackButton()
{
    // An unset isShouldPop allows the pop.
    if (m_isShouldPop && !m_isShouldPop())
        return;
    popViewController(true);
}

bool TKNavigationController::gestureRecognizerShouldBegin(GestureRecognizer *)
{
    // With only the root left there is nothing to pop, so the swipe never begins, whatever
    // isShouldPop says.
    if (viewControllers().size() < 2)
        return false;
    if (m_isShouldPop)
        return m_isShouldPop();
    return true;
}
