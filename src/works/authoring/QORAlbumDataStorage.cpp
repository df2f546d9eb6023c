/*
 * Keeps the photographer's cloud-album list, each album's and each order's photo list, and the
 * running photo selection for the server-photo pickers, and also serves as the album table's data
 * source and delegate. Requests go through the shared HTTP session manager. judge checks each
 * reply, the result is stored in m_albums or m_modelDict, and it is then announced through
 * sendStart, sendAlbumResult or sendPhotoResult. Each of those reaches the weak delegate first and
 * then the matching std::function. Every reply callback captures a QPointer, so a reply that
 * arrives after the storage is destroyed does nothing. m_currentAlbumIndex, set by
 * requestOwnAlbumData and by row taps, decides which album selectCurrentAlbumAllPhotos reads, and
 * that album's photos must already be cached before anything is ticked.
 */
#include "works/authoring/QORAlbumDataStorage.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVUserSession.h"
#include "platform/hud.h"
#include "platform/lifecycle.h"
#include "works/authoring/QORAlbumTableCell.h"

#include <QDebug>

// Shared fallback message for failed requests and for replies without a readable status;
// requestDataWithOid also shows it directly.
const QString QORAlbumDataStorage::requestErrorText = QStringLiteral("请求发生了错误");

QORAlbumDataStorage::QORAlbumDataStorage(QObject *parent)
    : QObject(parent)
{
}

QORAlbumDataStorage::~QORAlbumDataStorage()
{
    qCDebug(lcLifecycle, "QORAlbumDataStorage dealloc");
}

// The storage is created with new and given parent; without a parent the caller must delete it.
QORAlbumDataStorage *QORAlbumDataStorage::initWithAssets(const QList<PhotoAsset> &assets, QObject *parent)
{
    auto *storage = new QORAlbumDataStorage(parent);
    storage->setAssets(assets);
    return storage;
}

void QORAlbumDataStorage::setAssets(const QList<PhotoAsset> &assets)
{
    // Replaces the selection rather than extending it. The new models start with selected false
    // even though they are in the selection, so a later clickedCloudPhotoCellWithRelatedModel on
    // one of them, still unticked, removes it.
    m_selectedPhotos.clear();
    for (const PhotoAsset &asset : assets)
        m_selectedPhotos.append(QORCloudPhotoCellModel::initWithALAsset(asset, false));
}

// --- Events ----------------------------------------------------------------------------------------------------------

QORAlbumStorageRequestProtocol *QORAlbumDataStorage::protocol() const
{
    // dynamic_cast answers null when the QPointer has cleared or when the object does not
    // implement the protocol; events then reach only the blocks.
    return dynamic_cast<QORAlbumStorageRequestProtocol *>(m_delegate.data());
}

// Both listeners may be set at once, and each gets every event, the delegate first.
void QORAlbumDataStorage::sendStart(bool photos)
{
    if (auto *p = protocol())
        p->startRequestData(photos);
    if (startRequestData)
        startRequestData(photos);
}

void QORAlbumDataStorage::sendAlbumResult(bool successed, const QString &message)
{
    if (auto *p = protocol())
        p->requestAlbumDataSuccessed(successed, message);
    if (requestAlbumDataSuccessed)
        requestAlbumDataSuccessed(successed, message);
}

void QORAlbumDataStorage::sendPhotoResult(const QJsonValue &orderId, bool successed, const QString &message)
{
    if (auto *p = protocol())
        p->requestPhotoDataWithOrderId(orderId, successed, message);
    if (requestPhotoDataWithOrderId)
        requestPhotoDataWithOrderId(orderId, successed, message);
}

// A reply counts as success only as an envelope whose "status" is "success"; any other envelope is a refusal
// carrying its status, and anything that is no envelope at all is an error, like a failed request.
QORAlbumDataStorage::Result QORAlbumDataStorage::judge(const QJsonValue &reply)
{
    // Example: a null reply or an array gives {false, requestErrorText} with no data.
    if (!reply.isObject())
        return {false, requestErrorText, {}};
    const QJsonObject envelope = reply.toObject();
    const QJsonValue status = envelope.value(QStringLiteral("status"));
    // A missing status converts to an empty string, so it never matches "success".
    if (status.toString() == QLatin1String("success"))
        return {true, QString(), envelope.value(QStringLiteral("datas"))};
    // Example: {"status":"fail"} gives the message "fail", while {"status":3} is not a string and
    // gives the generic text.
    return {false, status.isString() ? status.toString() : requestErrorText, {}};
}

// --- Requests --------------------------------------------------------------------------------------------------------

void QORAlbumDataStorage::requestOwnAlbumData()
{
    // Reset before the request is sent, so the first album becomes current once a list arrives;
    // the previous list stays in m_albums until a successful reply replaces it.
    m_currentAlbumIndex = 0;
    sendStart(false);
    // If the storage is destroyed before the reply, both callbacks return without touching it.
    QPointer<QORAlbumDataStorage> self(this);
    QORHTTPSessionManager::defaultManager()->requestUserAlbumsListWithUserId(
        QJsonValue(LVUserSession::userId()),
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            const Result result = judge(reply);
            if (result.successed) {
                // Only dictionaries are albums; anything else in the list is left out.
                QJsonArray albums;
                for (const QJsonValue &album : result.datas.toArray())
                    if (album.isObject())
                        albums.append(album);
                // Replaced only on success. A refusal keeps the old list but is still reported
                // below.
                self->m_albums = albums;
            }
            self->sendAlbumResult(result.successed, result.message);
        },
        [self](const HTTPError &) {
            if (self)
                self->sendAlbumResult(false, requestErrorText);
        });
}

QString QORAlbumDataStorage::albumKey(const QJsonValue &albumOrderId)
{
    // Ids come either as text or as numbers, and both map to the same key. Example: the number 42
    // becomes "42", the same key as the string "42".
    if (albumOrderId.isString())
        return albumOrderId.toString();
    if (albumOrderId.isDouble())
        return QString::number(albumOrderId.toDouble(), 'g', 17);
    // Null, bool, object and array ids give an empty key, which photoArrayWithAlbumOrderId treats
    // as no album.
    return {};
}

std::optional<QList<QORCloudPhotoCellModelPtr>> QORAlbumDataStorage::photoArrayWithAlbumOrderId(
    const QJsonValue &albumOrderId)
{
    const QString key = albumKey(albumOrderId);
    // An empty selectedAlbumInformationDict has an undefined order_id, so no request goes out
    // before an album exists.
    if (key.isEmpty())
        return std::nullopt;
    // A cached list, including an empty list from an album without photos, is answered without any
    // request.
    const auto cached = m_modelDict.constFind(key);
    if (cached != m_modelDict.constEnd())
        return *cached;

    // Every call that finds no cache entry sends a request; the reply, not the call, fills the
    // cache.
    sendStart(true);
    QPointer<QORAlbumDataStorage> self(this);
    QORHTTPSessionManager::defaultManager()->requestAlbumsDetailsWithAlbumOrderId(
        albumOrderId,
        [self, albumOrderId, key](const QJsonValue &reply) {
            if (!self)
                return;
            const Result result = judge(reply);
            if (result.successed) {
                QList<QORCloudPhotoCellModelPtr> photos;
                for (const QJsonValue &item : result.datas.toArray()) {
                    // Items that are not objects, or that lack a text "url", still yield a model
                    // with an empty URL, so positions match the reply.
                    const QJsonValue url = item.toObject().value(QStringLiteral("url"));
                    photos.append(QORCloudPhotoCellModel::initWithImageURLString(url.toString(), false));
                }
                // These shared models are what later lookups hand out, so ticks set on them
                // persist across lookups.
                self->m_modelDict.insert(key, photos);
            }
            self->sendPhotoResult(albumOrderId, result.successed, result.message);
        },
        [self, albumOrderId](const HTTPError &) {
            if (self)
                self->sendPhotoResult(albumOrderId, false, requestErrorText);
        });
    // The caller learns of the photos through sendPhotoResult and must then ask again to read the
    // cache.
    return std::nullopt;
}

std::optional<QList<QORCloudPhotoCellModelPtr>> QORAlbumDataStorage::photoArrayWithOrderID(const QString &orderId) const
{
    // Read-only: unlike the album lookup it never starts a request, and only requestDataWithOid
    // fills this key.
    const auto cached = m_modelDict.constFind(orderKey(orderId));
    if (cached == m_modelDict.constEnd())
        return std::nullopt;
    return *cached;
}

void QORAlbumDataStorage::requestDataWithOid(const QString &oid)
{
    QPointer<QORAlbumDataStorage> self(this);
    // Network failures are ignored: nothing is shown or reported.
    QORHTTPSessionManager::defaultManager()->requestRefinementFilmsWithOid(
        oid,
        [self, oid](const QJsonValue &reply) {
            if (!self)
                return;
            // A non-object reply gives an empty envelope, which falls through to the failure
            // branch.
            const QJsonObject envelope = reply.toObject();
            if (envelope.value(QStringLiteral("status")).toString() == QLatin1String("success")) {
                const QList<QORCloudPhotoCellModelPtr> photos =
                    QORCloudPhotoCellModel::modelWithDataArrays(envelope.value(QStringLiteral("datas")).toArray().toVariantList());
                // Each success replaces the order's cached list with new, unticked models; ticks
                // on the earlier models are not carried over.
                self->m_modelDict.insert(orderKey(oid), photos);
                if (self->requestRelatedOrderPhotoSuccess)
                    self->requestRelatedOrderPhotoSuccess(photos);
                // No start or result events go out for order photos; only
                // requestRelatedOrderPhotoSuccess hears of a success.
                return;
            }
            const QJsonValue datas = envelope.value(QStringLiteral("datas"));
            // On a refusal, the server's "datas" is shown to the user when it is text.
            HUD::showInfo(datas.isString() ? datas.toString() : requestErrorText);
        },
        [](const HTTPError &) {});
}

QJsonObject QORAlbumDataStorage::selectedAlbumInformationDict() const
{
    // m_currentAlbumIndex is 0 before any list arrives, so this bounds check is what makes an
    // empty list answer an empty dictionary.
    if (m_currentAlbumIndex < 0 || m_currentAlbumIndex >= m_albums.size())
        return {};
    return m_albums.at(m_currentAlbumIndex).toObject();
}

// --- Selection -------------------------------------------------------------------------------------------------------

void QORAlbumDataStorage::clickedCloudPhotoCellWithRelatedModel(const QORCloudPhotoCellModelPtr &model)
{
    if (!model)
        return;
    // The caller (the cell or selectAll) sets the model's flag before this call; here the list is
    // only brought in line with it.
    if (model->selected) {
        // Duplicate ticks are ignored, so the list holds each model at most once.
        if (m_selectedPhotos.contains(model))
            return;
        // Example: with maxSelectPhotoCount 9 and 9 already selected, a tenth ticked model is not
        // added, although its flag stays true.
        if (maxSelectPhotoCount >= 1 && m_selectedPhotos.size() >= maxSelectPhotoCount)
            return;
        m_selectedPhotos.append(model);
    } else {
        // removeAll compares shared pointers, so only that very object is removed, not another
        // model with the same URL.
        m_selectedPhotos.removeAll(model);
    }
}

void QORAlbumDataStorage::selectAll(const QList<QORCloudPhotoCellModelPtr> &photos, qint64 walkLimit)
{
    // walked also counts null entries, so they use up the walk limit.
    qint64 walked = 0;
    for (const QORCloudPhotoCellModelPtr &model : photos) {
        // Checked before each photo. Example: with a maximum of 3, two selected, and unticked
        // photos [a, b, c], a is ticked and the loop stops before b.
        if (maxSelectPhotoCount >= 1 && m_selectedPhotos.size() >= maxSelectPhotoCount)
            break;
        if (walkLimit >= 1 && walked >= walkLimit)
            break;
        ++walked;
        if (!model)
            continue;
        // Set first, because clickedCloudPhotoCellWithRelatedModel appends only ticked models.
        model->selected = true;
        clickedCloudPhotoCellWithRelatedModel(model);
    }
}

void QORAlbumDataStorage::selectCurrentAlbumAllPhotos()
{
    // With no albums the id is undefined; the lookup then answers nothing, asks nothing, and
    // nothing is ticked.
    const QJsonValue orderId = selectedAlbumInformationDict().value(QStringLiteral("order_id"));
    // When the photos are not cached yet, this only starts their request, and nothing is ticked
    // until a later call finds them.
    if (const auto photos = photoArrayWithAlbumOrderId(orderId))
        selectAll(*photos, 0);
    // Sent as a success every time, even when the photos were not cached and the selection did not
    // change.
    sendPhotoResult(orderId, true, QString());
}

void QORAlbumDataStorage::selectedAllPhotosRelatedOrderWithOid(const QString &oid)
{
    // The maximum is also the walk limit. Example: a maximum of 5 and an order of 20 photos walks
    // at most the first 5, stopping sooner once 5 are selected.
    if (const auto photos = photoArrayWithOrderID(oid))
        selectAll(*photos, maxSelectPhotoCount);
    // oid reaches the listeners as a JSON string.
    sendPhotoResult(oid, true, QString());
}

// --- The album table -------------------------------------------------------------------------------------------------

int QORAlbumDataStorage::numberOfRowsInSection(TableView *, int)
{
    // One section only; the section argument is not consulted.
    return int(m_albums.size());
}

QVariant QORAlbumDataStorage::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // Rows out of range give an invalid QVariant.
    return indexPath.row >= 0 && indexPath.row < m_albums.size()
               ? RowFocus::idKey(m_albums.at(indexPath.row).toObject().value(QStringLiteral("order_id")))
               : QVariant();
}

TableViewCell *QORAlbumDataStorage::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // A reused cell that is not a QORAlbumTableCell is returned without album data.
    TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("albumCell"), indexPath);
    if (auto *albumCell = qobject_cast<QORAlbumTableCell *>(cell))
        albumCell->setDataDict(m_albums.at(indexPath.row).toObject());
    return cell;
}

qreal QORAlbumDataStorage::heightForRowAtIndexPath(TableView *, IndexPath)
{
    return albumRowHeight;
}

void QORAlbumDataStorage::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // Deselected at once, so the choice lives only in m_currentAlbumIndex and not in the table's
    // selection.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_albums.size())
        return;
    // Set before the block runs, so a block that calls selectedAlbumInformationDict or
    // selectCurrentAlbumAllPhotos sees the tapped album.
    m_currentAlbumIndex = indexPath.row;
    if (didSelectedAlbum)
        didSelectedAlbum(m_albums.at(indexPath.row).toObject());
}
