#pragma once

#include "platform/collectionview.h"
#include "platform/imageview.h"
#include "works/authoring/QORCloudPhotoCellModel.h"

#include <QPointer>
#include <QPushButton>
#include <functional>

class QORAlbumDataStorage;

// A selectable photo of the server-photo pickers: the photo's thumbnail, a tick in its top-right corner, and a tap
// that ticks or unticks it when the picker allows.
class QORCloudPhotoCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit QORCloudPhotoCell(QWidget *parent = nullptr);

    QORCloudPhotoCellModelPtr model() const { return m_model; }
    void setModel(const QORCloudPhotoCellModelPtr &model);
    // Whether one more photo may be ticked.
    std::function<bool()> didClickedItem;
    // The model's new selected state, after a tap.
    std::function<void(bool selected)> didSelectedPhoto;

    ImageView *imageView() const { return m_imageView; }
    QPushButton *selectButton() const { return m_selectButton; }
    ImageView *selectedStateImageView() const { return m_selectedStateImageView; }

    // Wires a cell of a picker to its storage: ticks are allowed below the storage's maximum, and each change goes
    // to the storage before changed runs.
    static void wire(QORCloudPhotoCell *cell, const QORCloudPhotoCellModelPtr &model, QORAlbumDataStorage *storage,
                     std::function<void()> changed);
    // The side of the square cells of the pickers' grids for a screen width.
    static qreal itemSide(qreal screenWidth) { return (screenWidth - 6) * 0.25 - 1; }
    static QSizeF itemSize(qreal screenWidth) { return QSizeF(itemSide(screenWidth), itemSide(screenWidth)); }
    // A picker's grid: square cells two points apart on the screens' background, with this cell registered.
    static CollectionView *makePickerGrid(QWidget *parent);
    // The key of a picker's item (see CollectionViewDataSource::keyForItemAtIndexPath): its photo, by its address.
    static QVariant keyOf(const QORCloudPhotoCellModelPtr &model);
    // The cell of a picker's grid at indexPath, wired to model and storage.
    static QORCloudPhotoCell *dequeueWired(CollectionView *grid, IndexPath indexPath,
                                           const QORCloudPhotoCellModelPtr &model, QORAlbumDataStorage *storage,
                                           std::function<void()> changed);

    void selectButtonClicked();
    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showState(bool selected, bool bounce);

    QORCloudPhotoCellModelPtr m_model;
    ImageView *m_imageView = nullptr;
    QPushButton *m_selectButton = nullptr;
    ImageView *m_selectedStateImageView = nullptr;
};
