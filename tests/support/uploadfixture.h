#pragma once

// Helpers for the tests of uploads and publishing: a signed-in demo photographer with a fresh upload token, and
// small photo libraries of JPEG files in a temporary folder.

#include "frame/LVUserSession.h"
#include "platform/photolibrary.h"
#include "routes.h"
#include "testapp.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

namespace uploadfixture {

inline const QString demoToken = QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01");

// Signs the demo photographer in and stores an upload token that the stand-in accepts.
inline QString signInWithUploadToken(TestApp &app)
{
    const QString uploadToken = standin::issueUploadToken(app.server().store());
    LVUserSession::addUserWithInformation({{QStringLiteral("token"), demoToken},
                                           {QStringLiteral("id"), 10001},
                                           {QStringLiteral("qiNiuToken"), uploadToken}});
    return uploadToken;
}

inline void setUploadToken(const QString &token)
{
    QVariantMap record = LVUserSession::userInfomationDict();
    record.insert(QStringLiteral("qiNiuToken"), token);
    LVUserSession::addUserWithInformation(record);
}

inline QImage picture(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(colour.darker(150), qMax(1, size.width() / 50)));
    painter.drawLine(0, 0, size.width(), size.height());
    painter.drawEllipse(QRect(QPoint(0, 0), size).adjusted(size.width() / 4, size.height() / 4, -size.width() / 4,
                                                            -size.height() / 4));
    return image;
}

inline bool writeJpeg(const QString &path, const QImage &image)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(80);
    return writer.write(image);
}

// A library folder with one album "camera" (saved photos) holding one JPEG per size, named IMG_0001.jpg, ...
inline QList<PhotoAsset> makeLibrary(const QString &root, const QList<QSize> &sizes)
{
    QDir(root).mkpath(QStringLiteral("camera"));
    QFile manifest(QDir(root).filePath(QStringLiteral("library.json")));
    manifest.open(QIODevice::WriteOnly);
    manifest.write(R"({"albums": [{"folder": "camera", "name": "相机胶卷", "kind": "savedPhotos"}]})");
    manifest.close();
    const QColor colours[] = {QColor(246, 98, 72), QColor(60, 120, 200), QColor(90, 170, 90), QColor(200, 180, 60)};
    QList<PhotoAsset> assets;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const QString path = QDir(root).filePath(QStringLiteral("camera/IMG_%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0')));
        writeJpeg(path, picture(sizes.at(i), colours[i % 4]));
        assets.append(PhotoAsset::fromFile(path, root));
    }
    return assets;
}

// The file-upload reports the stand-in got, in order.
inline QJsonArray reports(TestApp &app)
{
    return app.server().store().object(QStringLiteral("storage")).value(QStringLiteral("reports")).toArray();
}

// The stored object of a CloudImageURL (its last path segment is the key).
inline QJsonObject storedObject(TestApp &app, const QString &url)
{
    const QString key = QUrl(url).path().section(QLatin1Char('/'), -1);
    return app.server().store().object(QStringLiteral("storage")).value(QStringLiteral("objects")).toObject()
        .value(key).toObject();
}

} // namespace uploadfixture
