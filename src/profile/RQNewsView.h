#pragma once

#include "platform/scrollview.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

class ImageView;
class PageControl;
class Timer;

// One cover of the carousel: a bundle image by name, or a remote image given as its address text or as a
// dictionary whose "url" is the address.
struct RQNews
{
    QString imageName;
    QVariant imageUrlString;
};

// The cover carousel: an endless strip of full-width images that advances every 4 s. The strip holds count × 5000
// items and starts in its middle; whenever its first image comes back into view it jumps back to the middle
// unseen, so the user never reaches an end. Only the items on screen have views, placed on a layer over the strip
// relative to its offset: the strip's content reaches far past the largest size a widget can take, so items placed
// in content coordinates would fall outside it from about sixteen covers on. Its timer lives and dies with it.
class RQNewsView : public QWidget, public ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 itemsPerCover = 5000;
    static constexpr int intervalMs = 4000;
    static constexpr double defaultRatio = 0.46875;

    // A carousel as wide as the screen and ratio × that high; a ratio of −1 takes the default ratio.
    static RQNewsView *newsViewWithAspectRatio(double ratio, QWidget *parent = nullptr);
    static RQNewsView *newsView(QWidget *parent = nullptr);
    ~RQNewsView() override;

    double ratio() const { return m_ratio; }
    QList<RQNews> newses() const { return m_newses; }
    // A new list of items; an empty list is ignored.
    void setNewses(const QList<RQNews> &newses);

    void setItemClicked(std::function<void(const QString &)> block) { m_itemClicked = std::move(block); }
    void setScrollToIndex(std::function<void(qint64)> block) { m_scrollToIndex = std::move(block); }

    ImageView *holderImageView() const { return m_holder; }
    PageControl *pageControl() const { return m_pageControl; }
    ScrollView *collectionView() const { return m_strip; }

    void addTimer();
    void removeTimer();
    void invalidateTimer() { removeTimer(); }
    bool isTimerRunning() const;
    void nextNews();

    qint64 numberOfItems() const { return m_newses.size() * itemsPerCover; }
    qint64 firstVisibleItem() const;
    void scrollToItem(qint64 item, bool animated);

    // The address a cover loads: a URL of 3 characters or more gets the detail-cover image style.
    static QString imageUrlFor(const RQNews &news);

    // ScrollViewDelegate
    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewWillBeginDragging(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit RQNewsView(double ratio, QWidget *parent);
    void _layoutItems();
    void _fill(ImageView *cell, qint64 item);
    void _didEndDisplaying();

    double m_ratio;
    QList<RQNews> m_newses;
    ScrollView *m_strip = nullptr;
    ImageView *m_holder = nullptr;
    PageControl *m_pageControl = nullptr;
    Timer *m_timer = nullptr;
    QWidget *m_cellLayer = nullptr;        // over the strip, as large as it; holds the item views
    QHash<qint64, ImageView *> m_cells;   // the items on screen, by item index
    QList<ImageView *> m_spare;
    std::function<void(const QString &)> m_itemClicked;
    std::function<void(qint64)> m_scrollToIndex;
};
