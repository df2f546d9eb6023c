/*
 * Turns an image or a library photo into upload bytes and sends them to cloud object storage. Both
 * public entry points wrap their encoding in a closure and hand it to _upload, which runs it on a
 * background thread, then puts the bytes under a fresh key and reports the outcome through the
 * caller's callbacks. g_active counts uploads from the moment _upload starts until the storage
 * answers, and activeUploads reads it.
 */
#include "api/QiniuUploadTool.h"

#include "api/LVImageCompress.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "platform/appconfig.h"
#include "platform/cloudstorage.h"
#include "platform/dispatch.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcUpload, "lumvane.api.upload")
int g_active = 0;
} // namespace

QByteArray QiniuUploadTool::uploadData(const QImage &image)
{
    // Shrinks the image to targetWidth, then encodes it at JPEGQuality; the compressionQuality
    // argument of the upload calls plays no part here.
    return LVImageCompress::JPEGRepresentation(LVImageCompress::compressImage(image, targetWidth), JPEGQuality);
}

QByteArray QiniuUploadTool::uploadData(const PhotoAsset &asset)
{
    // The photo is decoded at the target width, then passed through the same shrink step before
    // JPEG encoding.
    return LVImageCompress::JPEGRepresentation(
        LVImageCompress::compressImage(LVImageCompress::imageForUpload(asset, targetWidth), targetWidth), JPEGQuality);
}

QString QiniuUploadTool::cloudImageURL(const QString &key)
{
    // The key is resolved against the configured image host at call time, so a configuration
    // change affects later URLs.
    return AppConfig::resolve(AppConfig::current().imageHost, key).toString();
}

int QiniuUploadTool::activeUploads()
{
    return g_active;
}

void QiniuUploadTool::_uploadImage(const QImage &image, Progress progress, double, Success success, Failure failure)
{
    _upload([image] { return uploadData(image); }, std::move(progress), std::move(success), std::move(failure));
}

void QiniuUploadTool::_uploadAsset(const PhotoAsset &asset, Progress progress, double, Success success,
                                   Failure failure)
{
    _upload([asset] { return uploadData(asset); }, std::move(progress), std::move(success), std::move(failure));
}

void QiniuUploadTool::_upload(std::function<QByteArray()> encode, Progress progress, Success success,
                              Failure failure)
{
    // Counted before encoding starts, so activeUploads includes uploads that are still
    // compressing; the matching decrement happens in the storage completion.
    ++g_active;
    Dispatch::background(std::move(encode), nullptr,
                         [progress = std::move(progress), success = std::move(success),
                          failure = std::move(failure)](const QByteArray &data) {
                             CloudUploadOption option;
                             option.progressHandler = progress;
                             // Each upload gets a newly generated key, and the session's upload
                             // token is read at that moment, not when the upload was requested.
                             const QString key = LVGlobalHelper::generate7niuKey();
                             CloudUploadManager::shared().putData(
                                 data, key, LVUserSession::qiNiuUploadToken(),
                                 [success, failure](const CloudResponseInfo &info, const QString &,
                                                    const std::optional<QJsonObject> &resp) {
                                     --g_active;
                                     // Success needs all three: a response object, HTTP status
                                     // 200, and a non-empty string "key". The URL is built from
                                     // the key the storage reports, not from the generated one.
                                     const QJsonValue storedKey =
                                         resp ? resp->value(QStringLiteral("key")) : QJsonValue();
                                     if (resp && info.statusCode == 200 && storedKey.isString()
                                         && !storedKey.toString().isEmpty()) {
                                         if (success)
                                             success(cloudImageURL(storedKey.toString()));
                                         return;
                                     }
                                     // Every other outcome, including a 200 without a usable key,
                                     // logs the status and error and calls failure if one was
                                     // given.
                                     qCWarning(lcUpload) << "image upload failed:" << info.statusCode << info.error;
                                     if (failure)
                                         failure();
                                 },
                                 option);
                         });
}
