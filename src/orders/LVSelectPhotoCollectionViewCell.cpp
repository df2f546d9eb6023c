/*
 * Holds one aspect-fill image view that fills the content view on every resize. On reuse it
 * cancels the pending load and clears the image, so an old photo never lands in the new item.
 */
#include "orders/LVSelectPhotoCollectionViewCell.h"

#include "platform/imageloader.h"
#include "platform/imageview.h"

LVSelectPhotoCollectionViewCell::LVSelectPhotoCollectionViewCell(QWidget *parent)
    : CollectionViewCell(parent)
{
    m_photo = new ImageView(contentView());
    m_photo->setObjectName(QStringLiteral("photoImageView"));
    m_photo->setContentMode(ImageView::ContentMode::AspectFill);
}

void LVSelectPhotoCollectionViewCell::prepareForReuse()
{
    CollectionViewCell::prepareForReuse();
    ImageLoader::shared().cancel(m_photo);
    m_photo->setImage(QImage());
}

void LVSelectPhotoCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    m_photo->setGeometry(contentView()->rect());
}
