/*
 * Runs the cover-photo editing screen: a drag-sortable grid backed by m_dataSource, a bottom
 * button that either adds photos or ends editing, and a "完成" bar button that saves and pops.
 * Library picks are uploaded one image at a time through m_uploader. Each returned URL becomes a
 * {"id","url"} cover, handed to the grid as pending upload data that _collectionViewReloadData
 * drains into m_dataSource. m_status switches between Normal and Editing; Editing shows delete
 * buttons and disables completion. Uploads and reorders reach the model at once, while deletions
 * stay local until completion writes the whole list.
 */
#include "profile/QOREditCoverImageController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVPhotoGridEditing.h"
#include "frame/TKNavigationController.h"
#include "platform/alert.h"
#include "platform/appconfig.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/resizingview.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "profile/LVInfomationModel.h"
#include "profile/QOREditImageCollectionViewCell.h"
#include "profile/QORPreviewCoverImage.h"
#include "works/authoring/ImageView+SelectSource.h"
#include "works/authoring/QORTextContentReusableView.h"

#include <QImage>
#include <QJsonArray>
#include <QPushButton>
#include <QUrl>

LUMVANE_REGISTER_SCENE("EditInformation", "editCoverImageVC", QOREditCoverImageController);

namespace {

const QString kCellIdentifier = QStringLiteral("EditCoverImageCell");
const QString kFooterIdentifier = QStringLiteral("FooterView");
const QColor kLightGray(170, 170, 170);
// Used for the grid's inset, its item and line spacing, and the upload indicator's placement;
// itemSide's constant 50 assumes this value.
constexpr int kSpacing = 10;

} // namespace

QOREditCoverImageController::QOREditCoverImageController(QObject *parent)
    : LVViewController(parent)
{
    // Leaving goes through the question whether to drop the editing.
    setLeavesOnlyThroughBackButton(true);
}

QOREditCoverImageController::~QOREditCoverImageController()
{
    // The grid may outlive this controller, so its callbacks are cut off before the controller's
    // members go away.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

QVariantMap QOREditCoverImageController::_generateCoverContens(const QString &url)
{
    // The host gets a trailing slash, so a configured host with or without one strips the same
    // prefix from the URL.
    QString host = AppConfig::current().imageHost.toString();
    if (!host.endsWith(QLatin1Char('/')))
        host.append(QLatin1Char('/'));
    // The storage key is what follows the image host; a URL of another host keeps its last path segment.
    const QString key = url.startsWith(host) ? url.mid(host.size()) : QUrl(url).path().section(QLatin1Char('/'), -1);
    return {{QStringLiteral("id"), key.mid(1)}, {QStringLiteral("url"), url}};
}

// --- Building -------------------------------------------------------------------------------------------------

void QOREditCoverImageController::loadView()
{
    auto *root = new ResizingView;
    // The initial size excludes the status and navigation bars; later size changes reach _layout
    // through onResize.
    root->resize(Screen::width(), Screen::height() - Screen::statusBarHeight - Screen::navigationBarHeight);
    setView(root);
}

void QOREditCoverImageController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
    _customSelectButton();
    _customNavigationItem();
    // Must follow the two button builders, because entering Normal styles both buttons and reloads
    // the grid. Any status set before the view loaded is replaced by Normal here.
    setColletionViewditStatusType(Normal);
    // Lets viewWillAppear open the picker at most once, on the first appearance.
    m_firstIn = true;
    // Without a model the list stays empty, so the first appearance opens the picker.
    if (m_dataModel)
        m_dataSource = m_dataModel->covers().toVariantList();
    m_collectionView->reloadData();
    QPointer<QOREditCoverImageController> self(this);
    // The handler holds only a guarded pointer, so a resize after this controller is gone does
    // nothing.
    static_cast<ResizingView *>(view())->onResize = [self] {
        if (self)
            self->_layout();
    };
    _layout();
}

void QOREditCoverImageController::_customWidget()
{
    setTitle(QStringLiteral("封面照片"));
    const int width = Screen::width();
    // Four columns fit across the width: 10 of inset on each side plus three gaps of 10 make 50.
    // For a width of 375 this gives (375 - 50) / 4 = 81.25.
    const qreal side = itemSide(width);
    m_layout = new CollectionViewFlowLayout;
    m_layout->setItemSize(QSizeF(side, side));
    m_layout->setMinimumInteritemSpacing(kSpacing);
    m_layout->setMinimumLineSpacing(kSpacing);
    // Must match referenceSizeForFooterInSection, which returns the same size.
    m_layout->setFooterReferenceSize(QSizeF(width, footerHeight));
    m_collectionView = new ZBDragCellCollectionView(m_layout, view());
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    fillBackground(m_collectionView, Qt::white);
    m_collectionView->setContentInset(EdgeInsets{kSpacing, kSpacing, 0, kSpacing});
    m_collectionView->registerClass<QOREditImageCollectionViewCell>(kCellIdentifier);
    m_collectionView->registerClass<QORTextContentReusableView>(CollectionElementKindSectionFooter, kFooterIdentifier);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
}

void QOREditCoverImageController::_customSelectButton()
{
    m_bottomView = new QWidget(view());
    fillBackground(m_bottomView, LVColors::screenBackground);
    m_selectImageButton = new QPushButton(m_bottomView);
    m_selectImageButton->setObjectName(QStringLiteral("selectImageButton"));
    m_selectImageButton->setFont(Fonts::system(16));
    m_selectImageButton->setCursor(Qt::PointingHandCursor);
    // One button with two roles: while editing it ends editing, otherwise it opens the library
    // picker.
    connect(m_selectImageButton, &QPushButton::clicked, this, [this] {
        if (m_status == Editing)
            _exitEdttingStatus();
        else
            _addNewImage();
    });
}

void QOREditCoverImageController::_customNavigationItem()
{
    m_completionButton = Buttons::text(QStringLiteral("完成"), LVColors::brand, 15, nullptr);
    m_completionButton->setObjectName(QStringLiteral("completionButton"));
    m_completionButton->setAccessibleName(QStringLiteral("完成"));
    m_completionButton->setFixedSize(44, 44);
    connect(m_completionButton, &QPushButton::clicked, this, [this] { _selectCompletion(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(m_completionButton));
}

void QOREditCoverImageController::_layout()
{
    const int width = view()->width();
    const int height = view()->height();
    // The grid takes what the 60-high bottom bar leaves, never a negative height. For a 375-wide
    // view the button is 345 by 40.
    m_collectionView->setGeometry(0, 0, width, std::max(0, height - bottomHeight));
    m_bottomView->setGeometry(0, height - bottomHeight, width, bottomHeight);
    m_selectImageButton->setGeometry(15, 10, width - 30, bottomHeight - 20);
    // The indicator slot depends on the grid's geometry, so it is placed again after every layout.
    _updateUploadIndicatorViewFrame();
}

// --- Appearing ------------------------------------------------------------------------------------------------

void QOREditCoverImageController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    // A profile without covers starts with the picker, once.
    if (m_firstIn && m_dataSource.isEmpty()) {
        // Cleared before presenting, so returning from the picker with nothing chosen does not
        // open it again.
        m_firstIn = false;
        _addProductionFromLocation();
    }
}

// --- The grid -------------------------------------------------------------------------------------------------

int QOREditCoverImageController::numberOfItemsInSection(CollectionView *, int)
{
    // Every time the grid counts its items, the title is replaced by the photo count, overriding
    // the title set in _customWidget.
    setTitle(QStringLiteral("%1张照片").arg(m_dataSource.size()));
    return int(m_dataSource.size());
}

QVariant QOREditCoverImageController::keyForItemAtIndexPath(CollectionView *, IndexPath indexPath)
{
    // Rows outside the list get an empty key.
    if (indexPath.row < 0 || indexPath.row >= m_dataSource.size())
        return {};
    const QVariant &source = m_dataSource.at(indexPath.row);
    // A chosen picture that is not yet uploaded has no URL, so it is identified by its cache key
    // instead.
    if (source.metaType() == QMetaType::fromType<QImage>())
        return QStringLiteral("image %1").arg(source.value<QImage>().cacheKey());
    if (source.metaType() == QMetaType::fromType<QVariantMap>())
        return RowFocus::idKey(QJsonValue::fromVariant(source.toMap().value(QStringLiteral("url"))));
    return RowFocus::idKey(QJsonValue::fromVariant(source));
}

CollectionViewCell *QOREditCoverImageController::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                       IndexPath indexPath)
{
    CollectionViewCell *cell = collectionView->dequeueReusableCell(kCellIdentifier, indexPath);
    _configCollectionViewCell(cell, indexPath);
    return cell;
}

void QOREditCoverImageController::_configCollectionViewCell(CollectionViewCell *cell, IndexPath indexPath)
{
    auto *cover = qobject_cast<QOREditImageCollectionViewCell *>(cell);
    if (!cover)
        return;
    // A row outside the list keeps whatever image the reused cell already showed.
    if (indexPath.row >= 0 && indexPath.row < m_dataSource.size())
        qor_setImageWithSource(cover->imageView(), m_dataSource.at(indexPath.row));
    // The row recorded here is the index that the delete button later passes to
    // _removeDataSourceObjectAtIndex, so a reload after each removal keeps these indexes current.
    cover->setLocationInColletionView(indexPath.row);
    // Numbering starts at 1: row 0 is named "封面 1".
    cover->setAccessibleName(QStringLiteral("封面 %1").arg(indexPath.row + 1));
    QPointer<QOREditCoverImageController> self(this);
    cover->clickDelegateButtonReturnBlock = [self](qint64 location) {
        // A cover is not taken away under a finger that is dragging.
        if (self && !self->m_collectionView->isMoveing())
            self->_removeDataSourceObjectAtIndex(location);
    };
    // Delete buttons appear only in Editing; cells made or reused during editing get them here,
    // and visible ones get them in _getIntoEditStatus.
    cover->setDelegateButtonHidden(m_status == Normal);
}

CollectionReusableView *QOREditCoverImageController::viewForSupplementaryElementOfKind(CollectionView *collectionView,
                                                                                      const QString &kind,
                                                                                      IndexPath indexPath)
{
    // An empty list gets a footer without the sorting hint.
    QORTextContentReusableView *footer = QORTextContentReusableView::dequeueHintFooter(
        collectionView, kind, kFooterIdentifier, indexPath,
        m_dataSource.isEmpty() ? QString() : QStringLiteral("长按图片排序或编辑"));
    if (footer)
        footer->setObjectName(QStringLiteral("footerView"));
    return footer;
}

QSizeF QOREditCoverImageController::referenceSizeForFooterInSection(CollectionView *, CollectionViewLayout *, int)
{
    return QSizeF(Screen::width(), footerHeight);
}

void QOREditCoverImageController::didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    // The selection is cleared at once; in Editing a tap does nothing else.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    if (m_status == Editing)
        return;
    _showPreviewWithClickItemIndex(indexPath.row);
}

std::optional<QVariantList> QOREditCoverImageController::dataSourceArrayOfCollectionView(ZBDragCellCollectionView *)
{
    // The drag grid reorders a copy of the current list and hands the result back through
    // dragCellCollectionViewNewDataArrayAfterMove.
    return m_dataSource;
}

void QOREditCoverImageController::dragCellCollectionViewNewDataArrayAfterMove(ZBDragCellCollectionView *,
                                                                             const QVariantList &newDataArray)
{
    // A result of a different length is ignored, so a move can only reorder covers, never add or
    // lose them.
    if (newDataArray.size() != m_dataSource.size())
        return;
    m_dataSource = newDataArray;
    // A new order reaches the model immediately, even if the screen is later left without
    // completing.
    _writeCoversToModel();
}

void QOREditCoverImageController::dragCellCollectionViewAddNewItem(ZBDragCellCollectionView *)
{
    // Finished uploads reach the list only through this path, by way of the grid's pending upload
    // data.
    _collectionViewReloadData();
}

void QOREditCoverImageController::longpressGesturenBegan()
{
    setColletionViewditStatusType(Editing);
}

void QOREditCoverImageController::_collectionViewReloadData()
{
    // Clearing the grid's pending data asks again; that second call has nothing to take in.
    if (m_merging || !m_collectionView)
        return;
    // Each pending entry has the form {"data": [covers]}; its covers are appended at the end in
    // order, and the model is written after each entry.
    const QVariantList pending = m_collectionView->uploadDatas();
    for (const QVariant &entry : pending) {
        for (const QVariant &item : entry.toMap().value(QStringLiteral("data")).toList())
            m_dataSource.append(item);
        _writeCoversToModel();
    }
    if (!pending.isEmpty()) {
        m_merging = true;
        m_collectionView->setUploadDatas({});
        m_merging = false;
    }
    m_collectionView->reloadData();
    // The list has grown, so the indicator moves to the slot after the last cover.
    _updateUploadIndicatorViewFrame();
}

// --- States ---------------------------------------------------------------------------------------------------

void QOREditCoverImageController::setColletionViewditStatusType(unsigned status)
{
    // Any value other than Editing counts as Normal; for example, 5 becomes Normal. Before the
    // view is loaded the value is only stored.
    m_status = status == Editing ? Editing : Normal;
    if (!isViewLoaded())
        return;
    if (m_status == Normal)
        _getIntoNormalStatus();
    else
        _getIntoEditStatus();
}

void QOREditCoverImageController::_getIntoNormalStatus()
{
    LVPhotoGridEditing::styleAddButton(m_selectImageButton, false);
    m_completionButton->setEnabled(true);
    m_completionButton->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(246, 98, 72); border: none; background: transparent; }"));
    // The reload hides the delete buttons, through _configCollectionViewCell.
    m_collectionView->reloadData();
}

void QOREditCoverImageController::_getIntoEditStatus()
{
    LVPhotoGridEditing::styleAddButton(m_selectImageButton, true);
    // While editing the bar button cannot complete; it is greyed and disabled.
    m_completionButton->setEnabled(false);
    m_completionButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                                          .arg(kLightGray.name()));
    // Only visible cells change here; cells shown later read m_status when they are configured.
    for (CollectionViewCell *cell : m_collectionView->visibleCells())
        if (auto *cover = qobject_cast<QOREditImageCollectionViewCell *>(cell))
            cover->setDelegateButtonHidden(false);
}

void QOREditCoverImageController::_exitEdttingStatus()
{
    // The saving button turns into the adding one under the pointer: a double click saves and adds nothing.
    ScreenChanges::holdSecondClick();
    setColletionViewditStatusType(Normal);
}

// --- Adding ---------------------------------------------------------------------------------------------------

void QOREditCoverImageController::_addNewImage()
{
    _addProductionFromLocation();
}

void QOREditCoverImageController::_addProductionFromLocation()
{
    // At most maximumPerPick (9) photos per pick. The cast selects the picker-delegate base among
    // this class's several bases.
    auto *picker = KaPhotoPickerViewController::libraryPicker(maximumPerPick);
    picker->setDelegate(static_cast<KaPhotoPickerProtocol *>(this));
    presentViewController(new TKNavigationController(picker), true);
}

void QOREditCoverImageController::photoPickerDidSelectAssets(KaPhotoPickerViewController *,
                                                             const QList<PhotoAsset> &assets)
{
    // The picker is dismissed whatever was chosen, including nothing.
    dismissViewController(true);
    if (assets.isEmpty())
        return;
    // Every chosen photo is read before the first upload starts; one that cannot be read is left out.
    QList<QImage> images;
    for (const PhotoAsset &asset : assets) {
        if (asset.isNull())
            continue;
        const QImage image = asset.fullScreenImage();
        if (!image.isNull())
            images.append(image);
    }
    if (images.isEmpty())
        return;
    // A live m_uploader means an upload chain is running, so the new pick waits its turn in
    // m_waitingPicks.
    if (m_uploader) {
        m_waitingPicks.append(images);
        return;
    }
    _uploadWithImageArr(images, 0);
}

void QOREditCoverImageController::_startNextWaitingPick()
{
    // Clearing m_uploader marks the controller idle first, so the next queued pick starts with a
    // fresh chain at index 0.
    m_uploader.reset();
    if (!m_waitingPicks.isEmpty())
        _uploadWithImageArr(m_waitingPicks.takeFirst(), 0);
}

void QOREditCoverImageController::_uploadWithImageArr(const QList<QImage> &images, qsizetype index)
{
    if (index < 0 || index >= images.size() || !m_collectionView)
        return;
    // The indicator takes the size of one grid item inside the grid's content, then moves to the
    // slot after the last cover.
    m_indicator.show(m_collectionView->contentView(), m_layout->itemSize().toSize());
    _updateRemainderFrame();

    QPointer<QOREditCoverImageController> self(this);
    // Besides doing the upload, a non-null m_uploader is the marker that an upload chain is
    // running.
    m_uploader = QiniuUploadHelper::sharedUploadHelper();
    m_uploader->uploadImage(
        images.at(index), {},
        [self, images, index](const QString &url) {
            // The server is told of the upload before the guard, so this happens even when the
            // screen has already closed.
            QORHTTPSessionManager::defaultManager()->fileUploadSourceType(uploadSourceType, QJsonArray{url});
            if (!self)
                return;
            const QVariantMap item = _generateCoverContens(url);
            // The cover goes in as pending upload data rather than straight into m_dataSource;
            // _collectionViewReloadData moves it into the list.
            self->m_collectionView->setUploadDatas(
                {QVariantMap{{QStringLiteral("data"), QVariantList{item}}}});
            self->_removeIndicator();
            if (index + 1 < images.size())
                self->_uploadWithImageArr(images, index + 1);
            else
                self->_startNextWaitingPick();
        },
        [self] {
            // The rest of this pick is not sent; what arrived before stays.
            HUD::showError(QStringLiteral("上传失败"));
            if (!self)
                return;
            // After a failure the remaining images of this pick are dropped, but queued picks
            // still go ahead.
            self->_removeIndicator();
            self->_startNextWaitingPick();
        });
}

void QOREditCoverImageController::_updateRemainderFrame()
{
    // Where the next cover will stand: whole items and their spacing from the grid's content inset.
    if (m_layout)
        m_indicator.placeAfter(m_dataSource.size(), m_layout->itemSize(), kSpacing);
}

void QOREditCoverImageController::_updateUploadIndicatorViewFrame()
{
    _updateRemainderFrame();
}

void QOREditCoverImageController::_removeIndicator()
{
    m_indicator.remove();
}

// --- Deleting -------------------------------------------------------------------------------------------------

void QOREditCoverImageController::_removeDataSourceObjectAtIndex(qint64 index)
{
    // The last cover cannot be removed: with one cover left the alert appears instead. The removal
    // changes only the local list; the model learns of it only when "完成" writes the whole list.
    if (m_dataSource.size() >= 2) {
        if (index >= 0 && index < m_dataSource.size())
            m_dataSource.removeAt(index);
    } else {
        AlertController *alert = AlertController::alertController(QStringLiteral("提示"),
                                                                  QStringLiteral("封面图片不能少于一张"));
        alert->addAction(QStringLiteral("知道了"), AlertAction::Style::Cancel, {});
        presentViewController(alert, true);
    }
    // The grid reloads in both branches, which also renumbers each cell's delete index.
    m_collectionView->reloadData();
    _updateUploadIndicatorViewFrame();
}

// --- Completing and leaving -----------------------------------------------------------------------------------

void QOREditCoverImageController::_writeCoversToModel()
{
    // Without a model, or once the model is gone, nothing is written.
    if (m_dataModel)
        m_dataModel->setCovers(QJsonArray::fromVariantList(m_dataSource));
}

void QOREditCoverImageController::_selectCompletion()
{
    // The first press only leaves editing; saving needs a second press.
    if (m_status == Editing) {
        setColletionViewditStatusType(Normal);
        return;
    }
    _uploadCoverImageUrlToSercies();
}

void QOREditCoverImageController::_uploadCoverImageUrlToSercies()
{
    // A list with no covers cannot be completed; the screen stays open.
    if (m_dataSource.isEmpty()) {
        HUD::showInfo(QStringLiteral("未选择任何照片"));
        return;
    }
    _writeCoversToModel();
    // The list is written and the refresh callback runs before the screen is popped.
    if (needRefresh)
        needRefresh(true);
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void QOREditCoverImageController::_pop()
{
    QPointer<QOREditCoverImageController> self(this);
    AlertController *alert = AlertController::alertController(QStringLiteral("提示"), QStringLiteral("是否放弃编辑"));
    // The screen is popped only on confirmation. Uploads and reorders already written to the model
    // stay there; only unsaved deletions are lost.
    alert->addAction(QStringLiteral("确定"), AlertAction::Style::Default, [self](const AlertAction &) {
        if (!self)
            return;
        if (NavigationController *navigation = self->navigationController())
            navigation->popViewController(true);
    });
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, {});
    presentViewController(alert, true);
}

// --- Preview --------------------------------------------------------------------------------------------------

void QOREditCoverImageController::_showPreviewWithClickItemIndex(qint64 index)
{
    AppWindow *window = AppWindow::keyWindow();
    // Without a key window no preview is shown.
    if (!window)
        return;
    auto *preview = new QORPreviewCoverImage;
    preview->setGeometry(QRect(QPoint(0, 0), Screen::size()));
    preview->setClickedIndex(index);
    // The preview receives a copy of the list and the tapped index.
    preview->setDataSource(m_dataSource);
    window->addOverlay(preview);
    // The preview is this screen's: it goes with it, whatever takes it away. A tap closes it and it has no control
    // of its own, so it leaves the screen under it to a screen reader, which could not close it otherwise.
    LVGlobalHelper::keepWithScreen(preview, this);
}
