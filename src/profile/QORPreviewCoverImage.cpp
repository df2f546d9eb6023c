/*
 * A full-screen pager of covers. Setting the data builds a horizontal, paging collection view in
 * which each cover is one section with a single item the size of the screen. It stays transparent
 * until it gets a parent; then it scrolls to clickedIndex and fades in over fadeMs, holding the
 * confirm and cancel keys. A tap, a selected page or either key runs _removeSelf, which fades it
 * out, hides it and deletes it, once only.
 */
#include "profile/QORPreviewCoverImage.h"

#include "platform/background.h"
#include "platform/clock.h"
#include "platform/imageview.h"
#include "platform/keylayers.h"
#include "platform/taprecognizer.h"
#include "platform/viewcontroller.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "works/authoring/ImageView+SelectSource.h"

#include <QEvent>

namespace {

const QString kCellIdentifier = QStringLiteral("cell");

void paintBlack(QWidget *widget)
{
    fillBackground(widget, Qt::black);
}

} // namespace

QORPreviewCoverImage::QORPreviewCoverImage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("coverPreview"));
    setAccessibleName(QStringLiteral("封面预览"));
}

QORPreviewCoverImage::~QORPreviewCoverImage()
{
    // The pager is a child and is destroyed after this destructor body, so it must not call back
    // into this object as data source or delegate.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

void QORPreviewCoverImage::setDataSource(const QVariantList &images)
{
    m_dataSource = images;
    // Later calls only reload the existing pager with the new list.
    if (m_collectionView) {
        m_collectionView->reloadData();
        return;
    }
    // Transparent until event() sees it put under a parent and fades it in.
    ViewTransform::of(this)->setOpacity(0);
    m_layout = new CollectionViewFlowLayout;
    m_layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    m_layout->setItemSize(QSizeF(Screen::size()));
    m_layout->setMinimumLineSpacing(0);
    m_layout->setMinimumInteritemSpacing(0);
    m_collectionView = new CollectionView(m_layout, this);
    m_collectionView->setObjectName(QStringLiteral("previewPager"));
    m_collectionView->setGeometry(rect());
    paintBlack(m_collectionView);
    m_collectionView->setPagingEnabled(true);
    m_collectionView->setShowsHorizontalScrollIndicator(false);
    m_collectionView->setShowsVerticalScrollIndicator(false);
    m_collectionView->registerClass<CollectionViewCell>(kCellIdentifier);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    auto *tap = new TapRecognizer(this);
    connect(tap, &TapRecognizer::tapped, this, [this] { _removeSelf(); });
}

qint64 QORPreviewCoverImage::currentIndex() const
{
    if (!m_collectionView || width() <= 0)
        return 0;
    // Rounds to the nearest page: on a view 375 wide, an offset of 560 gives 1.49, so 1, and 750
    // gives 2.
    return qint64(std::lround(m_collectionView->contentOffset().x() / width()));
}

void QORPreviewCoverImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_collectionView)
        m_collectionView->setGeometry(rect());
}

int QORPreviewCoverImage::numberOfSectionsInCollectionView(CollectionView *)
{
    return int(m_dataSource.size());
}

int QORPreviewCoverImage::numberOfItemsInSection(CollectionView *, int)
{
    return 1;
}

CollectionViewCell *QORPreviewCoverImage::cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    CollectionViewCell *cell = collectionView->dequeueReusableCell(kCellIdentifier, indexPath);
    // Reused cells already hold the tagged image view; only a new cell creates one.
    auto *image = qobject_cast<ImageView *>(ViewTags::viewWithTag(cell->contentView(), imageViewTag));
    if (!image) {
        image = new ImageView(cell->contentView());
        ViewTags::setTag(image, imageViewTag);
        paintBlack(image);
        image->setContentMode(ImageView::ContentMode::AspectFit);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->show();
    }
    // A cell not yet laid out has an empty rect, so the view takes the screen size instead.
    image->setGeometry(cell->contentView()->rect().isEmpty() ? QRect(QPoint(0, 0), Screen::size())
                                                             : cell->contentView()->rect());
    // Cleared first so that a reused cell does not show the previous cover while the new source
    // loads.
    image->setImage(QImage());
    if (indexPath.section >= 0 && indexPath.section < m_dataSource.size())
        qor_setImageWithSource(image, m_dataSource.at(indexPath.section));
    // Numbered from 1: section 0 reads "封面 1".
    cell->setAccessibleName(QStringLiteral("封面 %1").arg(indexPath.section + 1));
    return cell;
}

void QORPreviewCoverImage::didSelectItemAtIndexPath(CollectionView *, IndexPath)
{
    _removeSelf();
}

bool QORPreviewCoverImage::event(QEvent *event)
{
    // Put on the window: jump to the tapped cover, then fade in.
    if (event->type() == QEvent::ParentChange && parentWidget() && !m_shown) {
        // m_shown makes this run only on the first parent change.
        m_shown = true;
        // An index of 0, or one outside the covers, leaves the pager unscrolled. Otherwise the
        // pager is resized and reloaded first, so the page to scroll to exists at the current
        // size.
        if (m_collectionView && m_clickedIndex >= 1 && m_clickedIndex < m_dataSource.size()) {
            m_collectionView->setGeometry(rect());
            m_collectionView->reloadData();
            m_collectionView->scrollToItemAtIndexPath(IndexPath(int(m_clickedIndex), 0),
                                                      CollectionView::ScrollPositionRight, false);
        }
        _showWithAnimation();
    }
    return QWidget::event(event);
}

void QORPreviewCoverImage::_showWithAnimation()
{
    // A key closes it as a tap does, and no key reaches the editor under it.
    KeyLayers::Keys keys;
    keys.confirm = [this] { _removeSelf(); };
    keys.cancel = keys.confirm;
    KeyLayers::holdWhileShown(this, std::move(keys));
    Animations::animate(ViewTransform::of(this), "opacity", 1.0, fadeMs);
}

void QORPreviewCoverImage::_removeSelf()
{
    // A tap, a selection and the keys can all arrive during the fade; only the first one starts
    // it.
    if (m_removing)
        return;
    m_removing = true;
    QPointer<QORPreviewCoverImage> self(this);
    // While the preview goes away the window takes no taps: a second tap lands on nothing underneath.
    ScreenChanges::holdDuring(Animations::animate(ViewTransform::of(this), "opacity", 0.0, fadeMs, [self] {
        if (self) {
            // Hidden at once, so that the screen under it takes the next press.
            self->hide();
            self->deleteLater();
        }
    }));
}
