#pragma once

#include "platform/collectionview.h"
#include "platform/photolibrary.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class ImageView;
class KaPhotoPickerViewController;

// What the tick overlay asks of and tells its cell.
class KaTapAssetViewDelegate
{
public:
    virtual ~KaTapAssetViewDelegate() = default;
    virtual void touchSelect(bool selected) = 0;
    virtual bool shouldTap() = 0;
    virtual bool shouldTapAction() { return false; }
};

// What a photo cell asks of and tells its grid.
class KaPhotoListCellDelegate
{
public:
    virtual ~KaPhotoListCellDelegate() = default;
    virtual bool shouldSelectAsset(const PhotoAsset &asset) = 0;
    virtual void didSelectAsset(const PhotoAsset &asset) = 0;
    virtual void didDeselectAsset(const PhotoAsset &asset) = 0;
    virtual void tapAction(const PhotoAsset &asset) = 0;
};

// What the grid tells the picker.
class KaPhotoListProtocol
{
public:
    virtual ~KaPhotoListProtocol() = default;
    virtual void tapAction(const PhotoAsset &asset) = 0;
};

// The overlay of a photo cell: a tint and the tick (or the empty circle) in the top-right corner; a tap ripples from
// the finger and toggles the tick when the cell allows it.
class KaTapAssetView : public QWidget
{
    Q_OBJECT
public:
    explicit KaTapAssetView(QWidget *parent = nullptr);

    bool selected() const { return m_selected; }
    // The look follows; on a disabled overlay only the look changes, not the flag.
    void setSelected(bool selected);
    bool disabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    void setDelegate(KaTapAssetViewDelegate *delegate) { m_delegate = delegate; }
    ImageView *selectView() const { return m_selectView; }

    static constexpr int rippleMs = 400;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showLook(bool selected, bool bounce);
    void ripple(QPointF at);
    void _tap(QPointF at);   // a finger's tap or the screen reader's press, at a point of the view

    bool m_selected = false;
    bool m_disabled = false;
    bool m_lookSelected = false;
    KaTapAssetViewDelegate *m_delegate = nullptr;
    ImageView *m_selectView = nullptr;
};

// One photo of the grid: its aspect-ratio thumbnail, filling the cell, under the tick overlay.
class KaPhotoListCell : public CollectionViewCell, public KaTapAssetViewDelegate
{
    Q_OBJECT
public:
    explicit KaPhotoListCell(QWidget *parent = nullptr);

    void setDelegate(KaPhotoListCellDelegate *delegate) { m_delegate = delegate; }
    PhotoAsset asset() const { return m_asset; }
    void setAsset(const PhotoAsset &asset);
    ImageView *imageView() const { return m_imageView; }
    KaTapAssetView *tapAssetView() const { return m_tapAssetView; }

    void touchSelect(bool selected) override;
    bool shouldTap() override;

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    KaPhotoListCellDelegate *m_delegate = nullptr;
    ImageView *m_imageView = nullptr;
    KaTapAssetView *m_tapAssetView = nullptr;
    PhotoAsset m_asset;
};

// The photo grid of the phone-library picker: four to a row, the album's photos newest first (never a video).
class KaPhotoListView : public CollectionView,
                        public CollectionViewDataSource,
                        public CollectionViewDelegateFlowLayout,
                        public KaPhotoListCellDelegate
{
    Q_OBJECT
public:
    using Selection = std::shared_ptr<QList<PhotoAsset>>;

    explicit KaPhotoListView(QWidget *parent = nullptr);
    ~KaPhotoListView() override;

    // The picker (it must also be a KaPhotoListProtocol); held weakly.
    void setMyDelegate(KaPhotoPickerViewController *picker);
    PhotoAlbum assetsGroup() const { return m_assetsGroup; }
    // Shows the album (a null album empties the grid), from the top.
    void setAssetsGroup(const PhotoAlbum &group);
    QList<PhotoAsset> assets() const { return m_assets; }

    // The selection, shared with the picker once the first selection changes.
    Selection indexPathsForSelectedItems();
    void setIndexPathsForSelectedItems(Selection selection) { m_selection = std::move(selection); }
    std::function<void(qint64 count)> didTapItemCell;

    // Ticks every photo not yet ticked that may be ticked, in grid order, then reloads.
    void selectedAll();
    // The cell side for a screen width: four to a row with 2 points around and between them.
    static qreal itemSide(qreal screenWidth) { return (screenWidth - 4 - 6) * 0.25 - 0.5; }

    // Data source and delegate (the grid's own questions of the same names stay reachable).
    using CollectionView::cellForItemAtIndexPath;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    // An item is its photo of the library (by its address there).
    QVariant keyForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, CollectionViewLayout *layout,
                                  IndexPath indexPath) override;

    bool shouldSelectAsset(const PhotoAsset &asset) override;
    void didSelectAsset(const PhotoAsset &asset) override;
    void didDeselectAsset(const PhotoAsset &asset) override;
    void tapAction(const PhotoAsset &asset) override;

    // Whether the selection holds a photo with the same asset URL.
    bool isSelected(const PhotoAsset &asset);

private:
    void refreshVisibleTicks();

    QPointer<KaPhotoPickerViewController> m_picker;
    PhotoAlbum m_assetsGroup;
    QList<PhotoAsset> m_assets;
    Selection m_selection;
};
