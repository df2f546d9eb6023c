// The set page: its owner and public layouts, the price rule for each viewer, the content texts, the booking refusal,
// the refund policy, the share sheet and what a share sends.
#include "frame/QORDescriptionView.h"
#include "frame/QORNotifTipView.h"
#include "platform/image.h"
#include "platform/imageview.h"
#include "platform/scrollview.h"
#include "platform/share.h"
#include "sets/QORPreviewSetController.h"
#include "sets/QORPreviewSetView.h"
#include "setsfixture.h"
#include "works/library/QORShareView.h"

#include <QLabel>
#include <QPushButton>

using namespace setsfixture;

namespace {

// Selects the sign-in state that openPage sets up before the page loads.
enum class Viewer { Owner, Other, SignedOut };

struct Page
{
    TKNavigationController *navigation = nullptr;
    QORPreviewSetController *page = nullptr;
    // preview() is null until the set has loaded, and it stays null after a failed load.
    QORPreviewSetView *view() const { return page->preview(); }
};

// Opens the page of a set (the demo set 301 changed by the fields given) and waits until it is laid out.
Page openPage(TestApp &app, Viewer viewer, bool ownerLayout, const QJsonObject &changes = {})
{
    if (viewer == Viewer::Owner)
        signIn(owner);
    else if (viewer == Viewer::Other)
        signIn(other);
    else
        signOut();
    QJsonObject set = demoSet(app);
    // Merges the changes into the demo set. An undefined value removes the key; any other value
    // replaces or adds it. QJsonValue() is null, not undefined, so rows that use it send the key
    // with a null value.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().isUndefined())
            set.remove(it.key());
        else
            set.insert(it.key(), it.value());
    }
    replaceSets(app, {set});

    Page shown;
    shown.page = new QORPreviewSetController;
    shown.page->setSid(QStringLiteral("301"));
    // The owner layout is chosen by this flag alone, not by who is signed in. This is why an owner
    // can also be shown the public layout.
    shown.page->setEditEnable(ownerLayout);
    shown.navigation = new TKNavigationController(shown.page);
    app.setRoot(shown.navigation);
    app.processEvents();
    // The QPointer turns null if the page is deleted, so the wait then keeps returning false
    // instead of touching a deleted object.
    QPointer<QORPreviewSetController> page(shown.page);
    // The page is laid out only once it has both a preview view and a model.
    app.waitFor([&] { return page && page->preview() && page->model().has_value(); });
    app.advance(150);
    app.waitFor([&] { return shown.page->preview()->isVisible(); });
    return shown;
}

bool coverShown(TestApp &app, const Page &shown)
{
    // Returns the wait's result, so callers can QVERIFY that the cover has loaded.
    return app.waitFor([&] { return !shown.view()->coverImageView()->image().isNull(); });
}

} // namespace

class TestSetPage : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init before each test, so posts() holds only the posts of the current test.
    void init() { ShareClient::_reset(); }

    void priceAndBookingForEachViewer_data()
    {
        QTest::addColumn<int>("viewer");
        QTest::addColumn<bool>("ownerLayout");
        QTest::addColumn<qint64>("hide");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QString>("depositText");
        QTest::addColumn<bool>("booking");
        QTest::newRow("owner, price shown") << int(Viewer::Owner) << true << qint64(0) << qint64(6999) << "￥6999" << "￥1000" << true;
        QTest::newRow("owner, price 0") << int(Viewer::Owner) << true << qint64(0) << qint64(0) << "￥0" << "￥1000" << true;
        // A price of -1 in this row makes the price and deposit both 1e20, and both labels are
        // expected to be empty.
        QTest::newRow("owner, price and deposit 1e20")
            << int(Viewer::Owner) << true << qint64(0) << qint64(-1) << "" << "" << true;
        // A hidden price hides the deposit too.
        QTest::newRow("owner, price hidden") << int(Viewer::Owner) << true << qint64(1) << qint64(6999) << "价格面议" << "价格面议" << true;
        QTest::newRow("owner in the public layout") << int(Viewer::Owner) << false << qint64(0) << qint64(6999) << "￥6999" << "￥1000" << true;
        // Other photographers see "￥..." for both amounts and get no booking button.
        QTest::newRow("another photographer") << int(Viewer::Other) << false << qint64(0) << qint64(6999) << "￥..." << "￥..." << false;
        QTest::newRow("another photographer, hidden") << int(Viewer::Other) << false << qint64(1) << qint64(6999) << "￥..." << "￥..." << false;
    }

    void priceAndBookingForEachViewer()
    {
        QFETCH(int, viewer);
        QFETCH(bool, ownerLayout);
        QFETCH(qint64, hide);
        QFETCH(qint64, price);
        QFETCH(QString, priceText);
        QFETCH(QString, depositText);
        QFETCH(bool, booking);
        TestApp app;
        // -1 stands for an amount too large to hold.
        const QJsonValue tooLarge(1e20);
        const Page shown = openPage(app, Viewer(viewer), ownerLayout,
                                    {{"is_hide_price", hide},
                                     {"price", price < 0 ? tooLarge : QJsonValue(price)},
                                     {"deposit", price < 0 ? tooLarge : QJsonValue(1000)}});
        QCOMPARE(shown.view()->priceLabel()->text(), priceText);
        QCOMPARE(shown.view()->earnestMoneyLabel()->text(), depositText);
        // Whenever the button is visible in these rows, the viewer is the owner, so tapping it
        // must show the refusal.
        QCOMPARE(shown.page->appointmentButton()->isVisible(), booking);
        if (!booking)
            return;
        QVERIFY(app.tap(shown.page->appointmentButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(app.alert()->message(),
                 QStringLiteral("抱歉，您不能预约自己的服务。请点击右上角图标分享至微信端，提醒客户下单。"));
        // The refusal offers a single action, "知道了".
        QCOMPARE(app.alert()->actions().size(), 1);
        QVERIFY(app.alert()->tapAction(QStringLiteral("知道了")));
    }

    void ownerLayout()
    {
        TestApp app;
        const Page shown = openPage(app, Viewer::Owner, true);
        QCOMPARE(shown.page->titleLabel()->text(), QStringLiteral("森系婚纱・一日全程"));
        // The owner layout places the view 64 px down.
        QCOMPARE(shown.view()->y(), 64);
        QCOMPARE(shown.page->scrollView()->contentSize().height(),
                 qreal(shown.view()->bottomBackView()->geometry().bottom() + 1 + 64));
        QVERIFY(shown.page->editButton()->isVisible());
        QCOMPARE(shown.page->editButton()->accessibleName(), QStringLiteral("编辑套系"));
        QVERIFY(shown.page->leftShareButton()->isVisible());
        QVERIFY(shown.navigation->isNavigationBarHidden());
        QVERIFY(coverShown(app, shown));
        app.screenshot(QStringLiteral("sets_page_owner"));
        // Scrolls 400 px down for the second screenshot.
        shown.page->scrollView()->setContentOffset(QPointF(0, 400));
        app.processEvents();
        app.screenshot(QStringLiteral("sets_page_owner_bottom"));
    }

    void publicLayout()
    {
        TestApp app;
        const Page shown = openPage(app, Viewer::Other, false);
        QVERIFY(shown.page->titleLabel()->text().isEmpty());
        // The public layout has no 64 px offset, and the content height below leaves it out as
        // well.
        QCOMPARE(shown.view()->y(), 0);
        QCOMPARE(shown.page->scrollView()->contentSize().height(),
                 qreal(shown.view()->bottomBackView()->geometry().bottom() + 1));
        QVERIFY(!shown.page->leftShareButton()->isVisible());
        // In the public layout the edit button is labelled "分享" and opens the share sheet.
        QCOMPARE(shown.page->editButton()->accessibleName(), QStringLiteral("分享"));
        QCOMPARE(shown.view()->grapherLabel()->text(), QStringLiteral("林小满"));
        QVERIFY(coverShown(app, shown));
        app.screenshot(QStringLiteral("sets_page_public"));
    }

    void contentTexts_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("no outfits") << QJsonObject{{"dress_num", 0}} << "clothing" << "服装自备";
        QTest::newRow("three outfits") << QJsonObject{{"dress_num", 3}} << "clothing" << "服装3套";
        QTest::newRow("albums without products")
            << QJsonObject{{"album_num", 2}, {"other_product", QJsonValue()}} << "products" << "相册2个";
        QTest::newRow("none without albums")
            << QJsonObject{{"album_num", 0}, {"other_product", "无"}} << "products" << "一套专属微信相册";
        QTest::newRow("products with albums")
            << QJsonObject{{"album_num", 1}, {"other_product", "相框"}} << "products" << "相框\n相册1个";
        // An empty description is replaced by the default reminder text.
        QTest::newRow("empty reminder")
            << QJsonObject{{"description", ""}} << "reminder" << "拍摄前一晚请注意休息，选择晴朗的天气拍摄，效果会更好";
        QTest::newRow("photographer named with a space")
            << QJsonObject{{"photographer", QJsonObject{{"id", 10001}, {"user_name", " "}}}} << "grapher" << "未设置";
        QTest::newRow("duration outside the list") << QJsonObject{{"work_time", 7}} << "time" << "";
        QTest::newRow("half a day") << QJsonObject{{"work_time", 3}} << "time" << "半天拍摄";
        QTest::newRow("retouched only") << QJsonObject{{"give_type", 0}} << "send" << "精修片全送";
        QTest::newRow("all originals") << QJsonObject{{"give_type", 2}} << "send" << "底片全送";
        QTest::newRow("no makeup") << QJsonObject{{"is_makeup", 0}} << "makeup" << "无化妆";
        QTest::newRow("originals") << QJsonObject{{"photo_num", 60}} << "photos" << "60张底片";
        QTest::newRow("retouched") << QJsonObject{{"modify_num", 20}} << "retouched" << "精修20张";
        // Counts are whole numbers never below 0; one too large to hold shows no number rather than a wrong one.
        QTest::newRow("originals 1e19") << QJsonObject{{"photo_num", 1e19}} << "photos" << "张底片";
        // A negative count shows as 0, and a numeric text such as "45" is parsed.
        QTest::newRow("originals -3") << QJsonObject{{"photo_num", -3}} << "photos" << "0张底片";
        QTest::newRow("originals as text") << QJsonObject{{"photo_num", "45"}} << "photos" << "45张底片";
        QTest::newRow("retouched 1e19") << QJsonObject{{"modify_num", 1e19}} << "retouched" << "精修张";
        QTest::newRow("retouched -1") << QJsonObject{{"modify_num", -1}} << "retouched" << "精修0张";
        QTest::newRow("outfits 1e19") << QJsonObject{{"dress_num", 1e19}} << "clothing" << "服装套";
        QTest::newRow("albums 1e19")
            << QJsonObject{{"album_num", 1e19}, {"other_product", QJsonValue()}} << "products" << "相册个";
    }

    void contentTexts()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QString, label);
        QFETCH(QString, text);
        TestApp app;
        const Page shown = openPage(app, Viewer::Owner, true, changes);
        QORPreviewSetView *view = shown.view();
        // Maps each data-row key to its label's text. Every key used in the data rows appears
        // here.
        const QHash<QString, QString> shownTexts{
            {"clothing", view->clothingLabel()->text()},
            {"products", view->otherProductionsLabel()->text()},
            {"reminder", view->reminderTipsLabel()->text()},
            {"grapher", view->grapherLabel()->text()},
            {"time", view->captureTimeLabel()->text()},
            {"send", view->sendLabel()->text()},
            {"makeup", view->dressingLabel()->text()},
            {"photos", view->sendCountLabel()->text()},
            {"retouched", view->delicateFilmLabel()->text()},
        };
        QCOMPARE(shownTexts.value(label), text);
    }

    void aFailedLoadIsTold_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("套系不存在")) << QStringLiteral("套系不存在");
        QTest::newRow("network down") << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void aFailedLoadIsTold()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        // The queued reply answers the page's first load of the set.
        app.server().queueReply(QStringLiteral("api/p/user/plaza/series"), reply);
        auto *page = new QORPreviewSetController;
        page->setSid(QStringLiteral("301"));
        page->setEditEnable(true);
        app.setRoot(new TKNavigationController(page));
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        // After a failed load no preview exists, and the edit button stays disabled.
        QVERIFY(!page->preview());
        QVERIFY(!page->editButton()->isEnabled());
    }

    void policyPopup_data()
    {
        QTest::addColumn<qint64>("refund");
        QTest::addColumn<QString>("start");
        // Refund type 0 and refund type 1 each start with different text, and both begin with a
        // newline.
        QTest::newRow("lenient") << qint64(0) << QStringLiteral("\n约定服务开始前14天以上取消");
        QTest::newRow("strict") << qint64(1) << QStringLiteral("\n预付定金是对双方履行协约的承诺");
    }

    void policyPopup()
    {
        QFETCH(qint64, refund);
        QFETCH(QString, start);
        TestApp app;
        const Page shown = openPage(app, Viewer::Other, false, {{"refund_type", refund}});
        // Scrolls 500 px down first, then taps the policy link by its text.
        shown.page->scrollView()->setContentOffset(QPointF(0, 500));
        app.processEvents();
        QVERIFY(app.tap(QStringLiteral("查看退订政策")));
        QVERIFY(app.waitFor([&] { return !app.window()->findChildren<QORDescriptionView *>().isEmpty(); }));
        QORDescriptionView *policy = app.window()->findChildren<QORDescriptionView *>().first();
        QCOMPARE(policy->title(), QStringLiteral("退订政策"));
        QVERIFY(policy->descriptionText().startsWith(start));
        // The policy popup is shown with a transparency of 0.9.
        QCOMPARE(policy->transparency(), 0.9);
    }

    void shareSheetAndWechatShare_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("type");
        // The order of items in the sheet is not the order of the type codes: item 1 (chat) sends
        // "2" and item 2 (timeline) sends "1".
        QTest::newRow("WeChat chat") << 1 << "wxsession" << "2";
        QTest::newRow("WeChat timeline") << 2 << "wxtimeline" << "1";
        QTest::newRow("Qzone") << 3 << "qzone" << "4";
        QTest::newRow("Weibo") << 4 << "sina" << "3";
    }

    void shareSheetAndWechatShare()
    {
        QFETCH(int, item);
        QFETCH(QString, platform);
        QFETCH(QString, type);
        TestApp app;
        const Page shown = openPage(app, Viewer::Other, false);
        QVERIFY(coverShown(app, shown));
        // Waits for the WeChat thumbnail, so the post uses it and not the logo that
        // shareBeforeTheThumbnailSendsTheLogo expects.
        QVERIFY(app.waitFor([&] {
            return shown.page->getWechatShareImage() && !shown.page->getWechatShareImage()->image().isNull();
        }));
        QVERIFY(app.tap(shown.page->editButton()));
        app.advance(400);
        QORShareView *sheet = app.window()->findChild<QORShareView *>();
        QVERIFY(sheet);
        if (item == 1)
            app.screenshot(QStringLiteral("sets_page_share_sheet"));
        QVERIFY(app.tap(sheet->platformButton(item)));
        app.advance(600);
        QVERIFY(app.waitFor([] { return !ShareClient::shared().posts().isEmpty(); }));
        const ShareClient::Post post = ShareClient::shared().posts().last();
        QCOMPARE(post.platform, platform);
        QCOMPARE(post.description, QStringLiteral("与我相遇，在你最美的时刻 [摄影师 林小满]"));
        const ShareClient::Settings settings = ShareClient::shared().settingsFor(platform);
        const QString page = QStringLiteral("/plaza/serie/301");
        if (platform == QStringLiteral("sina")) {
            // Weibo takes the description and the link as its text.
            QVERIFY2(settings.text.endsWith(page), qPrintable(settings.text));
        } else {
            QCOMPARE(post.title, QStringLiteral("森系婚纱・一日全程"));
            // WeChat posts carry the redirect link. Qzone gets the plain http page address.
            if (platform.startsWith(QStringLiteral("wx")))
                QVERIFY2(settings.url.contains(QStringLiteral("%2Fplaza%2Fserie%2F301&response_type=code&scope=snsapi_base"
                                                              "&state=#wechat_redirect")),
                         qPrintable(settings.url));
            else
                QVERIFY2(settings.url.endsWith(page) && settings.url.startsWith(QStringLiteral("http://")),
                         qPrintable(settings.url));
        }
        // Weibo posts the cover image and the other platforms post the WeChat thumbnail. Only the
        // image sizes are compared.
        const QImage expected = platform == QStringLiteral("sina") ? shown.view()->coverImageView()->image()
                                                                   : shown.page->getWechatShareImage()->image();
        QCOMPARE(post.image.size(), expected.size());

        QVERIFY(app.waitFor([&] {
            return !app.requestsTo(QStringLiteral("api/statistics/user/series/app/share")).isEmpty();
        }));
        const QJsonObject stats =
            app.server().lastRequestTo(QStringLiteral("api/statistics/user/series/app/share")).json.toObject();
        QCOMPARE(stats.value("series_id").toString(), QStringLiteral("301"));
        // user_id is the set owner, while actor_id below is the signed-in viewer.
        QCOMPARE(stats.value("user_id").toString(), QStringLiteral("10001"));
        QCOMPARE(stats.value("type").toString(), type);
        QCOMPARE(stats.value("actor_id").toString(), QStringLiteral("10002"));
        QCOMPARE(stats.value("platform_type").toString(), QStringLiteral("1"));
    }

    void shareBeforeTheThumbnailSendsTheLogo()
    {
        TestApp app;
        // The cover address cannot be loaded, so no thumbnail ever arrives.
        const Page shown = openPage(app, Viewer::Other, false,
                                    {{"cover_url", QStringLiteral("http://127.0.0.1:9/none.jpg")}});
        // Calls the share action directly, without going through the sheet.
        shown.page->_shareActionWithPlatformTypes(QStringLiteral("wxsession"));
        QVERIFY(app.waitFor([] { return !ShareClient::shared().posts().isEmpty(); }));
        const QImage logo = Image::named(QStringLiteral("logo.png")).toImage();
        QVERIFY(!logo.isNull());
        // Without a thumbnail, the post carries an image the size of the logo.
        QCOMPARE(ShareClient::shared().posts().last().image.size(), logo.size());
        QVERIFY(app.waitFor([&] {
            return !app.requestsTo(QStringLiteral("api/statistics/user/series/app/share")).isEmpty();
        }));
        // Even the fallback share is counted, with type "2" for a WeChat chat.
        QCOMPARE(app.server().lastRequestTo(QStringLiteral("api/statistics/user/series/app/share"))
                     .json.toObject().value("type").toString(),
                 QStringLiteral("2"));
    }

    void bindItemOpensTheBindPopup()
    {
        TestApp app;
        const Page shown = openPage(app, Viewer::Owner, true);
        // In the owner layout the left share button opens the sheet, and the sheet there has a
        // bind item.
        QVERIFY(app.tap(shown.page->leftShareButton()));
        app.advance(400);
        QORShareView *sheet = app.window()->findChild<QORShareView *>();
        QVERIFY(sheet && sheet->bindButton());
        QVERIFY(app.tap(sheet->bindButton()));
        app.advance(800);
        // The bind item opens a QORNotifTipView.
        QVERIFY(app.waitFor([&] { return app.window()->findChild<QORNotifTipView *>() != nullptr; }));
    }
};

QTEST_MAIN(TestSetPage)
#include "tst_setpage.moc"
