/*
 * Builds the guide overlay: a child fill view darkens everything but a round spotlight, a guide
 * picture above it ignores mouse input, and a tap recognizer on the overlay turns a tap's height
 * into a share of the overlay's. Both children are laid out again on each resize, so they keep
 * covering the overlay.
 */
#include "frame/QORGuideView.h"

#include "platform/imageview.h"
#include "platform/taprecognizer.h"

#include <QPainter>
#include <QPainterPath>

QORFillView::QORFillView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Taps pass through the fill to the guide view's own recognizer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QORFillView::setTransparentRadius(double radius)
{
    m_transparentRadius = radius;
    update();
}

void QORFillView::setTransparentCenterPoint(QPointF point)
{
    m_transparentCenterPoint = point;
    update();
}

void QORFillView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal r = m_transparentRadius;
    QPainterPath path;
    // Odd-even filling leaves the inner shape unpainted; a rounded square whose corner radius is
    // half its side is a circle, so r 30 at (100, 200) opens a disc over x 70..130 and y 170..230.
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QRectF(0, 0, width(), height()));
    path.addRoundedRect(QRectF(m_transparentCenterPoint.x() - r, m_transparentCenterPoint.y() - r, 2 * r, 2 * r), r,
                        r);
    painter.setOpacity(0.8);
    painter.fillPath(path, Qt::black);
}

QORGuideView::QORGuideView(const QRect &frame, QPointF transparentCenter, double transparentRadius, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);
    // Tapping the overlay goes on with the guide.
    setAccessibleName(QStringLiteral("轻点继续"));
    _customWidgetTransparentCenter(transparentCenter, transparentRadius);
}

void QORGuideView::_customWidgetTransparentCenter(QPointF center, double radius)
{
    if (!m_alphaView) {
        m_alphaView = new QORFillView(this);
        m_alphaView->setGeometry(rect());
    }
    m_alphaView->setTransparentCenterPoint(center);
    m_alphaView->setTransparentRadius(radius);
    m_transparentCenterPoint = center;
    m_transparentRadius = radius;
    if (!m_imageView) {
        m_imageView = new ImageView(this);
        m_imageView->setContentMode(ImageView::ContentMode::AspectFit);
        m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    layoutViews();
    auto *tap = new TapRecognizer(this);
    connect(tap, &TapRecognizer::tapped, this, [this](QPointF location) { _tap(location); });
}

void QORGuideView::layoutViews()
{
    if (m_alphaView)
        m_alphaView->setGeometry(rect());
    if (m_imageView)
        m_imageView->setGeometry(0, m_transparentCenterPoint.y() > 131.5 ? 40 : 0, width(), height());
}

void QORGuideView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void QORGuideView::setImage(const QImage &image)
{
    m_image = image;
    if (m_imageView)
        m_imageView->setImage(image);
}

void QORGuideView::_tap(QPointF location)
{
    // A tap at y 300 on a 600-point overlay reports 0.5; a zero height skips the call rather than
    // divide by it.
    if (didTapWithViewPercent && height() > 0)
        didTapWithViewPercent(location.y() / height());
}
