// The order actions of the details page: what the bar's buttons, the remark box and the share cover do. Each action
// is announced (actionRequested) and then carried out: it asks where a mistake would be hard to undo, sends one
// request, and on success reloads the page and makes the opener reload; some leave the page or tell the customer.
#include "orders/LVOrderDetailsViewController.h"

#include "frame/IsEmpty.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "orders/LVModeOfPaymentViewController.h"
#include "orders/LVOrderEditTableViewController.h"
#include "orders/LVOrderEditTextViewController.h"
#include "orders/LVOrderImageModel.h"
#include "orders/LVOrderReasonViewController.h"
#include "orders/LVOrderShare.h"
#include "orders/LVOrderTime.h"
#include "orders/LVPhotoAlbumCashbackViewController.h"
#include "platform/alert.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/labels.h"
#include "platform/modelmapper.h"
#include "platform/navigationcontroller.h"
#include "platform/numbers.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "works/authoring/SubVKTScanViewController.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QTimeZone>

namespace {

// 7200 seconds; used by isTwohours and by the delay before the finish-shoot button changes colour.
constexpr qint64 kTwoHours = 2 * 60 * 60;
// What the edit screen writes for a shoot without a time, beside the page's own text for it.
const QString kNoTimeTexts[] = {QStringLiteral("未填写时间"), QStringLiteral("上午 12:00")};

// True for a reply that says success; any other reply shows its message (or just ends the spinner).
bool accepted(const QJsonValue &reply)
{
    // On failure, an empty message only clears the spinner and a non-empty one replaces it with
    // the message. On success the HUD is left for the caller to change.
    if (LVReply::isSuccess(reply))
        return true;
    const QString message = LVReply::message(reply, QString());
    if (message.isEmpty())
        HUD::dismiss();
    else
        HUD::showInfo(message);
    return false;
}

void networkFailed()
{
    HUD::showInfo(QStringLiteral("网络不给力"));
}

AlertController *askAlert(const QString &title, const QString &message, const QString &confirm,
                          std::function<void()> action)
{
    // Cancel just closes the alert; the confirm action is styled destructive and runs action, and
    // a null action makes it only close.
    auto *alert = AlertController::alertController(title, message);
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel, nullptr);
    alert->addAction(confirm, AlertAction::Style::Destructive, [action](const AlertAction &) {
        if (action)
            action();
    });
    return alert;
}

QColor finishShootReadyColour()
{
    // The brand colour (246, 98, 72) at 0.95 alpha.
    return QColor::fromRgbF(246 / 255.0, 98 / 255.0, 72 / 255.0, 0.95);
}

} // namespace

QList<QVariantMap> LVOrderDetailsViewController::buttonSelectedArray()
{
    // Built once per page. Each entry maps "name" to the title and the title to its handler, e.g.
    // {"name": "拒绝", "拒绝": "clickRejectButton:"}.
    if (m_buttonSelectedArray.isEmpty()) {
        static const std::pair<const char *, const char *> actions[] = {
            {"拒绝", "clickRejectButton:"},     {"确认", "clickEnableButton:"},
            {"关闭订单", "clickCancelOrderButton:"}, {"完成拍摄", "clickFinishShootButton:"},
            {"分享", "clickShareButton:"},      {"跳过", "clickSkipButton:"},
            {"完成订单", "clickCompleteButton:"}, {"扫一扫", "clickScanButton:"},
            {"提醒客户", "clickRemindButton:"},  {"印刷相册", "clickPrintAlbumButton:"},
        };
        for (const auto &[title, handler] : actions) {
            const QString name = QString::fromUtf8(title);
            m_buttonSelectedArray.append(
                QVariantMap{{QStringLiteral("name"), name}, {name, QString::fromLatin1(handler)}});
        }
    }
    return m_buttonSelectedArray;
}

bool LVOrderDetailsViewController::performHandler(const QString &handler, QObject *sender)
{
    QString method = handler;
    // "clickRejectButton:" becomes "clickRejectButton", which is then looked up as
    // "clickRejectButton(QObject*)".
    if (method.endsWith(QLatin1Char(':')))
        method.chop(1);
    if (method.isEmpty())
        return false;
    const QByteArray signature = method.toLatin1() + "(QObject*)";
    // Only a method known to the meta-object with exactly one QObject* argument is found; any
    // other name returns false without calling anything.
    if (metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    return QMetaObject::invokeMethod(this, method.toLatin1().constData(), Qt::DirectConnection,
                                     Q_ARG(QObject *, sender));
}

void LVOrderDetailsViewController::callOpener()
{
    // Does nothing when no opener has set the callback.
    if (enableOrderOpration)
        enableOrderOpration();
}

void LVOrderDetailsViewController::simpleAction(const QString &success,
                                                const std::function<void(SuccessHandler, FailedHandler)> &request,
                                                std::function<void()> after)
{
    // request receives the success and failure handlers. A rejected reply shows its message
    // through accepted, a failure shows the network text, and a page that is gone does nothing,
    // not even after.
    QPointer<LVOrderDetailsViewController> self(this);
    request(
        [self, success, after](const QJsonValue &reply) {
            if (!self || !accepted(reply))
                return;
            HUD::showInfo(success);
            self->refreshData();
            self->callOpener();
            if (after)
                after();
        },
        [](const HTTPError &) { networkFailed(); });
}

// --- Edit -----------------------------------------------------------------------------------------------------------

void LVOrderDetailsViewController::clickEditButton(QObject *sender)
{
    // Emitted first, even when the editor cannot be shown.
    emit actionRequested(QStringLiteral("clickEditButton:"), sender);
    NavigationController *navigation = navigationController();
    auto *editor = qobject_cast<LVOrderEditTableViewController *>(
        Storyboard::instantiate(QStringLiteral("OrderManagement"), QStringLiteral("EditOrder")));
    // Without a navigation stack, the instantiated editor is deleted and the tap does nothing
    // more.
    if (!navigation || !editor) {
        delete editor;
        return;
    }
    // The editor receives the items editable in the current state, the state, the current
    // information strings and the order ID as text.
    editor->editItemsArray = m_currentState.editableItems().toList();
    editor->setStateID(m_insideModel.state);
    editor->setEditInformationArray(m_orderInformationArray);
    editor->orderID = QString::number(m_insideModel.ID);
    QPointer<LVOrderDetailsViewController> self(this);
    editor->saveBlock = [self](const QStringList &saved) {
        if (self)
            self->showSavedInformation(saved);
    };
    navigation->pushViewController(editor, true);
    // The analytics event is recorded with the order's ID after the push.
    LVAnchorStatistics::anchorStatistics(QStringLiteral("22024"),
                                         QVariantMap{{QStringLiteral("orderID"), m_insideModel.ID}});
}

void LVOrderDetailsViewController::showSavedInformation(const QStringList &saved)
{
    // The list holds six strings in a fixed order: date, time, location, set, price, deposit. A
    // shorter list is ignored entirely and not even stored.
    if (saved.size() < 6)
        return;
    if (m_orderInformationView) {
        LVOrderInformationView *box = m_orderInformationView;
        auto grey = [](QLabel *label) {
            Labels::setTextColour(label, QColor::fromRgbF(0.549f, 0.549f, 0.549f));
        };
        box->dateLabel()->setText(saved.at(0));
        // The time label turns grey only for a time other than kNoTimeTexts[1], and the location
        // label only for a place other than "待定"; otherwise each keeps its current colour.
        if (saved.at(1) != kNoTimeTexts[1])
            grey(box->timeLabel());
        box->timeLabel()->setText(saved.at(1));
        if (saved.at(2) != QStringLiteral("待定"))
            grey(box->locationLabel());
        box->locationLabel()->setText(saved.at(2));
        box->packageLabel()->setText(saved.at(3));
        box->priceLabel()->setText(saved.at(4));
        box->earnestMoneyLabel()->setText(saved.at(5));
    }
    // Kept so the next edit starts from these strings.
    m_orderInformationArray = saved;
    // The state before the reload decides: an order awaiting confirmation goes on to be confirmed. The confirm
    // checks the labels just set, so it runs before the reload rebuilds the boxes.
    const qint64 state = m_insideModel.state;
    QPointer<LVOrderDetailsViewController> self(this);
    callOpener();
    // The opener's reload may take this page away, so the page is checked again before going on.
    if (!self)
        return;
    if (state == 3001)
        clickEnableButton(nullptr);
    if (self)
        refreshData();
}

// --- Remark --------------------------------------------------------------------------------------------------------

void LVOrderDetailsViewController::clickEditRemark(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickEditRemark:"), sender);
    NavigationController *navigation = navigationController();
    if (!navigation || !m_orderInformationView)
        return;
    // Guarded because the editor's callback may run after a reload has rebuilt the information
    // box; setting and restoring the text then do nothing.
    QPointer<QLabel> remark(m_orderInformationView->remarkLabel());
    auto *editor = new LVOrderEditTextViewController;
    editor->isShowTip = true;
    editor->setTitle(QStringLiteral("编辑备注"));
    // The current remark becomes the placeholder only when IsEmpty judges it non-empty.
    editor->setPlaceHolder(IsEmpty::isNonEmpty(remark->text()) ? remark->text() : QString());
    QPointer<LVOrderDetailsViewController> self(this);
    editor->setText = [self, remark](const QString &text) {
        if (!self)
            return;
        // The new text shows at once; previous is what a rejected or failed request puts back.
        const QString previous = remark ? remark->text() : QString();
        if (remark)
            remark->setText(text);
        // A remark the server did not take is not shown as if it had.
        auto restore = [remark, previous] {
            if (remark)
                remark->setText(previous);
        };
        // The remark request sends m_orderID, not the numeric ID of m_insideModel.
        QORHTTPSessionManager::defaultManager()->modifyRemarkWithOrderID(
            QJsonValue(self->m_orderID), QJsonValue(text),
            [restore](const QJsonValue &reply) {
                if (accepted(reply))
                    HUD::showInfo(QStringLiteral("修改成功"));
                else
                    restore();
            },
            [restore](const HTTPError &) {
                networkFailed();
                restore();
            });
    };
    navigation->pushViewController(editor, true);
}

// --- Reject, confirm, close ----------------------------------------------------------------------------------------

void LVOrderDetailsViewController::afterCommit()
{
    QPointer<LVOrderDetailsViewController> self(this);
    // Going back may delete the page, so the opener call and the share run only if it survives.
    clickBackButton(nullptr);
    if (!self)
        return;
    callOpener();
    shareToWechatSession();
}

void LVOrderDetailsViewController::clickRejectButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickRejectButton:"), sender);
    auto *screen = qobject_cast<LVOrderRejectViewController *>(
        Storyboard::instantiate(QStringLiteral("OrderManagement"), QStringLiteral("Reject")));
    if (!screen)
        return;
    // The reject screen gets the numeric order ID, and its commit leads to afterCommit.
    screen->orderID = m_insideModel.ID;
    QPointer<LVOrderDetailsViewController> self(this);
    screen->commitBlock = [self] {
        if (self)
            self->afterCommit();
    };
    presentViewController(screen, true);
}

void LVOrderDetailsViewController::clickEnableButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickEnableButton:"), sender);
    if (m_orderInformationView) {
        const QString time = m_orderInformationView->timeLabel()->text();
        // Either no-time text blocks the confirm with "未填写拍摄时间"; without an information box both
        // checks are skipped.
        if (std::find(std::begin(kNoTimeTexts), std::end(kNoTimeTexts), time) != std::end(kNoTimeTexts)) {
            HUD::showInfo(QStringLiteral("未填写拍摄时间"));
            return;
        }
        if (m_orderInformationView->locationLabel()->text() == QStringLiteral("未填写地点")) {
            HUD::showInfo(QStringLiteral("未填写拍摄地点"));
            return;
        }
    }
    QPointer<LVOrderDetailsViewController> self(this);
    presentViewController(
        askAlert(QStringLiteral("确认提示"), QStringLiteral("请在提交前与客户沟通协商，是否确认订单？"),
                 QStringLiteral("确认并分享"),
                 [self] {
                     if (!self)
                         return;
                     // The spinner is cleared by accepted on a rejected reply and by HUD::dismiss
                     // on success, but a failed request only shows the network text.
                     HUD::lv_show();
                     QORHTTPSessionManager::defaultManager()->v3_confirmOrderWhenOrderStateIsWaitForConfirmationWithOrderId(
                         QJsonValue(QString::number(self->m_insideModel.ID)),
                         [self](const QJsonValue &reply) {
                             if (!self || !accepted(reply))
                                 return;
                             HUD::dismiss();
                             self->callOpener();
                             // The confirm does not reload on its own; shareToWechatSession
                             // reloads and tells the opener.
                             self->shareToWechatSession();
                         },
                         [](const HTTPError &) { networkFailed(); });
                 }),
        true);
}

void LVOrderDetailsViewController::presentCancelScreen()
{
    auto *screen = qobject_cast<LVOrderCancelViewController *>(
        Storyboard::instantiate(QStringLiteral("OrderManagement"), QStringLiteral("Cancel")));
    if (!screen)
        return;
    // The cancel screen gets the ID and the current state, and its commit leads to afterCommit.
    screen->orderID = m_insideModel.ID;
    screen->state = m_insideModel.state;
    QPointer<LVOrderDetailsViewController> self(this);
    screen->commitBlock = [self] {
        if (self)
            self->afterCommit();
    };
    presentViewController(screen, true);
}

void LVOrderDetailsViewController::clickCancelOrderButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickCancelOrderButton:"), sender);
    QPointer<LVOrderDetailsViewController> self(this);
    // An unbound order is closed by a request right after the alert, with no cancel screen; on
    // success the opener reloads before the page goes back.
    if (m_insideModel.state == LVOrderShare::unboundState) {
        presentViewController(
            askAlert(QStringLiteral("提示"), QStringLiteral("客户尚未确认订单关闭后客户将无法访问该订单，您是否关闭？"),
                     QStringLiteral("确定"),
                     [self] {
                         if (!self)
                             return;
                         HUD::lv_show();
                         QORHTTPSessionManager::defaultManager()->cancelOrderWhenOrderStateIsWaitForBandingWithOrderId(
                             QJsonValue(self->m_orderID),
                             [self](const QJsonValue &reply) {
                                 if (!self || !accepted(reply))
                                     return;
                                 HUD::showInfo(QStringLiteral("订单已关闭"));
                                 self->callOpener();
                                 self->clickBackButton(nullptr);
                             },
                             [](const HTTPError &) { networkFailed(); });
                     }),
            true);
        return;
    }
    // For state 3003 the alert warns that closing refunds the customer in full, and confirming
    // leads to the cancel screen; every other state opens the cancel screen directly.
    if (m_insideModel.state == 3003) {
        presentViewController(askAlert(QStringLiteral("提示"),
                                       QStringLiteral("客户已支付，摄影师关闭订单将全额退款给客户\n您确定关闭订单吗？"),
                                       QStringLiteral("确定"),
                                       [self] {
                                           if (self)
                                               self->presentCancelScreen();
                                       }),
                              true);
        return;
    }
    presentCancelScreen();
}

// --- Finishing the shoot -------------------------------------------------------------------------------------------

bool LVOrderDetailsViewController::isTwohours(const QDateTime &now, const QDateTime &shootTime)
{
    // The seconds from now to the shoot, clamped at 0, so a shoot already passed counts as within
    // two hours. A shoot 1 hour ahead gives 3600 (true); one 3 hours ahead gives 10800 (false).
    const qint64 before = qMax<qint64>(0, now.secsTo(shootTime));
    return before <= kTwoHours;
}

void LVOrderDetailsViewController::takeServerTime(const QJsonValue &reply)
{
    if (!LVReply::isSuccess(reply))
        return;
    // datas is read as milliseconds and divided by 1000, dropping the sub-second part; a missing
    // or non-positive value leaves today as it was.
    const qint64 ms = wholeNumberOf(reply[QStringLiteral("datas")]).value_or(0);
    if (ms > 0)
        today = QDateTime::fromSecsSinceEpoch(ms / 1000, Qt::UTC);
}

void LVOrderDetailsViewController::clickFinishShootButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickFinishShootButton:"), sender);
    // The spinner stays until the server time answers; finishShoot then decides with today,
    // whether or not it was updated.
    HUD::lv_show();
    requestServerNowTime();
}

void LVOrderDetailsViewController::requestServerNowTime()
{
    QPointer<LVOrderDetailsViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestGetServerTodayTimeSucccessHandler(
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            self->takeServerTime(reply);
            HUD::dismiss();
            // The check runs on today, which the reply may have just set.
            self->finishShoot(self->today);
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            // The last time the page knows decides.
            HUD::dismiss();
            self->finishShoot(self->today);
        });
}

void LVOrderDetailsViewController::sendFinishShoot(std::function<void()> done)
{
    // done runs only on an accepted reply, before the reload. On a rejected reply accepted shows
    // the message and any payment card stays up.
    HUD::lv_show();
    QPointer<LVOrderDetailsViewController> self(this);
    QORHTTPSessionManager::defaultManager()->v3_finishShootingWhenOrderStateIsWaitForShotWithOrderId(
        QJsonValue(m_orderID),
        [self, done](const QJsonValue &reply) {
            if (!self || !accepted(reply))
                return;
            done();
            self->refreshData();
            self->callOpener();
        },
        [](const HTTPError &) { networkFailed(); });
}

void LVOrderDetailsViewController::finishShoot(const QDateTime &now)
{
    const QDateTime shoot = LVOrderTime::parse(m_insideModel.execute_time);
    // Reached when the shoot time does not parse, has passed, or is at most two hours away: at
    // 10:00 a shoot at 11:30 (5400 s) may be finished, one at 13:00 (10800 s) may not.
    const bool reached = !shoot.isValid() || now.toSecsSinceEpoch() >= shoot.toSecsSinceEpoch() || isTwohours(now, shoot);
    if (!reached) {
        auto *alert = AlertController::alertController(
            QStringLiteral("提示"), QStringLiteral("未到预定的拍摄时间，您不可点击完成拍摄！您可在预定拍摄时间前2小时进行拍摄完成确认，"
                                                 "并选择尾款支付方式"));
        alert->addAction(QStringLiteral("知道了"), AlertAction::Style::Cancel, nullptr);
        presentViewController(alert, true);
        return;
    }
    QPointer<LVOrderDetailsViewController> self(this);
    // The payment card appears only when price and deposit differ and schedule_order_state is not
    // "2"; otherwise a plain confirm is shown.
    if (m_insideModel.price != m_insideModel.deposit && m_insideModel.schedule_order_state != QStringLiteral("2")) {
        AppWindow *window = AppWindow::keyWindow();
        ViewController *root = window ? window->rootViewController() : nullptr;
        // Without a key window or root controller nothing is shown, and the spinner has already
        // been dismissed.
        if (!root)
            return;
        auto *card = new LVModeOfPaymentViewController;
        QPointer<LVModeOfPaymentViewController> guard(card);
        // The chosen pay type is ignored here. The guard lets a successful request dismiss the
        // card only if the card still exists.
        card->doneBlock = [self, guard](unsigned) {
            if (self)
                self->sendFinishShoot([guard] {
                    HUD::showInfo(QStringLiteral("已完成拍摄，请尽快上传照片"));
                    if (guard)
                        guard->dismissFromSuperView();
                });
        };
        card->showToSuperViewController(root);
        // The card is this order's: it goes with this page, whatever takes the page away, and covers what lies under.
        LVGlobalHelper::coverWithScreen(card->view(), this);
        return;
    }
    presentViewController(askAlert(QStringLiteral("提示"), QStringLiteral("完成拍摄后请尽快上传照片\n您是否确认完成？"),
                                   QStringLiteral("确定"),
                                   [self] {
                                       if (self)
                                           self->sendFinishShoot([] { HUD::showInfo(QStringLiteral("已完成拍摄")); });
                                   }),
                          true);
}

void LVOrderDetailsViewController::requestNetworkTime()
{
    // The server time is taken first; the colour change is scheduled either way, after a failure
    // with the time the page already had.
    emit actionRequested(QStringLiteral("requestNetworkTime"), nullptr);
    QPointer<LVOrderDetailsViewController> self(this);
    auto colour = [self] {
        if (self)
            self->changeFinishShootButton(finishShootReadyColour());
    };
    QORHTTPSessionManager::defaultManager()->requestGetServerTodayTimeSucccessHandler(
        [self, colour](const QJsonValue &reply) {
            if (self)
                self->takeServerTime(reply);
            colour();
        },
        [colour](const HTTPError &) { colour(); });
}

void LVOrderDetailsViewController::changeFinishShootButton(const QColor &colour)
{
    const QDateTime shoot = LVOrderTime::parse(m_insideModel.execute_time);
    // The delay is the time until two hours before the shoot: a shoot 5 hours ahead gives 18000 -
    // 7200 = 10800 s, so the colour changes after 3 hours. A shoot within two hours, already
    // passed, or without a valid time gives 0, so it changes at once.
    const qint64 before = shoot.isValid() ? qMax<qint64>(0, today.secsTo(shoot)) : 0;
    const qint64 delay = qMax<qint64>(0, before - kTwoHours);
    // One pending change: a rebuilt bar starts over with its own button.
    if (m_finishShootTimer)
        Clock::cancel(m_finishShootTimer);
    QPointer<LVOrderDetailsViewController> self(this);
    // The delay is passed in milliseconds; clearing the stored timer when it fires keeps a later
    // cancel from aiming at a spent timer.
    m_finishShootTimer = Clock::schedule(delay * 1000, this, [self, colour] {
        if (!self)
            return;
        self->m_finishShootTimer = 0;
        // The bar may have lost its finish-shoot button by the time the timer fires.
        if (self->m_finishShootButton)
            self->m_finishShootButton->setBackgroundColor(colour);
    });
}

// --- Skip, complete, scan ------------------------------------------------------------------------------------------

void LVOrderDetailsViewController::clickSkipButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickSkipButton:"), sender);
    QPointer<LVOrderDetailsViewController> self(this);
    presentViewController(
        askAlert(QStringLiteral("提示"), QStringLiteral("跳过选片，将直接进入上传精修片步骤，请跟客户沟通后再点击确定按钮"),
                 QStringLiteral("确定"),
                 [self] {
                     if (!self)
                         return;
                     // The spinner is replaced by the success text or by accepted's handling on a
                     // rejected reply.
                     HUD::lv_show();
                     // The ID is copied so the request lambda does not reach into the page.
                     const QString id = self->m_orderID;
                     self->simpleAction(QStringLiteral("已跳过选片，请尽快上传精修片"),
                                        [id](SuccessHandler ok, FailedHandler failed) {
                                            QORHTTPSessionManager::defaultManager()->requestSkipUploadOrigin(
                                                QJsonValue(id), ok, failed);
                                        });
                 }),
        true);
}

void LVOrderDetailsViewController::clickCompleteButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickCompleteButton:"), sender);
    QPointer<LVOrderDetailsViewController> self(this);
    // Held so that, once the order is completed, the print-album check can disable the same button
    // during its request.
    QPointer<QObject> button(sender);
    presentViewController(
        askAlert(QStringLiteral("提示"),
                 QStringLiteral("您是否已将拍摄的原片精修片或者其他实体产品交付客户\n如果是请点击确定按钮完成订单"),
                 QStringLiteral("确定"),
                 [self, button] {
                     if (!self)
                         return;
                     const QString id = self->m_orderID;
                     self->simpleAction(
                         QStringLiteral("订单已完成"),
                         [id](SuccessHandler ok, FailedHandler failed) {
                             QORHTTPSessionManager::defaultManager()->requestFinishOrder(QJsonValue(id), ok, failed);
                         },
                         [self, button] {
                             // A completed order may be offered a printed album at once.
                             if (self)
                                 self->clickPrintAlbumButton(button);
                         });
                 }),
        true);
}

void LVOrderDetailsViewController::clickScanButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickScanButton:"), sender);
    // The tapped button is disabled during the request so it cannot start a second one; both
    // handlers enable it again, even when the page is gone.
    QPointer<QAbstractButton> button(qobject_cast<QAbstractButton *>(sender));
    HUD::show();
    if (button)
        button->setEnabled(false);
    QPointer<LVOrderDetailsViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestOrderDeatilsWithOrderId(
        QJsonValue(QString::number(m_insideModel.ID)),
        [self, button](const QJsonValue &reply) {
            HUD::dismiss();
            if (button)
                button->setEnabled(true);
            if (!self || !accepted(reply))
                return;
            const QJsonArray list = reply[QStringLiteral("datas")].toArray();
            const QJsonValue state = list.isEmpty() ? QJsonValue() : list.first()[QStringLiteral("state")];
            // The state may arrive as text or as a number; an empty list or a value that yields no
            // integer gives -1, which never matches, so the changed-state alert is shown.
            const qint64 now =
                state.isString() ? state.toString().toLongLong() : integerPart(state.toDouble(-1)).value_or(-1);
            NavigationController *navigation = self->navigationController();
            if (now != self->m_insideModel.state) {
                auto *alert = AlertController::alertController(
                    QStringLiteral("订单状态改变"),
                    QStringLiteral("因客户操作，当前订单状态已发生改变，请返回列表页刷新订单状态！"));
                QPointer<NavigationController> stack(navigation);
                alert->addAction(QStringLiteral("确定"), AlertAction::Style::Default, [self, stack](const AlertAction &) {
                    // The opener is copied before the pop, since the pop may delete this page.
                    std::function<void()> opener = self ? self->enableOrderOpration : nullptr;
                    if (stack)
                        stack->popViewController(true);
                    if (opener)
                        opener();
                });
                self->presentViewController(alert, true);
                return;
            }
            if (!navigation)
                return;
            const LVOrderManagementModel &order = self->m_insideModel;
            auto *scanner = new SubVKTScanViewController;
            scanner->setStyle(SubVKTScanViewController::scanStyle());
            scanner->isQQSimulator = true;
            scanner->setOpenInterestRect(true);
            scanner->emitEvent = QStringLiteral("uploadOrderImg");
            scanner->setType(QStringLiteral("uploadOrderImg"));
            // The scanner gets the session token and the order's state, user ID and order ID, all
            // as text.
            scanner->setLogin_token(LVUserSession::userInforDict().value(QStringLiteral("token")).toString());
            scanner->setOrder_state(QString::number(order.state));
            scanner->setUser_id(QString::number(order.user_id));
            scanner->setOrder_id(QString::number(order.ID));
            // The navigation bar is hidden without animation before the scanner is pushed.
            navigation->setNavigationBarHidden(true, false);
            navigation->pushViewController(scanner, true);
        },
        [button](const HTTPError &) {
            networkFailed();
            if (button)
                button->setEnabled(true);
        });
}

// --- Telling the customer ------------------------------------------------------------------------------------------

void LVOrderDetailsViewController::clickShareButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickShareButton:"), sender);
    shareToWechatSession();
}

void LVOrderDetailsViewController::shareToWechatSession()
{
    // The texts are those of the order as the page holds it now, before the reload below has answered.
    const LVOrderManagementModel order = m_insideModel;
    // Every share reloads the page and makes the opener reload, including the shares after a
    // confirm and after a commit.
    refreshData();
    callOpener();
    const QString link = LVOrderShare::orderLink(order.state, m_orderID);
    // When no cover was downloaded, the bundled logo image is shared instead.
    const QImage image = m_shareImage.isNull() ? Image::named(QStringLiteral("logo")).toImage() : m_shareImage;
    const QString photographer = LVUserSession::userInforDict().value(QStringLiteral("user_name")).toString();
    // A page already taken off its stack still shares, over whatever shows now.
    ViewController *from = this;
    // If the view is not loaded or is not inside an AppWindow, the share is presented from the key
    // window's root controller.
    if (!isViewLoaded() || !qobject_cast<AppWindow *>(view()->window()))
        from = AppWindow::keyWindow() ? AppWindow::keyWindow()->rootViewController() : nullptr;
    LVOrderShare::post(LVOrderShare::orderMessage(order, photographer), link, image, from);
}

void LVOrderDetailsViewController::requestShareImage()
{
    emit actionRequested(QStringLiteral("requestShareImage"), nullptr);
    // The cover download ends in a share only for an unbound order, with m_popViewControllerCount
    // nonzero, that has not yet shared.
    auto sharesItself = [](const LVOrderDetailsViewController *page) {
        return page->m_insideModel.state == LVOrderShare::unboundState && page->m_popViewControllerCount != 0
            && !page->m_isShare;
    };
    if (sharesItself(this))
        HUD::showWithStatus(QStringLiteral("正在准备分享"));
    QPointer<LVOrderDetailsViewController> self(this);
    // The cover address is the photographer's avatar URL with "-WechatShareCover" appended.
    const QString cover = m_insideModel.photographerAvatar_url + QStringLiteral("-WechatShareCover");
    ImageLoader::shared().download(
        cover,
        [self, sharesItself](const ImageLoadResult &result) {
            if (!self)
                return;
            // A failed download keeps whatever image the page had before, or none, in which case
            // the logo is used.
            if (result.ok())
                self->m_shareImage = result.image;
            if (!sharesItself(self))
                return;
            // Once: the reloads that follow do not share again.
            self->m_isShare = true;
            HUD::dismiss();
            self->shareToWechatSession();
        },
        this);
}

void LVOrderDetailsViewController::clickRemindButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickRemindButton:"), sender);
    const QString link = LVOrderShare::orderLink(m_insideModel.state, m_orderID);
    HUD::lv_show();
    QPointer<LVOrderDetailsViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestDwzURL(
        link,
        [self](const QJsonValue &reply) {
            if (!self || !accepted(reply))
                return;
            // A reply without datas.short_url yields an empty link in both the clipboard text and
            // the hint.
            const QString shortLink = reply[QStringLiteral("datas")][QStringLiteral("short_url")].toString();
            QGuiApplication::clipboard()->setText(LVOrderShare::reminderText(self->m_insideModel, shortLink));
            HUD::showInfo(QStringLiteral("客户可登陆%1访问订单，已将提示信息复制到剪贴板，您可以直接粘贴在微信中发送给客户。")
                              .arg(shortLink));
        },
        [](const HTTPError &) { networkFailed(); });
}

void LVOrderDetailsViewController::clickPrintAlbumButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickPrintAlbumButton:"), sender);
    requestOrderDecoratedImageCount(sender);
}

void LVOrderDetailsViewController::requestOrderDecoratedImageCount(QObject *sender)
{
    QPointer<QAbstractButton> button(qobject_cast<QAbstractButton *>(sender));
    HUD::show();
    if (button)
        button->setEnabled(false);
    QPointer<LVOrderDetailsViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestGetOrderDecoratedImageListWithOrderID(
        m_orderID.toLongLong(),
        [self, button](const QJsonValue &reply) {
            if (button)
                button->setEnabled(true);
            // A non-success reply shows a fixed error text rather than the server's message, even
            // when the page is already gone.
            if (!LVReply::isSuccess(reply)) {
                HUD::showInfo(QStringLiteral("网络请求出错，请稍后再试"));
                return;
            }
            const QList<LVOrderImageModel> rows = ModelMapper::mapList<LVOrderImageModel>(reply[QStringLiteral("datas")]);
            HUD::dismiss();
            if (!self)
                return;
            // More than 19 retouched images, that is at least 20, opens the album offer; fewer
            // shows the alert that fewer than 20 cannot be printed.
            if (rows.size() > 19) {
                self->pushToPhotoAlbumVC();
                return;
            }
            auto *alert = AlertController::alertController(
                QStringLiteral("提示"), QStringLiteral("抱歉，精修片不足20张，暂时无法提供印刷相册服务哟~"));
            alert->addAction(QStringLiteral("知道了"), AlertAction::Style::Default, nullptr);
            self->presentViewController(alert, true);
        },
        [button](const HTTPError &) {
            networkFailed();
            if (button)
                button->setEnabled(true);
        });
}

void LVOrderDetailsViewController::pushToPhotoAlbumVC()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // The offer page gets its title and the order ID as text, and is pushed onto this page's
    // stack.
    auto *offer = new LVPhotoAlbumCashbackViewController;
    offer->setTitle(QStringLiteral("分享印刷链接"));
    offer->orderID = m_orderID;
    navigation->pushViewController(offer, true);
}
