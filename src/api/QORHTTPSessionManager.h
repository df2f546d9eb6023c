#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

// Why a request failed: the network, the time-out, an HTTP status outside 200..299, a content type the client does
// not accept, or a body that is not JSON.
struct HTTPError
{
    enum class Kind { Network, Timeout, Status, ContentType, NotJSON, Cancelled };
    Kind kind = Kind::Network;
    int httpStatus = 0;                 // 0 when there was no HTTP response
    QNetworkReply::NetworkError networkError = QNetworkReply::NoError;
    QString message;                    // for logs; callers show their own fixed texts
};

using DataTask = QPointer<QNetworkReply>;
// The decoded reply: normally the envelope {"status", "datas"}, whatever JSON value the server sent otherwise.
using SuccessHandler = std::function<void(const QJsonValue &reply)>;
using FailedHandler = std::function<void(const HTTPError &error)>;
using Parameters = std::optional<QJsonObject>;   // nothing = a request without a body

// The one HTTP client of the process: JSON bodies POSTed to paths under the API server's base URL with the session
// token in "X-auth-token", a 10 s time-out, callbacks on the main thread. A 401 reply means the session has expired:
// "HTTP_401_ERROR" is posted and the caller's success callback gets a substitute reply whose status is not "success".
class QORHTTPSessionManager : public QObject
{
    Q_OBJECT
public:
    static QORHTTPSessionManager *defaultManager();
    // Tests: the next defaultManager() makes a new instance on the current configuration.
    static void _resetDefaultManager();

    QUrl baseURL() const { return m_baseURL; }
    void setXAuthToken();
    void removeXAuthToken();
    QByteArray xAuthToken() const { return m_token.value_or(QByteArray()); }
    bool hasXAuthToken() const { return m_token.has_value(); }

    static constexpr int defaultTimeoutMs = 10000;
    int timeoutInterval() const { return m_timeoutMs; }
    void setTimeoutInterval(int ms) { m_timeoutMs = ms; }   // tests shorten it
    static QStringList acceptableContentTypes();
    // The reply serializer's decoding: any JSON value at the top level; an empty body is null; nothing when the
    // bytes are not JSON.
    static std::optional<QJsonValue> decodeReply(const QByteArray &body);

    // POST through the 401 rule. Either callback may be empty (fire and forget).
    DataTask POST(const QString &pathOrURL, const Parameters &parameters, SuccessHandler success,
                  FailedHandler failure);
    // POST and GET past the 401 rule: a 401 is an error like any other status.
    DataTask _basePOST(const QString &pathOrURL, const Parameters &parameters, SuccessHandler success,
                       FailedHandler failure);
    DataTask _baseGET(const QString &pathOrURL, SuccessHandler success, FailedHandler failure);

    // Works: creation (the rest of the works catalogue follows with it).
    DataTask createNewProductWithParam(const Parameters &param, SuccessHandler successHandler,
                                       FailedHandler failedHandler);
    DataTask createNewProductRelatedUserOrderWithParam(const Parameters &param, SuccessHandler successHandler,
                                                       FailedHandler failedHandler);

    DataTask requestWorkUnreadStatisticsCountSuccessHandler(SuccessHandler successHandler,
                                                            FailedHandler failedHandler);

    // Account requests.
    DataTask userSignInWithUserCount(const QString &userCount, const QString &password,
                                     const std::optional<QString> &pushRegisterID,
                                     const std::optional<QString> &APNSToken, SuccessHandler successHandler,
                                     FailedHandler failedHandler);
    DataTask userSignOutSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask userSinUpWithUserCount(const QString &userCount, const QString &password, const QString &identifyCode,
                                    const QJsonValue &identity, SuccessHandler successHandler,
                                    FailedHandler failedHandler);
    DataTask resetUserPasswordWithParam(const QJsonObject &param, SuccessHandler successHandler,
                                        FailedHandler failedHandler);
    DataTask requestIdentifyCodeWithCellPhoneNumber(const QString &cellPhoneNumber, unsigned identifyCode,
                                                    SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestUserInformationWithUserId(const QJsonValue &userId, SuccessHandler successHandler,
                                              FailedHandler failedHandler);

    // (Sidebar)
    DataTask modifyUserPasswordWithOldpwd(const QString &oldpwd, const QString &andNewpwd,
                                          SuccessHandler successHandler, FailedHandler failedHandler);
    DataTask requestUnreadNotificationCountSuccessHandler(SuccessHandler successHandler,
                                                          FailedHandler failedHandler);
    // (BB): the version check, with the bundle's short version string.
    DataTask requestBBSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    // (QiNiu)
    DataTask requestQiNiuTokenSuccessHandler(SuccessHandler successHandler, FailedHandler failedHandler);
    // (FileUpload): reports uploaded image URLs with their kind (FileUploadSourceType). No caller callbacks; the
    // reply goes to the log. Nothing is sent, and a null task returned, for a list that is not a non-empty array.
    DataTask fileUploadSourceType(unsigned sourceType, const QJsonValue &urls);
    // (GetImageSize): GET of an absolute URL ("<image URL>?imageInfo"), past the 401 rule.
    DataTask getImageInfoWithImageUrlString(const QString &imageUrlString, SuccessHandler successHandler,
                                            FailedHandler failedHandler);
    // (QiNiuNrop): POST to "<url>?nrop" past the 401 rule, no callbacks; a null URL sends nothing.
    DataTask nrop(const QString &url);
    // (AnchorStatistic): fire and forget
    DataTask anchorStatistics(const QJsonObject &report);

private:
    explicit QORHTTPSessionManager(const QUrl &baseURL, QObject *parent = nullptr);
    enum class Method { Get, Post };
    DataTask send(Method method, const QString &pathOrURL, const Parameters &parameters, bool throughRule,
                  SuccessHandler success, FailedHandler failure);
    QUrl resolve(const QString &pathOrURL) const;

    QUrl m_baseURL;
    QNetworkAccessManager m_network;
    std::optional<QByteArray> m_token;
    int m_timeoutMs = defaultTimeoutMs;
};

// The substitute reply a caller gets when the server says the session has expired.
QJsonObject sessionExpiredReply();
