#pragma once

#include <QString>
#include <QUrl>

// Where the application talks to and the outside clients' keys. Read once from the config file
// ($LUMVANE_CONFIG, else $XDG_CONFIG_HOME/Lumvane/config.json when it exists) and then the environment, which wins.
// Defaults point at the local stand-in server. Secrets come from the environment only.
struct AppConfig
{
    QUrl apiBaseUrl;          // LUMVANE_API_BASE_URL   api_base_url
    QUrl imageHost;           // LUMVANE_IMAGE_HOST     image_host
    QUrl uploadHost;          // LUMVANE_UPLOAD_HOST    upload_host (the cloud storage's upload endpoint)
    QString photoLibraryPath; // LUMVANE_PHOTO_LIBRARY  photo_library (folder of the phone's photo library;
                              //                        empty = the built-in sample library)
    QString cameraSource;     // LUMVANE_CAMERA         camera (an image file or a folder of frames that plays the
                              //                        phone's camera; empty = no camera, a black picture)
    QUrl webHost;             // LUMVANE_WEB_HOST       web_host (help, rules, task and scan pages)
    QUrl customerHost;        // LUMVANE_CUSTOMER_HOST  customer_host (customer pages of works and sets)
    QUrl photographerHost;    // LUMVANE_PHOTOGRAPHER_HOST photographer_host
    QUrl wechatOAuthHost;     // LUMVANE_WECHAT_OAUTH_HOST wechat_oauth_host
    QUrl weiboApiHost;        // LUMVANE_WEIBO_API_HOST    weibo_api_host (Sina Weibo's open API, e.g. its user
                              //                           records; gets the Weibo token, never the session's)
    QUrl weiboHost;           // LUMVANE_WEIBO_HOST     weibo_host (the Weibo web site: personal pages
                              //                        "<host>/<domain>"; default the stand-in's "weibosite/")
    QString wechatMpAppId;    // LUMVANE_WECHAT_MP_APPID wechat_mp_appid (the official account)

    QString bugReportAppKey;  // LUMVANE_BUGREPORT_APP_KEY bugreport_app_key
    QString analyticsAppKey;  // LUMVANE_ANALYTICS_APP_KEY analytics_app_key
    QString pushAppKey;       // LUMVANE_PUSH_APP_KEY      push_app_key
    QString qqAppId;          // LUMVANE_QQ_APP_ID         qq_app_id
    QString qqAppKey;         // LUMVANE_QQ_APP_KEY        qq_app_key
    QString weiboAppKey;      // LUMVANE_WEIBO_APP_KEY     weibo_app_key
    QString wechatAppId;      // LUMVANE_WECHAT_APP_ID     wechat_app_id
    QString serviceQQ;        // LUMVANE_SERVICE_QQ        service_qq (the customer service's QQ number)
    QString wechatAppSecret;  // LUMVANE_WECHAT_APP_SECRET (environment only)
    QString weiboAppSecret;   // LUMVANE_WEIBO_APP_SECRET  (environment only)

    static const AppConfig &current();
    // Re-reads file and environment (tests change the environment and call this).
    static void reload();
    // Tests: replaces the configuration outright until the next reload().
    static void override(const AppConfig &config);
    static AppConfig load();
    static AppConfig defaults();

    // A path resolved against one of the hosts ("rule" or "/rule" on the web host give the same URL).
    static QUrl resolve(const QUrl &host, const QString &path);
};
