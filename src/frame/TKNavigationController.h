#pragma once

#include "platform/navigationcontroller.h"

#include <functional>

// The navigation controller of the application's stacks: every pushed screen gets the icon-font back button, and the
// screen on top may forbid leaving it (isShouldPop answering false stops both the back button and the swipe).
class TKNavigationController : public NavigationController, public GestureRecognizerDelegate
{
    Q_OBJECT
public:
    explicit TKNavigationController(ViewController *root = nullptr, QObject *parent = nullptr);

    void pushViewController(ViewController *controller, bool animated) override;

    std::function<bool()> isShouldPop() const { return m_isShouldPop; }
    void setIsShouldPop(std::function<bool()> isShouldPop) { m_isShouldPop = std::move(isShouldPop); }

    // A new back item (it sets nothing itself): the glyph in the brand colour, half-transparent while pressed.
    BarButtonItem *setLeftBarButtonItem();
    void clickBackButton();

    bool gestureRecognizerShouldBegin(GestureRecognizer *recognizer) override;

protected:
    void viewDidLoad() override;

private:
    std::function<bool()> m_isShouldPop;
};
