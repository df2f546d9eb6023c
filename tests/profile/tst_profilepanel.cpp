// The "简介" tab of a photographer's home page: the profile panel, the contact card over the window and the
// evaluations popup, driven through the panel and the home page as a visitor uses them.

#include "frame/LVUserSession.h"
#include "frame/QORDescriptionView.h"
#include "frame/TKNavigationController.h"
#include "platform/alert.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/scrollview.h"
#include "platform/tableview.h"
#include "platform/webview.h"
#include "platform/window.h"
#include "profile/QORHomePageCommentView.h"
#include "profile/QORHomePageController.h"
#include "profile/QORHomePopupView.h"
#include "profile/QORProfileTexts.h"
#include "profile/QORProfileView.h"
#include "profile/QORStarRow.h"
#include "profile/QORWeiboViewController.h"
#include "logcapture.h"
#include "testapp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QScopeGuard>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// Parses a JSON text into an object; text that fails to parse, or that holds an array instead of
// an object, gives an empty object, so a typo in the test data shows up as missing keys.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Returns the text a user would read: rich text is turned into plain text through a document
// fragment so markup and entities drop out, while plain labels are returned as set.
QString plainText(const QLabel *label)
{
    // A missing label gives a marker string, so a QCOMPARE fails with readable output instead of
    // dereferencing null.
    if (!label)
        return QStringLiteral("<none>");
    return label->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                               : label->text();
}

// Builds one evaluation row per star value; every row carries the same evaluation text, so only
// the star field differs between rows.
QJsonArray rowsWithStars(const QList<QJsonValue> &stars)
{
    QJsonArray rows;
    for (const QJsonValue &star : stars)
        rows.append(QJsonObject{{"customer_evaluate_star", star}, {"customer_evaluate", "好$&不错"}});
    return rows;
}

// A screen that shows the panel at the top of its view, as the "简介" tab places it.
struct PanelScreen
{
    // The screen is handed to the navigation controller and set as the app root, so the test does
    // not delete it.
    ViewController *screen = nullptr;
    // Guarded, so a panel deleted by the screen reads as null instead of dangling.
    QPointer<QORProfileView> panel;

    PanelScreen(TestApp &app, const QJsonObject &photographer, const QJsonObject &first = {})
    {
        screen = new ViewController;
        auto *navigation = new TKNavigationController(screen);
        app.setRoot(navigation);
        // The bar is hidden before the panel is built, so nothing covers the panel placed at the
        // view's origin below.
        navigation->setNavigationBarHidden(true, false);
        panel = new QORProfileView(screen->view());
        panel->setDataDict(photographer);
        panel->setFirstComment(first);
        panel->move(0, 0);
        panel->show();
        // Lets layout and pending events run, so geometry and label texts are final before the
        // test reads them.
        app.processEvents();
    }
};

void signIn(qint64 id)
{
    // Only id 10001 gets the first token; every other id gets the second.
    const QString token = id == 10001 ? QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01")
                                      : QStringLiteral("3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e02");
    LVUserSession::addUserWithInformation({{QStringLiteral("token"), token}, {QStringLiteral("id"), id}});
}

// A photographer's home page pushed on a stack, opened at its "简介" tab.
struct HomePage
{
    // Owned through the app root once set; the home page is pushed on it.
    TKNavigationController *navigation = nullptr;
    QPointer<QORHomePageController> page;

    HomePage(TestApp &app, qint64 userId)
    {
        navigation = new TKNavigationController(new ViewController);
        app.setRoot(navigation);
        page = new QORHomePageController;
        // The id picks whose home page is loaded from the test server; it may differ from the
        // signed-in user.
        page->setUserId(userId);
        page->setSelectedItemIndex(2);
        page->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(page, false);
        app.processEvents();
    }
    // Waits until the page has been built and its profile panel exists, then always advances 500
    // ms so animations finish; the result is only the outcome of the wait, so a timeout still
    // advances the clock.
    bool built(TestApp &app)
    {
        const bool done = app.waitFor([&] { return page && page->isBuilt() && page->bottomView(); });
        app.advance(500);
        return done;
    }
};

// Scans the key window's overlays and returns the first visible contact card, or null when no card
// is shown or there is no key window.
QORHomePopupView *shownCard()
{
    AppWindow *window = AppWindow::keyWindow();
    for (QWidget *overlay : window ? window->overlays() : QList<QWidget *>())
        if (auto *card = qobject_cast<QORHomePopupView *>(overlay); card && card->isVisible())
            return card;
    return nullptr;
}

// Finds the dimming mask by its object name, since the mask is a plain widget with no type of its
// own.
QWidget *shownMask()
{
    AppWindow *window = AppWindow::keyWindow();
    for (QWidget *overlay : window ? window->overlays() : QList<QWidget *>())
        if (overlay->objectName() == QLatin1String("homePopupMask") && overlay->isVisible())
            return overlay;
    return nullptr;
}

// Searches all descendants of the host, not just direct children, and returns the first visible
// evaluations popup.
QORHomePageCommentView *shownComments(QWidget *host)
{
    for (auto *popup : host->findChildren<QORHomePageCommentView *>())
        if (popup->isVisible())
            return popup;
    return nullptr;
}

} // namespace

class TestProfilePanel : public QObject
{
    Q_OBJECT

private slots:
    // Applies to every test in this class, since it runs once before the first test.
    void initTestCase() { WebView::setDefaultBackend(WebView::Backend::Light); }

    void praise_data()
    {
        QTest::addColumn<QJsonArray>("rows");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("filled");
        QTest::addColumn<QString>("rate");

        // Rows with 4 or 5 stars count as praise: 2 of these 3 rows → 67%.
        QTest::newRow("5, 4 and 2 stars") << rowsWithStars({5, 4, 2}) << "3条评价" << 4 << "67%好评率";
        // A 3-star row is not praise, so one such row gives 0% and no lit stars.
        QTest::newRow("one 3 is no praise") << rowsWithStars({3}) << "1条评价" << 0 << "0%好评率";
        // Ten 1-star rows with one 5 at index 6: 1 of 10 → 10%.
        QList<QJsonValue> ten(10, QJsonValue(1));
        ten[6] = 5;
        QTest::newRow("a tenth lights no star, not one") << rowsWithStars(ten) << "10条评价" << 0 << "10%好评率";
        QTest::newRow("all 4 or 5") << rowsWithStars({4, 5, 5, 4}) << "4条评价" << 5 << "100%好评率";
        // A null star is not praise, while the text "5" is: 1 of 2 → 50%.
        QTest::newRow("null and text stars") << rowsWithStars({QJsonValue(), QStringLiteral("5")}) << "2条评价" << 3
                                             << "50%好评率";
        // With no rows the rate must still read 0%, not a result of dividing by zero.
        QTest::newRow("no rows: never nan") << QJsonArray() << "0条评价" << 0 << "0%好评率";
        QJsonArray odd = rowsWithStars({5});
        odd.append(QStringLiteral("not a row"));
        odd.append(QJsonValue());
        // The two non-object entries still count as rows, 3 in all, but only the object row is
        // praise: 1 of 3 → 33%.
        QTest::newRow("rows that are no objects count as no praise") << odd << "3条评价" << 2 << "33%好评率";
    }

    void praise()
    {
        QFETCH(QJsonArray, rows);
        QFETCH(QString, count);
        QFETCH(int, filled);
        QFETCH(QString, rate);
        TestApp app;
        // Made without a parent and deleted at the end of the test, since nothing else owns it.
        auto *popup = new QORHomePageCommentView;
        popup->setComments(rows);
        QCOMPARE(popup->commentCountLabel()->text(), count);
        QCOMPARE(popup->praiseRateLabel()->text(), rate);
        QCOMPARE(popup->starBackView()->stars(), filled);
        // Every entry becomes a table row, including entries that are not objects.
        QCOMPARE(popup->tableView()->numberOfRowsInSection(0), rows.size());
        delete popup;
    }

    // The popup's rows and the panel word some of the same keys differently, on purpose.
    void texts_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<QString>("rowComment");
        QTest::addColumn<QString>("panelComment");
        QTest::addColumn<QString>("rowDate");
        QTest::addColumn<QString>("panelDate");
        QTest::addColumn<QString>("rowName");
        QTest::addColumn<QString>("panelName");
        QTest::addColumn<int>("stars");

        // "$&" separates the parts: all parts before the last become "# " tags and the last part
        // is the comment. The row pads the month and day with zeros, while the panel does not.
        QTest::newRow("two tags and a comment")
            << json(R"({"customer_evaluate":"a$&b$&c","customer_evaluate_star":3,"customer":{"nickname":"诗雨"},
                        "customer_op_time":"2016-05-03T08:00:00.000Z"})")
            << "# a # b " << "c" << "c" << "2016年05月03日" << "2016年5月3日" << "诗雨" << "诗雨" << 3;
        // With an empty nickname the row shows nothing, but the panel falls back to 未知用户.
        QTest::newRow("no separator: the whole text is the comment")
            << json(R"({"customer_evaluate":"拍得很好","customer":{"nickname":""}})") << "# 暂无标签" << "拍得很好"
            << "拍得很好" << "" << "" << "" << "未知用户" << 0;
        // With an empty last part the row and the panel show different placeholder texts; a null
        // star and a null customer give 0 stars and 未知用户.
        QTest::newRow("a tag and no comment")
            << json(R"({"customer_evaluate":"x$&","customer_evaluate_star":null,"customer":null})") << "# x "
            << "用户未输入评论内容" << "用户未输入评论" << "" << "" << "未知用户" << "未知用户" << 0;
        // The row shows the date in GMT+8 (20:00 UTC on 31 Dec is 04:00 on 1 Jan), while the panel
        // shows the UTC calendar date.
        QTest::newRow("late in the UTC day is the next day in GMT+8")
            << json(R"({"customer_evaluate":"","customer_op_time":"2016-12-31T20:00:00.000Z","customer":{}})")
            << "# 暂无标签" << "用户未输入评论内容" << "用户未输入评论" << "2017年01月01日" << "2016年12月31日"
            << "未知用户" << "未知用户" << 0;
        // A numeric evaluation counts as none, the text star "9" is capped at 5, an unparseable
        // time gives no date, and a numeric nickname is shown as its digits.
        QTest::newRow("mistyped values")
            << json(R"({"customer_evaluate":12,"customer_evaluate_star":"9","customer_op_time":"soon",
                        "customer":{"nickname":7}})")
            << "# 暂无标签" << "用户未输入评论内容" << "用户未输入评论" << "" << "" << "7" << "7" << 5;
        // A time with its own +0800 offset keeps that day in both the row and the panel, and a
        // negative star gives 0.
        QTest::newRow("a date with a zone and no time")
            << json(R"({"customer_op_time":"2016-02-29T23:30:00.000+0800","customer_evaluate_star":-2})")
            << "# 暂无标签" << "用户未输入评论内容" << "用户未输入评论" << "2016年02月29日" << "2016年2月29日"
            << "未知用户" << "未知用户" << 0;
    }

    void texts()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, tags);
        QFETCH(QString, rowComment);
        QFETCH(QString, panelComment);
        QFETCH(QString, rowDate);
        QFETCH(QString, panelDate);
        QFETCH(QString, rowName);
        QFETCH(QString, panelName);
        QFETCH(int, stars);
        TestApp app;
        // The cell is built on the stack with no table, so its texts are checked apart from any
        // table view.
        QORHPCommentTableViewCell cell;
        cell.setDataDict(row);
        QCOMPARE(cell.tabLabel()->text(), tags);
        QCOMPARE(cell.commentLabel()->text(), rowComment);
        QCOMPARE(cell.timeLabel()->text(), rowDate);
        QCOMPARE(cell.nickNameLabel()->text(), rowName);
        QCOMPARE(cell.starBackView()->stars(), stars);

        QJsonObject first = row;
        // The panel shows its first-comment section only when a comment count is given.
        first.insert("commentCount", 1);
        // The description is kept short, so the panel's layout is not what is being checked here.
        PanelScreen shown(app, json(R"({"description":"短"})"), first);
        QCOMPARE(shown.panel->commentLabel()->text(), panelComment);
        QCOMPARE(shown.panel->timeLabel()->text(), panelDate);
        QCOMPARE(shown.panel->nicknameLabel()->text(), panelName);
        QCOMPARE(shown.panel->starRow()->stars(), stars);
        int lit = 0;
        // Counts the stars drawn with the filled glyph, so the drawn stars must agree with the
        // row's star count, not only with its number.
        for (QLabel *star : shown.panel->starRow()->starLabels())
            lit += star->text() == Fonts::glyph(QORStarRow::filledGlyph);
        QCOMPARE(lit, stars);
    }

    void iconButtons_data()
    {
        QTest::addColumn<QJsonObject>("photographer");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<bool>("wechat");
        QTest::addColumn<bool>("weibo");

        QTest::newRow("nothing given") << QJsonObject() << false << false << false;
        // is_verify 2 is the only value that enables the verify button, whether given as a number
        // or, further down, as the text "2".
        QTest::newRow("verified, all contacts") << json(R"({"is_verify":2,"admin_wx":"w","weibo_name":"n"})") << true
                                                << true << true;
        QTest::newRow("not verified") << json(R"({"is_verify":0})") << false << false << false;
        QTest::newRow("under review") << json(R"({"is_verify":1})") << false << false << false;
        QTest::newRow("rejected") << json(R"({"is_verify":3})") << false << false << false;
        // An empty WeChat id and a null Weibo name leave their buttons grey.
        QTest::newRow("empty WeChat id is like none") << json(R"({"is_verify":"2","admin_wx":"","weibo_name":null})")
                                                      << true << false << false;
        // Non-empty values of any type enable the contact buttons, even 0.
        QTest::newRow("a number counts as a value") << json(R"({"admin_wx":0,"weibo_name":5})") << false << true << true;
    }

    void iconButtons()
    {
        QFETCH(QJsonObject, photographer);
        QFETCH(bool, verify);
        QFETCH(bool, wechat);
        QFETCH(bool, weibo);
        TestApp app;
        PanelScreen shown(app, photographer);
        const bool expected[3] = {verify, wechat, weibo};
        // Tags 1, 2 and 3 select the verify, WeChat and Weibo buttons, in the same order as the
        // expected array.
        for (int tag = 1; tag <= 3; ++tag) {
            QORProfileViewVerticalBtn *button = shown.panel->iconButton(tag);
            QVERIFY(button);
            QCOMPARE(button->isEnabled(), expected[tag - 1]);
            const QColor colour = expected[tag - 1] ? QORProfileView::pink : QORProfileView::grey188;
            // The colour is checked through its hex name in the icon's style sheet; the button's
            // text names the failing button in the message.
            QVERIFY2(button->iconLabel()->styleSheet().contains(colour.name()), qPrintable(button->text()));
        }
        // A grey button takes no tap; a pink one opens its card.
        if (!verify) {
            // The tap helper returns false when the button takes no tap.
            QVERIFY(!app.tap(shown.panel->iconButton(1)));
            QVERIFY(!shownCard());
        } else {
            QVERIFY(app.tap(shown.panel->iconButton(1)));
            QVERIFY(shownCard());
            // Type 0 is the verification card.
            QCOMPARE(shownCard()->type(), 0u);
        }
    }

    void layout()
    {
        TestApp app;
        {
            // A null description shows 无; null fans_count shows as 0 喜欢, and follow_count feeds
            // the 收藏 count.
            PanelScreen shown(app, json(R"({"description":null,"fans_count":null,"follow_count":12})"));
            QORProfileView *panel = shown.panel;
            QCOMPARE(panel->descriptionLabel()->text(), QStringLiteral("无"));
            // No is_show_phone, so there is no phone button and the icon row sets the line
            // positions.
            QVERIFY(!panel->phoneButton());
            QORProfileViewVerticalBtn *icon = panel->iconButton(2);
            QCOMPARE(panel->topLineY(), qreal(icon->y() + icon->height() + 65));
            QCOMPARE(panel->bottomLineY(), panel->topLineY() + 45.5);
            QCOMPARE(panel->height(), int(std::ceil(panel->bottomLineY() + 65)));
            // No comment count, so there is no "show more" button.
            QVERIFY(!panel->checkMoreButton());
            // Spacing, not blanks, keeps the glyphs and counts apart.
            QCOMPARE(plainText(panel->numberLabel()), Fonts::glyph(QORProfileView::likesGlyph) + QStringLiteral("0喜欢")
                                                          + Fonts::glyph(QORProfileView::favouritesGlyph)
                                                          + QStringLiteral("12收藏"));
            // A short description is centred; the long one below is left-aligned.
            QCOMPARE(panel->descriptionLabel()->paragraphAlignment(), Qt::AlignHCenter);
        }
        {
            // Repeated four times, so the description spans several lines.
            const QString longText = QStringLiteral("专注婚纱与亲子摄影十年，喜欢自然光下的真实表情。").repeated(4);
            QJsonObject photographer{{"description", longText}, {"is_show_phone", true}, {"fans_count", 3}};
            QJsonObject first = json(R"({"commentCount":7,"customer_evaluate":"好"})");
            PanelScreen shown(app, photographer, first);
            QORProfileView *panel = shown.panel;
            QVERIFY(panel->phoneButton());
            // With is_show_phone set, the phone button sits below the icons and the top line moves
            // to 65 below it.
            QCOMPARE(panel->topLineY(), qreal(panel->phoneButton()->y() + panel->phoneButton()->height() + 65));
            QCOMPARE(panel->descriptionLabel()->paragraphAlignment(), Qt::AlignLeft);
            QCOMPARE(panel->commentCountLabel()->text(), QStringLiteral("7条评价"));
            // The comment count label sits 65 below the bottom line, rounded to whole pixels.
            QCOMPARE(panel->commentCountLabel()->y(), qRound(panel->bottomLineY() + 65));
            // With comments, the panel ends 20 below the "show more" button, not at the bottom
            // line.
            QCOMPARE(panel->height(), panel->checkMoreButton()->y() + panel->checkMoreButton()->height() + 20);
            QVERIFY(plainText(panel->numberLabel()).contains(QStringLiteral("3喜欢")));
        }
        {
            PanelScreen shown(app, json(R"({"description":""})"));
            // An empty description stays empty; only a null one shows 无.
            QCOMPARE(shown.panel->descriptionLabel()->text(), QString());
        }
    }

    // The counts line is rich text of several sizes: each part draws at its own font's size, none at a size of 0
    // or less (which Qt reports in the log and replaces with a size of its own).
    void countsDrawAtTheirOwnSizes()
    {
        // Starts capturing before the app exists, so warnings raised while the panel is built are
        // also caught.
        LogCapture log;

        TestApp app;
        PanelScreen shown(app, json(R"({"description":"你好","fans_count":3,"follow_count":12})"));
        QLabel *counts = shown.panel->numberLabel();
        QVERIFY(counts->isVisible());
        app.screenshot(QStringLiteral("profile_panel_counts"));
        // Parses the label's HTML again so each formatted fragment's font can be read.
        QTextDocument document;
        document.setHtml(counts->text());
        QSet<int> sizes;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                sizes.insert(it.fragment().charFormat().font().pixelSize());
        // The glyphs and the numbers use exactly these two pixel sizes, and nothing else.
        QCOMPARE(sizes, (QSet<int>{12, 14}));
        const QStringList badSizes = log.linesWith(QStringLiteral("size <= 0"));
        QVERIFY2(badSizes.isEmpty(), qPrintable(badSizes.join(QLatin1Char('\n'))));
    }

    void panelTaps()
    {
        TestApp app;
        PanelScreen shown(app, json(R"({"is_show_phone":1})"), json(R"({"commentCount":1})"));
        QList<qint64> taps;
        // The callback receives 1 for the contact button and 2 for the "show more" button; the
        // order of taps must be kept.
        shown.panel->setDidClickedButton([&](qint64 which) { taps << which; });
        QVERIFY(app.tap(QStringLiteral("联系摄影师")));
        QVERIFY(app.tap(QStringLiteral("点击查看更多")));
        QCOMPARE(taps, (QList<qint64>{1, 2}));
    }

    void contactCard_data()
    {
        // Card types: 0 verification, 1 WeChat, 2 Weibo; type 3 shows an empty line.
        QTest::addColumn<unsigned>("type");
        QTest::addColumn<QJsonObject>("photographer");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("brandValue");

        QTest::newRow("verified") << 0u << json(R"({"is_verify":2})") << "该摄影师已通过实名认证" << false;
        QTest::newRow("under review") << 0u << json(R"({"is_verify":1})") << "该摄影师还未进行实名认证" << false;
        // A missing value shows 未绑定; a value that is present is drawn in the brand colour.
        QTest::newRow("no WeChat id") << 1u << QJsonObject() << "微信号:未绑定" << true;
        QTest::newRow("a WeChat id") << 1u << json(R"({"admin_wx":"gubei"})") << "微信号:gubei" << true;
        // An empty WeChat id shows the label with nothing after it and no coloured part.
        QTest::newRow("an empty WeChat id adds nothing") << 1u << json(R"({"admin_wx":""})") << "微信号:" << false;
        QTest::newRow("null Weibo name") << 2u << json(R"({"weibo_name":null})") << "微博号:未绑定" << true;
        QTest::newRow("a Weibo name") << 2u << json(R"({"weibo_name":"顾北摄影"})") << "微博号:顾北摄影" << true;
        QTest::newRow("type 3: an empty line") << 3u << json(R"({"admin_wx":"w"})") << "" << false;
    }

    void contactCard()
    {
        QFETCH(unsigned, type);
        QFETCH(QJsonObject, photographer);
        QFETCH(QString, line);
        QFETCH(bool, brandValue);
        TestApp app;
        auto *card = new QORHomePopupView;
        card->setType(type);
        card->setDataDict(photographer);
        card->show();
        app.processEvents();
        QCOMPARE(plainText(card->textLabel()), line);
        // The coloured value is found through its hex colour in the label's rich text.
        QCOMPARE(card->textLabel()->text().contains(QStringLiteral("#f66248")), brandValue);
        QVERIFY(card->headerImageView()->hasImage());
        QVERIFY(shownMask());
        // The dimming mask covers the whole screen, not just the card.
        QCOMPARE(shownMask()->geometry(), QRect(QPoint(0, 0), Screen::size()));
        // Turns the data tag into a file-name part: spaces become underscores, and it is cut to 20
        // characters below.
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        // For WeChat cards, only the gubei and 未绑定 rows are captured; every other card type is
        // always captured.
        if (type != 1 || line.endsWith(QStringLiteral("gubei")) || line.endsWith(QStringLiteral("未绑定")))
            app.screenshot(QStringLiteral("profile_card_type%1_%2").arg(type).arg(name.left(20)));
        card->hide();
    }

    void cardTaps()
    {
        TestApp app;
        QPointer<QORHomePopupView> card = new QORHomePopupView;
        card->setType(1);
        card->setDataDict(json(R"({"admin_wx":"w"})"));
        card->show();
        app.processEvents();
        // A tap on the card itself must not close it.
        QVERIFY(app.tap(card.data()));
        app.processEvents();
        QVERIFY(card && card->isVisible());
        // A press and release at (10, 10), outside the card, lands on the mask and closes the
        // card.
        app.press(QPoint(10, 10));
        app.release(QPoint(10, 10));
        app.processEvents();
        QVERIFY(!shownCard());
        QVERIFY(!shownMask());
        // The card deletes itself once closed, so the guarded pointer becomes null; QTRY waits for
        // the deferred deletion.
        QTRY_VERIFY(!card);

        // A Weibo line without a personal domain closes the card and reports nothing.
        card = new QORHomePopupView;
        card->setType(2);
        card->setDataDict(json(R"({"weibo_name":"n"})"));
        QStringList reported;
        // The callback would get the Weibo domain; the data has a name and no domain, so it must
        // not be called.
        card->setPopViewTitleClicked([&](const QString &domain) { reported << domain; });
        card->show();
        app.processEvents();
        QVERIFY(app.tap(card->textLabel()));
        app.processEvents();
        QVERIFY(!shownCard());
        QCOMPARE(app.toast(), QStringLiteral("用户未设置微博个性域名"));
        QVERIFY(reported.isEmpty());
    }

    // The Weibo line of the card, reached from a visited home page.
    void weiboTap_data()
    {
        QTest::addColumn<QJsonValue>("weibo");
        // The weibo field of the account is the personal domain that the Weibo page opens.
        QTest::addColumn<QString>("pushed");   // empty: the toast and nothing pushed

        QTest::newRow("null") << QJsonValue() << "";
        QTest::newRow("empty") << QJsonValue(QString()) << "";
        QTest::newRow("a domain") << QJsonValue(QStringLiteral("gubei")) << "gubei";
    }

    void weiboTap()
    {
        QFETCH(QJsonValue, weibo);
        QFETCH(QString, pushed);
        TestApp app;
        signIn(10001);
        // Only the domain changes; the card's name line still comes from the store's existing data
        // for 10004.
        app.server().store().updateAccount(10004, QJsonObject{{"weibo", weibo}});
        HomePage home(app, 10004);
        QVERIFY(home.built(app));
        // Signed in as 10001, the test visits 10004's page, so this is a visitor's view.
        QVERIFY(app.tap(QStringLiteral("微博名称")));
        QVERIFY(shownCard());
        QCOMPARE(plainText(shownCard()->textLabel()), QStringLiteral("微博号:顾北摄影"));
        QVERIFY(app.tap(shownCard()->textLabel()));
        // Gives the card's closing animation time to end before the overlays are checked.
        app.advance(400);
        QVERIFY(!shownCard());
        QVERIFY(!shownMask());
        if (pushed.isEmpty()) {
            QCOMPARE(app.toast(), QStringLiteral("用户未设置微博个性域名"));
            // No domain: a toast and no push, so the home page stays on top.
            QCOMPARE(app.topViewController(), home.page.data());
            return;
        }
        auto *page = qobject_cast<QORWeiboViewController *>(app.topViewController());
        QVERIFY(page);
        // The pushed page gets the domain itself, not a full address.
        QCOMPARE(page->urlString(), pushed);
        // The Weibo page shows the navigation bar that the home page hides.
        QVERIFY(!home.navigation->isNavigationBarHidden());
    }

    void homePageButtons()
    {
        TestApp app;
        signIn(10001);
        // The signed-in user's own page: it shows the phone button, and the user has no Weibo
        // name.
        HomePage home(app, 10001);
        QVERIFY(home.built(app));
        QORProfileView *panel = home.page->bottomView();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(panel->phoneButton());
        QVERIFY(!panel->iconButton(3)->isEnabled());   // no Weibo name
        app.screenshot(QStringLiteral("profile_panel_own_375"));

        QVERIFY(app.tap(QStringLiteral("联系摄影师")));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("提示"));
        // The alert puts the phone number into its message; cancelling must dial nothing and close
        // the alert.
        QCOMPARE(app.alert()->message(), QStringLiteral("确定拨打:13800138000吗?"));
        QVERIFY(app.alert()->tapAction(QStringLiteral("取消")));
        app.advance(400);

        // The evaluations list was requested while the page was built.
        const int evaluations = app.requestsTo("api/p/user/order/evaluation/list").size();
        QVERIFY(evaluations >= 1);
        // The panel's count matches the evaluations the page holds, whatever the server returned.
        QCOMPARE(panel->commentCountLabel()->text(), QStringLiteral("%1条评价").arg(home.page->commentDatas().size()));
        QVERIFY(app.tap(QStringLiteral("点击查看更多")));
        app.advance(400);
        QORHomePageCommentView *popup = shownComments(home.navigation->view());
        QVERIFY(popup);
        // The popup fills the navigation controller's view, not just the page.
        QCOMPARE(popup->geometry(), QRect(QPoint(0, 0), home.navigation->view()->size()));
        // The popup is given the same list the page holds.
        QCOMPARE(popup->comments(), home.page->commentDatas());
        app.screenshot(QStringLiteral("profile_evaluations_popup"));
        QVERIFY(app.tap(popup->cancelButton()));
        app.advance(400);
        QVERIFY(!shownComments(home.navigation->view()));
    }

    // The contact popup holds the keyboard as its dimming holds the mouse: Space on the focused 微信号 under it opens
    // no second popup, Tab and Space switch no tab of the page; Escape closes it, and 微信号 opens it again.
    void theContactPopupHoldsTheKeys()
    {
        TestApp app;
        signIn(10001);
        HomePage home(app, 10004);
        QVERIFY(home.built(app));
        auto *wechat = app.find(QStringLiteral("微信号"));
        QVERIFY(wechat);
        QVERIFY(app.tap(wechat));
        app.advance(400);
        QVERIFY(shownCard());
        // Counts visible contact cards on the app window, so a second card opened under the first
        // would be seen.
        auto cards = [&] {
            int shown = 0;
            for (QWidget *overlay : app.window()->overlays())
                shown += qobject_cast<QORHomePopupView *>(overlay) && overlay->isVisible() ? 1 : 0;
            return shown;
        };
        // Saved so the test can check that no key press scrolled the page or switched its tab.
        const QPointF offset = home.page->scrollView()->contentOffset();
        wechat->setFocus(Qt::OtherFocusReason);
        // Four rounds of Space and Tab, each followed by 300 ms so any opening animation would
        // have time to run.
        for (int i = 0; i < 4; ++i) {
            app.key(Qt::Key_Space);
            app.key(Qt::Key_Tab);
            app.advance(300);
        }
        QCOMPARE(cards(), 1);
        QCOMPARE(home.page->scrollView()->contentOffset(), offset);
        app.key(Qt::Key_Escape);
        app.advance(400);
        // Closing takes an animation, so the test waits for the count to drop to 0 instead of
        // reading it once.
        QVERIFY(app.waitFor([&] { return cards() == 0; }));
        // The same button works again after Escape, so the keyboard grab ends with the card.
        QVERIFY(app.tap(wechat));
        app.advance(400);
        QCOMPARE(cards(), 1);
    }

    void gallery_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("photographer");
        // 10004 has evaluations and 10002 has none; 320 and 375 are the window widths checked.
        QTest::newRow("320 with evaluations") << 320 << qint64(10004);
        QTest::newRow("375 with evaluations") << 375 << qint64(10004);
        QTest::newRow("320 without evaluations") << 320 << qint64(10002);
        QTest::newRow("375 without evaluations") << 375 << qint64(10002);
    }

    void gallery()
    {
        QFETCH(int, width);
        QFETCH(qint64, photographer);
        // Width 320 gets a height of 568, and every other width 667.
        TestApp app(QSize(width, width == 320 ? 568 : 667));
        signIn(10001);
        HomePage home(app, photographer);
        QVERIFY(home.built(app));
        QORProfileView *panel = home.page->bottomView();
        QVERIFY(panel);
        // Only a photographer with evaluations gets the "show more" button.
        QCOMPARE(panel->checkMoreButton() != nullptr, photographer == 10004);
        app.screenshot(QStringLiteral("profile_panel_%1_%2_top").arg(photographer).arg(width));
        // Scrolls to the bottom: the content height less the window height, never below 0. For
        // example, 900 in a 667 window gives 233, and 500 gives 0.
        home.page->scrollView()->setContentOffset(
            QPointF(0, qMax(0.0, home.page->scrollView()->contentSize().height() - app.window()->height())));
        app.advance(100);
        app.screenshot(QStringLiteral("profile_panel_%1_%2_bottom").arg(photographer).arg(width));
        // 10002 has no evaluations, so there is no popup or card left to capture.
        if (photographer != 10004)
            return;
        QVERIFY(app.tap(QStringLiteral("点击查看更多")));
        app.advance(400);
        QORHomePageCommentView *popup = shownComments(home.navigation->view());
        QVERIFY(popup);
        app.screenshot(QStringLiteral("profile_evaluations_popup_%1").arg(width));
        QVERIFY(app.tap(popup->cancelButton()));
        app.advance(400);
        QVERIFY(app.tap(QStringLiteral("微信号")));
        QVERIFY(shownCard());
        // 10004's WeChat id, shown once the evaluations popup has closed.
        QCOMPARE(plainText(shownCard()->textLabel()), QStringLiteral("微信号:gubei"));
        app.screenshot(QStringLiteral("profile_card_wechat_%1").arg(width));
    }
};

QTEST_MAIN(TestProfilePanel)
#include "tst_profilepanel.moc"
