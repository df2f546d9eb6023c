// What the order details page's actions do, driven through the page as a photographer would: finishing the shoot by
// the server's clock (with the payment card for an open balance), confirming, closing and the reason screens,
// sharing with the customer, the reminder on the pasteboard, the printed-album check and offer, scanning, the remark
// and its editor.
#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "orders/LVCustomerInformationPopView.h"
#include "orders/LVModeOfPaymentViewController.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderEditTextViewController.h"
#include "orders/LVOrderInformationView.h"
#include "orders/LVOrderReasonViewController.h"
#include "orders/LVOrderShare.h"
#include "orders/LVOrderState.h"
#include "orders/LVPhotoAlbumCashbackViewController.h"
#include "platform/appconfig.h"
#include "platform/button.h"
#include "platform/clock.h"
#include "platform/hud.h"
#include "platform/inputmethod.h"
#include "platform/pagecontrol.h"
#include "platform/refreshcontrol.h"
#include "platform/scrollview.h"
#include "platform/share.h"
#include "platform/textfield.h"
#include "platform/textview.h"
#include "platform/viewtransform.h"
#include "platform/window.h"
#include "testapp.h"
#include "works/authoring/SubVKTScanViewController.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <algorithm>
#include <limits>

namespace {

// Details request. open() queues several identical replies for it, one for each load of the page.
const QString kDetails = QStringLiteral("api/p/user/order/details");
// Server clock request. Its success payload is a number of milliseconds since the epoch.
const QString kTime = QStringLiteral("lumvane/time");
const QString kFinishShoot = QStringLiteral("api/p/order/execute/finish/v3");

// The user name 林摄影 set here appears in share titles, share descriptions and reminder texts.
void signIn()
{
    LVUserSession::addUserWithInformation(
        {{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}, {"user_name", "林摄影"}});
}

// Converts to UTC and appends a fixed "+0000", so a time at 14:30 on +08:00 becomes
// "…T06:30:00.000+0000".
QString serverTimeText(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QStringLiteral("+0000");
}

// Base order record. Each key of `more` is inserted after the base, replacing the base value with
// the same key, so order(id, s, {{"price", 500}}) changes only the price.
QJsonObject order(qint64 id, qint64 state, const QJsonObject &more = {})
{
    QJsonObject o{{"id", id},
                  {"state", state},
                  {"user_id", 777},
                  {"extract_code", "K7Q2"},
                  {"execute_time", "2024-05-10T06:00:00.000+0000"},
                  {"execute_address", "西湖区龙井路 1 号"},
                  {"series_name", "森系婚纱"},
                  {"price", 6999},
                  {"deposit", 500},
                  {"schedule_order_state", "1"},
                  {"photographer", QJsonObject{{"user_name", "林摄影"}, {"avatar_url", ""}}},
                  {"customer", QJsonObject{{"name", "林晓"}, {"phone", "13571234560"}}}};
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// Eleven button switches, all off except the indices in `on`. As these tests use them, 1 and 2
// give 确认 and 拒绝, 3 关闭订单, 4 完成拍摄, 5 分享, 7 完成订单, 8 上传原片, 9 提醒客户 and 10 印刷相册.
QVariantList buttons(std::initializer_list<int> on)
{
    QVariantList list(11, false);
    for (int i : on)
        list[i] = true;
    return list;
}

// Replaces the bundled state table with a single entry keyed by the state's decimal text. The
// switches go into the last of the nine displayContent items, and cleanup() puts the bundled table
// back.
void useTable(qint64 state, const QVariantList &switches)
{
    const QVariantMap info{{"Display", true}, {"FoldStatus", false}, {"Address", false}};
    const QVariantMap entry{{"title", "订单"},
                            {"status", "进行中"},
                            {"displayContent", QVariantList{0, 0, QVariantMap{{"Display", false}, {"Status", 0}}, 0,
                                                            info, QVariantMap{{"Display", false}, {"Status", 0}},
                                                            false, false, switches}}};
    OrderStateTable::overrideBundleTable(QVariantMap{{QString::number(state), entry}});
}

// One opened details page. openerCalls counts how often the page called its enableOrderOpration
// callback.
struct Page
{
    TKNavigationController *navigation = nullptr;
    QPointer<LVOrderDetailsViewController> details;
    int openerCalls = 0;
};

// Loaded means the header exists and is not refreshing. A null controller counts as not loaded.
bool settled(LVOrderDetailsViewController *d)
{
    return d && d->header() && !d->header()->isRefreshing();
}

// The order list with the order's details over it. The page's reloads get the same order again.
std::unique_ptr<Page> open(TestApp &app, const QJsonObject &o, const QVariantList &switches, qint64 popCount = 0)
{
    // The table has to be in place before the page reads it while loading.
    useTable(o["state"].toInteger(), switches);
    auto page = std::make_unique<Page>();
    auto *list = new ViewController;
    list->setTitle("订单");
    page->navigation = new TKNavigationController(list);
    app.setRoot(page->navigation);
    // Six replies cover the first load and up to five reloads. A further reload would find no
    // reply queued for this order.
    for (int i = 0; i < 6; ++i)
        app.server().queueReply(kDetails, StandinReply::success(QJsonArray{o}));
    auto *details = new LVOrderDetailsViewController;
    details->setOrderID(QString::number(o["id"].toInteger()));
    // aNewOrderSharesItselfOnce passes 1 and the page shares the order on load; with 0 it does
    // not.
    details->setPopViewControllerCount(popCount);
    // The callback holds a raw pointer to the Page. The returned unique_ptr keeps that Page alive
    // for the whole test function.
    Page *p = page.get();
    details->enableOrderOpration = [p] { ++p->openerCalls; };
    page->details = details;
    page->navigation->pushViewController(details, false);
    app.processEvents();
    // Waits for the loaded order's id as well as the header, so a page still showing nothing is
    // not taken as ready. On timeout it only warns, and the test's own checks then fail with their
    // own messages.
    if (!app.waitFor([&] { return settled(details) && details->insideModel().ID == o["id"].toInteger(); }))
        qWarning("the order did not load");
    app.processEvents();
    return page;
}

// The first visible button in the page's button view whose title matches, or null when there is
// none or the view does not exist yet.
Button *action(LVOrderDetailsViewController *d, const QString &title)
{
    if (!d || !d->currentOrderButtonView())
        return nullptr;
    for (Button *b : d->currentOrderButtonView()->findChildren<Button *>())
        if (b->isVisible() && b->title() == title)
            return b;
    return nullptr;
}

// Collects every HUD text shown while act() runs. Disconnecting afterwards keeps later toasts from
// writing into `seen` after it has gone.
QStringList toastsDuring(const std::function<void()> &act)
{
    QStringList seen;
    auto connection = QObject::connect(&HUD::shared(), &HUD::shown, [&seen](const QString &t) { seen << t; });
    act();
    QObject::disconnect(connection);
    return seen;
}

// Body of the most recent request to the path, or an empty object when none was sent.
QJsonObject lastBody(TestApp &app, const QString &path)
{
    const auto requests = app.requestsTo(path);
    return requests.isEmpty() ? QJsonObject() : requests.last().json.toObject();
}

// The first payment controller in the window whose view is loaded and visible. A card still in the
// tree but hidden does not count.
LVModeOfPaymentViewController *visibleCard(TestApp &app)
{
    for (auto *card : app.window()->findChildren<LVModeOfPaymentViewController *>())
        if (card->isViewLoaded() && card->view()->isVisible())
            return card;
    return nullptr;
}

template<typename T>
T *top(TestApp &app)
{
    // Null when the top controller is not a T, so tests can wait on it turning non-null.
    return qobject_cast<T *>(app.topViewController());
}

// count rows, each with a distinct URL. The album check counts rows, which is what its 20-photo
// threshold is tested against.
QJsonArray photos(int count)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject{{"url", QStringLiteral("http://img/%1.jpg").arg(i)}, {"file_name", "a.jpg"}});
    return rows;
}

// Types into the focused text as a keyboard does, a paste included; then lets the keyboard's moves happen.
void typeInto(TestApp &app, QWidget *field, const QString &text)
{
    app.type(field, text);
    // On the manual clock, 200 ms lets the keyboard and its accessory bar finish moving before the
    // test looks at them.
    app.advance(200);
}

} // namespace

class TestOrderActions : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Toasts, scripted share results and the input language are process-wide, so every test
        // starts from none of them.
        HUD::clear();
        ShareClient::_reset();
        InputLanguage::setOverride(QString());
    }
    void cleanup()
    {
        LVUserSession::cleanUserInformation();
        // Drops the table set by useTable, so a later test sees the bundled one unless it sets its
        // own.
        OrderStateTable::overrideBundleTable(std::nullopt);
        ShareClient::_reset();
        InputLanguage::setOverride(QString());
    }

    // --- Finishing the shoot ---------------------------------------------------------------------------------

    void twoHourRuleByTheServersClock_data()
    {
        QTest::addColumn<qint64>("secondsBefore");   // how long before the shoot the server's clock stands
        QTest::addColumn<bool>("serverAnswers");
        QTest::addColumn<bool>("finishes");
        // The rule is inclusive: exactly 7200 seconds before the shoot is allowed and 7201 is not.
        QTest::newRow("exactly two hours before finishes") << qint64(7200) << true << true;
        QTest::newRow("one second more is too early") << qint64(7201) << true << false;
        QTest::newRow("after the shoot finishes") << qint64(-600) << true << true;
        // Without a server answer, the page falls back to its load time. The shoot is placed
        // relative to the device clock, so 7100 seconds lies inside the two hours and 7300
        // outside.
        QTest::newRow("no server time: the page's load time allows") << qint64(7100) << false << true;
        QTest::newRow("no server time: the page's load time refuses") << qint64(7300) << false << false;
    }
    void twoHourRuleByTheServersClock()
    {
        QFETCH(qint64, secondsBefore);
        QFETCH(bool, serverAnswers);
        QFETCH(bool, finishes);
        TestApp app;
        signIn();
        // The device clock is far from the server's when the server answers, so only the server's time can decide.
        const QDateTime device = Clock::currentDateTime();
        // When the server answers, the shoot is 30 days after the device time, so the device clock
        // alone would always refuse. The server's time is then shoot minus secondsBefore.
        const QDateTime shoot = serverAnswers ? device.addDays(30) : device.addSecs(secondsBefore);
        // A price of 500 equals the default deposit, so the order counts as paid in full and an
        // alert appears instead of the payment card.
        auto page = open(app, order(2101, 3003, {{"execute_time", serverTimeText(shoot)}, {"price", 500}}), buttons({4}));
        if (serverAnswers)
            app.server().queueReply(kTime, StandinReply::success(double(shoot.addSecs(-secondsBefore).toMSecsSinceEpoch())));
        else
            app.server().queueReply(kTime, StandinReply::dropped());
        // The time reply is queued after loading, so it answers the look at the clock that the tap
        // makes.
        QVERIFY(app.tap(action(page->details, "完成拍摄")));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("提示"));
        if (!finishes) {
            QCOMPARE(app.alert()->message(), QStringLiteral("未到预定的拍摄时间，您不可点击完成拍摄！您可在预定拍摄时间前2小时进行拍摄完成确认，并选择尾款支付方式"));
            QCOMPARE(app.alert()->actions().size(), 1);
            QCOMPARE(app.alert()->actions().first().title, QStringLiteral("知道了"));
            // A refusal offers only 知道了 and sends no finish request.
            return;
        }
        QCOMPARE(app.alert()->message(), QStringLiteral("完成拍摄后请尽快上传照片\n您是否确认完成？"));
        app.server().queueReply(kFinishShoot, StandinReply::success("ok"));
        QStringList toasts = toastsDuring([&] {
            QVERIFY(app.alert()->tapAction("确定"));
            QVERIFY(app.waitFor([&] { return app.requestsTo(kFinishShoot).size() == 1; }));
            app.processEvents();
            // The page calls enableOrderOpration once after a successful finish.
            QVERIFY(app.waitFor([&] { return page->openerCalls == 1; }));
        });
        QVERIFY(toasts.contains("已完成拍摄"));
        // The order id is sent as a string, although the record holds it as a number.
        QCOMPARE(lastBody(app, kFinishShoot), (QJsonObject{{"id", "2101"}}));
    }

    void finishButtonTurnsToTheBrandColourTwoHoursBefore_data()
    {
        QTest::addColumn<qint64>("secondsBefore");
        QTest::addColumn<qint64>("waitSeconds");
        // Three hours before the shoot, the button stays grey until the two-hour mark, 3600
        // seconds later.
        QTest::newRow("three hours before: one hour of grey") << qint64(3 * 3600) << qint64(3600);
        QTest::newRow("under two hours: at once") << qint64(3600) << qint64(0);
    }
    void finishButtonTurnsToTheBrandColourTwoHoursBefore()
    {
        QFETCH(qint64, secondsBefore);
        QFETCH(qint64, waitSeconds);
        TestApp app;
        signIn();
        const QDateTime shoot = Clock::currentDateTime().addDays(10);
        // The time reply is queued before opening, because with two buttons showing the page asks
        // the server's clock while loading. aSingleFinishButtonRunsNoTimer shows it does not ask
        // when 完成拍摄 is alone.
        app.server().queueReply(kTime, StandinReply::success(double(shoot.addSecs(-secondsBefore).toMSecsSinceEpoch())));
        auto page = open(app, order(2102, 3003, {{"execute_time", serverTimeText(shoot)}}), buttons({3, 4}));
        Button *finish = action(page->details, "完成拍摄");
        QVERIFY(finish);
        QColor brand(246, 98, 72);
        brand.setAlphaF(0.95f);
        const QDateTime server = shoot.addSecs(-secondsBefore);
        // The page's `today` must match the server's time to the second before the colour is
        // checked.
        QVERIFY(app.waitFor([&] { return page->details->today.toSecsSinceEpoch() == server.toSecsSinceEpoch(); }));
        if (waitSeconds > 0) {
            QCOMPARE(finish->backgroundColor(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
            // At one second short of the mark the button is still grey; one more second turns it
            // brand coloured.
            app.advance((waitSeconds - 1) * 1000);
            QCOMPARE(finish->backgroundColor(), QColor::fromRgbF(0.5f, 0.5f, 0.5f));
            app.advance(1000);
        } else {
            // Already inside two hours, so the colour is set without any wait.
            app.advance(0);
        }
        QCOMPARE(finish->backgroundColor(), brand);
    }

    void aSingleFinishButtonRunsNoTimer()
    {
        TestApp app;
        signIn();
        auto page = open(app, order(2103, 3003), buttons({4}));
        app.processEvents();
        // With only slot 4 on, the page makes no clock request and keeps no finishShootButton.
        QCOMPARE(app.requestsTo(kTime).size(), 0);
        QVERIFY(!page->details->finishShootButton());
    }

    void anOpenBalanceAsksHowItIsPaid_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("the server agrees: the card closes") << true;
        QTest::newRow("the server refuses: the card stays") << false;
    }
    void anOpenBalanceAsksHowItIsPaid()
    {
        QFETCH(bool, accepted);
        TestApp app;
        signIn();
        // The default price of 6999 against a 500 deposit leaves an open balance, which brings the
        // payment card instead of an alert.
        auto page = open(app, order(2104, 3003), buttons({4}));
        // A server time one hour after the order's default execute_time, so finishing is allowed.
        app.server().queueReply(kTime, StandinReply::success(double(QDateTime::fromString("2024-05-10T07:00:00Z", Qt::ISODate).toMSecsSinceEpoch())));
        QVERIFY(app.tap(action(page->details, "完成拍摄")));
        QVERIFY(app.waitFor([&] { return visibleCard(app) != nullptr; }));
        LVModeOfPaymentViewController *card = visibleCard(app);
        // On this card only the offline choice is offered, and it starts selected.
        QVERIFY(!card->onlinePayButton()->isEnabled());
        QVERIFY(card->offlinePayButton()->isChecked());
        QVERIFY(!app.alert());
        app.screenshot("orderactions-payment-card");
        app.server().queueReply(kFinishShoot, accepted ? StandinReply::success("ok") : StandinReply::failure("订单状态已改变"));
        // The card may be deleted once accepted, so it is held through a QPointer.
        QPointer<LVModeOfPaymentViewController> guard(card);
        QStringList toasts;
        // Connected by hand instead of with toastsDuring, because the waiting happens outside any
        // single act.
        auto connection = QObject::connect(&HUD::shared(), &HUD::shown, [&toasts](const QString &t) { toasts << t; });
        QVERIFY(app.tap("确定"));
        const QString expected = accepted ? QStringLiteral("已完成拍摄，请尽快上传照片") : QStringLiteral("订单状态已改变");
        QVERIFY2(app.waitFor([&] { return toasts.contains(expected); }), qPrintable(toasts.join("|")));
        QObject::disconnect(connection);
        // Gives the card's closing animation time on the manual clock.
        app.advance(300);
        app.processEvents();
        QCOMPARE(app.requestsTo(kFinishShoot).size(), 1);
        QCOMPARE(lastBody(app, kFinishShoot), (QJsonObject{{"id", "2104"}}));
        if (accepted) {
            // Accepted means the card is gone or hidden and the page calls its callback once.
            QVERIFY(app.waitFor([&] { return !guard || !guard->view()->isVisible(); }));
            QVERIFY(app.waitFor([&] { return page->openerCalls == 1; }));
        } else {
            // A refusal leaves the card up for another try and does not call the callback.
            QVERIFY(guard && guard->view()->isVisible());
            QCOMPARE(page->openerCalls, 0);
        }
    }

    // The card is the page's: when the page is taken away under it, on the real clock, nothing of the card is left
    // over the screen below (neither shown nor kept), and the next tap reaches that screen.
    void thePaymentCardGoesWithItsPage()
    {
        TestApp app;
        app.useRealTime();
        signIn();
        auto page = open(app, order(2104, 3003), buttons({4}));
        ViewController *list = page->navigation->viewControllers().first();
        // A plain button on the list's view. Its click count proves that the next tap reaches the
        // screen below once the card is gone.
        auto *below = new QPushButton(QStringLiteral("订单列表按钮"), list->view());
        below->setGeometry(20, 200, 200, 44);
        below->show();
        int clicks = 0;
        connect(below, &QPushButton::clicked, below, [&] { ++clicks; });
        // Several identical clock replies, so each look at the server clock during this flow gets
        // an answer.
        for (int i = 0; i < 3; ++i)
            app.server().queueReply(kTime, StandinReply::success(double(QDateTime::fromString("2024-05-10T07:00:00Z", Qt::ISODate).toMSecsSinceEpoch())));
        QVERIFY(app.tap(action(page->details, "完成拍摄")));
        QVERIFY(app.waitFor([&] { return visibleCard(app) != nullptr && !ScreenChanges::isChanging(); }));

        // Whatever takes the page away under the card (here its stack going back).
        page->navigation->popViewController(true);
        // Waits for the popped page to be destroyed and its transition to end before looking for
        // the card.
        QVERIFY(app.waitFor([&] { return !page->details && !ScreenChanges::isChanging(); }));
        QVERIFY(!visibleCard(app));
        // Not only hidden: no payment controller may be left anywhere in the window.
        QVERIFY(app.waitFor([&] { return app.window()->findChildren<LVModeOfPaymentViewController *>().isEmpty(); }));
        app.tapAt(below->mapTo(app.window(), below->rect().center()));
        QVERIFY(app.waitFor([&] { return clicks == 1; }));
        app.screenshot("orderactions-payment-card-gone-with-its-page");
    }

    // Once the shoot is finished with the offline payment, the customer's card opens at the first click on 客户资料,
    // while the toast that reports the finish is still up: the toast lets the click through beside its box, however
    // soon the server's reply ended the blocking spinner (the manual clock keeps the reply within the spinner's first
    // tenth of a second; on the real clock the card's fades play too).
    void theCustomerCardOpensRightAfterTheShootIsFinished_data()
    {
        QTest::addColumn<bool>("realTime");
        QTest::newRow("reply within the spinner's first tenth of a second") << false;
        QTest::newRow("real clock") << true;
    }
    void theCustomerCardOpensRightAfterTheShootIsFinished()
    {
        QFETCH(bool, realTime);
        TestApp app;
        if (realTime)
            app.useRealTime();
        signIn();
        // The application's own state table: 关闭订单 and 完成拍摄 before the shoot, the upload's buttons after it.
        OrderStateTable::overrideBundleTable(std::nullopt);
        const QDateTime server = Clock::currentDateTime();
        // The shoot is one hour after the server's time, inside the two hours. The wxCustomer
        // nickname is what the customer card shows, not customer.name.
        QJsonObject o = order(2110, 3003, {{"execute_time", serverTimeText(server.addSecs(3600))},
                                           {"customer", QJsonObject{{"name", "林晓"}, {"phone", "13571234560"}}},
                                           {"wxCustomer", QJsonObject{{"nickname", "晓晓"}}}});
        auto *list = new ViewController;
        list->setTitle("订单");
        auto *navigation = new TKNavigationController(list);
        app.setRoot(navigation);
        app.server().queueReply(kDetails, StandinReply::success(QJsonArray{o}));
        // The page's own look at the server's clock, then the one of 完成拍摄.
        for (int i = 0; i < 2; ++i)
            app.server().queueReply(kTime, StandinReply::success(double(server.toMSecsSinceEpoch())));
        QPointer<LVOrderDetailsViewController> details = new LVOrderDetailsViewController;
        details->setOrderID("2110");
        navigation->pushViewController(details, false);
        QVERIFY(app.waitFor([&] { return settled(details) && details->insideModel().ID == 2110; }));

        QVERIFY(app.tap(action(details, "完成拍摄")));
        QVERIFY(app.waitFor([&] { return visibleCard(app) != nullptr && !ScreenChanges::isChanging(); }));
        // Selects the offline payment explicitly before confirming.
        QVERIFY(app.tap(visibleCard(app)->offlinePayButton()));
        QVERIFY(visibleCard(app)->offlinePayButton()->isChecked());
        app.server().queueReply(kFinishShoot, StandinReply::success("ok"));
        // After the finish the page reloads and finds the order in state 3004.
        o["state"] = 3004;
        // Three pairs of replies cover the reloads that follow the finish, each with its details
        // and original list.
        for (int i = 0; i < 3; ++i) {
            app.server().queueReply(kDetails, StandinReply::success(QJsonArray{o}));
            // The originals' card of the page after the shoot: none uploaded yet.
            app.server().queueReply("api/p/user/order/original/list", StandinReply::success(QJsonArray{}));
        }
        QVERIFY(app.tap("确定"));
        // The card gone and the page reloaded and still (its header has slid in and out: a click on a page that moves
        // only stops it).
        QVERIFY(app.waitFor([&] {
            return app.window()->findChildren<LVModeOfPaymentViewController *>().isEmpty() && settled(details)
                   && details->insideModel().state == 3004 && !details->scrollView()->isMoving()
                   && !ScreenChanges::isChanging();
        }));
        QCOMPARE(app.requestsTo(kFinishShoot).size(), 1);
        // Only on the manual clock is the toast sure to still be up at this point.
        if (!realTime)
            QCOMPARE(app.toast(), QStringLiteral("已完成拍摄，请尽快上传照片"));

        // A click, as the system delivers it: it lands on whatever lies on top at 客户资料.
        QWidget *info = app.find("客户资料");
        QVERIFY(info);
        // The button's centre in window coordinates, so the tap goes to whatever is on top there,
        // the toast included.
        const QPoint at = info->mapTo(app.window(), info->rect().center());
        app.tapAt(at);
        LVCustomerInformationPopView *pop = nullptr;
        QVERIFY2(app.waitFor([&] {
                     pop = app.window()->findChild<LVCustomerInformationPopView *>();
                     // Open means the pop view exists, is visible and has finished fading in to
                     // full opacity.
                     return pop && pop->isVisible() && ViewTransform::of(pop)->opacity() == 1.0;
                 }),
                 "the first click on 客户资料 opens the customer's card");
        // Whatever the window reports at that point must belong to the card, so the card covers
        // the page.
        QWidget *top = app.window()->childAt(at);
        QVERIFY2(top == pop || pop->isAncestorOf(top), "the card lies over the page");
        QCOMPARE(pop->nameLabel()->text(), QStringLiteral("晓晓"));
        // The page reports the card as it opens it.
        QVERIFY(app.waitFor([&] {
            const auto sent = app.requestsTo("api/statistics/ios/operate");
            // Exactly one statistics request of this type, so opening the card is reported once,
            // not once per attempt.
            return std::count_if(sent.begin(), sent.end(), [](const StandinRequest &r) {
                       return r.json.toObject().value("type").toString() == QStringLiteral("22025");
                   }) == 1;
        }));
        app.screenshot(realTime ? "orderactions-customer-card-after-finishing-the-shoot"
                                : "orderactions-customer-card-within-the-finish-toast");
    }

    void paidInFullAsksOnlyToConfirm_data()
    {
        QTest::addColumn<QJsonObject>("more");
        // Either equal price and deposit, or schedule_order_state "2", counts as paid in full.
        QTest::newRow("equal amounts in cents") << QJsonObject{{"price", 500}, {"deposit", 500}};
        QTest::newRow("marked as paid in full") << QJsonObject{{"schedule_order_state", "2"}};
    }
    void paidInFullAsksOnlyToConfirm()
    {
        QFETCH(QJsonObject, more);
        TestApp app;
        signIn();
        auto page = open(app, order(2105, 3003, more), buttons({4}));
        app.server().queueReply(kTime, StandinReply::success(double(QDateTime::fromString("2024-05-10T07:00:00Z", Qt::ISODate).toMSecsSinceEpoch())));
        QVERIFY(app.tap(action(page->details, "完成拍摄")));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        // When paid in full, only the confirmation alert appears and no payment card.
        QVERIFY(!visibleCard(app));
        QCOMPARE(app.alert()->message(), QStringLiteral("完成拍摄后请尽快上传照片\n您是否确认完成？"));
    }

    // --- Confirming --------------------------------------------------------------------------------------------

    void confirmAsksAndShares()
    {
        TestApp app;
        signIn();
        ShareClient::shared().setScriptedResponseCode(ShareClient::ResponseSuccess);
        // State 3001 with both confirm and reject buttons on.
        auto page = open(app, order(2106, 3001, {{"execute_time", "2024-05-10T06:00:00.000+0000"}}), buttons({1, 2}));
        QVERIFY(app.tap(action(page->details, "确认")));
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("确认提示"));
        QCOMPARE(app.alert()->message(), QStringLiteral("请在提交前与客户沟通协商，是否确认订单？"));
        app.screenshot("orderactions-confirm-alert");
        app.server().queueReply("api/p/order/reverse/confirm/v3", StandinReply::success("ok"));
        // Confirming sends the confirm request, then shares the order.
        QVERIFY(app.alert()->tapAction("确认并分享"));
        QVERIFY(app.waitFor([&] { return ShareClient::shared().posts().size() == 1; }));
        QCOMPARE(lastBody(app, "api/p/order/reverse/confirm/v3"), (QJsonObject{{"id", "2106"}}));
        // The share title is built from the signed-in user name and the series name.
        QCOMPARE(ShareClient::shared().posts().first().title, QStringLiteral("来自林摄影的\"森系婚纱\"订单"));
        QVERIFY(page->openerCalls >= 1);
    }

    void confirmNeedsATime_data()
    {
        QTest::addColumn<QString>("time");
        QTest::newRow("the page's text for no time") << "未填写时间";
        QTest::newRow("the edit screen's text for no time") << "上午 12:00";
    }
    void confirmNeedsATime()
    {
        QFETCH(QString, time);
        TestApp app;
        signIn();
        auto page = open(app, order(2107, 3001), buttons({1, 2}));
        // Either text in the time label counts as no time, and the page stops at a toast before
        // any alert or request.
        page->details->orderInformationView()->timeLabel()->setText(time);
        QVERIFY(app.tap(action(page->details, "确认")));
        QCOMPARE(app.toast(), QStringLiteral("未填写拍摄时间"));
        QVERIFY(!app.alert());
    }

    // --- Closing and the reason screens ------------------------------------------------------------------------

    void closingAnUnboundOrderDeletesIt()
    {
        TestApp app;
        signIn();
        // State 3000: the customer has not bound the order, so closing deletes it.
        auto page = open(app, order(2108, 3000), buttons({3}));
        QVERIFY(app.tap(action(page->details, "关闭订单")));
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->message(), QStringLiteral("客户尚未确认订单关闭后客户将无法访问该订单，您是否关闭？"));
        app.server().queueReply("api/p/order/deleteScheduleOrder", StandinReply::success("ok"));
        const QStringList toasts = toastsDuring([&] {
            QVERIFY(app.alert()->tapAction("确定"));
            QVERIFY(app.waitFor([&] { return page->navigation->viewControllers().size() == 1; }));
        });
        QVERIFY(toasts.contains("订单已关闭"));
        // This request names the order with the key "order_id", not "id".
        QCOMPARE(lastBody(app, "api/p/order/deleteScheduleOrder"), (QJsonObject{{"order_id", "2108"}}));
        QCOMPARE(page->openerCalls, 2);   // the close, then the way back
    }

    void cancellingAPaidOrderNeedsBothConfirmations()
    {
        TestApp app;
        signIn();
        ShareClient::shared().setScriptedResponseCode(ShareClient::ResponseSuccess);
        auto page = open(app, order(2109, 3003), buttons({3, 4}));
        QVERIFY(app.tap(action(page->details, "关闭订单")));
        QVERIFY(app.alert());
        // A paid order gets a warning about the full refund before the reason screen opens.
        QCOMPARE(app.alert()->message(), QStringLiteral("客户已支付，摄影师关闭订单将全额退款给客户\n您确定关闭订单吗？"));
        QVERIFY(app.alert()->tapAction("确定"));
        app.processEvents();
        auto *screen = top<LVOrderCancelViewController>(app);
        QVERIFY(screen);
        // The cancel screen is handed the order's state.
        QCOMPARE(screen->state, qint64(3003));
        typeInto(app, screen->reasonTextView(), "客户改期");
        // Typing brings up the bar docked above the keyboard, whose 确定 the next tap hits.
        QVERIFY(Keyboard::shared().dockedAccessoryView());
        app.screenshot("orderactions-cancel-screen-keyboard");
        QVERIFY(app.tap("确定"));   // the bar above the keyboard
        app.processEvents();
        QVERIFY(app.tap(screen->commitButton()));
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->message(), QStringLiteral("客户已支付，由摄影师方取消订单将全额退款给客户\n您确认取消订单吗？"));
        // 取消 in the second alert sends nothing and leaves 提交 usable for another try.
        QVERIFY(app.alert()->tapAction("取消"));
        app.processEvents();
        QCOMPARE(app.requestsTo("api/p/order/afterpay/cancel/v3").size(), 0);
        QVERIFY(screen->commitButton()->isEnabled());
        QVERIFY(app.tap(screen->commitButton()));
        app.server().queueReply("api/p/order/afterpay/cancel/v3", StandinReply::success("ok"));
        QVERIFY(app.alert()->tapAction("确定"));
        QVERIFY(app.waitFor([&] { return ShareClient::shared().posts().size() == 1; }));
        // The reason is sent under "refuse_reason" as typed.
        QCOMPARE(lastBody(app, "api/p/order/afterpay/cancel/v3"),
                 (QJsonObject{{"id", "2109"}, {"refuse_reason", "客户改期"}}));
        // The share still speaks of the order as it was before the cancel.
        QCOMPARE(ShareClient::shared().posts().first().title, QStringLiteral("来自林摄影的\"森系婚纱\"订单"));
        // After cancelling, the stack goes back to the list.
        QVERIFY(app.waitFor([&] { return page->navigation->viewControllers().size() == 1; }));
    }

    void reasonScreenKeepsItsTextWhenRefused()
    {
        TestApp app;
        signIn();
        auto page = open(app, order(2110, 3002), buttons({3}));
        QVERIFY(app.tap(action(page->details, "关闭订单")));
        auto *screen = top<LVOrderCancelViewController>(app);
        // For state 3002 the cancel screen opens without a warning alert.
        QVERIFY(screen);   // at once, without an alert
        QVERIFY(!app.alert());
        // The placeholder is held as the text view's own text until typing replaces it.
        QCOMPARE(screen->reasonTextView()->text(), QStringLiteral("请输入取消理由"));
        typeInto(app, screen->reasonTextView(), "档期冲突");
        app.server().queueReply("api/p/order/waitpay/cancel/v3", StandinReply::failure("订单已支付"));
        const QStringList toasts = toastsDuring([&] {
            QVERIFY(app.tap(screen->commitButton()));
            QVERIFY(app.waitFor([&] { return app.requestsTo("api/p/order/waitpay/cancel/v3").size() == 1; }));
            // The commit button is disabled while the request runs and enabled again on refusal.
            QVERIFY(app.waitFor([&] { return screen->commitButton()->isEnabled(); }));
        });
        // The server's refusal message is toasted verbatim.
        QVERIFY(toasts.contains("订单已支付"));
        QCOMPARE(top<LVOrderCancelViewController>(app), screen);
        QCOMPARE(screen->reasonTextView()->text(), QStringLiteral("档期冲突"));
        QCOMPARE(lastBody(app, "api/p/order/waitpay/cancel/v3"),
                 (QJsonObject{{"id", "2110"}, {"refuse_reason", "档期冲突"}}));

        // A refusal whose words are not text shows no empty toast and keeps the screen as it was.
        app.advance(5000);   // the first refusal's toast has gone
        // A failure reply whose "datas" is an object, not text.
        app.server().queueReply("api/p/order/waitpay/cancel/v3",
                                StandinReply::json(QJsonObject{{"status", "failure"}, {"datas", QJsonObject{}}}));
        const QStringList silent = toastsDuring([&] {
            QVERIFY(app.tap(screen->commitButton()));
            QVERIFY(app.waitFor([&] { return app.requestsTo("api/p/order/waitpay/cancel/v3").size() == 2; }));
            QVERIFY(app.waitFor([&] { return screen->commitButton()->isEnabled(); }));
        });
        // No empty toast may appear for such a refusal.
        QVERIFY2(!silent.contains(QString()), qPrintable(silent.join('|')));
        QCOMPARE(top<LVOrderCancelViewController>(app), screen);
    }

    void missingReasonsAreNotSent_data()
    {
        QTest::addColumn<QString>("typed");
        // Spaces only: the bar's 确定 trims them to nothing.
        QTest::newRow("white space, emptied by the bar's 确定") << "    ";
        // Typing the placeholder's own words counts as no reason.
        QTest::newRow("the placeholder typed out") << "请输入拒绝理由";
    }
    void missingReasonsAreNotSent()
    {
        QFETCH(QString, typed);
        TestApp app;
        signIn();
        auto page = open(app, order(2111, 3001), buttons({1, 2}));
        QVERIFY(app.tap(action(page->details, "拒绝")));
        auto *screen = top<LVOrderRejectViewController>(app);
        QVERIFY(screen);
        typeInto(app, screen->reasonTextView(), typed);
        // The hint label is hidden while a reason is being typed.
        QVERIFY(screen->rejectLabel()->isHidden());
        app.screenshot("orderactions-reject-screen-keyboard");
        QVERIFY(app.tap("确定"));
        app.advance(300);
        // After the bar's 确定, the empty reason brings the hint back and the text view returns to
        // its source frame.
        QVERIFY(!screen->rejectLabel()->isHidden());
        QCOMPARE(screen->reasonTextView()->geometry(), screen->sourceFrame());
        QVERIFY(app.tap(screen->commitButton()));
        // Commit refuses with a toast and sends no request.
        QCOMPARE(app.toast(), QStringLiteral("未填写内容"));
        QCOMPARE(app.requestsTo("api/p/order/reverse/cancel/v3").size(), 0);
    }

    void rejectLeavesAndSharesTheOldState()
    {
        TestApp app;
        signIn();
        ShareClient::shared().setScriptedResponseCode(ShareClient::ResponseSuccess);
        auto page = open(app, order(2112, 3001), buttons({1, 2}));
        QVERIFY(app.tap(action(page->details, "拒绝")));
        auto *screen = top<LVOrderRejectViewController>(app);
        typeInto(app, screen->reasonTextView(), "时间不合适");
        app.server().queueReply("api/p/order/reverse/cancel/v3", StandinReply::success("ok"));
        QVERIFY(app.tap(screen->commitButton()));
        QVERIFY(app.waitFor([&] { return ShareClient::shared().posts().size() == 1; }));
        QCOMPARE(lastBody(app, "api/p/order/reverse/cancel/v3"),
                 (QJsonObject{{"id", "2112"}, {"refuse_reason", "时间不合适"}}));
        QVERIFY(app.waitFor([&] { return page->navigation->viewControllers().size() == 1; }));
        // At least two callback calls: the reject, then the way back to the list.
        QVERIFY(page->openerCalls >= 2);
    }

    // The keyboard leaves the reason with Tab, as it leaves a field, and reaches 提交: the reason is sent as typed.
    void tabLeavesTheReasonForTheCommitButton_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("Tab to 提交, then Space") << true;
        QTest::newRow("a tap on 提交") << false;
    }
    void tabLeavesTheReasonForTheCommitButton()
    {
        QFETCH(bool, byKeys);
        TestApp app;
        signIn();
        auto page = open(app, order(2113, 3001), buttons({1, 2}));
        QVERIFY(app.tap(action(page->details, "拒绝")));
        auto *screen = top<LVOrderRejectViewController>(app);
        QVERIFY(screen);
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        typeInto(app, screen->reasonTextView(), "时间不合适");
        app.server().queueReply("api/p/order/reverse/cancel/v3", StandinReply::success("ok"));
        if (byKeys) {
            // Up to eight Tab presses, each sent to the focused widget or to the window when
            // nothing has focus, until 提交 has focus.
            for (int i = 0; i < 8 && QApplication::focusWidget() != screen->commitButton(); ++i) {
                QWidget *focused = QApplication::focusWidget();
                QTest::keyClick(focused ? focused : app.window(), Qt::Key_Tab);
                app.advance(100);
            }
            QCOMPARE(QApplication::focusWidget(), screen->commitButton());
            // Tab moves focus and is not typed into the reason.
            QCOMPARE(screen->reasonTextView()->text(), QStringLiteral("时间不合适"));
            app.screenshot("orderactions-reject-tab-to-commit");
            QTest::keyClick(screen->commitButton(), Qt::Key_Space);
        } else {
            QVERIFY(app.tap(screen->commitButton()));
        }
        QVERIFY(app.waitFor([&] { return app.requestsTo("api/p/order/reverse/cancel/v3").size() == 1; }));
        QCOMPARE(lastBody(app, "api/p/order/reverse/cancel/v3"),
                 (QJsonObject{{"id", "2113"}, {"refuse_reason", "时间不合适"}}));
    }

    // --- Sharing -----------------------------------------------------------------------------------------------

    void shareTextsFollowTheState_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Only state 3000 links to the bind page, with the user-info scope and the extraction code
        // in the text. The other states link to the order page with the base scope.
        QTest::newRow("3000 the bind page with the code") << qint64(3000) << "/order/v3/bind/" << "snsapi_userinfo"
                                                         << "点击查看您的拍摄预约" << "订单提取码：K7Q2";
        QTest::newRow("3002 the order page") << qint64(3002) << "/order/v3/" << "snsapi_base"
                                             << "来自林摄影的\"森系婚纱\"订单" << "请点击查看,您与林摄影摄影师的\"森系婚纱\"";
        QTest::newRow("3101 cancelled") << qint64(3101) << "/order/v3/" << "snsapi_base" << "您的拍摄已被摄影师取消"
                                        << "点击查看订单详情";
        QTest::newRow("3201 cancelled") << qint64(3201) << "/order/v3/" << "snsapi_base" << "您的拍摄已被摄影师取消"
                                        << "点击查看订单详情";
        QTest::newRow("3301 cancelled") << qint64(3301) << "/order/v3/" << "snsapi_base" << "您的拍摄已被摄影师取消"
                                        << "点击查看订单详情";
    }
    void shareTextsFollowTheState()
    {
        QFETCH(qint64, state);
        QFETCH(QString, page);
        QFETCH(QString, scope);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TestApp app;
        signIn();
        ShareClient::shared().setScriptedResponseCode(ShareClient::ResponseSuccess);
        auto opened = open(app, order(2113, state), buttons({5}));
        QVERIFY(app.tap(action(opened->details, "分享")));
        // Tapping 分享 posts at once, with no sheet to answer, because the outcome is scripted as
        // success.
        QCOMPARE(ShareClient::shared().posts().size(), 1);
        const ShareClient::Post post = ShareClient::shared().posts().first();
        QCOMPARE(post.platform, QStringLiteral("wxsession"));
        QCOMPARE(post.title, title);
        QCOMPARE(post.description, text);
        // The percent-encoded page path followed by the order id and "&" must appear in the link.
        QVERIFY2(post.link.contains(QString::fromLatin1(QUrl::toPercentEncoding(page)) + "2113&"), qPrintable(post.link));
        QVERIFY(post.link.contains("&scope=" + scope + "&state=#wechat_redirect"));
        QVERIFY(post.link.contains("appid=" + AppConfig::current().wechatMpAppId));
        QVERIFY(!post.image.isNull());
    }

    void shareOutcomeIsToldByItsCode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("scripted");
        QTest::addColumn<QString>("toast");
        // 0 means nothing is scripted: the sheet appears and the tapped button decides the
        // outcome.
        QTest::newRow("sent") << "发送" << 0 << "";
        QTest::newRow("cancelled in the sheet") << "取消" << 0 << "分享取消";
        // Any scripted code other than success counts as failure, with no sheet to tap.
        QTest::newRow("any other code fails") << "" << 404 << "分享失败";
    }
    void shareOutcomeIsToldByItsCode()
    {
        QFETCH(QString, button);
        QFETCH(int, scripted);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        if (scripted)
            ShareClient::shared().setScriptedResponseCode(scripted);
        auto page = open(app, order(2114, 3002), buttons({5}));
        QStringList toasts = toastsDuring([&] {
            QVERIFY(app.tap(action(page->details, "分享")));
            if (!button.isEmpty()) {
                QVERIFY(app.tap(button));
            }
            app.processEvents();
        });
        // Empty HUD texts are ignored before the outcome toasts are checked.
        toasts.removeAll(QString());
        if (toast.isEmpty())
            QVERIFY2(!toasts.contains("分享取消") && !toasts.contains("分享失败"), qPrintable(toasts.join(",")));
        else
            QVERIFY2(toasts.contains(toast), qPrintable(toasts.join(",")));
    }

    void aNewOrderSharesItselfOnce()
    {
        TestApp app;
        signIn();
        ShareClient::shared().setScriptedResponseCode(ShareClient::ResponseSuccess);
        // A pop count of 1 makes the page share the new order once when it loads.
        auto page = open(app, order(2115, 3000), buttons({3, 5}), 1);
        QVERIFY(app.waitFor([&] { return ShareClient::shared().posts().size() == 1; }));
        QVERIFY(page->details->isShare());
        QCOMPARE(ShareClient::shared().posts().first().title, QStringLiteral("点击查看您的拍摄预约"));
        // Later reloads load the cover again but do not share.
        const int loads = int(app.requestsTo(kDetails).size());
        page->details->refreshData();
        QVERIFY(app.waitFor([&] { return app.requestsTo(kDetails).size() > loads && settled(page->details); }));
        app.processEvents();
        QCOMPARE(ShareClient::shared().posts().size(), 1);
    }

    void anOpenedOrderDoesNotShareItself()
    {
        TestApp app;
        signIn();
        open(app, order(2116, 3000), buttons({3, 5}), 0);
        app.processEvents();
        QCOMPARE(ShareClient::shared().posts().size(), 0);
    }

    // --- Reminding ---------------------------------------------------------------------------------------------

    void reminderGoesToThePasteboard_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QString>("text");
        QTest::newRow("3000 with the code") << qint64(3000)
                                            << "您好，访问该链接http://t.cn/A1输入提取码查看您在摄影师 林摄影 处预定的订单\n提取码 [ K7Q2 ]";
        QTest::newRow("3002 pay the deposit") << qint64(3002) << "您好，您在摄影师林摄影处预定的订单已确认订单，请访问http://t.cn/A1支付定金";
        QTest::newRow("3005 select") << qint64(3005) << "您好，您在摄影师林摄影处预定的订单已上传原片，请访问http://t.cn/A1查看订单并选片";
        QTest::newRow("3008 check the retouched") << qint64(3008) << "您好，您在摄影师林摄影处预定的订单已完成精修，请访问http://t.cn/A1查看并确认精修片";
        // A state without its own phrase leaves an empty phrase, and the text runs straight on to
        // "，请访问".
        QTest::newRow("a state without phrases leaves them empty") << qint64(3004) << "您好，您在摄影师林摄影处预定的订单已，请访问http://t.cn/A1";
    }
    void reminderGoesToThePasteboard()
    {
        QFETCH(qint64, state);
        QFETCH(QString, text);
        TestApp app;
        signIn();
        auto page = open(app, order(2117, state), buttons({9}));
        // The short link from this reply replaces the long order link in both the text and the
        // toast.
        app.server().queueReply("api/p/wechat/dwz", StandinReply::success(QJsonObject{{"short_url", "http://t.cn/A1"}}));
        QVERIFY(app.tap(action(page->details, "提醒客户")));
        QVERIFY(app.waitFor([&] { return QGuiApplication::clipboard()->text() == text; }));
        QCOMPARE(app.toast(), QStringLiteral("客户可登陆http://t.cn/A1访问订单，已将提示信息复制到剪贴板，您可以直接粘贴在微信中发送给客户。"));
        // The long link sent for shortening is LVOrderShare::orderLink for this state and id.
        QCOMPARE(lastBody(app, "api/p/wechat/dwz").value("url").toString(), LVOrderShare::orderLink(state, "2117"));
    }

    void refusedShortLinkLeavesThePasteboard()
    {
        TestApp app;
        signIn();
        QGuiApplication::clipboard()->setText("before");
        auto page = open(app, order(2118, 3002), buttons({9}));
        app.server().queueReply("api/p/wechat/dwz", StandinReply::failure("短链接服务繁忙"));
        QVERIFY(app.tap(action(page->details, "提醒客户")));
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("短链接服务繁忙"); }));
        // A refused short link leaves the pasteboard untouched.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // --- The printed album -------------------------------------------------------------------------------------

    void albumCheckCountsRetouchedPhotos_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("outcome");
        // Twenty retouched photos are enough; nineteen are not.
        QTest::newRow("20 photos open the offer") << StandinReply::success(photos(20)) << "offer";
        QTest::newRow("19 photos are too few") << StandinReply::success(photos(19)) << "抱歉，精修片不足20张，暂时无法提供印刷相册服务哟~";
        // A refusal shows a fixed "try later" text, not the server's message.
        QTest::newRow("a refusal asks to try later") << StandinReply::failure("服务器错误") << "网络请求出错，请稍后再试";
        QTest::newRow("a dead network") << StandinReply::dropped() << "网络不给力";
    }
    void albumCheckCountsRetouchedPhotos()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, outcome);
        TestApp app;
        signIn();
        auto page = open(app, order(2119, 3009), buttons({10}));
        Button *album = action(page->details, "印刷相册");
        app.server().queueReply("api/p/user/order/decorated/list", reply);
        QVERIFY(app.tap(album));
        // While the check runs the button is covered; once it ends, the button is usable again on
        // its own.
        QVERIFY(app.waitFor([&] { return ModalCovers::isEnabledOfItsOwn(album); }));
        // Unlike the other bodies here, the id is sent as a number.
        QCOMPARE(lastBody(app, "api/p/user/order/decorated/list"), (QJsonObject{{"id", 2119}}));
        if (outcome == "offer") {
            QVERIFY(app.waitFor([&] { return top<LVPhotoAlbumCashbackViewController>(app) != nullptr; }));
            QCOMPARE(app.topViewController()->title(), QStringLiteral("分享印刷链接"));
            app.advance(500);
            app.screenshot("orderactions-album-offer");
        } else if (outcome.startsWith("抱歉")) {
            QVERIFY(app.alert());
            QCOMPARE(app.alert()->message(), outcome);
        } else {
            QCOMPARE(app.toast(), outcome);
        }
    }

    void completingRunsTheAlbumCheck()
    {
        TestApp app;
        signIn();
        auto page = open(app, order(2120, 3009), buttons({7}));
        QStringList handlers;
        QObject::connect(page->details, &LVOrderDetailsViewController::actionRequested, page->details,
                         [&handlers](const QString &handler, QObject *) { handlers << handler; });
        QVERIFY(app.tap(action(page->details, "完成订单")));
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->message(), QStringLiteral("您是否已将拍摄的原片精修片或者其他实体产品交付客户\n如果是请点击确定按钮完成订单"));
        app.server().queueReply("api/p/order/finish/v3", StandinReply::success("ok"));
        // Three photos are too few, so completing ends in the "too few" alert.
        app.server().queueReply("api/p/user/order/decorated/list", StandinReply::success(photos(3)));
        QVERIFY(app.alert()->tapAction("确定"));
        QVERIFY(app.waitFor([&] { return app.requestsTo("api/p/user/order/decorated/list").size() == 1; }));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(lastBody(app, "api/p/order/finish/v3"), (QJsonObject{{"id", "2120"}}));
        // The album check runs as the "印刷相册" action would.
        QVERIFY2(handlers.contains("clickPrintAlbumButton:"), qPrintable(handlers.join('|')));
    }

    void albumPagesTurnAndJumpToTheMaking()
    {
        TestApp app;
        signIn();
        auto page = open(app, order(2121, 3009), buttons({10}));
        app.server().queueReply("api/p/user/order/decorated/list", StandinReply::success(photos(25)));
        QVERIFY(app.tap(action(page->details, "印刷相册")));
        QVERIFY(app.waitFor([&] { return top<LVPhotoAlbumCashbackViewController>(app) != nullptr; }));
        app.advance(500);
        QVERIFY(app.tap("查看相册详情"));
        app.advance(500);
        auto *pages = top<LVShareAlbumLinkViewController>(app);
        QVERIFY(pages);
        // Six pages in all, starting at the first.
        QCOMPARE(pages->pageControl()->numberOfPages(), 6);
        QCOMPARE(pages->pageControl()->currentPage(), 0);
        app.screenshot("orderactions-album-page1");
        const int w = pages->scrollView()->width();
        // Stopping between pages leaves the indicator where it was; an offset of exactly one width
        // moves it to 1.
        pages->scrollView()->setContentOffset(QPointF(w * 1.5, 0));   // a stop between pages
        QCOMPARE(pages->pageControl()->currentPage(), 0);
        pages->scrollView()->setContentOffset(QPointF(w, 0));
        QCOMPARE(pages->pageControl()->currentPage(), 1);
        QVERIFY(app.tap(app.find("查看制作流程")));
        app.advance(1000);
        // 查看制作流程 jumps to the last page.
        QCOMPARE(pages->pageControl()->currentPage(), 5);
        auto *service = qobject_cast<QLabel *>(app.findByObjectName("serviceLabel"));
        QVERIFY(service && service->text().contains(AppConfig::current().serviceQQ));
        QVERIFY(service->text().contains(QStringLiteral("本服务由Lumvane提供")));
        QCOMPARE(AppConfig::current().serviceQQ.size(), 10);
        app.screenshot("orderactions-album-page6");
        ShareClient::shared().setScriptedResponseCode(ShareClient::ResponseSuccess);
        QVERIFY(app.tap("分享给客户"));
        QCOMPARE(ShareClient::shared().posts().last().title, QStringLiteral("12x8寸 精品皮面相册"));
        // The album link uses the user-info scope with state=1 and the store path followed by the
        // order id.
        QVERIFY(ShareClient::shared().posts().last().link.contains("&scope=snsapi_userinfo&state=1#wechat_redirect"));
        QVERIFY(ShareClient::shared().posts().last().link.contains(QUrl::toPercentEncoding("/albumOrder/store/") + "2121&"));
    }

    // --- Scanning ----------------------------------------------------------------------------------------------

    void scanOpensTheScannerWhenTheStateHolds()
    {
        TestApp app;
        signIn();
        auto page = open(app, order(2122, 3004), buttons({8}));
        // Drops the load replies still queued, so the state recheck gets exactly the reply queued
        // next.
        app.server().clearQueuedReplies();
        app.server().queueReply(kDetails, StandinReply::success(QJsonArray{order(2122, 3004)}));
        // Nothing said on the way to the scanner carries the session token.
        static QStringList logged;
        logged.clear();
        QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            logged << m;
        });
        QVERIFY(app.tap(action(page->details, "上传原片")));
        QVERIFY(app.waitFor([&] { return top<SubVKTScanViewController>(app) != nullptr; }));
        app.processEvents();
        // The previous handler is restored before any assertion can end the test.
        qInstallMessageHandler(previous);
        for (const QString &line : std::as_const(logged))
            QVERIFY2(!line.contains("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"), qPrintable(line));
        auto *scanner = top<SubVKTScanViewController>(app);
        QCOMPARE(scanner->type(), QStringLiteral("uploadOrderImg"));
        QCOMPARE(scanner->emitEvent, QStringLiteral("uploadOrderImg"));
        QCOMPARE(scanner->order_id(), QStringLiteral("2122"));
        QCOMPARE(scanner->order_state(), QStringLiteral("3004"));
        QCOMPARE(scanner->user_id(), QStringLiteral("777"));
        // The scanner receives the session token, while no log line written on the way to it may
        // contain that token.
        QCOMPARE(scanner->login_token(), QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"));
        QCOMPARE(lastBody(app, kDetails).value("id").toVariant().toString(), QStringLiteral("2122"));
    }

    void scanAfterTheCustomerChangedTheOrderLeaves()
    {
        TestApp app;
        signIn();
        auto page = open(app, order(2123, 3004), buttons({8}));
        app.server().clearQueuedReplies();
        // The recheck finds state 3005 where the page shows 3004, so the order counts as changed.
        app.server().queueReply(kDetails, StandinReply::success(QJsonArray{order(2123, 3005)}));
        Button *scan = action(page->details, "上传原片");
        QVERIFY(app.tap(scan));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        // The scan button is usable again once the recheck has answered.
        QVERIFY(ModalCovers::isEnabledOfItsOwn(scan));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("订单状态改变"));
        QVERIFY(app.alert()->tapAction("确定"));
        QVERIFY(app.waitFor([&] { return page->navigation->viewControllers().size() == 1; }));
        // One callback call, made on the way back to the list.
        QCOMPARE(page->openerCalls, 1);
    }

    // A state that is no order state (numbers beyond any integer, texts that are no number) counts as changed.
    void scanRecheckOfAnyState_data()
    {
        QTest::addColumn<QJsonValue>("state");
        // Values that no 64-bit integer state can equal, non-numeric texts and null are all
        // treated as a changed state.
        QTest::newRow("1e300") << QJsonValue(1e300);
        QTest::newRow("-1e300") << QJsonValue(-1e300);
        QTest::newRow("INT64_MIN") << QJsonValue(qint64(std::numeric_limits<qint64>::min()));
        QTest::newRow("\"inf\"") << QJsonValue("inf");
        QTest::newRow("\"nan\"") << QJsonValue("nan");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }
    void scanRecheckOfAnyState()
    {
        QFETCH(QJsonValue, state);
        TestApp app;
        signIn();
        auto page = open(app, order(2123, 3004), buttons({8}));
        app.server().clearQueuedReplies();
        QJsonObject now = order(2123, 3004);
        now.insert("state", state);
        app.server().queueReply(kDetails, StandinReply::success(QJsonArray{now}));
        QVERIFY(app.tap(action(page->details, "上传原片")));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("订单状态改变"));
        QVERIFY(!top<SubVKTScanViewController>(app));
    }

    // --- The remark and its editor -----------------------------------------------------------------------------

    void remarkIsSavedOrPutBack_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("saved") << StandinReply::success("ok") << "带两套衣服";
        QTest::newRow("refused: the old text comes back") << StandinReply::failure("备注过长") << "旧备注";
        QTest::newRow("dead network: the old text comes back") << StandinReply::dropped() << "旧备注";
    }
    void remarkIsSavedOrPutBack()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, shown);
        TestApp app;
        signIn();
        auto page = open(app, order(2124, 3003, {{"execute_remarks", "旧备注"}}), buttons({4}));
        LVOrderInformationView *info = page->details->orderInformationView();
        // Scrolls to the bottom so the remark view can be tapped.
        page->details->scrollView()->setContentOffset(page->details->scrollView()->maximumContentOffset());
        app.processEvents();
        // Whatever the load toasted has gone before the finger comes.
        HUD::clear();
        app.advance(1000);
        QVERIFY(app.tap(info->remarkView()));
        auto *editor = top<LVOrderEditTextViewController>(app);
        QVERIFY(editor);
        QCOMPARE(editor->title(), QStringLiteral("编辑备注"));
        QCOMPARE(editor->editTextView()->text(), QStringLiteral("旧备注"));
        // The editor opens with the old remark and its tip showing.
        QVERIFY(editor->tipLabel()->isVisible());
        editor->editTextView()->setText(QString());
        app.type(editor->editTextView(), "带两套衣服");
        app.server().queueReply("api/p/order/modifyRemarks", reply);
        QVERIFY(app.tap("保存"));
        QVERIFY(app.waitFor([&] { return app.requestsTo("api/p/order/modifyRemarks").size() == 1; }));
        // On success the new text stays; on a refusal or a dead network the old remark is shown
        // again.
        QVERIFY(app.waitFor([&] { return info->remarkLabel()->text() == shown; }));
        // The remark is sent as typed under "remarks", with the id as a string.
        QCOMPARE(lastBody(app, "api/p/order/modifyRemarks"), (QJsonObject{{"id", "2124"}, {"remarks", "带两套衣服"}}));
        // Saving returns to the details page.
        QCOMPARE(app.topViewController(), page->details.data());
    }

    void editorKeepsTwoHundredUnits()
    {
        TestApp app;
        auto *editor = new LVOrderEditTextViewController;
        QStringList saved;
        editor->setText = [&saved](const QString &t) { saved << t; };
        auto *navigation = new TKNavigationController(new ViewController);
        app.setRoot(navigation);
        navigation->pushViewController(editor, false);
        app.processEvents();
        // A paste of 250 characters is cut to the first 200, with a toast.
        QGuiApplication::clipboard()->setText(QString(250, QLatin1Char('x')));
        editor->editTextView()->setFocus();
        QTest::keyClick(editor->editTextView(), Qt::Key_V, Qt::ControlModifier);
        app.processEvents();
        QCOMPARE(editor->editTextView()->text(), QString(200, QLatin1Char('x')));
        QCOMPARE(app.toast(), QStringLiteral("输入文字过长"));
        // A cut never leaves half of a character made of two units.
        QCOMPARE(LVOrderEditTextViewController::limited(QString(199, 'a') + QString::fromUtf8("😀😀")), QString(199, 'a'));
        app.screenshot("orderactions-text-editor");
        // Back hands nothing over.
        navigation->popViewController(false);
        app.processEvents();
        // Going back without saving never calls setText.
        QVERIFY(saved.isEmpty());
    }

    void chineseCompositionIsCutOnlyWhenCommitted()
    {
        TestApp app;
        // Chinese input mode, where text still being composed is not counted against the limit.
        InputLanguage::setOverride("zh-Hans");
        auto *editor = new LVOrderEditTextViewController;
        auto *navigation = new TKNavigationController(new ViewController);
        app.setRoot(navigation);
        navigation->pushViewController(editor, false);
        app.processEvents();
        editor->editTextView()->setText(QString(210, QLatin1Char('a')));
        editor->editTextView()->setFocus();
        QInputMethodEvent composing(QStringLiteral("zhong"), {});
        QCoreApplication::sendEvent(editor->editTextView(), &composing);
        QVERIFY(editor->editTextView()->hasMarkedText());
        // Marked text leaves the 210 characters uncut.
        QCOMPARE(editor->editTextView()->text().size(), 210);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("中"));
        QCoreApplication::sendEvent(editor->editTextView(), &commit);
        // The commit cuts the text to 200 characters, and the committed character goes with the
        // cut.
        QCOMPARE(editor->editTextView()->text(), QString(200, QLatin1Char('a')));
        QCOMPARE(app.toast(), QStringLiteral("输入文字过长"));
    }

    void blankTextWithTheTipSavesEmpty_data()
    {
        QTest::addColumn<bool>("tip");
        QTest::addColumn<QString>("handed");
        // With the tip shown, spaces alone are saved as an empty text.
        QTest::newRow("with the tip: empty") << true << "";
        // Without the tip, the spaces are handed on exactly as typed.
        QTest::newRow("without the tip: as typed") << false << "   ";
    }
    void blankTextWithTheTipSavesEmpty()
    {
        QFETCH(bool, tip);
        QFETCH(QString, handed);
        TestApp app;
        auto *editor = new LVOrderEditTextViewController;
        editor->isShowTip = tip;
        QStringList saved;
        editor->setText = [&saved](const QString &t) { saved << t; };
        auto *navigation = new TKNavigationController(new ViewController);
        app.setRoot(navigation);
        navigation->pushViewController(editor, false);
        app.processEvents();
        app.type(editor->editTextView(), "   ");
        QVERIFY(app.tap("保存"));
        // Saving calls setText exactly once.
        QCOMPARE(saved, QStringList{handed});
    }
};

QTEST_MAIN(TestOrderActions)
#include "tst_orderactions.moc"
