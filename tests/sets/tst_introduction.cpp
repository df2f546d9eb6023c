// The long-text editor in its two modes: a set's other products (stored at once for a saved set, handed back to the
// set editor) and the photographer's self-introduction (written into the profile model).
#include "platform/storyboard.h"
#include "platform/textview.h"
#include "sets/QOREditSetViewController.h"
#include "sets/QORIntroductionController.h"
#include "setsfixture.h"

#include <QLabel>
#include <QPushButton>

using namespace setsfixture;

namespace {

// The profile model as the profile editor will hand it over: an object with a "desc" property.
class ProfileModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString desc MEMBER desc)
public:
    // The MEMBER property lets the introduction controller, handed only a QObject through
    // setDataModel, write the text by property name; selfIntroduction reads the saved text back
    // from this field.
    QString desc;
};

// Filled in by openOtherProducts and read by the other-products tests. Each test keeps its Editor
// alive for its whole body, which the callback set in openOtherProducts needs, since that lambda
// captures the Editor by reference.
struct Editor
{
    TKNavigationController *navigation = nullptr;
    QOREditSetViewController *setEditor = nullptr;
    QORIntroductionController *intro = nullptr;
    TextView *otherProducts = nullptr;   // the set editor's text view
    // Stays std::nullopt until the controller's callback runs, so a test can tell a callback with
    // an empty QString (emptyOtherProductsOfASavedSet) from no callback at all.
    std::optional<QString> handedBack;
};

// The states differ only in what openOtherProducts tells the set editor: New sets the create flag,
// Saved hands over a set dictionary with id 301, and LoadFailed does neither, leaving an editor
// that is not creating a set yet holds no set data.
enum class SetState { Saved, New, LoadFailed };

// The set editor with the other-products editor pushed over it.
void openOtherProducts(TestApp &app, Editor &e, SetState state, const QString &original = QString())
{
    signIn();
    e.setEditor = new QOREditSetViewController;
    e.setEditor->setIsCreateNewSet(state == SetState::New);
    // Only Saved gets set data; its id 301 is the id the modify request must carry in the
    // saved-set tests.
    if (state == SetState::Saved)
        e.setEditor->setEditSetDataDict(QJsonObject{{"id", 301}, {"name", "森系婚纱・一日全程"}});
    e.navigation = new TKNavigationController(e.setEditor);
    app.setRoot(e.navigation);
    // Runs pending events so the navigation root is up before a text view is made a child of the
    // editor's view and the long-text controller is pushed over it.
    app.processEvents();
    // The text view the controller is given through setIntroView; after 完成 the tests read the
    // outcome from it through e.otherProducts.
    e.otherProducts = new TextView(e.setEditor->view());
    e.intro = new QORIntroductionController;
    e.intro->setTitleString(QStringLiteral("其他成品"));
    e.intro->setHolderString(QStringLiteral("包括相框，U盘等"));
    // The default empty original is the "nothing" row of startsEmptyOnThePlaceholderOrNone.
    e.intro->setOriginalText(original);
    e.intro->setIntroView(e.otherProducts);
    e.intro->setCallback([&e](const QString &text) { e.handedBack = text; });
    e.navigation->pushViewController(e.intro, false);
    // Gives the push 400 ms of app time to settle before any test types or taps.
    app.advance(400);
}

// Keystrokes go to the text view inside the introduction view, not to the introduction view
// itself.
QWidget *textArea(QORIntroductionController *intro)
{
    return intro->introductionView()->textView();
}

} // namespace

class TestIntroduction : public QObject
{
    Q_OBJECT

private slots:
    void otherProductsOfASavedSetAreStoredAtOnce()
    {
        TestApp app;
        Editor e;
        openOtherProducts(app, e, SetState::Saved);
        QCOMPARE(e.intro->title(), QStringLiteral("其他成品"));
        // In this mode the bulb and the help view found by helpTag stay hidden; selfIntroduction
        // expects the bulb shown instead.
        QVERIFY(!e.intro->bulbLabel()->isVisible());
        QVERIFY(!e.intro->viewWithTag(QORIntroductionController::helpTag)->isVisible());
        app.type(textArea(e.intro), QStringLiteral("相框两个"));
        // Four characters typed show as 4 of the 120-unit limit that textIsCutAt120Units reaches.
        QCOMPARE(e.intro->countLabel()->text(), QStringLiteral("4/120"));
        app.screenshot(QStringLiteral("sets_longtext_other_products"));
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return app.requestsTo(QStringLiteral("api/p/user/series/modify")).size() == 1; }));
        // The body must hold exactly id and other_product, so no other field of the set goes out
        // with this request.
        QCOMPARE(app.server().lastRequestTo(QStringLiteral("api/p/user/series/modify")).json.toObject(),
                 QJsonObject({{"id", 301}, {"other_product", "相框两个"}}));
        QCOMPARE(e.handedBack, std::optional<QString>(QStringLiteral("相框两个")));
        QCOMPARE(e.otherProducts->text(), QStringLiteral("相框两个"));
        // After storing, the controller leaves by itself, back to the set editor.
        QVERIFY(app.waitFor([&] { return e.navigation->topViewController() == e.setEditor; }));
    }

    void emptyOtherProductsOfASavedSet()
    {
        TestApp app;
        Editor e;
        openOtherProducts(app, e, SetState::Saved, QStringLiteral("无"));
        // An original of 无 opens as an empty area, as startsEmptyOnThePlaceholderOrNone also
        // checks.
        QVERIFY(e.intro->currentText().isEmpty());
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return app.requestsTo(QStringLiteral("api/p/user/series/modify")).size() == 1; }));
        // Saving the empty area sends 无 to the server, while the set editor's text view shows the
        // holder string and the callback gets an empty QString: three different outcomes of one
        // empty text.
        QCOMPARE(app.server().lastRequestTo(QStringLiteral("api/p/user/series/modify")).json.toObject(),
                 QJsonObject({{"id", 301}, {"other_product", "无"}}));
        QCOMPARE(e.otherProducts->text(), QStringLiteral("包括相框，U盘等"));
        QCOMPARE(e.handedBack, std::optional<QString>(QString()));
    }

    void nothingIsSentWithoutASavedSet_data()
    {
        // The state travels as an int and is turned back with SetState(state), so the enum class
        // needs no metatype of its own for the data table.
        QTest::addColumn<int>("state");
        QTest::newRow("a new set") << int(SetState::New);
        QTest::newRow("a saved set whose load failed") << int(SetState::LoadFailed);
    }

    void nothingIsSentWithoutASavedSet()
    {
        QFETCH(int, state);
        TestApp app;
        Editor e;
        openOtherProducts(app, e, SetState(state));
        app.type(textArea(e.intro), QStringLiteral("U盘"));
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return e.navigation->topViewController() == e.setEditor; }));
        // Another 300 ms after the pop gives a late request room to show up before the test checks
        // that none was sent.
        app.advance(300);
        QVERIFY(app.requestsTo(QStringLiteral("api/p/user/series/modify")).isEmpty());
        // Without a saved set the text still reaches the set editor through the callback.
        QCOMPARE(e.handedBack, std::optional<QString>(QStringLiteral("U盘")));
    }

    void aRefusedStoreIsTold_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("套系不存在")) << QStringLiteral("套系不存在");
        QTest::newRow("network down") << StandinReply::dropped() << QStringLiteral("网络不给力");
    }

    void aRefusedStoreIsTold()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        Editor e;
        openOtherProducts(app, e, SetState::Saved);
        // Queued before typing so the store started by 完成 gets this reply instead of a success.
        app.server().queueReply(QStringLiteral("api/p/user/series/modify"), reply);
        app.type(textArea(e.intro), QStringLiteral("相框"));
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return app.toast() == toast; }));
        // The callback gets the typed text even though the store failed.
        QCOMPARE(e.handedBack, std::optional<QString>(QStringLiteral("相框")));
    }

    void startsEmptyOnThePlaceholderOrNone_data()
    {
        // Each row opens as a new set, so no store is involved and only the starting text matters:
        // the holder string, 无 and an empty original all start empty, and only a real text is
        // shown.
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the placeholder") << "包括相框，U盘等" << "";
        QTest::newRow("none") << "无" << "";
        QTest::newRow("nothing") << "" << "";
        QTest::newRow("a text") << "相册一本" << "相册一本";
    }

    void startsEmptyOnThePlaceholderOrNone()
    {
        QFETCH(QString, original);
        QFETCH(QString, shown);
        TestApp app;
        Editor e;
        openOtherProducts(app, e, SetState::New, original);
        QCOMPARE(e.intro->currentText(), shown);
        // Whatever the original, the area's placeholder is the holder string given in
        // openOtherProducts.
        QCOMPARE(e.intro->introductionView()->placeholder(), QStringLiteral("包括相框，U盘等"));
        // The counter counts what the area shows from the start.
        QCOMPARE(e.intro->countLabel()->text(), QStringLiteral("%1/120").arg(shown.size()));
    }

    void textIsCutAt120Units()
    {
        TestApp app;
        Editor e;
        openOtherProducts(app, e, SetState::New);
        // 130 units typed, 10 past the limit.
        app.type(textArea(e.intro), QString(130, QLatin1Char('a')));
        QCOMPARE(e.intro->currentText().size(), 120);
        QCOMPARE(e.intro->countLabel()->text(), QStringLiteral("120/120"));
    }

    void anEmojiAtTheLimitIsNotSplit()
    {
        TestApp app;
        Editor e;
        openOtherProducts(app, e, SetState::New);
        app.type(textArea(e.intro), QString(119, QLatin1Char('a')));
        // 😀 lies outside the Basic Multilingual Plane and takes two UTF-16 units, so 119 + 2 = 121
        // units would pass the limit by one.
        app.type(textArea(e.intro), QStringLiteral("😀"));
        const QString text = e.intro->currentText();
        // The cut may drop the emoji or keep it whole, but it may not leave one half of its
        // surrogate pair at the end.
        QVERIFY(text.size() <= 120);
        QVERIFY2(!text.back().isHighSurrogate(), "no half of a surrogate pair stays");
        // A trailing low surrogate is accepted only as the second half of a whole 😀.
        QVERIFY(!text.back().isLowSurrogate() || text.endsWith(QStringLiteral("😀")));
        // The counter counts UTF-16 units, the same as QString::size.
        QCOMPARE(e.intro->countLabel()->text(), QStringLiteral("%1/120").arg(text.size()));
    }

    void selfIntroduction()
    {
        TestApp app;
        signIn();
        // Lives on the test's stack, so it outlives every use the controller makes of it within
        // this test.
        ProfileModel profile;
        int refreshed = 0;
        auto *root = new QOREditSetViewController;
        auto *navigation = new TKNavigationController(root);
        app.setRoot(navigation);
        app.processEvents();
        auto *intro = new QORIntroductionController;
        // No setTitleString is called here; the test expects the title 个人简介, and the bulb and help
        // link that the other-products mode hides.
        intro->setHolderString(QStringLiteral("捕捉光影，记录美好瞬间"));
        intro->setDataModel(&profile);
        intro->setNeedRefresh([&] { ++refreshed; });
        navigation->pushViewController(intro, false);
        app.advance(400);
        QCOMPARE(intro->title(), QStringLiteral("个人简介"));
        QVERIFY(intro->bulbLabel()->isVisible());
        QVERIFY(app.find(QStringLiteral("如何写好个人简介？")));
        app.screenshot(QStringLiteral("sets_longtext_introduction"));

        QVERIFY(app.tap(QStringLiteral("完成")));
        // An empty text is refused with a toast: the screen stays on top and the refresh callback
        // is not run.
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("请输入个人简介"); }));
        QCOMPARE(navigation->topViewController(), intro);
        QCOMPARE(refreshed, 0);

        app.type(textArea(intro), QStringLiteral("十年婚纱摄影"));
        QVERIFY(app.tap(QStringLiteral("完成")));
        QVERIFY(app.waitFor([&] { return navigation->topViewController() == root; }));
        QCOMPARE(profile.desc, QStringLiteral("十年婚纱摄影"));
        // A saved introduction runs the refresh callback once and sends no set request.
        QCOMPARE(refreshed, 1);
        QVERIFY(app.requestsTo(QStringLiteral("api/p/user/series/modify")).isEmpty());
    }

    void reachedByTheProfileEditorsSegue()
    {
        // The scene must be in the storyboard under EditInformation; no screen is opened here.
        QVERIFY(Storyboard::hasScene(QStringLiteral("EditInformation"), QStringLiteral("EditIntroduction")));
    }
};

QTEST_MAIN(TestIntroduction)
#include "tst_introduction.moc"
