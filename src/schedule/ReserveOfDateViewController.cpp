/*
 * Assembles the day panel from DayPanel parts: a state label, a minus/count/plus stepper, and a
 * bottom area that hosts a ReserveViewController strip of the day's orders. Before each
 * appearance, updateState reloads the strip from orderInfoArr, counts the orders that hold a
 * place, and starts the stepper at the count given by setOpenOrderCount. setOrderCount clamps
 * every change and decides which buttons are enabled. Save passes the current count to the update
 * callback and cancel calls the cancel callback; the panel never hides itself.
 */
#include "schedule/ReserveOfDateViewController.h"

#include "frame/LVViewController.h"
#include "platform/button.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/window.h"
#include "schedule/DayPanel.h"
#include "schedule/ReserveViewController.h"

#include <QLabel>

namespace {

constexpr qint64 kMaxCount = 20;
constexpr int kStepperHeight = 40;

} // namespace

ReserveOfDateViewController::ReserveOfDateViewController(QObject *parent)
    : ViewController(parent)
{
}

void ReserveOfDateViewController::loadView()
{
    const int w = Screen::width();
    const DayPanel::Panel panel = DayPanel::makePanel(QStringLiteral("reserveOfDate"), kHeight);
    QWidget *view = panel.view;
    m_cancel = panel.cancel;
    m_saveButton = panel.save;
    m_reserveStateLabel = new QLabel(view);
    m_reserveStateLabel->setTextFormat(Qt::PlainText);
    m_reserveStateLabel->setAlignment(Qt::AlignCenter);
    m_reserveStateLabel->setFont(Fonts::system(13));
    m_reserveStateLabel->setGeometry(64, 0, w - 128, 44);

    // Takes 89.33% of the screen width rounded down to an even number, so the centred stepper
    // lands on whole pixels. For example, w 375 gives int(167.5) * 2 = 334, placed at x 20.
    const int inner = int(w * 0.8933333333333333 * 0.5) * 2;
    const DayPanel::Stepper stepper = DayPanel::makeStepper(QStringLiteral("changeOrderView"), view,
                                                            QRect((w - inner) / 2, 48, inner, kStepperHeight));
    m_changeOrderView = stepper.view;
    m_minusButton = stepper.minus;
    m_addButton = stepper.add;
    m_orderLabel = stepper.count;
    Labels::setTextColour(m_orderLabel, Qt::black);

    m_bottomView = new QWidget(view);
    // The bottom 106 pixels, the same height as the strip's own view.
    m_bottomView->setGeometry(0, kHeight - 106, w, 106);

    QObject::connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_cancelButton)
            m_cancelButton();
    });
    QObject::connect(m_saveButton, &QAbstractButton::clicked, this, [this] {
        if (m_updateCalenderState)
            m_updateCalenderState(m_orderCount);
    });
    QObject::connect(m_minusButton, &QAbstractButton::clicked, this, [this] { clickMinusOrAddButton(m_minusButton); });
    QObject::connect(m_addButton, &QAbstractButton::clicked, this, [this] { clickMinusOrAddButton(m_addButton); });
    setView(view);
}

void ReserveOfDateViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The strip is a child controller whose view is moved into m_bottomView.
    auto *strip = new ReserveViewController(this);
    addChildViewController(strip);
    strip->view()->setParent(m_bottomView);
    strip->view()->setGeometry(0, 0, m_bottomView->width(), 106);
    strip->setConfirmColor(QColor::fromRgbF(0.98f, 0.427f, 0.212f, 1.0f));
    strip->setUnConfirmColor(QColor::fromRgbF(1.0f, 0.733f, 0.09f, 1.0f));
    strip->view()->show();
    m_reserveVC = strip;
}

void ReserveOfDateViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    updateState();
}

void ReserveOfDateViewController::updateState()
{
    // view() makes sure loading has run, so the widgets and the strip exist when this is called.
    view();
    // Save starts disabled; only setOrderCount, with a count above both the taken places and 1,
    // turns it on.
    m_saveButton->setEnabled(false);
    m_reserveStateLabel->clear();
    m_reserveVC->setOrderModelArray(m_orderInfoArr);
    // Reset on every call so repeated appearances do not add up the count.
    m_enableOrderCount = 0;
    for (const CalendarOrderInfoModel &order : std::as_const(m_orderInfoArr))
        if (occupiesPlace(order))
            ++m_enableOrderCount;
    setOrderCount(m_openOrderCount);
    m_reserveVC->reloadData();
}

// The limit setter: never below the places taken (nor 1), never above 20.
void ReserveOfDateViewController::setOrderCount(qint64 n)
{
    // For example, with 3 places taken, n 2 becomes 3 and minus turns off; n 5 enables minus and
    // save; n 25 becomes 20 and plus turns off. With none taken, n 0 becomes 1.
    const qint64 e = m_enableOrderCount;
    if (n <= e) {
        n = e == 0 ? 1 : e;
        m_minusButton->setEnabled(false);
    } else if (n >= kMaxCount) {
        n = kMaxCount;
    }
    m_addButton->setEnabled(n < kMaxCount);
    m_orderCount = n;
    m_orderLabel->setText(QStringLiteral("%1单").arg(n));
    if (n > e && n > 1) {
        m_minusButton->setEnabled(true);
        m_saveButton->setEnabled(true);
    } else {
        m_minusButton->setEnabled(false);
    }
    refreshLooks();
}

void ReserveOfDateViewController::clickMinusOrAddButton(Button *sender)
{
    // Each tap moves one step through setOrderCount, so the same limits apply.
    setOrderCount(sender == m_minusButton ? m_orderCount - 1 : m_orderCount + 1);
}

void ReserveOfDateViewController::removeOrderInfo()
{
    view();
    m_reserveVC->setOrderModelArray({});
    m_reserveVC->reloadData();
}

void ReserveOfDateViewController::refreshLooks()
{
    // Each button's title is brand-coloured while ModalCovers::isEnabledOfItsOwn reports it
    // enabled, and grey (204) otherwise.
    for (Button *button : {m_minusButton.data(), m_addButton.data(), m_saveButton.data()})
        button->setTitleColor(ModalCovers::isEnabledOfItsOwn(button) ? LVColors::brand : QColor(204, 204, 204));
}
