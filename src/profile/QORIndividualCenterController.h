#pragma once

#include "frame/LVViewController.h"

// The personal centre, a root of the tab bar; it feeds the tab bar's personal count.
class QORIndividualCenterController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORIndividualCenterController(QObject *parent = nullptr);
    QString placeholderText() const;

protected:
    void viewDidLoad() override;
};
