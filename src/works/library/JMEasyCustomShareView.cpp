/*
 * Builds a bottom sheet over a host view: a full-size dimmed layer, a translucent white back, an
 * optional header, a border view holding one or two JMShareScrollView rows, an optional footer and
 * a cancel button, all stacked upward from the bottom edge by layoutStack. getBoderViewHeight
 * stores the first-row count that setShareAry then uses to split the items, so it must be called
 * first for a two-row sheet. showInView parents and fades the sheet in; every way of closing goes
 * through tappedCancel, which fades it out once and deletes it. Item taps pass from the rows to
 * this sheet and then on to its delegate.
 */
#include "works/library/JMEasyCustomShareView.h"

#include "frame/LVGlobalHelper.h"
#include "platform/clock.h"
#include "platform/keylayers.h"
#include "platform/window.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// The dimmed area: a tap on it closes the sheet.
class DimView : public QWidget
{
public:
    DimView(QWidget *parent, std::function<void()> tapped)
        : QWidget(parent), m_tapped(std::move(tapped))
    {
        setAttribute(Qt::WA_StyledBackground, true);
        setStyleSheet(QStringLiteral("background: rgba(0,0,0,153);"));
        setAccessibleName(QStringLiteral("关闭"));
    }

protected:
    // The press is accepted so that the matching release is delivered here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // The tap counts only if the release lands inside the dim view, so a press that slides off
        // before lifting does not close the sheet.
        if (rect().contains(event->position().toPoint()) && m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

// Areas of the sheet itself swallow taps, so that only the dimmed area closes it.
class SolidView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

// Reuses the widget's opacity effect if it already has one, so showInView and tappedCancel animate
// the same effect; installing a new one would make Qt delete the old effect under a running
// animation.
QGraphicsOpacityEffect *fadeOf(QWidget *widget)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(widget->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    return effect;
}

} // namespace

JMEasyCustomShareView::JMEasyCustomShareView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    const int w = frame.width();
    // Only the geometry is set here; the children are stacked later by layoutStack, which runs on
    // resize and after headers, footers or rows change.
    m_dimView = new DimView(this, [this] { tappedCancel(); });
    m_dimView->setGeometry(QRect(QPoint(0, 0), frame.size()));

    m_backView = new SolidView(this);
    m_backView->setAttribute(Qt::WA_StyledBackground, true);
    m_backView->setStyleSheet(QStringLiteral("background: rgba(255,255,255,230);"));
    // 107 equals one row's height; this is only a starting size, since layoutStack later resizes
    // the back to cover the whole stack.
    m_backView->setGeometry(0, 0, w, 107);

    m_boderView = new SolidView(this);
    m_boderView->setGeometry(0, 0, w, m_backView->height());

    m_cancleButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancleButton->setGeometry(0, 0, w, cancelButtonHeight);
    QFont font = m_cancleButton->font();
    font.setPixelSize(16);
    m_cancleButton->setFont(font);
    m_cancleButton->setFocusPolicy(Qt::TabFocus);
    m_cancleButton->setStyleSheet(QStringLiteral("QPushButton { color: rgb(51,51,51); background: white; border: none; }"
                                                 "QPushButton:pressed, QPushButton:focus { background: rgb(234,234,234); }"));
    connect(m_cancleButton, &QPushButton::clicked, this, [this] { tappedCancel(); });
}

void JMEasyCustomShareView::setHeaderView(QWidget *headerView)
{
    // Setting the current view again returns early, so the view being set is never scheduled for
    // deletion.
    if (m_headerView == headerView)
        return;
    // The sheet owns its header: a replaced header, or one cleared by passing null, is deleted
    // later.
    if (m_headerView)
        m_headerView->deleteLater();
    m_headerView = headerView;
    if (headerView) {
        headerView->setParent(this);
        headerView->show();
    }
    layoutStack();
}

void JMEasyCustomShareView::setFooterView(QWidget *footerView)
{
    if (m_footerView == footerView)
        return;
    if (m_footerView)
        m_footerView->deleteLater();
    m_footerView = footerView;
    if (footerView) {
        footerView->setParent(this);
        footerView->show();
    }
    layoutStack();
}

QLabel *JMEasyCustomShareView::middleLineLabel()
{
    if (!m_middleLineLabel) {
        m_middleLineLabel = new QLabel(m_boderView);
        m_middleLineLabel->setTextFormat(Qt::PlainText);
        m_middleLineLabel->setStyleSheet(QStringLiteral("background: %1;").arg(lineColor.name()));
        m_middleLineLabel->resize(0, 0);
    }
    return m_middleLineLabel;
}

// Example: row is 15+57+10+10+15 = 107; with 8 items and firstCount 5 the result is 2*107+1 = 215
// (two rows plus the one-pixel line), and with firstCount 0 or 8 or more it is 107.
float JMEasyCustomShareView::getBoderViewHeight(const QVariantList &items, qint64 firstCount)
{
    m_firstCount = firstCount;
    const float row = JMShareScrollView::getShareScrollViewHeight();
    if (firstCount == 0 || firstCount >= items.size())
        return row;
    return 2 * row + 1;
}

void JMEasyCustomShareView::setShareAry(const QVariantList &items, JMEasyCustomShareViewDelegate *delegate)
{
    m_delegate = delegate;
    // Old rows are deleted outright before the new ones are built, so pointers taken earlier from
    // rows() or itemButton() stop being valid.
    for (JMShareScrollView *row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    // A count of zero, a negative count or one larger than the list puts every item in the first
    // row.
    if (m_firstCount <= 0 || m_firstCount > items.size())
        m_firstCount = items.size();
    const int w = width();
    const int rowHeight = qRound(JMShareScrollView::getShareScrollViewHeight());

    auto build = [this](const QRect &frame, const QVariantList &rowItems) {
        auto *row = new JMShareScrollView(frame, m_boderView);
        row->showStatisticsPoint = showStatisticsPoint;
        row->setShowsHorizontalScrollIndicator(showsHorizontalScrollIndicator);
        row->setShareAry(rowItems, this);
        row->show();
        m_rows.append(row);
        return row;
    };
    JMShareScrollView *first = build(QRect(0, 0, w, rowHeight), items.mid(0, m_firstCount));
    // Example: 8 items with a first count of 5 give row one items 0–4 at y 0–106, the line at y
    // 107 and row two items 5–7 from y 108.
    if (m_firstCount < items.size()) {
        QLabel *line = middleLineLabel();
        // The line is half a point: on this screen it is drawn one pixel high.
        line->setGeometry(0, first->geometry().bottom() + 1, w, 1);
        line->setProperty("pointHeight", 0.5);
        line->show();
        build(QRect(0, line->geometry().bottom() + 1, w, rowHeight), items.mid(m_firstCount));
    }
    layoutStack();
}

QPushButton *JMEasyCustomShareView::itemButton(const QString &title) const
{
    // Rows are searched in order and each row left to right, so when titles repeat the first
    // matching button is returned.
    for (JMShareScrollView *row : m_rows)
        for (QPushButton *button : row->itemButtons())
            if (button->accessibleName() == title)
                return button;
    return nullptr;
}

void JMEasyCustomShareView::showInView(QWidget *view)
{
    if (!view)
        return;
    setParent(view);
    // The sheet covers the whole host view so the dim layer catches taps everywhere above the
    // stack.
    setGeometry(QRect(QPoint(0, 0), view->size()));
    QGraphicsOpacityEffect *fade = fadeOf(this);
    // Opacity goes to zero before show() so the sheet never appears at full strength before the
    // fade starts.
    fade->setOpacity(0);
    show();
    raise();
    // Over a view the screen that shows it does not own (its whole stack): it goes with that screen, whatever takes
    // it away, and nothing under it takes a press while it shows.
    LVGlobalHelper::coverWithScreen(this);
    // Escape is 取消; Tab goes round the items and 取消.
    KeyLayers::Keys keys;
    keys.cancel = [this] { tappedCancel(); };
    KeyLayers::holdWhileShown(this, std::move(keys));
    Animations::animate(fade, "opacity", 1.0, fadeMs);
}

void JMEasyCustomShareView::hide()
{
    tappedCancel();
}

void JMEasyCustomShareView::tappedCancel()
{
    if (m_leaving)
        return;
    // m_leaving makes closing happen only once; later cancels, Escape presses and item taps are
    // ignored from here on.
    m_leaving = true;
    // The sheet may already be deleted by the time the fade ends, so the completion checks this
    // guarded pointer first.
    QPointer<JMEasyCustomShareView> self(this);
    // While the sheet goes away the window takes no taps: a second tap lands on nothing underneath.
    ScreenChanges::holdDuring(Animations::animate(fadeOf(this), "opacity", 0.0, fadeMs, [self] {
        if (!self)
            return;
        self->QWidget::hide();
        // Detaching from the host before deleteLater removes the sheet from the host's children
        // right away instead of at the next event-loop turn.
        self->setParent(nullptr);
        self->deleteLater();
    }));
}

void JMEasyCustomShareView::shareScrollViewButtonAction(JMShareScrollView *, const QString &title)
{
    // A sheet on its way out takes no more taps: a quick second tap would run the item's action twice.
    if (m_delegate && !m_leaving)
        m_delegate->easyCustomShareViewButtonAction(this, title);
}

void JMEasyCustomShareView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The dim layer always follows the full size of the sheet.
    m_dimView->setGeometry(rect());
    layoutStack();
}

void JMEasyCustomShareView::layoutStack()
{
    // Stacked from the bottom edge up: cancel, footer, rows, header; the white back lies behind them all.
    const int h = height();
    // Example: height 600, cancel 50, footer 40, border 107 and no header place cancel at 550,
    // footer at 510, border at 403, and the back at 403 with a height of 197.
    int t = m_cancleButton->height();
    m_cancleButton->setGeometry(0, h - t, m_cancleButton->width(), m_cancleButton->height());
    if (m_footerView) {
        t += m_footerView->height();
        m_footerView->move(0, h - t);
    }
    t += m_boderView->height();
    m_boderView->move(0, h - t);
    if (m_headerView) {
        t += m_headerView->height();
        m_headerView->move(0, h - t);
    }
    m_backView->setGeometry(0, h - t, m_backView->width(), t);
    // Lowering the back and then the dim view leaves the dim layer at the very bottom, the back
    // just above it, and the visible parts of the sheet above both.
    m_backView->lower();
    m_dimView->lower();
}
