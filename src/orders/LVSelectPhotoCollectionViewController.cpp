/*
 * Shows one photo list of an order as a grid. viewDidLoad registers the thumbnail cell and
 * requests the list for selectPhotoType and orderID. A successful reply is stored in m_dataDic;
 * modelArray maps its "datas" lazily and caches the result in m_models until the next reply clears
 * it. Cells load the thumbnail URLs. Selecting an item presents the full-screen browser modally,
 * opened at that item, holding a copy of the list as it is at that moment.
 */
#include "orders/LVSelectPhotoCollectionViewController.h"

#include "frame/LVReplyHandlers.h"
#include "orders/LVPhotoBrowseCollectionViewController.h"
#include "orders/LVSelectPhotoCollectionViewCell.h"
#include "orders/LVSelectPhotoViewController.h"
#include "platform/background.h"
#include "platform/hud.h"
#include "platform/imageloader.h"
#include "platform/modelmapper.h"
#include "platform/window.h"

namespace {
const QString kCell = QStringLiteral("CollectionViewCell");
}

LVSelectPhotoCollectionViewController::LVSelectPhotoCollectionViewController(CollectionViewFlowLayout *layout,
                                                                             QObject *parent)
    : ViewController(parent), m_layout(layout ? layout : new CollectionViewFlowLayout)
{
}

LVSelectPhotoCollectionViewController::~LVSelectPhotoCollectionViewController()
{
    // The grid may outlive this controller for a moment; it must not ask it for items then.
    if (m_collection) {
        m_collection->setDataSource(nullptr);
        m_collection->setDelegate(nullptr);
    }
    // The same ownership rule as the browser: a layout with no parent never went to a grid, so it
    // is deleted here.
    if (m_layout && !m_layout->parent())
        delete m_layout;
}

CollectionView *LVSelectPhotoCollectionViewController::collectionView()
{
    view();
    return m_collection;
}

QList<LVOrderImageModel> LVSelectPhotoCollectionViewController::modelArray()
{
    // Before any successful reply, the empty dictionary yields an empty list and nothing is
    // cached.
    if (m_dataDic.isEmpty())
        return {};
    // The mapping runs once per reply; the reply handler resets m_models so the next call maps the
    // new data.
    if (!m_models)
        m_models = ModelMapper::mapList<LVOrderImageModel>(m_dataDic.value(QStringLiteral("datas")));
    return *m_models;
}

void LVSelectPhotoCollectionViewController::loadView()
{
    // The grid is itself the root view, so it has no parent widget.
    auto *grid = new CollectionView(m_layout);
    grid->setObjectName(QStringLiteral("collectionView"));
    grid->setDataSource(this);
    grid->setDelegate(this);
    m_collection = grid;
    setView(grid);
}

void LVSelectPhotoCollectionViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    CollectionView *grid = m_collection;
    fillBackground(grid, Qt::white);
    grid->setContentInset({2, 2, 2, 2});
    grid->setBounces(false);
    grid->registerClass<LVSelectPhotoCollectionViewCell>(kCell);
    // The fetch starts only after the grid exists, so the reply's reloadData has something to
    // refresh.
    getSelectPhotoData(selectPhotoType, orderID);
}

void LVSelectPhotoCollectionViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (m_collection)
        m_collection->reloadData();
}

void LVSelectPhotoCollectionViewController::getSelectPhotoData(quint64 kind, qint64 order)
{
    // Replies that arrive after the controller is gone find a null pointer and do nothing.
    QPointer<LVSelectPhotoCollectionViewController> self(this);
    LVOrderPhotoKind::request(
        qint64(qMin<quint64>(kind, 1000)), order,
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                self->m_dataDic = reply.toObject();
                self->m_models.reset();
            } else {
                // A failed reply keeps the previous data; its message is shown only when it is
                // non-empty.
                const QString message = LVReply::message(reply, QString());
                if (!message.isEmpty())
                    HUD::showInfo(message);
            }
            // The grid reloads after either outcome.
            if (self->m_collection)
                self->m_collection->reloadData();
        },
        [self] {
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

int LVSelectPhotoCollectionViewController::numberOfItemsInSection(CollectionView *, int)
{
    return int(modelArray().size());
}

QVariant LVSelectPhotoCollectionViewController::keyForItemAtIndexPath(CollectionView *, IndexPath indexPath)
{
    const QList<LVOrderImageModel> photos = modelArray();
    // The key is built from the photo's url; an out-of-range item gets a null QVariant.
    return indexPath.item() >= 0 && indexPath.item() < photos.size() ? RowFocus::idKey(QJsonValue(photos.at(indexPath.item()).url))
                                                                      : QVariant();
}

CollectionViewCell *LVSelectPhotoCollectionViewController::cellForItemAtIndexPath(CollectionView *collectionView,
                                                                                 IndexPath indexPath)
{
    // If the dequeued cell is not the thumbnail class, the cast gives null and that null is
    // returned.
    auto *cell = qobject_cast<LVSelectPhotoCollectionViewCell *>(collectionView->dequeueReusableCell(kCell, indexPath));
    const QList<LVOrderImageModel> photos = modelArray();
    if (cell && indexPath.item() >= 0 && indexPath.item() < photos.size()) {
        const LVOrderImageModel &photo = photos[indexPath.item()];
        // A tap opens this photo: it is named by its file, or by its place in the list when it has no name.
        cell->setAccessibleName(photo.file_name.trimmed().isEmpty()
                                    ? QStringLiteral("照片 %1").arg(indexPath.item() + 1)
                                    : photo.file_name);
        ImageLoader::shared().setImage(cell->photoImageView(), LVOrderPhotoKind::thumbnailURL(photo));
    }
    return cell;
}

bool LVSelectPhotoCollectionViewController::shouldSelectItemAtIndexPath(CollectionView *, IndexPath indexPath)
{
    openBrowser(indexPath.item());
    // The tap is handled by opening the browser; returning false keeps the grid from marking the
    // item as selected.
    return false;
}

void LVSelectPhotoCollectionViewController::openBrowser(int item)
{
    const QList<LVOrderImageModel> photos = modelArray();
    // An item outside the current list opens nothing.
    if (item < 0 || item >= photos.size())
        return;
    // Each page is exactly one screen in size with zero spacing, so horizontal paging stops on
    // whole photos.
    auto *layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setItemSize(QSizeF(Screen::size()));
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    auto *browser = new LVPhotoBrowseCollectionViewController(layout);
    browser->setModalTransitionStyle(ViewController::TransitionStyle::CrossDissolve);
    browser->modelArray = photos;
    // Loading the browser's view here makes its grid exist, so paging and the start item can be
    // set before presentation.
    CollectionView *pages = browser->collectionView();
    pages->setPagingEnabled(true);
    pages->setShowsHorizontalScrollIndicator(false);
    pages->setShowsVerticalScrollIndicator(false);
    pages->resize(Screen::size());
    // The browser is scrolled to the tapped photo before it appears.
    pages->selectItemAtIndexPath(IndexPath::forItem(item, 0), false, CollectionView::ScrollPositionCenteredHorizontally);
    presentViewController(browser, true);
}
