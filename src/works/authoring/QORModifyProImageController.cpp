#include "works/authoring/QORModifyProImageController.h"

#include "frame/LVUserSession.h"
#include "platform/background.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/navigationcontroller.h"
#include "platform/scrollview.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "works/authoring/QORPreviewCloudPhotoController.h"
#include "works/authoring/QORSelectOrderViewController.h"

LUMVANE_REGISTER_SCENE("ProductionsManage", "proModifyProImage", QORModifyProImageController);

namespace {

const QColor kLightGray(170, 170, 170);

QString buttonStyle(const QColor &colour)
{
    return QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }").arg(colour.name());
}

} // namespace

QORModifyProImageController::QORModifyProImageController(QObject *parent)
    : QOREditSelectedCloudPhotoController(parent)
{
}

QORModifyProImageController::~QORModifyProImageController() = default;

QWidget *QORModifyProImageController::uploadIndicator() const
{
    return m_indicator.widget();
}

// --- Building -------------------------------------------------------------------------------------------------

void QORModifyProImageController::viewDidLoad()
{
    const auto storage = m_storage.lock();
    m_tempStorage = storage ? storage->mutableCopy() : QORCreateProStorage::create();
    setDataStorage(m_tempStorage);
    // The arranging screen's building, the cover shown by _prepareJob, and a fresh upload token.
    QOREditSelectedCloudPhotoController::viewDidLoad();
    m_selectedCoverIndex = -1;
    m_scrollView->setMaximumZoomScale(3.0);
    _buildBar();
    _layout();
    setCollectionViewStatus(0);
}

void QORModifyProImageController::_buildBar()
{
    QPointer<QORModifyProImageController> self(this);
    m_naviBackView = new QWidget(view());
    m_naviBackView->setObjectName(QStringLiteral("naviBackView"));
    fillBackground(m_naviBackView, Qt::white);
    m_naviBackView->setGeometry(0, 0, Screen::width(), barHeight);

    m_titleLabel = new QLabel(QStringLiteral("修改图片"), m_naviBackView);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::system(17));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setGeometry(80, 20, Screen::width() - 160, 44);

    m_naviLeftItemBtn = new QPushButton(QStringLiteral("取消"), m_naviBackView);
    m_naviLeftItemBtn->setObjectName(QStringLiteral("naviLeftItemBtn"));
    m_naviLeftItemBtn->setAccessibleName(QStringLiteral("取消"));
    m_naviLeftItemBtn->setFont(Fonts::system(15));
    m_naviLeftItemBtn->setFlat(true);
    m_naviLeftItemBtn->setStyleSheet(buttonStyle(LVColors::brand));
    m_naviLeftItemBtn->setGeometry(5, 20, 60, 44);
    connect(m_naviLeftItemBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->_cancel();
    });

    m_naviRightItemBtn = new QPushButton(QStringLiteral("完成"), m_naviBackView);
    m_naviRightItemBtn->setObjectName(QStringLiteral("naviRightItemBtn"));
    m_naviRightItemBtn->setAccessibleName(QStringLiteral("完成"));
    m_naviRightItemBtn->setFont(Fonts::system(15));
    m_naviRightItemBtn->setFlat(true);
    m_naviRightItemBtn->setGeometry(Screen::width() - 65, 20, 60, 44);
    connect(m_naviRightItemBtn, &QPushButton::clicked, this, [self] {
        if (self)
            self->_ensure();
    });
    // The screen's own bar takes the place of the navigation bar and its buttons.
    m_confirmButton = m_naviRightItemBtn;
    navigationItem()->setRightBarButtonItem(nullptr);
    navigationItem()->setLeftBarButtonItem(nullptr);
    m_naviBackView->raise();
}

void QORModifyProImageController::_prepareJob()
{
    _customCoverImageView();
}

void QORModifyProImageController::viewDidAppear(bool animated)
{
    // Presented on its own: there is no stack to guard.
    LVViewController::viewDidAppear(animated);
}

void QORModifyProImageController::viewWillDisappear(bool animated)
{
    LVViewController::viewWillDisappear(animated);
}

void QORModifyProImageController::_customCoverImageView()
{
    m_coverTipLabel->show();
    const std::optional<CoverImageInfo> cover = m_tempStorage->coverImageInfo;
    if (cover && !cover->imageUrl.isEmpty()) {
        // An existing work's cover comes from the server; the window takes its size when it has arrived.
        QPointer<QORModifyProImageController> self(this);
        ImageLoader::shared().setImage(_coverImageView(), cover->imageUrl, [self](const ImageLoadResult &) {
            if (self)
                self->_placeImageView(false);
        });
        _placeImageView(false);
    } else if (cover && !cover->image.isNull()) {
        _coverImageView()->setImage(cover->image);
        _placeImageView(false);
    } else {
        _showCoverImage(cover ? cover->model : nullptr, false);
    }
}

void QORModifyProImageController::_enableRightNavigationItem(bool)
{
    // Confirming is open whenever the grid is not being edited, whatever the number of photos, but not while
    // photos are on their way up: leaving then would drop what is being sent. Cancelling waits for them too.
    const bool uploading = isUploading();
    if (m_naviRightItemBtn) {
        // An order's photos wait for their sizes before they join the work: confirming waits for them too.
        const bool enabled = m_status == 0 && !uploading && m_pendingOrderPhotos == 0;
        m_naviRightItemBtn->setEnabled(enabled);
        m_naviRightItemBtn->setStyleSheet(buttonStyle(enabled ? LVColors::brand : kLightGray));
    }
    if (m_naviLeftItemBtn) {
        m_naviLeftItemBtn->setEnabled(!uploading);
        m_naviLeftItemBtn->setStyleSheet(buttonStyle(uploading ? kLightGray : LVColors::brand));
    }
}

bool QORModifyProImageController::isUploading() const
{
    // A photo uploaded during a drag waits in the grid until the finger lifts: it is not in the work yet.
    return m_uploader || (m_collectionView && !m_collectionView->uploadDatas().isEmpty());
}

void QORModifyProImageController::_getIntoNormalStatus()
{
    QOREditSelectedCloudPhotoController::_getIntoNormalStatus();
    m_uploadImageBtn->setStyleSheet(QStringLiteral("QPushButton { color: white; background: rgb(246, 98, 72);"
                                                   " border: none; border-radius: 5px; }"));
    _updateRemainderFrame();
}

// --- The cover ------------------------------------------------------------------------------------------------

void QORModifyProImageController::didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    const QORCloudPhotoCellModelPtr chosen = _markCoverTapped(collectionView, indexPath);
    if (!chosen)
        return;
    m_selectedCoverIndex = indexPath.row;
    CoverImageInfo info = m_tempStorage->coverImageInfo.value_or(CoverImageInfo{});
    info.model = chosen;
    m_tempStorage->coverImageInfo = info;
    // Cut at once from what the window shows now; the new photo follows in the window.
    _generateCoverImageInfo();
    _showCoverImage(chosen, false);
}

bool QORModifyProImageController::_generateCoverImageInfo()
{
    std::optional<CoverImageInfo> cut = _cutCover();
    if (!cut)
        return false;
    const std::optional<CoverImageInfo> present = m_tempStorage->coverImageInfo;
    QORCloudPhotoCellModelPtr model =
        m_selectedCoverIndex >= 0 ? workingList().value(m_selectedCoverIndex) : (present ? present->model : nullptr);
    // A cover that still is the server's keeps no photo: the form uploads the cut image as it is.
    if (model && !(present && !present->imageUrl.isEmpty()))
        cut->model = model;
    m_tempStorage->coverImageInfo = *cut;
    return true;
}

// --- The grid -------------------------------------------------------------------------------------------------

void QORModifyProImageController::dragCellCollectionViewMoveCell(ZBDragCellCollectionView *, IndexPath fromIndexPath,
                                                                 IndexPath toIndexPath)
{
    QList<QSizeF> &sizes = m_tempStorage->imageCellHeight;
    const qsizetype from = fromIndexPath.row;
    const qsizetype to = toIndexPath.row;
    // Library photos of a new own work have no sizes: only a move within the list of sizes moves one.
    if (from < 0 || to < 0 || from >= sizes.size() || to >= sizes.size())
        return;
    sizes.insert(to, sizes.takeAt(from));
}

void QORModifyProImageController::dragCellCollectionViewAddNewItem(ZBDragCellCollectionView *collectionView)
{
    const QVariantList items = collectionView->uploadDatas();
    if (items.isEmpty())
        return;
    for (const QVariant &item : items) {
        const QVariantMap entry = item.toMap();
        if (auto photo = entry.value(QStringLiteral("model")).value<QORCloudPhotoCellModelPtr>())
            m_tempStorage->contentImages.append(photo);
        for (const QVariant &size : entry.value(QStringLiteral("sizeArr")).toList())
            m_tempStorage->imageCellHeight.append(size.toSizeF());
    }
    collectionView->setUploadDatas({});
    collectionView->reloadData();
    _updateRemainderFrame();
    // Photos that waited for a drag to end reach the form now; an upload's own end hands back after this.
    if (!m_takingInUpload)
        _handBack();
    _enableRightNavigationItem(true);
}

void QORModifyProImageController::_didRemovePhotoAt(qint64 row)
{
    if (row >= 0 && row < m_tempStorage->imageCellHeight.size())
        m_tempStorage->imageCellHeight.removeAt(row);
    _updateRemainderFrame();
}

// --- Adding photos ----------------------------------------------------------------------------------------------

void QORModifyProImageController::_uploadImage()
{
    QPointer<QORModifyProImageController> self(this);
    if (m_oid.isEmpty()) {
        _presentLibraryPicker(10000);
        return;
    }
    auto *orderPicker = new QORSelectOrderViewController;
    orderPicker->setOid(m_oid);
    orderPicker->selectedImageItemsUrlString = [self](const QList<QORCloudPhotoCellModelPtr> &picked) {
        // The sizes come back one per photo asked about: only real photos are asked, so both lists stay parallel.
        QList<QORCloudPhotoCellModelPtr> photos;
        QVariantList lookup;
        for (const QORCloudPhotoCellModelPtr &photo : picked) {
            if (!photo)
                continue;
            photos.append(photo);
            lookup.append(QVariant::fromValue(photo));
        }
        if (!self || photos.isEmpty())
            return;
        ++self->m_pendingOrderPhotos;
        self->_enableRightNavigationItem(true);
        QORCreateProStorage::getImagesSizeWithImageArr(lookup, [self, photos](QList<QSizeF> sizes) {
            if (!self)
                return;
            self->m_tempStorage->contentImages.append(photos);
            self->m_tempStorage->imageCellHeight.append(sizes);
            self->m_collectionView->reloadData();
            self->_updateRemainderFrame();
            --self->m_pendingOrderPhotos;
            self->_enableRightNavigationItem(true);
        });
    };
    presentViewController(orderPicker, true);
}

void QORModifyProImageController::photoPickerDidSelectAssets(KaPhotoPickerViewController *picker,
                                                             const QList<PhotoAsset> &)
{
    const QList<QORCloudPhotoCellModelPtr> picked = KaPhotoPickerViewController::selectedPhotosOf(picker);
    if (picked.isEmpty())
        return;   // the picker stays open
    const auto form = m_storage.lock();
    if (form && form->productionType == 1) {
        // A new own work keeps library photos; publishing uploads them later.
        _append(picked);
        _updateRemainderFrame();
    } else {
        _uploadSelectedImage(picked);
    }
    dismissViewController(true);
}

void QORModifyProImageController::photoPickerPreviewTapAction(KaPhotoPickerViewController *picker)
{
    const QList<QORCloudPhotoCellModelPtr> picked = KaPhotoPickerViewController::selectedPhotosOf(picker);
    NavigationController *navigation = picker ? picker->navigationController() : nullptr;
    if (picked.isEmpty() || !navigation)
        return;
    auto *preview = qobject_cast<QORPreviewCloudPhotoController *>(
        Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proPreviewSelectedPH")));
    if (!preview)
        return;
    // Only a look at the picked photos: choosing happens in the picker.
    preview->setDataSource(picked);
    preview->setDisAbleRightItem(true);
    navigation->pushViewController(preview, true);
}

void QORModifyProImageController::_uploadSelectedImage(const QList<QORCloudPhotoCellModelPtr> &photos)
{
    QList<QImage> images;
    for (const QORCloudPhotoCellModelPtr &photo : photos) {
        if (!photo || photo->asset.isNull())
            continue;
        const QImage image = photo->asset.fullScreenImage();
        if (!image.isNull())
            images.append(image);
    }
    if (images.isEmpty())
        return;
    _uploadWithImageArr(images, 0);
    _enableRightNavigationItem(true);
}

void QORModifyProImageController::_uploadWithImageArr(const QList<QImage> &images, qsizetype index)
{
    if (index < 0 || index >= images.size())
        return;
    m_indicator.show(m_collectionView->contentView(), m_layout->itemSize().toSize());
    _updateRemainderFrame();

    QPointer<QORModifyProImageController> self(this);
    m_uploader = QiniuUploadHelper::sharedUploadHelper();
    m_uploader->uploadImage(
        images.at(index), {},
        [self, images, index](const QString &url) {
            if (!self)
                return;
            const QVariantList lookup{QVariantMap{{QStringLiteral("url"), url}}};
            QORCreateProStorage::getImagesSizeWithImageArr(lookup, [self, images, index, url](QList<QSizeF> sizes) {
                if (!self)
                    return;
                QVariantList sizeArr;
                for (const QSizeF &size : sizes)
                    sizeArr.append(size);
                const QVariantMap item{
                    {QStringLiteral("model"), QVariant::fromValue(QORCloudPhotoCellModel::initWithImageURLString(url, false))},
                    {QStringLiteral("sizeArr"), sizeArr}};
                self->m_takingInUpload = true;
                self->m_collectionView->setUploadDatas({item});
                self->m_takingInUpload = false;
                self->_removeIndicator();
                if (index + 1 < images.size())
                    self->_uploadWithImageArr(images, index + 1);
                else
                    self->m_uploader.reset();
                self->_handBack();
                self->_enableRightNavigationItem(true);
            });
        },
        [self] {
            // The photos after a failed one are not sent; what arrived stays and the editor stays usable.
            HUD::showInfo(QStringLiteral("图片上传失败，其余照片未添加"));
            if (!self)
                return;
            self->_removeIndicator();
            self->m_uploader.reset();
            self->_enableRightNavigationItem(true);
        });
}

void QORModifyProImageController::_updateRemainderFrame()
{
    if (!m_indicator.widget() || !m_layout)
        return;
    // Where the next photo's cell will appear.
    const EdgeInsets inset = m_layout->sectionInset();
    m_indicator.placeAfter(workingList().size(), m_layout->itemSize(), 5, QPointF(inset.left, inset.top));
}

void QORModifyProImageController::_removeIndicator()
{
    m_indicator.remove();
}

void QORModifyProImageController::_handBack()
{
    if (editCompletion)
        editCompletion(m_tempStorage->mutableCopy());
}

// --- Leaving --------------------------------------------------------------------------------------------------

void QORModifyProImageController::_cancel()
{
    // Uploads under way still have to reach the form (the button is off meanwhile).
    if (isUploading())
        return;
    dismissViewController(true);
}

void QORModifyProImageController::_nextStep()
{
    _ensure();
}

void QORModifyProImageController::_ensure()
{
    if (m_closing || isUploading() || m_pendingOrderPhotos > 0)
        return;
    m_closing = true;
    _generateCoverImageInfo();
    HUD::show();
    // The form comes back once the photos are ready: what is typed from the choice on is for the form.
    auto preparing = ScreenChanges::prepare(view());
    QPointer<QORModifyProImageController> self(this);
    Dispatch::after(coverDelay, this, [self, preparing] {
        if (!self)
            return;
        cacheDisplayImages(*self->m_tempStorage);
        self->_handBack();
        self->dismissViewController(true);
        HUD::dismiss();
        preparing->end();
    });
}
