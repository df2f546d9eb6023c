#pragma once

#include "frame/LVViewController.h"
#include <functional>

// The details of one order, opened by a push notification about the order. Until the orders screens land it shows the
// order's number and counts its reloads.
class LVOrderDetailsViewController : public LVViewController
{
    Q_OBJECT
public:
    explicit LVOrderDetailsViewController(QObject *parent = nullptr);
    QString placeholderText() const;

    QString orderID() const { return m_orderID; }
    void setOrderID(const QString &orderID);
    // Reloads the order through the pull-to-refresh header.
    void refreshData();
    // Reloads the order at once and rebuilds the screen.
    void autoRefreshData();
    // Set by the opener: makes the opener reload. Called when the user leaves by the back button; the scan result
    // screen calls it after autoRefreshData().
    std::function<void()> enableOrderOpration;

    int refreshCount() const { return m_refreshCount; }
    int autoRefreshCount() const { return m_autoRefreshCount; }

private:
    QString m_orderID;
    int m_refreshCount = 0;
    int m_autoRefreshCount = 0;

protected:
    void viewDidLoad() override;
    void _pop() override;
};
