// The work preview's actions: the "more" sheet and what its items do, the footer's favour, author and top works, and
// the floating bar's statistics and play.
#include "works/library/QORProPreviewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/IsEmpty.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "platform/alert.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageview.h"
#include "platform/navigationcontroller.h"
#include "platform/numbers.h"
#include "platform/share.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "profile/QORHomePageController.h"
#include "wallet/LVWorkStatisticsViewController.h"
#include "works/authoring/QORCloudPhotoCellModel.h"
#include "works/authoring/QORProEditAuthorityController.h"
#include "works/authoring/QORWorkShareLink.h"
#include "works/library/QORPreviewProCell.h"
#include "works/library/QORPreviewProFooterView.h"
#include "works/library/QORProReportController.h"
#include "works/playback/LVPlaySliderModel.h"
#include "works/playback/LVPlayingViewController.h"

#include <QJsonObject>
#include <QLabel>

namespace {

const QString kNetworkFailure = QStringLiteral("网络不给力");
const QString kStoryboard = QStringLiteral("ProductionsManage");
// Four items decide both whether the sheet gets a header and how getBoderViewHeight splits the
// items.
constexpr int kFirstRowCount = 4;
// Delays in seconds before leaving the preview, after a delete and after a refused favour.
constexpr double kDeletePopDelay = 1.0;
constexpr double kFavourRefusedPopDelay = 1.5;

bool succeeded(const QJsonObject &reply)
{
    // Only a "status" of exactly "success" counts; a missing status is a failure.
    return reply.value(QStringLiteral("status")).toString() == QLatin1String("success");
}

// Shows the server's "datas" text only when it is non-empty.
void toastDatas(const QJsonObject &reply)
{
    const QString text = reply.value(QStringLiteral("datas")).toString();
    if (IsEmpty::isNonEmpty(text))
        HUD::showInfo(text);
}

QVariantMap item(const char *image, const char *title)
{
    // Titles are read as UTF-8 because they are non-ASCII literals; image names are Latin-1.
    return {{QStringLiteral("image"), QString::fromLatin1(image)}, {QStringLiteral("title"), QString::fromUtf8(title)}};
}

// Each item is built once, on its first use, and then returned by reference.
const QVariantMap &chatItem() { static const QVariantMap i = item("Action_Share", "好友"); return i; }
const QVariantMap &timelineItem() { static const QVariantMap i = item("Action_Moments", "朋友圈"); return i; }
const QVariantMap &qzoneItem() { static const QVariantMap i = item("Action_qzone", "QQ空间"); return i; }
const QVariantMap &weiboItem() { static const QVariantMap i = item("Action_weibo", "新浪微博"); return i; }
const QVariantMap &exposeItem() { static const QVariantMap i = item("Action_Expose", "举报作品"); return i; }
const QVariantMap &editItem() { static const QVariantMap i = item("Action_Pro", "编辑作品"); return i; }
const QVariantMap &propertyItem() { static const QVariantMap i = item("Action_Property", "修改属性"); return i; }
const QVariantMap &removeItem() { static const QVariantMap i = item("Action_Delete", "删除作品"); return i; }
const QVariantMap &statisticsItem() { static const QVariantMap i = item("Action_statistics", "统计"); return i; }
const QVariantMap &topItem() { static const QVariantMap i = item("Action_Top", "置顶作品"); return i; }

// A value as a whole number, and whether it is one (a number, or text that reads as one).
std::optional<qint64> integerOf(const QVariant &value)
{
    // Invalid and null values give nothing. integerPartOf is tried first; otherwise a value that
    // converts to a double (a number, or text such as "12") goes through integerPart. Text that is
    // not a number gives nothing.
    if (!value.isValid() || LVGlobalHelper::valueIsNull(value))
        return std::nullopt;
    if (const std::optional<qint64> n = integerPartOf(value))
        return n;
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? integerPart(d) : std::nullopt;
}

// The id of a work as text: numbers without a fraction, text as it comes; null when absent or null.
QString idText(const QVariant &value)
{
    if (!value.isValid() || LVGlobalHelper::valueIsNull(value))
        return {};
    // Text ids are returned verbatim, so leading zeros survive.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (const auto n = integerOf(value))
        return QString::number(*n);
    // A value that integerOf cannot read falls back to its own text form.
    return value.toString();
}

} // namespace

// --- The sheet's items -----------------------------------------------------------------------------------------

QVariantList QORProPreviewController::moreItems(const QVariantMap &work, const QString &userId, qint64 isVerify)
{
    const auto owner = integerOf(work.value(QStringLiteral("user_id")));
    const auto me = integerOf(userId);
    // Visitors, or anyone whose id or the work's owner cannot be read (for example an empty user
    // id), get the four share items and report.
    if (!owner || !me || *owner != *me)
        return {chatItem(), timelineItem(), qzoneItem(), weiboItem(), exposeItem()};
    const QVariant order = work.value(QStringLiteral("order_id"));
    // An owner's work without an order id gets all nine items.
    if (!order.isValid() || LVGlobalHelper::valueIsNull(order))
        return {chatItem(), timelineItem(), qzoneItem(), weiboItem(), editItem(), propertyItem(), removeItem(), statisticsItem(), topItem()};
    const auto viewAuth = integerOf(work.value(QStringLiteral("view_auth")));
    // For an order work, isVerify 0 gives four items and 1 gives three without delete. Only 2 can
    // add sharing, and only when view_auth is 1. With view_auth 0 it gives five items without
    // sharing; any other view_auth, or a missing one, gives an empty list, as does any other
    // isVerify.
    switch (isVerify) {
    case 0: return {editItem(), propertyItem(), removeItem(), topItem()};
    case 1: return {editItem(), propertyItem(), topItem()};
    case 2:
        if (viewAuth == 1)
            return {timelineItem(), chatItem(), qzoneItem(), weiboItem(), editItem(), propertyItem(), removeItem(), statisticsItem(), topItem()};
        if (viewAuth == 0)
            return {editItem(), propertyItem(), removeItem(), statisticsItem(), topItem()};
        return {};
    default: return {};
    }
}

void QORProPreviewController::_more()
{
    // The event is logged before the guard, so every tap counts, even when no sheet opens.
    if (IsEmpty::isNonEmpty(m_pid))
        LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WorkPreviewMore),
                                             QVariantMap{{QStringLiteral("wid"), m_pid}});
    // No sheet opens before the data has loaded or while one is already up.
    if (m_dataDict.isEmpty() || m_moreSheet)
        return;
    const QVariantList items = moreItems(m_dataDict, LVUserSession::userId(), m_isVerify);
    NavigationController *navigation = navigationController();
    // The sheet covers the navigation view when there is one, otherwise this controller's view.
    QWidget *cover = navigation ? navigation->view() : view();
    auto *sheet = new JMEasyCustomShareView(QRect(QPoint(0, 0), cover->size()));
    // The header appears with four or more items.
    if (items.size() >= kFirstRowCount) {
        auto *header = new QWidget;
        header->resize(cover->width(), 36);
        auto *label = new QLabel(QStringLiteral("分享到"), header);
        label->setGeometry(16, 21, cover->width() - 32, 15);
        QFont font = label->font();
        font.setPixelSize(15);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: rgb(94,94,94); background: transparent;"));
        sheet->setHeaderView(header);
    }
    // The sheet's statistics point takes the opposite of _unreadMessagePointViewStatus.
    sheet->showStatisticsPoint = !_unreadMessagePointViewStatus();
    // The second argument is 4 only for more than four items: five items give 4, while exactly
    // four give 0, even though the header shows.
    const float height = sheet->getBoderViewHeight(items, items.size() > kFirstRowCount ? kFirstRowCount : 0);
    sheet->boderView()->setGeometry(0, 0, sheet->width(), qRound(height));
    sheet->setShareAry(items, this);
    QLabel *line = sheet->middleLineLabel();
    line->setGeometry(10, line->y(), sheet->width() - 20, line->height());
    sheet->showsHorizontalScrollIndicator = false;
    // It is stored before showing, so the guard above blocks a second sheet.
    m_moreSheet = sheet;
    sheet->showInView(cover);
}

// --- Dispatch --------------------------------------------------------------------------------------------------

void QORProPreviewController::easyCustomShareViewButtonAction(JMEasyCustomShareView *sheet, const QString &title)
{
    if (sheet)
        sheet->hide();
    // Nothing happens unless the data has loaded and both lists hold at least two entries.
    if (m_dataDict.isEmpty() || m_imgArray.size() < 2 || m_cellSizeValueArray.size() < 2)
        return;
    // The first word the title holds near its start decides.
    static const QStringList words{QStringLiteral("朋友圈"), QStringLiteral("好友"), QStringLiteral("QQ"),
                                   QStringLiteral("微博"),   QStringLiteral("举报"), QStringLiteral("删除"),
                                   QStringLiteral("属性"),   QStringLiteral("编辑"), QStringLiteral("统计"),
                                   QStringLiteral("置顶")};
    QString word;
    for (const QString &candidate : words) {
        const qsizetype at = title.indexOf(candidate);
        // The list is searched in order, and the first word found within the title's first ten
        // characters wins. "QQ空间" matches "QQ", and "新浪微博" matches "微博" at index 2; a title with
        // no match does nothing.
        if (at >= 0 && at <= 9) {
            word = candidate;
            break;
        }
    }
    const QVariantMap wid{{QStringLiteral("wid"), m_pid}};
    // Share types 1–4 map to platforms in _share.
    if (word == QStringLiteral("朋友圈"))
        _share(1);
    else if (word == QStringLiteral("好友"))
        _share(2);
    else if (word == QLatin1String("QQ"))
        _share(3);
    else if (word == QStringLiteral("微博"))
        _share(4);
    else if (word == QStringLiteral("举报"))
        _report();
    else if (word == QStringLiteral("删除"))
        _deletePro();
    else if (word == QStringLiteral("属性")) {
        // Properties and edit log their event after the screen opens, and only when there is a
        // pid.
        _editViewAuth();
        if (IsEmpty::isNonEmpty(m_pid))
            LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WorkPreviewProperties), wid);
    } else if (word == QStringLiteral("编辑")) {
        _editPro();
        if (IsEmpty::isNonEmpty(m_pid))
            LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WorkPreviewEdit), wid);
    } else if (word == QStringLiteral("统计"))
        _statistics();
    else if (word == QStringLiteral("置顶"))
        _popPro();
}

// --- Sharing ---------------------------------------------------------------------------------------------------

void QORProPreviewController::_share(int type)
{
    // Sharing is refused unless view_auth reads 1; a missing value reads as nothing, which is not
    // 1.
    if (integerOf(m_dataDict.value(QStringLiteral("view_auth"))) != 1) {
        HUD::showInfo(QStringLiteral("用户不允许分享此作品"));
        return;
    }
    switch (type) {
    case 1: _shareActionWithPlatformTypes(QString::fromLatin1(ShareClient::WechatTimeline)); break;
    case 2: _shareActionWithPlatformTypes(QString::fromLatin1(ShareClient::WechatSession)); break;
    case 3: _shareActionWithPlatformTypes(QString::fromLatin1(ShareClient::Qzone)); break;
    case 4: _shareActionWithPlatformTypes(QString::fromLatin1(ShareClient::Sina)); break;
    // Any other type does nothing.
    default: break;
    }
}

QImage QORProPreviewController::_coverRowImage() const
{
    // Only a cover row on screen has its image at hand.
    auto *cell = m_tableView ? qobject_cast<QORPreviewProCell *>(m_tableView->cellForRowAtIndexPath(IndexPath(0, 0)))
                             : nullptr;
    return cell && cell->isVisible() ? cell->postImageView()->image() : QImage();
}

void QORProPreviewController::_shareActionWithPlatformTypes(const QString &platform)
{
    const QString workId = idText(m_dataDict.value(QStringLiteral("id")));
    const QString link = QORWorkShareLink::linkForPlatform(platform, workId, false);

    // Sina gets the cover row's image; the other platforms get m_getWechatShareImage's image.
    // Either falls back to the logo when null.
    QImage image = platform == QLatin1String(ShareClient::Sina)
                       ? _coverRowImage()
                       : (m_getWechatShareImage ? m_getWechatShareImage->image() : QImage());
    if (image.isNull())
        image = Image::named(QStringLiteral("logo")).toImage();

    QString description;
    // The description is the first content item whose type is "text"; with none, it stays empty.
    for (const QVariant &entry : m_dataDict.value(QStringLiteral("content")).toList()) {
        const QVariantMap contentItem = entry.toMap();
        if (contentItem.value(QStringLiteral("type")).toString() == QLatin1String("text")) {
            description = contentItem.value(QStringLiteral("content")).toString();
            break;
        }
    }

    // These codes are not _share's numbers: timeline 1, session 2, Sina 3, and any other platform,
    // such as Qzone, 4.
    QString type = QStringLiteral("4");
    if (platform == QLatin1String(ShareClient::WechatTimeline))
        type = QStringLiteral("1");
    else if (platform == QLatin1String(ShareClient::WechatSession))
        type = QStringLiteral("2");
    else if (platform == QLatin1String(ShareClient::Sina))
        type = QStringLiteral("3");
    // The owner is sent as 0 when missing, and the actor as "-1" when nobody is signed in.
    const QJsonObject statistics{
        {QStringLiteral("work_id"), workId},
        {QStringLiteral("user_id"), integerOf(m_dataDict.value(QStringLiteral("user_id"))).value_or(0)},
        {QStringLiteral("type"), type},
        {QStringLiteral("actor_id"), LVUserSession::isSignIn() ? LVUserSession::userId() : QStringLiteral("-1")},
        {QStringLiteral("platform_type"), QStringLiteral("1")},
    };
    LVGlobalHelper::shareActionWithPlatformTypes(platform, LVGlobalHelper::ShareWork, image,
                                                 m_dataDict.value(QStringLiteral("title")).toString(), description,
                                                 link, statistics);
}

// --- Set to top, delete ----------------------------------------------------------------------------------------

void QORProPreviewController::_popPro()
{
    const QString title = QStringLiteral("提示");
    const QStringList ok{QStringLiteral("知道了")};
    const QVariant category = m_dataDict.value(QStringLiteral("user_set_category"));
    // The checks run in order, and the first one that applies shows its alert: no data or no
    // category, then isVerify 1, then category 0. A category that is not a number passes the last
    // check.
    if (m_dataDict.isEmpty() || !category.isValid() || LVGlobalHelper::valueIsNull(category)) {
        LVGlobalHelper::presentAlertControllerWithTitle(title, QStringLiteral("您暂时无法顶置作品，请稍后再试"), ok);
        return;
    }
    if (m_isVerify == 1) {
        LVGlobalHelper::presentAlertControllerWithTitle(title, QStringLiteral("您的作品还未通过审核，无法置顶作品~"), ok);
        return;
    }
    if (integerOf(category) == 0) {
        LVGlobalHelper::presentAlertControllerWithTitle(title, QStringLiteral("您的作品还未公开，无法置顶作品~"), ok);
        return;
    }
    // A missing id sends 0.
    const qint64 workId = integerOf(m_dataDict.value(QStringLiteral("id"))).value_or(0);
    QPointer<QORProPreviewController> self(this);
    LVGlobalHelper::presentAlertControllerWithTitle(title, QStringLiteral("是否置顶此作品?"),
                                                    {QStringLiteral("取消"), QStringLiteral("确认")},
                                                    [self, workId](const QString &tapped) {
                                                        // Only the exact confirm title runs the request, and
                                                        // only while the controller still exists.
                                                        if (self && tapped == QStringLiteral("确认"))
                                                            self->_excutePopRequest(workId);
                                                    });
}

void QORProPreviewController::_excutePopRequest(qint64 workId)
{
    // No controller is captured, so the toasts show even after the preview has closed.
    QORHTTPSessionManager::defaultManager()->topOneWorks(
        workId,
        [](const QJsonValue &value) {
            const QJsonObject reply = value.toObject();
            if (succeeded(reply))
                HUD::showInfo(QStringLiteral("置顶成功"));
            else
                toastDatas(reply);
        },
        [](const HTTPError &error) {
            // Cancelled requests stay silent; every other error shows the network message.
            if (error.kind != HTTPError::Kind::Cancelled)
                HUD::showInfo(kNetworkFailure);
        });
}

void QORProPreviewController::_presentAlertControllerWithTitle(const QString &title, const QString &message,
                                                               const QStringList &actionTitles,
                                                               std::function<void(const QString &)> completion)
{
    AlertController *alert = AlertController::alertController(title, message);
    for (const QString &action : actionTitles)
        alert->addAction(action, AlertAction::Style::Default, [completion](const AlertAction &tapped) {
            if (completion)
                completion(tapped.title);
        });
    presentViewController(alert, true);
}

void QORProPreviewController::_deletePro()
{
    QPointer<QORProPreviewController> self(this);
    _presentAlertControllerWithTitle(QStringLiteral("提醒"),
                                     QStringLiteral("删除后所有的数据将无法恢复，请慎重操作，确定删除该作品吗?"),
                                     {QStringLiteral("确认"), QStringLiteral("取消")}, [self](const QString &tapped) {
                                         // Here the tapped title only has to contain the confirm
                                         // word.
                                         if (self && tapped.contains(QStringLiteral("确认")))
                                             self->_delete();
                                     });
}

void QORProPreviewController::_delete()
{
    // Without a pid, no request is sent.
    if (!IsEmpty::isNonEmpty(m_pid))
        return;
    QPointer<QORProPreviewController> self(this);
    QORHTTPSessionManager::defaultManager()->deleteProductWithPid(
        m_pid,
        [self](const QJsonValue &value) {
            // A failed reply does nothing, and errors go to an empty handler.
            if (!self || !succeeded(value.toObject()))
                return;
            HUD::showInfo(QStringLiteral("删除成功"));
            // The works list reloads whenever it appears, so the opener is not told.
            self->_popViewControllerAfterDelay(kDeletePopDelay, false);
        },
        {});
}

// --- Statistics, edit, properties, report ----------------------------------------------------------------------

void QORProPreviewController::_statistics()
{
    const QString workId = idText(m_dataDict.value(QStringLiteral("id")));
    if (workId.isEmpty())
        return;
    // The read-statistics request is sent before the screen is pushed. Without a navigation
    // controller the screen is deleted later, but the dot below is still hidden.
    QORHTTPSessionManager::defaultManager()->workReadStatisticsWithPid(workId);
    auto *statisticsScreen = new LVWorkStatisticsViewController;
    statisticsScreen->setWorkID(workId);
    statisticsScreen->setTitle(m_dataDict.value(QStringLiteral("title")).toString());
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(statisticsScreen, true);
    else
        statisticsScreen->deleteLater();
    _setunreadMessagePointViewHidden(true);
}

QString QORProPreviewController::_date() const
{
    const QVariant created = m_dataDict.value(QStringLiteral("createdAt"));
    if (!created.isValid() || LVGlobalHelper::valueIsNull(created))
        return {};
    const QString text = created.toString();
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    // Only the part before 'T' is kept; a missing or null value gives empty text, and one without
    // 'T' is kept whole.
    return t < 0 ? text : text.left(t);
}

QORCreateProStorage::Ptr QORProPreviewController::_createEditProStorage() const
{
    QORCreateProStorage::Ptr storage = QORCreateProStorage::create();
    storage->productionType = 3;
    storage->productionTitle = m_dataDict.value(QStringLiteral("title")).toString();
    storage->pid = m_pid;
    // Entry 0 of m_imgArray is skipped, and m_cellSizeValueArray.mid(1) below skips the same
    // entry, so images and heights stay paired.
    for (qsizetype i = 1; i < m_imgArray.size(); ++i) {
        auto photo = std::make_shared<QORCloudPhotoCellModel>();
        photo->imageURLString = m_imgArray.at(i).toMap().value(storedUrlKey).toString();
        storage->contentImages.append(photo);
    }
    // A work without a text item hands the form an empty description, not a missing one.
    storage->descriptionText = m_content.value(QStringLiteral("content")).toString();
    if (storage->descriptionText.isNull())
        storage->descriptionText = QStringLiteral("");
    CoverImageInfo cover;
    cover.imageUrl = m_dataDict.value(QStringLiteral("cover_url")).toString();
    storage->coverImageInfo = cover;
    storage->backgroundMusicId = integerOf(m_dataDict.value(QStringLiteral("bg_music_id"))).value_or(0);
    storage->backgroundMusicUrl = m_dataDict.value(QStringLiteral("bg_music_url")).toString();
    storage->cid = integerOf(m_dataDict.value(QStringLiteral("category_id"))).value_or(0);
    // The category goes in as its number's text, "0" when missing.
    storage->userSetCategory = QString::number(integerOf(m_dataDict.value(QStringLiteral("user_set_category"))).value_or(0));
    storage->createTime = _date();
    storage->play_mode = integerOf(m_dataDict.value(QStringLiteral("play_mode"))).value_or(0);
    storage->play_adaptive_screen = integerOf(m_dataDict.value(QStringLiteral("play_adaptive_screen"))).value_or(0);
    storage->imageCellHeight = m_cellSizeValueArray.mid(1);
    return storage;
}

void QORProPreviewController::_editPro()
{
    if (idText(m_dataDict.value(QStringLiteral("id"))).isEmpty())
        return;
    ViewController *form = Storyboard::instantiate(kStoryboard, QStringLiteral("proEditCreatePro"));
    NavigationController *navigation = navigationController();
    // If the storyboard gives no form or there is no navigation controller, the form (possibly
    // null) is deleted and nothing is pushed.
    if (!form || !navigation) {
        delete form;
        return;
    }
    // The form reads its model from this property when it appears.
    form->setProperty("dataStorage", QVariant::fromValue(_createEditProStorage()));
    navigation->pushViewController(form, true);
}

void QORProPreviewController::_editViewAuth()
{
    auto *properties = qobject_cast<QORProEditAuthorityController *>(
        Storyboard::instantiate(kStoryboard, QStringLiteral("ProManageToAuthority")));
    NavigationController *navigation = navigationController();
    if (!properties || !navigation) {
        delete properties;
        return;
    }
    // The screen gets the current data as JSON, and its resetDataDict replaces this controller's
    // data with the record it hands back, while the controller still exists.
    properties->dataDict = QJsonObject::fromVariantMap(m_dataDict);
    QORCreateProStorage::Ptr storage = QORCreateProStorage::create();
    // productionType 3 matches the storage built for editing.
    storage->productionType = 3;
    properties->setStorage(storage);
    QPointer<QORProPreviewController> self(this);
    properties->resetDataDict = [self](const QJsonObject &record) {
        if (self)
            self->m_dataDict = record.toVariantMap();
    };
    navigation->pushViewController(properties, true);
}

void QORProPreviewController::_report()
{
    auto *report = qobject_cast<QORProReportController *>(
        Storyboard::instantiate(kStoryboard, QStringLiteral("ProManageToReport")));
    NavigationController *navigation = navigationController();
    if (!report || !navigation) {
        delete report;
        return;
    }
    report->setPid(m_pid);
    navigation->pushViewController(report, true);
}

// --- Favour, author, top works, play ---------------------------------------------------------------------------

void QORProPreviewController::_changeFollowStatus()
{
    // The toggle happens before the request; a missing "favor" reads 0, so the work becomes
    // favoured.
    const bool wasFavoured = integerOf(m_dataDict.value(QStringLiteral("favor"))).value_or(0) != 0;
    const bool favoured = !wasFavoured;
    m_dataDict.insert(QStringLiteral("favor"), favoured ? 1 : 0);
    // What the footer showed before its own change follows this call: a lost request puts it back.
    QORPreviewProFooterView *footer = tableFooterView();
    const QString shownCount = footer ? footer->likeLabel()->text() : QString();

    QPointer<QORProPreviewController> self(this);
    QORHTTPSessionManager::defaultManager()->exchangePraiseStateConcerned(
        favoured, m_pid,
        [self](const QJsonValue &value) {
            if (!self)
                return;
            const QJsonObject reply = value.toObject();
            // An explicit "failure" shows the server text and leaves the preview after 1.5 s. Any
            // other reply, even one without a status, reloads the praise list.
            if (reply.value(QStringLiteral("status")).toString() == QLatin1String("failure")) {
                toastDatas(reply);
                self->_popViewControllerAfterDelay(kFavourRefusedPopDelay, true);
                return;
            }
            self->_requestUserPraiseList();
        },
        [self, wasFavoured, shownCount](const HTTPError &error) {
            if (!self || error.kind == HTTPError::Kind::Cancelled)
                return;
            // The server never recorded the change: the work, the count and the colour go back.
            self->m_dataDict.insert(QStringLiteral("favor"), wasFavoured ? 1 : 0);
            if (QORPreviewProFooterView *shown = self->tableFooterView()) {
                QVariantMap restored = shown->dataDcit();
                restored.insert(QStringLiteral("favor"), wasFavoured ? 1 : 0);
                shown->setDataDcit(restored);
                // The count text is put back only if the footer had one when the change began.
                if (!shownCount.isEmpty())
                    shown->likeLabel()->setText(shownCount);
            }
            HUD::showInfo(kNetworkFailure);
        });
}

void QORProPreviewController::_checkPhotographer()
{
    NavigationController *navigation = navigationController();
    // Nothing opens without data or a navigation controller; a missing user_id opens user 0.
    if (m_dataDict.isEmpty() || !navigation)
        return;
    auto *home = new QORHomePageController;
    home->setUserId(integerOf(m_dataDict.value(QStringLiteral("user_id"))).value_or(0));
    home->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(home, true);
}

void QORProPreviewController::_pushToProPreviewWithDataDict(const QVariantMap &work)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *preview = new QORProPreviewController;
    // An id that is not a number becomes "0", and a missing isVerify becomes 0.
    preview->setPid(QString::number(integerOf(work.value(QStringLiteral("id"))).value_or(0)));
    preview->setIsVerify(integerOf(work.value(QStringLiteral("isVerify"))).value_or(0));
    preview->setIsOrder_or_pro_Page(false);
    navigation->pushViewController(preview, true);
}

void QORProPreviewController::_playing()
{
    const QVariantList content = m_dataDict.value(QStringLiteral("content")).toList();
    if (m_dataDict.isEmpty() || content.isEmpty())
        return;
    QList<QORCloudPhotoCellModelPtr> slides;
    for (const QVariant &entry : content) {
        const QVariantMap contentItem = entry.toMap();
        const QVariant url = contentItem.value(QStringLiteral("url"));
        // Only "img" items with a non-null url become slides; when none do, no player opens.
        if (contentItem.value(QStringLiteral("type")).toString() != QLatin1String("img") || !url.isValid()
            || LVGlobalHelper::valueIsNull(url))
            continue;
        auto slide = std::make_shared<QORCloudPhotoCellModel>();
        slide->imageURLString = url.toString();
        slides.append(slide);
    }
    if (slides.isEmpty())
        return;
    auto model = std::make_shared<LVPlaySliderModel>(
        ModelMapper::map<LVPlaySliderModel>(QJsonObject::fromVariantMap(m_dataDict)));
    model->postScaleImage = m_getWechatShareImage ? m_getWechatShareImage->image() : QImage();
    model->postImage = _coverRowImage();
    auto *player = new LVPlayingViewController;
    // Only a play_mode of 1 gives orientation 1; anything else, or a missing value, gives 0.
    player->kOrientation = integerOf(m_dataDict.value(QStringLiteral("play_mode"))) == 1 ? 1 : 0;
    player->slides = slides;
    player->viewModel = model;
    player->playingType = 1;
    // Screen adaptation is on only when play_adaptive_screen reads 0; a missing value reads −1,
    // which is off.
    player->adaptScreenSize = integerOf(m_dataDict.value(QStringLiteral("play_adaptive_screen"))).value_or(-1) == 0;
    player->back_music_url_string = m_dataDict.value(QStringLiteral("bg_music_url")).toString();
    presentViewController(player, true);
}
