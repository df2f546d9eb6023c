/*
 * Runs the cover carousel on a paging scroll view. setNewses empties the cell pool and parks the
 * strip in its middle. Each scroll or resize then calls _layoutItems, which gives every visible
 * item a pooled image view filled from the cover at item index modulo the cover count. The timer's
 * nextNews moves one page at a time. Starting a drag stops the timer, and the end of the drag or
 * of its glide restarts it. When an item leaves the screen, the page now in front is reported to
 * the page control and to the scroll-to-index block.
 */
#include "profile/RQNewsView.h"

#include "platform/clock.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/pagecontrol.h"
#include "platform/taprecognizer.h"
#include "platform/window.h"

#include <QResizeEvent>
#include <QVariantMap>
#include <cmath>

namespace {

// The placeholder while there are no covers: a soft grey card of our own.
QImage holderImage()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(216, 216, 225));
    return image;
}

} // namespace

RQNewsView *RQNewsView::newsViewWithAspectRatio(double ratio, QWidget *parent)
{
    return new RQNewsView(ratio, parent);
}

RQNewsView *RQNewsView::newsView(QWidget *parent)
{
    return new RQNewsView(-1, parent);
}

RQNewsView::RQNewsView(double ratio, QWidget *parent)
    : QWidget(parent)
    , m_ratio(ratio == -1 ? defaultRatio : ratio)
{
    m_holder = new ImageView(this);
    m_holder->setContentMode(ImageView::ContentMode::AspectFill);
    m_holder->setImage(holderImage());

    m_strip = new ScrollView(this);
    m_strip->setPagingEnabled(true);
    m_strip->setShowsHorizontalScrollIndicator(false);
    m_strip->setShowsVerticalScrollIndicator(false);
    m_strip->setScrollsToTop(false);
    m_strip->setDelegate(this);
    m_strip->setAccessibleName(QStringLiteral("封面"));
    auto *tap = new TapRecognizer(m_strip);
    // A tap anywhere on the strip reports only once covers exist; the item views ignore the mouse,
    // so taps pass through them to the strip.
    connect(tap, &TapRecognizer::tapped, this, [this] {
        if (m_itemClicked && !m_newses.isEmpty())
            m_itemClicked(QString());
    });

    m_cellLayer = new QWidget(m_strip);
    // The layer ignores the mouse so that drags and taps fall through to the strip it sits on.
    m_cellLayer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cellLayer->raise();

    m_pageControl = new PageControl(this);
    m_pageControl->setHidesForSinglePage(true);

    m_timer = new Timer(this);
    connect(m_timer, &Timer::timeout, this, &RQNewsView::nextNews);

    const int width = Screen::width();
    // A 320-wide screen with the default ratio 0.46875 gives a height of 150. The timer starts
    // before any covers are set, but nextNews does nothing until there are two.
    resize(width, int(std::lround(width * m_ratio)));
    addTimer();
}

RQNewsView::~RQNewsView()
{
    // Clears the delegate so that scroll callbacks made while the child strip is torn down don't
    // reach a view being destroyed.
    m_strip->setDelegate(nullptr);
}

void RQNewsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_holder->setGeometry(rect());
    m_strip->setGeometry(rect());
    m_cellLayer->setGeometry(m_strip->rect());
    const QSize dots = m_pageControl->sizeHint();
    m_pageControl->setGeometry((width() - dots.width()) / 2, height() - dots.height(), dots.width(), dots.height());
    // The item is read before the content size changes, and the strip is then scrolled so that
    // this item starts at the left edge at the new width.
    const qint64 item = firstVisibleItem();
    m_strip->setContentSize(QSizeF(qreal(width()) * numberOfItems(), height()));
    if (!m_newses.isEmpty())
        scrollToItem(item, false);
    _layoutItems();
}

void RQNewsView::setNewses(const QList<RQNews> &newses)
{
    if (newses.isEmpty())
        return;
    m_newses = newses;
    m_pageControl->setNumberOfPages(int(newses.size()));
    const QSize dots = m_pageControl->sizeHint();
    m_pageControl->setGeometry((width() - dots.width()) / 2, height() - dots.height(), dots.width(), dots.height());
    m_pageControl->raise();
    // Item indices point at different covers once the list changes, so every cell on screen goes
    // back to the pool and _layoutItems refills it.
    for (ImageView *cell : std::as_const(m_cells)) {
        cell->hide();
        m_spare.append(cell);
    }
    m_cells.clear();
    m_strip->setContentSize(QSizeF(qreal(width()) * numberOfItems(), height()));
    // With 3 covers the strip starts at item 7500 of 15000; 7500 is a multiple of 3, so the first
    // cover is in front.
    scrollToItem(newses.size() * (itemsPerCover / 2), false);
    _layoutItems();
}

qint64 RQNewsView::firstVisibleItem() const
{
    if (width() <= 0)
        return 0;
    // The tolerance absorbs rounding: an offset of 639.9999 at width 320 gives 1.9999997, which
    // counts as item 2, not 1.
    return qint64(std::floor(m_strip->contentOffset().x() / width() + 0.001));
}

void RQNewsView::scrollToItem(qint64 item, bool animated)
{
    m_strip->setContentOffset(QPointF(qreal(item) * width(), 0), animated);
}

void RQNewsView::addTimer()
{
    m_timer->start(intervalMs, true);
}

void RQNewsView::removeTimer()
{
    m_timer->stop();
}

bool RQNewsView::isTimerRunning() const
{
    return m_timer->isActive();
}

void RQNewsView::nextNews()
{
    const qint64 count = m_newses.size();
    if (count < 2)
        return;
    qint64 item = firstVisibleItem();
    // On cover 0 the strip first jumps unseen to the middle item of that same cover, then animates
    // one step on. With 3 covers, item 3 jumps to 7500 and glides to 7501.
    if (item % count == 0) {
        item = count * (itemsPerCover / 2);
        scrollToItem(item, false);
    }
    scrollToItem(item + 1, true);
}

QString RQNewsView::imageUrlFor(const RQNews &news)
{
    const QVariant value = news.imageUrlString;
    QString url;
    if (value.typeId() == QMetaType::QVariantMap)
        url = value.toMap().value(QStringLiteral("url")).toString();
    else if (value.typeId() == QMetaType::QString)
        url = value.toString();
    // "a.jpg" becomes "a.jpg-iosPgDetailCover"; a value that is neither a map nor a text gives an
    // empty address without the style.
    if (url.size() >= 3)
        url = QStringLiteral("%1-iosPgDetailCover").arg(url);
    return url;
}

void RQNewsView::_fill(ImageView *cell, qint64 item)
{
    // The modulo turns a strip index into a cover: item 7501 with 3 covers shows cover 1.
    const RQNews &news = m_newses.at(item % m_newses.size());
    if (!news.imageUrlString.isNull() && news.imageUrlString.isValid()) {
        ImageLoader::shared().setImage(cell, imageUrlFor(news));
    } else if (!news.imageName.isEmpty()) {
        ImageLoader::shared().cancel(cell);
        cell->setImage(Image::named(news.imageName));
    }
}

void RQNewsView::_layoutItems()
{
    const int w = width();
    if (m_newses.isEmpty() || w <= 0)
        return;
    const qreal x = m_strip->contentOffset().x();
    // Both ends carry a tolerance: at width 320, offset 480 shows items 1 and 2, while offset 640
    // shows item 2 alone.
    const qint64 first = qMax<qint64>(0, qint64(std::floor(x / w + 0.001)));
    const qint64 last = qMin<qint64>(numberOfItems() - 1, qint64(std::ceil((x + w) / w - 0.001)) - 1);
    bool ended = false;
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it.key() < first || it.key() > last) {
            it.value()->hide();
            m_spare.append(it.value());
            // Any removal means a page has left the screen, which is what triggers the page report
            // after layout.
            it = m_cells.erase(it);
            ended = true;
        } else {
            ++it;
        }
    }
    for (qint64 item = first; item <= last; ++item) {
        ImageView *cell = m_cells.value(item);
        if (!cell) {
            if (!m_spare.isEmpty()) {
                cell = m_spare.takeLast();
            } else {
                cell = new ImageView(m_cellLayer);
                cell->setContentMode(ImageView::ContentMode::AspectFill);
                cell->setAttribute(Qt::WA_TransparentForMouseEvents);
            }
            m_cells.insert(item, cell);
            _fill(cell, item);
            cell->show();
        }
        // Placed relative to the offset, since the layer is only the strip's size: item 2 at
        // offset 480 lands at x = 160.
        cell->setGeometry(int(std::lround(qreal(item) * w - x)), 0, w, height());
    }
    if (ended)
        _didEndDisplaying();
}

void RQNewsView::_didEndDisplaying()
{
    if (m_newses.isEmpty())
        return;
    // The page reported is the cover of the item at the left edge, from 0 to count − 1.
    const qint64 index = firstVisibleItem() % m_newses.size();
    m_pageControl->setCurrentPage(int(index));
    if (m_scrollToIndex)
        m_scrollToIndex(index);
}

void RQNewsView::scrollViewDidScroll(ScrollView *)
{
    _layoutItems();
}

void RQNewsView::scrollViewWillBeginDragging(ScrollView *)
{
    removeTimer();
}

// A drag let go right on a page has no deceleration to end; the carousel must turn on all the same.
void RQNewsView::scrollViewDidEndDragging(ScrollView *, bool decelerate)
{
    if (!decelerate)
        addTimer();
}

void RQNewsView::scrollViewDidEndDecelerating(ScrollView *)
{
    addTimer();
}
