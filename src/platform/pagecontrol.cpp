#include "platform/pagecontrol.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kDotSize = 7;
constexpr int kDotSpacing = 9;
constexpr int kHeight = 37;
constexpr int kSideMargin = 8;
// A press that wanders further than this is a swipe, not a tap.
constexpr int kTapSlop = 10;
} // namespace

PageControl::PageControl(QWidget *parent)
    : QWidget(parent)
    , m_tint(Qt::lightGray)
    , m_currentTint(Qt::white)
{
    Adjustable::install();
    setObjectName(QStringLiteral("pageControl"));
    setAccessibleName(QStringLiteral("页码"));
    // A stop of the Tab key only while the pages follow the dots (see connectNotify): dots that merely show where a
    // pager is would move under the arrows and leave the pages where they are.
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

void PageControl::connectNotify(const QMetaMethod &signal)
{
    QWidget::connectNotify(signal);
    if (signal == QMetaMethod::fromSignal(&PageControl::valueChanged))
        setFocusPolicy(Qt::TabFocus);
}

void PageControl::disconnectNotify(const QMetaMethod &signal)
{
    QWidget::disconnectNotify(signal);
    // An invalid method is a disconnection of everything.
    if (signal.isValid() && signal != QMetaMethod::fromSignal(&PageControl::valueChanged))
        return;
    // Qt calls this with the connections locked, where asking whether another follower is left would wait on that
    // same lock: the question is asked once the disconnection is done.
    if (m_focusCheckPending)
        return;
    m_focusCheckPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_focusCheckPending = false;
            if (isSignalConnected(QMetaMethod::fromSignal(&PageControl::valueChanged)))
                return;
            setFocusPolicy(Qt::NoFocus);
            if (hasFocus())
                clearFocus();
        },
        Qt::QueuedConnection);
}

void PageControl::setNumberOfPages(int pages)
{
    pages = qMax(0, pages);
    if (pages == m_pages)
        return;
    m_pages = pages;
    m_current = qBound(0, m_current, qMax(0, m_pages - 1));
    updateGeometry();
    applyVisibility();
    valueDidChange();
}

void PageControl::setCurrentPage(int page)
{
    page = qBound(0, page, qMax(0, m_pages - 1));
    if (page == m_current)
        return;
    m_current = page;
    valueDidChange();
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentTint = color;
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    applyVisibility();
}

QSize PageControl::sizeForNumberOfPages(int pages)
{
    pages = qMax(0, pages);
    const int dots = pages * kDotSize + qMax(0, pages - 1) * kDotSpacing;
    return QSize(dots + 2 * kSideMargin, kHeight);
}

QSize PageControl::sizeHint() const
{
    return sizeForNumberOfPages(m_pages);
}

void PageControl::setVisible(bool visible)
{
    m_wantsVisible = visible;
    QWidget::setVisible(visible && !(m_hidesForSinglePage && m_pages < 2));
}

void PageControl::applyVisibility()
{
    const bool shown = m_wantsVisible && !(m_hidesForSinglePage && m_pages < 2);
    // Only change what the hiding rule changes: a control never shown yet becomes visible with its parent.
    if (!shown && !isHidden())
        QWidget::setVisible(false);
    else if (shown && isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide))
        QWidget::setVisible(true);
}

QString PageControl::accessibleValue() const
{
    if (m_pages == 0)
        return QString();
    return QStringLiteral("第%1页，共%2页").arg(m_current + 1).arg(m_pages);
}

void PageControl::valueDidChange()
{
    update();
    QAccessibleValueChangeEvent event(this, m_current);
    QAccessible::updateAccessibility(&event);
}

void PageControl::stepBy(int delta)
{
    const int page = qBound(0, m_current + delta, qMax(0, m_pages - 1));
    if (page == m_current)
        return;
    m_current = page;
    valueDidChange();
    emit valueChanged(m_current);
}

void PageControl::paintEvent(QPaintEvent *)
{
    if (m_pages <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int total = m_pages * kDotSize + (m_pages - 1) * kDotSpacing;
    qreal x = (width() - total) / 2.0;
    const qreal y = (height() - kDotSize) / 2.0;
    for (int i = 0; i < m_pages; ++i) {
        p.setBrush(i == m_current ? m_currentTint : m_tint);
        p.drawEllipse(QRectF(x, y, kDotSize, kDotSize));
        x += kDotSize + kDotSpacing;
    }
}

void PageControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_pressPos = event->position().toPoint();
    event->accept();
}

void PageControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = false;
    const QPoint pos = event->position().toPoint();
    if ((pos - m_pressPos).manhattanLength() > kTapSlop || !rect().contains(pos))
        return;
    stepBy(pos.x() < width() / 2 ? -1 : 1);
}

void PageControl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        stepBy(-1);
        break;
    case Qt::Key_Right:
        stepBy(1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PageControl::adjust(int value)
{
    stepBy(value - m_current);
}
