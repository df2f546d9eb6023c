/*
 * Drives the batch open-setting screen, which is pushed over the schedule page. Host loads the
 * screen with a queued account-fields reply. The slots then tap choice rows, the save button, the
 * confirmation alert and the daily count editor. They read back the check marks, the count label,
 * toasts and the requests the test server received. The loaded fields decide which choice is
 * marked and whether the count row and save take taps. Saving needs a confirmed alert, and a
 * successful save pops back to the schedule page.
 */
#include "frame/TKNavigationController.h"
#include "platform/button.h"
#include "platform/storyboard.h"
#include "platform/textfield.h"
#include "schedule/DailyOrderSetViewController.h"
#include "schedule/OpenSetingViewController.h"
#include "schedule/ScheduleManagementViewController.h"
#include "testapp.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QTest>

namespace {

// These are the paths the test server answers: the account fields query and the batch save.
const QString kDetails = QStringLiteral("api/p/user/details");
const QString kBatch = QStringLiteral("api/p/user/schedule/batch");

// The schedule page's place in the stack, with the batch settings pushed over it.
struct Host
{
    TestApp app;
    TKNavigationController *navigation = nullptr;
    // QPointer turns null if the screen is deleted, so checks made after a pop do not dangle.
    QPointer<OpenSetingViewController> settings;

    void open(const StandinReply &fields)
    {
        // The reply is queued before the screen exists, so the answer is waiting for the screen's
        // fields request.
        app.server().queueReply(kDetails, fields);
        // The titled page below gives the settings screen somewhere to pop back to. After a save,
        // the stack holds only this page.
        auto *below = new ViewController;
        below->setTitle(QStringLiteral("档期管理"));
        navigation = new TKNavigationController(below);
        app.setRoot(navigation);
        // The screen is built from the schedule storyboard by identifier. qobject_cast yields null
        // if that scene is of another type.
        settings = qobject_cast<OpenSetingViewController *>(Storyboard::instantiate(
            QString::fromLatin1(ScheduleManagementViewController::kStoryboard), QStringLiteral("OpenSetingViewController")));
        navigation->pushViewController(settings, false);
        app.processEvents();
    }

    // The account fields have been answered: the count shows, or a toast tells why not.
    bool fieldsArrived()
    {
        return app.waitFor([&] {
                   // Any one sign is enough. The "count beyond any integer" row ends with an empty
                   // label and no toast, yet it marks choice 1.
                   return !settings->dailyOrderLabel()->text().isEmpty() || !app.toast().isEmpty() || marked() >= 0;
               }) &&
               settle();
    }
    bool settle()
    {
        // A fixed 20 rounds lets replies and the updates that follow them finish. It always
        // returns true, so it can close an && chain.
        for (int i = 0; i < 20; ++i)
            app.processEvents();
        return true;
    }

    // Which choice shows its check mark; -1 for none.
    int marked() const
    {
        int found = -1;
        const QList<QLabel *> checks = settings->checkArray();
        for (int i = 0; i < checks.size(); ++i)
            if (!checks.at(i)->text().isEmpty())
                found = found == -1 ? i : -2;
        return found;
    }
};

StandinReply fields(const QJsonValue &state, const QJsonValue &count)
{
    // Values go in as raw JSON, so rows can send text, fractions or numbers too large for any
    // integer.
    return StandinReply::success(QJsonObject{{"schedule_state", state}, {"schedule_default_count", count}});
}

} // namespace

class TestOpenSeting : public QObject
{
    Q_OBJECT
private slots:
    void loadedFields_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<int>("marked");
        QTest::addColumn<QString>("count");
        QTest::addColumn<bool>("countRowTakesTaps");
        QTest::addColumn<QString>("toast");
        // The pattern marks the row with the same index, and the count shows as text. Pattern 0
        // (all closed) also shuts the count row. Patterns 7, -1, "2", 2.5 and 1e20 mark nothing
        // but still show the count. A count of 1e30 shows nothing, while its pattern still marks.
        // A refusal toasts the server's message, and a dropped reply toasts the fixed network
        // text.
        QTest::newRow("work days with 5") << fields(2, 5) << 2 << "5" << true << "";
        QTest::newRow("all closed") << fields(0, 3) << 0 << "3" << false << "";
        QTest::newRow("a pattern the screen does not know") << fields(7, 4) << -1 << "4" << true << "";
        QTest::newRow("a negative pattern") << fields(-1, 4) << -1 << "4" << true << "";
        QTest::newRow("a pattern as text") << fields("2", 4) << -1 << "4" << true << "";
        QTest::newRow("a pattern with a fraction") << fields(2.5, 4) << -1 << "4" << true << "";
        QTest::newRow("a pattern beyond any integer") << fields(1e20, 4) << -1 << "4" << true << "";
        QTest::newRow("a count beyond any integer") << fields(1, 1e30) << 1 << "" << true << "";
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("请先登录")) << -1 << "" << true << "请先登录";
        QTest::newRow("transport failure") << StandinReply::dropped() << -1 << "" << true << "网络不给力";
    }
    void loadedFields()
    {
        QFETCH(StandinReply, reply);
        QFETCH(int, marked);
        QFETCH(QString, count);
        QFETCH(bool, countRowTakesTaps);
        QFETCH(QString, toast);
        Host host;
        host.open(reply);
        QVERIFY(host.fieldsArrived());
        if (!toast.isEmpty())
            QVERIFY(host.app.waitFor([&] { return host.app.toast() == toast; }));
        // The fields request names only the two fields the screen reads.
        QCOMPARE(host.app.requestsTo(kDetails).first().json.toObject(),
                 (QJsonObject{{"onlyFields", QJsonArray{"schedule_state", "schedule_default_count"}}}));
        QCOMPARE(host.marked(), marked);
        QCOMPARE(host.settings->dailyOrderLabel()->text(), count);
        QCOMPARE(host.settings->orderCountBaseView()->isEnabled(), countRowTakesTaps);
        // Without a choice there is nothing to save: the whole year is never closed by default.
        QCOMPARE(host.settings->saveButton()->isEnabled(), marked >= 0);
    }

    void saving_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QJsonObject>("body");
        // Type and count are sent as strings. Choice 0 sends an empty count, whatever count was
        // loaded.
        QTest::newRow("work days send the count") << 2 << QJsonObject{{"type", "2"}, {"count", "5"}};
        QTest::newRow("all open") << 1 << QJsonObject{{"type", "1"}, {"count", "5"}};
        QTest::newRow("all closed sends no count") << 0 << QJsonObject{{"type", "0"}, {"count", ""}};
    }
    void saving()
    {
        QFETCH(int, choice);
        QFETCH(QJsonObject, body);
        Host host;
        // Loading pattern 3 with count 5 marks a choice, so save is on, and it supplies the count
        // each body carries.
        host.open(fields(3, 5));
        QVERIFY(host.fieldsArrived());
        QVERIFY(host.app.tap(host.settings->choiceRows().at(choice)));
        QVERIFY(host.app.tap(host.settings->saveButton()));
        QVERIFY(host.app.waitFor([&] { return host.app.alert() != nullptr; }));
        QCOMPARE(host.app.alert()->alertTitle(), QStringLiteral("提示"));
        QCOMPARE(host.app.alert()->message(), QStringLiteral("批量设置将会重置您一年内的所有档期设置，您确定保存吗？"));
        // "取消" sends nothing and leaves the screen as it was.
        QVERIFY(host.app.alert()->tapAction(QStringLiteral("取消")));
        host.settle();
        QVERIFY(host.app.requestsTo(kBatch).isEmpty());
        QCOMPARE(host.app.topViewController(), host.settings.data());

        // The batch reply is queued only for the confirmed attempt.
        host.app.server().queueReply(kBatch, StandinReply::success(QString()));
        QVERIFY(host.app.tap(host.settings->saveButton()));
        QVERIFY(host.app.waitFor([&] { return host.app.alert() != nullptr; }));
        QVERIFY(host.app.alert()->tapAction(QStringLiteral("确定")));
        QVERIFY(host.app.waitFor([&] { return host.app.requestsTo(kBatch).size() == 1; }));
        QCOMPARE(host.app.requestsTo(kBatch).first().json.toObject(), body);
        QVERIFY(host.app.waitFor([&] { return host.app.toast() == QStringLiteral("修改成功"); }));
        // A successful save pops the settings screen, leaving the schedule page alone in the
        // stack.
        QVERIFY(host.app.waitFor([&] { return host.navigation->viewControllers().size() == 1; }));
    }

    void failedSaveStays_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << StandinReply::failure(QStringLiteral("设置失败")) << "设置失败";
        QTest::newRow("transport failure") << StandinReply::dropped() << "网络不给力";
    }
    void failedSaveStays()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        Host host;
        // Pattern 1 is loaded, so save is on without tapping a choice.
        host.open(fields(1, 5));
        QVERIFY(host.fieldsArrived());
        host.app.server().queueReply(kBatch, reply);
        QVERIFY(host.app.tap(host.settings->saveButton()));
        QVERIFY(host.app.waitFor([&] { return host.app.alert() != nullptr; }));
        QVERIFY(host.app.alert()->tapAction(QStringLiteral("确定")));
        QVERIFY(host.app.waitFor([&] { return host.app.toast() == toast; }));
        // A failed save keeps the screen pushed and save enabled, so saving can be tried again.
        QCOMPARE(host.navigation->viewControllers().size(), 2);
        QVERIFY(host.settings->saveButton()->isEnabled());
    }

    void choosingAllClosedGreysTheCountRow()
    {
        Host host;
        host.open(fields(1, 6));
        QVERIFY(host.fieldsArrived());
        QVERIFY(host.settings->orderCountBaseView()->isEnabled());
        host.app.screenshot(QStringLiteral("schedule_batch_all_open"));
        // Row 0 greys the count row, and a tap on that row is not taken.
        QVERIFY(host.app.tap(host.settings->choiceRows().at(0)));
        QCOMPARE(host.marked(), 0);
        QVERIFY(!host.settings->orderCountBaseView()->isEnabled());
        QVERIFY(!host.app.tap(host.settings->orderCountBaseView()));
        host.app.screenshot(QStringLiteral("schedule_batch_all_closed"));
        // Choosing row 3 turns the count row back on, with the loaded 6 unchanged.
        QVERIFY(host.app.tap(host.settings->choiceRows().at(3)));
        QCOMPARE(host.marked(), 3);
        QVERIFY(host.settings->orderCountBaseView()->isEnabled());
        QCOMPARE(host.settings->dailyOrderLabel()->text(), QStringLiteral("6"));
    }

    void countEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");   // what the field shows afterwards
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("returned"); // what the row shows after save, "-" when the editor stays
        // Typing "21" keeps "2" and shows the range toast. "05" drops the leading 0 with that
        // toast and keeps 5. "0" and "x" leave the field empty. "5x" stays as typed and saves as
        // 5. A "-" in returned means save is refused with a prompt toast and the editor stays on
        // top.
        QTest::newRow("2 then 1 is over 20") << "21" << "2" << "默认饱和当量在1~20之间" << "2";
        QTest::newRow("20 is the most") << "20" << "20" << "" << "20";
        QTest::newRow("0 is refused") << "0" << "" << "默认饱和当量在1~20之间" << "-";
        QTest::newRow("a letter is refused") << "x" << "" << "默认饱和当量在1~20之间" << "-";
        QTest::newRow("a leading 0 is refused as typed") << "05" << "5" << "默认饱和当量在1~20之间" << "5";
        QTest::newRow("5x stands for 5") << "5x" << "5x" << "" << "5";
    }
    void countEditor()
    {
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, toast);
        QFETCH(QString, returned);
        Host host;
        host.open(fields(1, 6));
        QVERIFY(host.fieldsArrived());
        QVERIFY(host.app.tap(host.settings->orderCountBaseView()));
        QVERIFY(host.app.waitFor([&] { return qobject_cast<DailyOrderSetViewController *>(host.app.topViewController()); }));
        auto *editor = qobject_cast<DailyOrderSetViewController *>(host.app.topViewController());
        host.app.type(editor->textField(), typed);
        QCOMPARE(editor->textField()->text(), field);
        if (!toast.isEmpty())
            QCOMPARE(host.app.toast(), toast);
        // Only this row takes a screenshot, so the image name is written once.
        if (typed == "21")
            host.app.screenshot(QStringLiteral("schedule_count_editor"));
        // The save button is found by its title.
        QVERIFY(host.app.tap(QStringLiteral("保存")));
        if (returned == "-") {
            QCOMPARE(host.app.toast(), QStringLiteral("请输入饱和单数"));
            QCOMPARE(host.app.topViewController(), editor);
            return;
        }
        QVERIFY(host.app.waitFor([&] { return host.app.topViewController() == host.settings.data(); }));
        QCOMPARE(host.settings->dailyOrderLabel()->text(), returned);
    }
};

// A full application is needed because the screens are widgets.
QTEST_MAIN(TestOpenSeting)
#include "tst_openseting.moc"
