#pragma once

#include "platform/imageview.h"

#include <QColor>
#include <QFuture>
#include <QThreadPool>

// An image view that shows its images as circles, optionally on a ring of a colour. The circle is drawn on a queue
// of the view's own, off the main thread, at the size the view shows (a view not yet laid out draws it once it has
// its size, and again when its size changes), and shown when it is done; until then the view shows nothing. A newer
// image cancels the work on the older one, which then never shows; so does an image that someone else sets through
// the plain image view (the image loader's placeholder or picture). A circle landing is not a new choice of picture:
// a remote image on its way to the view still arrives.
class QORRoundImageView : public ImageView
{
    Q_OBJECT
public:
    explicit QORRoundImageView(QWidget *parent = nullptr);
    ~QORRoundImageView() override;

    // No ring. A null image clears the view.
    void setImage(const QImage &image);
    void setImage(const QPixmap &pixmap);
    // A ring borderWidth wide (at least 0) in borderColor around the circular picture; both image and colour are
    // needed for anything to show.
    void setImage(const QImage &image, const QColor &borderColor, double borderWidth);

    // The last circle drawn, shown or not.
    QImage roundedImage() const { return m_roundedImage; }
    // Whether a circle is still to show: being drawn, or waiting for the view's size.
    bool isRounding() const { return m_pending != 0 || (!m_source.isNull() && m_drawnFor != size()); }

    // The circle of an image in a box of size points at scale: a disc of radius width / 2 in color with the picture
    // clipped to the concentric circle borderWidth inside it.
    static QImage circleImage(const QImage &image, const QSizeF &size, qreal scale, double borderWidth,
                              const QColor &color);

signals:
    // A circle was drawn and shown.
    void roundedImageShown();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _round(const QImage &image, const QColor &color, double borderWidth);
    void _drawCircle();

    QThreadPool m_queue;
    QFuture<void> m_operation;
    quint64 m_pending = 0;   // the operation whose circle may show; 0: none
    quint64 m_lastOperation = 0;
    QImage m_roundedImage;
    // The image the view was given and its ring, drawn again whenever the view's size changes; null when the view
    // has none (or someone else has set a picture).
    QImage m_source;
    QColor m_ring;
    double m_borderWidth = 0;
    QSize m_drawnFor;   // the size the latest circle of m_source is drawn (or being drawn) for
    bool m_changingOwnImage = false;
};
