/*
 * The photo grid of the library picker shows one album's photos newest first. Each photo sits in a
 * KaPhotoListCell, whose KaTapAssetView overlay draws the tick, the tint and the tap ripple. A tap
 * travels from overlay to cell to grid: the overlay asks the cell shouldTap, the cell asks the
 * grid shouldSelectAsset, which applies single selection, the maximum and the picker's filter. If
 * the tap goes through, the overlay flips its state and the cell reports didSelectAsset or
 * didDeselectAsset. The chosen assets live in one shared list, created by
 * indexPathsForSelectedItems and handed to the picker on every change, so grid and picker read the
 * same selection.
 */
#include "works/authoring/KaPhotoListView.h"

#include "frame/LVViewController.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/imageview.h"
#include "platform/readerpress.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "works/authoring/ImageView+SelectSource.h"
#include "works/authoring/KaPhotoPickerViewController.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The overlay's pictures and tints, made once per process.
struct OverlayLook
{
    // The "@2x" names make qor_bundleImage mark these at ratio 2, so the tick and the circle are
    // drawn at half their pixel size.
    QImage tick = qor_bundleImage(QStringLiteral("photo_sel_photoPickerVc@2x"));
    QImage circle = qor_bundleImage(QStringLiteral("photo_def_previewVc@2x"));
    // The alpha truncates: 0.3×255 gives 76 and 0.8×255 gives 204.
    QColor selectedTint{255, 255, 255, int(0.3 * 255)};
    QColor disabledTint{255, 255, 255, int(0.8 * 255)};

    static const OverlayLook &shared()
    {
        // Built on first use and then shared by every overlay.
        static const OverlayLook look;
        return look;
    }
};

// The ripple of a tap: a white dot 6 points wide at opacity 0.3 that grows to 38 times its size while it fades out,
// then goes away.
class RippleDot : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)
public:
    RippleDot(QWidget *parent, QPointF centre)
        : QWidget(parent)
        , m_centre(centre)
    {
        setObjectName(QStringLiteral("clickLayer"));
        // Taps pass through the dot to the overlay beneath, so a new tap during a ripple still
        // counts.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(parent->rect());
        show();
    }
    qreal progress() const { return m_progress; }
    void setProgress(qreal progress)
    {
        m_progress = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(0.3 * (1 - m_progress));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Progress 0 gives radius 3, the 6-point dot; progress 1 gives 3×38 = 114, while the
        // opacity falls from 0.3 to 0.
        const qreal radius = 3 * (1 + 37 * m_progress);
        p.drawEllipse(m_centre, radius, radius);
    }

private:
    QPointF m_centre;
    qreal m_progress = 0;
};

} // namespace

// --- KaTapAssetView --------------------------------------------------------------------------------------------------

KaTapAssetView::KaTapAssetView(QWidget *parent)
    : QWidget(parent)
{
    m_selectView = new ImageView(this);
    m_selectView->setObjectName(QStringLiteral("selectView"));
    m_selectView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts unticked, showing the circle, before any size is known; resizeEvent later moves it
    // back to the corner.
    showLook(false, false);
    // The photo takes the tap itself, over its cell: a screen reader's press ticks it as a finger's tap does.
    Accessibility::addPressAction(this, {[this](QPointF at) { _tap(at); }});
}

void KaTapAssetView::setSelected(bool selected)
{
    // A disabled overlay keeps its recorded state but still shows the look asked for.
    if (!m_disabled)
        m_selected = selected;
    showLook(selected, false);
}

void KaTapAssetView::setDisabled(bool disabled)
{
    m_disabled = disabled;
    update();
}

void KaTapAssetView::showLook(bool selected, bool bounce)
{
    m_lookSelected = selected;
    const OverlayLook &look = OverlayLook::shared();
    m_selectView->setImage(selected ? look.tick : look.circle);
    // Sized to the image in points, so the @2x images take half their pixels, and pinned to the
    // top-right corner.
    m_selectView->resize(m_selectView->image().deviceIndependentSize().toSize());
    m_selectView->move(width() - m_selectView->width(), 0);
    if (bounce)
        Bounce::play(m_selectView);
    update();
}

void KaTapAssetView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_selectView->move(width() - m_selectView->width(), 0);
}

void KaTapAssetView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_disabled)
        p.fillRect(rect(), OverlayLook::shared().disabledTint);
    else if (m_lookSelected)
        p.fillRect(rect(), OverlayLook::shared().selectedTint);
}

void KaTapAssetView::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes the matching release come to this widget.
    event->accept();
}

void KaTapAssetView::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the overlay, after the finger slid off, is not a tap.
    if (rect().contains(event->position().toPoint()))
        _tap(event->position());
}

void KaTapAssetView::_tap(QPointF at)
{
    // The ripple plays even on a disabled photo, which then does nothing more.
    ripple(at);
    if (m_disabled)
        return;
    if (!m_delegate)
        return;
    // The cell may tick the photo, or the photo is ticked already and may always be unticked.
    if (!(m_delegate->shouldTap() || m_selected))
        return;
    // The new state is set before the delegate hears of it; only a tick bounces, an untick does
    // not.
    m_selected = !m_selected;
    showLook(m_selected, m_selected);
    m_delegate->touchSelect(m_selected);
}

void KaTapAssetView::ripple(QPointF at)
{
    auto *dot = new RippleDot(this, at);
    // Keeps the tick above the new dot, which was created on top of it.
    m_selectView->raise();
    QPointer<RippleDot> guard(dot);
    // The dot removes itself when the animation ends; the QPointer skips this if the overlay and
    // its children were destroyed first.
    Animations::animate(dot, "progress", 1.0, rippleMs, [guard] {
        if (guard)
            guard->deleteLater();
    });
}

// --- KaPhotoListCell -------------------------------------------------------------------------------------------------

KaPhotoListCell::KaPhotoListCell(QWidget *parent)
    : CollectionViewCell(parent)
{
    fillBackground(contentView(), Qt::white);
    m_imageView = new ImageView(contentView());
    m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_tapAssetView = new KaTapAssetView(contentView());
    m_tapAssetView->setDelegate(this);
}

void KaPhotoListCell::setAsset(const PhotoAsset &asset)
{
    m_asset = asset;
    m_tapAssetView->setAccessibleName(asset.fileName());
    // The thumbnail token keeps a slow decode for the cell's previous photo from replacing this
    // one.
    qor_setAssetThumbnail(m_imageView, asset);
}

void KaPhotoListCell::touchSelect(bool selected)
{
    if (!m_delegate)
        return;
    if (selected)
        m_delegate->didSelectAsset(m_asset);
    else
        m_delegate->didDeselectAsset(m_asset);
}

bool KaPhotoListCell::shouldTap()
{
    // Without a grid, the overlay may toggle freely.
    if (!m_delegate)
        return true;
    if (m_delegate->shouldSelectAsset(m_asset))
        return true;
    // A refused tap is passed on as a plain tap, so the grid can respond in another way.
    m_delegate->tapAction(m_asset);
    return false;
}

void KaPhotoListCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    // Clearing the image keeps a reused cell from showing its previous photo until the new
    // thumbnail arrives.
    m_imageView->setImage(QImage());
}

void KaPhotoListCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    m_imageView->setGeometry(contentView()->rect());
    m_tapAssetView->setGeometry(contentView()->rect());
}

// --- KaPhotoListView -------------------------------------------------------------------------------------------------

KaPhotoListView::KaPhotoListView(QWidget *parent)
    : CollectionView(parent)
{
    // The cast relies on the CollectionView starting with a flow layout.
    auto *layout = static_cast<CollectionViewFlowLayout *>(collectionViewLayout());
    const qreal side = itemSide(Screen::width());
    layout->setItemSize(QSizeF(side, side));
    layout->setMinimumLineSpacing(2);
    layout->setMinimumInteritemSpacing(2);
    setContentInset(EdgeInsets{2, 2, 2, 2});
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, LVColors::screenBackground);
    setPalette(palette);
    registerClass<KaPhotoListCell>(QStringLiteral("cell"));
    setDataSource(this);
    setDelegate(this);
}

KaPhotoListView::~KaPhotoListView()
{
    setDataSource(nullptr);
    setDelegate(nullptr);
}

void KaPhotoListView::setMyDelegate(KaPhotoPickerViewController *picker)
{
    m_picker = picker;
}

KaPhotoListView::Selection KaPhotoListView::indexPathsForSelectedItems()
{
    // Created on first use and kept afterwards; the same shared list is handed to the picker on
    // every change.
    if (!m_selection)
        m_selection = std::make_shared<QList<PhotoAsset>>();
    return m_selection;
}

void KaPhotoListView::setAssetsGroup(const PhotoAlbum &group)
{
    m_assetsGroup = group;
    m_assets.clear();
    const PhotoAssetFilter filter = m_picker ? m_picker->assetsFilter() : PhotoAssetFilter::AllPhotos;
    const QList<PhotoAsset> inLibraryOrder = group.assets(filter);
    // Newest first, photos only.
    for (auto it = inLibraryOrder.crbegin(); it != inLibraryOrder.crend(); ++it)
        if (it->type() == PhotoAssetType::Photo)
            m_assets.append(*it);
    // Goes back to the top before the rows change, so a new album opens at its newest photo.
    scrollRectToVisible(QRectF(0, 0, 1, 1), true);
    reloadData();
}

bool KaPhotoListView::isSelected(const PhotoAsset &asset)
{
    const QUrl url = asset.url();
    // Assets are matched by their URL text.
    for (const PhotoAsset &chosen : *indexPathsForSelectedItems())
        if (chosen.url().toString() == url.toString())
            return true;
    return false;
}

int KaPhotoListView::numberOfItemsInSection(CollectionView *, int)
{
    return int(m_assets.size());
}

QVariant KaPhotoListView::keyForItemAtIndexPath(CollectionView *, IndexPath indexPath)
{
    // value() returns a null asset for an item out of range, and a null asset gets no key.
    const PhotoAsset asset = m_assets.value(indexPath.item());
    return asset.isNull() ? QVariant() : QVariant(asset.url().toString());
}

CollectionViewCell *KaPhotoListView::cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    auto *cell = static_cast<KaPhotoListCell *>(collectionView->dequeueReusableCell(QStringLiteral("cell"), indexPath));
    const PhotoAsset asset = m_assets.value(indexPath.item());
    // The delegate is set on every dequeue because cells are reused.
    cell->setDelegate(this);
    cell->setAsset(asset);
    const auto filter = m_picker ? m_picker->selectionFilter() : std::function<bool(const PhotoAsset &)>();
    // A photo the picker's filter rejects is tinted and ignores taps; with no picker or no filter,
    // every photo is enabled.
    cell->tapAssetView()->setDisabled(filter && !filter(asset));
    cell->tapAssetView()->setSelected(isSelected(asset));
    return cell;
}

QSizeF KaPhotoListView::sizeForItemAtIndexPath(CollectionView *, CollectionViewLayout *, IndexPath)
{
    const qreal side = itemSide(Screen::width());
    return QSizeF(side, side);
}

void KaPhotoListView::refreshVisibleTicks()
{
    for (CollectionViewCell *cell : visibleCells())
        if (auto *photoCell = qobject_cast<KaPhotoListCell *>(cell))
            photoCell->tapAssetView()->setSelected(isSelected(photoCell->asset()));
}

bool KaPhotoListView::shouldSelectAsset(const PhotoAsset &asset)
{
    if (asset.isNull() || !m_picker)
        return false;
    const Selection selection = indexPathsForSelectedItems();
    // Example in single selection with one photo chosen: the list is emptied and the visible ticks
    // redrawn before the new photo is checked, so the tap moves the choice.
    if (!m_picker->multipleSelection() && selection->size() == 1) {
        // One photo at a time: the new tap replaces the old choice.
        selection->clear();
        refreshVisibleTicks();
    }
    // Example with a maximum of 3 and 3 chosen: a fourth photo is refused and the picker's
    // delegate is told of the maximum. A photo already chosen is refused quietly, since its
    // overlay lets it untick anyway.
    if (selection->size() >= m_picker->maximumNumberOfSelection()) {
        if (!selection->contains(asset))
            if (KaPhotoPickerProtocol *delegate = m_picker->delegate())
                delegate->photoPickerDidMaximum(m_picker);
        return false;
    }
    const auto filter = m_picker->selectionFilter();
    return !filter || filter(asset);
}

void KaPhotoListView::didSelectAsset(const PhotoAsset &asset)
{
    const Selection selection = indexPathsForSelectedItems();
    selection->append(asset);
    if (m_picker) {
        m_picker->m_selection = selection;
        if (KaPhotoPickerProtocol *delegate = m_picker->delegate())
            delegate->photoPickerDidSelectAsset(m_picker, asset);
    }
    // didTapItemCell, when set, gets the new number of chosen photos, for example 2 after the
    // second tick.
    if (didTapItemCell)
        didTapItemCell(selection->size());
}

void KaPhotoListView::didDeselectAsset(const PhotoAsset &asset)
{
    const Selection selection = indexPathsForSelectedItems();
    // removeAll drops every entry equal to the asset.
    selection->removeAll(asset);
    if (m_picker) {
        m_picker->m_selection = selection;
        if (KaPhotoPickerProtocol *delegate = m_picker->delegate())
            delegate->photoPickerDidDeselectAsset(m_picker, asset);
    }
    if (didTapItemCell)
        didTapItemCell(selection->size());
}

void KaPhotoListView::tapAction(const PhotoAsset &asset)
{
    // Only pictures that are no library asset reach the picker; the grid holds library assets only.
    if (asset.isNull() && m_picker)
        m_picker->tapAction(asset);
}

void KaPhotoListView::selectedAll()
{
    // Each photo passes the same checks as a tap, so the selection stops growing at the maximum
    // and each later photo sends the maximum notice again; the reload then redraws every tick.
    for (const PhotoAsset &asset : std::as_const(m_assets))
        if (!isSelected(asset) && shouldSelectAsset(asset))
            didSelectAsset(asset);
    reloadData();
}

#include "KaPhotoListView.moc"
