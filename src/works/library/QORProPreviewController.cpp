/*
 * Shows one work's preview. It requests the work's details by m_pid, turns the first entry of the
 * reply's "datas" into m_dataDict, and splits its content into photo entries (the cover first) and
 * one text entry. It takes photo sizes from the reply or measures them, then fills a table:
 * section 0 is the cover, section 1 the text, and each later section one more photo. Once the
 * table is filled it builds the footer, which then fetches the author's top works, work count and
 * favourers, and it adds a floating bar. Each load bumps m_loadGeneration so that replies to an
 * earlier load are dropped, and a "modifyWorkSuccess" notification clears everything and loads
 * again.
 */
#include "works/library/QORProPreviewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/IsEmpty.h"
#include "frame/LVAnchorStatistics.h"
#include "platform/background.h"
#include "platform/crashreporter.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/imageloader.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "platform/numbers.h"
#include "works/authoring/QORCreateProStorage.h"
#include "works/library/LVWorkPreFooterView.h"
#include "works/library/QORPreviewProCell.h"
#include "works/library/QORPreviewProFooterView.h"
#include "works/library/QORPreviewProTextCell.h"

#include <QScopeGuard>
#include <QEvent>
#include <algorithm>
#include <cmath>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

LUMVANE_REGISTER_SCENE("ProductionsManage", "QORProPreviewController", QORProPreviewController);

namespace {

// Key under which the latest reply is kept in the crash reporter's user data; the destructor
// removes it.
const QString kCrashKey = QStringLiteral("QORProPreviewController");
const QString kImageCellIdentifier = QStringLiteral("previewProCell");
const QString kTextCellIdentifier = QStringLiteral("previewProTextCell");
const QString kBannedNotice = QStringLiteral("抱歉，您的作品已被封禁，除作者外无权访问此链接。如有疑问，请到【意见反馈】中提交意见。");
const QString kNotFound = QStringLiteral("数据不存在");
// Icon-font code points drawn with Fonts::icon: the first labels the more button, the second is
// the lock shown on the cover row.
constexpr char32_t kMoreGlyph = 0xE954;
constexpr char32_t kLockGlyph = 0xE959;
constexpr int kTopWorksShown = 3;

bool isSuccess(const QJsonObject &reply)
{
    // Only the exact string "success" counts; a missing or non-string status is a failure.
    return reply.value(QStringLiteral("status")).toString() == QLatin1String("success");
}

// A server message: the text of "datas", or nothing when it sent something else.
QString messageOf(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("datas")).toString();
}

void toast(const QString &text)
{
    // An empty server message shows nothing, so a failed reply without text raises no blank
    // notice.
    if (IsEmpty::isNonEmpty(text))
        HUD::showInfo(text);
}

// The value, or the fallback when it is absent, null or blank.
QVariant valueOr(const QVariantMap &map, const QString &key, const QVariant &fallback)
{
    const QVariant value = map.value(key);
    // For example, a "title" key that is missing or blank in m_dataDict yields the fallback, the
    // screen's current title().
    return IsEmpty::isEmpty(value) ? fallback : value;
}

// The bar floats over the end of the table: while it shows, the table's content can scroll up past it.
void keepContentClearOfTheBar(TableView *table, const LVWorkPreFooterView *bar)
{
    if (!table || !bar)
        return;
    EdgeInsets inset = table->contentInset();
    // Only the bottom inset changes: the bar's height while it shows, 0 while it is hidden. The
    // other insets are kept.
    inset.bottom = bar->isShow() ? LVWorkPreFooterView::barHeight : 0;
    table->setContentInset(inset);
}

} // namespace

QORProPreviewController::QORProPreviewController(QObject *parent)
    : LVViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

QORProPreviewController::~QORProPreviewController()
{
    // The sheet lies over the navigation view, not this screen's, and reports its taps here: it goes with the screen.
    if (m_moreSheet) {
        m_moreSheet->setVisible(false);
        m_moreSheet->deleteLater();
    }
    // The "modifyWorkSuccess" observer added in viewDidLoad ends here, so its callback cannot
    // outlive the screen.
    NotificationCenter::defaultCenter().removeObserver(this);
    CrashReporter::shared().removeUserData(kCrashKey);
}

// --- Pure rules ------------------------------------------------------------------------------------------------

QString QORProPreviewController::styledUrl(const QString &url)
{
    return ImageLoader::withStyle(url, QStringLiteral("-ios"));
}

QString QORProPreviewController::shareThumbnailUrl(const QString &styledCoverUrl)
{
    // Only the style this screen appended is taken off: "-ios" elsewhere in an address (a host name) stays.
    QString bare = styledCoverUrl;
    // For example, "a.jpg-ios" becomes "a.jpg-WechatShareCover", and an address without the suffix
    // just has the new style appended.
    if (bare.endsWith(QLatin1String("-ios")))
        bare.chop(4);
    return bare + QStringLiteral("-WechatShareCover");
}

qreal QORProPreviewController::cellHeightWithSize(const QSizeF &size, qreal screenWidth)
{
    // Infinity and NaN are no sizes either.
    if (!(size.height() > 0) || !(size.width() > 0) || !std::isfinite(size.height()) || !std::isfinite(size.width()))
        return unknownPhotoHeight;
    // Held to what a row can show, so that an absurd ratio of the server's sizes (1:100000, 1e300) neither overflows
    // the row's height nor makes a photo hundreds of screens long.
    return std::clamp(size.height() / size.width() * screenWidth, 1.0, tallestPhotoScreens * screenWidth);
}

// --- Building the screen ---------------------------------------------------------------------------------------

void QORProPreviewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    // Row estimate taken from the view's width. It must be set before _customWidget, which hands
    // it to the table.
    m_imageCellHeight = view()->width() * 0.6875;
    _customWidget();
    _loadData();
    // The spinner and a disabled more button last until _requestDataOutsideContent dismisses the
    // spinner and _reloadWidget enables the button.
    HUD::show();
    _ableRightBarButtonItem(false);
    QPointer<QORProPreviewController> self(this);
    // The QPointer lets the callback do nothing if the screen is already gone when the
    // notification arrives.
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("modifyWorkSuccess"), [self](const Notification &) {
        if (self)
            self->_modifyWorkSuccess();
    });
}

void QORProPreviewController::viewWillAppear(bool animated)
{
    LVViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
}

void QORProPreviewController::viewDidAppear(bool animated)
{
    LVViewController::viewDidAppear(animated);
    // An expanded favourers' grid stays reachable after a pushed screen came back.
    if (m_tableView && m_tableViewContentSize.height() > 0
        && m_tableView->contentSize().height() < m_tableViewContentSize.height())
        m_tableView->setContentSize(m_tableViewContentSize);
}

void QORProPreviewController::viewDidDisappear(bool animated)
{
    LVViewController::viewDidDisappear(animated);
    HUD::dismiss();
}

void QORProPreviewController::_customWidget()
{
    QWidget *root = view();
    fillBackground(root, Qt::white);
    _customTableView();
    _customNavigationRightItem();
}

void QORProPreviewController::_customTableView()
{
    m_tableView = new TableView(TableView::Style::Plain, view());
    m_tableView->setGeometry(view()->rect());
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // Rows use the estimate until heightForRowAtIndexPath supplies their real height.
    m_tableView->setEstimatedRowHeight(m_imageCellHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    // The table follows the view's size.
    class Follow : public QObject
    {
    public:
        // Parented to the root view, so the filter is deleted with it. The QPointer makes a resize
        // after the table is gone do nothing.
        Follow(QWidget *root, TableView *table) : QObject(root), m_table(table) { root->installEventFilter(this); }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Resize && m_table)
                m_table->setGeometry(static_cast<QWidget *>(watched)->rect());
            // Returning false lets the resize go on to the view itself.
            return false;
        }

    private:
        QPointer<TableView> m_table;
    };
    new Follow(view(), m_tableView);
}

void QORProPreviewController::_customNavigationRightItem()
{
    m_moreButton = new QPushButton(Fonts::glyph(kMoreGlyph));
    // The left padding pushes the glyph to the right of the 65 by 44 button, where the unread
    // point also sits.
    m_moreButton->setFixedSize(65, 44);
    m_moreButton->setFont(Fonts::icon(15));
    m_moreButton->setAccessibleName(QStringLiteral("更多"));
    m_moreButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: black;"
                                               " text-align: left; padding-left: 33px; }"
                                               "QPushButton:disabled { color: rgb(170,170,170); }"));
    connect(m_moreButton, &QPushButton::clicked, this, [this] { _more(); });

    auto *point = new QWidget(m_moreButton);
    // Tagged so that _unreadMessagePointViewStatus and _setunreadMessagePointViewHidden can find
    // the dot inside the button later.
    ViewTags::setTag(point, unreadPointTag);
    // Computes to x = 65 − 7 = 58 and y = 22 − 8.5 = 13.5, rounded to 14: a 7 by 7 dot near the
    // glyph's top right. It ignores the mouse, so taps still reach the button.
    point->setGeometry(qRound(65 - 3.5 - 3.5), qRound(44 / 2.0 - 5 - 3.5), 7, 7);
    point->setStyleSheet(QStringLiteral("background: rgb(246,98,72); border-radius: 3px;"));
    point->setAttribute(Qt::WA_StyledBackground, true);
    point->setAttribute(Qt::WA_TransparentForMouseEvents);
    point->hide();

    // A zero-width spacer first keeps the glyph at the bar's right edge.
    auto *spacer = new QWidget;
    spacer->setFixedSize(0, 44);
    // The button must stay the last item: the unread-point helpers look only at items.last().
    navigationItem()->setRightBarButtonItems({new BarButtonItem(spacer), new BarButtonItem(m_moreButton)});
}

void QORProPreviewController::_ableRightBarButtonItem(bool enabled)
{
    // Both the bar items and the button itself are switched, so the button's disabled style
    // follows.
    for (BarButtonItem *item : navigationItem()->rightBarButtonItems())
        item->setEnabled(enabled);
    if (m_moreButton)
        m_moreButton->setEnabled(enabled);
}

bool QORProPreviewController::rightBarButtonItemsEnabled() const
{
    const QList<BarButtonItem *> items = const_cast<QORProPreviewController *>(this)->navigationItem()->rightBarButtonItems();
    for (BarButtonItem *item : items)
        if (!item->isEnabled())
            return false;
    // With no items at all this reports false rather than "all enabled".
    return !items.isEmpty();
}

bool QORProPreviewController::_unreadMessagePointViewStatus() const
{
    const QList<BarButtonItem *> items = const_cast<QORProPreviewController *>(this)->navigationItem()->rightBarButtonItems();
    QWidget *button = items.isEmpty() ? nullptr : items.last()->customView();
    QWidget *point = button ? ViewTags::viewWithTag(button, unreadPointTag) : nullptr;
    // A point that cannot be found counts as hidden.
    return !point || point->isHidden();
}

void QORProPreviewController::_setunreadMessagePointViewHidden(bool hidden)
{
    const QList<BarButtonItem *> items = navigationItem()->rightBarButtonItems();
    QWidget *button = items.isEmpty() ? nullptr : items.last()->customView();
    if (QWidget *point = button ? ViewTags::viewWithTag(button, unreadPointTag) : nullptr)
        point->setHidden(hidden);
}

// --- Loading ---------------------------------------------------------------------------------------------------

void QORProPreviewController::_loadData()
{
    _requestBodyViewData();
}

void QORProPreviewController::_requestBodyViewData()
{
    // Each request gets a new generation. A reply whose generation is no longer current belongs to
    // an earlier load and is ignored.
    const quint64 generation = ++m_loadGeneration;
    QPointer<QORProPreviewController> self(this);
    auto success = [self, generation](const QJsonValue &reply) {
        if (self && self->m_loadGeneration == generation)
            self->_processResponse(reply);
    };
    auto failure = [self, generation](const HTTPError &error) {
        // A cancelled request shows nothing; any other failure shows a network notice.
        if (!self || self->m_loadGeneration != generation || error.kind == HTTPError::Kind::Cancelled)
            return;
        HUD::showInfo(QStringLiteral("网络不给力"));
    };
    QORHTTPSessionManager *manager = QORHTTPSessionManager::defaultManager();
    // m_isOrderOrProPage picks which of the two detail endpoints is asked for the same m_pid.
    if (m_isOrderOrProPage)
        manager->requestProductionDetailsWithPid(m_pid, success, failure);
    else
        manager->requestSingleWorkDetailWithId(m_pid, success, failure);
}

void QORProPreviewController::_processResponse(const QJsonValue &value)
{
    const QJsonObject reply = value.toObject();
    // Each reply replaces the previous one as the crash report's context.
    CrashReporter::shared().setUserData(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Indented)),
                                        kCrashKey);

    // A reply that says "banned": false is not a banned work.
    const QJsonValue banned = reply.value(QStringLiteral("banned"));
    // For example, true, 1 or a string show the notice, while false, 0 or a missing key do not. A
    // null value differs from both false and 0, so it shows the notice too. The notice does not
    // stop the rest of the processing.
    if (reply.contains(QStringLiteral("banned")) && banned != QJsonValue(false) && banned != QJsonValue(0))
        HUD::showInfo(kBannedNotice);

    if (isSuccess(reply)) {
        const QJsonArray datas = reply.value(QStringLiteral("datas")).toArray();
        // An empty "datas" list, or one whose first entry is not an object, is treated as a
        // missing work: notice, then the screen goes back.
        if (!datas.isEmpty() && datas.first().isObject()) {
            m_dataDict = datas.first().toObject().toVariantMap();
            _processingData();
        } else {
            HUD::showInfo(kNotFound);
            _popViewControllerAfterDelay(popDelaySeconds);
        }
        return;
    }
    const QString message = messageOf(reply);
    toast(message);
    // Only a message with kNotFound in its first 20 characters sends the screen back. Any other
    // failure only shows its text.
    const qsizetype at = message.indexOf(kNotFound);
    if (at >= 0 && at < 20)
        _popViewControllerAfterDelay(popDelaySeconds);
}

void QORProPreviewController::_popViewControllerAfterDelay(double seconds, bool tellOpener)
{
    QPointer<QORProPreviewController> self(this);
    // The screen goes back after the message, and no tap reaches it meanwhile. After a reply it goes by itself:
    // nothing the person types in a field reaches one of the screen under it.
    auto preparing = ScreenChanges::prepare(view());
    Dispatch::after(seconds, this, [self, tellOpener, preparing] {
        // The guard ends the screen-change preparation on every path, including the one where the
        // controller is already gone.
        const auto ended = qScopeGuard([preparing] { preparing->end(); });
        if (!self)
            return;
        // The callback and the index path are read before popping, so the call after the pop uses
        // no state of the controller.
        const std::function<void(IndexPath)> callback = tellOpener ? self->m_needRefeshData : nullptr;
        const std::optional<IndexPath> path = self->m_indexPath;
        NavigationController *navigation = self->navigationController();
        // If another screen was pushed meanwhile, nothing is popped, but the opener's callback
        // still runs when tellOpener holds.
        if (navigation && navigation->topViewController() == self)
            navigation->popViewController(true);
        if (callback && path)
            callback(*path);
    });
}

void QORProPreviewController::_processingData()
{
    // The arrays are rebuilt from scratch, so a reload after editing leaves no rows from the old
    // content.
    m_imgArray.clear();
    m_cellSizeValueArray.clear();
    m_content.clear();
    setTitle(m_dataDict.value(QStringLiteral("title")).toString());

    const QVariant content = m_dataDict.value(QStringLiteral("content"));
    // Content sent as a string is treated as malformed. The screen goes back without calling the
    // opener's refresh callback.
    if (content.typeId() == QMetaType::QString) {
        HUD::showInfo(QStringLiteral("数据格式不正确"));
        _popViewControllerAfterDelay(popDelaySeconds, false);
        return;
    }
    const QVariantList items = content.toList();
    // Content that is empty or not a list returns before the table is reloaded: the spinner keeps
    // running and the more button stays disabled.
    if (content.typeId() != QMetaType::QVariantList || items.isEmpty())
        return;

    // The cover is always m_imgArray[0], which is why section 0 and index 0 both mean the cover.
    m_imgArray.append(QVariantMap{{QStringLiteral("url"), styledUrl(m_dataDict.value(QStringLiteral("cover_url")).toString())}});
    const QVariantMap last = items.last().toMap();
    // Only the last item's width decides whether the server's sizes are used for every photo, so
    // all or none of them come from the reply.
    const bool sizesKnown = last.contains(QStringLiteral("width")) && last.value(QStringLiteral("width")).toDouble() > 0;
    QList<QSizeF> sizes;
    if (sizesKnown)
        sizes.append(coverPixelSize);

    for (const QVariant &entry : items) {
        QVariantMap item = entry.toMap();
        const QString type = item.value(QStringLiteral("type")).toString();
        if (type == QLatin1String("img")) {
            // The row shows the photo in the preview's style; editing hands on the address the work holds.
            const QString stored = item.value(QStringLiteral("url")).toString();
            // storedUrlKey keeps the unstyled address next to the styled "url".
            item.insert(storedUrlKey, stored);
            item.insert(QStringLiteral("url"), styledUrl(stored));
            m_imgArray.append(item);
            if (sizesKnown)
                sizes.append(QSizeF(item.value(QStringLiteral("width")).toDouble(),
                                    item.value(QStringLiteral("height")).toDouble()));
        } else if (type == QLatin1String("text")) {
            // Only one text entry is kept; with several, the last one wins.
            m_content = item;
        }
    }

    if (sizesKnown) {
        m_cellSizeValueArray = sizes;
        _requestDataOutsideContent();
        return;
    }

    // The generation is captured, not incremented, so a load started while measuring is under way
    // discards this result.
    const quint64 generation = m_loadGeneration;
    QPointer<QORProPreviewController> self(this);
    QORCreateProStorage::getImagesSizeWithImageArr(m_imgArray, [self, generation](QList<QSizeF> measured) {
        // A result whose count differs from m_imgArray cannot be matched entry by entry and is
        // dropped.
        if (!self || self->m_loadGeneration != generation || measured.size() != self->m_imgArray.size())
            return;
        // Photos the image host cannot measure lose their rows; the cover always keeps its row, whose height does
        // not depend on its size.
        if (!measured.isEmpty() && measured.first().width() <= 0 && measured.first().height() <= 0)
            measured[0] = coverPixelSize;
        // Removing from the end keeps the lower indices valid. The two arrays lose the same index
        // together, so sizes stay aligned with photos.
        for (qsizetype i = measured.size() - 1; i >= 1; --i) {
            if (measured.at(i).width() <= 0 && measured.at(i).height() <= 0) {
                measured.removeAt(i);
                self->m_imgArray.removeAt(i);
            }
        }
        self->m_cellSizeValueArray = measured;
        self->_requestDataOutsideContent();
    });
}

void QORProPreviewController::_requestDataOutsideContent()
{
    // The order matters: the table is filled first, the footer request then writes into the
    // table's footer, and the floating bar is added last.
    _reloadWidget();
    _requestFooterViewData();
    _customFloatFooterView();
    // Only the loading spinner goes: a notice shown meanwhile (a banned work) stays to be read.
    if (HUD::isSpinning())
        HUD::dismiss();
}

void QORProPreviewController::_reloadWidget()
{
    _ableRightBarButtonItem(true);
    m_tableView->reloadData();
    // The unread point is shown only when is_read_statistics is exactly 1.
    _setunreadMessagePointViewHidden(integerOrZeroOf(m_dataDict.value(QStringLiteral("is_read_statistics"))) != 1);
}

// --- The footer ------------------------------------------------------------------------------------------------

LVWorkPreFooterView *QORProPreviewController::footerView() const
{
    return m_footerView;
}

QORPreviewProFooterView *QORProPreviewController::tableFooterView() const
{
    return m_tableView ? qobject_cast<QORPreviewProFooterView *>(m_tableView->tableFooterView()) : nullptr;
}

void QORProPreviewController::_requestFooterViewData()
{
    const quint64 generation = m_loadGeneration;
    QPointer<QORProPreviewController> self(this);
    // The top works of the work's author are requested by user_id and id. Failures of the request
    // itself are ignored.
    QORHTTPSessionManager::defaultManager()->photographerTopThreeWorks(
        integerOrZeroOf(m_dataDict.value(QStringLiteral("user_id"))),
        integerOrZeroOf(m_dataDict.value(QStringLiteral("id"))),
        [self, generation](const QJsonValue &value) {
            if (!self || self->m_loadGeneration != generation)
                return;
            const QJsonObject reply = value.toObject();
            if (!isSuccess(reply)) {
                toast(messageOf(reply));
                return;
            }
            // The work count and favourers are requested only now, because their replies write
            // into the footer built here.
            self->_reloadFooterView(reply.value(QStringLiteral("datas")).toArray().toVariantList());
            self->_requestAll_work_count();
            self->_requestUserPraiseList();
        },
        {});
}

void QORProPreviewController::_reloadFooterView(const QVariantList &topThree)
{
    // A longer list than the footer has room for shows its first three.
    const QVariantList works = topThree.mid(0, kTopWorksShown);
    // The old footer is detached first, so a reload never shows two footers.
    m_tableView->setTableFooterView(nullptr);
    auto *footer = new QORPreviewProFooterView(int(works.size()));
    footer->resize(m_tableView->width(), footer->height());
    footer->setPid(m_pid);
    footer->setDataDcit(m_dataDict);
    footer->setTopThreeArray(works);
    QPointer<QORProPreviewController> self(this);
    // The captured list is the one the footer shows, so a tapped slot maps to the same work.
    footer->setDidSelectedItem([self, works](int item) {
        if (!self)
            return;
        switch (item) {
        case 1: self->_report(); break;
        case QORPreviewProFooterView::FavourToggled: self->_changeFollowStatus(); break;
        case QORPreviewProFooterView::Author: self->_checkPhotographer(); break;
        case QORPreviewProFooterView::FirstTopWork:
        case QORPreviewProFooterView::SecondTopWork:
        case QORPreviewProFooterView::ThirdTopWork: {
            // For example, SecondTopWork gives index 1. A slot beyond the works shown does
            // nothing.
            const int index = item - QORPreviewProFooterView::FirstTopWork;
            if (index < works.size())
                self->_pushToProPreviewWithDataDict(works.at(index).toMap());
            break;
        }
        default: break;
        }
    });
    footer->setCheckAllPraseUser([self](qreal) {
        if (!self)
            return;
        LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WorkPreviewFavourers),
                                             QVariantMap{{QStringLiteral("wid"), self->m_pid}});
        // The table has already grown with its footer; the size is kept for the return from a pushed screen.
        self->m_tableViewContentSize = self->m_tableView->contentSize();
    });
    m_tableView->setTableFooterView(footer);
}

void QORProPreviewController::_requestAll_work_count()
{
    QPointer<QORProPreviewController> self(this);
    QORHTTPSessionManager::defaultManager()->allWorkCountWithUserID(
        integerOrZeroOf(m_dataDict.value(QStringLiteral("user_id"))),
        [self](const QJsonValue &value) {
            if (!self)
                return;
            const QJsonObject reply = value.toObject();
            if (!isSuccess(reply)) {
                toast(messageOf(reply));
                return;
            }
            if (QORPreviewProFooterView *footer = self->tableFooterView())
                footer->setAllWorkCount(integerOrZeroOf(reply.value(QStringLiteral("datas")).toVariant()));
        },
        {});
}

void QORProPreviewController::_requestUserPraiseList()
{
    // toLongLong gives 0 for a non-numeric id, so such a pid and any id below 1 skip the request.
    if (m_pid.toLongLong() < 1)
        return;
    QPointer<QORProPreviewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestWorkUserPraiseList(
        m_pid,
        [self](const QJsonValue &value) {
            if (!self)
                return;
            const QJsonObject reply = value.toObject();
            if (!isSuccess(reply))
                return;
            if (QORPreviewProFooterView *footer = self->tableFooterView())
                footer->setPraseUserList(reply.value(QStringLiteral("datas")).toArray().toVariantList());
        },
        {});
}

void QORProPreviewController::_customFloatFooterView()
{
    // The bar is made once per screen: later loads, such as after editing, keep the bar and the
    // data dict it was given first.
    if (m_footerView)
        return;
    m_footerView = new LVWorkPreFooterView;
    m_footerView->setIsVerify(m_isVerify);
    m_footerView->setDataDict(m_dataDict);
    QPointer<QORProPreviewController> self(this);
    m_footerView->setDidClickItem([self](int item) {
        if (!self)
            return;
        switch (item) {
        case LVWorkPreFooterView::Statistics: self->_statistics(); break;
        case LVWorkPreFooterView::Play: self->_playing(); break;
        case LVWorkPreFooterView::Author: self->_checkPhotographer(); break;
        default: break;
        }
    });
    m_footerView->setParent(view());
    m_footerView->raise();
    m_footerView->show();
    // The bar starts shown, so the table gets its bottom inset at once.
    keepContentClearOfTheBar(m_tableView, m_footerView);
}

// --- The table -------------------------------------------------------------------------------------------------

int QORProPreviewController::numberOfSectionsInTableView(TableView *)
{
    // No sections until the cover entry exists; after that there is one per photo plus one for the
    // text.
    return m_imgArray.isEmpty() ? 0 : int(m_imgArray.size()) + 1;
}

int QORProPreviewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

qreal QORProPreviewController::heightForHeaderInSection(TableView *, int)
{
    return 0;
}

qreal QORProPreviewController::heightForFooterInSection(TableView *, int)
{
    return 0;
}

qreal QORProPreviewController::_cellHeightWithCGValue(int index) const
{
    // An index without a size yields an invalid QSizeF, whose negative width leads to
    // unknownPhotoHeight.
    const QSizeF size = index >= 0 && index < m_cellSizeValueArray.size() ? m_cellSizeValueArray.at(index) : QSizeF();
    return cellHeightWithSize(size, Screen::width());
}

qreal QORProPreviewController::heightForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    if (indexPath.section == 0)
        return Screen::width() * coverHeightRatio;
    if (indexPath.section == 1)
        return QORPreviewProTextCell::heightForDescription(textCellDictionary().value(QStringLiteral("content")).toString(),
                                                           Screen::width());
    // Section s ≥ 2 shows photo s − 1, and its size sits at the same index as the photo.
    return _cellHeightWithCGValue(indexPath.section - 1);
}

QVariantMap QORProPreviewController::textCellDictionary() const
{
    // The text cell always gets every key: a missing or blank value is replaced by the fallback
    // next to it.
    const QVariantMap author = m_dataDict.value(QStringLiteral("author")).toMap();
    return {
        {QStringLiteral("title"), valueOr(m_dataDict, QStringLiteral("title"), title())},
        {QStringLiteral("user_name"), valueOr(author, QStringLiteral("user_name"), QStringLiteral(" "))},
        {QStringLiteral("createdAt"), valueOr(m_dataDict, QStringLiteral("createdAt"), QStringLiteral("2016-06-27T"))},
        {QStringLiteral("content"),
         valueOr(m_content, QStringLiteral("content"), QORPreviewProTextCell::placeholderDescription())},
        {QStringLiteral("avatar_url"), valueOr(author, QStringLiteral("avatar_url"), QStringLiteral(" "))},
        {QStringLiteral("view_auth"), valueOr(m_dataDict, QStringLiteral("view_auth"), QStringLiteral("1"))},
    };
}

TableViewCell *QORProPreviewController::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    if (indexPath.section == 1) {
        // Text and photo cells are reused under separate identifiers, so a reused cell is always
        // of the expected class.
        auto *cell = qobject_cast<QORPreviewProTextCell *>(tableView->dequeueReusableCell(kTextCellIdentifier));
        if (!cell)
            cell = new QORPreviewProTextCell(kTextCellIdentifier);
        _configCell(cell, 1);
        cell->contentView()->setAutoFillBackground(true);
        return cell;
    }
    auto *cell = qobject_cast<QORPreviewProCell *>(tableView->dequeueReusableCell(kImageCellIdentifier));
    if (!cell)
        cell = new QORPreviewProCell(kImageCellIdentifier);
    // Hidden first because cells are reused: only the cover row may show the lock.
    cell->viewAuthLabel()->hide();
    const int index = indexPath.section == 0 ? 0 : indexPath.section - 1;
    if (indexPath.section == 0) {
        cell->viewAuthLabel()->setText(Fonts::glyph(kLockGlyph));
        // The lock shows only when view_auth is present and its integer part is 0.
        cell->viewAuthLabel()->setVisible(
            IsEmpty::isNonEmpty(m_dataDict.value(QStringLiteral("view_auth")))
            && integerPartOf(m_dataDict.value(QStringLiteral("view_auth"))) == 0);
    }
    // The cell is sized before it is configured, so the photo is laid out at the row's height.
    cell->resize(tableView->width(), qRound(_cellHeightWithCGValue(index)));
    _configCell(cell, index);
    return cell;
}

void QORProPreviewController::_configCell(TableViewCell *cell, int index)
{
    if (auto *text = qobject_cast<QORPreviewProTextCell *>(cell)) {
        text->setDataDict(textCellDictionary());
        QPointer<QORProPreviewController> self(this);
        text->setDidClickedUserName([self] {
            if (self)
                self->_checkPhotographer();
        });
        return;
    }
    auto *image = qobject_cast<QORPreviewProCell *>(cell);
    // A photo index outside m_imgArray leaves the cell as it was.
    if (!image || index < 0 || index >= m_imgArray.size())
        return;
    const QString url = m_imgArray.at(index).toMap().value(QStringLiteral("url")).toString();
    ImageLoader::shared().setImage(image->postImageView(), url);
    if (index == 0) {
        // The share thumbnail is fetched ahead, so that sharing needs no download.
        if (!m_getWechatShareImage) {
            // The hidden view is created once, in the controller's view, and is reused on later
            // reloads.
            m_getWechatShareImage = new ImageView(view());
            m_getWechatShareImage->hide();
        }
        ImageLoader::shared().setImage(m_getWechatShareImage, shareThumbnailUrl(url));
    }
}

void QORProPreviewController::scrollViewDidScroll(ScrollView *scrollView)
{
    if (scrollView != m_tableView || !m_footerView)
        return;
    // Dragging content down shows the bar, dragging it up hides it, and no movement leaves it as
    // it is. The inset follows each change.
    const qreal dy = m_tableView->panTranslation().y();
    if (dy > 0)
        m_footerView->show();
    else if (dy < 0)
        m_footerView->hide();
    keepContentClearOfTheBar(m_tableView, m_footerView);
}

// --- Reload after editing --------------------------------------------------------------------------------------

void QORProPreviewController::_modifyWorkSuccess()
{
    // The footer is removed and the table emptied before the new request, so nothing from the old
    // work shows while loading.
    m_dataDict.clear();
    m_cellSizeValueArray.clear();
    m_imgArray.clear();
    m_content.clear();
    if (m_tableView) {
        m_tableView->setTableFooterView(nullptr);
        m_tableView->reloadData();
    }
    // Cleared so that viewDidAppear does not restore the old grid's height to the new content.
    m_tableViewContentSize = QSizeF();
    _loadData();
}
