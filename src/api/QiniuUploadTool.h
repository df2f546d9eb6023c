#pragma once

#include "platform/photolibrary.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

// Uploads one image to the cloud object storage: shrinks it to the upload width, encodes it as JPEG at full quality,
// puts it under a new object key with the upload token that the session holds at that moment, and answers the
// image's public URL (CloudImageURL). Shrinking and encoding run on a background thread; every callback arrives on the
// main thread, after the call has returned.
class QiniuUploadTool
{
public:
    QiniuUploadTool() = delete;

    using Progress = std::function<void(const QString &key, float percent)>;
    using Success = std::function<void(const QString &cloudImageURL)>;
    using Failure = std::function<void()>;

    static constexpr double targetWidth = 1800.0;   // points; only wider images are shrunk
    static constexpr double JPEGQuality = 1.0;      // whatever quality the caller asks for

    static void _uploadImage(const QImage &image, Progress progress, double compressionQuality, Success success,
                             Failure failure);
    // A library photo, decoded straight at the upload width.
    static void _uploadAsset(const PhotoAsset &asset, Progress progress, double compressionQuality, Success success,
                             Failure failure);

    // The bytes an upload sends for an image / a library photo (what the two uploads above encode).
    static QByteArray uploadData(const QImage &image);
    static QByteArray uploadData(const PhotoAsset &asset);

    // "http://<image host>/<key>".
    static QString cloudImageURL(const QString &key);

    // Uploads under way (the status bar's network activity).
    static int activeUploads();

private:
    static void _upload(std::function<QByteArray()> encode, Progress progress, Success success, Failure failure);
};
