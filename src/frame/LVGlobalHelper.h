#pragma once

#include <QDateTime>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <functional>
#include <optional>

class ViewController;
class QWidget;

// User-defaults keys of the one-time tips. A tip has been shown once "YES" is stored under its key; a missing entry
// or an empty text means it has not (see LVGlobalHelper::isShowTipView()).
inline constexpr char kIsWorkManageShowTipView[] = "isWorkManageShowTipView";   // works list help popup
inline constexpr char kIsShowPCManageGuideView[] = "isShowPCManageGuideView";   // works list PC-management guide
inline constexpr char kIsServiceManageShowTipView[] = "isServiceManageShowTipView";   // sets list help popup
inline constexpr char kIsSetPriceShowTipView[] = "isSetPriceShowTipView";
inline constexpr char kIsSetDepositShowTipView[] = "isSetDepositShowTipView";
inline constexpr char kIsWithdrawPaymentAccountGuideViewShow[] = "isWithdrawPaymentAccountGuideViewShow";
inline constexpr char kIsSetPaymentAccountGuideViewShow[] = "isSetPaymentAccountGuideViewShow";
// The short version whose first-launch guide has been shown.
inline constexpr char kAppVersionKey[] = "appVersion";

// The application's shared toolbox: class methods only, no state of its own.
class LVGlobalHelper
{
public:
    LVGlobalHelper() = delete;

    // --- Digest -----------------------------------------------------------------------------------------------
    // MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits (passwords are sent this way).
    static QString md5(const QString &string);

    // --- Lookup tables ----------------------------------------------------------------------------------------
    static QString integerToString(qint64 integer);
    // 0 "1小时", 1 "2小时", 2 "3小时", 3 "半天", 4 "全天"; a null string for any other id.
    static QString workTimeStringWithWorkId(qint64 workId);
    // The reverse of the duration table; "1小时" and any text outside the table give 0.
    static qint64 workTypeIdWithWorkTimeString(const QString &workTimeString);
    // 1 "严格", every other id "宽松".
    static QString policyStringWithTypeId(qint64 typeId);
    // 1 for "严格", else 0.
    static qint64 policyIdWithString(const QString &string);
    // 1 "婚纱" ... 7 "创意", every other id "其他".
    static QString typeWithCategoryId(qint64 categoryId);
    // "一月" ... "十二月" for 1..12; a null string outside.
    static QString intStateToChineseMounth(qint64 month);

    // --- Dates and times --------------------------------------------------------------------------------------
    // "2016-05-12T10:20:30Z" → "2016-05-12-10-20-30": the date pieces and the time pieces (the text's last
    // character dropped) joined with "-". A null string when there is no "T" among the first 101 characters.
    static QString dateWithServiesFormatte(const QString &string);
    // How long ago the date was, as the lists show it: "刚刚" under a minute (also for an invalid or future date),
    // then minutes, hours, days, 30-day months and 360-day years ("%lld分钟前" ... "%lld年前"). Now is the
    // application clock's.
    static QString compareCurrentTime(const QDateTime &date);
    // Whole milliseconds since 1970 as decimal text; "0" for an invalid date.
    static QString dateToTimeStamp(const QDateTime &date);
    // Reads a date written in a date pattern of the Unicode date format (as the server's and the phone's
    // formatters write them: "yyyy-MM-dd'T'HH:mm:ss.SSSZ", "yyyy-MM-dd HH:mm", ...). An empty or blank pattern
    // means the server's "yyyy-MM-dd'T'HH:mm:ss.SSSZ". Texts without a zone are read in the local time zone; the
    // answer is in local time, or invalid when the text does not match (or the pattern uses a field this reader
    // does not know: eras, week numbers, day of year, more than millisecond fractions).
    static QDateTime dateWithString(const QString &string, const QString &formatString = QString());

    // --- Values -----------------------------------------------------------------------------------------------
    // True for the null placeholder only: a JSON null (as QJsonValue gives it to a QVariant, or as a QJsonValue
    // held in one). A missing value (an invalid QVariant) and an empty text are not null.
    static bool valueIsNull(const QVariant &value);

    // --- User defaults and one-time tips ----------------------------------------------------------------------
    // True when "appVersion" is missing or differs from the bundle's short version string.
    static bool isAppInitializeAtFirstTime();
    // True when the tip under the key has ALREADY been shown: a value is stored and it is not the empty text.
    static bool isShowTipView(const QString &key);
    static bool isShowPCManageGuideView();
    // Stores the value under the key in the standard user-defaults store; an invalid or null value removes the
    // entry, an empty key is ignored.
    static void setUserDefaultsValue(const QVariant &value, const QString &key);

    // --- Random texts and cloud object keys -------------------------------------------------------------------
    // count characters, each a lower-case letter (probability 26/36) or a digit; empty for a count below 1.
    // Counts are capped at maxRandomStringLength.
    static QString generateRandomString(qint64 count);
    static constexpr qint64 maxRandomStringLength = 1 << 20;
    // A new object key for an image uploaded to the cloud storage, from the current time and the signed-in user:
    // "<5 random>_<yyMMdd_HHmmss_SSSS><user id>_<5 random>", the time local with four fractional-second digits.
    static QString generate7niuKey();
    // The same for a given moment and user id.
    static QString generate7niuKey(std::chrono::system_clock::time_point time, qint64 userId);

    // --- The visible controller -------------------------------------------------------------------------------
    // The top controller under a controller: what it presents, else the top of a navigation stack, else the selected
    // tab, recursively; the controller itself when none applies. Null for null.
    static ViewController *findBestViewController(ViewController *controller);
    // findBestViewController() of the key window's root controller; null when there is no window or root.
    static ViewController *currentViewController();

    // --- What a screen puts over the app ----------------------------------------------------------------------
    // A popup, card, mask or sheet that a screen puts over a view it does not own (the window, the root screen, its
    // navigation view) is that screen's: it goes once the screen has gone, whatever took it away (a pop, the end of
    // the session, a press that reached a control under it), so that nothing of it lies over the screens after it.
    // The screen is the one given, else the visible one; answers that screen (null when there is none, and the
    // overlay then stays until it removes itself).
    static ViewController *keepWithScreen(QWidget *overlay, ViewController *screen = nullptr);
    // keepWithScreen() for what covers the screens under it as a dialog does (a card with its dimming, a full-screen
    // popup, a sheet, a wheel's dimming layer): while it shows, no control under it takes a press, a mouse's, a
    // key's or a screen reader's. Only for what a screen reader can close through controls of its own (a close
    // button, its actions); a tip closed by a tap anywhere is only kept with its screen.
    static ViewController *coverWithScreen(QWidget *cover, ViewController *screen = nullptr);

    // --- Alerts -----------------------------------------------------------------------------------------------
    // An alert with one default action per title, in order, presented on currentViewController(); the completion
    // gets the tapped title. Escape answers with `escapeTitle` when given (the answer that changes nothing), else as
    // the alert's own rule has it.
    static void presentAlertControllerWithTitle(const QString &title, const QString &message,
                                                const QStringList &actionTitle,
                                                std::function<void(const QString &)> completion = {},
                                                const QString &escapeTitle = {});
    // "拨打" (opens tel://<number>) and "取消", presented on the given controller; nothing without one.
    static void callPhoneAlert(const QString &title, const QString &message, qint64 phoneNumber,
                               ViewController *presentController);
    // The same for a number kept as text, so that a landline's leading "0" and a leading "+" survive: "拨打" hands
    // it to the dialer, which keeps its digits and the "+".
    static void callPhoneAlert(const QString &title, const QString &message, const QString &phoneNumber,
                               ViewController *presentController);

    // --- The root tab bar -------------------------------------------------------------------------------------
    // These reach the key window's root when it is the tab bar; otherwise they do nothing (and the bar counts as
    // shown).
    static bool isTabBarHidde();
    static void setTabbarMessageCount(qint64 count);
    static void setTabbarPendCount(qint64 count);
    static void setTabbarIndividulCount(qint64 count);
    static void showTabbar(bool animated);
    static void hideTabbar(bool animated);

    // Pushes the works list on the navigation stack of the visible screen, hiding the tab bar.
    static void pushToProductionManageController(bool animated);

    // --- Sharing ----------------------------------------------------------------------------------------------
    // What a share is of, for its statistic: 1 a set, 2 a work, 3 a photographer's home page, 4 a work from its
    // play page. Shares without a statistic pass another value (the WeChat-binding invitation passes -1).
    enum ShareContentType : qint64 {
        ShareSet = 1,
        ShareWork = 2,
        ShareHomePage = 3,
        SharePlayingWork = 4,
        ShareWithoutStatistics = -1,
    };
    // Shares a title, description, image and link to one platform of the share client ("wxsession", "wxtimeline",
    // "qzone", "sina"): a description of 101 UTF-16 units or more is cut to 100 (99 where the 100th would split a
    // surrogate pair) followed by "..."; the platform's settings are made (Weibo takes the description and the link
    // as its text); the statistics, when given, go to the server first (content types 1..4, unchanged, fire and
    // forget); then the share client posts, shown over the visible screen. The completion is never called.
    static void shareActionWithPlatformTypes(const QString &platformType, qint64 contentType, const QImage &image,
                                             const QString &title, const QString &descriptionText,
                                             const QString &shareUrlString,
                                             const std::optional<QJsonObject> &statistics,
                                             std::function<void()> completion);
    static void shareActionWithPlatformTypes(const QString &platformType, qint64 contentType, const QImage &image,
                                             const QString &title, const QString &descriptionText,
                                             const QString &shareUrlString,
                                             const std::optional<QJsonObject> &statistics = std::nullopt);
    // Sends a share statistic with the request of its content type (1 sets, 2 works, 3 home pages, 4 played works);
    // any other type sends nothing.
    static void _uploadStatisticsDataWithContentType(qint64 contentType, const QJsonObject &param);
    // The description as a share sends it (the cut above).
    static QString shareDescription(const QString &descriptionText);
    static constexpr qsizetype shareDescriptionLimit = 100;

    // --- Images -----------------------------------------------------------------------------------------------
    // The part of the bitmap inside the rectangle, in the bitmap's pixels (clipped to the bitmap).
    static QImage getImageWithOriginalImage(const QImage &image, const QRect &rect);
    // The view rendered into an opaque image of its size at the screen's scale.
    static QImage getViewShot(QWidget *view);
    // An image at least as wide as the screen is scaled so that its shorter side is the screen width; a narrower
    // image comes back unchanged. Sizes in points (the image's device-independent size).
    static QImage imageByScalingToMaxSize(const QImage &image);
    // Fills the target size with the image, scaled to cover it and centred on the overflowing side; drawn at scale
    // 1. A null image (and a log line) when nothing could be drawn.
    static QImage imageByScalingAndCroppingForSourceImage(const QImage &sourceImage, const QSize &targetSize);
};
