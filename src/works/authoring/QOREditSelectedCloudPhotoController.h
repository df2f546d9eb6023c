#pragma once

#include "frame/LVViewController.h"
#include "platform/collectionview.h"
#include "platform/tipbubble.h"
#include "platform/window.h"
#include "works/authoring/KaPhotoPickerViewController.h"
#include "works/authoring/QORCreateProStorage.h"
#include "works/authoring/ZBDragCellCollectionView.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>

class ImageView;
class ScrollView;
class BarButtonItem;

// The screen that follows the choice of photos for a new work: above, the cover window, where the photo chosen as
// cover is framed by zooming and panning; below, the reorderable grid of all chosen photos, where photos are reordered,
// deleted, added and chosen as cover. "确认" cuts the cover as framed, fills the work model and opens the work form.
class QOREditSelectedCloudPhotoController : public LVViewController,
                                            public CollectionViewDataSource,
                                            public CollectionViewDelegateFlowLayout,
                                            public ZBDragCellCollectionViewDataSource,
                                            public ZBDragCellCollectionViewDelegate,
                                            public KaPhotoPickerProtocol
{
    Q_OBJECT
    Q_PROPERTY(QList<QORCloudPhotoCellModelPtr> models READ models WRITE setModels)
    Q_PROPERTY(QString oid READ oid WRITE setOid)
    Q_PROPERTY(QString pid READ pid WRITE setPid)
public:
    explicit QOREditSelectedCloudPhotoController(QObject *parent = nullptr);
    ~QOREditSelectedCloudPhotoController() override;

    // The working list, as set by the opener.
    QList<QORCloudPhotoCellModelPtr> models() const { return m_models; }
    void setModels(const QList<QORCloudPhotoCellModelPtr> &models);
    // The order a work is made for; empty for an own work.
    QString oid() const { return m_oid; }
    void setOid(const QString &oid) { m_oid = oid; }
    // An existing work to load instead of chosen photos.
    QString pid() const { return m_pid; }
    void setPid(const QString &pid) { m_pid = pid; }
    QORCreateProStorage::Ptr dataStorage();
    void setDataStorage(QORCreateProStorage::Ptr storage) { m_dataStorage = std::move(storage); }
    // Kept for the opener that chose the photos; this screen does not use them.
    QList<PhotoAsset> indexPathFromSelectedItems;
    std::function<void(const QList<PhotoAsset> &)> didPop;

    // The photos shown: models when set, else the work's photos.
    QList<QORCloudPhotoCellModelPtr> workingList() const;
    qint64 selectedCoverIndex() const { return m_selectedCoverIndex; }
    // 0 normal, 1 editing.
    int collectionViewStatus() const { return m_status; }
    void setCollectionViewStatus(int status);

    // The views, for tests.
    ZBDragCellCollectionView *collectionView() const { return m_collectionView; }
    ScrollView *scrollView() const { return m_scrollView; }
    ImageView *imageView() const { return m_imageView; }
    QPushButton *uploadImageBtn() const { return m_uploadImageBtn; }
    QPushButton *confirmButton() const { return m_confirmButton; }
    QLabel *coverTipLabel() const { return m_coverTipLabel; }
    TipBubble *coverTip() const { return m_coverTip; }

    // The cover window's height for a width, and the image view's size for an image in it.
    static qreal coverHeight(qreal width) { return width * 0.59375; }
    static QSizeF imageViewSize(const QSizeF &imageSize, qreal width);
    // The display height of a photo of that size on a screen of that width (280 when a side is 0).
    static qreal cellHeightWithSize(const QSizeF &size, qreal width);

    static constexpr int imageViewTag = 1639;
    static constexpr int deleteBadgeTag = 1221;
    static constexpr int footerTag = 2344;
    static constexpr int coverMaskTag = 1552;
    static constexpr double coverDelay = 0.15;

    // Grid.
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    // An item is its photo.
    QVariant keyForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    CollectionReusableView *viewForSupplementaryElementOfKind(CollectionView *collectionView, const QString &kind,
                                                              IndexPath indexPath) override;
    void didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    QSizeF referenceSizeForFooterInSection(CollectionView *collectionView, CollectionViewLayout *layout,
                                           int section) override;
    QWidget *viewForZooming(ScrollView *scrollView) override;
    std::optional<QVariantList> dataSourceArrayOfCollectionView(ZBDragCellCollectionView *collectionView) override;
    void dragCellCollectionViewNewDataArrayAfterMove(ZBDragCellCollectionView *collectionView,
                                                     const QVariantList &newDataArray) override;
    void longpressGesturenBegan() override;
    // Local picker.
    void photoPickerDidSelectAssets(KaPhotoPickerViewController *picker, const QList<PhotoAsset> &assets) override;

    // Asks "退出此次编辑？" and, on "确认", goes back to the works list when it is the second screen of the stack,
    // else to the root. The screens of a work being made share this way out.
    static void confirmLeavingWork(ViewController *screen);
    // Gives the library photos of a work their display images and heights, once, before the form shows them.
    static void cacheDisplayImages(QORCreateProStorage &storage);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void _pop() override;

    // What the screen does for its kind of job once its views exist (title, the model's kind, the first cover).
    virtual void _prepareJob();
    // Where the cover window starts: below a bar of the screen's own, if it has one.
    virtual int contentTop() const { return 0; }
    virtual void _customCoverImageView();
    virtual void _enableRightNavigationItem(bool enabled);
    virtual void _getIntoNormalStatus();
    virtual void _uploadImage();
    // The phone library's picker over this screen, for up to maximum photos, handing them to this screen.
    void _presentLibraryPicker(int maximum);
    virtual void _nextStep();
    virtual QString tooFewPhotosMessage() const { return QStringLiteral("图片内容不能少于一张"); }
    // A photo has just left the working list at row.
    virtual void _didRemovePhotoAt(qint64 row) { Q_UNUSED(row); }
    // The cover as the window frames it now (crop and cut image, no photo), or nothing without an image.
    std::optional<CoverImageInfo> _cutCover() const;
    void _layout();
    void _placeImageView(bool resetOffset);
    // The cover's image view, made on first use.
    ImageView *_coverImageView();
    void _showCoverImage(const QORCloudPhotoCellModelPtr &model, bool resetOffset);
    void _setWorkingList(const QList<QORCloudPhotoCellModelPtr> &list);
    void _append(const QList<QORCloudPhotoCellModelPtr> &photos);
    // Takes the tap off the grid and marks the tapped photo as the only cover; the photo, or none off the list.
    QORCloudPhotoCellModelPtr _markCoverTapped(CollectionView *collectionView, IndexPath indexPath);

private:
    void _customWidget();
    void _updateCoverImageViewWithModel(const QORCloudPhotoCellModelPtr &model);
    void _configCollectionViewCell(CollectionViewCell *cell, IndexPath indexPath);
    void _getIntoEditStatus();
    void _exitEdttingStatus();
    void _deleteItemAtIndexPath(QPushButton *badge);
    bool _generateCoverImageInfo();
    void _pushToNextStepWithAnimation(bool animated);
    void _pushActions(bool animated, std::shared_ptr<ScreenChanges::Preparation> preparing);
    void showCoverTipView();
    void _requestWork();

protected:
    QList<QORCloudPhotoCellModelPtr> m_models;
    bool m_modelsSet = false;
    QString m_oid;
    QString m_pid;
    QORCreateProStorage::Ptr m_dataStorage;
    qint64 m_selectedCoverIndex = 0;
    int m_status = 0;

    CollectionViewFlowLayout *m_layout = nullptr;
    QPointer<ZBDragCellCollectionView> m_collectionView;
    QPointer<ScrollView> m_scrollView;
    QPointer<ImageView> m_imageView;
    QPointer<QWidget> m_bottomView;
    QPointer<QPushButton> m_uploadImageBtn;
    QPointer<QPushButton> m_confirmButton;
    QPointer<QLabel> m_coverTipLabel;
    QPointer<TipBubble> m_coverTip;
    QPointer<QWidget> m_coverMask;
    bool m_pushing = false;
};
