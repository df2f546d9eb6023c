// The one-card profile preview: what it shows of a profile, closing by its back glyph or a long pull, and the call.

#include "frame/QORRoundImageView.h"
#include "frame/TKNavigationController.h"
#include "platform/alert.h"
#include "platform/fonts.h"
#include "platform/navigationcontroller.h"
#include "platform/random.h"
#include "platform/scrollview.h"
#include "platform/window.h"
#include "profile/QORPreviewPersonalInfomationController.h"
#include "profile/RQNewsView.h"
#include "richtext.h"
#include "testapp.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>

namespace {

// Parses JSON text into its top-level object. Text that is not a JSON object gives an empty
// QJsonObject, which the card then reads as a profile with no keys at all.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// What one test keeps of the stack that pushCard builds: the navigation controller, its root
// screen and the card.
struct Stack
{
    TKNavigationController *navigation = nullptr;
    ViewController *root = nullptr;
    // A QPointer becomes null if the card is deleted, so later reads of stack.card never dangle
    // once the card has been popped.
    QPointer<QORPreviewPersonalInfomationController> card;
};

// The card pushed two screens deep, so that closing goes back to the root.
Stack pushCard(TestApp &app, const QJsonObject &profile)
{
    Stack stack;
    stack.root = new ViewController;
    stack.navigation = new TKNavigationController(stack.root);
    app.setRoot(stack.navigation);
    // An unnamed middle screen sits between the root and the card, so a close that stopped one
    // level down would leave this screen on top and fail the comparisons with root.
    stack.navigation->pushViewController(new ViewController, false);
    stack.card = new QORPreviewPersonalInfomationController;
    stack.card->setDataDictionary(profile);
    stack.navigation->pushViewController(stack.card, false);
    // Lets the pushes and the first layout run before any test reads labels or geometry.
    app.processEvents();
    return stack;
}

} // namespace

class TestPreviewCard : public QObject
{
    Q_OBJECT

private slots:
    // Every test function starts with the same three fixed values from the random source, and
    // cleanup releases them, so each run of the card draws the same sequence.
    void init() { RandomSource::fix({200, 120, 90}); }
    void cleanup() { RandomSource::unfix(); }

    void contents_data()
    {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<int>("covers");
        QTest::addColumn<QString>("wechat");
        QTest::addColumn<QString>("weibo");
        QTest::addColumn<QString>("about");
        QTest::addColumn<QString>("counts");

        // Of the five cover entries only the object with a url and the bare URL string count,
        // giving 2. The number, the null and the object without url are dropped. The counts show
        // as 40 and 860.
        QTest::newRow("full profile")
            << json(R"({"covers":[{"url":"http:\/\/127.0.0.1:1\/a.jpg"},"http:\/\/127.0.0.1:1\/b.jpg",5,null,{"id":3}],
                        "user_name":"顾北","avatar_url":"{avatar}","location":"江苏省 南京市","wx":"gubei","weibo":"gubei",
                        "follow_count":40,"fans_count":860,"phone":"13500135000","description":"孕妇照与商业产品摄影。"})")
            << 2 << "微信：gubei" << "微博：gubei" << "孕妇照与商业产品摄影。" << "40|860";
        // Explicit nulls fall back to placeholders: 未填写 for both contacts, 无 for the description
        // and 0 for both counts.
        QTest::newRow("nulls")
            << json(R"({"covers":null,"wx":null,"weibo":null,"description":null,"follow_count":null,"fans_count":null})")
            << 0 << "微信：未填写" << "微博：未填写" << "无" << "0|0";
        QTest::newRow("nothing at all: missing reads like null") << QJsonObject() << 0 << "微信：未填写"
                                                                  << "微博：未填写" << "无" << "0|0";
        // Wrong types: covers as an object give no covers, wx 12 shows as "12", and the string "7"
        // still counts as 7. Empty strings show as empty text, not as placeholders.
        QTest::newRow("mistyped") << json(R"({"covers":{"url":"x"},"wx":12,"weibo":"","description":"","fans_count":"7"})")
                                  << 0 << "微信：12" << "微博：" << "" << "0|7";
        // Counts never below 0; one too large to hold shows no number rather than a wrong one.
        QTest::newRow("too large and negative") << json(R"({"follow_count":1e19,"fans_count":-5})") << 0
                                                << "微信：未填写" << "微博：未填写" << "无" << "|0";
    }

    void contents()
    {
        QFETCH(QJsonObject, profile);
        QFETCH(int, covers);
        QFETCH(QString, wechat);
        QFETCH(QString, weibo);
        QFETCH(QString, about);
        QFETCH(QString, counts);
        TestApp app;
        // The stand-in's demo avatar, wherever it listens.
        if (profile.value("avatar_url") == QJsonValue("{avatar}"))
            profile.insert("avatar_url", app.server().baseUrl().toString() + "demo/avatars/photographer-10004.jpg");
        Stack stack = pushCard(app, profile);
        QORPreviewPersonalInfomationController *card = stack.card;
        // Waits up to 2000 ms until the round header holds an image, so the later checks see the
        // finished header.
        app.waitFor([&] { return !card->headerImageView()->roundedImage().isNull(); }, 2000);
        QVERIFY(card->scrollView());
        QCOMPARE(card->carousel()->newses().size(), covers);
        // The carousel is shown only when at least one cover was read.
        QCOMPARE(card->carousel()->isVisible(), covers > 0);
        QCOMPARE(card->wechat()->text(), wechat);
        QCOMPARE(card->weibo()->text(), weibo);
        // The two contact labels share width and x, so they line up in one column whatever their
        // text.
        QCOMPARE(card->wechat()->width(), card->weibo()->width());
        QCOMPARE(card->wechat()->x(), card->weibo()->x());
        QCOMPARE(card->detailMe()->text(), about);
        const QStringList parts = counts.split(QLatin1Char('|'));
        // heart holds rich text. Converting it to plain text and simplifying it collapses the
        // markup and spacing, so the check sees glyph, follow count, glyph and fan count in order.
        // For the too-large row the first count is empty, and simplified() also removes the double
        // space that the empty argument leaves in the expected string.
        const QString shown = QTextDocumentFragment::fromHtml(card->heart()->text()).toPlainText().simplified();
        QCOMPARE(shown, QStringLiteral("%1 %2 %3 %4")
                            .arg(Fonts::glyph(0xE90F), parts.at(0), Fonts::glyph(0xE926), parts.at(1))
                            .simplified());
        // The two glyphs at 20, in the window's pixels as every font of the app.
        QCOMPARE(richTextPixelSize(card->heart()->text(), Fonts::glyph(0xE90F)), 20);
        QCOMPARE(richTextPixelSize(card->heart()->text(), Fonts::glyph(0xE926)), 20);
        // The scroll content ends exactly 20 points below the bottom of the description label.
        QCOMPARE(card->scrollView()->contentSize().height(),
                 qreal(card->detailMe()->y() + card->detailMe()->height() + 20));
        // Only two rows take screenshots, named by their cover counts 2 and 0, so the two images
        // never overwrite each other.
        if (QByteArray(QTest::currentDataTag()) == "full profile" || QByteArray(QTest::currentDataTag()) == "nulls")
            app.screenshot(QStringLiteral("profile_preview_card_%1").arg(covers));
    }

    void pullCloses_data()
    {
        QTest::addColumn<qreal>("offset");
        QTest::addColumn<bool>("closes");
        // The limit lies between 120 and 121 points of pull: an offset of -121 closes the card,
        // while -120 and 0 keep it.
        QTest::newRow("121 points closes") << qreal(-121) << true;
        QTest::newRow("120 points stays") << qreal(-120) << false;
        QTest::newRow("no pull stays") << qreal(0) << false;
    }

    void pullCloses()
    {
        QFETCH(qreal, offset);
        QFETCH(bool, closes);
        TestApp app;
        Stack stack = pushCard(app, QJsonObject());
        ScrollView *scroll = stack.card->scrollView();
        // A negative y offset is a pull downward past the top of the content.
        scroll->setContentOffset(QPointF(0, offset));
        // Calls the scroll delegate method directly, with decelerate false as on a finger release,
        // without simulating a drag.
        stack.card->scrollViewDidEndDragging(scroll, false);
        // 600 ms gives the pop animation time to finish.
        app.advance(600);
        QCOMPARE(app.topViewController(), closes ? stack.root : static_cast<ViewController *>(stack.card.data()));
        // The navigation bar stays hidden while the card is on top, and shows again once the stack
        // is back at the root.
        QCOMPARE(stack.navigation->isNavigationBarHidden(), !closes);
    }

    void fingerPulls()
    {
        TestApp app;
        Stack stack = pushCard(app, QJsonObject());
        ScrollView *scroll = stack.card->scrollView();
        // A short pull springs back.
        app.drag(scroll, QPoint(180, 200), QPoint(180, 260), 10, 16, 100);
        // The short drag moves 60 points, from y 200 to 260, which is under the 120-point limit.
        app.advance(800);
        QCOMPARE(app.topViewController(), stack.card.data());
        // A long one, well past 120 points of pull, goes back to the root.
        app.drag(scroll, QPoint(180, 100), QPoint(180, 650), 20, 16, 100);
        // The long drag moves 550 points, from y 100 to 650.
        app.advance(800);
        QCOMPARE(app.topViewController(), stack.root);
    }

    void backGlyph()
    {
        TestApp app;
        Stack stack = pushCard(app, QJsonObject());
        QVERIFY(app.tap(stack.card->backButton()));
        app.advance(600);
        QCOMPARE(app.topViewController(), stack.root);

        // Presented, it is dismissed.
        auto *root = new ViewController;
        app.setRoot(root);
        QPointer<QORPreviewPersonalInfomationController> card = new QORPreviewPersonalInfomationController;
        // Presented with no navigation controller around it, so the back glyph has to dismiss the
        // card rather than pop it.
        root->presentViewController(card, false);
        app.advance(600);
        QCOMPARE(app.topViewController(), card.data());
        QVERIFY(app.tap(card->backButton()));
        app.advance(600);
        QCOMPARE(app.topViewController(), root);
    }

    void call_data()
    {
        QTest::addColumn<QJsonObject>("profile");
        QTest::addColumn<QString>("message");   // empty: nothing happens
        // Without a usable phone the tap does nothing, and an empty message says that no alert may
        // appear.
        QTest::newRow("no phone") << QJsonObject() << "";
        QTest::newRow("null phone") << json(R"({"phone":null})") << "";
        QTest::newRow("a phone as text") << json(R"({"phone":"13500135000"})") << "确定拨打:13500135000吗?";
        // A phone sent as a JSON number gives the same message as the text form, so the number is
        // shown as plain digits with no exponent or fraction.
        QTest::newRow("a phone as number") << json(R"({"phone":13500135000})") << "确定拨打:13500135000吗?";
    }

    void call()
    {
        QFETCH(QJsonObject, profile);
        QFETCH(QString, message);
        TestApp app;
        Stack stack = pushCard(app, profile);
        // Scrolls the phone row into view without animation, so that the tap lands on a visible
        // widget.
        stack.card->scrollView()->scrollRectToVisible(stack.card->cellPhone()->geometry(), false);
        app.processEvents();
        QVERIFY(app.tap(stack.card->cellPhone()));
        app.advance(400);
        // An empty expected message means the tap must not open any alert.
        if (message.isEmpty()) {
            QVERIFY(!app.alert());
            return;
        }
        QVERIFY(app.alert());
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(app.alert()->message(), message);
    }
};

QTEST_MAIN(TestPreviewCard)
#include "tst_previewcard.moc"
