#include "frame/QORRoundImageView.h"

#include "platform/window.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

QORRoundImageView::QORRoundImageView(QWidget *parent)
    : ImageView(parent)
{
    m_queue.setMaxThreadCount(1);
    // Someone else chose the picture through the plain view: a circle still to come would cover it.
    connect(this, &ImageView::imageChanged, this, [this] {
        if (m_changingOwnImage)
            return;
        m_queue.clear();
        m_pending = 0;
        m_source = QImage();
        m_drawnFor = QSize();
    });
}

QORRoundImageView::~QORRoundImageView()
{
    m_queue.clear();
    m_queue.waitForDone();
}

void QORRoundImageView::setImage(const QImage &image)
{
    _round(image, QColor(), 0);
}

void QORRoundImageView::setImage(const QPixmap &pixmap)
{
    setImage(pixmap.isNull() ? QImage() : pixmap.toImage());
}

void QORRoundImageView::setImage(const QImage &image, const QColor &borderColor, double borderWidth)
{
    _round(borderColor.isValid() ? image : QImage(), borderColor, std::max(borderWidth, 0.0));
}

void QORRoundImageView::_round(const QImage &image, const QColor &color, double borderWidth)
{
    // A choice of picture: whoever is loading another one into the view hears of it and stops.
    m_changingOwnImage = true;
    ImageView::setImage(QImage());
    m_changingOwnImage = false;
    // Work queued for an older image is dropped; a circle already being drawn is drawn but never shown.
    m_queue.clear();
    m_pending = 0;
    m_source = image;
    m_ring = color.isValid() ? color : QColor(Qt::white);
    m_borderWidth = borderWidth;
    m_drawnFor = QSize();
    _drawCircle();
}

void QORRoundImageView::resizeEvent(QResizeEvent *event)
{
    ImageView::resizeEvent(event);
    _drawCircle();
}

void QORRoundImageView::_drawCircle()
{
    // A view that has not been given its size yet would draw the circle at a size it never shows; it draws once it
    // has one, and again for every new size.
    if (m_source.isNull() || !testAttribute(Qt::WA_Resized) || size().isEmpty() || m_drawnFor == size())
        return;
    m_queue.clear();
    m_drawnFor = size();
    const quint64 operation = ++m_lastOperation;
    m_pending = operation;
    const QImage image = m_source;
    const QColor ring = m_ring;
    const double borderWidth = m_borderWidth;
    const QSizeF size(m_drawnFor);
    const qreal scale = Screen::scale();
    QPointer<QORRoundImageView> guard(this);
    m_operation = QtConcurrent::run(&m_queue, [guard, operation, image, size, scale, borderWidth, ring] {
        const QImage circle = circleImage(image, size, scale, borderWidth, ring);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, operation, circle] {
                if (!guard || guard->m_pending != operation)
                    return;
                guard->m_pending = 0;
                guard->m_roundedImage = circle;
                guard->showRendition(circle);
                emit guard->roundedImageShown();
            },
            Qt::QueuedConnection);
    });
}

QImage QORRoundImageView::circleImage(const QImage &image, const QSizeF &size, qreal scale, double borderWidth,
                                      const QColor &color)
{
    if (image.isNull() || size.isEmpty())
        return {};
    const qreal W = size.width();
    const qreal H = size.height();
    const qreal w = borderWidth;
    QImage result(QSize(int(std::ceil(W * scale)), int(std::ceil(H * scale))), QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(scale);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre = QRectF(w, w, W - 2 * w, H - 2 * w).center();
    QPainterPath ring;
    ring.addEllipse(centre, W / 2, W / 2);
    painter.fillPath(ring, color);
    QPainterPath picture;
    const qreal r = (W - 2 * w) / 2;
    picture.addEllipse(centre, r, r);
    painter.setClipPath(picture);
    painter.drawImage(QRectF(0, 0, W, H), image);
    painter.end();
    return result;
}
