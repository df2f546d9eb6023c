/*
 * Builds the request bodies of a work and publishes a new one as a chain of steps.
 * createNewProduct checks the model and starts param afresh; _coverStep uploads the cut cover
 * unless param already holds a cover URL; _photoStep uploads the library photos and writes
 * "content"; _sendStep posts the body for type 1 or 2. Every step reads and replaces param, and
 * each keeps the model alive through shared_from_this, so the model must be owned by a shared
 * pointer, as create and defaultStorage make it. m_publishing spans one run and _failed ends it.
 * m_uploaded remembers uploaded photos across runs until removeAllData.
 */
#include "works/authoring/QORCreateProStorage.h"

#include "api/QORHTTPSessionManager.h"
#include "api/QiniuUploadHelper.h"
#include "platform/dispatch.h"
#include "platform/hud.h"
#include "platform/notificationcenter.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcPublish, "lumvane.works.publish")

// Reads a width or height the way the content list stores it: as a single-precision number, boxed as a double.
double singlePrecision(const QVariant &value)
{
    // The value passes through float, so it carries single precision as a double. Text that is not
    // a number, or a missing value (an invalid variant), reads as 0.
    bool ok = false;
    const float number = value.toFloat(&ok);
    return ok ? double(number) : 0.0;
}

// Accepts the size forms callers pass: QSizeF, QSize, or a JSON object or map with "width" and
// "height". A missing key reads as 0 through singlePrecision. Any other type, an invalid variant
// included, gives 0 x 0.
QSizeF sizeOf(const QVariant &entry)
{
    switch (entry.typeId()) {
    case QMetaType::QSizeF:
        return entry.toSizeF();
    case QMetaType::QSize:
        return QSizeF(entry.toSize());
    case QMetaType::QJsonObject: {
        const QJsonObject object = entry.toJsonObject();
        return QSizeF(singlePrecision(object.value(QStringLiteral("width")).toVariant()),
                      singlePrecision(object.value(QStringLiteral("height")).toVariant()));
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = entry.toMap();
        return QSizeF(singlePrecision(map.value(QStringLiteral("width"))),
                      singlePrecision(map.value(QStringLiteral("height"))));
    }
    default:
        return QSizeF(0, 0);
    }
}

// Turns a null description into an empty, non-null text before it goes into the text item.
QString text(const QString &value)
{
    return value.isNull() ? QString(QLatin1String("")) : value;
}

} // namespace

QJsonObject WorkContentItem::text(const QString &content)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("text")}, {QStringLiteral("content"), content}};
}

QJsonObject WorkContentItem::image(const QString &url, double width, double height)
{
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("img")},
                       {QStringLiteral("url"), url},
                       {QStringLiteral("width"), width},
                       {QStringLiteral("height"), height}};
}

// --- The model -------------------------------------------------------------------------------------------------------

QORCreateProStorage::Ptr QORCreateProStorage::create()
{
    return std::make_shared<QORCreateProStorage>();
}

// Each call makes a separate model, so two new works started from it never share fields or upload
// memory.
QORCreateProStorage::Ptr QORCreateProStorage::defaultStorage()
{
    Ptr storage = create();
    storage->cid = -100;
    storage->text_temp_id = -1;
    storage->userSetCategory = QStringLiteral("1");
    storage->play_mode = 1;
    storage->play_adaptive_screen = 1;
    storage->cancelCreate = false;
    return storage;
}

// m_uploaded is emptied with the photos, so a later publish of this model uploads every library
// photo again. Type, category, music id, order and play settings stay.
void QORCreateProStorage::removeAllData()
{
    productionTitle = QString();
    descriptionText = QString();
    backgroundMusicUrl = QString();
    coverImageInfo.reset();
    contentImages.clear();
    m_uploaded.clear();
}

// Neither m_uploaded nor m_publishing is copied, so publishing the copy uploads its library photos
// again even when this model already has. The optional cover info is copied by value.
QORCreateProStorage::Ptr QORCreateProStorage::mutableCopy() const
{
    Ptr copy = create();
    copy->productionTitle = productionTitle;
    copy->descriptionText = descriptionText;
    copy->backgroundMusicId = backgroundMusicId;
    copy->backgroundMusicUrl = backgroundMusicUrl;
    copy->cid = cid;
    copy->categoryName = categoryName;
    copy->userSetCategory = userSetCategory;
    copy->coverImageInfo = coverImageInfo;
    copy->contentImages = contentImages;   // a new list of the same photo objects
    copy->createTime = createTime;
    copy->productionType = productionType;
    copy->oid = oid;
    copy->pid = pid;
    copy->imageCellHeight = imageCellHeight;
    copy->text_temp_id = text_temp_id;
    copy->play_mode = play_mode;
    copy->play_adaptive_screen = play_adaptive_screen;
    return copy;
}

// The title comes first, so a work missing both title and music reports only the title. Only a
// null music URL counts as unchosen, so an empty but non-null one passes.
QString QORCreateProStorage::dataIntegralityCheck() const
{
    if (productionTitle.isEmpty())
        return QStringLiteral("作品标题不能为空");
    if (backgroundMusicUrl.isNull())
        return QStringLiteral("未选择背景音乐");
    return QString();
}

// Only a QString or a photo model gives a URL here; a map with "url" gives none and is left out.
// Sizes are read at the photo's own index, so they stay aligned when a photo is skipped.
QJsonArray QORCreateProStorage::generatContentDataWithDataArrays(const QVariantList &photos,
                                                                 const QVariantList &sizeArr) const
{
    QJsonArray content{WorkContentItem::text(text(descriptionText))};
    for (qsizetype i = 0; i < photos.size(); ++i) {
        const QVariant &photo = photos.at(i);
        QString url;
        if (photo.typeId() == QMetaType::QString)
            url = photo.toString();
        else if (photo.canConvert<QORCloudPhotoCellModelPtr>())
            if (const auto model = photo.value<QORCloudPhotoCellModelPtr>())
                url = model->imageURLString;
        if (url.isEmpty()) {
            // An image item without a URL would publish a hole in the work.
            qCWarning(lcPublish) << "content: photo" << i << "has no URL and is left out";
            continue;
        }
        // Example: photos [a, (no URL), c] with sizes [s0, s1, s2] give the text item, then a with
        // s0 and c with s2. With only two sizes, c gets 0 x 0.
        const QSizeF size = i < sizeArr.size() ? sizeOf(sizeArr.at(i)) : QSizeF(0, 0);
        content.append(WorkContentItem::image(url, size.width(), size.height()));
    }
    return content;
}

QJsonArray QORCreateProStorage::generatContentDataWithDataArrays(const QVariantList &photos) const
{
    return generatContentDataWithDataArrays(photos, QVariantList());
}

// Wraps each model and size in a variant and defers to the list form. A sizes list shorter than
// photos gives the rest 0 x 0.
QJsonArray QORCreateProStorage::generatContentDataWithDataArrays(const QList<QORCloudPhotoCellModelPtr> &photos,
                                                                 const QList<QSizeF> &sizes) const
{
    QVariantList list;
    for (const auto &photo : photos)
        list.append(QVariant::fromValue(photo));
    QVariantList sizeList;
    for (const QSizeF &size : sizes)
        sizeList.append(size);
    return generatContentDataWithDataArrays(list, sizeList);
}

// Photo models without a URL (photos still on the phone) are left out of "content".
// imageCellHeight supplies the sizes by position. pid goes through QJsonValue::fromVariant, so a
// text pid stays a text.
QJsonObject QORCreateProStorage::workModifyRequest(const QString &coverUrl) const
{
    return QJsonObject{
        {QStringLiteral("id"), QJsonValue::fromVariant(pid)},
        {QStringLiteral("title"), productionTitle},
        {QStringLiteral("bg_music_id"), backgroundMusicId},
        {QStringLiteral("bg_music_url"), backgroundMusicUrl},
        {QStringLiteral("cover_url"), coverUrl},
        {QStringLiteral("content"), generatContentDataWithDataArrays(contentImages, imageCellHeight)},
        {QStringLiteral("user_set_category"), userSetCategory},
        {QStringLiteral("cid"), cid},
        {QStringLiteral("play_mode"), play_mode},
        {QStringLiteral("play_adaptive_screen"), play_adaptive_screen},
    };
}

// --- Publishing ------------------------------------------------------------------------------------------------------

const QORCreateProStorage::UploadedPhoto *
QORCreateProStorage::uploadedPhoto(const QORCloudPhotoCellModelPtr &photo) const
{
    // A linear search by photo identity; an entry whose photo has been destroyed never matches.
    // The pointer points into m_uploaded, and callers use it before m_uploaded next grows.
    for (const UploadedPhoto &uploaded : m_uploaded)
        if (uploaded.photo.lock() == photo)
            return &uploaded;
    return nullptr;
}

void QORCreateProStorage::_failed()
{
    // The flag is cleared before uploadFailed runs, so the callback may start publishing again at
    // once.
    m_publishing = false;
    if (uploadFailed)
        uploadFailed();
}

void QORCreateProStorage::createNewProduct()
{
    Ptr self = shared_from_this();
    if (m_publishing) {
        // A second tap while the work is on its way would publish it twice.
        qCWarning(lcPublish) << "already publishing; the second start is ignored";
        return;
    }

    // What a publishable work needs; the screens check title and music before they get here.
    QString problem = dataIntegralityCheck();
    // A cover counts when a cut image waits for upload, or when param still holds a cover URL of
    // at least two characters from an earlier run.
    const bool hasCover = (coverImageInfo && !coverImageInfo->image.isNull())
                          || (param && param->value(QStringLiteral("cover_url")).toString().size() >= 2);
    // Checked only when title and music passed. Type 3 (editing) is never published here, a type-2
    // work needs its order, and userSetCategory must be non-null.
    if (problem.isNull()
        && (contentImages.isEmpty() || !hasCover || (productionType != 1 && productionType != 2)
            || (productionType == 2 && oid.isEmpty()) || userSetCategory.isNull()))
        problem = QStringLiteral("作品信息不完整");
    if (!problem.isNull()) {
        qCWarning(lcPublish) << "not published:" << problem << "type" << productionType << "photos"
                             << contentImages.size() << "cover" << hasCover;
        // Queued on the main thread, so the message and uploadFailed come after this call has
        // returned; self keeps the model alive until then.
        Dispatch::main([self, problem] {
            HUD::showInfo(problem);
            self->_failed();
        });
        return;
    }

    // The body is rebuilt on each start, so a "content" from a failed run is dropped and written
    // again by _photoStep.
    QJsonObject next{
        {QStringLiteral("title"), productionTitle},
        {QStringLiteral("bg_music_id"), backgroundMusicId},
        {QStringLiteral("bg_music_url"), backgroundMusicUrl},
        {QStringLiteral("cid"), cid},
        {QStringLiteral("user_set_category"), userSetCategory},
        {QStringLiteral("view_auth"), 1},
        {QStringLiteral("text_temp_id"), text_temp_id},
        {QStringLiteral("play_mode"), play_mode},
        {QStringLiteral("play_adaptive_screen"), play_adaptive_screen},
    };
    // A cover uploaded by an earlier attempt is kept, so it is neither uploaded nor reported again.
    if (param && param->value(QStringLiteral("cover_url")).isString()
        && param->value(QStringLiteral("cover_url")).toString().size() >= 2) {
        next.insert(QStringLiteral("cover_url"), param->value(QStringLiteral("cover_url")));
        next.insert(QStringLiteral("cover_url_src"), param->value(QStringLiteral("cover_url_src")));
    }
    param = next;
    // A cancel of an earlier run must not stop this one.
    cancelCreate = false;
    m_publishing = true;
    _coverStep();
}

void QORCreateProStorage::_coverStep()
{
    // With a carried-over cover URL the upload is skipped. Otherwise coverImageInfo holds a
    // non-null image, because the cover check in createNewProduct passed without that URL.
    if (param->contains(QStringLiteral("cover_url"))) {
        _photoStep();
        return;
    }
    Ptr self = shared_from_this();
    QiniuUploadHelper::Ptr helper = QiniuUploadHelper::sharedUploadHelper();
    helper->uploadImage(
        coverImageInfo->image, nullptr,
        [self](const QString &url) {
            QORHTTPSessionManager::defaultManager()->fileUploadSourceType(4, QJsonArray{url});
            QJsonObject next = self->param.value_or(QJsonObject());
            next.insert(QStringLiteral("cover_url"), url);
            next.insert(QStringLiteral("cover_url_src"), url);
            self->param = next;
            // Cancelling is looked at only here, after the cover upload. The URL is already kept
            // in param, so the next start reuses it, and no failure callback runs.
            if (self->cancelCreate) {
                qCInfo(lcPublish) << "publishing cancelled after the cover upload";
                self->m_publishing = false;
                return;
            }
            self->_photoStep();
        },
        [self] { self->_failed(); });
}

void QORCreateProStorage::_photoStep()
{
    Ptr self = shared_from_this();
    // A copy, so the positions in pendingIndexes and the sizes refer to this list even if
    // contentImages changes during the uploads.
    const QList<QORCloudPhotoCellModelPtr> photos = contentImages;

    // Photos still on the phone: neither on the server nor uploaded by an earlier attempt of this model.
    QList<UploadSource> pending;
    QList<qsizetype> pendingIndexes;   // where each pending photo stands in the list
    for (qsizetype i = 0; i < photos.size(); ++i) {
        const auto &photo = photos.at(i);
        // Null photos, photos with a server URL and photos uploaded by an earlier run are not
        // uploaded. A photo that stands twice is pending twice.
        if (photo && photo->imageURLString.isEmpty() && !uploadedPhoto(photo)) {
            pending.append(UploadSource(photo));
            pendingIndexes.append(i);
        }
    }

    // Nothing to upload: remembered photos give their URL and size, server photos their URL with 0
    // x 0, and null photos an empty URL, which the content builder leaves out.
    if (pending.isEmpty()) {
        QVariantList urls;
        QVariantList sizes;
        for (const auto &photo : photos) {
            const UploadedPhoto *uploaded = uploadedPhoto(photo);
            urls.append(uploaded ? uploaded->url : photo ? photo->imageURLString : QString());
            sizes.append(uploaded ? uploaded->size : QSizeF(0, 0));
        }
        QJsonObject next = *param;
        next.insert(QStringLiteral("content"), generatContentDataWithDataArrays(urls, sizes));
        param = next;
        _sendStep();
        return;
    }

    // The pixel sizes of the library photos are read off the main thread while the photos go up; the content is
    // built once both have finished.
    struct Join
    {
        std::optional<QList<QSizeF>> sizes;
        std::optional<QStringList> urls;
    };
    auto join = std::make_shared<Join>();
    // Called by both completions. Whichever comes second finds both halves set and builds the
    // content; the first returns.
    auto finish = [self, photos, pendingIndexes, join] {
        if (!join->sizes || !join->urls)
            return;
        QVariantList urls;
        QVariantList sizes;
        for (const auto &photo : photos) {
            const UploadedPhoto *uploaded = self->uploadedPhoto(photo);
            urls.append(uploaded ? uploaded->url : photo ? photo->imageURLString : QString());
            sizes.append(uploaded ? uploaded->size : QSizeF(0, 0));
        }
        // The URLs of this batch, in the order of its photos: each goes to the place of the photo it was made from
        // (a photo that stands twice in the list went up twice and has a URL for each place).
        for (qsizetype k = 0; k < pendingIndexes.size() && k < join->urls->size(); ++k) {
            const qsizetype i = pendingIndexes.at(k);
            // The size list covers every photo in the list, so it is read at the photo's position
            // i, not at k. A short list gives 0 x 0.
            const QSizeF size = join->sizes->value(i);
            // Remembered so that a run failing at the create request does not upload these photos
            // again.
            self->m_uploaded.append({photos.at(i), join->urls->at(k), size});
            urls[i] = join->urls->at(k);
            sizes[i] = size;
        }
        QJsonObject body = self->param.value_or(QJsonObject());
        body.insert(QStringLiteral("content"), self->generatContentDataWithDataArrays(urls, sizes));
        self->param = body;
        self->_sendStep();
    };

    QList<PhotoAsset> assets;
    for (const auto &photo : photos)
        assets.append(photo ? photo->asset : PhotoAsset());
    Dispatch::background(
        [assets] {
            QList<QSizeF> sizes;
            for (const PhotoAsset &asset : assets)
                sizes.append(asset.isNull() ? QSizeF(0, 0) : QSizeF(asset.pixelSize()));
            return sizes;
        },
        nullptr,
        [join, finish](const QList<QSizeF> &sizes) {
            join->sizes = sizes;
            finish();
        });

    QiniuUploadHelper::Ptr helper = QiniuUploadHelper::sharedUploadHelper();
    // The helper holds the model while the photos go up; the success completion lets it go.
    helper->setRetainObj(self);
    // Weak, so the completion stored with the helper does not keep the helper itself alive.
    std::weak_ptr<QiniuUploadHelper> weakHelper = helper;
    helper->uploadImages(
        pending,
        [self](double progress) {
            if (self->uploadProgress)
                self->uploadProgress(progress);
        },
        [weakHelper, join, finish](const QStringList &urls) {
            QORHTTPSessionManager::defaultManager()->fileUploadSourceType(5, QJsonArray::fromStringList(urls));
            if (const auto helper = weakHelper.lock())
                helper->setRetainObj(nullptr);
            join->urls = urls;
            finish();
        },
        [self] { self->_failed(); });
}

void QORCreateProStorage::_sendStep()
{
    Ptr self = shared_from_this();
    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    const QString successText =
        productionType == 2 ? QStringLiteral("提交成功,等待用户审核") : QStringLiteral("新建作品成功");
    auto onReply = [self, successText](const QJsonValue &reply) {
        const QJsonObject object = reply.toObject();
        // Only status "success" counts. Any other reply shows the server's "datas" when it is a
        // non-empty text, otherwise a general message, and ends the run as failed with the model
        // untouched.
        if (object.value(QStringLiteral("status")).toString() == QLatin1String("success")) {
            HUD::showInfo(successText);
            // Cleared before removeAllData and uploadSuccess, so the success callback may start a
            // new run.
            self->m_publishing = false;
            // Only a work the server has taken is cleared; a refused one stays ready for another attempt.
            self->removeAllData();
            if (self->uploadSuccess)
                self->uploadSuccess(object);
            return;
        }
        const QJsonValue datas = object.value(QStringLiteral("datas"));
        HUD::showInfo(datas.isString() && !datas.toString().isEmpty() ? datas.toString()
                                                                      : QStringLiteral("提交失败"));
        self->_failed();
    };
    // A transport failure ends the run before its message is shown; param and m_uploaded stay for
    // a retry.
    auto onFailure = [self](const HTTPError &error) {
        qCWarning(lcPublish) << "create request failed:" << error.message;
        self->_failed();
        HUD::showInfo(QStringLiteral("网络不给力"));
    };
    if (productionType == 1) {
        manager->createNewProductWithParam(*param, onReply, onFailure);
    } else if (productionType == 2) {
        QJsonObject body = *param;
        body.insert(QStringLiteral("oid"), oid);
        manager->createNewProductRelatedUserOrderWithParam(body, onReply, onFailure);
    } else {
        // Any other type ends the run as failed. It is queued so the callback still comes after
        // createNewProduct returns, even when the steps ran without waiting.
        Dispatch::main([self] { self->_failed(); });
    }
}

void QORCreateProStorage::cancelCreateProduct()
{
    NotificationCenter::defaultCenter().post(QStringLiteral("CancelCreateNewProduct"));
    // The mark is read only by _coverStep after the cover upload, so a run already past that step
    // goes on.
    cancelCreate = true;
}
