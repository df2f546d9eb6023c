#pragma once

#include "platform/scrollview.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QWidget>
#include <functional>

class ImageLoader;
class ImageView;
class PageControl;
class Timer;

// The banner carousel: a paging strip of three image views that shows any number of images in an endless loop,
// sliding or cross-fading to the next one at a set interval, with page dots and a tap callback. After every move
// the strip recentres on its middle view and the three views take the images around the current page. Remote
// images come through one banner image cache shared by every carousel; each download fills only its own slot.
class TKInfiniteScrollView : public QWidget, public ScrollViewDelegate
{
    Q_OBJECT
public:
    enum Alignment : unsigned { AlignRight = 0, AlignLeft = 1, AlignCenter = 2 };
    static constexpr double minimumInterval = 2.0;
    static constexpr qint64 cacheMemoryBytes = 20971520;
    static constexpr qint64 cacheDiskBytes = 41943040;

    explicit TKInfiniteScrollView(const QRect &frame, QWidget *parent = nullptr);
    ~TKInfiniteScrollView() override;

    // Remote images; a missing placeholder or error image takes the default one. An empty list shows the error image.
    void imageURLArray(const QStringList &urls, const QImage &placeHolder, const QImage &downLoadError,
                       double scrollInterval);
    // Local images; an empty list shows the error image.
    void imageArray(const QList<QImage> &images, double scrollInterval);

    double scrollInterval() const { return m_scrollInterval; }
    // Taken only when at least minimumInterval seconds.
    void setscrollInterval(double seconds);
    // 0 slides, any other value cross-fades.
    unsigned animatedType() const { return m_animatedType; }
    void setAnimatedType(unsigned type) { m_animatedType = type; }
    QColor currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(const QColor &color);
    QColor pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(const QColor &color);
    unsigned pageControllAlignment() const { return m_alignment; }
    void setPageControllAlignment(unsigned alignment) { m_alignment = alignment; }
    bool isScrollDirection() const { return m_vertical; }
    void setIsScrollDirection(bool vertical);
    void setTapImageView(std::function<void(qint64)> block) { m_tapImageView = std::move(block); }

    QList<QImage> images() const { return m_imagesAreWeb ? m_webImageArray : m_images; }
    QStringList imageURLs() const { return m_imageURLs; }
    QList<QImage> webImageArray() const { return m_webImageArray; }
    qint64 currentImageTag() const { return m_currentImageTag; }
    ScrollView *scrollView() const { return m_scrollView; }
    PageControl *pageControl() const { return m_pageControl; }
    ImageView *imageViewAt(int i) const { return m_views.value(i); }
    // The index of the image the strip's view i (0 left, 1 middle, 2 right) shows.
    int imageIndexAt(int i) const;
    bool isTimerRunning() const;
    // How long one cross-fade lasts: half the interval.
    int fadeDurationMs() const { return int(m_scrollInterval * 500); }

    void startTimer();
    void stopTimer();
    void nextImage();
    void updateImageViewContent();
    void updateImageViewContentUseAnimatedTypeFate();
    void pageControlAlignment(unsigned alignment);
    // {"error": image, "placeHolder": image}.
    static QMap<QString, QImage> loadDefaultImage();
    // The banner image cache, configured once for all carousels.
    static ImageLoader &bannerImageLoader();

    // ScrollViewDelegate
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewWillBeginDragging(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(ScrollView *scrollView) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int _pages() const;
    int _wrapped(int index) const;
    void _layoutStrip();
    void _centre();
    // A download filled its slot.
    void _showArrived(qsizetype slot);

    ScrollView *m_scrollView = nullptr;
    PageControl *m_pageControl = nullptr;
    QList<ImageView *> m_views;
    Timer *m_timer = nullptr;
    QList<QImage> m_images;
    QStringList m_imageURLs;
    QList<QImage> m_webImageArray;
    bool m_imagesAreWeb = false;
    quint64 m_generation = 0;   // downloads of earlier content land nowhere
    qint64 m_currentImageTag = 0;
    double m_scrollInterval = 2.0;
    unsigned m_animatedType = 0;
    QColor m_currentTint{int(0.359 * 255), int(0.971 * 255), 0};
    QColor m_tint{Qt::gray};
    unsigned m_alignment = AlignRight;
    bool m_vertical = false;
    std::function<void(qint64)> m_tapImageView;
};
