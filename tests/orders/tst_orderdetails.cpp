// The order details: the boxes a state shows, their texts, the rows that react, the button bar, folding the order
// information, loading and reloading, leaving, the customer pop-up, the phone call and the work box.
#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "orders/LVCancelReasonView.h"
#include "orders/LVOrderCustomerEvaluationView.h"
#include "orders/LVCustomerInformationPopView.h"
#include "orders/LVCustomerInformationView.h"
#include "orders/LVOrderDetailsViewController.h"
#include "orders/LVOrderInformationView.h"
#include "orders/LVOrderProductView.h"
#include "orders/LVOrderStateBarView.h"
#include "orders/LVOrderStateViewNew.h"
#include "orders/LVOrderState.h"
#include "orders/LVOrderTime.h"
#include "orders/LVSelectPhotoViewController.h"
#include "platform/button.h"
#include "platform/dialer.h"
#include "platform/hud.h"
#include "platform/notificationcenter.h"
#include "platform/numbers.h"
#include "platform/refreshcontrol.h"
#include "platform/scrollview.h"
#include "platform/turnedbutton.h"
#include "platform/viewtransform.h"
#include "testapp.h"
#include "works/library/QORProPreviewController.h"

#include <QApplication>
#include <QPushButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtMath>

namespace {

const char *kToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";
// Endpoint path of the order details request. open() queues one reply for it before the push, and
// tests count requests to it to tell whether a load or a reload was sent.
const QString kDetails = QStringLiteral("api/p/user/order/details");
// Endpoint path of the work details request, whose reply fills the work box (LVOrderProductView)
// of orders that carry a work_id.
const QString kWork = QStringLiteral("api/p/user/work/details");

// Registers the signed-in user that the page needs. cleanup() removes it again, so every test that
// opens the page calls this first.
void signIn()
{
    // The token is only handed to LVUserSession; no test reads it back.
    LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
}

// Builds an order as the details endpoint returns it, with every field the information box reads
// filled in. Keys in more replace or add to the defaults, so order(2002, 3001, {{"price",
// 6999.5}}) keeps every field but price.
QJsonObject order(qint64 id, qint64 state, const QJsonObject &more = {})
{
    QJsonObject o{{"id", id},
                  {"state", state},
                  {"execute_time", "2024-05-10T06:00:00.000+0000"},
                  {"execute_address", "西湖区龙井路 1 号"},
                  {"series_name", "森系婚纱・一日全程"},
                  {"price", 6999},
                  {"deposit", 500},
                  {"wxCustomer", QJsonObject{{"nickname", "小林"}}},
                  {"customer", QJsonObject{{"name", "林晓"}, {"phone", "13571234560"}}}};
    // insert replaces an existing key, so a value in more wins over the default. A Null value
    // stays in the object as null rather than removing the key.
    for (auto it = more.begin(); it != more.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

// The entry of a state as the table holds it; the buttons switch list is given in full.
QVariantMap entry(const QString &title, const QVariantList &buttons, const QVariantMap &information = {},
                  const QVariantMap &photos = {{"Display", false}, {"Status", 0}}, bool work = false)
{
    // An empty information map stands for the default switches: shown, not folded, Address off.
    // Tests that pass none therefore get an unfolded information box.
    const QVariantMap info = information.isEmpty()
                                 ? QVariantMap{{"Display", true}, {"FoldStatus", false}, {"Address", false}}
                                 : information;
    // displayContent is a nine-slot list: slot 2 is the map with Status 2, slot 4 the information
    // switches, slot 5 the photo switches, slot 6 the work flag and slot 8 the button switches.
    // status is the title with 中 appended, and the header is expected to show it.
    return {{"title", title},
            {"status", title + "中"},
            {"displayContent", QVariantList{0, 0, QVariantMap{{"Display", true}, {"Status", 2}}, 0, info, photos, work,
                                            false, buttons}}};
}

// Builds the eleven button switches. Slot 0 is the edit flag, and each index in on is set true, so
// buttons({1, 2, 3}, true) is true at 0 to 3 and false at 4 to 10.
QVariantList buttons(std::initializer_list<int> on, bool edit = false)
{
    QVariantList list(11, false);
    list[0] = edit;
    for (int i : on)
        list[i] = true;
    return list;
}

// Holds what open() sets up for one test: the navigation stack, the pushed details controller, and
// a record of every actionRequested signal it emitted.
struct Page
{
    TKNavigationController *navigation = nullptr;
    // A QPointer, so a deleted controller reads as null rather than dangling.
    QPointer<LVOrderDetailsViewController> details;
    QStringList actions;            // handlers asked for, in order
    // The sender of each entry in actions, at the same index. rowTapsFollowTheState compares it
    // with the row that was tapped.
    QList<QObject *> senders;
};

// Tests wait on this, usually together with the loaded order's ID, so a page whose header is still
// refreshing is never read.
bool settled(LVOrderDetailsViewController *d)
{
    return d && d->header() && !d->header()->isRefreshing();
}

// The order list with the details of the order pushed over it (and the new-order form between them when asked).
std::unique_ptr<Page> open(TestApp &app, const QJsonObject &o, qint64 popCount = 0, bool overEntryForm = false)
{
    // The Page lives on the heap behind a unique_ptr, so its address stays fixed for the lambda
    // below, which stores p and outlives this function.
    auto page = std::make_unique<Page>();
    // The list sits at the bottom of the stack. Tests that leave the page expect its title 订单 on
    // top afterwards.
    auto *list = new ViewController;
    list->setTitle("订单");
    page->navigation = new TKNavigationController(list);
    app.setRoot(page->navigation);
    // With overEntryForm the stack becomes list, form, details, so a pop count of 1 takes the back
    // button past the form to the list.
    if (overEntryForm) {
        auto *form = new ViewController;
        form->setTitle("新订单");
        page->navigation->pushViewController(form, false);
    }
    // The reply is queued before the push so it is ready for the first details request the page
    // sends.
    app.server().queueReply(kDetails, StandinReply::success(QJsonArray{o}));
    auto *details = new LVOrderDetailsViewController;
    // The ID is passed as text: id 2001 becomes "2001". The wait below compares it, as a number,
    // with the ID of the loaded model.
    details->setOrderID(QString::number(o["id"].toInteger()));
    // The count of extra controllers the back button pops past the details.
    // backSkipsTheNewOrderForm passes 1 to get past the form.
    details->setPopViewControllerCount(popCount);
    Page *p = page.get();
    // Records each handler name with its sender. It is connected before the push, so handlers
    // asked for during the first load, such as requestNetworkTime, are captured. The details
    // controller is the context object, so the connection ends with it.
    QObject::connect(details, &LVOrderDetailsViewController::actionRequested, details,
                     [p](const QString &handler, QObject *sender) {
                         p->actions << handler;
                         p->senders << sender;
                     });
    page->details = details;
    page->navigation->pushViewController(details, false);
    app.processEvents();
    // Waits until the header settles and the model holds this order's ID. On a timeout it only
    // warns and returns, so the test's later checks are what fail.
    if (!app.waitFor([&] { return settled(details) && details->insideModel().ID == o["id"].toInteger(); }))
        qWarning("the order did not load");
    // One more pass lets the layout done after the reply reach the widgets before tests read their
    // geometries.
    app.processEvents();
    return page;
}

template<typename T>
T *box(LVOrderDetailsViewController *d)
{
    // Only direct children of the scroll content are searched, so only the page's own boxes count
    // and nested widgets of the same type are ignored; the first in child order is returned, or
    // null.
    const auto boxes = d->scrollView()->contentView()->findChildren<T *>(QString(), Qt::FindDirectChildrenOnly);
    return boxes.isEmpty() ? nullptr : boxes.first();
}

QList<QWidget *> boxes(LVOrderDetailsViewController *d)
{
    // In child order: tests take index 0 as the header box and the last entry as the bottom box.
    return d->scrollView()->contentView()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
}

// Returns the bar's buttons in child order, keeping only visible ones. Buttons kept hidden in the
// bar are left out, which is what twoOfThreeActionsAreShown counts. The list is empty when the
// page has no bar.
QList<Button *> visibleActions(LVOrderDetailsViewController *d)
{
    QList<Button *> shown;
    if (!d->currentOrderButtonView())
        return shown;
    for (Button *b : d->currentOrderButtonView()->findChildren<Button *>())
        if (b->isVisible())
            shown << b;
    return shown;
}

// Counts statistics requests whose JSON type equals code. With orderID given, it stores the
// external_data.orderID of the last match, or -1 when that is not a number. With no match,
// *orderID keeps its value.
int reports(TestApp &app, const QString &code, qint64 *orderID = nullptr)
{
    int n = 0;
    for (const auto &request : app.requestsTo("api/statistics/ios/operate")) {
        const QJsonObject body = request.json.toObject();
        if (body.value("type").toString() != code)
            continue;
        ++n;
        if (orderID) {
            const QJsonValue id = body.value("external_data").toObject().value("orderID");
            *orderID = id.isDouble() ? id.toInteger() : -1;
        }
    }
    return n;
}

QWidget *backButton(LVOrderDetailsViewController *d)
{
    // Returns the custom widget of the left bar item, which tests tap as back, or null when there
    // is no item.
    BarButtonItem *item = d->navigationItem()->leftBarButtonItem();
    return item ? item->customView() : nullptr;
}

// A pull on the page, past the header's height, as a finger does it.
void pull(TestApp &app, LVOrderDetailsViewController *d)
{
    // Drags from y 80 to y 300, 220 pixels down, which the comment above requires to be past the
    // header's height so the release starts a reload.
    app.drag(d->scrollView(), QPoint(180, 80), QPoint(180, 300), 12, 16, 200);
}

// A widget's rectangle in the window.
QRect inWindow(TestApp &app, const QWidget *widget)
{
    // mapTo gives the top-left corner in window coordinates. Together with the size, this lets
    // tests compare rectangles of widgets that have different parents.
    return QRect(widget->mapTo(app.window(), QPoint(0, 0)), widget->size());
}

// Lines of text, each a sentence long, numbered so that the last one is known.
QString lines(const QString &what, int count)
{
    // Each sentence ends with its own number, so lines("评价", 3) gives sentences 1 to 3, and the
    // text grows by one long sentence per count.
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("%1第%2句，写得比较长，一行放不下。").arg(what).arg(i + 1);
    return text;
}

} // namespace

// Each test builds its own TestApp, signs in and opens the page on a queued order. init and
// cleanup reset the static state that would otherwise carry from one test into the next.
class TestOrderDetails : public QObject
{
    Q_OBJECT

private slots:
    // Clears any HUD left by an earlier test, so toast checks see only this test's message.
    void init() { HUD::clear(); }
    void cleanup()
    {
        // Signs out, drops any state-table override and forgets dialled URLs. All three are static
        // and outlive the TestApp of a single test.
        LVUserSession::cleanUserInformation();
        // nullopt removes an override set with overrideBundleTable, so tests that set none read
        // the bundled table.
        OrderStateTable::overrideBundleTable(std::nullopt);
        Dialer::clearDialedURLs();
    }

    void rowTapsFollowTheState_data()
    {
        // reacting lists the rows of the information box that open the editor in each state; rows
        // not listed must emit nothing at all.
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QList<int>>("reacting");
        QTest::newRow("3000 waits for the customer: every row") << qint64(3000) << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("3002 waits for the deposit: every row") << qint64(3002) << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("3003 paid: date, time and place") << qint64(3003) << QList<int>{1, 2, 3};
        QTest::newRow("3004 shot: none") << qint64(3004) << QList<int>{};
    }
    void rowTapsFollowTheState()
    {
        QFETCH(qint64, state);
        QFETCH(QList<int>, reacting);
        TestApp app;
        signIn();
        auto page = open(app, order(2001, state));
        LVOrderInformationView *info = page->details->orderInformationView();
        QVERIFY(info);
        // The rows live in the folding part, so an order that starts folded is unfolded first.
        if (info->animatedView()->isHidden())
            QVERIFY(app.tap("折叠订单信息"));
        QVERIFY(info->animatedView()->isVisible());
        // Rows 1 to 6 are tapped in turn, and actions and senders are cleared before each tap so
        // each check sees only that tap.
        for (int number = 1; number <= 6; ++number) {
            page->actions.clear();
            page->senders.clear();
            QVERIFY(app.tap(info->row(number)));
            if (reacting.contains(number)) {
                QCOMPARE(page->actions, QStringList{"clickEditButton:"});
                QCOMPARE(page->senders.first(), info->row(number));
                // The edit screen came up; back to the page for the next row.
                QVERIFY(app.waitFor([&] { return page->navigation->topViewController() != page->details; }));
                // Pops without animation. The 400 ms advance lets the page finish reappearing
                // before the next row is tapped.
                page->navigation->popViewController(false);
                app.advance(400);
            } else {
                // The row number is the failure message, naming the row that reacted when it
                // should not have.
                QVERIFY2(page->actions.isEmpty(), qPrintable(QString::number(number)));
            }
        }
        // The remark always opens its editor; it is scrolled clear of the button bar first.
        page->details->scrollView()->setContentOffset(page->details->scrollView()->maximumContentOffset());
        app.processEvents();
        page->actions.clear();
        QVERIFY(app.tap(info->remarkView()));
        // Unlike the rows, the remark answers in every state listed, with its own handler.
        QCOMPARE(page->actions, QStringList{"clickEditRemark:"});
    }

    void informationTexts_data()
    {
        // Each row gives execute_time and the date and time texts expected. grey says whether the
        // time label uses the light grey of a missing time.
        QTest::addColumn<QJsonValue>("executeTime");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("grey");
        // 16:00Z plus eight hours is 00:00 on 11 May, which reads as no time given. 16:30Z gives
        // 00:30, shown as 上午 12:30.
        QTest::newRow("16:00Z is midnight in GMT+8: no time given")
            << QJsonValue("2024-05-10T16:00:00.000Z") << "2024年05月11日 星期六" << "未填写时间" << true;
        QTest::newRow("16:30Z is half past midnight")
            << QJsonValue("2024-05-10T16:30:00.000Z") << "2024年05月11日 星期六" << "上午 12:30" << false;
        // A time with its own +0800 offset is shown at that wall-clock time: 15:00 becomes 下午
        // 03:00.
        QTest::newRow("an afternoon in the text's own offset")
            << QJsonValue("2016-05-20T15:00:00.000+0800") << "2016年05月20日 星期五" << "下午 03:00" << false;
        // An order entered on the phone may carry the milliseconds the form sent.
        QTest::newRow("milliseconds") << QJsonValue(double(1798439400000)) << "2026年12月28日 星期一" << "下午 02:30"
                                      << false;
        // The same count of milliseconds written as digits in a string reads the same as the
        // number.
        QTest::newRow("milliseconds as a numeric text")
            << QJsonValue("1798439400000") << "2026年12月28日 星期一" << "下午 02:30" << false;
        // A time that does not read leaves day and time empty, never a day of 1970.
        QTest::newRow("unparsable") << QJsonValue("next Tuesday") << "" << "" << false;
        QTest::newRow("a count far too small to be a shoot") << QJsonValue(12) << "" << "" << false;
        // 1e16 milliseconds is about 317,000 years after 1970, beyond any four-digit year, so day
        // and time stay empty.
        QTest::newRow("a count past any four-digit year") << QJsonValue("9999999999999999") << "" << "" << false;
    }
    void informationTexts()
    {
        QFETCH(QJsonValue, executeTime);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(bool, grey);
        TestApp app;
        signIn();
        // Every other field is an edge case at once: a half-yuan price, a zero deposit, a blank
        // address, a null series and a whitespace-only remark. Each field's fallback is checked by
        // one load.
        auto page = open(app, order(2002, 3001, {{"execute_time", executeTime},
                                                 {"price", 6999.5},
                                                 {"deposit", 0},
                                                 {"execute_address", "  "},
                                                 {"series_name", QJsonValue::Null},
                                                 {"execute_remarks", "\n "}}));
        LVOrderInformationView *info = page->details->orderInformationView();
        QVERIFY(info);
        QCOMPARE(info->dateLabel()->text(), date);
        QCOMPARE(info->timeLabel()->text(), time);
        // Compares the time label's text colour with 0.8 grey. It is true only for the midnight
        // row, where the time is missing.
        QCOMPARE(info->timeLabel()->palette().color(QPalette::WindowText) == QColor::fromRgbF(0.8f, 0.8f, 0.8f), grey);
        QCOMPARE(info->locationLabel()->text(), QStringLiteral("待定"));
        QCOMPARE(info->packageLabel()->text(), QStringLiteral("未知套系"));
        QCOMPARE(info->priceLabel()->text(), QStringLiteral("6999.50"));
        QCOMPARE(info->earnestMoneyLabel()->text(), QStringLiteral("0.00"));
        QCOMPARE(info->remarkLabel()->text(), QString());
        // orderInformationArray holds the six texts in row order and is compared whole, so a
        // changed fallback must appear both there and in the labels.
        QCOMPARE(page->details->orderInformationArray(),
                 (QStringList{date, time, "待定", "未知套系", "6999.50", "0.00"}));
    }

    // The order's amounts as the server holds them: two decimals, no number for one too large to hold.
    void amountsAsTheServerHoldsThem_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.01") << QJsonValue(0.01) << "0.01";
        QTest::newRow("6999.50 as text") << QJsonValue("6999.50") << "6999.50";
        QTest::newRow("2000") << QJsonValue(2000) << "2000.00";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0.00";
        // centsText below takes a qint64 count of cents. 1e20 yuan is 1e22 cents, far past its
        // largest value of about 9.22e18, and the label is expected to be empty.
        QTest::newRow("1e20") << QJsonValue(1e20) << "";
        // The same amount written as twenty digits of text must also give an empty label, not a
        // rounded number.
        QTest::newRow("1e20 as text") << QJsonValue("100000000000000000000") << "";
    }
    void amountsAsTheServerHoldsThem()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(QString, shown);
        TestApp app;
        signIn();
        auto page = open(app, order(2002, 3001, {{"price", amount}, {"deposit", amount}}));
        LVOrderInformationView *info = page->details->orderInformationView();
        QVERIFY(info);
        QCOMPARE(info->priceLabel()->text(), shown);
        QCOMPARE(info->earnestMoneyLabel()->text(), shown);
        // Only the too-large row is captured, to record how the empty labels look.
        if (QTest::currentDataTag() == QByteArray("1e20"))
            app.screenshot(QStringLiteral("order_details_amount_too_large"));
    }

    void centsAreShownWithTwoDecimals_data()
    {
        // centsText turns a signed count of cents into yuan with exactly two decimals.
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole yuan") << qint64(699900) << "6999.00";
        QTest::newRow("fifty cents") << qint64(699950) << "6999.50";
        // 5 cents is 0.05: the cents keep their leading zero and the yuan part shows 0.
        QTest::newRow("five cents") << qint64(5) << "0.05";
        QTest::newRow("negative") << qint64(-5) << "-0.05";
        // The lowest qint64, -9223372036854775808 cents, is -92233720368547758.08 yuan. Its
        // magnitude has no positive qint64, so the sign must be handled without negating the whole
        // value.
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << "-92233720368547758.08";
    }
    void centsAreShownWithTwoDecimals()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(centsText(cents), text);
    }

    void twoOfThreeActionsAreShown()
    {
        TestApp app;
        signIn();
        // State 3001 gets edit plus switches 1, 2 and 3, yet the bar is expected to show only 拒绝
        // and 确认. 修改订单 is tapped separately further down.
        OrderStateTable::overrideBundleTable(QVariantMap{{"3001", entry("待确认", buttons({1, 2, 3}, true))}});
        auto page = open(app, order(2003, 3001));
        const QList<Button *> shown = visibleActions(page->details);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0]->title(), QStringLiteral("拒绝"));
        QCOMPARE(shown[1]->title(), QStringLiteral("确认"));
        QVERIFY(shown[0]->x() < shown[1]->x());
        // The first button is light grey; the second is the brand colour at 95% opacity.
        QCOMPARE(shown[0]->backgroundColor(), QColor::fromRgbF(0.831f, 0.831f, 0.831f));
        QColor brand(246, 98, 72);
        brand.setAlphaF(0.95f);
        QCOMPARE(shown[1]->backgroundColor(), brand);
        QCOMPARE(page->details->currentOrderButtonView()->height(), 45);
        // The bar is 45 high and rests on the view's bottom. geometry().bottom() is one less than
        // the last pixel row, hence the + 1.
        QCOMPARE(page->details->currentOrderButtonView()->geometry().bottom() + 1, page->details->view()->height());
        // Without a finish button there is no finishShootButton and requestNetworkTime is not
        // asked for. finishingTheShoot checks the opposite case.
        QVERIFY(!page->details->finishShootButton());
        QVERIFY(!page->actions.contains("requestNetworkTime"));
        // The content reaches past the bar so that the last box can be scrolled clear of it.
        QCOMPARE(page->details->scrollView()->contentSize().height(),
                 boxes(page->details).last()->geometry().bottom() + 1 + 45);
        // A finger on a button turns its white title black.
        auto darkPixels = [](Button *b) {
            // Counts pixels whose grey is below 60 in a grab of the button. A white title on
            // colour gives none.
            const QImage image = b->grab().toImage();
            int dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    dark += qGray(image.pixel(x, y)) < 60 ? 1 : 0;
            return dark;
        };
        QCOMPARE(darkPixels(shown[1]), 0);
        // A press without a release should show the pressed look. Releasing at (-5, -5), outside
        // the button, ends the press without a click.
        QTest::mousePress(shown[1], Qt::LeftButton, {}, shown[1]->rect().center());
        QVERIFY(darkPixels(shown[1]) > 20);
        QTest::mouseRelease(shown[1], Qt::LeftButton, {}, QPoint(-5, -5));
        // From here actions holds only the handlers of the taps below.
        page->actions.clear();
        // Each button calls its own handler; the edit button its.
        // Each asks first: the confirm alert and the reject screen are closed again before the next tap.
        QVERIFY(app.tap("确认"));
        // The confirm alert is dismissed with 取消, so the order is not confirmed before the next
        // tap.
        QVERIFY(app.alert() && app.alert()->tapAction("取消"));
        app.processEvents();
        QVERIFY(app.tap("拒绝"));
        QVERIFY(app.tap("关闭"));
        app.processEvents();
        QVERIFY(app.tap("修改订单"));
        // mid from the first clickEnableButton: drops whatever was emitted before it, then expects
        // the three handlers in tap order.
        QCOMPARE(page->actions.mid(page->actions.indexOf("clickEnableButton:")),
                 (QStringList{"clickEnableButton:", "clickRejectButton:", "clickEditButton:"}));
        // The navigation title is the title of the state's entry.
        QCOMPARE(page->details->navigationItem()->title(), QStringLiteral("待确认"));
        app.screenshot("orderdetails-3001-two-buttons");
    }

    void finishingTheShoot_data()
    {
        // Switch 4 alone is expected to give a full-width orange finish button. With switch 3
        // beside it, the page asks for the network time and keeps the button as finishShootButton.
        QTest::addColumn<QVariantList>("switches");
        QTest::addColumn<bool>("waitsForTime");
        QTest::newRow("alone: full width in orange") << buttons({4}) << false;
        QTest::newRow("beside closing: grey until the time is known") << buttons({3, 4}) << true;
    }
    void finishingTheShoot()
    {
        QFETCH(QVariantList, switches);
        QFETCH(bool, waitsForTime);
        TestApp app;
        signIn();
        OrderStateTable::overrideBundleTable(QVariantMap{{"3003", entry("待拍摄", switches)}});
        auto page = open(app, order(2004, 3003));
        const QList<Button *> shown = visibleActions(page->details);
        // The finish button is expected last in the bar in both rows.
        Button *finish = shown.last();
        QCOMPARE(finish->title(), QStringLiteral("完成拍摄"));
        QCOMPARE(page->actions.contains("requestNetworkTime"), waitsForTime);
        QCOMPARE(page->details->finishShootButton() == finish, waitsForTime);
        if (!waitsForTime) {
            QCOMPARE(shown.size(), 1);
            // Alone, the button fills the bar: x 0, y 0, the full view width and 45 high.
            QCOMPARE(finish->geometry(), QRect(0, 0, page->details->view()->width(), 45));
            QColor brand(246, 98, 72);
            brand.setAlphaF(0.95f);
            QCOMPARE(finish->backgroundColor(), brand);
        }
    }

    void scanTitleFollowsTheState_data()
    {
        // Switch 8 gives a single scan button. Its title follows the order state, while its
        // handler stays clickScanButton:.
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QString>("title");
        QTest::newRow("3004 uploads the originals") << qint64(3004) << "上传原片";
        QTest::newRow("3005 keeps the plain scan") << qint64(3005) << "扫一扫";
        QTest::newRow("3006 uploads the retouched") << qint64(3006) << "上传精修并生成作品";
        QTest::newRow("3007 uploads the retouched") << qint64(3007) << "上传精修并生成作品";
        QTest::newRow("3008 changes the retouched") << qint64(3008) << "修改精修片";
    }
    void scanTitleFollowsTheState()
    {
        QFETCH(qint64, state);
        QFETCH(QString, title);
        TestApp app;
        signIn();
        // The table key is the state as integer text, e.g. "3004". stateWithoutAnEntry shows that
        // "3100.0" does not match.
        OrderStateTable::overrideBundleTable(QVariantMap{{QString::number(state), entry("扫描", buttons({8}))}});
        auto page = open(app, order(2005, state));
        const QList<Button *> shown = visibleActions(page->details);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0]->title(), title);
        QVERIFY(app.tap(shown[0]));
        QCOMPARE(page->actions.last(), QStringLiteral("clickScanButton:"));
    }

    void stateWithoutAnEntry_data()
    {
        // Three tables that give state 3100 nothing usable: no key at all, a key whose value is
        // plain text, and a key written as a decimal number.
        QTest::addColumn<QVariantMap>("table");
        QTest::newRow("no entry for the state") << QVariantMap{{"3001", entry("待确认", buttons({1, 2}))}};
        QTest::newRow("entry that is not a dictionary") << QVariantMap{{"3100", "待确认"}};
        QTest::newRow("table keyed by numbers") << QVariantMap{{"3100.0", entry("待确认", buttons({1, 2}))}};
    }
    void stateWithoutAnEntry()
    {
        QFETCH(QVariantMap, table);
        TestApp app;
        signIn();
        OrderStateTable::overrideBundleTable(table);
        // customer is null, so the customer box is expected to fall back to 未填写 while the order
        // number still shows.
        auto page = open(app, order(2006, 3100, {{"customer", QJsonValue::Null}}));
        const QList<QWidget *> shown = boxes(page->details);
        // Without a usable entry, only two boxes remain: the header reading 状态获取失败 and the
        // customer box.
        QCOMPARE(shown.size(), 2);
        auto *header = qobject_cast<LVOrderStateViewNew *>(shown[0]);
        QVERIFY(header);
        QCOMPARE(header->stateLabel()->text(), QStringLiteral("状态获取失败"));
        auto *customer = qobject_cast<LVCustomerInformationView *>(shown[1]);
        QVERIFY(customer);
        QCOMPARE(customer->userNameLabel()->text(), QStringLiteral("客户姓名：未填写"));
        QCOMPARE(customer->orderSerialNumber()->text(), QStringLiteral("订单编号：2006"));
        // Nor is there a button bar, a show button, a navigation title or a right bar item.
        QVERIFY(!page->details->currentOrderButtonView());
        QVERIFY(!page->details->showButton());
        QCOMPARE(page->details->navigationItem()->title(), QString());
        QVERIFY(!page->details->navigationItem()->rightBarButtonItem());
    }

    void withoutAnOrderIdNothingIsAskedFor()
    {
        TestApp app;
        signIn();
        // No order ID is set: no details request is sent, and the page still shows the failure
        // header and a customer box numbered 0.
        auto *details = new LVOrderDetailsViewController;
        app.setRoot(new TKNavigationController(new ViewController));
        qobject_cast<NavigationController *>(app.window()->rootViewController())->pushViewController(details, false);
        app.processEvents();
        QVERIFY(app.waitFor([&] { return settled(details); }));
        QVERIFY(app.requestsTo(kDetails).isEmpty());
        const QList<QWidget *> shown = boxes(details);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(qobject_cast<LVOrderStateViewNew *>(shown[0])->stateLabel()->text(), QStringLiteral("状态获取失败"));
        auto *customer = qobject_cast<LVCustomerInformationView *>(shown[1]);
        QCOMPARE(customer->userNameLabel()->text(), QStringLiteral("客户姓名：未填写"));
        QCOMPARE(customer->orderSerialNumber()->text(), QStringLiteral("订单编号：0"));
        QVERIFY(!details->currentOrderButtonView());
        // A pull does the same again.
        pull(app, details);
        QVERIFY(app.waitFor([&] { return settled(details); }));
        // The pull must not send a request either, and the page keeps its two boxes.
        QVERIFY(app.requestsTo(kDetails).isEmpty());
        QCOMPARE(boxes(details).size(), 2);
    }

    void malformedDisplaySwitchesDoNotBreakThePage_data()
    {
        // displayContent comes in shapes the page must survive: empty, too short, not a list,
        // wrong types in every slot, and a button list of 40 switches where the page expects
        // eleven.
        QTest::addColumn<QVariant>("displayContent");
        QTest::newRow("empty list") << QVariant(QVariantList{});
        QTest::newRow("three elements") << QVariant(QVariantList{0, 0, QVariantMap{{"Display", true}, {"Status", 9}}});
        QTest::newRow("a text") << QVariant(QStringLiteral("all"));
        QTest::newRow("wrong types everywhere")
            << QVariant(QVariantList{"x", QVariant(), "Display", QVariantList{}, 7, "Status", QVariantMap{}, "",
                                     QVariantMap{{"0", true}}});
        QTest::newRow("too many buttons")
            << QVariant(QVariantList{0, 0, 0, 0, 0, 0, 0, 0, QVariantList(40, true)});
    }
    void malformedDisplaySwitchesDoNotBreakThePage()
    {
        QFETCH(QVariant, displayContent);
        TestApp app;
        signIn();
        OrderStateTable::overrideBundleTable(
            QVariantMap{{"3001", QVariantMap{{"title", "待确认"}, {"status", "等待确认"}, {"displayContent", displayContent}}}});
        auto page = open(app, order(2007, 3001));
        const QList<QWidget *> shown = boxes(page->details);
        // Whatever the shape, the header and at least one more box appear, the header reads the
        // entry's status, and no more than two buttons show.
        QVERIFY(shown.size() >= 2);
        auto *header = qobject_cast<LVOrderStateViewNew *>(shown[0]);
        QVERIFY(header);
        QCOMPARE(header->stateLabel()->text(), QStringLiteral("等待确认"));
        QVERIFY(visibleActions(page->details).size() <= 2);
    }

    void closedOrderShowsItsCancelReason_data()
    {
        // The closed state 3101 shows its cancel reason, or 未填写取消原因 when the reason is blank or
        // the key is missing.
        QTest::addColumn<QJsonValue>("reason");
        QTest::addColumn<QString>("shown");
        QTest::newRow("given") << QJsonValue("客户行程有变，改期后再约") << "客户行程有变，改期后再约";
        QTest::newRow("blank") << QJsonValue("  ") << "未填写取消原因";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "未填写取消原因";
    }
    void closedOrderShowsItsCancelReason()
    {
        QFETCH(QJsonValue, reason);
        QFETCH(QString, shown);
        TestApp app;
        signIn();
        QJsonObject o = order(2015, 3101);
        // For the absent row the key is not added at all, so the order holds no cancel_reason.
        if (!reason.isUndefined())
            o.insert("cancel_reason", reason);
        auto page = open(app, o);
        // The reason box takes the first place, where the header would be, and there is neither a
        // progress bar nor a button bar.
        auto *header = qobject_cast<LVCancelReasonView *>(boxes(page->details).first());
        QVERIFY(header);
        QCOMPARE(header->cancelReasonLabel()->text(), shown);
        QVERIFY(!box<LVOrderStateBarView>(page->details));
        QVERIFY(!page->details->currentOrderButtonView());
        if (QTest::currentDataTag() == QByteArray("given"))
            app.screenshot("orderdetails-closed-cancel-reason");
    }

    void progressBarMarksTheStepsReached()
    {
        TestApp app;
        signIn();
        auto page = open(app, order(2008, 3002));
        LVOrderStateBarView *bar = box<LVOrderStateBarView>(page->details);
        QVERIFY(bar);
        const QColor brand(246, 98, 72);
        // For 3002 the first two steps are in the brand colour. Later steps, sampled at 2 and 4,
        // are in the unreached colour.
        QCOMPARE(bar->stepColour(0), brand);
        QCOMPARE(bar->stepColour(1), brand);
        QCOMPARE(bar->stepColour(2), LVOrderStateBarView::unreachedColour);
        QCOMPARE(bar->stepColour(4), LVOrderStateBarView::unreachedColour);
    }

    void foldingTwiceRestoresThePage_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<bool>("startsFolded");
        QTest::newRow("3003 starts open") << qint64(3003) << false;
        QTest::newRow("3009 starts folded, with boxes below") << qint64(3009) << true;
    }
    void foldingTwiceRestoresThePage()
    {
        QFETCH(qint64, state);
        QFETCH(bool, startsFolded);
        TestApp app;
        signIn();
        // State 3009 also shows a work box, so the work reply is queued. This leaves boxes below
        // the information box whose shift can be checked.
        app.server().queueReply(kWork, StandinReply::success(QJsonObject{{"title", "西湖初夏"}}));
        auto page = open(app, order(2010, state, {{"work_id", 1006}}));
        LVOrderDetailsViewController *d = page->details;
        LVOrderInformationView *info = d->orderInformationView();
        QVERIFY(info);
        // The folding part's height is the amount by which the information box shrinks and every
        // later box moves.
        const int foldable = info->animatedView()->height();
        QCOMPARE(info->animatedView()->isHidden(), startsFolded);
        // Folded, the box is its full Height less the folding part.
        QCOMPARE(info->height(), LVOrderInformationView::Height - (startsFolded ? foldable : 0));
        // animatedHeight carries a sign: minus the folding part's height when folded, plus it when
        // open.
        QCOMPARE(d->animatedHeight(), startsFolded ? -foldable : foldable);
        // The arrow is turned by pi when folded and by 0 when open.
        QCOMPARE(info->foldButton()->rotation(), startsFolded ? M_PI : 0.0);

        auto geometries = [&] {
            QList<QRect> list;
            for (QWidget *w : boxes(d))
                list << w->geometry();
            return list;
        };
        const QList<QRect> before = geometries();
        const qreal contentBefore = d->scrollView()->contentSize().height();
        // The position of the information box among the boxes. Only the boxes after it must move.
        const int index = int(boxes(d).indexOf(info));

        QVERIFY(app.tap("折叠订单信息"));
        // Example: an open box whose folding part is 100 high gives change -100, so the box and
        // the content height shrink by 100 and every later box moves up 100.
        const int change = startsFolded ? foldable : -foldable;
        QCOMPARE(info->height(), before[index].height() + change);
        QCOMPARE(info->animatedView()->isHidden(), !startsFolded);
        QCOMPARE(d->scrollView()->contentSize().height(), contentBefore + change);
        const QList<QRect> middle = geometries();
        for (int i = index + 1; i < middle.size(); ++i)
            QCOMPARE(middle[i], before[i].translated(0, change));
        if (state == 3003)
            app.screenshot("orderdetails-3003-folded");

        // A tap on the header folds as the arrow does.
        QVERIFY(app.tap(info->headerView()));
        // A second fold must put every box and the content height back exactly where they were.
        QCOMPARE(geometries(), before);
        QCOMPARE(d->scrollView()->contentSize().height(), contentBefore);
        QCOMPARE(info->animatedView()->isHidden(), startsFolded);
        QCOMPARE(d->animatedHeight(), startsFolded ? -foldable : foldable);
        QCOMPARE(info->foldButton()->rotation(), startsFolded ? M_PI : 0.0);
        // After the animation, the opacity of the folding part ends at 0 when folded and at 1 when
        // open.
        QCOMPARE(ViewTransform::of(info->animatedView())->opacity(), startsFolded ? 0.0 : 1.0);
    }

    // The review box of a reviewed order shows the review as the review list does: the tags the customer chose,
    // marked, then the comment on a line of its own; never the "$&" they are joined by.
    void reviewBoxShowsTheTagsAndTheComment_data()
    {
        QTest::addColumn<QJsonValue>("evaluate");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two tags and a comment") << QJsonValue("服务热情$&专业又亲切$&拍得很好，下次还来")
                                                << "# 服务热情 # 专业又亲切 \n拍得很好，下次还来";
        // A tag with an empty comment still ends in the space and line break: # 服务热情 followed by
        // \n.
        QTest::newRow("a tag without a comment") << QJsonValue("服务热情$&") << "# 服务热情 \n";
        // Text without $& is taken as a comment alone and shown as it is.
        QTest::newRow("a comment alone") << QJsonValue("拍得很好") << "拍得很好";
        // No review at all shows 默认好评.
        QTest::newRow("no review") << QJsonValue(QJsonValue::Null) << "默认好评";
    }
    void reviewBoxShowsTheTagsAndTheComment()
    {
        QFETCH(QJsonValue, evaluate);
        QFETCH(QString, shown);
        TestApp app;
        signIn();
        auto page = open(app, order(2011, 3011, {{"customer_evaluate", evaluate}, {"work_id", 1006}}));
        LVOrderDetailsViewController *d = page->details;
        QVERIFY(d);
        LVOrderCustomerEvaluationView *review = box<LVOrderCustomerEvaluationView>(d);
        QVERIFY(review);
        QCOMPARE(review->evaluationTextView()->text(), shown);
        // The joiner must not show through in any row, whatever the split gives.
        QVERIFY(!review->evaluationTextView()->text().contains(QStringLiteral("$&")));
        if (QTest::currentDataTag() == QByteArray("two tags and a comment")) {
            d->scrollView()->setContentOffset(d->scrollView()->maximumContentOffset());
            app.processEvents();
            app.screenshot("orderdetails-3011-review");
        }
    }

    // A review of any length reads whole: the box grows to the text at the page's width (a short one keeps the
    // box's height), and the page scrolls under the wheel until its last line shows above the button bar.
    void reviewBoxReadsWhole_data()
    {
        QTest::addColumn<QString>("said");
        QTest::addColumn<QSize>("screen");
        // Each text runs at two screen sizes. The size goes into the row name, so every row has
        // its own tag and screenshot name.
        for (const QSize screen : {QSize(375, 667), QSize(320, 568)}) {
            const QString size = QStringLiteral(" %1x%2").arg(screen.width()).arg(screen.height());
            QTest::newRow(qPrintable(QStringLiteral("short") + size))
                << QStringLiteral("服务热情$&专业又亲切$&拍得很好，下次还来") << screen;
            QTest::newRow(qPrintable(QStringLiteral("four lines") + size))
                << QStringLiteral("服务热情$&专业又亲切$&") + lines(QStringLiteral("评价"), 3) << screen;
            QTest::newRow(qPrintable(QStringLiteral("taller than the window") + size))
                << QStringLiteral("服务热情$&") + lines(QStringLiteral("评价"), 40) << screen;
        }
    }
    void reviewBoxReadsWhole()
    {
        QFETCH(QString, said);
        QFETCH(QSize, screen);
        TestApp app(screen);
        signIn();
        auto page = open(app, order(2012, 3011, {{"customer_evaluate", said}, {"work_id", 1006}}));
        LVOrderCustomerEvaluationView *review = box<LVOrderCustomerEvaluationView>(page->details);
        QVERIFY(review);
        QLabel *text = review->evaluationTextView();
        // The label must be at least as tall as its text needs at its own width, so that no line
        // is cut off.
        QVERIFY2(text->height() >= text->heightForWidth(text->width()),
                 qPrintable(QStringLiteral("the review is %1 tall for a text of %2")
                                .arg(text->height())
                                .arg(text->heightForWidth(text->width()))));
        // right() is the last pixel column, width minus one, so < screen.width() means the label
        // ends inside the window.
        QVERIFY(inWindow(app, text).right() < screen.width());
        // The short review, under 30 characters, keeps the box's fixed Height.
        if (said.size() < 30)
            QCOMPARE(review->height(), LVOrderCustomerEvaluationView::Height);
        // The review is the last box: the page reaches to its foot.
        ScrollView *scroll = page->details->scrollView();
        QVERIFY(scroll->contentSize().height() >= review->geometry().bottom() + 1);
        // A wheel step of 200, with 2000 ms to settle, must bring the page to its maximum offset
        // even for the tallest review.
        app.wheel(scroll, 200);
        app.advance(2000);
        QCOMPARE(scroll->contentOffset().y(), scroll->maximumContentOffset().y());
        QWidget *bar = page->details->currentOrderButtonView();
        // The foot is the top of the bar when one shows; otherwise it is the row below the scroll
        // view.
        const int foot = bar && bar->isVisible() ? inWindow(app, bar).top() : inWindow(app, scroll).bottom() + 1;
        const QRect shown = inWindow(app, text);
        // The review's last line, its top plus the text's height, must end no lower than the foot.
        QVERIFY2(shown.top() + text->heightForWidth(text->width()) <= foot,
                 qPrintable(QStringLiteral("the review's last line ends at y %1, below %2")
                                .arg(shown.top() + text->heightForWidth(text->width()))
                                .arg(foot)));
        // Spaces in the data tag become underscores in the screenshot name.
        app.screenshot(QStringLiteral("orderdetails-review-whole-") +
                       QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    }

    void orderWithPhotosAndWork()
    {
        TestApp app;
        signIn();
        const QString host = app.server().baseUrl().toString();
        QJsonArray photos;
        // Three photos on the test server's host, so the card can load real images.
        for (int i = 1; i <= 3; ++i)
            photos.append(QJsonObject{{"url", host + QStringLiteral("demo/orders/2010/decorated-%1.jpg").arg(i)},
                                      {"file_name", QStringLiteral("精修_%1.jpg").arg(i)}});
        app.server().queueReply("api/p/user/order/decorated/list", StandinReply::success(photos));
        app.server().queueReply(kWork, StandinReply::success(QJsonObject{{"title", "西湖初夏"},
                                                                          {"cover_url", host + "demo/works/1006.jpg"},
                                                                          {"createdAt", "2024-05-19T17:00:00.000Z"},
                                                                          {"isVerify", "2"}}));
        auto page = open(app, order(2010, 3009, {{"work_id", 1006}}));
        LVOrderDetailsViewController *d = page->details;
        LVOrderProductView *work = box<LVOrderProductView>(d);
        QVERIFY(work);
        QVERIFY(app.waitFor([&] { return work->themeLabel()->text() == QStringLiteral("西湖初夏"); }));
        // createdAt 2024-05-19T17:00Z is 01:00 on 20 May in GMT+8, hence 2024.05.20.
        QCOMPARE(work->productTimeLabel()->text(), QStringLiteral("2024.05.20"));
        // The work request carries the order's work_id as id. Going through toVariant and toString
        // accepts it whether it is sent as a number or as text.
        QCOMPARE(app.requestsTo(kWork).last().json.toObject().value("id").toVariant().toString(), QStringLiteral("1006"));
        QList<LVSelectPhotoViewController *> cards;
        // The photo card is a child controller, not a box of the scroll content, and exactly one
        // is expected for 3009.
        for (ViewController *child : d->childViewControllers())
            if (auto *card = qobject_cast<LVSelectPhotoViewController *>(child))
                cards << card;
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0]->status, qint64(2));
        // The card is a third of the view width less 8, plus 60. At width 375, (375 - 8) / 3 is
        // 122 in integer division, so the card is 182 high.
        QCOMPARE(cards[0]->view()->height(), (d->view()->width() - 8) / 3 + 60);
        // 3张 counts the three photos queued above.
        QVERIFY(app.waitFor([&] { return cards[0]->imageCountLabel()->text() == QStringLiteral("3张"); }));
        QVERIFY(app.waitFor([&] { return cards[0]->rightImageView()->hasImage() && work->coverImageView()->hasImage(); }));
        // The work box sits right under the card.
        QCOMPARE(work->y(), cards[0]->view()->geometry().bottom() + 1);
        d->scrollView()->setContentOffset(QPointF(0, 250));
        app.processEvents();
        app.screenshot("orderdetails-3009-photos-and-work");

        // Tapping the work's title opens a preview with the work ID as text and isVerify 2, read
        // from the reply's "2".
        QVERIFY(app.tap(work->titleView()));
        auto *preview = qobject_cast<QORProPreviewController *>(page->navigation->topViewController());
        QVERIFY(preview);
        QCOMPARE(preview->pid(), QStringLiteral("1006"));
        QCOMPARE(preview->isVerify(), qint64(2));
        QVERIFY(preview->isOrder_or_pro_Page());
    }

    // The demo business's order awaiting completion has its work: the box shows it and its tap opens a preview that
    // the stand-in knows.
    void demoOrderPastTheUploadShowsItsWork()
    {
        TestApp app;
        signIn();
        qint64 workId = 0;
        // The work ID of order 2010 is read from the server's own store, so the preview can find
        // that work there.
        for (const QJsonValue &o : app.server().store().list("orders", "orders"))
            if (o["id"].toInteger() == 2010)
                workId = o["work_id"].toInteger();
        QVERIFY(workId > 0);
        auto page = open(app, order(2010, 3009, {{"work_id", workId}}));
        LVOrderProductView *work = box<LVOrderProductView>(page->details);
        QVERIFY(work);
        QVERIFY(app.waitFor([&] { return work->themeLabel()->text() == QStringLiteral("郑明轩的大理旅拍"); }));
        QVERIFY(app.waitFor([&] { return work->coverImageView()->hasImage(); }));
        page->details->scrollView()->setContentOffset(page->details->scrollView()->maximumContentOffset());
        app.processEvents();
        app.screenshot("orderdetails-3009-demo-work");

        QVERIFY(app.tap(work->titleView()));
        auto *preview = qobject_cast<QORProPreviewController *>(page->navigation->topViewController());
        QVERIFY(preview);
        QCOMPARE(preview->pid(), QString::number(workId));
        QCOMPARE(preview->isVerify(), qint64(2));
        QVERIFY(app.waitFor([&] { return !preview->imgArray().isEmpty(); }));
        // The preview must not report the data as missing.
        QVERIFY(app.toast() != QStringLiteral("数据不存在"));
        app.advance(1000);
        app.screenshot("orderdetails-3009-demo-work-preview");
    }

    void workThatFailsToLoadKeepsItsFallbacks_data()
    {
        // Replies with a blank or null title, and one with an unreadable date; the box keeps 未知标题
        // and 未知时间.
        QTest::addColumn<QJsonObject>("work");
        QTest::newRow("no title, no date") << QJsonObject{{"title", "  "}};
        QTest::newRow("unreadable date") << QJsonObject{{"title", QJsonValue::Null}, {"createdAt", "yesterday"}};
    }
    void workThatFailsToLoadKeepsItsFallbacks()
    {
        QFETCH(QJsonObject, work);
        TestApp app;
        signIn();
        app.server().queueReply(kWork, StandinReply::success(work));
        auto page = open(app, order(2011, 3009, {{"work_id", 5}}));
        // The local is named box, so ::box is needed to name the helper.
        LVOrderProductView *box = ::box<LVOrderProductView>(page->details);
        QVERIFY(app.waitFor([&] { return box->themeLabel()->text() == QStringLiteral("未知标题"); }));
        QCOMPARE(box->productTimeLabel()->text(), QStringLiteral("未知时间"));
        // Before any reply the preview gets 0 as the review state; a reply without one reads as 0 as well.
        page->details->scrollView()->setContentOffset(page->details->scrollView()->maximumContentOffset());
        app.processEvents();
        QVERIFY(app.tap(box->tapView()));
        auto *preview = qobject_cast<QORProPreviewController *>(page->navigation->topViewController());
        QVERIFY(preview);
        QCOMPARE(preview->isVerify(), qint64(0));
    }

    void emptyOrRefusedReloadKeepsTheOrder_data()
    {
        // Four replies to a reload: an empty list, datas that is an object rather than a list, a
        // refusal with its own message, and a connection dropped before any byte. Each should give
        // a toast and keep the order already shown.
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("empty datas") << StandinReply::success(QJsonArray{}) << "订单数据为空";
        QTest::newRow("datas not a list") << StandinReply::success(QJsonObject{{"id", 1}}) << "订单数据为空";
        QTest::newRow("refused") << StandinReply::failure("订单不存在") << "订单不存在";
        QTest::newRow("network") << StandinReply::dropped(StandinReply::DropPoint::BeforeAnyByte) << "网络不给力";
    }
    void emptyOrRefusedReloadKeepsTheOrder()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        auto page = open(app, order(2012, 3001));
        LVOrderDetailsViewController *d = page->details;
        // The count of requests so far, so the wait below sees exactly one more, sent by the pull.
        const int loads = int(app.requestsTo(kDetails).size());
        app.server().queueReply(kDetails, reply);
        pull(app, d);
        QVERIFY(app.waitFor([&] { return app.requestsTo(kDetails).size() == loads + 1; }));
        // The toast gets up to 15000 ms, a longer wait than the request count gets.
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }, 15000));
        QVERIFY(settled(d));
        QCOMPARE(d->insideModel().ID, qint64(2012));
        auto *header = qobject_cast<LVOrderStateViewNew *>(boxes(d).first());
        QVERIFY(header);
        // The header still reads 3001's status from the loaded table, so the order shown before
        // the reload stays.
        QCOMPARE(header->stateLabel()->text(), OrderStateTable::load().entry(3001).status());
        // After a network failure the information box is not checked.
        if (toast != QStringLiteral("网络不给力"))
            QVERIFY(d->orderInformationView());
    }

    void startUpShowsTheBarAndAQuietHeader()
    {
        TestApp app;
        signIn();
        auto *list = new ViewController;
        auto *navigation = new TKNavigationController(list);
        app.setRoot(navigation);
        // The screen below had hidden the bar (as the scanner's opener does).
        navigation->setNavigationBarHidden(true);
        app.server().queueReply(kDetails, StandinReply::success(QJsonArray{order(2018, 3001)}));
        QPointer<LVOrderDetailsViewController> details = new LVOrderDetailsViewController;
        details->setOrderID(QStringLiteral("2018"));
        navigation->pushViewController(details, false);
        QVERIFY(app.waitFor([&] { return settled(details) && details->insideModel().ID == 2018; }));
        // The 400 ms advance lets the appearance finish. The bar is then shown again, and the
        // header's labels and both scroll indicators are hidden.
        app.advance(400);
        QVERIFY(!navigation->isNavigationBarHidden());
        QVERIFY(details->header()->isStateLabelHidden());
        QVERIFY(details->header()->isLastUpdatedTimeLabelHidden());
        QVERIFY(!details->scrollView()->showsVerticalScrollIndicator());
        QVERIFY(!details->scrollView()->showsHorizontalScrollIndicator());
    }

    void reloadsWhenAWorkWasModified()
    {
        TestApp app;
        signIn();
        auto page = open(app, order(2013, 3001));
        const int loads = int(app.requestsTo(kDetails).size());
        app.server().queueReply(kDetails, StandinReply::success(QJsonArray{order(2013, 3002)}));
        // A modifyWorkSuccess notification must make the page reload. The queued reply moves the
        // state from 3001 to 3002, and exactly one more request is sent, for ID 2013.
        NotificationCenter::defaultCenter().post(QStringLiteral("modifyWorkSuccess"));
        QVERIFY(app.waitFor([&] { return page->details->insideModel().state == 3002 && settled(page->details); }));
        QCOMPARE(int(app.requestsTo(kDetails).size()), loads + 1);
        QCOMPARE(app.requestsTo(kDetails).last().json.toObject().value("id").toVariant().toString(), QStringLiteral("2013"));
    }

    void backSkipsTheNewOrderForm()
    {
        TestApp app;
        signIn();
        // A state that does not share itself on arrival, so nothing covers the back button.
        auto page = open(app, order(2014, 3001), 1, true);
        int called = 0;
        // Counts calls of enableOrderOpration. Only leaving through the back button is expected to
        // call it.
        page->details->enableOrderOpration = [&] { ++called; };
        // The stack is list, form, details.
        QCOMPARE(page->navigation->viewControllers().size(), 3);
        // With a pop count set the edge swipe is off, so the swipe below must leave the details on
        // top.
        QVERIFY(!page->navigation->interactivePopGestureRecognizer()->isEnabled());
        app.swipeBackFromLeftEdge();
        QCOMPARE(page->navigation->topViewController(), page->details.data());
        // Back pops both the details and the form, leaving only the list. The callback runs once
        // and the gesture is enabled again.
        QVERIFY(app.tap(backButton(page->details)));
        QVERIFY(app.waitFor([&] { return page->navigation->viewControllers().size() == 1; }));
        QCOMPARE(page->navigation->topViewController()->title(), QStringLiteral("订单"));
        QCOMPARE(called, 1);
        QVERIFY(page->navigation->interactivePopGestureRecognizer()->isEnabled());
    }

    void backCountBeyondTheStackStopsAtItsBottom()
    {
        TestApp app;
        signIn();
        // A pop count of 5 with only two controllers below the details stops at the list instead
        // of failing.
        auto page = open(app, order(2016, 3001), 5);
        QVERIFY(app.tap(backButton(page->details)));
        QVERIFY(app.waitFor([&] { return page->navigation->viewControllers().size() == 1; }));
    }

    void swipeBackLeavesWithoutTheCallback()
    {
        TestApp app;
        signIn();
        auto page = open(app, order(2017, 3000));
        int called = 0;
        page->details->enableOrderOpration = [&] { ++called; };
        // With no pop count the edge swipe is on and pops the page, but unlike back it does not
        // call the callback.
        QVERIFY(page->navigation->interactivePopGestureRecognizer()->isEnabled());
        app.swipeBackFromLeftEdge();
        QVERIFY(app.waitFor([&] { return page->navigation->viewControllers().size() == 1; }));
        QCOMPARE(called, 0);
    }

    void customerPopUp_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QJsonObject>("customer");
        QTest::addColumn<QString>("address");
        // 3001 hides the delivery address even when one is given. 3003 shows it, or the fallback
        // when it is blank.
        QTest::newRow("3001 hides the address")
            << qint64(3001) << QJsonObject{{"name", "林晓"}, {"delivery_address", "杭州市西湖区文三路 90 号"}}
            << "客户未填写地址";
        QTest::newRow("3003 shows it") << qint64(3003)
                                       << QJsonObject{{"name", "林晓"}, {"delivery_address", "杭州市西湖区文三路 90 号"}}
                                       << "杭州市西湖区文三路 90 号";
        QTest::newRow("3003 without one") << qint64(3003) << QJsonObject{{"delivery_address", " "}} << "客户未填写地址";
    }
    void customerPopUp()
    {
        QFETCH(qint64, state);
        QFETCH(QJsonObject, customer);
        QFETCH(QString, address);
        TestApp app;
        signIn();
        // wxCustomer is null and customer holds only a name and an address, so nickname, phone and
        // location all show their fallbacks.
        auto page = open(app, order(2018, state, {{"customer", customer}, {"wxCustomer", QJsonValue::Null}}));
        QVERIFY(app.tap("客户资料"));
        auto *pop = app.window()->findChild<LVCustomerInformationPopView *>();
        QVERIFY(pop);
        QVERIFY(pop->isVisible());
        QCOMPARE(pop->nameLabel()->text(), QStringLiteral("未填写昵称"));
        QCOMPARE(pop->phoneNumLabel()->text(), QStringLiteral("未填写电话"));
        QCOMPARE(pop->locationLabel()->text(), QStringLiteral("未填写位置"));
        QTextDocument doc;
        // The address label holds rich text, so it is turned into plain text before comparing.
        doc.setHtml(pop->addressLabel()->text());
        QCOMPARE(doc.toPlainText(), address);
        qint64 reported = 0;
        // Opening the card sends exactly one statistics report of type 22025, carrying orderID
        // 2018.
        QVERIFY(app.waitFor([&] { return reports(app, "22025", &reported) == 1; }));
        QCOMPARE(reported, qint64(2018));
        if (state == 3003 && customer.contains("name"))
            app.screenshot("orderdetails-customer-popup");
        // A touch anywhere takes it away.
        app.press(QPoint(20, 100));
        app.release(QPoint(20, 100));
        app.processEvents();
        QVERIFY(app.waitFor([&] { return !app.window()->findChild<LVCustomerInformationPopView *>(); }));
    }

    // The customer's card reads whole: every row is as tall as its text needs at its width (short texts keep the
    // card's look), the card stays inside the window, and rows taller than the window scroll under the wheel to the
    // address's last line; a tap still closes the card.
    void customerCardReadsWhole_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QSize>("screen");
        const QString longName = QStringLiteral("林晓（森系婚纱一日全程，周末上午拍摄，外景加内景）");
        for (const QSize screen : {QSize(375, 667), QSize(320, 568)}) {
            const QString size = QStringLiteral(" %1x%2").arg(screen.width()).arg(screen.height());
            QTest::newRow(qPrintable(QStringLiteral("short") + size))
                << QStringLiteral("小林") << QStringLiteral("杭州市西湖区文三路 90 号") << screen;
            QTest::newRow(qPrintable(QStringLiteral("a long name and address") + size))
                << longName << lines(QStringLiteral("地址"), 2) << screen;
            QTest::newRow(qPrintable(QStringLiteral("an address taller than the window") + size))
                << longName << lines(QStringLiteral("地址"), 30) << screen;
        }
    }
    void customerCardReadsWhole()
    {
        QFETCH(QString, nickname);
        QFETCH(QString, address);
        QFETCH(QSize, screen);
        TestApp app(screen);
        signIn();
        auto page = open(app, order(2020, 3003, {{"customer", QJsonObject{{"name", "林晓"}, {"phone", "13571234560"},
                                                                           {"delivery_address", address}}},
                                                 {"wxCustomer", QJsonObject{{"nickname", nickname}}}}));
        QVERIFY(app.tap("客户资料"));
        auto *pop = app.window()->findChild<LVCustomerInformationPopView *>();
        QVERIFY(pop);
        app.advance(400);
        QCOMPARE(pop->nameLabel()->text(), nickname);
        const QRect card = inWindow(app, pop->baseView());
        QVERIFY2(app.window()->rect().contains(card), "the card stays inside the window");
        // When the card holds a scroller of that name, rows are checked against its area;
        // otherwise they are checked against the card itself.
        auto *scroller = qobject_cast<ScrollView *>(app.findByObjectName(QStringLiteral("customerRowsScroller")));
        const QRect room = scroller ? inWindow(app, scroller) : card;
        QVERIFY(card.contains(room));
        for (QLabel *value : {pop->nameLabel(), pop->phoneNumLabel(), pop->locationLabel(), pop->addressLabel()}) {
            QVERIFY2(value->height() >= value->heightForWidth(value->width()),
                     qPrintable(QStringLiteral("%1 is %2 tall for a text of %3")
                                    .arg(value->objectName())
                                    .arg(value->height())
                                    .arg(value->heightForWidth(value->width()))));
            const QRect shown = inWindow(app, value);
            // Every label stays within the card's left and right edges, even when its rows scroll.
            QVERIFY(shown.left() >= card.left() && shown.right() <= card.right());
            if (!scroller)
                QVERIFY2(card.contains(shown), qPrintable(value->objectName()));
        }
        const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        app.screenshot(QStringLiteral("orderdetails-customer-card-") + tag);
        if (nickname.size() < 5)
            QCOMPARE(card.height(), 12 * 2 + 3 * 44 + 70);   // the card's look for short texts
        if (scroller) {
            // A scroller is expected only for the 30-sentence address, which is well over 300
            // characters.
            QVERIFY(address.size() > 300);
            app.wheel(scroller, 200);
            app.advance(2000);
            // At the end of the scroll, the offset plus the viewport height equals the content
            // height.
            QCOMPARE(scroller->contentOffset().y() + scroller->height(), scroller->contentSize().height());
            QVERIFY(inWindow(app, pop->addressLabel()).top() + pop->addressLabel()->heightForWidth(
                        pop->addressLabel()->width()) <= room.bottom() + 1);
            QVERIFY2(pop->isVisible(), "the wheel leaves the card up");
            app.screenshot(QStringLiteral("orderdetails-customer-card-") + tag + QStringLiteral("_end"));
        }
        // A tap on the address, scrolled or not, closes the card as a tap anywhere does.
        app.tapAt(inWindow(app, pop->addressLabel()).intersected(room).center());
        QVERIFY(app.waitFor([&] { return !app.window()->findChild<LVCustomerInformationPopView *>(); }));
    }

    // A screen reader closes the card as a tap anywhere does; nothing of the page under it takes its press meanwhile.
    void aScreenReaderClosesTheCustomerCard()
    {
        TestApp app;
        signIn();
        auto page = open(app, order(2020, 3003, {{"customer", QJsonObject{{"name", "林晓"}, {"phone", "13571234560"}}}}));
        QVERIFY(app.tap("客户资料"));
        app.advance(400);
        auto *pop = app.window()->findChild<LVCustomerInformationPopView *>();
        QVERIFY(pop && pop->isVisible());
        // The screen reader finds the close action under 关闭客户资料, and that action belongs to the
        // card itself.
        QWidget *close = app.readerFind(QStringLiteral("关闭客户资料"));
        QCOMPARE(close, static_cast<QWidget *>(pop));
        QVERIFY(app.readerPress(close));
        app.advance(400);
        QVERIFY(app.waitFor([&] { return !app.window()->findChild<LVCustomerInformationPopView *>(); }));
        // Once the card is closed, the 客户资料 button can be found again.
        QVERIFY(app.find(QStringLiteral("客户资料")));
    }

    // With the customer card up, the keyboard reaches nothing of the order page under it: Space on the focused
    // 客户资料 opens no second card, Tab and Space reach neither 返回 nor the page's buttons. Escape closes the card, and
    // 客户资料 has the focus again and opens it once more (the control row).
    void noKeyReachesThePageUnderTheCustomerCard()
    {
        TestApp app;
        signIn();
        auto page = open(app, order(2021, 3003, {{"customer", QJsonObject{{"name", "林晓"}, {"phone", "13571234560"}}}}));
        QWidget *button = app.find(QStringLiteral("客户资料"));
        QVERIFY(button);
        // The button gets the focus directly, so Space acts on it as a tap would.
        button->setFocus(Qt::OtherFocusReason);
        app.key(Qt::Key_Space);
        app.advance(400);
        auto cards = [&] {
            int shown = 0;
            for (auto *card : app.window()->findChildren<LVCustomerInformationPopView *>())
                shown += card->isVisible() ? 1 : 0;
            return shown;
        };
        QCOMPARE(cards(), 1);   // Space on the focused button opens the card, as a tap does
        ViewController *details = app.topViewController();
        // Six rounds of Space, Tab and Return try to reach the page under the card. The card count
        // must stay 1 and the details must stay on top.
        for (int i = 0; i < 6; ++i) {
            app.key(Qt::Key_Space);
            app.key(Qt::Key_Tab);
            app.key(Qt::Key_Return);
            app.advance(400);
        }
        QCOMPARE(cards(), 1);
        QCOMPARE(app.topViewController(), details);
        app.screenshot(QStringLiteral("orderdetails-card-keys"));
        app.key(Qt::Key_Escape);
        app.advance(400);
        QVERIFY(app.waitFor([&] { return cards() == 0; }));
        app.processEvents();
        // After Escape the focus is back on 客户资料, so the next Space opens the card once more.
        QCOMPARE(QApplication::focusWidget(), button);
        app.key(Qt::Key_Space);
        app.advance(400);
        QCOMPARE(cards(), 1);
    }

    void phoneCall_data()
    {
        QTest::addColumn<QJsonValue>("phone");
        QTest::addColumn<QString>("dialled");
        // The dash and the space are dropped, leaving the digits only.
        QTest::newRow("landline with separators") << QJsonValue("0571-8888 1234") << "tel:057188881234";
        // The leading space is dropped and the plus sign is kept.
        QTest::newRow("international") << QJsonValue(" +86 135 7123 4560") << "tel:+8613571234560";
        // Every other character that is not a digit is dropped, so 135?x=1#...alert(1) keeps 135,
        // 1 and 1, giving tel:13511.
        QTest::newRow("text that tries to be a URL") << QJsonValue("135?x=1#javascript:alert(1)") << "tel:13511";
        // Blank, absent or digit-free numbers dial nothing and show 未填写电话号码 instead.
        QTest::newRow("blank") << QJsonValue("   ") << "";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("no digits") << QJsonValue("稍后告知") << "";
    }
    void phoneCall()
    {
        QFETCH(QJsonValue, phone);
        QFETCH(QString, dialled);
        TestApp app;
        signIn();
        Dialer::clearDialedURLs();
        auto page = open(app, order(2019, 3001, {{"customer", QJsonObject{{"phone", phone}}}}));
        QVERIFY(app.tap("拨打电话"));
        if (dialled.isEmpty()) {
            QVERIFY(Dialer::dialedURLs().isEmpty());
            QCOMPARE(app.toast(), QStringLiteral("未填写电话号码"));
        } else {
            QCOMPARE(Dialer::dialedURLs(), QList<QUrl>{QUrl(dialled)});
            QCOMPARE(Dialer::dialedURLs().first().toString(), dialled);
            // The toast names the number dialled: QUrl("tel:13511").path() is 13511.
            QVERIFY(app.toast().contains(QUrl(dialled).path()));
        }
    }
};

// Builds the main function that creates the application object and runs every private slot of the
// class as a test.
QTEST_MAIN(TestOrderDetails)
#include "tst_orderdetails.moc"
