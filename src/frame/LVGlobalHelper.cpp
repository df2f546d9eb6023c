/*
 * Gathers stateless helpers used across the app. These are digests, code-to-label tables, server
 * date parsing and relative ages, null checks on loose values, and user-default flags. There are
 * also random names for cloud object keys and a search for the visible screen. Alerts, tab bar
 * badges, sharing with statistics, and image cropping and scaling are built on them. Most
 * functions that show something first find the visible screen: currentViewController starts at the
 * key window's root and follows presented, navigation-top and selected-tab controllers. Those
 * functions do nothing when no screen or root tab bar is found.
 */
#include "frame/LVGlobalHelper.h"

#include "frame/LVTabBarController.h"
#include "frame/LVUserSession.h"
#include "api/QORHTTPSessionManager.h"
#include "platform/alert.h"
#include "platform/share.h"
#include "platform/application.h"
#include "platform/dialer.h"
#include "platform/storyboard.h"
#include "platform/bundle.h"
#include "platform/navigationcontroller.h"
#include "platform/tabbarcontroller.h"
#include "platform/window.h"
#include "platform/clock.h"
#include "platform/dateformatter.h"
#include "platform/userdefaults.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QUrl>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>

namespace {

// The default pattern for server dates: date, "T", time with milliseconds, then the zone.
const QString kServerDatePattern = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ");

} // namespace

// --- Digest ------------------------------------------------------------------------------------------------------

QString LVGlobalHelper::md5(const QString &string)
{
    // The digest is taken over the UTF-8 bytes and returned as 32 lowercase hex characters.
    return QString::fromLatin1(QCryptographicHash::hash(string.toUtf8(), QCryptographicHash::Md5).toHex());
}

// --- Lookup tables -----------------------------------------------------------------------------------------------

QString LVGlobalHelper::integerToString(qint64 integer)
{
    return QString::number(integer);
}

QString LVGlobalHelper::workTimeStringWithWorkId(qint64 workId)
{
    // Duration labels by id 0 to 4: 1, 2 or 3 hours, half day, whole day. Any id outside that
    // range gives an empty text.
    static const QStringList durations = {QStringLiteral("1小时"), QStringLiteral("2小时"), QStringLiteral("3小时"),
                                          QStringLiteral("半天"), QStringLiteral("全天")};
    if (workId < 0 || workId >= durations.size())
        return QString();
    return durations.at(workId);
}

qint64 LVGlobalHelper::workTypeIdWithWorkTimeString(const QString &workTimeString)
{
    // This is the reverse of the table above. The "1小时" label and any unknown text both give 0.
    if (workTimeString == QStringLiteral("2小时"))
        return 1;
    if (workTimeString == QStringLiteral("3小时"))
        return 2;
    if (workTimeString == QStringLiteral("半天"))
        return 3;
    if (workTimeString == QStringLiteral("全天"))
        return 4;
    return 0;
}

QString LVGlobalHelper::policyStringWithTypeId(qint64 typeId)
{
    // Only id 1 is the strict policy; every other id, 0 included, reads as the loose one. The
    // reverse below likewise maps all but "严格" to 0.
    return typeId == 1 ? QStringLiteral("严格") : QStringLiteral("宽松");
}

qint64 LVGlobalHelper::policyIdWithString(const QString &string)
{
    return string == QStringLiteral("严格") ? 1 : 0;
}

QString LVGlobalHelper::typeWithCategoryId(qint64 categoryId)
{
    // Category ids 1 to 7 have their own labels; any other id, 0 and negatives included, gives
    // "其他".
    switch (categoryId) {
    case 1:
        return QStringLiteral("婚纱");
    case 2:
        return QStringLiteral("亲子");
    case 3:
        return QStringLiteral("写真");
    case 4:
        return QStringLiteral("旅拍");
    case 5:
        return QStringLiteral("情侣");
    case 6:
        return QStringLiteral("婚礼");
    case 7:
        return QStringLiteral("创意");
    default:
        return QStringLiteral("其他");
    }
}

QString LVGlobalHelper::intStateToChineseMounth(qint64 month)
{
    static const QStringList months = {
        QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月"), QStringLiteral("四月"),
        QStringLiteral("五月"), QStringLiteral("六月"), QStringLiteral("七月"), QStringLiteral("八月"),
        QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月")};
    // Months are numbered 1 to 12; anything else gives an empty text.
    if (month < 1 || month > months.size())
        return QString();
    return months.at(month - 1);
}

// --- Dates and times ---------------------------------------------------------------------------------------------

QString LVGlobalHelper::dateWithServiesFormatte(const QString &string)
{
    const qsizetype t = string.indexOf(QLatin1Char('T'));
    // With no "T", or one beyond position 100, the text is not taken as a server date and an empty
    // text is returned.
    if (t < 0 || t > 100)
        return QString();
    const QString datePart = string.left(t);
    // The time runs up to the last character (the zone letter); a text that ends at the "T" has no time.
    const QString timePart = string.mid(t + 1, std::max<qsizetype>(string.size() - t - 2, 0));
    QStringList pieces = datePart.split(QLatin1Char('-'));
    pieces += timePart.split(QLatin1Char(':'));
    // Date and time pieces are joined with dashes. Example: "Y-M-DTh:m:s.fZ" gives
    // "Y-M-D-h-m-s.f", since the zone letter is dropped and the fraction stays on the seconds.
    return pieces.join(QLatin1Char('-'));
}

QString LVGlobalHelper::compareCurrentTime(const QDateTime &date)
{
    // An invalid date, and any date less than a minute old or in the future, reads as "刚刚".
    if (!date.isValid())
        return QStringLiteral("刚刚");
    const qint64 ageMs = date.msecsTo(Clock::currentDateTime());
    if (ageMs < 60 * 1000)
        return QStringLiteral("刚刚");
    const qint64 minutes = ageMs / (60 * 1000);
    if (minutes < 60)
        return QStringLiteral("%1分钟前").arg(minutes);
    if (minutes < 1440)
        return QStringLiteral("%1小时前").arg(minutes / 60);
    if (minutes < 43200)
        return QStringLiteral("%1天前").arg(minutes / 1440);
    if (minutes < 518400)
        return QStringLiteral("%1月前").arg(minutes / 43200);
    return QStringLiteral("%1年前").arg(minutes / 518400);
}

QString LVGlobalHelper::dateToTimeStamp(const QDateTime &date)
{
    if (!date.isValid())
        return QStringLiteral("0");
    // The timestamp is in milliseconds since the epoch; an invalid date gives "0".
    return QString::number(date.toMSecsSinceEpoch());
}

QDateTime LVGlobalHelper::dateWithString(const QString &string, const QString &formatString)
{
    DateFormatter formatter;
    // A blank format, spaces alone included, falls back to the server pattern. The parsed date is
    // returned in local time.
    formatter.setDateFormat(formatString.trimmed().isEmpty() ? kServerDatePattern : formatString);
    return formatter.dateFromString(string).toLocalTime();
}

// --- Values ------------------------------------------------------------------------------------------------------

bool LVGlobalHelper::valueIsNull(const QVariant &value)
{
    // Null means a variant holding nullptr or a JSON null. An invalid variant or an undefined JSON
    // value is not null here.
    if (value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return true;
    if (value.metaType() == QMetaType::fromType<QJsonValue>())
        return value.value<QJsonValue>().isNull();
    return false;
}

// --- User defaults and one-time tips -----------------------------------------------------------------------------

bool LVGlobalHelper::isAppInitializeAtFirstTime()
{
    const UserDefaults &defaults = UserDefaults::standard();
    const QString key = QString::fromLatin1(kAppVersionKey);
    // This is true until the stored version key holds exactly the current short version. The key
    // is only read here, never written.
    return !defaults.contains(key) || defaults.string(key) != Bundle::shortVersionString();
}

bool LVGlobalHelper::isShowTipView(const QString &key)
{
    if (key.isEmpty())
        return false;
    const QVariant value = UserDefaults::standard().object(key);
    // An empty key, a missing entry or a null entry all mean the tip is not marked.
    if (!value.isValid() || valueIsNull(value))
        return false;
    if (value.metaType() == QMetaType::fromType<QString>())
        return !value.toString().isEmpty();
    return true;
}

bool LVGlobalHelper::isShowPCManageGuideView()
{
    return isShowTipView(QString::fromLatin1(kIsShowPCManageGuideView));
}

void LVGlobalHelper::setUserDefaultsValue(const QVariant &value, const QString &key)
{
    // An empty key is ignored, so nothing is stored under it.
    if (key.isEmpty())
        return;
    UserDefaults::standard().setObject(key, value);
}

// --- Random texts and cloud object keys --------------------------------------------------------------------------

QString LVGlobalHelper::generateRandomString(qint64 count)
{
    if (count < 1)
        return QString();
    // Counts below 1 give an empty text, and counts are capped at maxRandomStringLength.
    count = std::min(count, maxRandomStringLength);
    QRandomGenerator *random = QRandomGenerator::global();
    QString text;
    text.reserve(count);
    for (qint64 i = 0; i < count; ++i) {
        const quint32 kind = random->generate();
        const quint32 pick = random->generate();
        // Each character is a letter when the first draw modulo 36 is above 9, or a digit
        // otherwise; about 26 in 36 characters are letters. A second draw picks which letter or
        // digit.
        text += kind % 36 > 9 ? QChar(u'a' + pick % 26) : QChar(u'0' + pick % 10);
    }
    return text;
}

QString LVGlobalHelper::generate7niuKey()
{
    using namespace std::chrono;
    // A frozen application clock (tests) gives the time; otherwise the system clock, for its sub-millisecond digit.
    const system_clock::time_point now =
        Clock::isManual() ? system_clock::time_point(milliseconds(Clock::currentDateTime().toMSecsSinceEpoch()))
                          : system_clock::now();
    bool ok = false;
    // A user id that does not parse as an integer, an empty one included, is written as 0.
    qint64 userId = LVUserSession::userId().toLongLong(&ok);
    if (!ok)
        userId = 0;
    return generate7niuKey(now, userId);
}

QString LVGlobalHelper::generate7niuKey(std::chrono::system_clock::time_point time, qint64 userId)
{
    using namespace std::chrono;
    const auto wholeSeconds = floor<seconds>(time);
    // This is the fraction of the second in units of 100 microseconds. Example: 0.04217 s past the
    // second gives 421, written as "0421".
    const auto tenThousandths = duration_cast<microseconds>(time - wholeSeconds).count() / 100;   // 0..9999
    const QDateTime local =
        QDateTime::fromSecsSinceEpoch(qint64(wholeSeconds.time_since_epoch().count()), Qt::LocalTime);
    const QString stamp = local.toString(QStringLiteral("yyMMdd_HHmmss_"))
                          + QStringLiteral("%1").arg(qint64(tenThousandths), 4, 10, QLatin1Char('0'));
    // The key is five random characters, "_", the local yyMMdd_HHmmss_ stamp and the four-digit
    // fraction, the user id written straight after the fraction, "_", then five more random
    // characters. A fraction of 0421 with user 57 ends the stamp in "042157".
    return QStringLiteral("%1_%2%3_%4")
        .arg(generateRandomString(5), stamp, QString::number(userId), generateRandomString(5));
}

ViewController *LVGlobalHelper::findBestViewController(ViewController *controller)
{
    if (!controller)
        return nullptr;
    // A presented controller wins over everything else. Navigation controllers then give their top
    // screen and tab bar controllers their selected tab, recursively, until none of these applies.
    if (ViewController *presented = controller->presentedViewController())
        return findBestViewController(presented);
    if (auto *navigation = qobject_cast<NavigationController *>(controller)) {
        ViewController *top = navigation->topViewController();
        return top ? findBestViewController(top) : controller;
    }
    if (auto *tabs = qobject_cast<TabBarController *>(controller)) {
        ViewController *selected = tabs->selectedViewController();
        return selected ? findBestViewController(selected) : controller;
    }
    return controller;
}

ViewController *LVGlobalHelper::currentViewController()
{
    AppWindow *window = AppWindow::keyWindow();
    // With no key window, or a window without a root, there is no current screen and the result is
    // null.
    return window ? findBestViewController(window->rootViewController()) : nullptr;
}

// --- What a screen puts over the app -------------------------------------------------------------------------------

ViewController *LVGlobalHelper::keepWithScreen(QWidget *overlay, ViewController *screen)
{
    if (!overlay)
        return nullptr;
    // With no screen given, the visible one is used. The result is that screen, or null when none
    // was found and the overlay was not kept anywhere.
    if (!screen)
        screen = currentViewController();
    if (screen)
        screen->keepOverlayWhileShown(overlay);
    return screen;
}

ViewController *LVGlobalHelper::coverWithScreen(QWidget *cover, ViewController *screen)
{
    if (!cover)
        return nullptr;
    if (!screen)
        screen = currentViewController();
    if (screen)
        screen->coverWhileShown(cover);
    else
        ModalCovers::coverWhileShown(cover);
    return screen;
}

// --- Alerts --------------------------------------------------------------------------------------------------------

void LVGlobalHelper::presentAlertControllerWithTitle(const QString &title, const QString &message,
                                                     const QStringList &actionTitle,
                                                     std::function<void(const QString &)> completion,
                                                     const QString &escapeTitle)
{
    ViewController *visible = currentViewController();
    // When no screen is visible, no alert is shown and completion is never called.
    if (!visible)
        return;
    auto *alert = AlertController::alertController(title, message);
    for (const QString &actionName : actionTitle) {
        // Each action reports its own title to completion, so the caller tells buttons apart by
        // title; duplicate titles cannot be told apart.
        alert->addAction(actionName, AlertAction::Style::Default, [completion](const AlertAction &action) {
            if (completion)
                completion(action.title);
        });
    }
    // An escape action is set only when escapeTitle is non-empty.
    if (!escapeTitle.isEmpty())
        alert->setEscapeAction(escapeTitle);
    visible->presentViewController(alert, true);
}

void LVGlobalHelper::callPhoneAlert(const QString &title, const QString &message, qint64 phoneNumber,
                                    ViewController *presentController)
{
    if (!presentController)
        return;
    auto *alert = AlertController::alertController(title, message);
    alert->addAction(QStringLiteral("拨打"), AlertAction::Style::Default, [phoneNumber](const AlertAction &) {
        const QUrl url(QStringLiteral("tel://%1").arg(phoneNumber));
        if (url.isValid())
            Application::shared()->openURL(url);
    });
    // The cancel button has no handler, so choosing it only closes the alert.
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Default, {});
    presentController->presentViewController(alert, true);
}

void LVGlobalHelper::callPhoneAlert(const QString &title, const QString &message, const QString &phoneNumber,
                                    ViewController *presentController)
{
    if (!presentController)
        return;
    auto *alert = AlertController::alertController(title, message);
    alert->addAction(QStringLiteral("拨打"), AlertAction::Style::Default,
                     [phoneNumber](const AlertAction &) { Dialer::dial(phoneNumber); });
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Default, {});
    presentController->presentViewController(alert, true);
}

// --- The root tab bar ----------------------------------------------------------------------------------------------

namespace {
LVTabBarController *rootTabBarController()
{
    AppWindow *window = AppWindow::keyWindow();
    // The tab bar helpers below reach the root only when it is an LVTabBarController; otherwise
    // each of them does nothing, and isTabBarHidde returns false.
    return window ? qobject_cast<LVTabBarController *>(window->rootViewController()) : nullptr;
}
} // namespace

bool LVGlobalHelper::isTabBarHidde()
{
    LVTabBarController *tabs = rootTabBarController();
    return tabs && tabs->hidden();
}

void LVGlobalHelper::setTabbarMessageCount(qint64 count)
{
    if (LVTabBarController *tabs = rootTabBarController())
        tabs->setMessageCount(count);
}

void LVGlobalHelper::setTabbarPendCount(qint64 count)
{
    if (LVTabBarController *tabs = rootTabBarController())
        tabs->setPendCount(count);
}

void LVGlobalHelper::setTabbarIndividulCount(qint64 count)
{
    if (LVTabBarController *tabs = rootTabBarController())
        tabs->setIndividulCount(count);
}

void LVGlobalHelper::showTabbar(bool animated)
{
    if (LVTabBarController *tabs = rootTabBarController())
        tabs->showTabBarViewAnimated(animated);
}

void LVGlobalHelper::hideTabbar(bool animated)
{
    if (LVTabBarController *tabs = rootTabBarController())
        tabs->hideTabBarViewAnimated(animated);
}

void LVGlobalHelper::pushToProductionManageController(bool animated)
{
    ViewController *visible = currentViewController();
    NavigationController *navigation = visible ? visible->navigationController() : nullptr;
    // Pushing needs a visible screen inside a navigation controller. Otherwise, or when the
    // storyboard scene cannot be created, nothing happens.
    if (!navigation)
        return;
    ViewController *works = Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("productsManageVC"));
    if (!works)
        return;
    // The pushed works screen hides the bottom tab bar while it is shown.
    works->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(works, animated);
}

// --- Sharing -------------------------------------------------------------------------------------------------------

QString LVGlobalHelper::shareDescription(const QString &descriptionText)
{
    // Texts up to shareDescriptionLimit UTF-16 units pass unchanged. Longer ones keep that many
    // units plus "...", or one fewer when the last kept unit is a high surrogate.
    if (descriptionText.size() <= shareDescriptionLimit)
        return descriptionText;
    qsizetype cut = shareDescriptionLimit;
    // Half of a surrogate pair is no character: the pair stays whole, before the cut.
    if (descriptionText.at(cut - 1).isHighSurrogate())
        --cut;
    return QStringLiteral("%1...").arg(descriptionText.left(cut));
}

void LVGlobalHelper::shareActionWithPlatformTypes(const QString &platformType, qint64 contentType,
                                                  const QImage &image, const QString &title,
                                                  const QString &descriptionText, const QString &shareUrlString,
                                                  const std::optional<QJsonObject> &statistics,
                                                  std::function<void()> completion)
{
    Q_UNUSED(completion);   // accepted for the callers' sake; the share client reports its own result
    const QString description = shareDescription(descriptionText);
    ShareClient &client = ShareClient::shared();
    if (platformType == QLatin1String(ShareClient::WechatTimeline)
        || platformType == QLatin1String(ShareClient::WechatSession)
        || platformType == QLatin1String(ShareClient::Qzone)) {
        // The settings are taken by reference from the shared client, so these changes stay in
        // place for the postSNS call below and for later shares to the same platform.
        ShareClient::Settings &settings = client.settings(platformType);
        // The chat takes the web-page message (4); the timeline and Qzone their default one (0).
        settings.messageType = platformType == QLatin1String(ShareClient::WechatSession) ? 4 : 0;
        settings.title = title;
        settings.url = shareUrlString;
        settings.image = image;
    } else if (platformType == QLatin1String(ShareClient::Sina)) {
        ShareClient::Settings &settings = client.settings(platformType);
        // For Sina the text is the shortened description, a line break, then the link; the title
        // is not used.
        settings.text = QStringLiteral("%1\n%2").arg(description, shareUrlString);
        settings.image = image;
        settings.urlResourceType = 1;
    }
    // Statistics, when given, are sent before the post and whatever the post's outcome. Platforms
    // not named above still post, with their settings left as they were.
    if (statistics)
        _uploadStatisticsDataWithContentType(contentType, *statistics);
    client.postSNS(platformType, description, image, currentViewController());
}

void LVGlobalHelper::shareActionWithPlatformTypes(const QString &platformType, qint64 contentType,
                                                  const QImage &image, const QString &title,
                                                  const QString &descriptionText, const QString &shareUrlString,
                                                  const std::optional<QJsonObject> &statistics)
{
    shareActionWithPlatformTypes(platformType, contentType, image, title, descriptionText, shareUrlString, statistics,
                                 {});
}

void LVGlobalHelper::_uploadStatisticsDataWithContentType(qint64 contentType, const QJsonObject &param)
{
    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    // Each share content type goes to its own statistics call; any other type sends nothing.
    switch (contentType) {
    case ShareSet:
        manager->statisticsUserSeriesShare(param);
        break;
    case ShareWork:
        manager->statisticsUserWorkShare(param);
        break;
    case ShareHomePage:
        manager->statisticsUserHomePageShare(param);
        break;
    case SharePlayingWork:
        manager->statisticsPlayingShare(param);
        break;
    default:
        break;
    }
}

// --- Images --------------------------------------------------------------------------------------------------------

QImage LVGlobalHelper::getImageWithOriginalImage(const QImage &image, const QRect &rect)
{
    // The rectangle is in the image's pixels and is first clipped to the image. An empty overlap
    // or a null image gives a null image, and the part keeps the source's device pixel ratio.
    const QRect inside = rect.intersected(image.rect());
    if (image.isNull() || inside.isEmpty())
        return QImage();
    QImage part = image.copy(inside);
    part.setDevicePixelRatio(image.devicePixelRatio());
    return part;
}

QImage LVGlobalHelper::getViewShot(QWidget *view)
{
    if (!view || view->size().isEmpty())
        return QImage();
    const qreal scale = Screen::scale();
    // The shot has screen scale times the view's size in pixels, with that scale as its ratio. It
    // is filled white first, because RGB32 has no transparency and see-through areas would
    // otherwise be undefined.
    QImage shot(view->size() * scale, QImage::Format_RGB32);
    shot.setDevicePixelRatio(scale);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    view->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.end();
    return shot;
}

QImage LVGlobalHelper::imageByScalingToMaxSize(const QImage &image)
{
    if (image.isNull())
        return image;
    const qreal screenWidth = Screen::width();
    const QSizeF size = image.deviceIndependentSize();
    // Images narrower than the screen are returned unchanged. Wider ones are scaled so their
    // shorter side equals the screen width.
    if (size.width() < screenWidth)
        return image;
    QSizeF target;
    // With a 375-point screen, a 1000 by 500 image targets 750 by 375, and a 500 by 1000 image
    // targets 375 by 750.
    if (size.width() > size.height())
        target = QSizeF(size.width() * screenWidth / size.height(), screenWidth);
    else
        target = QSizeF(screenWidth, size.height() * screenWidth / size.width());
    return imageByScalingAndCroppingForSourceImage(image, target.toSize());
}

QImage LVGlobalHelper::imageByScalingAndCroppingForSourceImage(const QImage &sourceImage, const QSize &targetSize)
{
    if (sourceImage.isNull() || targetSize.isEmpty()) {
        qWarning("could not scale image");
        return QImage();
    }
    const QSizeF imageSize = sourceImage.deviceIndependentSize();
    QRectF drawn(QPointF(0, 0), imageSize);
    if (imageSize != QSizeF(targetSize)) {
        const qreal widthFactor = targetSize.width() / imageSize.width();
        const qreal heightFactor = targetSize.height() / imageSize.height();
        // This is an aspect fill: the larger factor covers the whole target, and the overflowing
        // side is centred and cut. Example: 200 by 100 into 100 by 100 gives factors 0.5 and 1, so
        // the image is drawn 200 by 100 starting at x -50.
        const qreal factor = qMax(widthFactor, heightFactor);
        drawn.setSize(imageSize * factor);
        if (widthFactor > heightFactor)
            drawn.moveTop((targetSize.height() - drawn.height()) / 2);
        else if (heightFactor > widthFactor)
            drawn.moveLeft((targetSize.width() - drawn.width()) / 2);
    }
    // The result is sized in pixels with no device pixel ratio. Parts not covered by the drawing
    // stay transparent.
    QImage result(targetSize, QImage::Format_ARGB32_Premultiplied);
    if (result.isNull()) {
        qWarning("could not scale image");
        return QImage();
    }
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(drawn, sourceImage);
    painter.end();
    return result;
}
