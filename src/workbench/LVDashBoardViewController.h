#pragma once

#include "frame/LVViewController.h"

// The workbench, a root of the tab bar; it feeds the tab bar's dot and pending count.
class LVDashBoardViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit LVDashBoardViewController(QObject *parent = nullptr);
    QString placeholderText() const;

protected:
    void viewDidLoad() override;
};
