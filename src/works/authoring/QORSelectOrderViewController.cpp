/*
 * Shows the photos of one order for picking. A white header holds back, title, confirm and a
 * counter, over a photo grid made by QORCloudPhotoCell. When an order id is set before the view
 * loads, viewDidLoad creates an owned QORAlbumDataStorage, makes this its delegate and asks for
 * that order's photos. Storage events disable and re-enable confirm, show and hide the spinner,
 * and reload the grid from the storage's photos for the id. Cells change selections in the storage
 * and call back to refresh the counter. Confirm hands the storage's selected photos to
 * selectedImageItemsUrlString once, then dismisses.
 */
#include "works/authoring/QORSelectOrderViewController.h"

#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/resizingview.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "works/authoring/QORCloudPhotoCell.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr char32_t kWorkBackGlyph = 0xE994;


} // namespace

QORSelectOrderViewController::QORSelectOrderViewController(QObject *parent)
    : LVViewController(parent)
{
}

QORSelectOrderViewController::~QORSelectOrderViewController()
{
    // The grid's data source and delegate are cleared before the storage is deleted. A grid that
    // outlives this controller then has nothing to call back into.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
    // The storage is owned here. It stays null when no order id was set, and deleting null does
    // nothing.
    delete m_storage;
}

void QORSelectOrderViewController::loadView()
{
    auto *root = new ResizingView;
    // The root starts at screen size; its onResize places the children.
    root->resize(Screen::size());
    setView(root);
}

void QORSelectOrderViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    QWidget *root = view();

    auto *header = new QWidget(root);
    header->setObjectName(QStringLiteral("header"));
    fillBackground(header, Qt::white);

    m_dismissButton = new QPushButton(Fonts::glyph(kWorkBackGlyph), header);
    m_dismissButton->setObjectName(QStringLiteral("dismissButton"));
    m_dismissButton->setAccessibleName(QStringLiteral("返回"));
    m_dismissButton->setFont(Fonts::icon(18));
    m_dismissButton->setFlat(true);
    m_dismissButton->setStyleSheet(QStringLiteral("QPushButton { color: rgb(246,98,72); border: none; background: transparent; }"));
    connect(m_dismissButton, &QPushButton::clicked, this, &QORSelectOrderViewController::_dismiss);

    auto *title = new QLabel(QStringLiteral("选择订单照片"), header);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Fonts::system(17));

    m_ensureButton = new QPushButton(QStringLiteral("确定"), header);
    m_ensureButton->setObjectName(QStringLiteral("ensureButton"));
    m_ensureButton->setAccessibleName(QStringLiteral("确定"));
    m_ensureButton->setFont(Fonts::system(15));
    m_ensureButton->setFlat(true);
    m_ensureButton->setStyleSheet(QStringLiteral("QPushButton { color: rgb(246,98,72); border: none; background: transparent; }"
                                                 "QPushButton:disabled { color: rgb(250,180,168); }"));
    connect(m_ensureButton, &QPushButton::clicked, this, &QORSelectOrderViewController::_ensure);

    m_countLabel = new QLabel(QStringLiteral("0"), header);
    m_countLabel->setTextFormat(Qt::PlainText);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setAlignment(Qt::AlignCenter);
    m_countLabel->setFont(Fonts::system(12));
    m_countLabel->setStyleSheet(QStringLiteral("color: white; background: rgb(246,98,72); border-radius: 10px;"));

    auto *line = new QWidget(header);
    fillBackground(line, QColor(204, 204, 204));

    m_collectionView = QORCloudPhotoCell::makePickerGrid(root);
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);

    // The resize callback lives on the root view, so these guards make it return once the
    // controller or the header is destroyed.
    QPointer<QWidget> headerGuard(header);
    QPointer<QLabel> titleGuard(title);
    QPointer<QWidget> lineGuard(line);
    QPointer<QORSelectOrderViewController> self(this);
    static_cast<ResizingView *>(root)->onResize = [self, headerGuard, titleGuard, lineGuard] {
        if (!self || !headerGuard)
            return;
        const int w = self->view()->width();
        headerGuard->setGeometry(0, 0, w, headerHeight);
        // All controls sit below a 20-point top strip. On a 375-wide screen the confirm button
        // starts at x 325 and the count badge at x 313, overlapping its left edge.
        self->m_dismissButton->setGeometry(0, 20, 50, 44);
        titleGuard->setGeometry(60, 20, w - 120, 44);
        self->m_ensureButton->setGeometry(w - 50, 20, 50, 44);
        self->m_countLabel->setGeometry(w - 62, 32, 20, 20);
        lineGuard->setGeometry(0, headerHeight - 1, w, 1);
        // The grid fills the height left below the header, and its height is clamped to zero.
        self->m_collectionView->setGeometry(0, headerHeight, w, qMax(0, self->view()->height() - headerHeight));
    };
    // The layout is run once here, so the children are placed for the current size right away.
    static_cast<ResizingView *>(root)->onResize();

    // Without an order id there is no storage: the grid stays empty and confirm does nothing.
    if (!m_oid.isEmpty()) {
        m_storage = new QORAlbumDataStorage;
        m_storage->setDelegate(this);
        // The storage is given maximum as its cap on selected photos.
        m_storage->maxSelectPhotoCount = maximum;
        m_storage->requestRelatedOrderPhotoSuccess = [self](const QList<QORCloudPhotoCellModelPtr> &) {
            if (self)
                self->_reloadGrid();
        };
        m_storage->requestDataWithOid(m_oid);
    }
}

void QORSelectOrderViewController::_reloadGrid()
{
    // An order the storage has no list for, or a missing storage, shows an empty grid.
    m_items = m_storage ? m_storage->photoArrayWithOrderID(m_oid).value_or(QList<QORCloudPhotoCellModelPtr>())
                        : QList<QORCloudPhotoCellModelPtr>();
    m_collectionView->reloadData();
}

void QORSelectOrderViewController::_refreshCounter()
{
    m_countLabel->setText(QString::number(m_storage ? m_storage->selectedPhotoCount() : 0));
    // The badge bounces on each refresh, including when a tap leaves the count unchanged.
    Bounce::play(m_countLabel);
}

void QORSelectOrderViewController::_ensure()
{
    // m_ensured stops a second delivery on a repeated tap while dismissal runs. Confirm also needs
    // a callback, a storage and at least one selected photo.
    if (m_ensured || !selectedImageItemsUrlString || !m_storage || m_storage->selectedPhotoCount() < 1)
        return;
    m_ensured = true;
    selectedImageItemsUrlString(m_storage->selectedPhoto());
    dismissViewController(true);
}

void QORSelectOrderViewController::_dismiss()
{
    dismissViewController(true);
}

// --- Storage events --------------------------------------------------------------------------------------------------

void QORSelectOrderViewController::startRequestData(bool)
{
    // Confirm stays off while loading and is turned back on in requestPhotoDataWithOrderId.
    m_ensureButton->setEnabled(false);
    HUD::show();
}

void QORSelectOrderViewController::requestAlbumDataSuccessed(bool successed, const QString &)
{
    // A failed album request leaves the grid as it was.
    if (successed)
        _reloadGrid();
}

void QORSelectOrderViewController::requestPhotoDataWithOrderId(const QJsonValue &, bool, const QString &)
{
    // The grid reloads and confirm is re-enabled whether the request succeeded or not, so the
    // screen never stays locked. This is also where the spinner from startRequestData ends.
    _reloadGrid();
    m_ensureButton->setEnabled(true);
    HUD::dismiss();
}

// --- The grid --------------------------------------------------------------------------------------------------------

int QORSelectOrderViewController::numberOfItemsInSection(CollectionView *, int)
{
    return int(m_items.size());
}

QVariant QORSelectOrderViewController::keyForItemAtIndexPath(CollectionView *, IndexPath indexPath)
{
    // For an index outside m_items, value() yields an empty pointer, which is what keyOf receives.
    return QORCloudPhotoCell::keyOf(m_items.value(indexPath.item()));
}

CollectionViewCell *QORSelectOrderViewController::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                        IndexPath indexPath)
{
    QPointer<QORSelectOrderViewController> self(this);
    // Each cell is wired to the shared storage so its taps change the selection there. The guarded
    // callback refreshes the counter only while the controller exists.
    return QORCloudPhotoCell::dequeueWired(collectionView, indexPath, m_items.value(indexPath.item()), m_storage,
                                           [self] {
                                               if (self)
                                                   self->_refreshCounter();
                                           });
}

QSizeF QORSelectOrderViewController::sizeForItemAtIndexPath(CollectionView *, CollectionViewLayout *, IndexPath)
{
    // Item size follows the screen width, not the grid's own width.
    return QORCloudPhotoCell::itemSize(Screen::width());
}
