#pragma once

#include "platform/viewcontroller.h"
#include "schedule/CalendarDateModel.h"

#include <QPointer>
#include <QRectF>
#include <functional>

#include "platform/button.h"
#include "frame/CircleButton.h"
#include <QLabel>

// The bottom panel of the schedule page for days without bookings: opens or closes the selected days and steps
// their daily order limit between 0 and 20 (0 closes). It never talks to the server; save hands the count back.
class StatusOfDateViewController : public ViewController
{
    Q_OBJECT
public:
    static constexpr int kHeight = 182;

    explicit StatusOfDateViewController(QObject *parent = nullptr);

    void setCancelButton(std::function<void()> callback) { m_cancelButton = std::move(callback); }
    void setUpdateCalenderState(std::function<void(bool openState, qint64 count)> callback)
    {
        m_updateCalenderState = std::move(callback);
    }

    // The tapped day's limit when the panel is shown.
    void setCurrentOrderCount(qint64 count);
    // What the selection is: 0 no day open, 1 all open, 2 some of each.
    void setStatus(quint64 status) { m_status = status; }
    void setCurrentDateCount(qint64 count) { m_currentDateCount = count; }
    // Loads the selected days' records (a closed day with limit 0).
    void currentOrderCountScope(const QList<CalendarDateModel> &days);

    quint64 status() const { return m_status; }
    qint64 currentDateCount() const { return m_currentDateCount; }
    qint64 orderCount() const { return m_orderCount; }
    bool openState() const { return m_openState; }
    qint64 scopeMax() const { return m_max; }
    qint64 scopeMin() const { return m_min; }
    bool isOpenSelected() const { return m_openSelected; }
    bool isCloseSelected() const { return m_closeSelected; }
    bool isHighlightVisible() const;

    QLabel *orderLabel() const { return m_orderLabel; }
    Button *saveButton() const { return m_saveButton; }
    Button *cancelButton() const { return m_cancel; }
    CircleButton *openButton() const { return m_openButton; }
    CircleButton *closeButton() const { return m_closeButton; }
    Button *minusButton() const { return m_minusButton; }
    Button *addButton() const { return m_addButton; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void clickOpenOrCloseButton(CircleButton *sender);
    void clickMinusOrAddButton(Button *sender);
    void clickSaveButton();
    void clickCancelButton();

    void setOrderCount(qint64 n);
    void orderCountDidChange();
    void setCloseSelected(bool selected);
    void setOpenSelected(bool selected);
    void setLabelGrey(bool grey);
    void setLabelCount(qint64 count);
    void buttonAnimationTranslationToRect(const QRectF &rect);
    void placeHighlight(const QRectF &rect);
    void refreshLooks();
    bool severalDays() const { return m_currentDateCount >= 2; }

    QPointer<Button> m_saveButton;
    QPointer<Button> m_cancel;
    QPointer<CircleButton> m_openButton;
    QPointer<CircleButton> m_closeButton;
    QPointer<Button> m_minusButton;
    QPointer<Button> m_addButton;
    QPointer<QLabel> m_orderLabel;
    QPointer<QWidget> m_enterView;
    QPointer<QWidget> m_orderView;
    QPointer<QWidget> m_buttonAnimationView;
    QRectF m_leftPoint;
    QRectF m_rightPoint;

    qint64 m_orderCount = 0;
    bool m_openState = false;
    bool m_openSelected = false;
    bool m_closeSelected = false;
    quint64 m_status = 0;
    qint64 m_currentDateCount = 0;
    qint64 m_currentOrderCount = 0;
    qint64 m_max = 0;
    qint64 m_min = 0;
    std::function<void()> m_cancelButton;
    std::function<void(bool, qint64)> m_updateCalenderState;
};
