/*
 * Builds and drives the bottom panel that opens or closes the chosen days and steps their daily
 * limit. It has a two-half switch with a sliding white highlight and a minus/plus stepper whose
 * count stays within 0..20. Every count change runs through setOrderCount, which clamps, enables
 * the steppers, moves the highlight and presses the matching half, and then orderCountDidChange,
 * which settles the switch on the stored count. setCloseSelected resets or raises that count as a
 * side effect. The owner sets the status and day count, then loads days through
 * currentOrderCountScope or setCurrentOrderCount; save and cancel only call the owner's callbacks.
 */
#include "schedule/StatusOfDateViewController.h"

#include "frame/CircleButton.h"
#include "frame/LVViewController.h"
#include "platform/button.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/window.h"
#include "schedule/DayPanel.h"

#include <QLabel>
#include <algorithm>
#include <limits>

namespace {

// Highest daily limit: setOrderCount clamps to it and disables the plus button on reaching it.
constexpr qint64 kMaxCount = 20;
constexpr int kSwitchHeight = 40;
const QColor kGreyLabel = QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f);

} // namespace

StatusOfDateViewController::StatusOfDateViewController(QObject *parent)
    : ViewController(parent)
{
}

void StatusOfDateViewController::loadView()
{
    const int w = Screen::width();
    // The shared panel shell supplies the view of height kHeight together with its cancel and save
    // buttons.
    const DayPanel::Panel panel = DayPanel::makePanel(QStringLiteral("statusOfDate"), kHeight);
    QWidget *view = panel.view;
    m_cancel = panel.cancel;
    m_saveButton = panel.save;
    auto *title = new QLabel(QStringLiteral("档期设置"), view);
    title->setFont(Fonts::system(15));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(64, 0, w - 128, 44);

    // The switch and the stepper are 335/375 of the screen wide, centred.
    const int inner = int(w * 0.8933333333333333 * 0.5) * 2;
    // inner is rounded down to an even width so both halves are whole pixels: on a 375-wide screen
    // 375 × 0.8933 × 0.5 = 167.5 gives 167, so inner is 334, left is 20 and each half is 167.
    const int left = (w - inner) / 2;
    // Switch at y 56 and stepper at y 112, both 40 high, inside the 182-high panel.
    m_enterView = DayPanel::roundedContainer(QStringLiteral("enterView"), view, QRect(left, 56, inner, kSwitchHeight));
    m_openButton = new CircleButton(m_enterView);
    m_openButton->setTitle(QStringLiteral("开启"));
    m_openButton->setAccessibleName(QStringLiteral("开启"));
    m_openButton->setFont(Fonts::system(15));
    m_openButton->setGeometry(0, 0, inner / 2, kSwitchHeight);
    m_closeButton = new CircleButton(m_enterView);
    m_closeButton->setTitle(QStringLiteral("关闭"));
    m_closeButton->setAccessibleName(QStringLiteral("关闭"));
    m_closeButton->setFont(Fonts::system(15));
    m_closeButton->setGeometry(inner / 2, 0, inner / 2, kSwitchHeight);

    const DayPanel::Stepper stepper =
        DayPanel::makeStepper(QStringLiteral("orderView"), view, QRect(left, 112, inner, kSwitchHeight));
    m_orderView = stepper.view;
    m_minusButton = stepper.minus;
    m_addButton = stepper.add;
    m_orderLabel = stepper.count;

    QObject::connect(m_cancel, &QAbstractButton::clicked, this, [this] { clickCancelButton(); });
    QObject::connect(m_saveButton, &QAbstractButton::clicked, this, [this] { clickSaveButton(); });
    QObject::connect(m_openButton, &QAbstractButton::clicked, this, [this] { clickOpenOrCloseButton(m_openButton); });
    QObject::connect(m_closeButton, &QAbstractButton::clicked, this, [this] { clickOpenOrCloseButton(m_closeButton); });
    QObject::connect(m_minusButton, &QAbstractButton::clicked, this, [this] { clickMinusOrAddButton(m_minusButton); });
    QObject::connect(m_addButton, &QAbstractButton::clicked, this, [this] { clickMinusOrAddButton(m_addButton); });
    setView(view);
}

void StatusOfDateViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The highlight: a white block behind the chosen half, under both halves.
    const qreal w = Screen::width() * 0.8933333333333333 * 0.5;
    // int(w) is the same half width as inner / 2 in loadView (167 on a 375 screen), so the
    // highlight covers exactly one half of the switch.
    m_leftPoint = QRectF(0, 0, int(w), kSwitchHeight);
    m_rightPoint = QRectF(int(w), 0, int(w), kSwitchHeight);
    auto *highlight = new QWidget(m_enterView);
    highlight->setObjectName(QStringLiteral("buttonAnimationView"));
    highlight->setAttribute(Qt::WA_StyledBackground);
    highlight->setStyleSheet(QStringLiteral("#buttonAnimationView { background: white; border-radius: %1px; }")
                                 .arg(kSwitchHeight / 14.0));
    highlight->setGeometry(m_leftPoint.toRect());
    // Hidden at first, so the first move places the highlight instead of animating it; lowered so
    // it stays behind both button titles.
    highlight->hide();
    highlight->lower();
    m_buttonAnimationView = highlight;

    // The closed half is set directly, so the press on the closed half inside setOrderCount(0)
    // finds it already chosen and only refreshes.
    m_openSelected = false;
    m_closeSelected = true;
    // The first count goes in before anything listens to it.
    setOrderCount(0);
    m_max = 0;
    m_min = 0;
    refreshLooks();
}

void StatusOfDateViewController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    // Each showing starts with an empty stepping range until the owner loads a new one.
    m_max = 0;
    m_min = 0;
}

bool StatusOfDateViewController::isHighlightVisible() const
{
    return m_buttonAnimationView && !m_buttonAnimationView->isHidden();
}

void StatusOfDateViewController::setCurrentOrderCount(qint64 count)
{
    // view() is called for its effect before the setters below touch any control.
    view();
    m_currentOrderCount = count;
    // Example: 25 is clamped to 20 with plus disabled; -3 becomes 0, with the closed half chosen
    // and a grey label.
    setOrderCount(count);
    orderCountDidChange();
    refreshLooks();
}

// The count setter: clamps to 0..20 and puts the switch on the side the count belongs to.
void StatusOfDateViewController::setOrderCount(qint64 n)
{
    m_saveButton->setEnabled(true);
    setLabelGrey(false);
    if (n <= 0) {
        buttonAnimationTranslationToRect(m_rightPoint);
        setLabelGrey(true);
        n = 0;
    } else {
        buttonAnimationTranslationToRect(m_leftPoint);
    }
    m_buttonAnimationView->show();
    if (n >= kMaxCount) {
        m_addButton->setEnabled(false);
        n = kMaxCount;
    } else {
        m_addButton->setEnabled(true);
    }
    m_orderCount = n;
    // In a single-day panel, pressing the half that is already chosen only refreshes the looks, so
    // this press does not toggle the switch back.
    if (n >= 1) {
        m_minusButton->setEnabled(true);
        clickOpenOrCloseButton(m_openButton);
    } else {
        m_minusButton->setEnabled(false);
        clickOpenOrCloseButton(m_closeButton);
    }
}

// After every count setting the switch follows the stored count: open from 1 on.
void StatusOfDateViewController::orderCountDidChange()
{
    // A count of 0 goes through setCloseSelected(true), which also resets m_max to 0.
    if (m_orderCount >= 1) {
        m_minusButton->setEnabled(true);
        setCloseSelected(false);
        setOpenSelected(true);
        buttonAnimationTranslationToRect(m_leftPoint);
    } else {
        m_minusButton->setEnabled(false);
        setCloseSelected(true);
        setOpenSelected(false);
        buttonAnimationTranslationToRect(m_rightPoint);
    }
}

void StatusOfDateViewController::clickOpenOrCloseButton(CircleButton *sender)
{
    if (!sender)
        return;
    m_saveButton->setEnabled(true);
    m_buttonAnimationView->show();
    setLabelCount(m_orderCount);
    const bool open = sender == m_openButton;
    // With several days each press simply chooses its half, so a mixed selection (neither half
    // chosen) becomes all open or all closed.
    if (severalDays()) {
        if (open) {
            setOpenSelected(true);
            setCloseSelected(false);
        } else {
            setCloseSelected(true);
            setOpenSelected(false);
        }
        buttonAnimationTranslationToRect(open ? m_leftPoint : m_rightPoint);
    } else {
        // A single day toggles both halves together. Opening a closed day goes through
        // setCloseSelected(false), which raises a 0 limit to 1.
        if (open ? m_openSelected : m_closeSelected) {
            refreshLooks();
            return;
        }
        setOpenSelected(!m_openSelected);
        setCloseSelected(!m_closeSelected);
        // m_openState was just set by setCloseSelected, so the highlight follows the new half.
        buttonAnimationTranslationToRect(m_openState ? m_leftPoint : m_rightPoint);
    }
    refreshLooks();
}

void StatusOfDateViewController::clickMinusOrAddButton(Button *sender)
{
    const bool add = sender == m_addButton;
    // With a range on show, the first press steps from the smallest limit of the selection.
    const bool rangeMode = severalDays() && m_status != 0;
    qint64 c = m_orderCount;
    qint64 n = 0;
    // Outside range mode the step starts from m_max rather than m_orderCount. Example: with m_max
    // at 4, plus gives 5 and sets m_max to 5; at 20, plus yields 20 again.
    if (add) {
        if (rangeMode) {
            // Example: limits 3 and 7 are on show with count 7. The first plus steps from 3 to 4,
            // and m_min becomes 4, so later presses go up by one. The first minus steps from 3 to
            // 2, and m_max becomes 2.
            if (c > m_min) {
                c = m_min;
                if (c == kMaxCount)
                    c = kMaxCount - 1;
            }
        } else {
            c = m_max;
            if (c == kMaxCount)
                c = kMaxCount - 1;
            m_max = c + 1;
        }
        n = c + 1;
    } else {
        if (rangeMode) {
            if (c > m_min) {
                c = m_min;
                // A smallest limit of 0 is lifted to 1 so the result is 0, not -1.
                if (c == 0)
                    c = 1;
            }
        } else {
            c = m_max;
            m_max = c - 1;
        }
        n = c - 1;
    }
    setOrderCount(n);
    orderCountDidChange();
    setLabelCount(m_orderCount);
    // The end that moved follows the new count, so the next press starts from it.
    if (rangeMode) {
        if (add)
            m_min = m_orderCount;
        else
            m_max = m_orderCount;
    }
    refreshLooks();
}

void StatusOfDateViewController::currentOrderCountScope(const QList<CalendarDateModel> &days)
{
    view();
    if (m_status == 0) {
        m_max = 0;
        m_min = 0;
        m_orderCount = 0;
        setCloseSelected(true);
        // The switch shows one half at a time: a selection of closed days is closed only.
        setOpenSelected(false);
        placeHighlight(m_rightPoint);
        m_buttonAnimationView->show();
    } else if (m_status == 1) {
        setOpenSelected(true);
        setCloseSelected(false);
        placeHighlight(m_leftPoint);
        m_buttonAnimationView->show();
    } else if (severalDays()) {
        setOpenSelected(false);
        setCloseSelected(false);
        m_buttonAnimationView->hide();
    }
    if (m_status == 1 || m_status == 2) {
        // The range covers the selected days' clamped limits, and the shown count becomes the
        // largest. With no days, max stays 0 and min stays at the largest qint64.
        qint64 max = 0;
        qint64 min = std::numeric_limits<qint64>::max();
        for (const CalendarDateModel &day : days) {
            // The server's count as the steppers can show it: 0 to 20, so that stepping never leaves the range.
            const qint64 count = std::clamp<qint64>(day.open_count, 0, kMaxCount);
            max = std::max(max, count);
            min = std::min(min, count);
        }
        m_max = max;
        m_min = min;
        m_orderCount = max;
        if (severalDays()) {
            // Equal limits show one number. Different ones show a range such as 3 - 7 and disable
            // save until a step, through setOrderCount, turns them into one count.
            if (max == min) {
                setLabelCount(min);
            } else {
                m_saveButton->setEnabled(false);
                m_minusButton->setEnabled(true);
                m_addButton->setEnabled(true);
                m_orderLabel->setText(QStringLiteral("%1 - %2单").arg(min).arg(max));
            }
        }
    }
    if (m_currentDateCount == 1)
        setLabelCount(m_min);
    refreshLooks();
}

void StatusOfDateViewController::clickSaveButton()
{
    // Hands the open flag and the count to the owner; with no callback set the press does nothing.
    if (m_updateCalenderState)
        m_updateCalenderState(m_openState, m_orderCount);
}

void StatusOfDateViewController::clickCancelButton()
{
    if (m_cancelButton)
        m_cancelButton();
}

void StatusOfDateViewController::setOpenSelected(bool selected)
{
    m_openSelected = selected;
}

// Every setting of the closed half, also to the value it has, settles the count and the label.
void StatusOfDateViewController::setCloseSelected(bool selected)
{
    const bool was = m_closeSelected;
    m_closeSelected = selected;
    if (selected) {
        m_orderCount = 0;
        m_addButton->setEnabled(true);
        setLabelGrey(true);
        m_max = 0;
        m_openState = false;
        m_minusButton->setEnabled(false);
        setLabelCount(0);
    } else {
        setLabelGrey(false);
        m_openState = true;
        // Only a change from closed to open with a 0 count starts the limit at 1; a mixed
        // selection, where neither half was set, keeps its count.
        if (was && m_orderCount == 0) {
            m_orderCount = 1;
            m_max = 1;
            setLabelCount(1);
        }
    }
}

void StatusOfDateViewController::setLabelGrey(bool grey)
{
    Labels::setTextColour(m_orderLabel, grey ? kGreyLabel : QColor(Qt::black));
}

void StatusOfDateViewController::setLabelCount(qint64 count)
{
    m_orderLabel->setText(QStringLiteral("%1单").arg(count));
}

void StatusOfDateViewController::buttonAnimationTranslationToRect(const QRectF &rect)
{
    // A hidden highlight is placed at once; a shown one slides there over 250 ms.
    if (m_buttonAnimationView->isHidden()) {
        placeHighlight(rect);
        return;
    }
    Animations::animate(m_buttonAnimationView, "geometry", rect.toRect(), 250);
}

void StatusOfDateViewController::placeHighlight(const QRectF &rect)
{
    m_buttonAnimationView->setGeometry(rect.toRect());
}

// Titles show what each control offers now: the chosen half in the brand colour, unavailable buttons grey.
void StatusOfDateViewController::refreshLooks()
{
    // The halves follow the selection flags, not m_openState, so in a mixed selection both titles
    // are grey.
    m_openButton->setTitleColor(m_openSelected ? LVColors::brand : QColor(102, 102, 102));
    m_closeButton->setTitleColor(m_closeSelected ? LVColors::brand : QColor(102, 102, 102));
    for (Button *button : {m_minusButton.data(), m_addButton.data(), m_saveButton.data()})
        button->setTitleColor(ModalCovers::isEnabledOfItsOwn(button) ? LVColors::brand : QColor(204, 204, 204));
}
