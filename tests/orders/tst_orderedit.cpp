// Changing an order from its details page, driven as a photographer would: the rows edited in place (wheels, the
// date sheet, the amount field, the place editor), the save checks, the request the server gets, and what the
// details page does with the saved texts.
#include "orderformsupport.h"
#include "orders/LVOrderEditTableViewCell.h"
#include "orders/LVOrderEditTableViewController.h"
#include "orders/LVOrderEditTextViewController.h"
#include "orders/LVOrderFormEditors.h"
#include "orders/LVOrderInformationView.h"
#include "orders/LVOrderTime.h"
#include "platform/accessorybar.h"
#include "platform/button.h"
#include "platform/textfield.h"
#include "platform/textview.h"
#include "platform/wheel.h"
#include "schedule/LVOrderDateSelecteViewController.h"
#include "schedule/calendar/QDCalendar.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QPushButton>

using namespace orderforms;

namespace {

struct Edit
{
    std::unique_ptr<Page> page;
    QPointer<LVOrderEditTableViewController> editor;
};

Edit openEditor(TestApp &app, const QJsonObject &o)
{
    Edit e;
    e.page = openDetails(app, o);
    auto *button = app.findByObjectName(QStringLiteral("editOrderButton"));
    if (!button || !app.tap(button))
        qWarning("no edit button");
    app.waitFor([&] { return top<LVOrderEditTableViewController>(app) != nullptr; });
    e.editor = top<LVOrderEditTableViewController>(app);
    app.advance(400);
    return e;
}

QString shown(LVOrderEditTableViewController *editor, int section, int row)
{
    LVOrderEditTableViewCell *cell = editor ? editor->cellAt(section, row) : nullptr;
    return cell ? cell->informationLabel()->text() : QStringLiteral("<no row>");
}

bool tapRow(TestApp &app, LVOrderEditTableViewController *editor, int section, int row)
{
    LVOrderEditTableViewCell *cell = editor ? editor->cellAt(section, row) : nullptr;
    if (!cell)
        return false;
    app.tap(cell);
    app.advance(300);
    return true;
}

KeyboardAccessoryBar *bar(TestApp &app)
{
    for (auto *b : app.window()->findChildren<KeyboardAccessoryBar *>())
        if (b->isVisible())
            return b;
    return nullptr;
}

bool tapBar(TestApp &app, const QString &which)
{
    KeyboardAccessoryBar *b = bar(app);
    if (!b)
        return false;
    QPushButton *button = which == QStringLiteral("确定") ? b->doneButton() : b->cancelButton();
    const bool ok = app.tap(button);
    app.advance(400);
    return ok;
}

bool noMask(TestApp &app)
{
    for (auto *m : app.window()->findChildren<LVOrderFormMask *>())
        if (m->isVisible() && !m->testAttribute(Qt::WA_TransparentForMouseEvents))
            return false;
    return true;
}

QJsonArray sets()
{
    return QJsonArray{set(41, "森系婚纱", 6999, 500), set(42, "街拍", 1200, 200), set(43, "森系婚纱", 8000, 1000)};
}

} // namespace

class TestOrderEdit : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        HUD::clear();
        Keyboard::shared()._setExtensionInputMode(false);
    }
    void cleanup()
    {
        LVUserSession::cleanUserInformation();
        OrderStateTable::overrideBundleTable(std::nullopt);
        Keyboard::shared()._setExtensionInputMode(false);
    }

    // An order without a time cannot be saved until the wheel has opened; cancelling it still gives midnight, which
    // is then sent with the rest as shown.
    void orderWithoutTimeSavesMidnightAfterTheWheel()
    {
        TestApp app;
        signIn();
        const QDateTime midnight = chinaTime(20, 0);
        Edit e = openEditor(app, order(2201, 3002, midnight));
        QVERIFY(e.editor);
        QCOMPARE(e.editor->title(), QStringLiteral("编辑订单"));
        QCOMPARE(shown(e.editor, 0, 1), QStringLiteral("未填写时间"));
        QCOMPARE(e.editor->tableView()->numberOfSections(), 2);
        app.screenshot(QStringLiteral("order_edit_3002"));

        QVERIFY(app.tap(e.editor->saveButton()));
        QCOMPARE(app.toast(), QStringLiteral("未填写拍摄时间"));
        QVERIFY(app.requestsTo(kModify).isEmpty());

        QVERIFY(tapRow(app, e.editor, 0, 1));
        QVERIFY(qobject_cast<TimeWheel *>(e.editor->currentPickerView()));
        app.screenshot(QStringLiteral("order_edit_time_wheel"));
        QVERIFY(tapBar(app, QStringLiteral("取消")));
        QVERIFY(noMask(app));
        QCOMPARE(shown(e.editor, 0, 1), QStringLiteral("上午 12:00"));

        HUD::clear();
        app.server().queueReply(kModify, StandinReply::success(QStringLiteral("修改成功")));
        QVERIFY(app.tap(e.editor->saveButton()));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kModify).isEmpty(); }));
        const QJsonObject body = lastBody(app, kModify);
        QCOMPARE(keysOf(body), (QStringList{"delivery_address", "deposit", "execute_address", "execute_time", "id",
                                            "price", "remarks", "sid"}));
        QCOMPARE(body["execute_time"].toString(), QString::number(midnight.toMSecsSinceEpoch()));
        QCOMPARE(body["id"].toString(), QStringLiteral("2201"));
        QCOMPARE(body["sid"].toString(), QString());
        QCOMPARE(body["price"].toString(), QStringLiteral("6999.00"));
        QCOMPARE(body["deposit"].toString(), QStringLiteral("500.00"));
        QCOMPARE(body["delivery_address"].toString(), QString());
        QCOMPARE(body["remarks"].toString(), QString());
        QVERIFY(app.waitFor([&] { return top<LVOrderDetailsViewController>(app) != nullptr; }));
        QCOMPARE(app.toast(), QStringLiteral("保存成功"));
    }

    void saveRefusals_data()
    {
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<int>("hoursFromNow");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("toast");
        QTest::newRow("a shoot earlier today") << 0 << -1 << "西湖" << "拍摄日期不能早于当前时间";
        QTest::newRow("a shoot yesterday") << -1 << 0 << "西湖" << "拍摄日期不能早于当前时间";
        QTest::newRow("no place") << 3 << 0 << "未填写地点" << "拍摄地点不为空";
    }
    void saveRefusals()
    {
        QFETCH(int, daysAhead);
        QFETCH(int, hoursFromNow);
        QFETCH(QString, place);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        QDateTime shoot = Clock::currentDateTime().addDays(daysAhead).addSecs(hoursFromNow * 3600);
        // Whole minutes, and never midnight (which reads as no time).
        shoot = shoot.addSecs(-shoot.time().second());
        if (shoot.toTimeZone(china()).time().hour() == 0)
            shoot = shoot.addSecs(hoursFromNow < 0 ? -3600 : 3600);
        Edit e = openEditor(app, order(2202, 3002, shoot, {{"execute_address", place}}));
        QVERIFY(e.editor);
        if (shoot.toTimeZone(china()).date() != shoot.addSecs(-3600).toTimeZone(china()).date() && daysAhead == 0)
            QSKIP("the hour before now lies on another day");
        QVERIFY(app.tap(e.editor->saveButton()));
        QCOMPARE(app.toast(), toast);
        QVERIFY(app.requestsTo(kModify).isEmpty());
    }

    // A paid order shows when and where only; saving asks first and sends the set as it came.
    void paidOrderAsksBeforeSaving()
    {
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2203, 3003, chinaTime(10, 15)));
        QVERIFY(e.editor);
        QCOMPARE(e.editor->tableView()->numberOfSections(), 1);
        QCOMPARE(e.editor->tableView()->numberOfRowsInSection(0), 3);
        app.screenshot(QStringLiteral("order_edit_3003"));
        QVERIFY(app.tap(e.editor->saveButton()));
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("保存提示"));
        QCOMPARE(app.alert()->message(), QStringLiteral("建议与客户协商后再修改订单\n您是否确认提交修改？"));
        QVERIFY(app.requestsTo(kModify).isEmpty());
        QVERIFY(app.alert()->tapAction("确定"));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kModify).isEmpty(); }));
        const QJsonObject body = lastBody(app, kModify);
        QCOMPARE(body["sid"].toString(), QString());
        QCOMPARE(body["price"].toString(), QStringLiteral("6999.00"));
        QCOMPARE(body["execute_time"].toString(), QString::number(chinaTime(10, 15).toMSecsSinceEpoch()));
    }

    // After the save the page shows what was saved and, for an order awaiting confirmation, goes on to confirm it
    // with the labels just set.
    void savedTextsReachTheDetailsPage()
    {
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2204, 3001, chinaTime(12, 9)));
        QVERIFY(e.editor);
        // What the labels read when the page goes on to confirm (before its reload brings the server's order).
        QStringList atConfirm;
        QObject::connect(e.page->details.data(), &LVOrderDetailsViewController::actionRequested, e.page->details.data(),
                         [&](const QString &handler, QObject *) {
                             LVOrderInformationView *box = e.page->details->orderInformationView();
                             if (handler == QStringLiteral("clickEnableButton:") && box)
                                 atConfirm = {box->timeLabel()->text(), box->priceLabel()->text()};
                         });
        QVERIFY(tapRow(app, e.editor, 1, 1));
        auto *field = e.editor->currentTextField();
        QVERIFY(field);
        app.type(field, "7200");
        QVERIFY(tapBar(app, QStringLiteral("确定")));
        QCOMPARE(shown(e.editor, 1, 1), QStringLiteral("7200.00"));
        app.server().queueReply(kModify, StandinReply::success(QStringLiteral("修改成功")));
        QVERIFY(app.tap(e.editor->saveButton()));
        QVERIFY(app.waitFor([&] { return e.page->navigation->topViewController() == e.page->details; }));
        QCOMPARE(app.toast(), QString());   // no "保存成功" for an order awaiting confirmation
        QVERIFY(app.waitFor([&] { return app.alert() != nullptr; }));
        QCOMPARE(atConfirm, (QStringList{LVOrderTime::shootTexts(chinaTime(12, 9)).time, QStringLiteral("7200.00")}));
        QVERIFY(e.page->openerCalls >= 1);
        QCOMPARE(app.alert()->alertTitle(), QStringLiteral("确认提示"));
    }

    // A save that does not go through leaves the edited values on the screen; leaving while it is on its way drops
    // it without a word, and the details page keeps what it showed.
    void saveThatDoesNotGoThrough_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<QString>("toast");
        StandinReply slow = StandinReply::success(QStringLiteral("修改成功"));
        slow.delayMs = 3000;
        QTest::newRow("refused by the server") << StandinReply::failure("订单已锁定") << false << "订单已锁定";
        QTest::newRow("no network") << StandinReply::dropped() << false << "网络不给力";
        QTest::newRow("left while saving") << slow << true << "";
    }
    void saveThatDoesNotGoThrough()
    {
        QFETCH(StandinReply, reply);
        QFETCH(bool, leave);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2211, 3002, chinaTime(9, 10)));
        QVERIFY(e.editor);
        QVERIFY(tapRow(app, e.editor, 1, 1));
        QVERIFY(e.editor->currentTextField());
        app.type(e.editor->currentTextField(), "7200");
        QVERIFY(tapBar(app, QStringLiteral("确定")));
        HUD::clear();
        QStringList toasts;
        auto connection = QObject::connect(&HUD::shared(), &HUD::shown, [&toasts](const QString &t) { toasts << t; });
        app.server().queueReply(kModify, reply);
        QVERIFY(app.tap(e.editor->saveButton()));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kModify).isEmpty(); }));
        if (leave) {
            QWidget *back = nullptr;
            for (QWidget *w : app.visibleWidgets())
                if (w->objectName() == QStringLiteral("backButton"))
                    back = w;
            QVERIFY(back);
            QVERIFY(app.tap(back));
            QVERIFY(app.waitFor([&] { return e.page->navigation->topViewController() == e.page->details; }));
            app.advance(4000);
            QTest::qWait(200);
            app.processEvents();
            QVERIFY(!HUD::isSpinning());
            QCOMPARE(e.page->details->orderInformationView()->priceLabel()->text(), QStringLiteral("6999.00"));
        } else {
            QVERIFY(app.waitFor([&] { return toasts.contains(toast); }));
            QVERIFY(e.editor);
            QCOMPARE(top<LVOrderEditTableViewController>(app), e.editor.data());
            QCOMPARE(shown(e.editor, 1, 1), QStringLiteral("7200.00"));
        }
        QObject::disconnect(connection);
        toasts.removeAll(QString());
        QCOMPARE(toasts, toast.isEmpty() ? QStringList() : QStringList{toast});
    }

    // Two quick taps on 保存, or a tap while the first save is still on its way, send one modify and pop once.
    void aSecondSaveWhileTheFirstRunsSendsNothing()
    {
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2212, 3002, chinaTime(9, 10)));
        QVERIFY(e.editor);
        StandinReply slow = StandinReply::success(QStringLiteral("修改成功"));
        slow.delayMs = 500;
        app.server().queueReply(kModify, slow);
        QVERIFY(app.tap(e.editor->saveButton()));
        QVERIFY(app.tap(e.editor->saveButton()));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kModify).isEmpty(); }));
        QVERIFY(app.waitFor([&] { return e.page->navigation->topViewController() == e.page->details; }));
        QTest::qWait(300);
        app.processEvents();
        QCOMPARE(app.requestsTo(kModify).size(), 1);
        QCOMPARE(e.page->navigation->topViewController(), e.page->details.data());
    }

    void setWheel()
    {
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2205, 3002, chinaTime(9, 10)));
        QVERIFY(e.editor);
        app.server().queueReply(kSeries, StandinReply::success(sets()));
        QVERIFY(tapRow(app, e.editor, 1, 0));
        auto *wheel = qobject_cast<ValueWheel *>(e.editor->currentPickerView());
        QVERIFY(wheel);
        // Of the two sets of the order's name, the last one is the order's.
        QVERIFY(app.waitFor([&] { return wheel->numberOfRows() == 3; }));
        QCOMPARE(wheel->selectedRow(), 2);
        QCOMPARE(shown(e.editor, 1, 1), QStringLiteral("6999.00"));   // opening applies nothing
        app.screenshot(QStringLiteral("order_edit_set_wheel"));
        QTest::keyClick(wheel, Qt::Key_Up);
        app.advance(400);
        QCOMPARE(shown(e.editor, 1, 0), QStringLiteral("街拍"));
        QCOMPARE(shown(e.editor, 1, 1), QStringLiteral("1200.00"));
        // Cancel goes back to the list's values of the order's set.
        QVERIFY(tapBar(app, QStringLiteral("取消")));
        QCOMPARE(shown(e.editor, 1, 0), QStringLiteral("森系婚纱"));
        QCOMPARE(shown(e.editor, 1, 1), QStringLiteral("8000.00"));
        QCOMPARE(shown(e.editor, 1, 2), QStringLiteral("1000.00"));
        QVERIFY(noMask(app));
    }

    // Two sets share the order's name. The set sent is the one confirmed on the wheel, whose amounts the rows show,
    // never the other of its name; a wheel opened again starts on the set confirmed; a wheel cancelled goes back to
    // the list's amounts of the set it opened on and sends no set until one is confirmed (the server keeps the
    // order's own).
    // "open on N": the row the wheel comes to once the list is in; "up": one row up; then 确定 or 取消.
    void theSetSentIsTheOneConfirmed_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("sid");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("deposit");
        QTest::newRow("the second 森系婚纱 confirmed")
            << QStringList{"open on 2", "确定"} << "43" << "8000.00" << "1000.00";
        QTest::newRow("the first 森系婚纱 confirmed")
            << QStringList{"open on 2", "up", "确定"} << "41" << "6999.00" << "500.00";
        QTest::newRow("the wheel opened and cancelled") << QStringList{"open on 2", "取消"} << "" << "8000.00"
                                                        << "1000.00";
        QTest::newRow("turned to 街拍, then cancelled")
            << QStringList{"open on 2", "up", "up", "取消"} << "" << "8000.00" << "1000.00";
        QTest::newRow("the second confirmed, then opened again and cancelled")
            << QStringList{"open on 2", "确定", "open on 2", "取消"} << "43" << "8000.00" << "1000.00";
        QTest::newRow("the first confirmed, then opened again and confirmed")
            << QStringList{"open on 2", "up", "确定", "open on 1", "确定"} << "41" << "6999.00" << "500.00";
    }
    void theSetSentIsTheOneConfirmed()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, sid);
        QFETCH(QString, price);
        QFETCH(QString, deposit);
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2213, 3002, chinaTime(9, 10)));
        QVERIFY(e.editor);
        // 街拍 first, so that a wheel just opened (on its first row) is on no set of the order's name.
        const QJsonArray list{set(42, "街拍", 1200, 200), set(41, "森系婚纱", 6999, 500), set(43, "森系婚纱", 8000, 1000)};
        QPointer<ValueWheel> wheel;
        int opened = 0;
        for (const QString &step : steps) {
            if (step.startsWith(QStringLiteral("open on "))) {
                const int row = step.mid(8).toInt();
                app.server().queueReply(kSeries, StandinReply::success(list));
                QVERIFY(tapRow(app, e.editor, 1, 0));
                ++opened;
                wheel = qobject_cast<ValueWheel *>(e.editor->currentPickerView());
                QVERIFY(wheel);
                QVERIFY(app.waitFor([&] {
                    return app.requestsTo(kSeries).size() == opened && wheel->numberOfRows() == 3
                           && wheel->selectedRow() == row;
                }));
                app.advance(400);
                if (opened == 1 && QTest::currentDataTag() == QByteArray("the second 森系婚纱 confirmed"))
                    app.screenshot(QStringLiteral("order_edit_set_wheel_two_of_one_name"));
            } else if (step == QStringLiteral("up")) {
                QVERIFY(wheel);
                QTest::keyClick(wheel, Qt::Key_Up);
                app.advance(400);
            } else {
                QVERIFY(tapBar(app, step));
                QVERIFY(noMask(app));
            }
        }
        QCOMPARE(shown(e.editor, 1, 0), QStringLiteral("森系婚纱"));
        QCOMPARE(shown(e.editor, 1, 1), price);
        QCOMPARE(shown(e.editor, 1, 2), deposit);

        app.server().queueReply(kModify, StandinReply::success(QStringLiteral("修改成功")));
        QVERIFY(app.tap(e.editor->saveButton()));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kModify).isEmpty(); }));
        const QJsonObject body = lastBody(app, kModify);
        QCOMPARE(keysOf(body), (QStringList{"delivery_address", "deposit", "execute_address", "execute_time", "id",
                                            "price", "remarks", "sid"}));
        QCOMPARE(body["sid"].toString(), sid);
        QCOMPARE(body["price"].toString(), price);
        QCOMPARE(body["deposit"].toString(), deposit);
    }

    // What the set rows show after any path through the wheel is what the order holds once saved. An order whose set
    // the list does not hold (renamed or deleted) shows it again after 取消, and the save sends no set, so that the
    // order keeps it with the amounts shown; a set confirmed is the one sent. An order whose set the list holds goes
    // back to the list's amounts of that set (the control).
    void whatTheSetRowsShowIsWhatTheOrderKeeps_data()
    {
        QTest::addColumn<QString>("orderSet");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("rows");   // name, price, deposit as shown and sent
        QTest::addColumn<QString>("sid");
        const QStringList own{"旧款套系", "3000.00", "300.00"};
        const QStringList street{"街拍", "1200.00", "200.00"};
        QTest::newRow("a set not in the list: opened and cancelled")
            << "旧款套系" << QStringList{"open on 0", "取消"} << own << "";
        QTest::newRow("a set not in the list: turned to 森系婚纱, then cancelled")
            << "旧款套系" << QStringList{"open on 0", "down", "取消"} << own << "";
        QTest::newRow("a set not in the list: 街拍 confirmed")
            << "旧款套系" << QStringList{"open on 0", "确定"} << street << "42";
        QTest::newRow("a set not in the list: 街拍 confirmed, then opened again, turned and cancelled")
            << "旧款套系" << QStringList{"open on 0", "确定", "open on 0", "down", "取消"} << street << "42";
        QTest::newRow("a set not in the list: 街拍 confirmed, opened again and turned before the list comes, cancelled")
            << "旧款套系" << QStringList{"open on 0", "确定", "open slowly", "down", "list comes on 0", "取消"} << street
            << "42";
        QTest::newRow("a set not in the list: cancelled before the list comes")
            << "旧款套系" << QStringList{"open slowly", "取消"} << own << "";
        QTest::newRow("a set in the list: opened and cancelled")
            << "街拍" << QStringList{"open on 0", "取消"} << street << "";
    }
    void whatTheSetRowsShowIsWhatTheOrderKeeps()
    {
        QFETCH(QString, orderSet);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, rows);
        QFETCH(QString, sid);
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2214, 3002, chinaTime(9, 10),
                                       QJsonObject{{"series_name", orderSet}, {"price", 3000}, {"deposit", 300}}));
        QVERIFY(e.editor);
        QCOMPARE(shown(e.editor, 1, 0), orderSet);
        QCOMPARE(shown(e.editor, 1, 1), QStringLiteral("3000.00"));
        // The list is kept from its first reply on: a wheel opened again shows its rows at once, and its own reply
        // only brings it back to the set it opened on ("open slowly" holds that reply until "list comes").
        const QJsonArray list{set(42, "街拍", 1200, 200), set(41, "森系婚纱", 6999, 500), set(43, "森系婚纱", 8000, 1000)};
        QPointer<ValueWheel> wheel;
        int opened = 0;
        auto listCame = [&](int row) {
            return app.waitFor([&] { return wheel && wheel->numberOfRows() == 3 && wheel->selectedRow() == row; });
        };
        for (const QString &step : steps) {
            if (step.startsWith(QStringLiteral("open "))) {
                StandinReply reply = StandinReply::success(list);
                reply.held = step == QStringLiteral("open slowly");
                app.server().queueReply(kSeries, reply);
                QVERIFY(tapRow(app, e.editor, 1, 0));
                ++opened;
                wheel = qobject_cast<ValueWheel *>(e.editor->currentPickerView());
                QVERIFY(wheel);
                QVERIFY(app.waitFor([&] { return app.requestsTo(kSeries).size() == opened; }));
                if (!reply.held)
                    QVERIFY(listCame(step.mid(8).toInt()));
                app.advance(400);
            } else if (step.startsWith(QStringLiteral("list comes on "))) {
                app.server().releaseHeldReplies();
                QVERIFY(listCame(step.mid(14).toInt()));
                app.advance(400);
            } else if (step == QStringLiteral("down")) {
                QVERIFY(wheel);
                QTest::keyClick(wheel, Qt::Key_Down);
                app.advance(400);
                QCOMPARE(shown(e.editor, 1, 0), QStringLiteral("森系婚纱"));
            } else {
                QVERIFY(tapBar(app, step));
                QVERIFY(noMask(app));
            }
        }
        QCOMPARE(shown(e.editor, 1, 0), rows.at(0));
        QCOMPARE(shown(e.editor, 1, 1), rows.at(1));
        QCOMPARE(shown(e.editor, 1, 2), rows.at(2));
        app.screenshot(QStringLiteral("order_edit_set_rows_saved_%1")
                           .arg(QString::fromUtf8(QTest::currentDataTag()))
                           .replace(QRegularExpression(QStringLiteral("[^\\w]+")), QStringLiteral("_")));

        app.server().queueReply(kModify, StandinReply::success(QStringLiteral("修改成功")));
        QVERIFY(app.tap(e.editor->saveButton()));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kModify).isEmpty(); }));
        const QJsonObject body = lastBody(app, kModify);
        QCOMPARE(body["sid"].toString(), sid);
        QCOMPARE(body["price"].toString(), rows.at(1));
        QCOMPARE(body["deposit"].toString(), rows.at(2));
    }

    // A set's amounts come into the form as the server holds them: cents kept, no number for one too large to hold
    // (never "0.00" in its place).
    void aChosenSetsAmountsAsTheServerHoldsThem()
    {
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2207, 3002, chinaTime(9, 10)));
        QVERIFY(e.editor);
        QJsonObject large = set(44, "旅拍", 0, 0);
        large["price"] = 1e20;
        large["deposit"] = "2000.5";
        app.server().queueReply(kSeries, StandinReply::success(QJsonArray{set(41, "森系婚纱", 6999, 500), large}));
        QVERIFY(tapRow(app, e.editor, 1, 0));
        auto *wheel = qobject_cast<ValueWheel *>(e.editor->currentPickerView());
        QVERIFY(wheel);
        QVERIFY(app.waitFor([&] { return wheel->numberOfRows() == 2; }));
        QCOMPARE(wheel->selectedRow(), 0);
        QTest::keyClick(wheel, Qt::Key_Down);
        app.advance(400);
        QCOMPARE(shown(e.editor, 1, 0), QStringLiteral("旅拍"));
        QCOMPARE(shown(e.editor, 1, 1), QString());
        QCOMPARE(shown(e.editor, 1, 2), QStringLiteral("2000.50"));
        app.screenshot(QStringLiteral("order_edit_set_amount_too_large"));
    }

    void emptyOrUnloadedSetListChangesNothing_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("button");
        QTest::newRow("empty list, done") << StandinReply::success(QJsonArray()) << "确定";
        QTest::newRow("empty list, cancel") << StandinReply::success(QJsonArray()) << "取消";
        QTest::newRow("refused list, done") << StandinReply::failure("套系不存在") << "确定";
        QTest::newRow("no network, cancel") << StandinReply::dropped() << "取消";
    }
    void emptyOrUnloadedSetListChangesNothing()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, button);
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2206, 3002, chinaTime(9, 10)));
        QVERIFY(e.editor);
        app.server().queueReply(kSeries, reply);
        QVERIFY(tapRow(app, e.editor, 1, 0));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kSeries).isEmpty() && !HUD::isSpinning(); }));
        app.advance(300);
        QVERIFY(tapBar(app, button));
        QCOMPARE(shown(e.editor, 1, 0), QStringLiteral("森系婚纱"));
        QCOMPARE(shown(e.editor, 1, 1), QStringLiteral("6999.00"));
        QCOMPARE(shown(e.editor, 1, 2), QStringLiteral("500.00"));
        QVERIFY(noMask(app));
    }

    // The calendar shows the order's day as chosen only while the shoot is ahead and the day is in its range.
    void datePreselection_data()
    {
        QTest::addColumn<int>("daysAhead");
        QTest::addColumn<int>("hour");
        QTest::addColumn<bool>("preselected");
        QTest::newRow("a shoot next week") << 7 << 15 << true;
        QTest::newRow("an order without a time, tomorrow") << 1 << 0 << true;
        QTest::newRow("a shoot last week") << -7 << 15 << false;
        QTest::newRow("a shoot beyond the calendar") << 400 << 15 << false;
    }
    void datePreselection()
    {
        QFETCH(int, daysAhead);
        QFETCH(int, hour);
        QFETCH(bool, preselected);
        TestApp app;
        signIn();
        const QDateTime shoot = chinaTime(daysAhead, hour);
        Edit e = openEditor(app, order(2207, 3002, shoot));
        QVERIFY(e.editor);
        // The picker's own loading stays out of the way: its server time comes late.
        StandinReply late = StandinReply::success(double(Clock::currentDateTime().toMSecsSinceEpoch()));
        late.delayMs = 5000;
        app.server().queueReply(kTime, late);
        QVERIFY(tapRow(app, e.editor, 0, 0));
        LVOrderDateSheet *sheet = e.editor->dateSheet();
        QVERIFY(sheet && sheet->picker());
        const QDate chosen = sheet->picker()->calendar()->selectedDate();
        QCOMPARE(chosen.isValid(), preselected);
        if (preselected)
            QCOMPARE(chosen, shoot.toTimeZone(china()).date());
        sheet->close();
        app.advance(400);
        QVERIFY(!e.editor->dateSheet());
    }

    // A wheel on the form's dimming layer and the date sheet cover the form: a screen reader's press of 返回 under
    // them takes nothing away, and once the form is taken away by other means, nothing of them is left over the
    // details page (no picker left with the root screen either).
    void whatTheFormPutsUpCoversItAndGoesWithIt_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("the time wheel") << 1;
        QTest::newRow("the date sheet") << 0;
    }
    void whatTheFormPutsUpCoversItAndGoesWithIt()
    {
        QFETCH(int, row);
        TestApp app;
        app.useRealTime();
        signIn();
        Edit e = openEditor(app, order(2208, 3002, chinaTime(20, 10)));
        QVERIFY(e.editor);
        // The picker's own loading stays out of the way: its server time comes late.
        StandinReply late = StandinReply::success(double(Clock::currentDateTime().toMSecsSinceEpoch()));
        late.delayMs = 5000;
        app.server().queueReply(kTime, late);
        QVERIFY(tapRow(app, e.editor, 0, row));
        QVERIFY(app.waitFor([&] {
            return (row == 0 ? e.editor->dateSheet() != nullptr : !noMask(app)) && !ScreenChanges::isChanging();
        }));

        QWidget *back = app.find(QStringLiteral("返回"));
        QVERIFY(back);
        QVERIFY(app.readerPress(back));
        QVERIFY(!app.waitFor([&] { return top<LVOrderEditTableViewController>(app) != e.editor; }, 800));

        // Whatever takes the form away under them.
        e.page->navigation->popViewController(true);
        QVERIFY(app.waitFor([&] { return !e.editor && !ScreenChanges::isChanging(); }));
        QVERIFY(noMask(app));
        QVERIFY(app.waitFor([&] { return app.window()->findChildren<LVOrderDateSelecteViewController *>().isEmpty(); }));
        QWidget *edit = app.findByObjectName(QStringLiteral("editOrderButton"));
        QVERIFY(edit);
        app.tapAt(edit->mapTo(app.window(), edit->rect().center()));
        QVERIFY(app.waitFor([&] { return top<LVOrderEditTableViewController>(app) != nullptr; }));
    }

    void placeEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a new place") << "湖滨路" << "湖滨路";
        QTest::newRow("spaces only") << "   " << "待定";
    }
    void placeEditor()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2208, 3002, chinaTime(9, 10)));
        QVERIFY(e.editor);
        QVERIFY(tapRow(app, e.editor, 0, 2));
        QVERIFY(app.waitFor([&] { return top<LVOrderEditTextViewController>(app) != nullptr; }));
        auto *text = top<LVOrderEditTextViewController>(app);
        QCOMPARE(text->title(), QStringLiteral("编辑拍摄地址"));
        text->editTextView()->setText(typed);
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return top<LVOrderEditTableViewController>(app) != nullptr; }));
        app.advance(400);
        QCOMPARE(shown(e.editor, 0, 2), expected);
    }

    // Tab and Shift+Tab in the place's text move the focus on and type nothing: the server gets the place as typed.
    void placeIsSentWithoutTheKeysThatMoveOn_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("presses");
        QTest::newRow("typed, then saved") << int(Qt::Key_Tab) << int(Qt::NoModifier) << 0;
        QTest::newRow("two Tabs after it") << int(Qt::Key_Tab) << int(Qt::NoModifier) << 2;
        QTest::newRow("two Shift+Tabs after it") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 2;
    }
    void placeIsSentWithoutTheKeysThatMoveOn()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, presses);
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2209, 3002, chinaTime(9, 10)));
        QVERIFY(e.editor);
        QVERIFY(tapRow(app, e.editor, 0, 2));
        QVERIFY(app.waitFor([&] { return top<LVOrderEditTextViewController>(app) != nullptr; }));
        auto *text = top<LVOrderEditTextViewController>(app);
        app.advance(400);
        text->editTextView()->setText(QString());
        app.type(text->editTextView(), QStringLiteral("客户家中XY"));
        for (int i = 0; i < presses; ++i) {
            QWidget *focused = QApplication::focusWidget();
            QTest::keyClick(focused ? focused : app.window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            app.advance(100);
        }
        QCOMPARE(text->editTextView()->text(), QStringLiteral("客户家中XY"));
        QVERIFY(app.tap(QStringLiteral("保存")));
        QVERIFY(app.waitFor([&] { return top<LVOrderEditTableViewController>(app) != nullptr; }));
        app.advance(400);
        QCOMPARE(shown(e.editor, 0, 2), QStringLiteral("客户家中XY"));
        app.server().queueReply(kModify, StandinReply::success(QStringLiteral("修改成功")));
        QVERIFY(app.tap(e.editor->saveButton()));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kModify).isEmpty(); }));
        QCOMPARE(lastBody(app, kModify)["execute_address"].toString(), QStringLiteral("客户家中XY"));
    }

    // A date or time that cannot be read is no shoot time: nothing is sent, and nothing made up.
    void unreadableShootTimeIsNotSent_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("a date of another form") << "2027-01-03" << "上午 10:00";
        QTest::newRow("a weekday of another day") << "2027年01月03日 星期一" << "上午 10:00";
        QTest::newRow("an empty time") << "2027年01月03日 星期日" << "";
    }
    void unreadableShootTimeIsNotSent()
    {
        QFETCH(QString, date);
        QFETCH(QString, time);
        TestApp app;
        signIn();
        auto *editor = new LVOrderEditTableViewController;
        editor->setStateID(3002);
        editor->setEditInformationArray({date, time, "西湖", "街拍", "100.00", "10.00"});
        editor->orderID = QStringLiteral("2210");
        int saved = 0;
        editor->saveBlock = [&saved](const QStringList &) { ++saved; };
        app.setRoot(new TKNavigationController(editor));
        app.advance(400);
        QVERIFY(app.tap(editor->saveButton()));
        QCOMPARE(app.toast(), QStringLiteral("未填写拍摄时间"));
        app.advance(400);
        QVERIFY(app.requestsTo(kModify).isEmpty());
        QCOMPARE(saved, 0);
    }

    // A shoot time the server holds in milliseconds is edited as that moment; one that does not read at all shows
    // empty and, left so, is not sent: the server keeps it. Neither asks for a time.
    void shootTimeOfTheServerIsKept_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("asText");
        QTest::newRow("milliseconds") << true << false;
        QTest::newRow("milliseconds as a numeric text") << true << true;
        QTest::newRow("a time that does not read") << false << true;
    }
    void shootTimeOfTheServerIsKept()
    {
        QFETCH(bool, readable);
        QFETCH(bool, asText);
        TestApp app;
        signIn();
        const QDateTime shoot = chinaTime(12, 14, 30);
        const QString ms = QString::number(shoot.toMSecsSinceEpoch());
        const QJsonValue sent = !readable ? QJsonValue("next Tuesday")
                                : asText  ? QJsonValue(ms)
                                          : QJsonValue(double(shoot.toMSecsSinceEpoch()));
        Edit e = openEditor(app, order(2211, 3002, shoot, {{"execute_time", sent}}));
        QVERIFY(e.editor);
        const LVOrderTime::ShootTexts texts = LVOrderTime::shootTexts(shoot);
        QCOMPARE(shown(e.editor, 0, 0), readable ? texts.date : QString());
        QCOMPARE(shown(e.editor, 0, 1), readable ? texts.time : QString());
        app.server().queueReply(kModify, StandinReply::success(QStringLiteral("修改成功")));
        QVERIFY(app.tap(e.editor->saveButton()));
        QVERIFY(app.toast() != QStringLiteral("未填写拍摄时间"));
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kModify).isEmpty(); }));
        QCOMPARE(lastBody(app, kModify)["execute_time"].toString(), readable ? ms : QString());
    }

    // An extension keyboard that hides by itself ends the edit; the dimming goes with it.
    void extensionKeyboardHidingCancelsTheEdit()
    {
        TestApp app;
        signIn();
        Edit e = openEditor(app, order(2209, 3002, chinaTime(9, 10)));
        QVERIFY(e.editor);
        QVERIFY(tapRow(app, e.editor, 1, 2));
        TextField *field = e.editor->currentTextField();
        QVERIFY(field);
        QVERIFY(!noMask(app));
        Keyboard::shared()._setExtensionInputMode(true);
        field->clearFocus();
        app.advance(400);
        QVERIFY(!e.editor->currentTextField());
        QVERIFY(noMask(app));
        QCOMPARE(shown(e.editor, 1, 2), QStringLiteral("500.00"));
    }
};

QTEST_MAIN(TestOrderEdit)
#include "tst_orderedit.moc"
