#pragma once

#include "platform/viewcontroller.h"
#include "schedule/CalendarDateModel.h"

#include <QPointer>
#include <functional>

#include "platform/button.h"
#include <QLabel>
#include "schedule/ReserveViewController.h"

// The bottom panel of the schedule page for a day with bookings: its orders as a strip and a stepper for its daily
// limit, never below the orders that hold a place (nor below 1) and never above 20. Save hands the limit back.
class ReserveOfDateViewController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int kHeight = 208;

    explicit ReserveOfDateViewController(QObject *parent = nullptr);

    void setCancelButton(std::function<void()> callback) { m_cancelButton = std::move(callback); }
    void setUpdateCalenderState(std::function<void(qint64 count)> callback)
    {
        m_updateCalenderState = std::move(callback);
    }
    void setOpenOrderCount(qint64 count) { m_openOrderCount = count; }
    void setOrderInfoArr(const QList<CalendarOrderInfoModel> &orders) { m_orderInfoArr = orders; }
    QList<CalendarOrderInfoModel> orderInfoArr() const { return m_orderInfoArr; }
    // Empties the strip once the panel has left.
    void removeOrderInfo();

    qint64 orderCount() const { return m_orderCount; }
    qint64 enableOrderCount() const { return m_enableOrderCount; }
    // Whether an order holds a place on its day: those waiting for the customer or for a confirmation do not.
    static bool occupiesPlace(const CalendarOrderInfoModel &order) { return order.state != 3000 && order.state != 3001; }

    ReserveViewController *reserveVC() const { return m_reserveVC; }
    QLabel *orderLabel() const { return m_orderLabel; }
    Button *saveButton() const { return m_saveButton; }
    Button *cancelButton() const { return m_cancel; }
    Button *minusButton() const { return m_minusButton; }
    Button *addButton() const { return m_addButton; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void updateState();
    void setOrderCount(qint64 n);
    void clickMinusOrAddButton(Button *sender);
    void refreshLooks();

    QPointer<ReserveViewController> m_reserveVC;
    QPointer<Button> m_saveButton;
    QPointer<Button> m_cancel;
    QPointer<Button> m_minusButton;
    QPointer<Button> m_addButton;
    QPointer<QLabel> m_orderLabel;
    QPointer<QLabel> m_reserveStateLabel;
    QPointer<QWidget> m_changeOrderView;
    QPointer<QWidget> m_bottomView;
    QList<CalendarOrderInfoModel> m_orderInfoArr;
    qint64 m_openOrderCount = 0;
    qint64 m_enableOrderCount = 0;
    qint64 m_orderCount = 0;
    std::function<void()> m_cancelButton;
    std::function<void(qint64)> m_updateCalenderState;
};
