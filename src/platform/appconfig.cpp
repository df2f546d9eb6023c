/*
 * Builds the app's configuration in layers: defaults, then a JSON file, then environment
 * variables, with each later layer winning field by field. current loads once and caches the
 * result. reload reads everything again, and override replaces the result outright; both affect
 * every later current(). Host values are normalised to end in a slash, so resolve puts paths
 * beneath them rather than replacing their last segment.
 */
#include "platform/appconfig.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <optional>

namespace {

std::optional<AppConfig> &stored()
{
    // Stays empty until current, reload or override fills it.
    static std::optional<AppConfig> config;
    return config;
}

QUrl hostUrl(const QString &text)
{
    QString value = text.trimmed();
    if (!value.endsWith(QLatin1Char('/')))
        value += QLatin1Char('/');
    return QUrl(value);
}

} // namespace

AppConfig AppConfig::defaults()
{
    AppConfig c;
    const QUrl local(QStringLiteral("http://127.0.0.1:8640/"));
    c.apiBaseUrl = local;
    c.imageHost = local;
    c.uploadHost = local;
    c.webHost = local;
    c.customerHost = local;
    c.photographerHost = local;
    c.wechatOAuthHost = local;
    c.weiboApiHost = local;
    // Resolves to the path "weibosite/" beneath the local host.
    c.weiboHost = local.resolved(QUrl(QStringLiteral("weibosite/")));
    c.wechatMpAppId = QStringLiteral("wx00000000000000000");
    c.bugReportAppKey = QStringLiteral("00000000000000000000000000000000");
    c.analyticsAppKey = QStringLiteral("000000000000000000000000");
    c.pushAppKey = QStringLiteral("000000000000000000000000");
    c.qqAppId = QStringLiteral("0000000000");
    c.qqAppKey = QStringLiteral("0000000000000000");
    c.weiboAppKey = QStringLiteral("0000000000");
    c.wechatAppId = QStringLiteral("wx00000000000000000");
    c.serviceQQ = QStringLiteral("2852000610");
    return c;
}

AppConfig AppConfig::load()
{
    AppConfig c = defaults();

    // LUMVANE_CONFIG names the file directly. Otherwise the file is Lumvane/config.json under
    // XDG_CONFIG_HOME, or under Qt's generic config location when that variable is unset.
    QString path = qEnvironmentVariable("LUMVANE_CONFIG");
    if (path.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (base.isEmpty())
            base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        path = base + QStringLiteral("/Lumvane/config.json");
    }
    QJsonObject file;
    QFile f(path);
    // A missing or unreadable file silently leaves the object empty. Only a file that parses to
    // something other than an object gives a warning.
    if (f.exists() && f.open(QIODevice::ReadOnly)) {
        const auto doc = QJsonDocument::fromJson(f.readAll());
        if (doc.isObject())
            file = doc.object();
        else
            qWarning("config: %s is not a JSON object; using defaults", qPrintable(path));
    }

    // A string in the file overrides the default, and a set variable overrides both, even when it
    // is set to empty. Non-string JSON values are ignored.
    auto text = [&](const char *env, const char *key, QString &target) {
        if (key && file.value(QLatin1String(key)).isString())
            target = file.value(QLatin1String(key)).toString();
        if (qEnvironmentVariableIsSet(env))
            target = qEnvironmentVariable(env);
    };
    auto url = [&](const char *env, const char *key, QUrl &target) {
        QString value;
        text(env, key, value);
        // An empty result keeps the default URL, so an empty variable cannot clear a host the way
        // it clears a text field.
        if (!value.isEmpty())
            target = hostUrl(value);
    };
    url("LUMVANE_API_BASE_URL", "api_base_url", c.apiBaseUrl);
    url("LUMVANE_IMAGE_HOST", "image_host", c.imageHost);
    url("LUMVANE_UPLOAD_HOST", "upload_host", c.uploadHost);
    text("LUMVANE_PHOTO_LIBRARY", "photo_library", c.photoLibraryPath);
    text("LUMVANE_CAMERA", "camera", c.cameraSource);
    url("LUMVANE_WEB_HOST", "web_host", c.webHost);
    url("LUMVANE_CUSTOMER_HOST", "customer_host", c.customerHost);
    url("LUMVANE_PHOTOGRAPHER_HOST", "photographer_host", c.photographerHost);
    url("LUMVANE_WECHAT_OAUTH_HOST", "wechat_oauth_host", c.wechatOAuthHost);
    url("LUMVANE_WEIBO_API_HOST", "weibo_api_host", c.weiboApiHost);
    url("LUMVANE_WEIBO_HOST", "weibo_host", c.weiboHost);
    text("LUMVANE_WECHAT_MP_APPID", "wechat_mp_appid", c.wechatMpAppId);
    text("LUMVANE_BUGREPORT_APP_KEY", "bugreport_app_key", c.bugReportAppKey);
    text("LUMVANE_ANALYTICS_APP_KEY", "analytics_app_key", c.analyticsAppKey);
    text("LUMVANE_PUSH_APP_KEY", "push_app_key", c.pushAppKey);
    text("LUMVANE_QQ_APP_ID", "qq_app_id", c.qqAppId);
    text("LUMVANE_QQ_APP_KEY", "qq_app_key", c.qqAppKey);
    text("LUMVANE_WEIBO_APP_KEY", "weibo_app_key", c.weiboAppKey);
    text("LUMVANE_WECHAT_APP_ID", "wechat_app_id", c.wechatAppId);
    text("LUMVANE_SERVICE_QQ", "service_qq", c.serviceQQ);
    // Secrets never come from a file.
    text("LUMVANE_WECHAT_APP_SECRET", nullptr, c.wechatAppSecret);
    text("LUMVANE_WEIBO_APP_SECRET", nullptr, c.weiboAppSecret);
    return c;
}

const AppConfig &AppConfig::current()
{
    auto &config = stored();
    // The first call loads the configuration. Later calls return the same reference, which reload
    // and override overwrite in place.
    if (!config)
        config = load();
    return *config;
}

void AppConfig::reload()
{
    stored() = load();
}

void AppConfig::override(const AppConfig &config)
{
    stored() = config;
}

QUrl AppConfig::resolve(const QUrl &host, const QString &path)
{
    QString relative = path;
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    return host.resolved(QUrl(relative));
}
