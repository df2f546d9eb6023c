#include "frame/LVReplyHandlers.h"

#include <QJsonObject>
#include <QPointer>

namespace LVReply {

bool isSuccess(const QJsonValue &reply)
{
    return reply.isObject() && reply[QStringLiteral("status")].toString() == QLatin1String("success");
}

QString message(const QJsonValue &reply, const QString &fallback)
{
    if (reply.isObject()) {
        const QJsonValue datas = reply[QStringLiteral("datas")];
        if (datas.isString() && !datas.toString().trimmed().isEmpty())
            return datas.toString();
    }
    return fallback;
}

SuccessHandler whenSucceeded(QObject *receiver, std::function<void(const QJsonValue &datas)> apply,
                             std::function<void(const QJsonValue &reply)> refused)
{
    QPointer<QObject> guard(receiver);
    return [guard, apply = std::move(apply), refused = std::move(refused)](const QJsonValue &reply) {
        if (!guard)
            return;
        if (!isSuccess(reply)) {
            if (refused)
                refused(reply);
            return;
        }
        if (apply)
            apply(reply[QStringLiteral("datas")]);
    };
}

FailedHandler whenFailed(QObject *receiver, std::function<void()> failed)
{
    QPointer<QObject> guard(receiver);
    return [guard, failed = std::move(failed)](const HTTPError &) {
        if (guard && failed)
            failed();
    };
}

} // namespace LVReply
