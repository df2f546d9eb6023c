/*
 * Builds one report, with user id, operation code, short version and extra data as a JSON object,
 * and sends it through the default HTTP session manager.
 */
#include "frame/LVAnchorStatistics.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVUserSession.h"
#include "platform/bundle.h"

#include <QJsonObject>

void LVAnchorStatistics::anchorStatistics(const QString &code, const std::optional<QVariantMap> &externData)
{
    const QString userId = LVUserSession::userId();
    // Without a code or a signed-in user id no report is sent; the call returns silently.
    if (code.isEmpty() || userId.isEmpty())
        return;
    const QJsonObject report{
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("type"), code},
        {QStringLiteral("version"), Bundle::shortVersionString()},
        {QStringLiteral("external_data"), QJsonObject::fromVariantMap(externData.value_or(QVariantMap()))},
    };
    QORHTTPSessionManager::defaultManager()->anchorStatistics(report);
}
