#pragma once

// What the wallet's tests share: the signed-in demo photographer, whose account the stand-in lets a test change, and
// a wallet page at the root of a navigation stack.

#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "platform/hud.h"
#include "testapp.h"
#include "wallet/LVPaymentAccountViewController.h"
#include "wallet/LVWalletViewController.h"

#include <QJsonObject>
#include <QLabel>

namespace walletfixture {

inline constexpr qint64 me = 10001;

inline void signIn()
{
    LVUserSession::addUserWithInformation(
        {{QStringLiteral("token"), QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01")}, {QStringLiteral("id"), me}});
}

inline void setAccount(TestApp &app, const QJsonObject &fields)
{
    app.server().store().updateAccount(me, fields);
}

struct Wallet
{
    TKNavigationController *navigation = nullptr;
    LVWalletViewController *wallet = nullptr;
};

// Shows the wallet and waits for its account status (unless waitForStatus is false).
inline Wallet showWallet(TestApp &app, bool waitForStatus = true)
{
    signIn();
    Wallet shown;
    shown.wallet = new LVWalletViewController;
    shown.navigation = new TKNavigationController(shown.wallet);
    app.setRoot(shown.navigation);
    app.processEvents();
    if (waitForStatus)
        app.waitFor([&] { return shown.wallet->dataDict().has_value(); });
    return shown;
}

// Waits until the screen on top is of the class.
template <typename T>
T *waitForTop(TestApp &app)
{
    app.waitFor([&] { return qobject_cast<T *>(app.topViewController()) != nullptr; });
    return qobject_cast<T *>(app.topViewController());
}

// The wallet's receiving-account row tapped with no usable account: the receiving-account page, its first-time guide
// tapped away. None when the row opened something else.
inline LVPaymentAccountViewController *openAccountPage(TestApp &app, const Wallet &shown)
{
    if (!app.tap(shown.wallet->paymentAccountView()))
        return nullptr;
    auto *page = waitForTop<LVPaymentAccountViewController>(app);
    if (page && page->guideView())
        app.tap(page->guideView());
    app.advance(400);
    return page;
}

} // namespace walletfixture
