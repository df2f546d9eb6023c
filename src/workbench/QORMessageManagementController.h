#pragma once

#include "frame/LVViewController.h"

// The task board; it reloads its tasks after a sign-in and feeds the tab bar's dot and pending count.
class QORMessageManagementController : public LVViewController
{
    Q_OBJECT
public:
    explicit QORMessageManagementController(QObject *parent = nullptr);
    QString placeholderText() const;
    int reloadCount() const { return m_reloadCount; }

private:
    int m_reloadCount = 0;

protected:
    void viewDidLoad() override;
};
