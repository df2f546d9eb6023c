// The PC scan as a photographer meets it: the scanner with its instruction, a scanned code sent with the session,
// the result screen of a new work and of an order's photos (which waits for the PC to move the order on), the
// failure screen, the toasts of refused codes, and what leaving each screen stops.
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/TKNavigationController.h"
#include "orders/LVOrderDetailsViewController.h"
#include "platform/camera.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/sound.h"
#include "works/authoring/LVScanFailureViewController.h"
#include "works/authoring/LVScanResultController.h"
#include "works/authoring/LVScanScreenLayout.h"
#include "works/authoring/SubVKTScanViewController.h"
#include "qrcodes.h"
#include "testapp.h"

#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

namespace {

// Login token the session is signed in with; the create and upload bodies must carry it as
// login_token, read back from the session.
const QString kToken = QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01");
// Request paths the tests count and inspect in the server's request log.
const QString kCreatePath = QStringLiteral("api/p/user/scan/createWork");
const QString kUploadPath = QStringLiteral("api/p/user/scan/uploadOrderImg");
const QString kDetailsPath = QStringLiteral("api/p/user/order/details");

// Bottom screen of the stack for createWork scans: leaving the scanner, its failure screen or its
// result must bring this screen back on top.
class Opener : public LVViewController
{
    Q_OBJECT
public:
    Opener() { setTitle(QStringLiteral("作品管理")); }
};

// A signed-in photographer on a screen that opens the scanner the way the openers do: the bar hidden, the scanner
// pushed with the scan style, limited to its frame, with the instruction.
struct Scan
{
    TestApp app;
    TKNavigationController *nav = nullptr;
    // The Opener for createWork, or the order details screen for uploadOrderImg; either way, the
    // screen that leaving the scan flow must return to.
    ViewController *opener = nullptr;
    // Set only for uploadOrderImg, so the tests that use details all build the fixture with that
    // type.
    LVOrderDetailsViewController *details = nullptr;
    // A QPointer, so it turns null once the scanner is deleted;
    // failureScreenBackReturnsToTheOpener checks that leaving deletes it.
    QPointer<SubVKTScanViewController> scanner;
    // Index into the server's request log where requestsSinceSetUp starts counting: 0 for
    // createWork, and after the details screen's own load for uploads.
    qsizetype requestsBefore = 0;

    // type "createWork", or "uploadOrderImg" for order 2005 (state 3004 unless given) from its details screen.
    explicit Scan(const QString &type = QStringLiteral("createWork"), const QString &state = QStringLiteral("3004"))
    {
        // Play counts carry over between tests, so each test's ScanSuccess count must start from
        // zero here.
        Sound::resetPlayCounts();
        // The scanner's login token is read back from this session below, so the body checks also
        // cover the session storing it.
        LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
        auto *root = new Opener;
        nav = new TKNavigationController(root);
        app.setRoot(nav);
        opener = root;
        // For uploads the details screen sits between the opener and the scanner, so leaving the
        // result screen lands on details.
        if (type == QLatin1String("uploadOrderImg")) {
            details = new LVOrderDetailsViewController;
            details->setOrderID(QStringLiteral("2005"));
            nav->pushViewController(details, false);
            opener = details;
            // The details screen's own first load is answered before anything is scripted: a reply queued for
            // the scan's reload must not reach it instead.
            if (!app.waitFor([&] { return details->insideModel().state == 3004; }))
                qWarning("the order details did not load");
            // From here on only the result screen's reload counts as a details request, so
            // waitForRequest(kDetailsPath) cannot be satisfied by the screen's first load.
            requestsBefore = app.server().requests().size();
        }
        auto *s = new SubVKTScanViewController;
        s->setStyle(SubVKTScanViewController::scanStyle());
        // Codes are read only inside the scan frame, which is why show() centres the code on
        // scanFrameRect.
        s->setOpenInterestRect(true);
        s->isQQSimulator = true;
        s->emitEvent = type;
        s->setType(type);
        s->setLogin_token(LVUserSession::userInforDict().value(QStringLiteral("token")).toString());
        if (details) {
            // The state goes through a number and back: "3004" stays "3004" and "3008" stays
            // "3008", but a non-numeric state would be sent as "0".
            s->setOrder_state(QString::asprintf("%ld", long(state.toLongLong())));
            s->setUser_id(QStringLiteral("10001"));
            s->setOrder_id(QStringLiteral("2005"));
        }
        scanner = s;
        // Hidden before the push; scannerShowsItsInstructionOverATransparentBar finds it shown and
        // see-through, so the scanner sets the bar up itself when it appears.
        nav->setNavigationBarHidden(true);
        nav->pushViewController(s, true);
        // Lets the animated push finish, so the scanner is on top and reading before any frame is
        // delivered.
        app.processEvents();
    }

    // Holds a frame with the code of text up to the camera, inside the scan frame.
    void show(const QString &text)
    {
        // The frame rect is in screen points on a 375x667 screen, and the canvas is 750x1334, so
        // the centre is doubled: (60, 206, 255, 255) has its centre at (187.5, 333.5), which
        // becomes (375, 667).
        const QPointF centre = QRectF(scanner->scanFrameRect()).center() * 2;
        QImage code = QRCodes::code(text, 8);
        if (code.width() > 440)   // long texts make big codes: smaller modules keep them inside the frame
            code = QRCodes::code(text, qMax(2, 8 * 440 / code.width()));
        scanner->camera()->deliverFrame(
            QRCodes::onCanvas(code, QSize(750, 1334), centre, 0, QColor(60, 60, 60)));
    }

    // Waits for count requests to path since the fixture was set up.
    bool waitForRequest(const QString &path, int count = 1)
    {
        return app.waitFor([&] { return requestsSinceSetUp(path) >= count; });
    }

    qsizetype requestsSinceSetUp(const QString &path)
    {
        // Counts only entries from requestsBefore onward; each matching path adds 1, because the
        // bool comparison converts to 0 or 1.
        const QList<StandinRequest> all = app.server().requests();
        qsizetype n = 0;
        for (qsizetype i = requestsBefore; i < all.size(); ++i)
            n += all.at(i).path == path;
        return n;
    }

    template<typename T>
    T *top() const
    {
        // Null when the top screen is of another type, which lets top<T>() != nullptr serve as a
        // wait condition.
        return qobject_cast<T *>(nav->topViewController());
    }

    bool waitForTop(ViewController *controller)
    {
        return app.waitFor([&] { return nav->topViewController() == controller; });
    }
};

// Turns the title's rich text into plain text with line breaks, so the instruction can be compared
// line by line.
QString plain(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

} // namespace

class TestPcScan : public QObject
{
    Q_OBJECT

private slots:
    void scannerShowsItsInstructionOverATransparentBar()
    {
        Scan s;
        QVERIFY(!s.nav->isNavigationBarHidden());
        QVERIFY(s.nav->navigationBar()->isSeeThrough());
        QVERIFY(s.scanner->isScanning());
        QLabel *title = s.scanner->topTitle();
        QVERIFY(title && title->isVisible());
        // The middle line of the instruction follows the test server's base URL, with "scan"
        // appended.
        const QString page = s.app.server().baseUrl().toString() + QStringLiteral("scan");
        QCOMPARE(plain(title->text()).split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("在电脑浏览器中打开"), page, QStringLiteral("并扫描页面中的二维码")}));
        QCOMPARE(title->font(), Fonts::system(15));
        // Above the frame, centred on (W/2, (H - s)/2 - 70) with s = 375 - 120, at least 60 high.
        QCOMPARE(title->width(), 375);
        QVERIFY(title->height() >= 60);
        // (667 - 255) / 2 - 70 = 206 - 70 = 136 is where the title's middle must fall.
        QCOMPARE(title->y() + title->height() / 2, (667 - 255) / 2 - 70);
        QVERIFY(title->geometry().bottom() < s.scanner->scanFrameRect().top());
        // 255 = 375 - 120 wide; x = (375 - 255) / 2 = 60 and y = (667 - 255) / 2 = 206, so the
        // frame is centred on the screen.
        QCOMPARE(s.scanner->scanFrameRect(), QRect(60, 206, 255, 255));
        s.app.screenshot(QStringLiteral("pcscan_scanner"));
    }

    void blankTextOpensTheFailureScreenWithoutARequest()
    {
        Scan s;
        // Spaces and line breaks alone count as blank text.
        s.show(QStringLiteral("  \n \n  "));
        QVERIFY(s.waitForTop(s.nav->topViewController()));
        auto *failure = s.top<LVScanFailureViewController>();
        QVERIFY(failure);
        QCOMPARE(failure->title(), QStringLiteral("扫描失败"));
        QVERIFY(s.app.requestsTo(kCreatePath).isEmpty());
        s.app.screenshot(QStringLiteral("pcscan_failure"));

        // Next: back to the scanner, which reads again.
        QVERIFY(s.app.tap(failure->nexStepButon));
        QVERIFY(s.waitForTop(s.scanner));
        QVERIFY(s.scanner->isScanning());
        // Once back on the scanner, a readable code goes on to send createWork.
        s.show(QStringLiteral("pc-token"));
        QVERIFY(s.waitForRequest(kCreatePath));
    }

    void failureScreenBackReturnsToTheOpener()
    {
        Scan s;
        // A single space is blank as well, so the failure screen opens.
        s.show(QStringLiteral(" "));
        auto *failure = s.top<LVScanFailureViewController>();
        QVERIFY(failure);
        QVERIFY(s.app.tap(failure->backButton));
        QVERIFY(s.waitForTop(s.opener));
        // Back on the failure screen pops past the scanner, which is deleted.
        QVERIFY(!s.scanner);
    }

    void createScanSendsTheTextUnchangedAndShowsTheResult()
    {
        Scan s;
        // Leading and trailing spaces, a slash and non-ASCII text must all reach the server
        // exactly as scanned.
        const QString code = QStringLiteral(" pc token/with 空格 ");
        s.show(code);
        QVERIFY(s.waitForRequest(kCreatePath));
        const QJsonObject body = s.app.requestsTo(kCreatePath).first().json.toObject();
        // Exactly two keys: a createWork body carries no user, order or state fields.
        QCOMPARE(body, (QJsonObject{{"auth_token", code}, {"login_token", kToken}}));
        QVERIFY(s.app.waitFor([&] { return s.top<LVScanResultController>() != nullptr; }));
        auto *result = s.top<LVScanResultController>();
        QCOMPARE(Sound::playCount(Sound::Kind::ScanSuccess), 1);
        QCOMPARE(result->title(), QStringLiteral("扫描成功"));
        QCOMPARE(result->decriptionLabel->text(), QStringLiteral("正在电脑端生成作品"));
        // New works have no next step; only order uploads show the button.
        QVERIFY(!result->nexStepButon->isVisible());
        QVERIFY(!HUD::isSpinning());
        // The bar has its default look again, with no way back but the screen's own button.
        QVERIFY(!s.nav->navigationBar()->isSeeThrough());
        // Either no "返回" is found at all, or it is the result screen's own back button.
        QVERIFY(!s.app.find(QStringLiteral("返回")) || s.app.find(QStringLiteral("返回")) == result->backButton);
        s.app.screenshot(QStringLiteral("pcscan_result_create"));

        QVERIFY(s.app.tap(result->backButton));
        QVERIFY(s.waitForTop(s.opener));
        // After leaving, the bar is shown with no custom background or shadow, so the scan look is
        // fully undone.
        QVERIFY(!s.nav->isNavigationBarHidden());
        QVERIFY(!s.nav->navigationBar()->backgroundImage().has_value());
        QVERIFY(!s.nav->navigationBar()->shadowImage().has_value());
        // Still 1: leaving the result plays no further success sound.
        QCOMPARE(Sound::playCount(Sound::Kind::ScanSuccess), 1);
    }

    void refusedScansRestartScanningWithAToast_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        // Builds a "failure" envelope whose object carries the result text that picks the toast.
        auto refused = [](const char *result) {
            return StandinReply::envelope(QStringLiteral("failure"), QJsonObject{{"result", QString::fromLatin1(result)}});
        };
        // "record is not exist" and "timeout" both mean an expired code.
        QTest::newRow("record is not exist") << refused("record is not exist") << QStringLiteral("二维码已过期\n请刷新二维码重试");
        QTest::newRow("timeout") << refused("timeout") << QStringLiteral("二维码已过期\n请刷新二维码重试");
        QTest::newRow("invalid params") << refused("invalid params") << QStringLiteral("二维码内容参数失效\n请刷新二维码重试");
        QTest::newRow("missing params") << refused("missing params") << QStringLiteral("二维码内容参数缺失\n请刷新二维码重试");
        // A result text with no mapping of its own falls back to the generic retry toast.
        QTest::newRow("an unknown result") << refused("busy") << QStringLiteral("扫描失败，请重试");
        // When the envelope carries a plain text, that text is shown as it is.
        QTest::newRow("a text in datas, as the expired session's") << StandinReply::failure(QStringLiteral("身份认证已失效，请重新登陆"))
                                                   << QStringLiteral("身份认证已失效，请重新登陆");
        QTest::newRow("datas neither text nor object") << StandinReply::envelope(QStringLiteral("failure"), QJsonArray{1})
                                                     << QStringLiteral("扫描失败，请重试");
        QTest::newRow("a reply that is no envelope") << StandinReply::json(QJsonArray{}) << QStringLiteral("扫描失败，请重试");
        // A dropped reply gives the network toast rather than a scan failure.
        QTest::newRow("no reply") << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void refusedScansRestartScanningWithAToast()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        Scan s;
        // Queued before the code is shown, so the scan's createWork request gets this reply.
        s.app.server().queueReply(kCreatePath, reply);
        s.show(QStringLiteral("pc-token"));
        // Waits for both the toast and the spinner to be gone, so the checks run after the refusal
        // has been fully handled.
        QVERIFY(s.app.waitFor([&] { return !s.app.toast().isEmpty() && !HUD::isSpinning(); }));
        QCOMPARE(s.app.toast(), toast);
        // After a refusal the scanner stays on top and reads again, and no success sound plays.
        QVERIFY(s.scanner->isScanning());
        QCOMPARE(s.nav->topViewController(), s.scanner.data());
        QCOMPARE(Sound::playCount(Sound::Kind::ScanSuccess), 0);
    }

    void standInRefusesExpiredAndGoneCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("toast");
        QTest::newRow("expired") << QStringLiteral("expired") << QStringLiteral("二维码已过期\n请刷新二维码重试");
        QTest::newRow("gone") << QStringLiteral("gone-42") << QStringLiteral("二维码已过期\n请刷新二维码重试");
        QTest::newRow("overlong") << QString(600, QLatin1Char('x')) << QStringLiteral("二维码内容参数失效\n请刷新二维码重试");
    }

    // No reply is queued, so the test server's own handling of these codes decides the toast;
    // show() shrinks the modules of the 600-character code.
    void standInRefusesExpiredAndGoneCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, toast);
        Scan s;
        s.show(code);
        QVERIFY(s.app.waitFor([&] { return !s.app.toast().isEmpty() && !HUD::isSpinning(); }));
        QCOMPARE(s.app.toast(), toast);
        QVERIFY(s.scanner->isScanning());
    }

    void uploadScanSendsTheOrderAndWaitsForThePc()
    {
        Scan s(QStringLiteral("uploadOrderImg"));
        s.show(QStringLiteral("pc-token"));
        QVERIFY(s.waitForRequest(kUploadPath));
        // Upload bodies add user, order and state, all as strings.
        QCOMPARE(s.app.requestsTo(kUploadPath).first().json.toObject(),
                 (QJsonObject{{"auth_token", "pc-token"},
                              {"login_token", kToken},
                              {"user_id", "10001"},
                              {"order_id", "2005"},
                              {"order_state", "3004"}}));
        QVERIFY(s.app.waitFor([&] { return s.top<LVScanResultController>() != nullptr; }));
        auto *result = s.top<LVScanResultController>();
        QVERIFY(result->nexStepButon->isVisible());

        // Neither the bar nor the swipe leaves it.
        s.nav->clickBackButton();
        s.app.swipeBackFromLeftEdge();
        s.app.processEvents();
        QCOMPARE(s.nav->topViewController(), result);

        // The PC has not moved the order yet.
        QVERIFY(s.app.tap(result->nexStepButon));
        QVERIFY(s.waitForRequest(kDetailsPath));
        QVERIFY(s.app.waitFor([&] { return s.app.toast() == QStringLiteral("PC端尚未提交成功"); }));
        QCOMPARE(s.nav->topViewController(), result);
        QVERIFY(result->nexStepButon->isEnabled());
        QCOMPARE(LVScanScreenLayout::buttonBackground(result->nexStepButon), QColor(246, 98, 72));
        QCOMPARE(s.details->autoRefreshCount(), 0);

        // Now it has: the details reload, then their operations come back, then they show.
        int refreshedBefore = -1;
        // Records the refresh count at the moment operations are turned on; the later check of 1
        // shows the refresh comes first.
        s.details->enableOrderOpration = [&] { refreshedBefore = s.details->autoRefreshCount(); };
        // State 3005 is the reply that lets the result screen leave for the details.
        s.app.server().queueReply(kDetailsPath, StandinReply::success(QJsonArray{QJsonObject{{"id", 2005}, {"state", 3005}}}));
        // The toast still lies on the button's middle and would take the tap there: the finger goes to its end.
        QPushButton *next = result->nexStepButon;
        // A point 4 pixels in from the button's left edge, at half its height, where the toast
        // does not cover it.
        const QPoint besideTheToast = next->mapTo(s.app.window(), QPoint(4, next->height() / 2));
        QCOMPARE(s.app.window()->childAt(besideTheToast), next);
        s.app.tapAt(besideTheToast);
        QVERIFY(s.waitForTop(s.details));
        QCOMPARE(refreshedBefore, 1);
        QCOMPARE(s.details->autoRefreshCount(), 1);
        QVERIFY(!HUD::isSpinning());
        // The bar's back works again.
        QVERIFY(!s.nav->isShouldPop());
    }

    void uploadResultNextWithBadReplies_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        // A refusal shows the server's own text.
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("订单不存在")) << QStringLiteral("订单不存在");
        // An empty list and a non-numeric state are both treated as the order not yet moved on.
        QTest::newRow("no order") << StandinReply::success(QJsonArray{}) << QStringLiteral("PC端尚未提交成功");
        QTest::newRow("state not a number") << StandinReply::success(QJsonArray{QJsonObject{{"state", "soon"}}})
                                            << QStringLiteral("PC端尚未提交成功");
        QTest::newRow("no reply") << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void uploadResultNextWithBadReplies()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        Scan s(QStringLiteral("uploadOrderImg"));
        s.show(QStringLiteral("pc-token"));
        QVERIFY(s.app.waitFor([&] { return s.top<LVScanResultController>() != nullptr; }));
        auto *result = s.top<LVScanResultController>();
        // Queued only after the result is shown, so this reply reaches the reload and not the
        // upload.
        s.app.server().queueReply(kDetailsPath, reply);
        QVERIFY(s.app.tap(result->nexStepButon));
        QVERIFY(s.app.waitFor([&] { return s.app.toast() == toast; }));
        QCOMPARE(s.nav->topViewController(), result);
        QVERIFY(result->nexStepButon->isEnabled());
        // Whatever the bad reply, the details are never refreshed.
        QCOMPARE(s.details->autoRefreshCount(), 0);
    }

    void uploadOfAnOrderAlreadyUploadingHasNoNextStep()
    {
        Scan s(QStringLiteral("uploadOrderImg"), QStringLiteral("3008"));
        s.show(QStringLiteral("pc-token"));
        QVERIFY(s.app.waitFor([&] { return s.top<LVScanResultController>() != nullptr; }));
        auto *result = s.top<LVScanResultController>();
        // The non-default state reaches the upload body unchanged.
        QCOMPARE(s.app.requestsTo(kUploadPath).first().json.toObject().value("order_state"), QJsonValue("3008"));
        QCOMPARE(result->decriptionLabel->text(), QStringLiteral("您正在从电脑端上传照片"));
        QVERIFY(!result->nexStepButon->isVisible());
        s.app.screenshot(QStringLiteral("pcscan_result_upload_3008"));

        // Its own back refreshes the details below.
        QVERIFY(s.app.tap(result->backButton));
        QVERIFY(s.waitForTop(s.details));
        // The result screen's own back refreshes the details exactly once.
        QCOMPARE(s.details->autoRefreshCount(), 1);
    }

    void thePcMovesTheOrderOnInTheStandIn()
    {
        Scan s(QStringLiteral("uploadOrderImg"));
        // With no delay, the test server moves the order on at once, so the first tap on next
        // finds it already moved.
        s.app.server().store().setDocument(QStringLiteral("pcscan"), QJsonObject{{"upload_delay_ms", 0}});
        s.show(QStringLiteral("pc-token"));
        QVERIFY(s.app.waitFor([&] { return s.top<LVScanResultController>() != nullptr; }));
        QVERIFY(s.app.tap(s.top<LVScanResultController>()->nexStepButon));
        QVERIFY(s.waitForTop(s.details));
        // The fifth order in the server's store is order 2005, which must now be in state 3005.
        const QJsonObject order = s.app.server().store().list("orders", "orders").at(4).toObject();
        QCOMPARE(order.value("id").toInteger(), 2005);
        QCOMPARE(order.value("state").toInteger(), 3005);
    }

    void poppingTheScannerDropsItsRequest()
    {
        Scan s;
        StandinReply late = StandinReply::success(QJsonObject{{"result", "ok"}});
        // The reply arrives 300 ms after the request, which leaves time to pop the scanner first.
        late.delayMs = 300;
        s.app.server().queueReply(kCreatePath, late);
        s.show(QStringLiteral("pc-token"));
        QVERIFY(s.waitForRequest(kCreatePath));
        s.nav->clickBackButton();
        QVERIFY(s.waitForTop(s.opener));
        // The late reply's time comes and goes.
        s.app.advance(500);
        QTest::qWait(400);
        s.app.processEvents();
        // The late reply has no effect: no screen is pushed, no toast appears and no sound plays.
        QCOMPARE(s.nav->topViewController(), s.opener);
        QVERIFY(s.app.toast().isEmpty());
        QCOMPARE(Sound::playCount(Sound::Kind::ScanSuccess), 0);
    }

    void leavingTheResultScreenDropsTheOrderReload()
    {
        Scan s(QStringLiteral("uploadOrderImg"));
        s.show(QStringLiteral("pc-token"));
        QVERIFY(s.app.waitFor([&] { return s.top<LVScanResultController>() != nullptr; }));
        auto *result = s.top<LVScanResultController>();
        // State 3004 would bring the "not yet" toast if this reply were still handled.
        StandinReply late = StandinReply::success(QJsonArray{QJsonObject{{"state", 3004}}});
        late.delayMs = 300;
        s.app.server().queueReply(kDetailsPath, late);
        QVERIFY(s.app.tap(result->nexStepButon));
        QVERIFY(s.waitForRequest(kDetailsPath));
        QVERIFY(s.app.tap(result->backButton));
        QVERIFY(s.waitForTop(s.details));
        // The late reply's time comes and goes.
        s.app.advance(500);
        QTest::qWait(400);
        s.app.processEvents();
        QCOMPARE(s.app.toast(), QString());
        // Still 1: the only refresh comes from the back button.
        QCOMPARE(s.details->autoRefreshCount(), 1);
    }
};

QTEST_MAIN(TestPcScan)
#include "tst_pcscan.moc"
