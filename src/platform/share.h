#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class ViewController;

// The social share and login client (WeChat, QQ, Qzone, Sina Weibo). None of those apps is on this machine: the
// stand-in records the registered platforms, the per-platform settings and every post (tests read them), answers
// the apps' open-URL callbacks, and in the running application shows a small sheet saying where it would have shared.
class ShareClient
{
public:
    // Platform names, as the share helper passes them.
    static constexpr const char *WechatTimeline = "wxtimeline";
    static constexpr const char *WechatSession = "wxsession";
    static constexpr const char *QQ = "qq";
    static constexpr const char *Qzone = "qzone";
    static constexpr const char *Sina = "sina";

    struct Registration
    {
        QString platform;      // "wechat", "qq" or "sina"
        QString appId;         // WeChat and QQ app id; the Weibo app key
        QString appKey;        // QQ app key
        QString appSecret;     // WeChat and Weibo secret (from the environment only; never logged)
        QString url;           // the web-site address shown with shares
        QString redirectURL;   // Weibo's sign-on redirect
    };

    // What the share helper configures before a post, per platform.
    struct Settings
    {
        int messageType = 0;
        QString title;
        QString url;
        QImage image;
        QString text;            // Weibo's text
        int urlResourceType = -1;   // the kind of an attached URL resource, -1 for none
    };

    struct Post
    {
        QString platform;
        QString title;
        QString description;
        QImage image;
        QString link;
    };

    static ShareClient &shared();
    static void _reset();

    void setAppKey(const QString &appKey) { m_appKey = appKey; }
    QString appKey() const { return m_appKey; }

    void registerPlatform(const Registration &registration);
    QList<Registration> registeredPlatforms() const { return m_registrations; }
    bool isRegistered(const QString &platform) const;

    Settings &settings(const QString &platform) { return m_settings[platform]; }
    Settings settingsFor(const QString &platform) const { return m_settings.value(platform); }

    // Posts to one platform: the content (description) and image, with the title and link of the platform's
    // settings. Records the post and, when a controller is given, shows the sheet over its window, where it stays
    // until the person answers it, whatever becomes of that controller.
    void postSNS(const QString &platform, const QString &content, const QImage &image, ViewController *presentFrom);
    // The same post, reporting the platform's response code when it is over: 200 sent, 5052 cancelled by the user,
    // anything else failed. The sheet's "发送" answers 200 and its "取消" 5052; a scripted code answers at once.
    using Completion = std::function<void(int responseCode)>;
    static constexpr int ResponseSuccess = 200;
    static constexpr int ResponseCancelled = 5052;
    void postSNS(const QString &platform, const QString &content, const QImage &image, ViewController *presentFrom,
                 Completion completion);
    // Takes away the share screens that show, unanswered: their posts reach nobody and their completions are not
    // called. For when the account that shared is gone.
    void withdrawShareScreens();
    // Tests: the code with which every following post completes at once, without a sheet (none: the sheet decides).
    void setScriptedResponseCode(std::optional<int> code) { m_scriptedCode = code; }
    QList<Post> posts() const { return m_posts; }

    // Signing in with a platform's account (Sina Weibo): the platform's app stands in as a sheet whose "授权" signs
    // in with the configured account and answers 200, and whose "取消" answers 5052. A scripted login answers at once
    // with its code, and with 200 keeps its account. The account's token and user id stay in memory only and are
    // never logged.
    struct Account
    {
        QString accessToken;
        QString userId;
    };
    void login(const QString &platform, ViewController *presentFrom, Completion completion);
    // The account that signed in last on the platform; nothing before a login or after de-authorisation.
    std::optional<Account> account(const QString &platform) const;
    // Forgets the platform's account.
    void cancelAuthorization(const QString &platform);
    // The account that the sheet's "授权" signs in with.
    void setDefaultAccount(const QString &platform, const Account &account) { m_defaultAccounts[platform] = account; }
    // Tests: every following login answers at once with this code (and with 200 signs in with the account).
    void setScriptedLogin(std::optional<int> code, const Account &account = {})
    {
        m_scriptedLoginCode = code;
        m_scriptedAccount = account;
    }
    int loginCount() const { return m_loginCount; }

    // The callbacks with which the platforms' apps come back after a share or a login: true for a URL of a
    // registered platform's app scheme, false for any other URL.
    bool handleOpenURL(const QUrl &url) const;

    // A human name for a platform ("微信朋友圈", ...).
    static QString displayName(const QString &platform);

private:
    QString m_appKey;
    QList<Registration> m_registrations;
    QMap<QString, Settings> m_settings;
    QList<Post> m_posts;
    std::optional<int> m_scriptedCode;
    QMap<QString, Account> m_accounts;
    QMap<QString, Account> m_defaultAccounts;
    std::optional<int> m_scriptedLoginCode;
    Account m_scriptedAccount;
    int m_loginCount = 0;
};
