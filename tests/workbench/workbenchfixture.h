/*
 * Gives the workbench tests what they share. It signs in a session with a fixed id, shows the Main
 * tab bar in a TestApp and looks up controllers by type. It also lists the operation codes sent to
 * the statistics path, in request order.
 */
#pragma once

// What the workbench's tests share: the signed-in demo photographer, the root tab bar with the workbench in its first
// tab, and the operation codes the stand-in was sent.

#include "frame/LVTabBarController.h"
#include "frame/LVUserSession.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "testapp.h"

#include <QJsonObject>

namespace workbenchfixture {

// Account id put into the session record; tests also use it to change that account in the server's
// store.
inline constexpr qint64 me = 10001;

// Extra keys are inserted after token and id, so an extra key with either name replaces it.
inline void signIn(const QVariantMap &extra = {})
{
    QVariantMap record{{QStringLiteral("token"), QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01")},
                       {QStringLiteral("id"), me}};
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        record.insert(it.key(), it.value());
    LVUserSession::addUserWithInformation(record);
}

inline LVTabBarController *showTabBar(TestApp &app)
{
    // The cast yields null if Main's initial controller is not an LVTabBarController.
    auto *tabs = qobject_cast<LVTabBarController *>(Storyboard::instantiateInitial(QStringLiteral("Main")));
    app.setRoot(tabs);
    app.processEvents();
    return tabs;
}

template <typename T>
T *rootOfTab(LVTabBarController *tabs, int index)
{
    // value() returns null for an index out of range, so a missing tab or an empty stack gives
    // null rather than a crash.
    auto *navigation = qobject_cast<NavigationController *>(tabs->viewControllers().value(index));
    return navigation ? qobject_cast<T *>(navigation->viewControllers().value(0)) : nullptr;
}

inline QStringList reportedCodes(TestApp &app)
{
    QStringList codes;
    for (const auto &request : app.requestsTo(QStringLiteral("api/statistics/ios/operate")))
        codes << request.json.toObject().value(QStringLiteral("type")).toString();
    return codes;
}

template <typename T>
T *waitForTop(TestApp &app)
{
    // The wait's result is ignored: on timeout the lookup returns null, and callers check the
    // pointer.
    app.waitFor([&] { return qobject_cast<T *>(app.topViewController()) != nullptr; });
    return qobject_cast<T *>(app.topViewController());
}

} // namespace workbenchfixture
