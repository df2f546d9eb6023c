#pragma once

#include "api/QORHTTPSessionManager.h"

#include <QJsonValue>
#include <QObject>
#include <functional>

// The handlers of a screen's request as the screens take their replies: nothing reaches a screen that is gone; a
// refused reply (any "status" but "success") goes to refused, only the "datas" of a successful one to apply.
namespace LVReply {

// The reply envelope: "success" is the only success; the message of any other reply is its "datas" text, or the
// fallback when the server sent no text.
bool isSuccess(const QJsonValue &reply);
QString message(const QJsonValue &reply, const QString &fallback);

SuccessHandler whenSucceeded(QObject *receiver, std::function<void(const QJsonValue &datas)> apply,
                             std::function<void(const QJsonValue &reply)> refused);
// A request that did not reach the server: failed runs while receiver lives.
FailedHandler whenFailed(QObject *receiver, std::function<void()> failed);

} // namespace LVReply
