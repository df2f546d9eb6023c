// The share helper: the description's cut, each platform's settings, the share statistic of each content type sent
// unchanged, and the post the share client receives.
#include "frame/LVAnchorStatistics.h"
#include "frame/LVGlobalHelper.h"
#include "platform/navigationcontroller.h"
#include "platform/scrollview.h"
#include "platform/share.h"
#include "platform/userdefaults.h"
#include "testapp.h"

#include <QJsonObject>
#include <QLabel>

namespace {

// Tests LVGlobalHelper::shareActionWithPlatformTypes by making one share call per test and reading
// back what reached ShareClient and the app's server. Each test builds a TestApp and puts a titled
// screen underneath with screenUnderneath. It then shares with a platform code, a content type, an
// image, a title, a description, a link and optional statistics. Afterwards it checks the recorded
// post, the platform's settings, the statistics requests or the share sheet's layout.
// ShareClient::shared() keeps its posts between calls, so init resets it before every row, and a
// test that expects no statistic first calls settle to push a later report through.
const QString kLink = QStringLiteral("http://customer.example/plaza/work/42");

// Each call builds a new 60×40 image filled with one colour. QImage equality compares size, format
// and pixels, so the tests check the sent image against a fresh call.
QImage picture()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(246, 98, 72));
    return image;
}

// Installs a navigation stack holding one titled screen as the app's root, so the share sheet has
// a visible screen to show over. Every test calls this before sharing.
void screenUnderneath(TestApp &app)
{
    auto *screen = new ViewController;
    screen->setTitle(QStringLiteral("作品预览"));
    app.setRoot(new NavigationController(screen));
}

// Every request to the four share-statistics paths, by path.
QStringList statisticPaths(TestApp &app)
{
    // Walks every request the server has recorded, in order, and keeps each path under the
    // user-statistics prefix. Duplicates stay, so a statistic sent twice shows as two entries and
    // fails a comparison with a one-element list.
    QStringList paths;
    for (const auto &request : app.server().requests())
        if (request.path.startsWith(QStringLiteral("api/statistics/user/")))
            paths << request.path;
    return paths;
}

// Waits until a report sent now has arrived, so that anything sent before it has arrived too.
bool settle(TestApp &app)
{
    // The anchor report goes to api/statistics/ios/operate. The result is false if it never
    // arrives within waitFor's limit. An absence cannot be waited for directly, so the statistics
    // test calls this before counting paths.
    LVAnchorStatistics::anchorStatistics(QStringLiteral("00001"));
    return app.waitFor([&] { return !app.requestsTo(QStringLiteral("api/statistics/ios/operate")).isEmpty(); });
}

} // namespace

// The _data slots supply rows, and QtTest runs init and then the matching test slot once for each
// row.
class TestShareHelper : public QObject
{
    Q_OBJECT

private slots:
    // Without this reset, posts().size() would count the shares of earlier rows as well, and the
    // checks for exactly one post would fail.
    void init() { ShareClient::_reset(); }

    // 100 UTF-16 units go unchanged; 101 or more are cut to 100 and "..." follows, never inside a surrogate pair.
    void descriptionCut_data()
    {
        // Lengths count UTF-16 units, as QString::size does. U+1F4F7 lies outside the basic plane,
        // so it takes two units (a surrogate pair), and the last three rows turn on that.
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("sent");
        const QString hundred(100, QChar(0x5b57));
        const QString emoji = QString::fromUcs4(U"\U0001F4F7");
        // A null description is sent as a null string; QCOMPARE treats two null QStrings as equal.
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("100 units unchanged") << hundred << hundred;
        QTest::newRow("101 units cut to 100") << hundred + QStringLiteral("尾") << hundred + QStringLiteral("...");
        // 99 letters plus the 2-unit pair make 101 units, so a cut is due. A cut at 100 would keep
        // only the high surrogate, so the whole pair is dropped and "..." follows the 99 letters.
        QTest::newRow("a pair across the cut goes whole before it")
            << QString(99, QLatin1Char('a')) + emoji << QString(99, QLatin1Char('a')) + QStringLiteral("...");
        // 98 + 2 + 2 = 102 units. The pair ends exactly at unit 100, so it stays, and only "bc"
        // gives way to "...".
        QTest::newRow("a pair just inside the cut stays")
            << QString(98, QLatin1Char('a')) + emoji + QStringLiteral("bc")
            << QString(98, QLatin1Char('a')) + emoji + QStringLiteral("...");
        // 98 + 2 = 100 units, the limit itself, so nothing is cut and no "..." is added.
        QTest::newRow("a pair of exactly 100 units is no cut") << QString(98, QLatin1Char('a')) + emoji
                                                               << QString(98, QLatin1Char('a')) + emoji;
    }

    // Shares on "wxsession" as content type 2 with no statistics argument, then reads the
    // description of the single recorded post.
    void descriptionCut()
    {
        QFETCH(QString, description);
        QFETCH(QString, sent);
        TestApp app;
        screenUnderneath(app);
        // The description is the only argument that varies between rows.
        LVGlobalHelper::shareActionWithPlatformTypes(QStringLiteral("wxsession"), 2, picture(), QStringLiteral("标题"),
                                                     description, kLink);
        QCOMPARE(ShareClient::shared().posts().size(), 1);
        const QString posted = ShareClient::shared().posts().first().description;
        QCOMPARE(posted, sent);
        // Besides the exact comparison, each high surrogate in the posted text needs a next unit,
        // and that unit must be a low surrogate. A high surrogate in last place fails the bounds
        // part of the check.
        for (qsizetype i = 0; i < posted.size(); ++i)   // valid UTF-16 throughout
            QVERIFY(!posted.at(i).isHighSurrogate() || (i + 1 < posted.size() && posted.at(i + 1).isLowSurrogate()));
    }

    // Each platform gets its settings; the post carries the cut description and the image.
    void platformSettings_data()
    {
        // titledEntry picks which fields a row checks. Titled entries are checked for the title,
        // the link and a message type; "sina" is checked for a single text field.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("messageType");
        QTest::addColumn<bool>("titledEntry");
        QTest::newRow("WeChat chat: message type 4") << "wxsession" << 4 << true;
        QTest::newRow("WeChat timeline: message type 0") << "wxtimeline" << 0 << true;
        QTest::newRow("Qzone: QQ message type 0") << "qzone" << 0 << true;
        QTest::newRow("Weibo: description and link as text") << "sina" << 0 << false;
    }

    void platformSettings()
    {
        QFETCH(QString, platform);
        QFETCH(int, messageType);
        QFETCH(bool, titledEntry);
        TestApp app;
        screenUnderneath(app);
        // 120 copies of one character give every row the same expected cut: the first 100 units
        // plus "...", 103 units in all.
        const QString description = QString(120, QChar(0x63cf));
        const QString cut = description.left(100) + QStringLiteral("...");
        // std::nullopt is passed explicitly, so no statistics go out and only the settings and the
        // post are recorded.
        LVGlobalHelper::shareActionWithPlatformTypes(platform, 2, picture(), QStringLiteral("春日婚纱"), description,
                                                     kLink, std::nullopt);
        // settingsFor reads back what the helper set for this platform code. The post is recorded
        // separately and checked below.
        const ShareClient::Settings settings = ShareClient::shared().settingsFor(platform);
        // Titled entries carry the title and the link as separate fields and leave the text empty.
        // The message type is 4 for "wxsession" and 0 for the others.
        if (titledEntry) {
            QCOMPARE(settings.messageType, messageType);
            QCOMPARE(settings.title, QStringLiteral("春日婚纱"));
            QCOMPARE(settings.url, kLink);
            QCOMPARE(settings.text, QString());
        } else {
            // For "sina" the already cut description and the link are joined by one newline into
            // the text, with no title and a resource type of 1.
            QCOMPARE(settings.text, cut + QStringLiteral("\n") + kLink);
            QCOMPARE(settings.title, QString());
            QCOMPARE(settings.urlResourceType, 1);
        }
        // The same image goes into the settings whichever fields the platform uses.
        QCOMPARE(settings.image, picture());
        QCOMPARE(ShareClient::shared().posts().size(), 1);
        const ShareClient::Post post = ShareClient::shared().posts().first();
        QCOMPARE(post.platform, platform);
        // The post carries the cut 103-unit description, not the 120 units passed in.
        QCOMPARE(post.description, cut);
        QCOMPARE(post.image, picture());
        // The share client shows itself over the visible screen.
        QVERIFY(app.findByObjectName(QStringLiteral("shareSheet")));
    }

    // Content types 1..4 send the statistics unchanged to their path before the post; others send nothing.
    void statistics_data()
    {
        // A row whose path is empty expects no request under the statistics prefix at all.
        QTest::addColumn<qint64>("contentType");
        QTest::addColumn<bool>("withStatistics");
        QTest::addColumn<QString>("path");
        QTest::newRow("1 a set") << qint64(1) << true << "api/statistics/user/series/app/share";
        QTest::newRow("2 a work") << qint64(2) << true << "api/statistics/user/work/p/app/share";
        QTest::newRow("3 a home page") << qint64(3) << true << "api/statistics/user/page/app/share";
        QTest::newRow("4 a played work") << qint64(4) << true << "api/statistics/user/work/play/app/share";
        // Both -1 and 5 lie outside 1..4, so nothing is sent even though statistics are supplied.
        QTest::newRow("-1 sends nothing") << qint64(-1) << true << "";
        QTest::newRow("5 sends nothing") << qint64(5) << true << "";
        QTest::newRow("no statistics send nothing") << qint64(2) << false << "";
    }

    void statistics()
    {
        QFETCH(qint64, contentType);
        QFETCH(bool, withStatistics);
        QFETCH(QString, path);
        TestApp app;
        // A stored user record with a token and an id, as a signed-in session leaves it, is in
        // place before the share.
        UserDefaults::standard().setObject(QStringLiteral("userInfomation"),
                                           QVariantMap{{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", 10001}});
        screenUnderneath(app);
        // The body the server receives is compared with this object field by field. Its strings
        // must therefore stay strings and its one number a number.
        const QJsonObject statistics{{"work_id", "42"}, {"user_id", 10001}, {"type", "2"}, {"actor_id", "10001"},
                                     {"platform_type", "1"}};
        // The optional is filled only when the row asks for statistics; every other argument is
        // the same in all rows.
        LVGlobalHelper::shareActionWithPlatformTypes(
            QStringLiteral("wxsession"), contentType, picture(), QStringLiteral("标题"), QStringLiteral("描述"), kLink,
            withStatistics ? std::optional<QJsonObject>(statistics) : std::nullopt);
        // The post is recorded whatever becomes of the statistics.
        QCOMPARE(ShareClient::shared().posts().size(), 1);
        // This runs before the paths are counted, so a statistic, if one was sent, has surely
        // arrived by then.
        QVERIFY(settle(app));
        if (path.isEmpty()) {
            QCOMPARE(statisticPaths(app), QStringList());
        } else {
            // There must be exactly one request under the prefix, to the row's own path, and its
            // JSON body must equal the object passed in.
            QCOMPARE(statisticPaths(app), QStringList{path});
            QCOMPARE(app.requestsTo(path).first().json.toObject(), statistics);
        }
    }

    // The share screen shows its whole text at its width: each line of a long Weibo text and a long title, in a
    // narrow window too; text taller than the window scrolls to its last line while the answer stays in sight.
    void theShareScreenShowsItsWholeText_data()
    {
        // screen sets the window size for the row. gallery names the screenshot the row saves.
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("gallery");
        const QString weibo = QStringLiteral("春天的海边，风很轻，阳光很暖。我们在礁石边拍下了这一组照片，每一张都是那天的心情。");
        // A WeChat link wrapped in its sign-in redirect: one run of letters several lines long.
        const QString wrapped = QStringLiteral("http://127.0.0.1:8640/connect/oauth2/authorize?appid=wx00000000000000000"
                                               "&redirect_uri=http%3A%2F%2Fcustomer.example%2Fplaza%2Fwork%2F42"
                                               "&response_type=code&scope=snsapi_userinfo&state=1#wechat_redirect");
        // Both "sina" rows put the description joined with the link into one text, at two widths.
        // The other rows put the long text into the title instead.
        QTest::newRow("Weibo at 375") << QSize(375, 667) << QStringLiteral("sina") << QString() << kLink
                                      << QStringLiteral("share-sheet-weibo-375");
        QTest::newRow("Weibo at 320") << QSize(320, 568) << QStringLiteral("sina") << QString() << kLink
                                      << QStringLiteral("share-sheet-weibo-320");
        QTest::newRow("a long link at 320") << QSize(320, 568) << QStringLiteral("wxtimeline")
                                            << QStringLiteral("春日海边") << wrapped
                                            << QStringLiteral("share-sheet-link-320");
        // weibo repeated 12 times gives a title taller than the 568-pixel window. This is the only
        // row that must scroll.
        QTest::newRow("a title taller than the window") << QSize(320, 568) << QStringLiteral("wxtimeline")
                                                        << weibo.repeated(12) << kLink
                                                        << QStringLiteral("share-sheet-long-320");
    }
    void theShareScreenShowsItsWholeText()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, platform);
        QFETCH(QString, title);
        QFETCH(QString, link);
        QFETCH(QString, gallery);
        // The TestApp takes the row's size, so the sheet lays itself out at that width.
        TestApp app(screen);
        screenUnderneath(app);
        const QString description = QStringLiteral("春天的海边，风很轻，阳光很暖。我们在礁石边拍下了这一组照片，每一张都是那天的心情。").repeated(3);
        LVGlobalHelper::shareActionWithPlatformTypes(platform, 2, picture(), title, description, link, std::nullopt);
        QWidget *sheet = app.findByObjectName(QStringLiteral("shareSheet"));
        QVERIFY(sheet && sheet->isVisible());
        // Lets the sheet finish its layout before any size is read.
        app.processEvents();
        const QRect window = app.window()->rect();
        QWidget *panel = app.findByObjectName(QStringLiteral("shareSheetPanel"));
        QVERIFY(panel);
        // The panel's rectangle in window coordinates. It must lie inside the window, and the
        // failure message prints its position and size.
        const QRect panelRect(panel->mapTo(app.window(), QPoint(0, 0)), panel->size());
        QVERIFY2(window.contains(panelRect), qPrintable(QStringLiteral("panel %1,%2 %3x%4")
                                                           .arg(panelRect.x()).arg(panelRect.y())
                                                           .arg(panelRect.width()).arg(panelRect.height())));
        QLabel *last = nullptr;
        for (QLabel *label : panel->findChildren<QLabel *>()) {
            // A label shorter than heightForWidth at its own width would clip its last lines. The
            // first 20 characters of its text name the label on failure.
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text().left(20)));
            // No line runs past the label's side.
            const QRect lines = label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap,
                                                                  label->text());
            // The text is laid out with word wrapping inside the label's contents rectangle. The
            // widest resulting line must still fit that rectangle's width.
            QVERIFY2(lines.width() <= label->contentsRect().width(), qPrintable(label->text().left(20)));
            // Keeps the lowest label on the panel; it must come into sight at the end.
            if (!last || label->y() > last->y())
                last = label;
        }
        QVERIFY(last);
        // The answer button must be visible and lie wholly inside the window, however long the
        // text above it.
        QWidget *known = app.find(QStringLiteral("知道了"));
        QVERIFY(known && known->isVisible());
        QVERIFY(window.contains(QRect(known->mapTo(app.window(), QPoint(0, 0)), known->size())));
        app.screenshot(gallery);
        // The last line comes into sight, wheeled to, inside the panel.
        // (Texts that fit show whole without a scroller.)
        if (gallery == QLatin1String("share-sheet-long-320"))
            QVERIFY(panel->findChild<ScrollView *>());
        // Without a scroller, the panel itself is the visible area. With one, a wheel of 200 and
        // 2000 ms on the clock scroll it, and the scroller's own rectangle becomes the visible
        // area.
        QWidget *shown = panel;
        if (auto *scroller = panel->findChild<ScrollView *>()) {
            app.wheel(scroller, 200);
            app.advance(2000);
            shown = scroller;
        }
        // Both rectangles are in window coordinates, so the last label counts as seen only when it
        // lies wholly inside the visible area.
        const QRect seen(shown->mapTo(app.window(), QPoint(0, 0)), shown->size());
        const QRect lastRect(last->mapTo(app.window(), QPoint(0, 0)), last->size());
        QVERIFY2(seen.contains(lastRect), qPrintable(QStringLiteral("link at %1..%2, shown %3..%4")
                                                         .arg(lastRect.top()).arg(lastRect.bottom())
                                                         .arg(seen.top()).arg(seen.bottom())));
        // Tapping the answer button closes the sheet, and the wait checks that it has left the
        // window.
        QVERIFY(app.tap(known));
        QVERIFY(app.waitFor([&] { return !app.findByObjectName(QStringLiteral("shareSheet")); }));
    }

    // The statistic goes out whatever becomes of it: a dead server does not stop the post.
    void statisticFailureDoesNotStopTheShare()
    {
        // The statistic's request is queued to be dropped; the share must go on regardless.
        TestApp app;
        screenUnderneath(app);
        // Content type 3 uses the page path, so this queued drop catches the request: it goes out
        // and gets no answer.
        app.server().queueReply(QStringLiteral("api/statistics/user/page/app/share"), StandinReply::dropped());
        // Empty image, title, description and link, with a one-field statistic. The post must
        // already be recorded when the call returns.
        LVGlobalHelper::shareActionWithPlatformTypes(QStringLiteral("wxtimeline"), 3, QImage(), QString(), QString(),
                                                     QString(), QJsonObject{{"user_id", 7}});
        QCOMPARE(ShareClient::shared().posts().size(), 1);
        // The dropped statistic request still reached the server.
        QVERIFY(app.waitFor([&] { return !app.requestsTo(QStringLiteral("api/statistics/user/page/app/share")).isEmpty(); }));
    }
};

// Creates the application and runs each private slot of TestShareHelper, row by row.
QTEST_MAIN(TestShareHelper)
#include "tst_sharehelper.moc"
