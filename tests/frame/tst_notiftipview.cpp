// The WeChat-binding popup: its layout by screen width, the fresh QR code (which scans to the binding page), the
// server's tip, the ways a load fails, the operation reported on every close, and the WeChat-only share.
#include "frame/LVAnchorStatistics.h"
#include "frame/QORNotifTipView.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageview.h"
#include "platform/navigationcontroller.h"
#include "platform/scrollview.h"
#include "platform/share.h"
#include "platform/userdefaults.h"
#include "works/library/QORShareView.h"
#include "testapp.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#define ZX_USE_UTF8   // results as UTF-8 text
#include <ZXing/ReadBarcode.h>

namespace {

// kQRPath is the endpoint the popup asks for its QR picture; kTipPath is the endpoint for the
// server's tip.
const QString kQRPath = QStringLiteral("api/p/wechat/getTmpQRUrl");
const QString kTipPath = QStringLiteral("api/p/tips/bindWXTips");

void signIn()
{
    // Stores a signed-in user with id 10001. That id is sent as sceneId by the QR request and ends
    // the link the QR code decodes to.
    UserDefaults::standard().setObject(QStringLiteral("userInfomation"),
                                       QVariantMap{{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}});
}

// Collects the "type" field of each JSON body posted to the operate statistics path, in the order
// the requests arrived.
QStringList reportedCodes(TestApp &app)
{
    QStringList codes;
    for (const auto &request : app.requestsTo(QStringLiteral("api/statistics/ios/operate")))
        codes << request.json.toObject().value(QStringLiteral("type")).toString();
    return codes;
}

void screenUnderneath(TestApp &app)
{
    // A titled screen inside a navigation controller is made root, so the popup opens over a real
    // screen.
    auto *screen = new ViewController;
    screen->setTitle(QStringLiteral("微信通知设置"));
    app.setRoot(new NavigationController(screen));
}

QPointer<QORNotifTipView> openPopup(TestApp &app)
{
    screenUnderneath(app);
    // Returned as a QPointer so tests can tell when the popup has deleted itself on closing.
    auto *popup = new QORNotifTipView;
    popup->show();
    return popup;
}

QString decodeQR(const QImage &picture)
{
    // Converted to 8-bit grey so the bytes can be handed to ZXing as luminance. bytesPerLine is
    // passed as the row stride because image rows may be padded.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    // Only QR codes are searched for. An empty string is returned when nothing decodes, so a
    // comparison fails cleanly.
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

} // namespace

class TestNotifTipView : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, so shares posted by an earlier test are not counted.
    void init() { ShareClient::_reset(); }

    // One layout per screen width; the QR code shows, the wheel goes, the tip's texts replace the layout's own.
    void layoutByWidth_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("layout");
        // The widths map to layouts 0, 2 and 1, which is not the order of the widths.
        QTest::newRow("320 points: layout 0") << QSize(320, 568) << 0;
        QTest::newRow("375 points: layout 2") << QSize(375, 667) << 2;
        QTest::newRow("414 points: layout 1") << QSize(414, 736) << 1;
    }

    void layoutByWidth()
    {
        QFETCH(QSize, screen);
        QFETCH(int, layout);
        TestApp app(screen);
        signIn();
        QPointer<QORNotifTipView> popup = openPopup(app);
        QCOMPARE(popup->nibIndex(), layout);
        ImageView *qr = popup->qrCodeImageView();
        // Only in layout 0 does the QR view carry no tag (tag 0); the other layouts give it
        // qrCodeImageViewTag.
        QCOMPARE(ViewTags::tag(qr), layout == 0 ? 0 : QORNotifTipView::qrCodeImageViewTag);
        // On opening, a spinning indicator sits inside the QR view and the HUD spins. Both clear
        // once the picture has loaded.
        QVERIFY(ViewTags::viewWithTag(qr, QORNotifTipView::indicatorTag));
        QVERIFY(HUD::isSpinning());
        QVERIFY(app.waitFor([&] { return qr->hasImage() && !HUD::isVisible(); }));
        app.processEvents();
        QVERIFY(!ViewTags::viewWithTag(qr, QORNotifTipView::indicatorTag));
        QCOMPARE(popup->titleLabel()->text(), QStringLiteral("绑定微信服务号"));
        QVERIFY(popup->contentLabel()->text().startsWith(QStringLiteral("扫描二维码关注服务号")));
        QCOMPARE(popup->cancelButton()->text(), QString(QChar(0xE91B)));
        QCOMPARE(popup->shareButton()->text(), QString(QChar(0xE9B6)));
        // The first QR request carries the signed-in id as the string "10001".
        QCOMPARE(app.requestsTo(kQRPath).first().json.toObject().value("sceneId").toString(), QStringLiteral("10001"));
        // The picture as shown scans to the binding page of the signed-in photographer.
        QCOMPARE(decodeQR(qr->image()), app.server().baseUrl().toString() + QStringLiteral("bindWechat?id=10001"));
        // The card lies wholly inside the popup's rectangle.
        QVERIFY(popup->rect().contains(popup->findChild<QWidget *>(QStringLiteral("notifTipCard"))->geometry()));
        app.screenshot(QStringLiteral("frame_wechat_binding_%1").arg(screen.width()));
    }

    // The server's tip reads whole: each line at the card's width, the card inside the window, and a tip taller than
    // the window scrolling to its last line with the QR code and the share button still in sight.
    void aLongTipReadsWhole_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("a long tip at 320") << QSize(320, 568) << 30;
        QTest::newRow("a long tip at 375") << QSize(375, 667) << 30;
        QTest::newRow("a short tip at 375") << QSize(375, 667) << 1;
    }
    void aLongTipReadsWhole()
    {
        QFETCH(QSize, screen);
        QFETCH(int, paragraphs);
        TestApp app(screen);
        signIn();
        QStringList lines;
        for (int i = 1; i <= paragraphs; ++i)
            lines << QStringLiteral("第%1条：绑定后，预约、付款和订单的通知会及时发到您的微信。").arg(i);
        // The tip reply is a one-element array whose content joins the numbered lines with
        // newlines.
        app.server().queueReply(kTipPath, StandinReply::success(QJsonArray{QJsonObject{
                                              {"title", QStringLiteral("绑定微信服务号，及时收到每一条预约和付款的通知")},
                                              {"content", lines.join(QLatin1Char('\n'))}}}));
        QPointer<QORNotifTipView> popup = openPopup(app);
        // Waits until the content label shows the server's text in place of the layout's own.
        QVERIFY(app.waitFor([&] { return popup && popup->contentLabel()->text().startsWith(QStringLiteral("第1条")); }));
        app.processEvents();
        auto inWindow = [&](QWidget *w) {
            return app.window()->rect().contains(QRect(w->mapTo(app.window(), QPoint(0, 0)), w->size()));
        };
        QWidget *card = popup->findChild<QWidget *>(QStringLiteral("notifTipCard"));
        QVERIFY(inWindow(card));
        QVERIFY(inWindow(popup->qrCodeImageView()));
        QVERIFY(inWindow(popup->shareButton()));
        for (QLabel *label : {popup->titleLabel(), popup->contentLabel()})
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text().left(12)));
        auto *scroller = popup->findChild<ScrollView *>(QStringLiteral("notifTipTextScroller"));
        QCOMPARE(scroller != nullptr, paragraphs > 1);
        app.screenshot(QStringLiteral("frame_wechat_binding_tip_%1_%2").arg(paragraphs).arg(screen.width()));
        // Without a scroller, the card itself is the region that must show the last line.
        QWidget *shown = scroller ? static_cast<QWidget *>(scroller) : card;
        if (scroller) {
            app.wheel(scroller, 300);
            // Advancing 3000 ms after the 300 wheel step lets any scroll animation finish before
            // positions are measured.
            app.advance(3000);
        }
        QLabel *content = popup->contentLabel();
        const QRect seen(shown->mapTo(app.window(), QPoint(0, 0)), shown->size());
        // A point 4 pixels above the content label's bottom stands for the last line and must fall
        // inside the visible region.
        const QPoint lastLine = content->mapTo(app.window(), QPoint(0, content->height() - 4));
        QVERIFY2(seen.contains(lastLine), qPrintable(QStringLiteral("last line at %1, shown %2..%3")
                                                         .arg(lastLine.y()).arg(seen.top()).arg(seen.bottom())));
    }

    // How a failed load ends: a failed request or picture closes the popup with its toast; a refusal stays open.
    void failedLoads_data()
    {
        QTest::addColumn<QString>("qrReply");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("stays");
        // A dropped request toasts "网络不给力". A success pointing at a missing picture, or whose
        // payload is the number 42 rather than text, toasts the longer message; all three close
        // the popup. A failure reply toasts its own message and the popup stays open.
        QTest::newRow("request fails") << "dropped" << "网络不给力" << false;
        QTest::newRow("picture fails") << "missing picture" << "网络不给力，请稍后再试" << false;
        QTest::newRow("datas no text") << "datas number" << "网络不给力，请稍后再试" << false;
        QTest::newRow("refused") << "refused" << "请先完善个人资料" << true;
    }

    void failedLoads()
    {
        QFETCH(QString, qrReply);
        QFETCH(QString, toast);
        QFETCH(bool, stays);
        TestApp app;
        signIn();
        if (qrReply == QLatin1String("dropped"))
            app.server().queueReply(kQRPath, StandinReply::dropped());
        else if (qrReply == QLatin1String("missing picture"))
            app.server().queueReply(kQRPath, StandinReply::success(app.server().baseUrl().toString()
                                                                   + QStringLiteral("demo/qrcode/none.gif")));
        else if (qrReply == QLatin1String("datas number"))
            app.server().queueReply(kQRPath, StandinReply::success(42));
        else
            app.server().queueReply(kQRPath, StandinReply::failure(QStringLiteral("请先完善个人资料")));
        // The tip's answer dismisses the HUD when it comes; it comes late here, so the load's toast is seen first.
        StandinReply lateTip = StandinReply::dropped();
        // The tip's answer is held back for 3000 ms.
        lateTip.delayMs = 3000;
        app.server().queueReply(kTipPath, lateTip);
        QPointer<QORNotifTipView> popup = openPopup(app);
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        app.processEvents();
        // The popup is still alive exactly when the row expects it to stay.
        QCOMPARE(!popup.isNull(), stays);
        if (stays) {
            // The wheel keeps turning over the empty QR view; the layout's own texts stay.
            QVERIFY(ViewTags::viewWithTag(popup->qrCodeImageView(), QORNotifTipView::indicatorTag));
            // On refusal the title keeps the layout's own text, since no tip replaced it.
            QCOMPARE(popup->titleLabel()->text(), QStringLiteral("绑定微信服务"));
            // A popup that stays open reports no 61007. One closed by a failed load reports 61007
            // exactly once.
            QVERIFY(!reportedCodes(app).contains(QStringLiteral("61007")));
            app.screenshot(QStringLiteral("frame_wechat_binding_refused"));
        } else {
            QVERIFY(app.waitFor([&] { return reportedCodes(app) == QStringList{QStringLiteral("61007")}; }));
        }
    }

    void closingReports61007()
    {
        TestApp app;
        signIn();
        QPointer<QORNotifTipView> popup = openPopup(app);
        QVERIFY(app.waitFor([&] { return popup->qrCodeImageView()->hasImage(); }));
        // Closing with the "关闭" button deletes the popup and reports 61007 once.
        QVERIFY(app.tap(QStringLiteral("关闭")));
        app.processEvents();
        QVERIFY(!popup);
        QVERIFY(app.waitFor([&] { return reportedCodes(app) == QStringList{QStringLiteral("61007")}; }));
    }

    void shareBeforeThePictureOpensNoSheet()
    {
        TestApp app;
        signIn();
        // A failure reply means no picture ever loads, so the later share tap has nothing to
        // share.
        app.server().queueReply(kQRPath, StandinReply::failure(QStringLiteral("请稍候")));
        StandinReply lateTip = StandinReply::dropped();
        lateTip.delayMs = 3000;
        app.server().queueReply(kTipPath, lateTip);
        QPointer<QORNotifTipView> popup = openPopup(app);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("请稍候"); }));
        QVERIFY(app.tap(QStringLiteral("分享")));
        // The toast is read right after the tap, so it is raised while the tap is handled. The
        // refused share still reports 41002 once.
        QCOMPARE(app.toast(), QStringLiteral("二维码获取失败，请重试"));
        QVERIFY(!app.window()->findChild<QORShareView *>());
        QVERIFY(app.waitFor([&] { return reportedCodes(app) == QStringList{QStringLiteral("41002")}; }));
    }

    // Chat and timeline get the same invitation; no share statistic goes out.
    void shareSendsTheInvitationToWechat()
    {
        TestApp app;
        signIn();
        QPointer<QORNotifTipView> popup = openPopup(app);
        QVERIFY(app.waitFor([&] { return popup->qrCodeImageView()->hasImage(); }));
        // Share is tapped twice, once per item, and each tap reports 41002; that is where the two
        // 41002 entries below come from.
        for (const QString &item : {QStringLiteral("微信好友"), QStringLiteral("朋友圈")}) {
            QVERIFY(app.tap(QStringLiteral("分享")));
            auto *sheet = app.window()->findChild<QORShareView *>();
            QVERIFY(sheet);
            // The sheet is asked to hide its binding button and every platform except the chat
            // ones, so neither the QQ zone item nor the binding item can be found.
            QVERIFY(sheet->hideBindlingButton() && sheet->hideSharePlatformExceptedWechat());
            QVERIFY(!app.find(QStringLiteral("QQ空间")) && !app.find(QStringLiteral("绑定微信服务")));
            if (item == QStringLiteral("微信好友"))
                app.screenshot(QStringLiteral("frame_wechat_binding_share_sheet"));
            QVERIFY(app.tap(item));
            app.processEvents();
            // Sharing leaves the popup open underneath.
            QVERIFY(popup);   // the popup stays under the share
            // The share client says where it shared; its note is closed before the next share.
            QVERIFY(app.tap(QStringLiteral("知道了")));
        }
        const QList<ShareClient::Post> posts = ShareClient::shared().posts();
        QCOMPARE(posts.size(), 2);
        // Posts are kept in tap order: chat session first, then timeline.
        QCOMPARE(posts.at(0).platform, QStringLiteral("wxsession"));
        QCOMPARE(posts.at(1).platform, QStringLiteral("wxtimeline"));
        const QString link = app.server().baseUrl().toString() + QStringLiteral("bindWechat?id=10001");
        for (const ShareClient::Post &post : posts) {
            QCOMPARE(post.title, QStringLiteral("LumvanePhotographer-摄影师端"));
            QCOMPARE(post.description, QStringLiteral("绑定微信服务，随时随地查看摄影师个人主页"));
            QCOMPARE(post.link, link);
            QCOMPARE(post.image, Image::named(QStringLiteral("appIcon.png")).toImage());
            QVERIFY(!post.image.isNull());
        }
        // A marker statistic sent after the shares. Once it has arrived, any statistic the shares
        // sent earlier has arrived too, so the absence of user-statistics requests below is
        // meaningful.
        LVAnchorStatistics::anchorStatistics(QStringLiteral("00001"));
        QVERIFY(app.waitFor([&] { return reportedCodes(app).contains(QStringLiteral("00001")); }));
        for (const auto &request : app.server().requests())
            QVERIFY2(!request.path.startsWith(QStringLiteral("api/statistics/user/")), qPrintable(request.path));
        // The exact order is two 41002 entries from the two share taps, then the marker.
        QCOMPARE(reportedCodes(app),
                 (QStringList{QStringLiteral("41002"), QStringLiteral("41002"), QStringLiteral("00001")}));
    }
};

QTEST_MAIN(TestNotifTipView)
#include "tst_notiftipview.moc"
