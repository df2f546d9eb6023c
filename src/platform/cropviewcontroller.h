#pragma once

#include "platform/scrollview.h"
#include "platform/viewcontroller.h"

#include <QImage>
#include <QPointer>

class CropViewController;
class ImageView;

class CropViewControllerDelegate
{
public:
    virtual ~CropViewControllerDelegate() = default;
    virtual void cropViewControllerDidCrop(CropViewController *crop, const QImage &image) = 0;
    virtual void cropViewControllerDidCancel(CropViewController *crop) = 0;
};

// A crop screen: the picture under a crop frame on a zooming scroll view, moved and zoomed by the finger, with "取消"
// and "选取" below. The frame takes the picture's own proportions (free) or is a square; at the smallest zoom the
// picture just fills the frame, so a free crop of the untouched picture is the whole picture.
class CropViewController : public ViewController, public ScrollViewDelegate
{
    Q_OBJECT
public:
    enum class AspectMode { Free, Square };

    CropViewController(const QImage &image, AspectMode mode, QObject *parent = nullptr);

    CropViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(CropViewControllerDelegate *delegate) { m_delegate = delegate; }
    QImage image() const { return m_image; }
    AspectMode aspectMode() const { return m_mode; }
    ScrollView *scrollView() const { return m_scrollView; }

    // A crop frame fixed in the view's coordinates (a square frame as wide as the view below a margin, say) instead
    // of the frame centred in the room above the bar; an empty rectangle goes back to the centred frame. The picture
    // still just fills the frame at the smallest zoom.
    QRect cropFrame() const { return m_cropFrame; }
    void setCropFrame(const QRect &frame);
    // The closest zoom, as a multiple of the smallest (4 unless set).
    qreal maximumZoom() const { return m_maximumZoom; }
    void setMaximumZoom(qreal zoom);

    // The frame's size for a picture fitted into the room there is: the picture's proportions, or a square.
    static QSizeF frameSize(const QSizeF &pictureSize, const QSizeF &room, AspectMode mode);
    // The pixels of the picture that show inside the frame: the visible part of the zoomed content (contentSize at
    // contentOffset, the frame as large as frameSize) scaled back to the picture, kept inside it.
    static QRect cropRect(const QSize &picturePixels, const QSizeF &contentSize, const QPointF &contentOffset,
                          const QSizeF &frameSize);
    // What "选取" hands back now.
    QImage croppedImage() const;

    QWidget *viewForZooming(ScrollView *scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutFrame();

    QImage m_image;
    AspectMode m_mode;
    CropViewControllerDelegate *m_delegate = nullptr;
    ScrollView *m_scrollView = nullptr;
    ImageView *m_imageView = nullptr;
    QWidget *m_frameView = nullptr;
    QWidget *m_toolbar = nullptr;
    bool m_laidOut = false;
    QRect m_cropFrame;
    qreal m_maximumZoom = 4;
};
