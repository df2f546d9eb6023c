#pragma once

#include "api/QORHTTPSessionManager.h"

#include <QJsonValue>
#include <QObject>
#include <functional>

// The handlers of a screen's request as the screens take their replies: nothing reaches a screen that is gone; a
// refused reply (any "status" but "success") goes to refused, only the "datas" of a successful one to apply.
namespace LVReply {

SuccessHandler whenSucceeded(QObject *receiver, std::function<void(const QJsonValue &datas)> apply,
                             std::function<void(const QJsonValue &reply)> refused);
// A request that did not reach the server: failed runs while receiver lives.
FailedHandler whenFailed(QObject *receiver, std::function<void()> failed);

} // namespace LVReply
