#include "works/authoring/QORCreateProStorage.h"

#include "api/QORHTTPSessionManager.h"
#include "platform/dispatch.h"

#include <QJsonObject>

namespace {

// Where the image-style suffix of a shown URL starts, when it is near enough to the start to be one.
constexpr qsizetype maxStyleSuffixPosition = 99;

QString urlOf(const QVariant &photo, bool *isDictionary)
{
    *isDictionary = false;
    if (photo.typeId() == QMetaType::QVariantMap) {
        *isDictionary = true;
        const QVariant url = photo.toMap().value(QStringLiteral("url"));
        return url.typeId() == QMetaType::QString ? url.toString() : QString();
    }
    if (photo.typeId() == QMetaType::QJsonObject) {
        *isDictionary = true;
        return photo.toJsonObject().value(QStringLiteral("url")).toString();
    }
    if (photo.canConvert<QORCloudPhotoCellModelPtr>())
        if (const auto model = photo.value<QORCloudPhotoCellModelPtr>())
            return model->imageURLString;
    return QString();
}

double singlePrecision(const QJsonValue &value)
{
    bool ok = false;
    const float number = value.toVariant().toFloat(&ok);
    return ok ? double(number) : 0.0;
}

} // namespace

void QORCreateProStorage::getImagesSizeWithImageArr(const QVariantList &photos,
                                                    std::function<void(QList<QSizeF>)> handle)
{
    if (photos.isEmpty())
        return;
    struct Lookup
    {
        QList<QSizeF> sizes;
        qsizetype answered = 0;
        std::function<void(QList<QSizeF>)> handle;
    };
    auto lookup = std::make_shared<Lookup>();
    lookup->sizes = QList<QSizeF>(photos.size(), QSizeF(0, 0));
    lookup->handle = std::move(handle);

    // Each answer lands at its photo's index, whatever the order in which the answers arrive.
    auto answer = [lookup](qsizetype index, const QSizeF &size) {
        lookup->sizes[index] = size;
        if (++lookup->answered == lookup->sizes.size())
            Dispatch::main([lookup] {
                if (lookup->handle)
                    lookup->handle(lookup->sizes);
            });
    };

    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    for (qsizetype i = 0; i < photos.size(); ++i) {
        bool isDictionary = false;
        QString url = urlOf(photos.at(i), &isDictionary);
        if (url.isEmpty()) {
            // Neither a dictionary with a URL nor a photo model with one: it counts as answered with 0 x 0, so the
            // caller still hears back.
            Dispatch::main([answer, i] { answer(i, QSizeF(0, 0)); });
            continue;
        }
        if (isDictionary) {
            const qsizetype style = url.indexOf(QLatin1String("-ios"));
            if (style >= 0 && style <= maxStyleSuffixPosition)
                url.truncate(style);
        }
        manager->getImageInfoWithImageUrlString(
            url + QStringLiteral("?imageInfo"),
            [answer, i](const QJsonValue &reply) {
                const QJsonObject info = reply.toObject();
                answer(i, QSizeF(singlePrecision(info.value(QStringLiteral("width"))),
                                 singlePrecision(info.value(QStringLiteral("height")))));
            },
            [answer, i](const HTTPError &) { answer(i, QSizeF(0, 0)); });
    }
}
