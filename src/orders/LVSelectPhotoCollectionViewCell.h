/*
 * Declares the thumbnail cell; its single image view is created in the constructor and is exposed
 * so the controller can load into it.
 */
#pragma once

#include "platform/collectionview.h"

class ImageView;

// One thumbnail of the photo grid.
class LVSelectPhotoCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit LVSelectPhotoCollectionViewCell(QWidget *parent = nullptr);
    ImageView *photoImageView() const { return m_photo; }
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ImageView *m_photo = nullptr;
};
