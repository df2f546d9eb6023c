/*
 * Draws a photo tile for the server-photo pickers: an aspect-filled thumbnail, a full-size
 * transparent button that takes taps, and a tick image pinned to the top-right corner. A tap asks
 * didClickedItem whether ticking is allowed, stores the new state in the button's "selected"
 * property and in the shared model, and then calls didSelectedPhoto. wire binds these two
 * callbacks to a QORAlbumDataStorage so its selection follows each tap. makePickerGrid and
 * dequeueWired give pickers a grid that registers these cells and hands them out already wired.
 */
#include "works/authoring/QORCloudPhotoCell.h"

#include "frame/LVViewController.h"
#include "platform/background.h"
#include "platform/imageview.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "works/authoring/ImageView+SelectSource.h"
#include "works/authoring/QORAlbumDataStorage.h"

#include <QPushButton>

QORCloudPhotoCell::QORCloudPhotoCell(QWidget *parent)
    : CollectionViewCell(parent)
{
    m_imageView = new ImageView(contentView());
    m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_selectButton = new QPushButton(contentView());
    m_selectButton->setObjectName(QStringLiteral("selectButton"));
    m_selectButton->setCheckable(false);
    m_selectButton->setFlat(true);
    m_selectButton->setAccessibleName(QStringLiteral("选择照片"));
    m_selectButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // A tap reads this property, not the model, as the prior state.
    m_selectButton->setProperty("selected", false);
    connect(m_selectButton, &QPushButton::clicked, this, &QORCloudPhotoCell::selectButtonClicked);
    m_selectedStateImageView = new ImageView(contentView());
    // The tick passes mouse events through to the button beneath it.
    m_selectedStateImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    showState(false, false);
}

void QORCloudPhotoCell::setModel(const QORCloudPhotoCellModelPtr &model)
{
    m_model = model;
    qor_setImageWithSource(m_imageView, model, true);
    // A null model shows as unticked.
    const bool selected = model && model->selected;
    m_selectButton->setProperty("selected", selected);
    // bounce follows selected, so a ticked photo bounces on every setModel, including when a cell
    // is reused.
    showState(selected, selected);
}

void QORCloudPhotoCell::showState(bool selected, bool bounce)
{
    m_selectedStateImageView->setImage(qor_bundleImage(selected ? QStringLiteral("photo_sel_photoPickerVc@2x")
                                                                : QStringLiteral("photo_def_photoPickerVc@2x")));
    // Sized to the tick image's device-independent size, then pinned to the top-right corner.
    m_selectedStateImageView->resize(m_selectedStateImageView->image().deviceIndependentSize().toSize());
    m_selectedStateImageView->move(contentView()->width() - m_selectedStateImageView->width(), 0);
    m_selectButton->setAccessibleDescription(selected ? QStringLiteral("已选") : QString());
    if (bounce)
        Bounce::play(m_selectedStateImageView);
}

void QORCloudPhotoCell::selectButtonClicked()
{
    // Without a permission callback a tap does nothing at all, not even unticking.
    if (!didClickedItem)
        return;
    const bool wasSelected = m_selectButton->property("selected").toBool();
    // Below the limit the tick flips; at the limit a photo can only be unticked.
    const bool selected = didClickedItem() ? !wasSelected : false;
    m_selectButton->setProperty("selected", selected);
    showState(selected, selected);
    // Must happen before didSelectedPhoto, because the storage reads this flag to decide between
    // adding and removing.
    if (m_model)
        m_model->selected = selected;
    if (didSelectedPhoto)
        didSelectedPhoto(selected);
}

void QORCloudPhotoCell::wire(QORCloudPhotoCell *cell, const QORCloudPhotoCellModelPtr &model,
                             QORAlbumDataStorage *storage, std::function<void()> changed)
{
    // Held weakly: once the storage is gone, ticking is refused and changes are not recorded.
    QPointer<QORAlbumDataStorage> guard(storage);
    cell->setModel(model);
    cell->didClickedItem = [guard] {
        // Example: with a maximum of 9 and 9 ticked this answers false, so a tap can only untick.
        return guard && guard->selectedPhotoCount() < guard->maxSelectPhotoCount;
    };
    cell->didSelectedPhoto = [guard, model, changed = std::move(changed)](bool) {
        if (guard)
            guard->clickedCloudPhotoCellWithRelatedModel(model);
        if (changed)
            changed();
    };
}

namespace {
const QString kCellIdentifier = QStringLiteral("CloudPhotoCell");
} // namespace

CollectionView *QORCloudPhotoCell::makePickerGrid(QWidget *parent)
{
    auto *layout = new CollectionViewFlowLayout;
    // The item size is fixed from the screen width when the grid is made. Example: width 390 gives
    // (390 − 6) / 4 − 1 = 95 per side.
    layout->setItemSize(itemSize(Screen::width()));
    layout->setMinimumInteritemSpacing(2);
    layout->setMinimumLineSpacing(2);
    auto *grid = new CollectionView(layout, parent);
    grid->setObjectName(QStringLiteral("collectionView"));
    fillBackground(grid, LVColors::screenBackground);
    grid->registerClass<QORCloudPhotoCell>(kCellIdentifier);
    return grid;
}

QVariant QORCloudPhotoCell::keyOf(const QORCloudPhotoCellModelPtr &model)
{
    if (!model)
        return {};
    // Server photos are keyed by URL and library photos by their asset URL, so an item keeps its
    // key across reloads while its address is unchanged.
    const QString address = model->imageURLString.isEmpty() ? model->asset.url().toString() : model->imageURLString;
    return RowFocus::idKey(QJsonValue(address));
}

QORCloudPhotoCell *QORCloudPhotoCell::dequeueWired(CollectionView *grid, IndexPath indexPath,
                                                   const QORCloudPhotoCellModelPtr &model, QORAlbumDataStorage *storage,
                                                   std::function<void()> changed)
{
    // The static_cast depends on kCellIdentifier being registered with this class, which
    // makePickerGrid does.
    auto *cell = static_cast<QORCloudPhotoCell *>(grid->dequeueReusableCell(kCellIdentifier, indexPath));
    wire(cell, model, storage, std::move(changed));
    return cell;
}

void QORCloudPhotoCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    // Clears the old thumbnail so a reused cell does not show another photo while the new one
    // loads.
    m_imageView->setImage(QImage());
}

void QORCloudPhotoCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    m_imageView->setGeometry(contentView()->rect());
    m_selectButton->setGeometry(contentView()->rect());
    m_selectedStateImageView->move(contentView()->width() - m_selectedStateImageView->width(), 0);
    // Raised so the tick stays drawn above the full-size button and the thumbnail.
    m_selectedStateImageView->raise();
}
