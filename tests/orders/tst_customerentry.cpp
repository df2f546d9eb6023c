// The screen on which a new order's customer is named: typing a name of at most ten characters (never cutting a
// character in two, never cutting pinyin being composed), saving, and picking a customer from the list.
#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "orders/LVEntryCustomerInfoViewController.h"
#include "orders/QORCustomerCell.h"
#include "orders/QORCustomerManagementController.h"
#include "platform/inputmethod.h"
#include "platform/textfield.h"
#include "testapp.h"

#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonObject>

namespace {

const char *kToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";
const QString kList = QStringLiteral("api/p/user/customer/list");

// infos collects, in order, every map the screen hands to setInfo, so a test checks both the
// content and that it came exactly once.
struct Entry
{
    TKNavigationController *navigation = nullptr;
    ViewController *form = nullptr;
    QPointer<LVEntryCustomerInfoViewController> screen;
    QList<QVariantMap> infos;
};

// The screen pushed over a stand-in of the new-order form, as the form opens it.
std::unique_ptr<Entry> open(TestApp &app, const QString &currentName)
{
    // A session user exists before the screen is built.
    LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
    auto entry = std::make_unique<Entry>();
    entry->form = new ViewController;
    entry->form->setTitle("新订单");
    entry->navigation = new TKNavigationController(entry->form);
    app.setRoot(entry->navigation);
    entry->screen = new LVEntryCustomerInfoViewController;
    // The form's current name goes in as the placeholder; placeholderIsTheCurrentName shows that
    // blank names get the default prompt while the field itself starts empty.
    entry->screen->setPlaceHolder(currentName);
    Entry *raw = entry.get();
    // The lambda holds the raw Entry pointer, so the unique_ptr must outlive the screen's calls to
    // setInfo.
    entry->screen->setInfo = [raw](const QVariantMap &info) { raw->infos << info; };
    entry->navigation->pushViewController(entry->screen, false);
    // Lets the push and the screen's first layout run before the test looks.
    app.processEvents();
    return entry;
}

// Sends one input method event: commit is the text chosen and inserted, preedit the text still
// being composed, and an empty preedit ends the composition; no attributes are passed.
void sendInputMethod(QWidget *field, const QString &commit, const QString &preedit)
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(field, &event);
}

// The map the screen hands back, with string values; an empty string stands for a field that
// wasn't given.
QVariantMap info(const QString &name, const QString &phone, const QString &id)
{
    return {{"Name", name}, {"Phone", phone}, {"CustomerID", id}};
}

} // namespace

class TestCustomerEntry : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function: it drops the keyboard language override and signs the user
    // out, so no test function sees another's state.
    void cleanup()
    {
        InputLanguage::setOverride(QString());
        LVUserSession::cleanUserInformation();
    }

    void screenOpensWithTheKeyboard()
    {
        TestApp app;
        auto entry = open(app, QString());
        QCOMPARE(entry->screen->title(), QStringLiteral("填写客户姓名"));
        // Keyboard focus arrives after the push, so the test waits for it instead of checking at
        // once.
        QVERIFY(app.waitFor([&] { return entry->screen->editTextField()->isFirstResponder(); }));
        QVERIFY(app.find("选择已有客户"));
        QVERIFY(app.find("保存"));
        app.screenshot("customerentry");
    }

    void placeholderIsTheCurrentName_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("a name on the form") << "陈思远" << "陈思远";
        QTest::newRow("no name yet") << "" << "请填写客户姓名";
        // Three spaces count as no name, so the default prompt shows.
        QTest::newRow("blank name") << "   " << "请填写客户姓名";
    }

    void placeholderIsTheCurrentName()
    {
        QFETCH(QString, current);
        QFETCH(QString, placeholder);
        TestApp app;
        auto entry = open(app, current);
        QCOMPARE(entry->screen->editTextField()->placeholderText(), placeholder);
        QCOMPARE(entry->screen->editTextField()->text(), QString());
    }

    void typedNameKeepsTenCharacters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Twelve characters keep the first ten, while exactly ten stay whole.
        QTest::newRow("12 Latin characters") << "abcdefghijkl" << "abcdefghij";
        QTest::newRow("exactly 10") << "abcdefghij" << "abcdefghij";
        // Each of these characters is one UTF-16 unit, so the same limit applies.
        QTest::newRow("12 Chinese characters") << "一二三四五六七八九十百千" << "一二三四五六七八九十";
    }

    void typedNameKeepsTenCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TestApp app;
        auto entry = open(app, QString());
        TextField *field = entry->screen->editTextField();
        app.type(field, typed);
        QCOMPARE(field->text(), kept);
    }

    void cutNeverSplitsACharacter()
    {
        TestApp app;
        auto entry = open(app, QString());
        TextField *field = entry->screen->editTextField();
        // Nine characters leave room for one more unit only.
        app.type(field, "abcdefghi");
        // An emoji is two UTF-16 units; the tenth and eleventh would split it.
        sendInputMethod(field, QStringLiteral("😀"), QString());
        // The whole emoji is dropped rather than half of it kept, because 9 + 2 = 11 units is over
        // 10.
        QCOMPARE(field->text(), QStringLiteral("abcdefghi"));
        // firstUnits keeps whole characters within a unit count: 8 letters plus the 2-unit emoji
        // make exactly 10, so the z is cut.
        QCOMPARE(LVEntryCustomerInfoViewController::firstUnits(QStringLiteral("abcdefgh😀z"), 10),
                 QStringLiteral("abcdefgh😀"));
    }

    void compositionIsCutOnlyAfterItEnds_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("keptWhileComposing");
        QTest::newRow("simplified Chinese keyboard") << "zh-Hans" << true;
        QTest::newRow("another keyboard") << "en-US" << false;
    }

    void compositionIsCutOnlyAfterItEnds()
    {
        QFETCH(QString, language);
        QFETCH(bool, keptWhileComposing);
        TestApp app;
        // Set before the screen opens; cleanup clears it.
        InputLanguage::setOverride(language);
        auto entry = open(app, QString());
        TextField *field = entry->screen->editTextField();
        // Eight characters; the commit below adds three, giving 11.
        app.type(field, "一二三四五六七八");
        // Three characters chosen while the next syllable is still being composed.
        sendInputMethod(field, QStringLiteral("你好吗"), QStringLiteral("ni"));
        QVERIFY(field->hasMarkedText());
        // With the simplified Chinese keyboard the limit waits while text is marked, so 8 + 3 = 11
        // stays; with any other keyboard the commit is cut to 10 at once.
        QCOMPARE(field->text().size(), keptWhileComposing ? 11 : 10);
        // The composition ends: the next change cuts.
        sendInputMethod(field, QString(), QString());
        QVERIFY(!field->hasMarkedText());
        // The first two of the three committed characters remain, making ten.
        QCOMPARE(field->text(), QStringLiteral("一二三四五六七八你好"));
    }

    void saveReturnsTheName_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // An untouched field saves the form's name, not an empty string.
        QTest::newRow("untouched keeps the form's name") << "陈思远" << "" << "陈思远";
        QTest::newRow("untouched without a name") << "" << "" << "";
        QTest::newRow("typed name") << "陈思远" << "Lin" << "Lin";
    }

    void saveReturnsTheName()
    {
        QFETCH(QString, current);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        TestApp app;
        auto entry = open(app, current);
        // The rows with no typed text leave the field untouched before the save.
        if (!typed.isEmpty())
            app.type(entry->screen->editTextField(), typed);
        QVERIFY(app.tap("保存"));
        // Only the name is set; the phone and the customer id come back as empty strings.
        QCOMPARE(entry->infos, QList<QVariantMap>{info(name, "", "")});
        QVERIFY(app.waitFor([&] { return app.topViewController() == entry->form; }));
    }

    void returnKeyDoesNotSave()
    {
        TestApp app;
        auto entry = open(app, QString());
        app.type(entry->screen->editTextField(), "Lin");
        // Return in the field must neither call setInfo nor pop the screen.
        QTest::keyClick(entry->screen->editTextField(), Qt::Key_Return);
        app.processEvents();
        QVERIFY(entry->infos.isEmpty());
        QCOMPARE(app.topViewController(), static_cast<ViewController *>(entry->screen.data()));
    }

    void pickedCustomerGoesStraightBackToTheForm_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("full record")
            << QJsonObject{{"id", 502}, {"name", "王雨桐"}, {"phone", "0571-88881234"}}
            << info("王雨桐", "0571-88881234", "502");
        QTest::newRow("record without name and phone")
            << QJsonObject{{"id", 9}} << info("", "", "9");
        QTest::newRow("record without id") << QJsonObject{{"name", "无编号"}} << info("无编号", "", "");
        // 2^53 + 1 can't be held exactly by a double, so the expected string shows that the whole
        // integer reaches the map.
        QTest::newRow("id beyond a double's whole numbers")
            << QJsonObject{{"id", qint64(9007199254740993)}, {"name", "大编号"}} << info("大编号", "", "9007199254740993");
    }

    void pickedCustomerGoesStraightBackToTheForm()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QVariantMap, expected);
        TestApp app;
        // Queued before the screen opens, so the list's first request gets this single record.
        app.server().queueReply(kList, StandinReply::success(QJsonArray{record}));
        auto entry = open(app, "旧名字");
        app.type(entry->screen->editTextField(), "abc");
        QVERIFY(app.tap("选择已有客户"));
        // Opening the list clears what was typed.
        QCOMPARE(entry->screen->editTextField()->text(), QString());
        QORCustomerManagementController *list = nullptr;
        // The list is pushed and loads asynchronously, so the wait is for it to be on top with its
        // one row.
        QVERIFY(app.waitFor([&] {
            list = qobject_cast<QORCustomerManagementController *>(app.topViewController());
            return list && list->tableView()->numberOfRowsInSection(0) == 1;
        }));
        QVERIFY(app.tap(list->tableView()->cellForRowAtIndexPath(IndexPath(0, 0))));
        // The tapped record goes straight to setInfo, with each field turned into a string and
        // missing fields empty.
        QCOMPARE(entry->infos, QList<QVariantMap>{expected});
        QVERIFY(app.waitFor([&] { return app.topViewController() == entry->form; }));
        // Only the form is left: both the list and the entry screen were popped, not just the
        // list.
        QCOMPARE(entry->navigation->viewControllers().size(), 1);
    }
};

QTEST_MAIN(TestCustomerEntry)
#include "tst_customerentry.moc"
