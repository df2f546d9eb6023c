#pragma once

#include "platform/tableview.h"
#include "works/authoring/QORCloudPhotoCellModel.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

// What a picker hears of its storage. Each event goes to the delegate first, then to the matching block.
class QORAlbumStorageRequestProtocol
{
public:
    virtual ~QORAlbumStorageRequestProtocol() = default;
    // A request starts: false for the album list, true for an album's photos.
    virtual void startRequestData(bool photos) = 0;
    virtual void requestAlbumDataSuccessed(bool successed, const QString &message) = 0;
    // An album's photos arrived (or did not), or a select-all changed the selection.
    virtual void requestPhotoDataWithOrderId(const QJsonValue &orderId, bool successed, const QString &message) = 0;
};

// The data and selection behind the server-photo pickers: the photographer's cloud albums, an album's photos and an
// order's retouched photos, fetched once and cached for the storage's life; the ticked photos in the order ticked, up
// to a maximum; and the data source and delegate of the cloud-album table. It also wraps library photos as photo
// models, which is how the phone-library picker hands its result on. Every photo that leaves it is a
// QORCloudPhotoCellModel; the models in the cache and in the selection are the same objects.
class QORAlbumDataStorage : public QObject, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit QORAlbumDataStorage(QObject *parent = nullptr);
    ~QORAlbumDataStorage() override;
    // The selection made of library photos, one unticked model per asset in the given order.
    static QORAlbumDataStorage *initWithAssets(const QList<PhotoAsset> &assets, QObject *parent = nullptr);
    void setAssets(const QList<PhotoAsset> &assets);

    // The delegate must implement QORAlbumStorageRequestProtocol; it is held weakly.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate; }

    // Most photos that may be ticked; below 1 a tap is never refused for the count (and select-all ticks every
    // photo).
    qint64 maxSelectPhotoCount = 0;
    std::function<void(const QJsonObject &album)> didSelectedAlbum;
    std::function<void(bool photos)> startRequestData;
    std::function<void(bool successed, const QString &message)> requestAlbumDataSuccessed;
    std::function<void(const QJsonValue &orderId, bool successed, const QString &message)> requestPhotoDataWithOrderId;
    std::function<void(const QList<QORCloudPhotoCellModelPtr> &photos)> requestRelatedOrderPhotoSuccess;

    // Requests.
    void requestOwnAlbumData();
    void requestDataWithOid(const QString &oid);

    // The cached photos of an album by its "order_id"; when not cached yet, starts their request and answers nothing.
    // A null or empty id answers nothing and asks nothing.
    std::optional<QList<QORCloudPhotoCellModelPtr>> photoArrayWithAlbumOrderId(const QJsonValue &albumOrderId);
    // The cached retouched photos of an order (kept under "oderID-<id>").
    std::optional<QList<QORCloudPhotoCellModelPtr>> photoArrayWithOrderID(const QString &orderId) const;

    QJsonArray albumDataSourceArray() const { return m_albums; }
    qint64 currentAlbumIndex() const { return m_currentAlbumIndex; }
    // The album shown, or an empty dictionary while there is none.
    QJsonObject selectedAlbumInformationDict() const;

    // The selection, in the order ticked.
    QList<QORCloudPhotoCellModelPtr> selectedPhoto() const { return m_selectedPhotos; }
    qint64 selectedPhotoCount() const { return m_selectedPhotos.size(); }
    // Applies the model's selected flag to the selection: a ticked model is appended (unless it is in already or the
    // selection is full), an unticked one removed.
    void clickedCloudPhotoCellWithRelatedModel(const QORCloudPhotoCellModelPtr &model);
    void selectCurrentAlbumAllPhotos();
    void selectedAllPhotosRelatedOrderWithOid(const QString &oid);

    // The cache keys.
    static QString albumKey(const QJsonValue &albumOrderId);
    static QString orderKey(const QString &orderId) { return QStringLiteral("oderID-%1").arg(orderId); }
    QHash<QString, QList<QORCloudPhotoCellModelPtr>> modelDict() const { return m_modelDict; }

    // The album table.
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is its album (the order it holds the photos of).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

    static constexpr qreal albumRowHeight = 90;
    static const QString requestErrorText;   // "请求发生了错误"

private:
    struct Result
    {
        bool successed = false;
        QString message;
        QJsonValue datas;
    };
    static Result judge(const QJsonValue &reply);
    QORAlbumStorageRequestProtocol *protocol() const;
    void sendStart(bool photos);
    void sendAlbumResult(bool successed, const QString &message);
    void sendPhotoResult(const QJsonValue &orderId, bool successed, const QString &message);
    // Ticks the photos in order, keeping the selection at the maximum; walkLimit > 0 also stops after that many.
    void selectAll(const QList<QORCloudPhotoCellModelPtr> &photos, qint64 walkLimit);

    QPointer<QObject> m_delegate;
    QHash<QString, QList<QORCloudPhotoCellModelPtr>> m_modelDict;
    QJsonArray m_albums;
    qint64 m_currentAlbumIndex = 0;
    QList<QORCloudPhotoCellModelPtr> m_selectedPhotos;
};
