/*
 * Builds the crop screen's widgets, lays them out, and maps what shows inside the frame back to
 * picture pixels. loadView creates the scroll view holding the image view, a click-through outline
 * and a two-button toolbar. layoutFrame runs after load and on every resize of the root: it sizes
 * the frame with frameSize, or takes the fixed crop frame, scales the picture to cover it at zoom
 * 1, and centres it. On "选取", croppedImage reads the scroll view's content size and offset and
 * passes them through cropRect.
 */
#include "platform/cropviewcontroller.h"

#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/imageview.h"

#include <QEvent>
#include <QPushButton>
#include <cmath>

namespace {

// The toolbar's height, which is also each button's height; kMargin is kept free on every side of
// the room the frame may use.
constexpr int kToolbarHeight = 64;
constexpr int kMargin = 15;

// The crop frame's outline; lets every touch through to the picture under it.
class FrameOutline : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace

#include <QPainter>

void FrameOutline::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

CropViewController::CropViewController(const QImage &image, AspectMode mode, QObject *parent)
    : ViewController(parent), m_image(image), m_mode(mode)
{
}

QSizeF CropViewController::frameSize(const QSizeF &pictureSize, const QSizeF &room, AspectMode mode)
{
    // Example: with room 345×500, a 1000×500 picture gives a free frame of 345×172.5 and a square
    // frame of 345×345. An empty picture in free mode takes the whole room.
    if (room.isEmpty())
        return QSizeF();
    if (mode == AspectMode::Square) {
        const qreal side = std::min(room.width(), room.height());
        return QSizeF(side, side);
    }
    if (pictureSize.isEmpty())
        return room;
    return pictureSize.scaled(room, Qt::KeepAspectRatio);
}

QRect CropViewController::cropRect(const QSize &picturePixels, const QSizeF &contentSize, const QPointF &contentOffset,
                                   const QSizeF &frameSize)
{
    if (picturePixels.isEmpty() || contentSize.width() <= 0 || contentSize.height() <= 0)
        return QRect();
    // Content points become pixels through sx and sy. Example: a 2000×1000 picture zoomed to
    // 690×345 content, offset (100, 0), frame 345×345, gives sx = sy ≈ 2.899 and visible ≈ (289.9,
    // 0, 1000×1000), which rounds to columns 290..1289 and rows 0..999.
    const qreal sx = picturePixels.width() / contentSize.width();
    const qreal sy = picturePixels.height() / contentSize.height();
    const QRectF visible(contentOffset.x() * sx, contentOffset.y() * sy, frameSize.width() * sx,
                         frameSize.height() * sy);
    QRectF inside = visible.intersected(QRectF(QPointF(0, 0), QSizeF(picturePixels)));
    if (inside.isEmpty())
        return QRect();
    // The frame sits on whole points: a sliver of less than a point at an edge is rounding, not a choice.
    if (inside.left() < sx)
        inside.setLeft(0);
    if (inside.top() < sy)
        inside.setTop(0);
    if (picturePixels.width() - inside.right() < sx)
        inside.setRight(picturePixels.width());
    if (picturePixels.height() - inside.bottom() < sy)
        inside.setBottom(picturePixels.height());
    const int left = int(std::lround(inside.left()));
    const int top = int(std::lround(inside.top()));
    const int right = int(std::lround(inside.right()));
    const int bottom = int(std::lround(inside.bottom()));
    // A QRect built from corners includes both of them, so the rounded right and bottom edges are
    // moved back by one.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QImage CropViewController::croppedImage() const
{
    // Before the view loads there is no scroll view to read, so the whole image is returned. A
    // crop that misses the picture entirely gives a null image.
    if (m_image.isNull() || !m_scrollView)
        return m_image;
    const QRect rect = cropRect(m_image.size(), m_scrollView->contentSize(), m_scrollView->contentOffset(),
                                QSizeF(m_scrollView->size()));
    return rect.isEmpty() ? QImage() : m_image.copy(rect);
}

void CropViewController::setCropFrame(const QRect &frame)
{
    m_cropFrame = frame;
    if (isViewLoaded())
        layoutFrame();
}

void CropViewController::setMaximumZoom(qreal zoom)
{
    // Keeps the closest zoom from going below the smallest: a value of 0.5 becomes 1.
    m_maximumZoom = std::max<qreal>(1, zoom);
    if (m_scrollView)
        m_scrollView->setMaximumZoomScale(m_maximumZoom);
}

QWidget *CropViewController::viewForZooming(ScrollView *scrollView)
{
    return scrollView == m_scrollView ? m_imageView : nullptr;
}

void CropViewController::loadView()
{
    auto *root = new QWidget;
    fillBackground(root, Qt::black);

    m_scrollView = new ScrollView(root);
    m_scrollView->setDelegate(this);
    m_scrollView->setBounces(false);
    m_scrollView->setDecelerationRate(0);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_imageView = new ImageView(m_scrollView->contentView());
    m_imageView->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_imageView->setImage(m_image);
    m_frameView = new FrameOutline(root);
    // The outline is raised above the scroll view, so without this it would take the drags and
    // pinches meant for the picture.
    m_frameView->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_toolbar = new QWidget(root);
    auto *cancel = new QPushButton(QStringLiteral("取消"), m_toolbar);
    auto *choose = new QPushButton(QStringLiteral("选取"), m_toolbar);
    for (QPushButton *button : {cancel, choose}) {
        button->setAccessibleName(button->text());
        button->setFont(Fonts::system(17));
        button->setStyleSheet(QStringLiteral("QPushButton{color:white;border:none;background:transparent;}"));
        button->setFixedSize(80, kToolbarHeight);
    }
    QObject::connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->cropViewControllerDidCancel(this);
    });
    QObject::connect(choose, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->cropViewControllerDidCrop(this, croppedImage());
    });
    // layoutFrame reads the buttons back from these properties to place them at the two ends of
    // the bar.
    m_toolbar->setProperty("cancel", QVariant::fromValue<QObject *>(cancel));
    m_toolbar->setProperty("choose", QVariant::fromValue<QObject *>(choose));
    // Resize events on the root reach eventFilter, which lays the frame out again for the new
    // size.
    root->installEventFilter(this);
    setView(root);
}

void CropViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    layoutFrame();
}

bool CropViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::Resize)
        layoutFrame();
    return ViewController::eventFilter(watched, event);
}

void CropViewController::layoutFrame()
{
    QWidget *root = view();
    const QRect r = root->rect();
    // A root with no size yet has nothing to lay out; a later resize calls back here.
    if (r.isEmpty())
        return;
    m_toolbar->setGeometry(0, r.height() - kToolbarHeight, r.width(), kToolbarHeight);
    auto *cancel = qobject_cast<QWidget *>(m_toolbar->property("cancel").value<QObject *>());
    auto *choose = qobject_cast<QWidget *>(m_toolbar->property("choose").value<QObject *>());
    cancel->move(0, 0);
    choose->move(r.width() - choose->width(), 0);

    const QSizeF room(r.width() - 2 * kMargin, r.height() - kToolbarHeight - 2 * kMargin);
    // The picture's size in points: a 2000×1000 image at ratio 2 is 1000×500. Ratios below 1 count
    // as 1.
    const QSizeF pictureSize = QSizeF(m_image.size()) / std::max<qreal>(1, m_image.devicePixelRatio());
    const QSizeF frame = frameSize(pictureSize, room, m_mode);
    if (frame.isEmpty() || pictureSize.isEmpty())
        return;
    // The frame is centred in the area above the toolbar unless a fixed crop frame is set.
    const QRect frameRect = !m_cropFrame.isEmpty()
                                ? m_cropFrame
                                : QRect(int((r.width() - frame.width()) / 2),
                                        int((r.height() - kToolbarHeight - frame.height()) / 2), int(frame.width()),
                                        int(frame.height()));
    m_scrollView->setGeometry(frameRect);
    m_frameView->setGeometry(frameRect);
    m_frameView->raise();
    // The smallest zoom fills the frame with the picture; the closest look is a few times that.
    const QSizeF filled = pictureSize.scaled(QSizeF(frameRect.size()), Qt::KeepAspectRatioByExpanding);
    m_imageView->setGeometry(QRect(QPoint(0, 0), filled.toSize()));
    m_scrollView->setMinimumZoomScale(1);
    m_scrollView->setMaximumZoomScale(m_maximumZoom);
    m_scrollView->setContentSize(filled);
    // Example: a 1000×500 picture in a 345×345 frame gives 690×345 content, and an offset of
    // (172.5, 0) shows its middle.
    m_scrollView->setContentOffset(QPointF((filled.width() - frameRect.width()) / 2,
                                           (filled.height() - frameRect.height()) / 2));
    m_laidOut = true;
}
