#include "frame/LVReplyHandlers.h"

#include "frame/LVSignInSupport.h"

#include <QPointer>

namespace LVReply {

SuccessHandler whenSucceeded(QObject *receiver, std::function<void(const QJsonValue &datas)> apply,
                             std::function<void(const QJsonValue &reply)> refused)
{
    QPointer<QObject> guard(receiver);
    return [guard, apply = std::move(apply), refused = std::move(refused)](const QJsonValue &reply) {
        if (!guard)
            return;
        if (!LVSignIn::isSuccess(reply)) {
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
