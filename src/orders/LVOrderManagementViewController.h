#pragma once

#include "frame/LVViewController.h"

// The order list at the root of the orders tab. Until the orders screens land it shows where the list will be.
class LVOrderManagementViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit LVOrderManagementViewController(QObject *parent = nullptr);
    QString placeholderText() const;

protected:
    void viewDidLoad() override;
};
