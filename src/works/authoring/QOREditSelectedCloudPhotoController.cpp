/*
 * Lets the user arrange the photos of a work before its form. A zoomable cover window sits at the
 * top. Below it is a four-column grid that reorders by long-press drag and deletes through badges
 * in edit status, and a bottom button that adds photos or leaves edit status. The photos come from
 * m_models once setModels has run, otherwise from the storage's contentImages; a work opened by
 * pid is loaded from the server first. Confirming cuts the visible part of the cover into the
 * storage, fetches server photo sizes when the first photo is on the server, and after coverDelay
 * pushes the "proEditCreatePro" form with the same storage.
 */
#include "works/authoring/QOREditSelectedCloudPhotoController.h"

#include "api/LVImageCompress.h"
#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVPhotoGridEditing.h"
#include "frame/LVUserSession.h"
#include "frame/QORCollectionViewCell.h"
#include "frame/TKNavigationController.h"
#include "platform/keylayers.h"
#include "platform/background.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/imageview.h"
#include "platform/navigationcontroller.h"
#include "platform/numbers.h"
#include "platform/resizingview.h"
#include "platform/scrollview.h"
#include "platform/storyboard.h"
#include "platform/taprecognizer.h"
#include "platform/tipbubble.h"
#include "platform/window.h"
#include "works/authoring/ImageView+SelectSource.h"
#include "works/authoring/QORCloudPhotoCell.h"
#include "works/authoring/QORSelectOrderViewController.h"
#include "works/authoring/QORTextContentReusableView.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>

// Lets Storyboard::instantiate build this screen under the scene and identifier given here.
LUMVANE_REGISTER_SCENE("ProductionsManage", "proEditSelectedPH", QOREditSelectedCloudPhotoController);

namespace {

constexpr char32_t kWorkBackGlyph = 0xE994;
constexpr char32_t kDeleteGlyph = 0xE957;
const QString kCellIdentifier = QStringLiteral("EditSelectedCloudPhotoCell");
const QString kFooterIdentifier = QStringLiteral("FooterView");
const QColor kLightGray(170, 170, 170);
// Heights of the tip row under the cover window and of the bottom bar; _layout stacks the views
// with them.
constexpr int kTipRowHeight = 30;
constexpr int kBottomHeight = 60;

// A photo with a URL is already on the server; a null photo counts as not.
bool isServerPhoto(const QORCloudPhotoCellModelPtr &photo)
{
    return photo && !photo->imageURLString.isEmpty();
}

// A text value of a reply field that may come as a number.
QString textOf(const QJsonValue &value)
{
    // A number goes through integerPart and gives integer digits, or an empty text when that gives
    // nothing. Any other type, a missing field included, gives an empty text.
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const std::optional<qint64> number = integerPart(value.toDouble());
        return number ? QString::number(*number) : QString();
    }
    return QString();
}

// A text is trimmed and read as an integer, so " 12 " gives 12. Text that is not an integer gives
// 0, as does any other type.
qint64 integerOf(const QJsonValue &value)
{
    if (value.isDouble())
        return integerOrZero(value.toDouble());
    if (value.isString())
        return value.toString().trimmed().toLongLong();
    return 0;
}

// Clicking the empty mask over the screen closes the cover hint.
class ClearMask : public QWidget
{
public:
    using QWidget::QWidget;
    // Set by showCoverTipView; it runs on release.
    std::function<void()> onTap;

protected:
    // Presses are accepted so that nothing under the mask receives them.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (onTap)
            onTap();
    }
};

} // namespace

QOREditSelectedCloudPhotoController::QOREditSelectedCloudPhotoController(QObject *parent)
    : LVViewController(parent)
{
    // A swipe from the edge would leave without the question.
    setLeavesOnlyThroughBackButton(true);
}

QOREditSelectedCloudPhotoController::~QOREditSelectedCloudPhotoController()
{
    // The mask sits in the window, not under this screen, so the screen removes it itself.
    if (m_coverMask)
        m_coverMask->hide();
    delete m_coverMask;
}

// Null photos are dropped. From now on the working list is m_models, even when empty, and the grid
// no longer reads the storage's contentImages.
void QOREditSelectedCloudPhotoController::setModels(const QList<QORCloudPhotoCellModelPtr> &models)
{
    m_models.clear();
    for (const QORCloudPhotoCellModelPtr &photo : models)
        if (photo)
            m_models.append(photo);
    m_modelsSet = true;
}

// Made with the defaults of a new work on first use, so every path below has a model.
QORCreateProStorage::Ptr QOREditSelectedCloudPhotoController::dataStorage()
{
    if (!m_dataStorage)
        m_dataStorage = QORCreateProStorage::defaultStorage();
    return m_dataStorage;
}

// Reads without creating a storage: with no models and no storage the list is empty.
QList<QORCloudPhotoCellModelPtr> QOREditSelectedCloudPhotoController::workingList() const
{
    if (m_modelsSet)
        return m_models;
    return m_dataStorage ? m_dataStorage->contentImages : QList<QORCloudPhotoCellModelPtr>();
}

// With models set, only m_models changes. Callers that need the storage in step copy the list
// there themselves, as deleting and confirming do.
void QOREditSelectedCloudPhotoController::_setWorkingList(const QList<QORCloudPhotoCellModelPtr> &list)
{
    if (m_modelsSet)
        m_models = list;
    else
        dataStorage()->contentImages = list;
}

// Sizes the cover image at zoom scale 1 for a window width wide and coverHeight(width) high.
// Example at width 375: a 1000 x 2000 image (ratio 2) gives 375 x 750; a 2000 x 1000 image (ratio
// 0.5) gives twice the cover height wide and the cover height high. An image without a positive
// width and height gives 0 x 0.
QSizeF QOREditSelectedCloudPhotoController::imageViewSize(const QSizeF &imageSize, qreal width)
{
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return QSizeF(0, 0);
    const qreal height = coverHeight(width);
    const qreal ratio = imageSize.height() / imageSize.width();
    // A tall image fills the width and pans up and down; a wide one fills the height and pans sideways.
    if (ratio > 0.59375)
        return QSizeF(width, width * ratio);
    return QSizeF(height / ratio, height);
}

// The display height of a photo at the given width, keeping its aspect. A 3000 x 4000 photo at
// width 375 gives 500; a size with a zero side gives 280.
qreal QOREditSelectedCloudPhotoController::cellHeightWithSize(const QSizeF &size, qreal width)
{
    if (size.width() == 0 || size.height() == 0)
        return 280;
    return size.height() / size.width() * width;
}

// --- Building -------------------------------------------------------------------------------------------------

void QOREditSelectedCloudPhotoController::loadView()
{
    // The root reports its resizes through onResize, which _customWidget points at _layout.
    auto *root = new ResizingView;
    root->resize(Screen::size());
    setView(root);
}

void QOREditSelectedCloudPhotoController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
    // The upload token is asked for on entry, ahead of the uploads of publishing.
    LVUserSession::requestQiNiuUploadToken();
}

void QOREditSelectedCloudPhotoController::_customWidget()
{
    QWidget *root = view();
    const int width = Screen::width();
    QPointer<QOREditSelectedCloudPhotoController> self(this);
    // The cover index starts at the first photo.
    m_selectedCoverIndex = 0;

    // The back button asks before the chosen photos are dropped.
    QPushButton *back = makeBackButton(15, [self] {
        if (self)
            self->_pop();
    });
    back->setText(Fonts::glyph(kWorkBackGlyph));
    back->setAccessibleName(QStringLiteral("返回"));
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(back));

    m_confirmButton = new QPushButton(QStringLiteral("确认"));
    m_confirmButton->setObjectName(QStringLiteral("confirmButton"));
    m_confirmButton->setAccessibleName(QStringLiteral("确认"));
    m_confirmButton->setFixedSize(65, 44);
    m_confirmButton->setFont(Fonts::system(15));
    m_confirmButton->setFlat(true);
    connect(m_confirmButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->_nextStep();
    });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(m_confirmButton));

    // The cover window.
    m_scrollView = new ScrollView(root);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    // Zoom runs from the frame set by _placeImageView (scale 1) up to five times.
    m_scrollView->setMinimumZoomScale(1.0);
    m_scrollView->setMaximumZoomScale(5.0);
    m_scrollView->setDecelerationRate(0);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setDelegate(this);
    fillBackground(m_scrollView, LVColors::screenBackground);

    m_coverTipLabel = new QLabel(QStringLiteral("如何更换封面？"), root);
    m_coverTipLabel->setTextFormat(Qt::PlainText);
    m_coverTipLabel->setObjectName(QStringLiteral("coverTipLabel"));
    m_coverTipLabel->setAccessibleName(QStringLiteral("如何更换封面？"));
    m_coverTipLabel->setFont(Fonts::system(12));
    m_coverTipLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_coverTipLabel->setStyleSheet(QStringLiteral("color: rgb(130, 137, 141);"));
    auto *tipTap = new TapRecognizer(m_coverTipLabel);
    connect(tipTap, &TapRecognizer::tapped, this, [self] {
        if (self)
            self->showCoverTipView();
    });

    // The grid.
    m_layout = new CollectionViewFlowLayout;
    // Four columns: 25 is the three gaps and the two side insets of 5 each. At width 375 each cell
    // is 87.5 square.
    const qreal side = (width - 25) / 4.0;
    m_layout->setItemSize(QSizeF(side, side));
    m_layout->setMinimumInteritemSpacing(5);
    m_layout->setMinimumLineSpacing(5);
    m_layout->setSectionInset(EdgeInsets{0, 5, 0, 5});
    // The same size referenceSizeForFooterInSection returns, for the hint footer.
    m_layout->setFooterReferenceSize(QSizeF(width, 114));
    m_collectionView = new ZBDragCellCollectionView(m_layout, root);
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    fillBackground(m_collectionView, LVColors::screenBackground);
    m_collectionView->registerClass<QORCollectionViewCell>(kCellIdentifier);
    m_collectionView->registerClass<QORTextContentReusableView>(CollectionElementKindSectionFooter, kFooterIdentifier);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);

    // The bottom button.
    m_bottomView = new QWidget(root);
    fillBackground(m_bottomView, LVColors::screenBackground);
    m_uploadImageBtn = new QPushButton(m_bottomView);
    m_uploadImageBtn->setObjectName(QStringLiteral("uploadImageBtn"));
    m_uploadImageBtn->setFont(Fonts::system(16));
    connect(m_uploadImageBtn, &QPushButton::clicked, this, [self] {
        if (!self)
            return;
        // One button, two jobs: in edit status it ends editing, otherwise it adds photos.
        if (self->m_status == 1)
            self->_exitEdttingStatus();
        else
            self->_uploadImage();
    });
    m_bottomView->raise();

    // The job is settled before the first status reloads the grid from the working list.
    _prepareJob();

    static_cast<ResizingView *>(root)->onResize = [self] {
        if (self)
            self->_layout();
    };
    _layout();
    setCollectionViewStatus(0);
}

void QOREditSelectedCloudPhotoController::_prepareJob()
{
    // Three jobs. No pid and no oid is a new own work (type 1). An oid is an order work (type 2),
    // whatever the pid. A pid alone is an existing work, loaded from the server, whose cover is
    // shown once it arrives; only the first two show the cover now.
    if (m_pid.isEmpty() && m_oid.isEmpty()) {
        setTitle(QStringLiteral("编辑照片"));
        dataStorage()->productionType = 1;
        _customCoverImageView();
    } else if (!m_oid.isEmpty()) {
        setTitle(QStringLiteral("编辑照片"));
        _customCoverImageView();
    }
    if (!m_oid.isEmpty()) {
        dataStorage()->productionType = 2;
        dataStorage()->oid = m_oid;
    } else if (!m_pid.isEmpty()) {
        _requestWork();
    }
}

void QOREditSelectedCloudPhotoController::_layout()
{
    QWidget *root = view();
    const int width = root->width();
    const int top = contentTop();
    const int cover = int(std::lround(coverHeight(width)));
    m_scrollView->setGeometry(0, top, width, cover);
    // As wide as its text, so that the hint points at the words.
    const int tipWidth = m_coverTipLabel->sizeHint().width();
    // The label's right edge stays 10 from the screen's right edge, in the row under the cover
    // window.
    m_coverTipLabel->setGeometry(width - 10 - tipWidth, top + cover, tipWidth, kTipRowHeight);
    const int gridTop = top + cover + kTipRowHeight;
    m_bottomView->setGeometry(0, root->height() - kBottomHeight, width, kBottomHeight);
    m_uploadImageBtn->setGeometry(15, 10, width - 30, kBottomHeight - 20);
    // The grid fills what is left above the bottom bar, never with a negative height.
    m_collectionView->setGeometry(0, gridTop, width, std::max(0, root->height() - kBottomHeight - gridTop));
}

// --- The cover ------------------------------------------------------------------------------------------------

void QOREditSelectedCloudPhotoController::_customCoverImageView()
{
    m_coverTipLabel->show();
    QORCloudPhotoCellModelPtr source;
    const auto storage = dataStorage();
    // The cover chosen earlier wins over the first photo. With neither, a null model places the
    // image view without a new picture.
    if (storage->coverImageInfo && storage->coverImageInfo->model)
        source = storage->coverImageInfo->model;
    else if (!workingList().isEmpty())
        source = workingList().first();
    _showCoverImage(source, false);
}

void QOREditSelectedCloudPhotoController::_updateCoverImageViewWithModel(const QORCloudPhotoCellModelPtr &model)
{
    // A cover picked by hand starts unpanned.
    _showCoverImage(model, true);
}

void QOREditSelectedCloudPhotoController::_showCoverImage(const QORCloudPhotoCellModelPtr &model, bool resetOffset)
{
    // Made now, so the delayed block always finds it.
    _coverImageView();
    HUD::show();
    QPointer<QOREditSelectedCloudPhotoController> self(this);
    // Delayed by coverDelay with the HUD shown; the QPointer makes the block do nothing once the
    // screen is gone.
    Dispatch::after(coverDelay, this, [self, model, resetOffset] {
        if (!self)
            return;
        if (!model) {
            self->_placeImageView(resetOffset);
            HUD::dismiss();
            return;
        }
        if (isServerPhoto(model)) {
            // A server photo is placed at once with the image view's current picture, and again
            // when its image arrives, so the frame follows the real size.
            qor_setImageWithSource(self->m_imageView, model, false, [self, resetOffset](const QImage &) {
                if (self)
                    self->_placeImageView(resetOffset);
            });
            self->_placeImageView(resetOffset);
        } else {
            // A library photo is shrunk to twice the screen's width before it is shown.
            self->m_imageView->setImage(
                LVImageCompress::compressImage(model->asset.fullScreenImage(), 2.0 * Screen::width()));
            self->_placeImageView(resetOffset);
        }
        HUD::dismiss();
    });
}

ImageView *QOREditSelectedCloudPhotoController::_coverImageView()
{
    if (!m_imageView) {
        m_imageView = new ImageView(m_scrollView->contentView());
        m_imageView->setObjectName(QStringLiteral("coverImageView"));
    }
    return m_imageView;
}

void QOREditSelectedCloudPhotoController::_placeImageView(bool resetOffset)
{
    if (!m_imageView || !m_scrollView)
        return;
    QSizeF imageSize;
    if (m_imageView->hasImage()) {
        const QImage image = m_imageView->image();
        // Measured in points: a 2000-pixel-wide image at device pixel ratio 2 counts as 1000 wide.
        imageSize = QSizeF(image.size()) / image.devicePixelRatio();
    }
    // A new picture starts at the scale the window had; the frame is that of scale 1.
    const qreal zoom = m_scrollView->zoomScale();
    const QSizeF size = imageViewSize(imageSize, Screen::width());
    // Scale 1 before the frame is set, so the geometry and content size are those of the unzoomed
    // image.
    m_scrollView->setZoomScale(1.0);
    fillBackground(m_imageView, LVColors::screenBackground);
    m_imageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_imageView->setGeometry(QRect(QPoint(0, 0), size.toSize()));
    m_imageView->show();
    m_scrollView->setContentSize(size);
    // Example: at zoom 2, a new picture of the same cover keeps zoom 2. A picked cover
    // (resetOffset) stays at 1 and scrolls back to the top-left.
    if (zoom != 1.0 && !resetOffset)
        m_scrollView->setZoomScale(zoom);
    if (resetOffset)
        m_scrollView->setContentOffset(QPointF(0, 0));
}

QWidget *QOREditSelectedCloudPhotoController::viewForZooming(ScrollView *scrollView)
{
    // Only the cover window zooms, and it zooms the cover image.
    return scrollView == m_scrollView ? m_imageView.data() : nullptr;
}

// --- The grid -------------------------------------------------------------------------------------------------

int QOREditSelectedCloudPhotoController::numberOfItemsInSection(CollectionView *, int)
{
    return int(workingList().size());
}

QVariant QOREditSelectedCloudPhotoController::keyForItemAtIndexPath(CollectionView *, IndexPath indexPath)
{
    return QORCloudPhotoCell::keyOf(workingList().value(indexPath.item()));
}

CollectionViewCell *QOREditSelectedCloudPhotoController::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                               IndexPath indexPath)
{
    CollectionViewCell *cell = collectionView->dequeueReusableCell(kCellIdentifier, indexPath);
    _configCollectionViewCell(cell, indexPath);
    return cell;
}

void QOREditSelectedCloudPhotoController::_configCollectionViewCell(CollectionViewCell *cell, IndexPath indexPath)
{
    QWidget *content = cell->contentView();
    // Image and badge are found by tag, so a reused cell gets them once and is only updated
    // afterwards.
    auto *image = qobject_cast<ImageView *>(ViewTags::viewWithTag(content, imageViewTag));
    if (!image) {
        image = new ImageView(content);
        ViewTags::setTag(image, imageViewTag);
        fillBackground(image, Qt::black);
        image->setContentMode(ImageView::ContentMode::AspectFill);
        // Presses go through to the grid: a tap chooses the cover, a long press starts a drag.
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    image->setGeometry(cell->rect());
    auto *badge = qobject_cast<QPushButton *>(ViewTags::viewWithTag(content, deleteBadgeTag));
    if (!badge) {
        badge = new QPushButton(Fonts::glyph(kDeleteGlyph), content);
        ViewTags::setTag(badge, deleteBadgeTag);
        badge->setAccessibleName(QStringLiteral("删除"));
        badge->setFont(Fonts::icon(20));
        badge->setGeometry(2, 2, 20, 20);
        badge->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; border-radius: 10px;"
                                            " color: rgb(246, 98, 72); padding: 0; }"));
        QPointer<QOREditSelectedCloudPhotoController> self(this);
        // The badge, not a row, is captured: _deleteItemAtIndexPath finds the badge's cell when it
        // is clicked, since the cell may since have been reused for another row.
        QPointer<QPushButton> guard(badge);
        connect(badge, &QPushButton::clicked, this, [self, guard] {
            if (self && guard)
                self->_deleteItemAtIndexPath(guard);
        });
    }
    // Badges show only in edit status; a cell configured while editing shows its badge too.
    badge->setVisible(m_status == 1);
    badge->raise();
    // The placeholder comes first, so a reused cell does not show its former photo until the row's
    // image is set.
    image->setImage(qor_thumbHolderImage());
    const QList<QORCloudPhotoCellModelPtr> list = workingList();
    if (indexPath.row >= 0 && indexPath.row < list.size())
        qor_setImageWithSource(image, list.at(indexPath.row), true);
    content->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (auto *photoCell = qobject_cast<QORCollectionViewCell *>(cell))
        photoCell->setRow(indexPath.row);
    cell->setAccessibleName(QStringLiteral("照片 %1").arg(indexPath.row + 1));
}

CollectionReusableView *QOREditSelectedCloudPhotoController::viewForSupplementaryElementOfKind(
    CollectionView *collectionView, const QString &kind, IndexPath indexPath)
{
    QORTextContentReusableView *footer = QORTextContentReusableView::dequeueHintFooter(
        collectionView, kind, kFooterIdentifier, indexPath, QStringLiteral("点击更换封面，长按拖动排序"));
    ViewTags::setTag(footer, footerTag);
    return footer;
}

QSizeF QOREditSelectedCloudPhotoController::referenceSizeForFooterInSection(CollectionView *, CollectionViewLayout *,
                                                                           int)
{
    return QSizeF(Screen::width(), 114);
}

void QOREditSelectedCloudPhotoController::didSelectItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath)
{
    // A row outside the list does nothing. Otherwise the cover area shows the tapped photo, panned
    // back to the start, and the index follows.
    const QORCloudPhotoCellModelPtr chosen = _markCoverTapped(collectionView, indexPath);
    if (!chosen)
        return;
    _updateCoverImageViewWithModel(chosen);
    m_selectedCoverIndex = indexPath.row;
}

QORCloudPhotoCellModelPtr QOREditSelectedCloudPhotoController::_markCoverTapped(CollectionView *collectionView,
                                                                                IndexPath indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, false);
    const QList<QORCloudPhotoCellModelPtr> list = workingList();
    if (indexPath.row < 0 || indexPath.row >= list.size())
        return nullptr;
    // Exactly one photo of the list ends up flagged as the cover.
    for (const QORCloudPhotoCellModelPtr &photo : list)
        photo->useAsCoverImageModel = false;
    list.at(indexPath.row)->useAsCoverImageModel = true;
    return list.at(indexPath.row);
}

std::optional<QVariantList>
QOREditSelectedCloudPhotoController::dataSourceArrayOfCollectionView(ZBDragCellCollectionView *)
{
    // The drag grid works on this copy and hands back the new order through
    // dragCellCollectionViewNewDataArrayAfterMove.
    QVariantList out;
    for (const QORCloudPhotoCellModelPtr &photo : workingList())
        out.append(QVariant::fromValue(photo));
    return out;
}

void QOREditSelectedCloudPhotoController::dragCellCollectionViewNewDataArrayAfterMove(ZBDragCellCollectionView *,
                                                                                     const QVariantList &newDataArray)
{
    const QList<QORCloudPhotoCellModelPtr> before = workingList();
    // The cover photo is noted before the move, so its new position can be found after it.
    const QORCloudPhotoCellModelPtr cover = before.value(m_selectedCoverIndex);
    QList<QORCloudPhotoCellModelPtr> list;
    for (const QVariant &value : newDataArray)
        if (auto photo = value.value<QORCloudPhotoCellModelPtr>())
            list.append(photo);
    // An order that lost an element (a value that was not a photo) is ignored, leaving the list as
    // it was.
    if (list.size() != before.size())
        return;
    if (m_modelsSet)
        m_models = list;
    // The storage always takes the new order, even when the working list is m_models. Example:
    // with the cover at index 0 moved to place 3, the index becomes 3; a cover not found gives 0.
    dataStorage()->contentImages = list;
    // The cover index follows the cover photo to its new place.
    if (cover)
        m_selectedCoverIndex = std::max<qsizetype>(0, list.indexOf(cover));
}

void QOREditSelectedCloudPhotoController::longpressGesturenBegan()
{
    // A long press on the grid enters edit status, which shows the delete badges.
    setCollectionViewStatus(1);
}

// --- Status ---------------------------------------------------------------------------------------------------

void QOREditSelectedCloudPhotoController::setCollectionViewStatus(int status)
{
    // Any value other than 1 means normal status. The confirm button is set here and again by the
    // status handlers, where edit status turns it off.
    m_status = status == 1 ? 1 : 0;
    _enableRightNavigationItem(!workingList().isEmpty());
    if (m_status == 0)
        _getIntoNormalStatus();
    else
        _getIntoEditStatus();
}

void QOREditSelectedCloudPhotoController::_enableRightNavigationItem(bool enabled)
{
    if (!m_confirmButton)
        return;
    m_confirmButton->setEnabled(enabled);
    const QColor colour = enabled ? LVColors::brand : kLightGray;
    m_confirmButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent;"
                                                  " padding-right: 20px; }")
                                       .arg(colour.name()));
}

void QOREditSelectedCloudPhotoController::_getIntoNormalStatus()
{
    LVPhotoGridEditing::styleAddButton(m_uploadImageBtn, false);
    _enableRightNavigationItem(!workingList().isEmpty());
    // Reloading configures every cell again with status 0, which hides the badges.
    m_collectionView->reloadData();
}

void QOREditSelectedCloudPhotoController::_getIntoEditStatus()
{
    LVPhotoGridEditing::styleAddButton(m_uploadImageBtn, true);
    _enableRightNavigationItem(false);
    // Only visible cells are touched here; cells configured later read m_status and show their
    // badges themselves.
    for (CollectionViewCell *cell : m_collectionView->visibleCells())
        if (QWidget *badge = ViewTags::viewWithTag(cell->contentView(), deleteBadgeTag))
            badge->show();
}

void QOREditSelectedCloudPhotoController::_exitEdttingStatus()
{
    // The saving button turns into the adding one under the pointer: a double click saves and adds nothing.
    ScreenChanges::holdSecondClick();
    setCollectionViewStatus(0);
}

// --- Deleting and adding ----------------------------------------------------------------------------------------

void QOREditSelectedCloudPhotoController::_deleteItemAtIndexPath(QPushButton *badge)
{
    // No deleting while a cell is being dragged.
    if (m_collectionView->isMoveing())
        return;
    QList<QORCloudPhotoCellModelPtr> list = workingList();
    // The last photo cannot be deleted: a list of one shows tooFewPhotosMessage.
    if (list.size() < 2) {
        HUD::showInfo(tooFewPhotosMessage());
        return;
    }
    // The badge's parent is the cell's content view, whose parent is the cell.
    auto *cell = qobject_cast<QORCollectionViewCell *>(badge->parentWidget() ? badge->parentWidget()->parentWidget()
                                                                                : nullptr);
    if (!cell)
        return;
    // The grid knows where the cell stands now: a drag moves cells without configuring them again, so the row
    // they were configured with may name another photo.
    const std::optional<IndexPath> path = m_collectionView->indexPathForCell(cell);
    const qint64 row = path ? path->row : cell->row();
    if (row < 0 || row >= list.size())
        return;
    // A deleted photo loses its cover flag, so it is not taken for the cover later.
    list.at(row)->useAsCoverImageModel = false;
    list.removeAt(row);
    _setWorkingList(list);
    // _setWorkingList left the storage alone when models are set, so it is brought in step here.
    if (m_modelsSet)
        dataStorage()->contentImages = list;
    _didRemovePhotoAt(row);
    // With the cover at index 3: deleting row 1 moves it to 2, deleting row 3 sets it to 0, and
    // deleting row 5 leaves it at 3.
    m_collectionView->reloadData();
    // The cover area keeps its picture; only the index follows (no cover chosen stays so).
    if (row == m_selectedCoverIndex)
        m_selectedCoverIndex = 0;
    else if (row < m_selectedCoverIndex)
        m_selectedCoverIndex = std::max<qint64>(0, m_selectedCoverIndex - 1);
}

void QOREditSelectedCloudPhotoController::_presentLibraryPicker(int maximum)
{
    auto *picker = KaPhotoPickerViewController::libraryPicker(maximum);
    picker->setDelegate(static_cast<KaPhotoPickerProtocol *>(this));
    presentViewController(new TKNavigationController(picker), true);
}

void QOREditSelectedCloudPhotoController::_uploadImage()
{
    QPointer<QOREditSelectedCloudPhotoController> self(this);
    // Without an order, photos come from the library, at most 10 per pick. With one, they come
    // from the order's photos and are appended when chosen.
    if (m_oid.isEmpty()) {
        _presentLibraryPicker(10);
        return;
    }
    auto *orderPicker = new QORSelectOrderViewController;
    orderPicker->setOid(m_oid);
    orderPicker->selectedImageItemsUrlString = [self](const QList<QORCloudPhotoCellModelPtr> &photos) {
        if (!self)
            return;
        self->_append(photos);
    };
    presentViewController(orderPicker, true);
}

void QOREditSelectedCloudPhotoController::_append(const QList<QORCloudPhotoCellModelPtr> &photos)
{
    // New photos go to the end; the confirm button turns on only outside edit status.
    QList<QORCloudPhotoCellModelPtr> list = workingList();
    for (const QORCloudPhotoCellModelPtr &photo : photos)
        if (photo)
            list.append(photo);
    _setWorkingList(list);
    m_collectionView->reloadData();
    _enableRightNavigationItem(!list.isEmpty() && m_status == 0);
}

void QOREditSelectedCloudPhotoController::photoPickerDidSelectAssets(KaPhotoPickerViewController *picker,
                                                                     const QList<PhotoAsset> &)
{
    // The picked photos are read from the picker, not from the asset list the call passes.
    const QList<QORCloudPhotoCellModelPtr> picked = KaPhotoPickerViewController::selectedPhotosOf(picker);
    if (picked.isEmpty()) {
        // Nothing picked: the picker stays open.
        _enableRightNavigationItem(!workingList().isEmpty() && m_status == 0);
        return;
    }
    _append(picked);
    dismissViewController(true);
}

// --- Confirming -----------------------------------------------------------------------------------------------

std::optional<CoverImageInfo> QOREditSelectedCloudPhotoController::_cutCover() const
{
    // Maps the window's visible part onto the image in pixels: the content offset and the window
    // size, as shares of the content size, scaled to the image. Example: a 1000 x 2000 image at
    // ratio 1 shown at 375 x 750, scrolled down 100, in a window 300 high, gives x 0, y 266.67, w
    // 1000, h 800.
    if (!m_imageView || !m_imageView->hasImage())
        return std::nullopt;
    const QImage image = m_imageView->image();
    const qreal scale = image.devicePixelRatio();
    const QSizeF imagePoints = QSizeF(image.size()) / scale;
    const QSizeF content = m_scrollView->contentSize();
    if (content.width() <= 0 || content.height() <= 0)
        return std::nullopt;
    const QPointF offset = m_scrollView->contentOffset();
    const QSizeF bounds = m_scrollView->size();
    const qreal x = offset.x() / content.width() * imagePoints.width() * scale;
    const qreal y = offset.y() / content.height() * imagePoints.height() * scale;
    const qreal w = bounds.width() / content.width() * imagePoints.width() * scale;
    const qreal h = bounds.height() / content.height() * imagePoints.height() * scale;
    CoverImageInfo info;
    // The origin is kept as "{x, y}" text and the side lengths as "%f" text; only the cut image is
    // rounded to whole pixels.
    info.point = QStringLiteral("{%1, %2}").arg(x).arg(y);
    info.width = QString::asprintf("%f", w);
    info.height = QString::asprintf("%f", h);
    info.image = LVGlobalHelper::getImageWithOriginalImage(
        image, QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(w)), int(std::lround(h))));
    return info;
}

bool QOREditSelectedCloudPhotoController::_generateCoverImageInfo()
{
    std::optional<CoverImageInfo> info = _cutCover();
    if (!info)
        return false;
    // The model is the photo at the cover index; an index past the end gives a null model.
    info->model = workingList().value(m_selectedCoverIndex);
    dataStorage()->coverImageInfo = *info;
    return true;
}

void QOREditSelectedCloudPhotoController::_nextStep()
{
    _pushToNextStepWithAnimation(true);
}

void QOREditSelectedCloudPhotoController::_pushToNextStepWithAnimation(bool animated)
{
    // A second confirm while sizes are fetched or the form is waiting is ignored.
    if (m_pushing)
        return;
    // Without a picture in the cover window nothing is pushed.
    if (!_generateCoverImageInfo()) {
        HUD::showInfo(QStringLiteral("请选择封面照片"));
        return;
    }
    const auto storage = dataStorage();
    // The storage takes the working list, so the form sees the arranged order.
    if (m_modelsSet)
        storage->contentImages = m_models;
    // The form comes once its photos are ready: what is typed from the choice on is for the form, never for this
    // screen.
    auto preparing = ScreenChanges::prepare(view());
    // Sizes are fetched only when the first photo is on the server. Each library photo among them
    // gets 0 x 0, as it has no URL to ask.
    if (!storage->contentImages.isEmpty() && isServerPhoto(storage->contentImages.first())) {
        m_pushing = true;
        HUD::show();
        QVariantList photos;
        for (const QORCloudPhotoCellModelPtr &photo : storage->contentImages)
            photos.append(QVariant::fromValue(photo));
        QPointer<QOREditSelectedCloudPhotoController> self(this);
        // The storage is captured, so the sizes land in it even when the screen is gone; the
        // preparation ends either way.
        QORCreateProStorage::getImagesSizeWithImageArr(photos, [self, storage, animated, preparing](QList<QSizeF> sizes) {
            HUD::dismiss();
            storage->imageCellHeight = sizes;
            if (!self) {
                preparing->end();
                return;
            }
            self->m_pushing = false;
            self->_pushActions(animated, preparing);
        });
        return;
    }
    _pushActions(animated, std::move(preparing));
}

void QOREditSelectedCloudPhotoController::_pushActions(bool animated,
                                                       std::shared_ptr<ScreenChanges::Preparation> preparing)
{
    ViewController *form = Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proEditCreatePro"));
    if (!form) {
        preparing->end();
        return;
    }
    const auto storage = dataStorage();
    // The form gets this same storage object, so its changes are made to this screen's model.
    form->setProperty("dataStorage", QVariant::fromValue(storage));
    if (!m_oid.isEmpty())
        form->setProperty("oid", m_oid);
    // Set again while the push waits coverDelay, blocking another confirm.
    m_pushing = true;
    HUD::show();
    QPointer<ViewController> guardForm(form);
    QPointer<QOREditSelectedCloudPhotoController> self(this);
    Dispatch::after(coverDelay, this, [self, guardForm, storage, animated, preparing] {
        if (!self) {
            preparing->end();
            return;
        }
        self->m_pushing = false;
        // Display images are made before the form opens.
        cacheDisplayImages(*storage);
        HUD::dismiss();
        // Without a navigation controller the form is deleted instead of pushed.
        if (guardForm && self->navigationController())
            self->navigationController()->pushViewController(guardForm, animated);
        else if (guardForm)
            guardForm->deleteLater();
        preparing->end();
    });
}

void QOREditSelectedCloudPhotoController::cacheDisplayImages(QORCreateProStorage &storage)
{
    const int width = Screen::width();
    for (const QORCloudPhotoCellModelPtr &photo : storage.contentImages) {
        // Null photos and photos that already have a cached image and a positive height are
        // skipped.
        if (!photo || (!photo->assetCacheImage.isNull() && photo->assetCacheImageHeight > 0))
            continue;
        // Decoded once: a photo that has its display image keeps it when the form is opened again.
        if (!photo->asset.isNull())
            photo->assetCacheImage = LVImageCompress::compressImage(photo->asset.fullScreenImage(), 2.0 * width);
        // The height comes from the asset's pixel size at screen width; a size with a zero side
        // gives 280.
        photo->assetCacheImageHeight = cellHeightWithSize(QSizeF(photo->asset.pixelSize()), width);
    }
}

// --- Leaving --------------------------------------------------------------------------------------------------

void QOREditSelectedCloudPhotoController::_pop()
{
    confirmLeavingWork(this);
}

// Asks before leaving. On "确认" it goes back to the productions-manage screen when that stands
// second in the stack, otherwise to the root. Any other answer, or a screen already gone, leaves
// everything as it is.
void QOREditSelectedCloudPhotoController::confirmLeavingWork(ViewController *screen)
{
    QPointer<ViewController> self(screen);
    LVGlobalHelper::presentAlertControllerWithTitle(QString(), QStringLiteral("退出此次编辑？"),
                                                    {QStringLiteral("取消"), QStringLiteral("确认")},
                                                    [self](const QString &title) {
        if (!self || title != QStringLiteral("确认"))
            return;
        NavigationController *navigation = self->navigationController();
        if (!navigation)
            return;
        const QList<ViewController *> stack = navigation->viewControllers();
        if (stack.size() > 1
            && QLatin1String(stack.at(1)->metaObject()->className()) == QLatin1String("QORProductionsManageController"))
            navigation->popToViewController(stack.at(1), true);
        else
            navigation->popToRootViewController(true);
    });
}

// --- The cover hint -------------------------------------------------------------------------------------------

void QOREditSelectedCloudPhotoController::showCoverTipView()
{
    // Tapping the hint label while the bubble shows closes it; otherwise the bubble is shown with
    // a fresh mask.
    if (m_coverTip && m_coverTip->isVisible()) {
        m_coverTip->hide();
        return;
    }
    if (!m_coverTip) {
        // Made once and reused. It does not close on outside taps, which the mask handles.
        m_coverTip = new TipBubble(this);
        m_coverTip->setDismissOnTap(true);
        m_coverTip->setDismissOnTapOutside(false);
        m_coverTip->setEdgeMargin(5);
        m_coverTip->setOffset(2);
        m_coverTip->setEdgeInsets(QMargins(2, 0, 2, 0));
        m_coverTip->setBubbleColor(Qt::white);
        m_coverTip->setTextColor(QColor::fromRgbF(0.129, 0.129, 0.129));
        m_coverTip->setFont(Fonts::system(14));
        m_coverTip->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    QWidget *window = view()->window();
    // A clear mask over the whole window catches the tap that closes the bubble.
    auto *mask = new ClearMask(window);
    ViewTags::setTag(mask, coverMaskTag);
    mask->setAttribute(Qt::WA_NoSystemBackground);
    mask->setGeometry(window->rect());
    QPointer<QOREditSelectedCloudPhotoController> self(this);
    QPointer<QWidget> guard(mask);
    mask->onTap = [self, guard] {
        if (self && self->m_coverTip && self->m_coverTip->isVisible())
            self->m_coverTip->hide();
        // The mask removes itself after closing the bubble.
        if (guard) {
            guard->hide();
            guard->deleteLater();
        }
    };
    mask->show();
    mask->raise();
    // Over the window, which this screen does not own: the mask goes with the screen, whatever takes it away. A tap
    // anywhere closes it and it has no control of its own, so it leaves the screen under it to a screen reader,
    // which could not close it otherwise.
    LVGlobalHelper::keepWithScreen(mask, this);
    KeyLayers::Keys keys;
    // The cancel key acts as a tap on the mask.
    keys.cancel = [mask = QPointer<ClearMask>(mask)] {
        if (mask && mask->onTap)
            mask->onTap();
    };
    KeyLayers::holdWhileShown(mask, std::move(keys));
    // An earlier mask is removed, so at most one stays.
    if (m_coverMask)
        m_coverMask->hide();
    delete m_coverMask;
    m_coverMask = mask;
    m_coverTip->showText(QStringLiteral("点击下方的缩略图可更换封面"), m_coverTipLabel, TipBubble::Direction::Left, 100);
}

// --- Loading a work ---------------------------------------------------------------------------------------------

void QOREditSelectedCloudPhotoController::_requestWork()
{
    HUD::show();
    QPointer<QOREditSelectedCloudPhotoController> self(this);
    // Loads the work by pid. The HUD is dismissed on every outcome; on success the storage is
    // filled and the screen shows the work.
    QORHTTPSessionManager::defaultManager()->requestProductionDetailsWithPid(
        QJsonValue(m_pid),
        [self](const QJsonValue &reply) {
            HUD::dismiss();
            if (!self)
                return;
            const QJsonObject envelope = reply.toObject();
            // A refused request shows the server's "datas" when it is a text, and the screen stays
            // empty.
            if (envelope.value(QStringLiteral("status")).toString() != QLatin1String("success")) {
                const QJsonValue datas = envelope.value(QStringLiteral("datas"));
                HUD::showInfo(datas.isString() ? datas.toString() : QStringLiteral("数据加载失败"));
                return;
            }
            const QJsonArray found = envelope.value(QStringLiteral("datas")).toArray();
            if (found.isEmpty()) {
                // A work that is gone: nothing to arrange.
                HUD::showInfo(QStringLiteral("数据加载失败"));
                return;
            }
            const QJsonObject work = found.at(0).toObject();
            const auto storage = self->dataStorage();
            // Numbers may come as text and texts as numbers; textOf and integerOf read either.
            storage->backgroundMusicId = integerOf(work.value(QStringLiteral("bg_music_id")));
            storage->backgroundMusicUrl = textOf(work.value(QStringLiteral("bg_music_url")));
            storage->productionTitle = textOf(work.value(QStringLiteral("title")));
            const QString coverUrl = textOf(work.value(QStringLiteral("cover_url")));
            CoverImageInfo cover;
            // An existing work's cover has only its URL; no cut image exists yet.
            cover.imageUrl = coverUrl;
            storage->coverImageInfo = cover;
            // Keeps the part before the first 'T'; a value without 'T' stays whole.
            storage->createTime = textOf(work.value(QStringLiteral("createdAt"))).section(QLatin1Char('T'), 0, 0);
            // Written as integer text: 1 gives "1", and a missing field gives "0".
            storage->userSetCategory = QString::asprintf("%ld", long(integerOf(work.value(QStringLiteral("user_set_category")))));
            storage->productionType = 3;
            QList<QORCloudPhotoCellModelPtr> photos;
            // A text item sets the description, and the last one wins. Every other item becomes a
            // server photo from its "url".
            for (const QJsonValue &item : work.value(QStringLiteral("content")).toArray()) {
                const QJsonObject entry = item.toObject();
                if (entry.value(QStringLiteral("type")).toString() == QLatin1String("text"))
                    storage->descriptionText = textOf(entry.value(QStringLiteral("content")));
                else
                    photos.append(QORCloudPhotoCellModel::initWithImageURLString(textOf(entry.value(QStringLiteral("url"))), false));
            }
            // The cover URL is added as the last photo, so the list has at least one element for
            // the cover area below.
            photos.append(QORCloudPhotoCellModel::initWithImageURLString(coverUrl, false));
            storage->contentImages = photos;
            // From here the working list is m_models; the storage holds the same list.
            self->setModels(photos);
            // The work stays here for arranging: the first photo in the cover area, the grid with every photo.
            self->setTitle(QStringLiteral("编辑照片"));
            self->_showCoverImage(photos.first(), true);
            self->setCollectionViewStatus(0);
        },
        [self](const HTTPError &) {
            // A network failure shows its message even when the screen is gone.
            HUD::dismiss();
            HUD::showInfo(QStringLiteral("网络不给力"));
        });
}
