#pragma once

// What the set screens' tests share: a signed-in photographer (the demo owner of the sets, or another one), and
// screens on a navigation stack.

#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "platform/hud.h"
#include "testapp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace setsfixture {

inline constexpr qint64 owner = 10001;
inline constexpr qint64 other = 10002;

inline void signIn(qint64 id = owner)
{
    LVUserSession::addUserWithInformation(
        {{QStringLiteral("token"), QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01")}, {QStringLiteral("id"), id}});
}

inline void signOut()
{
    LVUserSession::cleanUserInformation();
}

// A demo set of the owner as the stand-in sends it (its image addresses on the stand-in's host).
inline QJsonObject demoSet(TestApp &app, qint64 id = 301)
{
    for (const QJsonValue &set : app.server().store().list(QStringLiteral("sets"), QStringLiteral("series"))) {
        if (set.toObject().value(QStringLiteral("id")).toInteger() != id)
            continue;
        QString host = app.server().baseUrl().toString();
        host.chop(1);
        QByteArray text = QJsonDocument(set.toObject()).toJson(QJsonDocument::Compact);
        text.replace("{host}", host.toUtf8());
        return QJsonDocument::fromJson(text).object();
    }
    return {};
}

inline void replaceSets(TestApp &app, const QJsonArray &sets)
{
    app.server().store().setList(QStringLiteral("sets"), QStringLiteral("series"), sets);
}

// The reports of an operation code the application sent.
inline int reportsOf(TestApp &app, const QString &code)
{
    int count = 0;
    for (const StandinRequest &request : app.requestsTo(QStringLiteral("api/statistics/ios/operate"))) {
        if (request.json.toObject().value(QStringLiteral("type")).toString() == code)
            ++count;
    }
    return count;
}

template <typename T>
T *waitForTop(TestApp &app)
{
    app.waitFor([&] { return qobject_cast<T *>(app.topViewController()) != nullptr; });
    return qobject_cast<T *>(app.topViewController());
}

} // namespace setsfixture
