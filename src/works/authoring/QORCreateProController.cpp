/*
 * Drives the screen where a work is created or edited: a table with one section per chosen photo
 * under a header for title and description, and a three-part tool bar for music, play settings and
 * photo changes. Its state lives in a shared QORCreateProStorage (m_dataStorage), and
 * m_selectedImageArray is the photo list the table shows; the image editor hands back a changed
 * storage that replaces both. The next button checks the title, description and music. For a new
 * work it then pushes the authority screen; for an edited work (productionType 3) it uploads any
 * new cover and sends the modification request. m_saving keeps a second save from starting while
 * one is under way.
 */
#include "works/authoring/QORCreateProController.h"

#include "api/LVImageCompress.h"
#include "api/QORHTTPSessionManager.h"
#include "frame/LVGlobalHelper.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/imageview.h"
#include "platform/notificationcenter.h"
#include "platform/resizingview.h"
#include "platform/storyboard.h"
#include "platform/tableview.h"
#include "platform/taprecognizer.h"
#include "platform/textfield.h"
#include "platform/window.h"
#include "works/authoring/ImageView+SelectSource.h"
#include "works/authoring/QOREditSelectedCloudPhotoController.h"
#include "works/authoring/QORModifyProImageController.h"
#include "works/authoring/QORProEditAuthorityController.h"
#include "works/authoring/QORProSelectTextDesController.h"
#include "works/authoring/QORSelectedAlertView.h"
#include "works/playback/LVPlayingViewController.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

LUMVANE_REGISTER_SCENE("ProductionsManage", "proEditCreatePro", QORCreateProController);

namespace {

constexpr char32_t kWorkBackGlyph = 0xE994;
constexpr char32_t kMusicGlyph = 0xE98C;
constexpr char32_t kPlayGlyph = 0xE98A;
constexpr char32_t kPhotosGlyph = 0xE98B;
const QString kCellIdentifier = QStringLiteral("CreateProTabelViewCell");
// Property name for a per-image-view counter that tells a late asset load whether its view still
// belongs to the same request.
const QString kLoadingToken = QStringLiteral("lvPhotoToken");

bool isEditedWork(const QORCreateProStorage::Ptr &storage)
{
    // Only productionType 3 counts as editing an existing work; every other value is treated as a
    // new work.
    return storage && storage->productionType == 3;
}

} // namespace

QORCreateProController::QORCreateProController(QObject *parent)
    : LVViewController(parent)
{
    // Leaving goes through the question of the back button only.
    setLeavesOnlyThroughBackButton(true);
}

QORCreateProController::~QORCreateProController() = default;

void QORCreateProController::setDataStorage(const QORCreateProStorage::Ptr &storage)
{
    // Must be set before the view loads; otherwise viewDidLoad falls back to the default storage.
    m_dataStorage = storage;
}

// Keeps the photo's aspect at the given width, and a missing or invalid size gives 280. Example: a
// 1000×750 photo at width 375 gives 375 × 750 / 1000 = 281.25.
qreal QORCreateProController::rowHeight(const QSizeF &pixelSize, qreal width)
{
    // Infinity and NaN are no sizes either: the sizes come from the image host's lookup and the work's content.
    if (!(pixelSize.width() > 0) || !(pixelSize.height() > 0) || !std::isfinite(pixelSize.width())
        || !std::isfinite(pixelSize.height()))
        return 280;
    // Held to what a row can show, so that an absurd ratio (1:100000, 1e300) neither overflows the row's height nor
    // makes a photo hundreds of screens long.
    return std::clamp(width * pixelSize.height() / pixelSize.width(), qreal(1),
                      qMax(qreal(1), tallestPhotoScreens * width));
}

QSizeF QORCreateProController::photoPixelSize(const QORCreateProStorage &work, qsizetype index)
{
    // A list of sizes shorter than the photos (library photos added later have none) is never read past its end.
    if (index >= 0 && index < work.imageCellHeight.size())
        return work.imageCellHeight.at(index);
    // Past the stored sizes, a library photo answers its asset's pixel size. A server photo
    // without a stored size, or an index past the photos, gets 0×0, which rowHeight turns into
    // 280.
    const QORCloudPhotoCellModelPtr photo = work.contentImages.value(index);
    if (photo && !photo->asset.isNull())
        return QSizeF(photo->asset.pixelSize());
    return QSizeF(0, 0);
}

bool QORCreateProController::isOrderId(const QString &oid)
{
    bool ok = false;
    // Example: " 42" counts as an order id, while "0", "-3", "abc" and an empty id do not; this
    // alone picks the modify endpoint.
    const qint64 value = oid.trimmed().toLongLong(&ok);
    return ok && value >= 1;
}

// --- Building -------------------------------------------------------------------------------------------------

void QORCreateProController::loadView()
{
    // ResizingView reports its own resizes, which drive _layout.
    auto *root = new ResizingView;
    root->resize(Screen::size());
    setView(root);
}

void QORCreateProController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    if (!m_dataStorage)
        m_dataStorage = QORCreateProStorage::defaultStorage();
    // The table reads this list, and it is refreshed only when the editor hands back a storage.
    m_selectedImageArray = m_dataStorage->contentImages;
    const bool edited = isEditedWork(m_dataStorage);
    setTitle(edited ? QStringLiteral("编辑作品") : QStringLiteral("新建作品"));

    QPointer<QORCreateProController> self(this);
    // The back button goes through _pop rather than popping directly.
    m_backButton = makeBackButton(15, [self] {
        if (self)
            self->_pop();
    });
    if (edited) {
        m_backButton->setText(QStringLiteral("  取消"));
        m_backButton->setFont(Fonts::system(15));
        m_backButton->setFixedSize(70, 44);
        m_backButton->setAccessibleName(QStringLiteral("取消"));
    } else {
        m_backButton->setText(QStringLiteral(" ") + Fonts::glyph(kWorkBackGlyph));
    }
    navigationItem()->setLeftBarButtonItem(new BarButtonItem(m_backButton));

    m_nextButton = new QPushButton(edited ? QStringLiteral("完成") : QStringLiteral("下一步"));
    m_nextButton->setObjectName(QStringLiteral("nextButton"));
    m_nextButton->setAccessibleName(m_nextButton->text());
    m_nextButton->setFont(Fonts::system(15));
    m_nextButton->setFlat(true);
    m_nextButton->setFixedSize(70, 44);
    m_nextButton->setStyleSheet(QStringLiteral("QPushButton { color: rgb(246, 98, 72); border: none;"
                                               " background: transparent; }"));
    connect(m_nextButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->_nextStep();
    });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(m_nextButton));

    QWidget *root = view();
    const int width = Screen::width();
    m_tableView = new TableView(TableView::Style::Plain, root);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setBackgroundColor(LVColors::screenBackground);
    // Example: width 320 gives a 210-point default row; per-row heights come from
    // heightForRowAtIndexPath.
    m_tableView->setEstimatedRowHeight(width * 0.65625);
    m_tableView->setRowHeight(width * 0.65625);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->registerCellClass<TableViewCell>(kCellIdentifier);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_headerView = new QORCreateProHeaderView;
    m_headerView->setDelegate(this);
    m_headerView->setDataStorage(m_dataStorage);
    m_tableView->setTableHeaderView(m_headerView);

    // The tool bar: one tap recogniser decides by thirds which tool was meant.
    m_bottomView = new QWidget(root);
    m_bottomView->setObjectName(QStringLiteral("toolBar"));
    fillBackground(m_bottomView, Qt::white);
    // Each label shows an icon-font glyph followed by its words, and the accessible name holds
    // only the words.
    const auto makeLabel = [this](char32_t glyph, const QString &words) {
        auto *label = new QLabel(m_bottomView);
        label->setTextFormat(Qt::RichText);
        label->setText(QStringLiteral("<span style=\"font-family: icomoon;\">%1</span> %2")
                           .arg(Fonts::glyph(glyph), words));
        label->setAccessibleName(words);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Fonts::system(14));
        label->setStyleSheet(QStringLiteral("color: rgb(100, 100, 100);"));
        return label;
    };
    m_backgroundMusicLabel = makeLabel(kMusicGlyph, QStringLiteral("选择音乐"));
    m_playModelLabel = makeLabel(kPlayGlyph, QStringLiteral("放映设置"));
    m_imageSortedLabel = makeLabel(kPhotosGlyph, QStringLiteral("修改图片"));
    // The labels pass taps through, so the single recogniser on the bar gets them all.
    for (QLabel *label : {m_backgroundMusicLabel.data(), m_playModelLabel.data(), m_imageSortedLabel.data()})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *tap = new TapRecognizer(m_bottomView);
    connect(tap, &TapRecognizer::tapped, this, [self, tap] {
        if (self)
            self->_toolBarTapped(tap->location().x());
    });

    // Lays out again on every resize of the root; the call below covers the first size.
    static_cast<ResizingView *>(root)->onResize = [self] {
        if (self)
            self->_layout();
    };
    _layout();
}

void QORCreateProController::_layout()
{
    QWidget *root = view();
    const int width = root->width();
    const int height = root->height();
    m_bottomView->setGeometry(0, height - toolBarHeight, width, toolBarHeight);
    // Three equal parts with two one-point gaps. Example: width 320 gives thirds of 106 at x 0,
    // 107 and 214.
    const qreal third = (width - 2) / 3.0;
    const QList<QLabel *> labels{m_backgroundMusicLabel, m_playModelLabel, m_imageSortedLabel};
    for (int i = 0; i < labels.size(); ++i)
        labels.at(i)->setGeometry(int(std::lround(i * (third + 1))), 0, int(std::lround(third)), toolBarHeight);
    // The table stops above the tool bar so the tool bar does not cover its last photo.
    m_tableView->setGeometry(0, 0, width, height - toolBarHeight);
}

// --- The strip ------------------------------------------------------------------------------------------------

int QORCreateProController::numberOfSectionsInTableView(TableView *)
{
    // One section per photo with one row each, so a section number is a photo's index.
    return int(m_selectedImageArray.size());
}

int QORCreateProController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

qreal QORCreateProController::heightForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Without a storage, every row gets the fallback height.
    if (!m_dataStorage)
        return 280;
    return rowHeight(photoPixelSize(*m_dataStorage, indexPath.section), Screen::width());
}

// Estimates are the exact heights, computed the same way.
qreal QORCreateProController::estimatedHeightForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    return heightForRowAtIndexPath(tableView, indexPath);
}

qreal QORCreateProController::heightForHeaderInSection(TableView *, int)
{
    return 0.1;
}

qreal QORCreateProController::heightForFooterInSection(TableView *, int)
{
    // The 3-point footer is the gap between consecutive photos.
    return 3.0;
}

TableViewCell *QORCreateProController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(kCellIdentifier, indexPath);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(LVColors::screenBackground);
    QWidget *content = cell->contentView();
    // A reused cell keeps its image view and finds it again by tag, so each cell creates one only
    // once.
    auto *image = qobject_cast<ImageView *>(ViewTags::viewWithTag(content, imageViewTag));
    if (!image) {
        image = new ImageView(content);
        ViewTags::setTag(image, imageViewTag);
        image->setContentMode(ImageView::ContentMode::AspectFill);
        fillBackground(image, LVColors::screenBackground);
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Resized on every use, because a reused cell may have held a photo of another height.
    image->setGeometry(0, 0, tableView->width(), int(std::lround(heightForRowAtIndexPath(tableView, indexPath))));
    // Cleared first so a slow load never leaves the previous photo showing.
    image->setImage(QImage());
    const QORCloudPhotoCellModelPtr photo = m_selectedImageArray.value(indexPath.section);
    // A late library image must not land in a cell that shows another photo by then.
    const quint64 token = image->property(kLoadingToken.toUtf8()).toULongLong() + 1;
    image->setProperty(kLoadingToken.toUtf8(), token);
    if (photo) {
        // Sources in order: the cached display image, then the server URL, then an asynchronous
        // load of the library asset.
        if (!photo->assetCacheImage.isNull()) {
            image->setImage(photo->assetCacheImage);
        } else if (!photo->imageURLString.isEmpty()) {
            qor_setImageWithSource(image, photo, false);
        } else if (!photo->asset.isNull()) {
            QPointer<ImageView> guard(image);
            // The token captured here is compared when the image arrives; a later
            // cellForRowAtIndexPath on the same view has bumped it, so the stale image is dropped.
            LVImageCompress::getImageForAsset(photo->asset, [guard, token](const QImage &loaded) {
                if (guard && guard->property(kLoadingToken.toUtf8()).toULongLong() == token)
                    guard->setImage(loaded);
            });
        }
    }
    // Accessible names number the photos from 1.
    cell->setAccessibleName(QStringLiteral("照片 %1").arg(indexPath.section + 1));
    return cell;
}

void QORCreateProController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Tapping a photo only ends editing in the header's fields.
    endEditing(view());
}

// --- The header -----------------------------------------------------------------------------------------------

void QORCreateProController::textViewWillBeginEditing()
{
    m_tableView->reloadData();
}

void QORCreateProController::textViewWillChangeHeight(qreal)
{
    m_tableView->reloadData();
}

void QORCreateProController::textViewDidChangeHeight(qreal)
{
    m_tableView->reloadData();
}

void QORCreateProController::selectedTextDescritionButtonClicked()
{
    auto *chooser = qobject_cast<QORProSelectTextDesController *>(
        Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("editProSelectDescription")));
    // Returns quietly when the storyboard does not give the expected controller type.
    if (!chooser)
        return;
    QPointer<QORCreateProController> self(this);
    chooser->didSelectedTextContent = [self](const QString &text, qint64 templateId) {
        if (!self || !self->m_dataStorage)
            return;
        // A null text leaves the description unchanged, but the template id is still stored.
        if (!text.isNull()) {
            self->m_headerView->setDescriptionText(text);
            self->m_dataStorage->descriptionText = text;
        }
        self->m_dataStorage->text_temp_id = templateId;
    };
    presentViewController(chooser, true);
}

// --- The tools ------------------------------------------------------------------------------------------------

void QORCreateProController::_toolBarTapped(qreal x)
{
    // Uses the screen width to split the bar into thirds. Example: at width 320 a tap at x 50
    // picks music, at 150 play settings, and at 250 the images.
    const qreal third = (Screen::width() - 2) / 3.0;
    if (x < third)
        _selectMusic();
    else if (x > third && x < 2 * third)
        _showPlaySettings();
    else
        _modifyImages();
}

void QORCreateProController::_selectMusic()
{
    ViewController *picker =
        Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proEditSelectMusic"));
    if (!picker)
        return;
    picker->setProperty("dataStorage", QVariant::fromValue(m_dataStorage));
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(picker, true);
    else
        picker->deleteLater();
}

void QORCreateProController::_showPlaySettings()
{
    if (!m_dataStorage)
        return;
    auto *dialog = new QORSelectedAlertView;
    dialog->setDefaultSelect(m_dataStorage->play_mode);
    // play_adaptive_screen 0 means fill the screen, and the dialog's answer is written back the
    // same way.
    dialog->setFillScreenSize(m_dataStorage->play_adaptive_screen == 0);
    QPointer<QORCreateProController> self(this);
    dialog->setOptionIndexAndSelectedIndex([self](qint64 mode, qint64 buttonTag, bool fill) {
        if (!self || !self->m_dataStorage)
            return;
        self->m_dataStorage->play_adaptive_screen = fill ? 0 : 1;
        self->m_dataStorage->play_mode = mode;
        // Only the button with tag 0 plays a trial; other buttons just keep the chosen settings.
        if (buttonTag != 0)
            return;
        self->_trialPlay(mode);
    });
    dialog->show();
}

void QORCreateProController::_trialPlay(qint64 mode)
{
    // A trial without music is refused with a hint, though the settings were already saved.
    if (m_dataStorage->backgroundMusicUrl.isEmpty()) {
        HUD::showInfo(QStringLiteral("选择一首背景音乐效果更好哦"));
        return;
    }
    auto *player = new LVPlayingViewController;
    // Mode 1 maps to orientation 1, and every other mode maps to 0.
    player->kOrientation = mode == 1 ? 1 : 0;
    player->slides = m_selectedImageArray;
    player->playingType = 0;
    player->adaptScreenSize = m_dataStorage->play_adaptive_screen == 0;
    player->back_music_url_string = m_dataStorage->backgroundMusicUrl;
    QPointer<QORCreateProController> self(this);
    // Dismissing the player reopens the play settings, so trials and settings can alternate.
    player->playingControllerDismiss = [self] {
        if (self)
            self->_showPlaySettings();
    };
    presentViewController(player, true);
}

void QORCreateProController::_modifyImages()
{
    // The editor works on a copy of the work: a title or description still being typed goes into the work first, or
    // the copy handed back would drop it.
    endEditing(view());
    if (!m_dataStorage)
        return;
    auto *editor = qobject_cast<QORModifyProImageController *>(
        Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proModifyProImage")));
    if (!editor)
        return;
    editor->setStorage(m_dataStorage);
    // An order id is passed only when there is one.
    if (!m_oid.isEmpty())
        editor->setOid(m_oid);
    QPointer<QORCreateProController> self(this);
    editor->editCompletion = [self](const QORCreateProStorage::Ptr &changed) {
        if (!self || !changed)
            return;
        // The changed copy replaces the work, the table's photo list and the header's storage
        // together, and then the table redraws from it.
        self->m_dataStorage = changed;
        self->m_selectedImageArray = changed->contentImages;
        self->m_headerView->setDataStorage(changed);
        self->m_tableView->reloadData();
    };
    presentViewController(editor, true);
}

// --- Going on -------------------------------------------------------------------------------------------------

void QORCreateProController::_nextStep()
{
    // A title or description still being typed counts: ending the editing stores it in the work.
    endEditing(view());
    // m_saving blocks a second tap while a save is under way.
    if (!m_dataStorage || m_saving)
        return;
    QString problem;
    // Checks run in order and only the first problem is shown: an empty title, then a null
    // description (an empty but non-null one passes), then missing music.
    if (m_dataStorage->productionTitle.isEmpty())
        problem = QStringLiteral("标题不能为空");
    else if (m_dataStorage->descriptionText.isNull())
        problem = QStringLiteral("您还没有填写文字描述");
    else if (m_dataStorage->backgroundMusicUrl.isEmpty())
        problem = QStringLiteral("您还没有选择背景音乐");
    if (!problem.isEmpty()) {
        LVGlobalHelper::presentAlertControllerWithTitle(QStringLiteral("提示"), problem, {QStringLiteral("知道了")});
        return;
    }
    // An edited work is saved in place; a new work moves on to its authority settings.
    if (isEditedWork(m_dataStorage)) {
        _saveEditedWork();
        return;
    }
    auto *properties = qobject_cast<QORProEditAuthorityController *>(
        Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("ProManageToAuthority")));
    if (!properties)
        return;
    properties->setStorage(m_dataStorage);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(properties, true);
    else
        properties->deleteLater();
}

void QORCreateProController::_saveEditedWork()
{
    // Set before any request. Every failure path below clears it, and a success leaves it set.
    m_saving = true;
    HUD::show();
    const std::optional<CoverImageInfo> cover = m_dataStorage->coverImageInfo;
    if (cover && !cover->image.isNull()) {
        // A new cover goes to the storage first; the work then points at its URL.
        m_coverUploader = QiniuUploadHelper::sharedUploadHelper();
        QPointer<QORCreateProController> self(this);
        m_coverUploader->uploadImage(
            cover->image, {},
            [self](const QString &url) {
                if (!self)
                    return;
                self->m_coverUploader.reset();
                self->_sendModification(url);
            },
            [self] {
                // The failure message shows even when the screen is already gone.
                HUD::showInfo(QStringLiteral("修改失败,请稍后再试"));
                if (!self)
                    return;
                self->m_coverUploader.reset();
                self->m_saving = false;
            });
        return;
    }
    // Without a new image, the cover URL comes from the stored URL, or else from the chosen
    // photo's URL. A library photo or no cover gives an empty URL, which _sendModification
    // refuses.
    QString coverUrl;
    if (cover && !cover->imageUrl.isEmpty())
        coverUrl = cover->imageUrl;
    else if (cover && cover->model)
        coverUrl = cover->model->imageURLString;
    _sendModification(coverUrl);
}

void QORCreateProController::_sendModification(const QString &coverUrl)
{
    const QString pid = m_dataStorage->pid.toString();
    // A body without the work or its cover would be refused or, worse, clear the cover: nothing is sent.
    if (pid.isEmpty() || coverUrl.isEmpty()) {
        HUD::showInfo(QStringLiteral("修改失败,请稍后再试"));
        m_saving = false;
        return;
    }
    const QJsonObject body = m_dataStorage->workModifyRequest(coverUrl);
    // A pid that is not a number converts to 0 here; this id travels with the success
    // notification.
    const qint64 workId = pid.toLongLong();
    QPointer<QORCreateProController> self(this);
    auto success = [self, workId](const QJsonValue &reply) {
        const QJsonObject envelope = reply.toObject();
        // Saved, the work stays closed to a second save while the screen goes away.
        if (envelope.value(QStringLiteral("status")).toString() != QLatin1String("success")) {
            if (self)
                self->m_saving = false;
            const QJsonValue datas = envelope.value(QStringLiteral("datas"));
            HUD::showInfo(datas.isString() ? datas.toString() : QStringLiteral("修改失败,请稍后再试"));
            return;
        }
        HUD::showInfo(QStringLiteral("修改成功"));
        // Listeners for modifyWorkSuccess get the work id under "pid".
        NotificationCenter::defaultCenter().post(QStringLiteral("modifyWorkSuccess"), nullptr,
                                                 {{QStringLiteral("pid"), workId}});
        // Pops directly, without going through _pop.
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    };
    auto failure = [self](const HTTPError &) {
        if (self)
            self->m_saving = false;
        HUD::showInfo(QStringLiteral("修改失败,网络不给力"));
    };
    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    // Works tied to an order (a positive numeric oid) go through the order-related endpoint.
    if (isOrderId(m_oid))
        manager->modifyProductInformationRelatedOrderWithParam(body, success, failure);
    else
        manager->modifyProductInformationWithParam(body, success, failure);
}

// --- Leaving --------------------------------------------------------------------------------------------------

void QORCreateProController::_pop()
{
    // Leaving is handed to confirmLeavingWork together with this controller.
    QOREditSelectedCloudPhotoController::confirmLeavingWork(this);
}
