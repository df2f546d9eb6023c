#pragma once

#include "api/QiniuUploadHelper.h"
#include "frame/LVPhotoGridEditing.h"
#include "works/authoring/QOREditSelectedCloudPhotoController.h"

#include <functional>
#include <memory>

// The photo editor of the work form: the cover window and the reorderable grid of the arranging screen, applied to a
// working copy of the form's work and shown modally under a bar of its own. Photos added to a work that is already on
// the server (or made for an order) are uploaded at once, one after another, and handed back with their sizes after
// each upload; the photos of a new own work stay library photos. Confirming cuts the cover and hands the copy back.
class QORModifyProImageController : public QOREditSelectedCloudPhotoController
{
    Q_OBJECT
public:
    explicit QORModifyProImageController(QObject *parent = nullptr);
    ~QORModifyProImageController() override;

    // The form's work: read, never changed.
    QORCreateProStorage::Ptr storage() const { return m_storage.lock(); }
    void setStorage(const QORCreateProStorage::Ptr &storage) { m_storage = storage; }
    // The working copy, made when the view loads.
    QORCreateProStorage::Ptr tempStorage() const { return m_tempStorage; }
    // Receives every copy handed back: after each uploaded photo and on confirming.
    std::function<void(const QORCreateProStorage::Ptr &)> editCompletion;

    QWidget *naviBackView() const { return m_naviBackView; }
    QPushButton *naviLeftItemBtn() const { return m_naviLeftItemBtn; }
    QPushButton *naviRightItemBtn() const { return m_naviRightItemBtn; }
    QLabel *titleLabel() const { return m_titleLabel; }
    // The grey cell with a spinner where the photo being uploaded will appear, or none.
    QWidget *uploadIndicator() const;
    // Picked photos are still being uploaded, or an uploaded one waits for a drag to end.
    bool isUploading() const;

    static constexpr int uploadIndicatorTag = LVGridUploadIndicator::tag;
    static constexpr int barHeight = 64;

    void didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    void dragCellCollectionViewMoveCell(ZBDragCellCollectionView *collectionView, IndexPath fromIndexPath,
                                        IndexPath toIndexPath) override;
    void dragCellCollectionViewAddNewItem(ZBDragCellCollectionView *collectionView) override;
    void photoPickerDidSelectAssets(KaPhotoPickerViewController *picker, const QList<PhotoAsset> &assets) override;
    void photoPickerPreviewTapAction(KaPhotoPickerViewController *picker) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void _prepareJob() override;
    int contentTop() const override { return barHeight; }
    void _customCoverImageView() override;
    void _enableRightNavigationItem(bool enabled) override;
    void _getIntoNormalStatus() override;
    void _uploadImage() override;
    void _nextStep() override;
    QString tooFewPhotosMessage() const override { return QStringLiteral("图片数量不能少于一张"); }
    void _didRemovePhotoAt(qint64 row) override;

private:
    void _buildBar();
    void _cancel();
    void _ensure();
    bool _generateCoverImageInfo();
    void _uploadSelectedImage(const QList<QORCloudPhotoCellModelPtr> &photos);
    void _uploadWithImageArr(const QList<QImage> &images, qsizetype index);
    void _updateRemainderFrame();
    void _removeIndicator();
    void _handBack();

    std::weak_ptr<QORCreateProStorage> m_storage;
    QORCreateProStorage::Ptr m_tempStorage;
    QPointer<QWidget> m_naviBackView;
    QPointer<QPushButton> m_naviLeftItemBtn;
    QPointer<QPushButton> m_naviRightItemBtn;
    QPointer<QLabel> m_titleLabel;
    LVGridUploadIndicator m_indicator;
    QiniuUploadHelper::Ptr m_uploader;
    bool m_closing = false;
    // An upload's end is handing its photo to the grid; it hands the copy back itself.
    bool m_takingInUpload = false;
    // Batches of an order's photos whose sizes are still being asked for.
    int m_pendingOrderPhotos = 0;
};
