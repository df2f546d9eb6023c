#include "api/QORHTTPSessionManager.h"
#include "api/requestbody.h"
#include "frame/LVUserSession.h"

// Without a scene the signed-in user's id text is the scene ("0" when no one is signed in).
DataTask QORHTTPSessionManager::requestQRURLWithSceneId(const QJsonValue &sceneId, SuccessHandler successHandler,
                                                        FailedHandler failedHandler)
{
    const QJsonValue scene = requestbody::isNil(sceneId) ? QJsonValue(LVUserSession::userId()) : sceneId;
    return POST(QStringLiteral("api/p/wechat/getTmpQRUrl"), QJsonObject{{QStringLiteral("sceneId"), scene}},
                std::move(successHandler), std::move(failedHandler));
}
