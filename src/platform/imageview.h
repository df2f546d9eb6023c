#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A view that shows one image inside its bounds, drawn by its content mode over its background (the palette's
// Window colour when autoFillBackground is on). Remote images come into it through ImageLoader; bundle images and
// images in memory are set directly (which drops a remote image still on its way to the view, as a newer request
// would). It draws nothing when it has no image.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    enum class ContentMode {
        ScaleToFill, // stretched to the bounds
        AspectFit,   // whole, centred, bands where the aspect ratios differ
        AspectFill,  // covers the bounds, centred; the overflow is cut off
        Center,      // at its own size (in points), centred
        Bottom,      // at its own size, centred across, its bottom on the view's bottom
    };

    explicit ImageView(QWidget *parent = nullptr);

    // A null image clears the view. Pixmaps are kept as images so that loaded and bundle images share one path.
    void setImage(const QImage &image);
    void setImage(const QPixmap &pixmap);
    QImage image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }

    void setContentMode(ContentMode mode);
    ContentMode contentMode() const { return m_mode; }

    // Rounds the view's corners by this radius and cuts the picture to them (the phone's corner radius with clipping
    // to bounds); half the width of a square view makes a circle. 0, the default, draws square corners.
    void setCornerRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }

    // Where the image lands inside the view for its content mode (also outside the bounds for AspectFill).
    QRectF imageRect() const;
    // Where an image of that size (points) lands in a box by a content mode.
    static QRectF fittedRect(const QSizeF &imageSize, const QRectF &box, ContentMode mode);

    QSize sizeHint() const override;

signals:
    // After every setImage, also one that leaves the view as it was.
    void imageChanged();

protected:
    // Shows a picture the view made itself of the image it was given (a shape drawn later, off the main thread): the
    // choice of what the view shows was made when that image was given, so this tells nobody of a change, and a load
    // on its way to the view goes on.
    void showRendition(const QImage &image);
    void paintEvent(QPaintEvent *event) override;
    // Draws the image where imageRect() says, clipped to the view; subclasses that shape the view draw through it.
    void drawImage(QPainter *painter) const;

private:
    QImage m_image;
    ContentMode m_mode = ContentMode::ScaleToFill;
    qreal m_cornerRadius = 0;
};
