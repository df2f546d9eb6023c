/*
 * A base screen that paints its view in the screen background colour and, once the view loads,
 * replaces the navigation item's back button with the shared glyph button.
 */
#include "frame/TKViewController.h"

#include "frame/LVViewController.h"
#include "platform/background.h"

#include <QPushButton>

TKViewController::TKViewController(QObject *parent)
    : ViewController(parent)
{
}

void TKViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    fillBackground(view(), LVColors::screenBackground);
    _redefineNavigationBackItem();
}

void TKViewController::_redefineNavigationBackItem()
{
    QPointer<TKViewController> self(this);
    // The lambda holds a QPointer, so a click after the screen is destroyed does nothing; outside
    // a navigation controller, _pop does nothing.
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(LVViewController::makeBackButton(16, [self] {
        if (self)
            self->_pop();
    })));
}

void TKViewController::_pop()
{
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
