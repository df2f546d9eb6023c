#pragma once

#include "frame/LVViewController.h"

// The works list; the work screens return to it.
class QORProductionsManageController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORProductionsManageController(QObject *parent = nullptr);
    QString placeholderText() const;

protected:
    void viewDidLoad() override;
};
