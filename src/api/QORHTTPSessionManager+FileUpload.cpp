/*
 * Reports a list of uploaded file URLs and a numeric source type to the server. It only logs the
 * reply or the error, so callers get the DataTask but no callback of their own.
 */
#include "api/QORHTTPSessionManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcFileUpload, "lumvane.api.fileupload")
}

DataTask QORHTTPSessionManager::fileUploadSourceType(unsigned sourceType, const QJsonValue &urls)
{
    // A urls value that is not an array, or is an empty array, sends nothing and returns a default
    // DataTask.
    if (!urls.isArray() || urls.toArray().isEmpty())
        return {};
    // The qint64 cast gives QJsonValue an exact overload, so a source type such as 4294967295
    // stays positive in the body.
    QJsonObject body{{QStringLiteral("urls"), urls}, {QStringLiteral("source_type"), qint64(sourceType)}};
    qCInfo(lcFileUpload).noquote() << "file upload report" << QJsonDocument(body).toJson(QJsonDocument::Compact);
    return _basePOST(
        QStringLiteral("lumvane/file/upload"), body,
        [](const QJsonValue &reply) {
            // QJsonDocument holds only objects or arrays, so any other reply is wrapped before
            // logging; for example, a reply of "ok" is logged as ["ok"].
            qCInfo(lcFileUpload).noquote()
                << "file upload report answered"
                << (reply.isObject() ? QJsonDocument(reply.toObject()).toJson(QJsonDocument::Compact)
                                     : QJsonDocument(QJsonArray{reply}).toJson(QJsonDocument::Compact));
        },
        [](const HTTPError &error) { qCWarning(lcFileUpload) << "file upload report failed:" << error.message; });
}
