/*
 * Sends the modify request with the given body and answers only with a toast: the success text on
 * a success reply, otherwise the server's message or the failure text, and the network text on an
 * HTTP error.
 */
#include "works/authoring/QORWorkQuickSave.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "platform/hud.h"

namespace QORWorkQuickSave {

void send(const QJsonObject &body)
{
    QORHTTPSessionManager::defaultManager()->modifyProductInformationWithParam(
        body,
        [](const QJsonValue &reply) {
            if (LVReply::isSuccess(reply))
                HUD::showInfo(QStringLiteral("修改成功"));
            else
                HUD::showInfo(LVReply::message(reply, QStringLiteral("修改失败")));
        },
        [](const HTTPError &) { HUD::showInfo(QStringLiteral("网络不给力")); });
}

} // namespace QORWorkQuickSave
