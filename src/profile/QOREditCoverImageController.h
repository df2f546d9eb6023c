#pragma once

#include "api/QiniuUploadHelper.h"
#include "frame/LVPhotoGridEditing.h"
#include "frame/LVViewController.h"
#include "profile/LVInfomationModel.h"
#include "platform/collectionview.h"
#include "works/authoring/KaPhotoPickerViewController.h"
#include "works/authoring/ZBDragCellCollectionView.h"

#include <QImage>
#include <QPointer>
#include <QVariantList>
#include <functional>

class QPushButton;
class QORPreviewCoverImage;

// The covers of the home page in a grid of four columns: photos picked from the library are uploaded one after
// another and added at the end; a long press enters the editing state, where covers are dragged into a new order and
// deleted; a tap shows them full screen. Uploaded covers and a new order go into the model at once, "完成" writes the
// whole list and leaves. A cover is a dictionary {"id", "url"} (a bare URL text from older data is kept as it is).
class QOREditCoverImageController : public LVViewController,
                                    public CollectionViewDataSource,
                                    public CollectionViewDelegateFlowLayout,
                                    public ZBDragCellCollectionViewDataSource,
                                    public ZBDragCellCollectionViewDelegate,
                                    public KaPhotoPickerProtocol,
                                    public LVInfomationEditing
{
    Q_OBJECT
public:
    enum Status : unsigned { Normal = 0, Editing = 1 };

    explicit QOREditCoverImageController(QObject *parent = nullptr);
    ~QOREditCoverImageController() override;

    LVInfomationModel *dataModel() const { return m_dataModel; }
    void setDataModel(LVInfomationModel *model) { m_dataModel = model; }
    // Called with YES when the screen completes.
    std::function<void(bool)> needRefresh;

    void setInfomationModel(LVInfomationModel *model) override { setDataModel(model); }
    void setInfomationRefresh(std::function<void(bool)> refresh) override { needRefresh = std::move(refresh); }

    QVariantList dataSource() const { return m_dataSource; }
    void setDataSource(const QVariantList &covers) { m_dataSource = covers; }
    unsigned colletionViewditStatusType() const { return m_status; }
    void setColletionViewditStatusType(unsigned status);

    ZBDragCellCollectionView *collectionView() const { return m_collectionView; }
    CollectionViewFlowLayout *layout() const { return m_layout; }
    QPushButton *selectImageButton() const { return m_selectImageButton; }
    QPushButton *completionButton() const { return m_completionButton; }
    // The grey square with a spinner where the cover being uploaded will stand, or none.
    QWidget *uploadIndicator() const { return m_indicator.widget(); }

    // The cover made for an uploaded URL: its "id" is the storage key (after the image host and its slash) without
    // the key's first character.
    static QVariantMap _generateCoverContens(const QString &url);
    // The side of a grid item for a screen width.
    static qreal itemSide(int screenWidth) { return (screenWidth - 50) / 4.0; }

    static constexpr int uploadIndicatorTag = LVGridUploadIndicator::tag;
    static constexpr int maximumPerPick = 9;
    static constexpr int footerHeight = 114;
    static constexpr int bottomHeight = 60;
    static constexpr unsigned uploadSourceType = 2;

    // Grid.
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    // An item is its cover: by its address, or a picture just chosen by the picture itself.
    QVariant keyForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *collectionView, const QString &kind,
                                                              IndexPath indexPath) override;
    QSizeF referenceSizeForFooterInSection(CollectionView *collectionView, CollectionViewLayout *layout,
                                           int section) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    std::optional<QVariantList> dataSourceArrayOfCollectionView(ZBDragCellCollectionView *collectionView) override;
    void dragCellCollectionViewNewDataArrayAfterMove(ZBDragCellCollectionView *collectionView,
                                                     const QVariantList &newDataArray) override;
    void dragCellCollectionViewAddNewItem(ZBDragCellCollectionView *collectionView) override;
    void longpressGesturenBegan() override;
    // Library picker.
    void photoPickerDidSelectAssets(KaPhotoPickerViewController *picker, const QList<PhotoAsset> &assets) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void _pop() override;

private:
    void _customWidget();
    void _customSelectButton();
    void _customNavigationItem();
    void _layout();
    void _configCollectionViewCell(CollectionViewCell *cell, IndexPath indexPath);
    void _getIntoNormalStatus();
    void _getIntoEditStatus();
    void _exitEdttingStatus();
    void _addNewImage();
    void _addProductionFromLocation();
    void _uploadWithImageArr(const QList<QImage> &images, qsizetype index);
    void _startNextWaitingPick();
    void _updateRemainderFrame();
    void _updateUploadIndicatorViewFrame();
    void _removeIndicator();
    void _collectionViewReloadData();
    void _removeDataSourceObjectAtIndex(qint64 index);
    void _writeCoversToModel();
    void _selectCompletion();
    void _uploadCoverImageUrlToSercies();
    void _showPreviewWithClickItemIndex(qint64 index);

    QPointer<LVInfomationModel> m_dataModel;
    QVariantList m_dataSource;
    unsigned m_status = Normal;
    bool m_firstIn = false;
    bool m_merging = false;

    CollectionViewFlowLayout *m_layout = nullptr;
    QPointer<ZBDragCellCollectionView> m_collectionView;
    QPointer<QWidget> m_bottomView;
    QPointer<QPushButton> m_selectImageButton;
    QPointer<QPushButton> m_completionButton;
    LVGridUploadIndicator m_indicator;
    QiniuUploadHelper::Ptr m_uploader;
    // Picks made while another pick uploads, in order: they follow it, so that uploads never overlap.
    QList<QList<QImage>> m_waitingPicks;
};
