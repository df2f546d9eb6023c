#pragma once

#include "platform/viewcontroller.h"

// A base screen with the grey background and the back glyph; the back swipe follows its navigation controller's
// rules.
class TKViewController : public ViewController
{
    Q_OBJECT
public:
    explicit TKViewController(QObject *parent = nullptr);

protected:
    void viewDidLoad() override;
    void _redefineNavigationBackItem();
    void _pop();
};
