/*
 * Lets the user pick photos from the cloud in one of two modes, chosen by `m_oid`. With no
 * `m_oid`, the user browses their own albums through a list that drops down from the bar's album
 * button. With an `m_oid`, the screen shows the photos related to that order, and the album button
 * is hidden once they arrive. A `QORAlbumDataStorage` created here holds the data and the ticked
 * photos; it reports back through `startRequestData`, `requestAlbumDataSuccessed`,
 * `requestPhotoDataWithOrderId` and its callbacks, and the grid is rebuilt from its photo arrays.
 * Album keys in flight and keys that failed are tracked, so a plain reload never asks for them
 * again. The segues to preview and to editing are allowed only with at least one ticked photo, and
 * both receive the storage's ticked photos.
 */
#include "works/authoring/QORSelectCloudPhotoController.h"

#include "frame/LVUserSession.h"
#include "platform/alert.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/imageview.h"
#include "platform/lifecycle.h"
#include "platform/resizingview.h"
#include "platform/storyboard.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "works/authoring/ImageView+SelectSource.h"
#include "works/authoring/QORAlbumTableCell.h"
#include "works/authoring/QORCloudPhotoCell.h"
#include "works/authoring/QORPreviewCloudPhotoController.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>

// Registers this controller as the "selectCloudPhoto" scene of the "ProductionsManage" board.
LUMVANE_REGISTER_SCENE("ProductionsManage", "selectCloudPhoto", QORSelectCloudPhotoController);

namespace {

// Runs once during static initialisation; the returned value only forces the two registrations.
// The preview segue leads to scene "proPreviewSelectedPH" and the edit segue to
// "proEditSelectedPH".
const bool kSegues = [] {
    const QString board = QStringLiteral("ProductionsManage");
    Storyboard::registerSegue(board, QStringLiteral("selectCloudPhoto"), QStringLiteral("selectCloudPhotoToPreview"),
                              QStringLiteral("proPreviewSelectedPH"));
    Storyboard::registerSegue(board, QStringLiteral("selectCloudPhoto"), QStringLiteral("selectCloudPhotoToEdit"),
                              QStringLiteral("proEditSelectedPH"));
    return true;
}();

constexpr char32_t kClosedArrow = 0xE90C;
constexpr char32_t kOpenArrow = 0xE90A;

// Makes a bottom-bar button: flat, accent-coloured text on the bar's grey, with the title also
// used as its accessible name.
QPushButton *barTextButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFont(Fonts::system(15));
    button->setAccessibleName(title);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(246,98,72); border: none; background: rgb(239,239,244); }"));
    return button;
}

// The album button of the bar: as wide as its title, its label filling it.
class AlbumTitleButton : public QPushButton
{
public:
    QLabel *label = new QLabel(this);
    AlbumTitleButton()
    {
        // The album name goes in escaped, beside the arrow glyph in its own font.
        label->setTextFormat(Qt::RichText);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The button is as wide as the label's text plus 8 px and always 44 high. A label hint of 120
    // gives 128×44.
    QSize sizeHint() const override { return QSize(label->sizeHint().width() + 8, 44); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPushButton::resizeEvent(event);
        // The label always covers the whole button, so its centred text follows the button's size.
        label->setGeometry(rect());
    }
};


} // namespace

QORSelectCloudPhotoController::QORSelectCloudPhotoController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("选择照片"));
    setHidesBottomBarWhenPushed(true);
}

QORSelectCloudPhotoController::~QORSelectCloudPhotoController()
{
    qCDebug(lcLifecycle, "QORSelectCloudPhotoController dealloc");
    // The views drop their pointers to this controller before it goes. The `QPointer` checks skip
    // views that are already destroyed.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
    if (m_albumListTableView) {
        m_albumListTableView->setDataSource(nullptr);
        m_albumListTableView->setDelegate(nullptr);
    }
    // The storage is owned here and only created in `viewDidLoad`, so it is still null if the view
    // never loaded.
    delete m_storage;
}

void QORSelectCloudPhotoController::loadView()
{
    auto *root = new ResizingView;
    // The root starts at the screen's size; later size changes reach `_layout` through `onResize`.
    root->resize(Screen::size());
    setView(root);
}

void QORSelectCloudPhotoController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    QWidget *root = view();
    QPointer<QORSelectCloudPhotoController> self(this);

    // "全选", disabled until photos are in.
    m_selectAllItem = new BarButtonItem(QStringLiteral("全选"), [self] {
        if (self)
            self->_selectAllPhoto();
    });
    m_selectAllItem->setEnabled(false);
    navigationItem()->setRightBarButtonItem(m_selectAllItem);

    // The album button in the bar.
    auto *albumButton = new AlbumTitleButton;
    m_selectAlbumBtn = albumButton;
    m_selectAlbumBtn->setObjectName(QStringLiteral("selectAlbumBtn"));
    m_selectAlbumBtn->setFlat(true);
    m_selectAlbumBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    m_selectAlbumLabel = albumButton->label;
    connect(m_selectAlbumBtn, &QPushButton::clicked, this, &QORSelectCloudPhotoController::selectAlbum);
    navigationItem()->setTitleView(m_selectAlbumBtn);

    if (m_oid.isEmpty()) {
        // Asked before it reports here, so the albums load without a spinner.
        m_storage = new QORAlbumDataStorage;
        m_storage->requestOwnAlbumData();
        m_storage->setDelegate(this);
        m_storage->maxSelectPhotoCount = maximum;
        m_storage->didSelectedAlbum = [self](const QJsonObject &album) {
            if (!self)
                return;
            // Opening an album asks again for photos that failed before.
            self->m_failedAlbums.remove(QORAlbumDataStorage::albumKey(album.value(QStringLiteral("order_id"))));
            self->selectAlbum();
            self->_setAlbumTitle(album.value(QStringLiteral("album_name")).toString());
            self->_reloadGrid();
        };
    } else {
        m_storage = new QORAlbumDataStorage;
        // In this mode the delegate is set before the request, so `startRequestData` sees it and
        // shows the HUD.
        m_storage->setDelegate(this);
        m_storage->maxSelectPhotoCount = maximum;
        m_storage->requestDataWithOid(m_oid);
        m_storage->requestRelatedOrderPhotoSuccess = [self](const QList<QORCloudPhotoCellModelPtr> &) {
            if (!self)
                return;
            self->m_selectAllItem->setEnabled(true);
            // The order's photos are fixed, so there is no album to choose.
            self->m_selectAlbumBtn->hide();
            self->_reloadGrid();
        };
    }
    LVUserSession::requestQiNiuUploadToken();

    // The grid.
    m_collectionView = QORCloudPhotoCell::makePickerGrid(root);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    // The bottom inset equals the bar's height, so the last row can scroll clear of the bar.
    m_collectionView->setContentInset(EdgeInsets{0, 0, bottomBarHeight, 0});

    // The album list, waiting above the screen.
    m_albumListTableView = new TableView(TableView::Style::Plain, root);
    m_albumListTableView->setObjectName(QStringLiteral("albumListTableView"));
    m_albumListTableView->registerCellClass<QORAlbumTableCell>(QStringLiteral("albumCell"));
    // The storage serves the album list itself; a pick reaches this controller through
    // `didSelectedAlbum`.
    m_albumListTableView->setDataSource(m_storage);
    m_albumListTableView->setDelegate(m_storage);
    m_albumListTableView->setEstimatedRowHeight(QORAlbumDataStorage::albumRowHeight);
    m_albumListTableView->setTableFooterView(new QWidget);
    m_albumListTableView->setBackgroundColor(LVColors::screenBackground);

    // The bottom bar: preview, the counter and finish.
    m_bottomBar = new QWidget(root);
    m_bottomBar->setObjectName(QStringLiteral("bottomBar"));
    fillBackground(m_bottomBar, LVColors::screenBackground);
    auto *line = new QWidget(m_bottomBar);
    fillBackground(line, QColor(204, 204, 204));
    line->setGeometry(0, 0, Screen::width(), 1);
    m_preViewButton = barTextButton(QStringLiteral("预览"), m_bottomBar);
    // Preview sits at the left, 70 px wide, below the 1 px top line.
    m_preViewButton->setGeometry(0, 1, 70, bottomBarHeight - 1);
    connect(m_preViewButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->performSegue(QStringLiteral("selectCloudPhotoToPreview"));
    });
    m_finishedButton = barTextButton(QStringLiteral("完成"), m_bottomBar);
    connect(m_finishedButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->performSegue(QStringLiteral("selectCloudPhotoToEdit"));
    });
    m_numBackgroundImageview = new ImageView(m_bottomBar);
    m_numBackgroundImageview->setObjectName(QStringLiteral("numBackgroundImageview"));
    m_numBackgroundImageview->setImage(qor_bundleImage(QStringLiteral("photo_number_icon@2x")));
    m_selectedNumberLabel = new QLabel(m_numBackgroundImageview);
    m_selectedNumberLabel->setTextFormat(Qt::PlainText);
    m_selectedNumberLabel->setObjectName(QStringLiteral("selectedNumberLabel"));
    m_selectedNumberLabel->setAlignment(Qt::AlignCenter);
    m_selectedNumberLabel->setFont(Fonts::system(12));
    m_selectedNumberLabel->setStyleSheet(QStringLiteral("color: white;"));
    m_selectedNumberLabel->setText(QStringLiteral("0"));
    // The bar stays hidden until album data arrives or the grid has photos.
    m_bottomBar->hide();

    static_cast<ResizingView *>(root)->onResize = [self] {
        if (self)
            self->_layout();
    };
    // The first layout uses the view's current size; later ones come from `onResize`.
    _layout();
    _setAlbumTitle();
}

void QORSelectCloudPhotoController::_layout()
{
    QWidget *root = view();
    const int w = root->width();
    const int h = root->height();
    m_collectionView->setGeometry(0, 0, w, h);
    // When closed, the list waits one full view height above the top: with h = 800 it sits at y =
    // -800.
    const int listY = isAlbumListOpen() ? 0 : -h;
    m_albumListTableView->setGeometry(0, listY, w, h);
    // Raised on every layout so the list always stays above the grid and the bar.
    m_albumListTableView->raise();
    m_bottomBar->setGeometry(0, h - bottomBarHeight, w, bottomBarHeight);
    m_finishedButton->setGeometry(w - 60, 1, 60, bottomBarHeight - 1);
    // The 20×20 counter badge sits 16 px left of Finish and is centred vertically: a bar 49 high
    // puts it at y = 14.
    m_numBackgroundImageview->setGeometry(w - 60 - 16, (bottomBarHeight - 20) / 2, 20, 20);
    m_selectedNumberLabel->setGeometry(0, 0, 20, 20);
}

void QORSelectCloudPhotoController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

void QORSelectCloudPhotoController::viewWillDisappear(bool animated)
{
    LVViewController::viewWillDisappear(animated);
    // Cleared on leaving, so a spinner from this screen does not stay over the next one.
    HUD::dismiss();
}

bool QORSelectCloudPhotoController::isAlbumListOpen() const
{
    return m_albumListOpen;
}

// --- Storage events --------------------------------------------------------------------------------------------------

void QORSelectCloudPhotoController::startRequestData(bool)
{
    // Select-all stays off while loading; `requestPhotoDataWithOrderId` turns it back on.
    m_selectAllItem->setEnabled(false);
    HUD::show();
}

void QORSelectCloudPhotoController::requestAlbumDataSuccessed(bool successed, const QString &)
{
    // A failed album request leaves the screen as it is.
    if (!successed)
        return;
    m_bottomBar->show();
    m_bottomBar->raise();
    _setAlbumTitle();
    m_albumListTableView->reloadData();
    _reloadGrid();
}

void QORSelectCloudPhotoController::requestPhotoDataWithOrderId(const QJsonValue &orderId, bool successed,
                                                                const QString &message)
{
    const QString key = QORAlbumDataStorage::albumKey(orderId);
    // Whatever the outcome, the album is no longer in flight, so a later reload may ask for it
    // again.
    m_loadingAlbums.remove(key);
    // The album stays empty until the user opens it again.
    const bool failed = !successed && !key.isEmpty();
    if (failed)
        m_failedAlbums.insert(key);
    _reloadGrid();
    _refreshCounter();
    m_selectAllItem->setEnabled(true);
    HUD::dismiss();
    if (failed)
        HUD::showInfo(message.isEmpty() ? QORAlbumDataStorage::requestErrorText : message);
}

// --- The grid --------------------------------------------------------------------------------------------------------

void QORSelectCloudPhotoController::_reloadGrid()
{
    // Asking for the album's photos starts their request when they are not here yet.
    std::optional<QList<QORCloudPhotoCellModelPtr>> items;
    // Order mode keeps no failed or in-flight bookkeeping, so the storage is asked on every
    // reload.
    if (!m_oid.isEmpty())
        items = m_storage->photoArrayWithOrderID(m_oid);
    else {
        const QJsonValue albumOrderId = m_storage->selectedAlbumInformationDict().value(QStringLiteral("order_id"));
        const QString key = QORAlbumDataStorage::albumKey(albumOrderId);
        // An album that failed, or is on its way, is not asked for again by a mere reload.
        if (!key.isEmpty() && !m_failedAlbums.contains(key) && !m_loadingAlbums.contains(key)) {
            items = m_storage->photoArrayWithAlbumOrderId(albumOrderId);
            // No result means a request has just started, so the key counts as in flight until
            // `requestPhotoDataWithOrderId` reports.
            if (!items)
                m_loadingAlbums.insert(key);
        }
    }
    // The grid is empty while an album loads, after it fails, or when no album is selected.
    m_items = items.value_or(QList<QORCloudPhotoCellModelPtr>());
    m_collectionView->reloadData();

    // A pending reveal is cancelled, so only the last reload's timer shows the bar; an empty grid
    // hides it at once.
    Clock::cancel(m_bottomBarHandle);
    m_bottomBarHandle = 0;
    if (m_items.isEmpty()) {
        m_bottomBar->hide();
        return;
    }
    QPointer<QORSelectCloudPhotoController> self(this);
    // Half a second later the bar shows, and the album list is raised again so it stays above the
    // bar.
    m_bottomBarHandle = Dispatch::after(0.5, this, [self] {
        if (!self)
            return;
        self->m_bottomBarHandle = 0;
        self->m_bottomBar->show();
        self->m_bottomBar->raise();
        self->m_albumListTableView->raise();
    });
}

int QORSelectCloudPhotoController::numberOfItemsInSection(CollectionView *, int)
{
    return int(m_items.size());
}

QVariant QORSelectCloudPhotoController::keyForItemAtIndexPath(CollectionView *, IndexPath indexPath)
{
    // `value()` returns a default model for an index out of range instead of failing.
    return QORCloudPhotoCell::keyOf(m_items.value(indexPath.item()));
}

CollectionViewCell *QORSelectCloudPhotoController::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                        IndexPath indexPath)
{
    QPointer<QORSelectCloudPhotoController> self(this);
    // The cell gets the storage for ticking photos; each tick change refreshes the counter.
    return QORCloudPhotoCell::dequeueWired(collectionView, indexPath, m_items.value(indexPath.item()), m_storage,
                                           [self] {
                                               if (self)
                                                   self->_refreshCounter();
                                           });
}

QSizeF QORSelectCloudPhotoController::sizeForItemAtIndexPath(CollectionView *, CollectionViewLayout *, IndexPath)
{
    // The item size comes from the screen width, not from the grid's own width.
    return QORCloudPhotoCell::itemSize(Screen::width());
}

void QORSelectCloudPhotoController::_refreshCounter()
{
    const QString text = QString::number(m_storage->selectedPhotoCount());
    m_selectedNumberLabel->setText(text);
    // The badge bounces on every refresh, even when the count has not changed.
    Bounce::play(m_numBackgroundImageview);
}

// --- The album list and its button -----------------------------------------------------------------------------------

void QORSelectCloudPhotoController::_setAlbumTitle(const QString &name)
{
    QString shown = name;
    if (shown.isEmpty())
        shown = m_storage->selectedAlbumInformationDict().value(QStringLiteral("album_name")).toString();
    if (shown.isEmpty())
        shown = m_albumTitle.left(qMax<qsizetype>(0, m_albumTitle.size() - 2));
    if (shown.isEmpty())
        shown = QStringLiteral("TEST");
    const QString arrow = Fonts::glyph(isAlbumListOpen() ? kOpenArrow : kClosedArrow);
    m_albumTitle = shown + QLatin1Char(' ') + arrow;
    // A long name is cut short so that the arrow stays between the bar's buttons.
    const QString fitted = QFontMetrics(Fonts::system(17)).elidedText(shown, Qt::ElideRight, Screen::width() - 160);
    m_selectAlbumLabel->setText(QStringLiteral("<span style=\"color:black; font-size:17px\">%1</span>"
                                               "<span style=\"color:rgb(246,98,72); font-family:'%2'; font-size:15px\">"
                                               " %3</span>")
                                    .arg(fitted.toHtmlEscaped(), Fonts::icon(15).family(), arrow));
    // The bar sizes the button anew.
    navigationItem()->setTitleView(m_selectAlbumBtn);
    // Named by the album it shows; the arrow beside the name is a picture.
    m_selectAlbumBtn->setAccessibleName(shown);
}

void QORSelectCloudPhotoController::selectAlbum()
{
    m_selectAllItem->setEnabled(false);
    QPoint target(0, 0);
    // Opening slides the list to (0, 0). Closing sends it one screen height up and turns
    // select-all back on.
    if (isAlbumListOpen()) {
        m_selectAllItem->setEnabled(true);
        target = QPoint(0, -Screen::height());
    }
    // The list counts as where it is going from the moment it starts moving.
    m_albumListOpen = target.y() >= 0;
    // Resized to the view before it moves, so the list fills the screen however the view has
    // changed.
    m_albumListTableView->resize(view()->width(), view()->height());
    m_albumListTableView->raise();
    QAbstractAnimation *moving = Animations::animate(m_albumListTableView, "pos", target, 300);
    // While the list goes away the window takes no taps: a second tap picks no photo underneath.
    if (!m_albumListOpen)
        ScreenChanges::holdDuring(moving);
    m_albumListTableView->reloadData();
    // The title is rebuilt so the arrow glyph matches the new open or closed state.
    _setAlbumTitle();
}

// --- Leaving ---------------------------------------------------------------------------------------------------------

void QORSelectCloudPhotoController::_selectAllPhoto()
{
    if (m_oid.isEmpty()) {
        // In album mode no grid reload happens here; only the order mode reloads the grid to show
        // the new ticks.
        m_storage->selectCurrentAlbumAllPhotos();
    } else {
        m_storage->selectedAllPhotosRelatedOrderWithOid(m_oid);
        _reloadGrid();
    }
}

void QORSelectCloudPhotoController::_pop()
{
    NavigationController *navigation = navigationController();
    // With any photo ticked, leaving needs a confirmation, and confirming always pops.
    if (m_storage->selectedPhotoCount() >= 1) {
        AlertController *alert =
            AlertController::alertController(QStringLiteral("提示"), QStringLiteral("返回将取消本次作品创作"));
        alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, {});
        QPointer<QORSelectCloudPhotoController> self(this);
        alert->addAction(QStringLiteral("确定"), AlertAction::Style::Destructive, [self](const AlertAction &) {
            if (self && self->navigationController())
                self->navigationController()->popViewController(true);
        });
        presentViewController(alert, true);
        return;
    }
    if (!navigation)
        return;
    // As the only controller in its stack the screen is dismissed; otherwise it is popped.
    if (navigation->viewControllers().size() <= 1)
        navigation->dismissViewController(true);
    else
        navigation->popViewController(true);
}

bool QORSelectCloudPhotoController::shouldPerformSegue(const QString &identifier, QObject *sender)
{
    Q_UNUSED(identifier);
    Q_UNUSED(sender);
    // Both segues need at least one ticked photo, and none is allowed before the storage exists.
    return m_storage && m_storage->selectedPhotoCount() >= 1;
}

void QORSelectCloudPhotoController::prepareForSegue(StoryboardSegue &segue, QObject *sender)
{
    LVViewController::prepareForSegue(segue, sender);
    // Without a destination there is nothing to hand over.
    if (!segue.destination)
        return;
    if (segue.identifier == QLatin1String("selectCloudPhotoToPreview")) {
        if (auto *preview = qobject_cast<QORPreviewCloudPhotoController *>(segue.destination))
            preview->setDataSource(m_storage->selectedPhoto());
    } else if (segue.identifier == QLatin1String("selectCloudPhotoToEdit")) {
        // The arranging screen takes the ticked photos as "models" and the order as "oid".
        segue.destination->setProperty("models", QVariant::fromValue(m_storage->selectedPhoto()));
        segue.destination->setProperty("oid", m_oid);
    }
}
