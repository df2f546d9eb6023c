/*
 * Runs a looping banner with only three image views. The views sit side by side, or stacked when
 * vertical, in a three-page strip kept centred on the middle one, and show the images before, at
 * and after the page control's current page. While the strip scrolls, the current page comes from
 * whichever view is nearest the offset; when the glide or the scroll animation ends, the views are
 * refilled around that page and the strip jumps back to its middle. Images come either as a list
 * or as addresses loaded through one shared cached loader. Each list change raises a generation
 * counter so late downloads for an older list are dropped.
 */
#include "profile/TKInfiniteScrollView.h"

#include "platform/clock.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/pagecontrol.h"
#include "platform/taprecognizer.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <cmath>

namespace {

// The picture shown where a banner could not be had: a light card with a faint frame.
QImage errorImage()
{
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(QColor(232, 232, 236));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 200, 206), 4));
    painter.drawRoundedRect(QRectF(120, 45, 60, 60), 6, 6);
    painter.drawLine(QPointF(128, 95), QPointF(145, 72));
    painter.drawLine(QPointF(145, 72), QPointF(158, 88));
    painter.drawLine(QPointF(158, 88), QPointF(172, 70));
    return image;
}

} // namespace

ImageLoader &TKInfiniteScrollView::bannerImageLoader()
{
    // Created once on first use and parented to the application, so every banner shares one memory
    // and disk cache in the "banners" folder of the cache location.
    static ImageLoader *loader = [] {
        auto *made = new ImageLoader(qApp);
        made->setCacheLimits(cacheMemoryBytes, cacheDiskBytes);
        made->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                + QStringLiteral("/banners"));
        return made;
    }();
    return *loader;
}

QMap<QString, QImage> TKInfiniteScrollView::loadDefaultImage()
{
    // Built once; both keys give the same picture, so a missing placeholder and a failed download
    // look alike.
    static const QImage error = errorImage();
    return {{QStringLiteral("error"), error}, {QStringLiteral("placeHolder"), error}};
}

TKInfiniteScrollView::TKInfiniteScrollView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    bannerImageLoader();
    m_scrollView = new ScrollView(this);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setScrollsToTop(false);
    m_scrollView->setDelegate(this);
    // Only three views ever exist, whatever the number of images; each ignores the mouse so taps
    // reach this widget.
    for (int i = 0; i < 3; ++i) {
        auto *view = new ImageView(m_scrollView->contentView());
        view->setContentMode(ImageView::ContentMode::AspectFill);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_views.append(view);
    }
    m_pageControl = new PageControl(this);
    m_pageControl->setHidesForSinglePage(true);
    m_pageControl->setCurrentPageIndicatorTintColor(m_currentTint);
    m_pageControl->setPageIndicatorTintColor(m_tint);

    m_timer = new Timer(this);
    connect(m_timer, &Timer::timeout, this, &TKInfiniteScrollView::nextImage);

    auto *tap = new TapRecognizer(this);
    connect(tap, &TapRecognizer::tapped, this, [this] {
        if (m_tapImageView)
            m_tapImageView(m_currentImageTag);
    });
    setAccessibleName(QStringLiteral("轮播图"));
    setGeometry(frame);
    // Lays out at once, since Qt delivers the resize event of a widget not yet shown only when it
    // is shown.
    _layoutStrip();
}

TKInfiniteScrollView::~TKInfiniteScrollView()
{
    stopTimer();
    m_scrollView->setDelegate(nullptr);
}

void TKInfiniteScrollView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layoutStrip();
    pageControlAlignment(m_alignment);
}

void TKInfiniteScrollView::_layoutStrip()
{
    m_scrollView->setGeometry(rect());
    const int w = width(), h = height();
    for (int i = 0; i < 3; ++i)
        m_views[i]->setGeometry(m_vertical ? QRect(0, i * h, w, h) : QRect(i * w, 0, w, h));
    m_scrollView->setContentSize(m_vertical ? QSizeF(0, 3.0 * h) : QSizeF(3.0 * w, 0));
    _centre();
}

void TKInfiniteScrollView::_centre()
{
    // The middle view holds the current image; one page on each side lets a drag or nextImage
    // reach a neighbour.
    m_scrollView->setContentOffset(m_vertical ? QPointF(0, height()) : QPointF(width(), 0));
}

void TKInfiniteScrollView::setIsScrollDirection(bool vertical)
{
    m_vertical = vertical;
    _layoutStrip();
}

void TKInfiniteScrollView::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentTint = color;
    m_pageControl->setCurrentPageIndicatorTintColor(color);
}

void TKInfiniteScrollView::setPageIndicatorTintColor(const QColor &color)
{
    m_tint = color;
    m_pageControl->setPageIndicatorTintColor(color);
}

void TKInfiniteScrollView::setscrollInterval(double seconds)
{
    // A value below minimumInterval leaves the interval as it was; imageURLArray and imageArray
    // assign theirs directly.
    if (seconds >= minimumInterval)
        m_scrollInterval = seconds;
}

void TKInfiniteScrollView::imageURLArray(const QStringList &urls, const QImage &placeHolder,
                                         const QImage &downLoadError, double scrollInterval)
{
    stopTimer();
    const QMap<QString, QImage> defaults = loadDefaultImage();
    const QImage holder = placeHolder.isNull() ? defaults.value(QStringLiteral("placeHolder")) : placeHolder;
    const QImage error = downLoadError.isNull() ? defaults.value(QStringLiteral("error")) : downLoadError;
    if (urls.isEmpty()) {
        imageArray({}, scrollInterval);
        return;
    }
    // A download started for an earlier list carries an older number and is dropped when it
    // arrives.
    const quint64 generation = ++m_generation;
    m_imageURLs = urls;
    m_scrollInterval = scrollInterval;
    // Every slot shows the placeholder until its download arrives; a failed download puts the
    // error picture there.
    m_webImageArray = QList<QImage>(urls.size(), holder);
    m_imagesAreWeb = true;
    m_pageControl->setNumberOfPages(int(urls.size()));
    m_pageControl->setCurrentPage(0);
    m_currentImageTag = 0;
    QPointer<TKInfiniteScrollView> self(this);
    for (qsizetype i = 0; i < urls.size(); ++i) {
        bannerImageLoader().download(
            urls.at(i),
            [self, i, generation, error](const ImageLoadResult &result) {
                // The callback holds a guarded pointer: a destroyed view, a newer list or a slot
                // past the current list's end stops it here.
                if (!self || self->m_generation != generation || i >= self->m_webImageArray.size())
                    return;
                self->m_webImageArray[i] = result.ok() ? result.image : error;
                self->_showArrived(i);
            },
            this);
    }
    updateImageViewContent();
    if (urls.size() < 2)
        m_scrollView->setScrollEnabled(false);
    else {
        m_scrollView->setScrollEnabled(true);
        startTimer();
    }
}

void TKInfiniteScrollView::imageArray(const QList<QImage> &images, double scrollInterval)
{
    stopTimer();
    ++m_generation;
    m_imagesAreWeb = false;
    // An empty list becomes one error picture, so there is always at least one page.
    m_images = images.isEmpty() ? QList<QImage>{loadDefaultImage().value(QStringLiteral("error"))} : images;
    m_scrollInterval = scrollInterval;
    m_pageControl->setNumberOfPages(int(m_images.size()));
    m_pageControl->setCurrentPage(0);
    m_currentImageTag = 0;
    updateImageViewContent();
    if (m_images.size() < 2)
        m_scrollView->setScrollEnabled(false);
    else {
        m_scrollView->setScrollEnabled(true);
        startTimer();
    }
}

int TKInfiniteScrollView::_pages() const
{
    return m_pageControl->numberOfPages();
}

int TKInfiniteScrollView::_wrapped(int index) const
{
    const int pages = _pages();
    // Only one step past either end is wrapped, which is all the three views need: with 4 pages,
    // −1 gives 3 and 4 gives 0; with 1 page, all three views show image 0.
    if (index < 0)
        return pages - 1;
    if (index >= pages)
        return 0;
    return index;
}

void TKInfiniteScrollView::updateImageViewContent()
{
    pageControlAlignment(m_alignment);
    const QList<QImage> shown = images();
    const int current = m_pageControl->currentPage();
    for (int i = 0; i < 3; ++i) {
        const int index = _wrapped(current - 1 + i);
        // Page 0 of 4 fills the views with images 3, 0 and 1; the stored index is what scrolling,
        // late downloads and imageIndexAt read back.
        m_views[i]->setProperty("imageIndex", index);
        m_views[i]->setImage(shown.value(index));
    }
    _centre();
}

void TKInfiniteScrollView::_showArrived(qsizetype slot)
{
    // While the finger holds the strip or the strip glides to a page, recentring would pull it from under the finger
    // or stop it short of the page it turns to: the image only shows in the views that show its slot, where they are,
    // and the strip recentres as its motion ends.
    if (!m_scrollView->isTracking() && !m_scrollView->isDragging() && !m_scrollView->isMoving()) {
        updateImageViewContent();
        return;
    }
    // A slot can fill more than one view: with 2 pages at page 0 the views show 1, 0, 1, so both
    // outer views take image 1.
    const QImage image = images().value(slot);
    for (ImageView *view : std::as_const(m_views))
        if (view->property("imageIndex").toInt() == slot)
            view->setImage(image);
}

void TKInfiniteScrollView::updateImageViewContentUseAnimatedTypeFate()
{
    const QList<QImage> shown = images();
    const int current = m_pageControl->currentPage();
    for (int i = 0; i < 3; ++i) {
        ImageView *view = m_views[i];
        const int index = _wrapped(current - 1 + i);
        view->setProperty("imageIndex", index);
        // The overlay keeps the old picture above a view that already holds the new one; fading it
        // to zero gives a cross-fade, and it then deletes itself if it still exists.
        auto *overlay = new ImageView(view);
        overlay->setContentMode(ImageView::ContentMode::AspectFill);
        overlay->setGeometry(view->rect());
        overlay->setImage(view->image());
        overlay->setObjectName(QStringLiteral("fadeOverlay"));
        auto *effect = new QGraphicsOpacityEffect(overlay);
        effect->setOpacity(1);
        overlay->setGraphicsEffect(effect);
        overlay->show();
        view->setImage(shown.value(index));
        QPointer<ImageView> gone(overlay);
        Animations::animate(effect, "opacity", 0.0, fadeDurationMs(), [gone] {
            if (gone)
                gone->deleteLater();
        });
    }
    _centre();
}

void TKInfiniteScrollView::nextImage()
{
    const int pages = _pages();
    if (pages <= 0)
        return;
    if (m_animatedType != 0) {
        // The fade advances in place, wrapping through the image count, so page 3 of 4 goes to 0.
        const int page = (m_pageControl->currentPage() + 1) % int(images().size() ? images().size() : 1);
        m_pageControl->setCurrentPage(page);
        m_currentImageTag = page;
        updateImageViewContentUseAnimatedTypeFate();
        return;
    }
    // The strip glides to its third page; scrollViewDidScroll switches the page halfway and
    // scrollViewDidEndScrollingAnimation refills and recentres.
    m_scrollView->setContentOffset(m_vertical ? QPointF(0, 2.0 * height()) : QPointF(2.0 * width(), 0), true);
}

void TKInfiniteScrollView::pageControlAlignment(unsigned alignment)
{
    const qreal w = m_scrollView->width(), h = m_scrollView->height();
    const int n = _pages();
    // The dots are set in 16 for every two pages, by integer division: 5 pages give (6 / 2) × 16 =
    // 48, so right alignment centres them at width − 48, 12 above the bottom.
    const qreal k = ((n + 1) / 2) * 16;
    QPointF centre;
    switch (alignment) {
    case AlignRight: centre = QPointF(w - k, h - 12); break;
    case AlignLeft: centre = QPointF(k, h - 12); break;
    case AlignCenter: centre = QPointF(w / 2, h - 12); break;
    default: return;
    }
    const QSize size = m_pageControl->sizeHint();
    m_pageControl->setGeometry(int(std::lround(centre.x() - size.width() / 2.0)),
                               int(std::lround(centre.y() - size.height() / 2.0)), size.width(), size.height());
    m_pageControl->raise();
}

bool TKInfiniteScrollView::isTimerRunning() const
{
    return m_timer->isActive();
}

void TKInfiniteScrollView::startTimer()
{
    // Seconds become whole milliseconds: 2.5 s gives 2500.
    m_timer->start(qint64(std::llround(m_scrollInterval * 1000)), true);
}

void TKInfiniteScrollView::stopTimer()
{
    m_timer->stop();
}

void TKInfiniteScrollView::scrollViewDidScroll(ScrollView *scrollView)
{
    const QPointF offset = scrollView->contentOffset();
    const qreal extent = m_vertical ? height() : width();
    for (ImageView *view : std::as_const(m_views)) {
        const qreal distance = m_vertical ? std::abs(view->y() - offset.y()) : std::abs(view->x() - offset.x());
        // The view within half a page of the offset is the one mostly on screen: at width 320 and
        // offset 500, the view at 640 (140 away) becomes current, while the one at 320 (180 away)
        // does not.
        if (distance < extent / 2) {
            const int tag = view->property("imageIndex").toInt();
            m_pageControl->setCurrentPage(tag);
            m_currentImageTag = tag;
        }
    }
}

void TKInfiniteScrollView::scrollViewWillBeginDragging(ScrollView *)
{
    stopTimer();
}

void TKInfiniteScrollView::scrollViewDidEndDragging(ScrollView *, bool)
{
    // The timer restarts whether or not the drag ends in a glide.
    startTimer();
}

void TKInfiniteScrollView::scrollViewDidEndDecelerating(ScrollView *)
{
    updateImageViewContent();
}

void TKInfiniteScrollView::scrollViewDidEndScrollingAnimation(ScrollView *)
{
    updateImageViewContent();
}

int TKInfiniteScrollView::imageIndexAt(int i) const
{
    // A position outside 0 to 2 gives −1.
    return m_views.value(i) ? m_views.value(i)->property("imageIndex").toInt() : -1;
}
