/*
 * Keeps a multi-line text view fitted to its text and draws a placeholder while it is empty. Text
 * edits, document size changes and resizes all lead to layoutSubviews, which counts wrapped lines
 * and compares the content height with the frame, then calls extendFrame to animate to a new
 * height. While that animation runs, m_extending is set and m_targetGeometry holds the end frame;
 * modelGeometry returns it, so measurements use the final size rather than an in-between one.
 * m_laying stops the resize that an animation causes from starting a second layout pass inside the
 * first.
 */
#include "frame/GVTextView.h"

#include "platform/clock.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <cmath>

GVTextView::GVTextView(QWidget *parent)
    : TextView(parent)
{
    // Every text change repaints the viewport, so the placeholder appears or vanishes as the text
    // becomes empty or not.
    connect(this, &TextView::textDidChange, viewport(), qOverload<>(&QWidget::update));
    // A new content height may call for a new frame.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { layoutSubviews(); });
}

void GVTextView::setPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    // The accessible name follows the placeholder while m_nameFromPlaceholder is set, or when the
    // view has no name at all.
    if (m_nameFromPlaceholder || accessibleName().isEmpty()) {
        setAccessibleName(placeholder);
        m_nameFromPlaceholder = true;
    }
    viewport()->update();
}

void GVTextView::setPlaceholderColor(const QColor &color)
{
    m_placeholderColor = color;
    viewport()->update();
}

void GVTextView::setPlaceholderLocation(QPointF location)
{
    m_placeholderLocation = location;
    viewport()->update();
}

void GVTextView::setDelegate(GVTextViewDelegate *delegate)
{
    // The typed pointer is kept for the two height callbacks; the base class gets the same object
    // for its own notifications.
    m_growDelegate = delegate;
    TextView::setDelegate(delegate);
}

void GVTextView::setText(const QString &text)
{
    TextView::setText(text);
    viewport()->update();
}

void GVTextView::paintEvent(QPaintEvent *event)
{
    TextView::paintEvent(event);
    // The placeholder is drawn only over an empty view with no text still being composed, and only
    // when there is a placeholder.
    if (!text().isEmpty() || hasMarkedText() || m_placeholder.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(m_placeholderColor);
    const QRectF bounds = viewport()->rect();
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // The placeholder's height is measured with word wrap at the full viewport width; it sets the
    // top of the drawing area so the text sits centred.
    const qreal h = painter.fontMetrics().boundingRect(bounds.toRect(), flags, m_placeholder).height();
    // Vertically centred in the view, 10 points in from the left.
    const QRectF area(10, bounds.height() / 2 - h / 2, bounds.width() - 2 * m_placeholderLocation.x(),
                      bounds.height() - 2 * m_placeholderLocation.y());
    painter.drawText(area, flags, m_placeholder);
}

void GVTextView::resizeEvent(QResizeEvent *event)
{
    TextView::resizeEvent(event);
    // Outside an animation the target follows the real frame. During one, the in-between sizes the
    // animation sets must not replace the end frame.
    if (!m_extending)
        m_targetGeometry = geometry();
    layoutSubviews();
}

QRect GVTextView::modelGeometry() const
{
    // While the height animates, this returns the frame being headed for, so line counts and
    // height checks do not act on a half-grown frame.
    return m_extending ? m_targetGeometry : geometry();
}

quint32 GVTextView::numberOfLines() const
{
    // Wrap width is the frame width less 10, never below 1. Each paragraph between line breaks is
    // laid out separately and its lines are added to the total.
    const qreal width = std::max<qreal>(modelGeometry().width() - 10, 1);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    quint32 lines = 0;
    for (const QString &paragraph : text().split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++lines;
        }
        layout.endLayout();
    }
    return lines;
}

void GVTextView::layoutSubviews()
{
    // extendFrame changes the geometry, which leads back here through resizeEvent; the flag ends
    // that second pass at once.
    if (m_laying)
        return;
    m_laying = true;
    if (numberOfLines() <= m_extendLimitRow && m_isCanExtend) {
        const qreal content = contentSize().height();
        const qreal frame = modelGeometry().height();
        // The 8-point band stops small shrinks. With a frame of 40, content of 35 leaves it alone,
        // content of 31 shrinks it to 31 and content of 45 grows it to 45.
        if (content > frame || content + 8 < frame)
            extendFrame();
    }
    m_laying = false;
}

void GVTextView::extendFrame()
{
    // A delegate callback may delete the view, so after each callback the guard is checked before
    // any member is touched.
    QPointer<GVTextView> self(this);
    const qreal content = contentSize().height();
    if (m_growDelegate)
        m_growDelegate->growingTextViewWillChangeHeight(this, content);
    if (!self)
        return;
    QRect target = modelGeometry();
    const int height = int(std::ceil(content));
    if (m_extendDirection == 0)
        target.moveTop(target.y() - (height - target.height()));   // the bottom edge stays
    target.setHeight(height);
    m_targetGeometry = target;
    m_extending = true;
    Animations::animate(this, "geometry", target, extendMs, [self] {
        if (self)
            self->m_extending = false;
    });
    // With no animation time to wait for, the view is at its target now and must not keep
    // reporting the target as pending.
    if (Animations::isInstant() || extendMs <= 0)
        m_extending = false;
    if (m_growDelegate)
        m_growDelegate->growingTextViewDidChangeHeight(this, content);
    if (!self)
        return;
    // After the height changes, the content scrolls back to its top.
    setContentOffset(QPointF(0, 0), true);
}
