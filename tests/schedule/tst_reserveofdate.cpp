/*
 * Drives the booked-day panel (ReserveOfDateViewController) on its own, hosted the way the
 * schedule page hosts it. Each test builds a Host, feeds it a day's limit and orders through
 * show(), then presses buttons or taps cells. It checks the count label, which buttons are
 * enabled, the count handed back on save, and the layout and text of the order strip. dismiss()
 * clears the panel between two days, and one test relies on that to prove nothing carries over
 * from the first day. Data-driven rows keep the expected label and button set next to each input.
 */
#include "frame/TKNavigationController.h"
#include "orders/LVOrderDetailsViewController.h"
#include "platform/button.h"
#include "platform/imageview.h"
#include "schedule/ReserveOfDateViewController.h"
#include "schedule/ReserveViewController.h"
#include "gridtouches.h"
#include "testapp.h"

#include <QLabel>
#include <QTest>

namespace {

// Builds one order with only the fields the panel reads: state, customer name, execute time and
// ID. The defaults give a named customer at 14:30 in +0800 and id 4242, so most rows vary only the
// state.
CalendarOrderInfoModel order(qint64 state, const QString &name = QStringLiteral("王小明"),
                             const QString &time = QStringLiteral("2016-05-20T14:30:00.000+0800"), quint64 id = 4242)
{
    CalendarOrderInfoModel o;
    o.state = state;
    o.customer_name = name;
    o.execute_time = time;
    o.ID = id;
    return o;
}

// Turns a comma list such as "2,2,3000" into one default order per state, in order; an empty
// string yields no orders.
QList<CalendarOrderInfoModel> ordersIn(const QString &states)
{
    QList<CalendarOrderInfoModel> orders;
    for (const QString &state : states.split(u',', Qt::SkipEmptyParts))
        orders << order(state.toLongLong());
    return orders;
}

// The schedule page's side: a screen in a navigation stack that shows the panel at its bottom for one day.
struct Host
{
    TestApp app;
    TKNavigationController *navigation = nullptr;
    ViewController *page = nullptr;
    ReserveOfDateViewController *panel = nullptr;
    // Every count the panel passes to its update callback on save, in order; tests compare it
    // against the saved label.
    QList<qint64> handed;

    // The panel is made a child of the page before the callback is set, and events are processed
    // so the navigation stack is laid out before any test calls show().
    explicit Host(const QSize &screen = QSize(375, 667))
        : app(screen)
    {
        page = new ViewController;
        page->setTitle(QStringLiteral("档期管理"));
        navigation = new TKNavigationController(page);
        app.setRoot(navigation);
        panel = new ReserveOfDateViewController(page);
        page->addChildViewController(panel);
        panel->setUpdateCalenderState([this](qint64 count) { handed << count; });
        app.processEvents();
    }

    // The limit and orders are set before the appearance transition, so the panel already has its
    // data when it appears. The view is then placed across the page's full width at its bottom,
    // kHeight tall, inside the begin/end appearance pair.
    void show(qint64 limit, const QList<CalendarOrderInfoModel> &orders)
    {
        panel->setOpenOrderCount(limit);
        panel->setOrderInfoArr(orders);
        QWidget *v = panel->view();
        panel->beginAppearanceTransition(true, false);
        v->setParent(page->view());
        v->setGeometry(0, page->view()->height() - ReserveOfDateViewController::kHeight, page->view()->width(),
                       ReserveOfDateViewController::kHeight);
        v->show();
        panel->endAppearanceTransition();
        app.processEvents();
    }

    // Hides the view inside a disappearance transition, then calls removeOrderInfo so the strip's
    // model is emptied as well as hidden.
    void dismiss()
    {
        panel->beginAppearanceTransition(false, false);
        panel->view()->hide();
        panel->endAppearanceTransition();
        panel->removeOrderInfo();
        app.processEvents();
    }

    // Lists the enabled buttons in a fixed order (minus, add, save), space-separated, so each row
    // can state the expected set as one string, for example "add save".
    QString enabledButtons() const
    {
        QStringList on;
        if (panel->minusButton()->isEnabled())
            on << QStringLiteral("minus");
        if (panel->addButton()->isEnabled())
            on << QStringLiteral("add");
        if (panel->saveButton()->isEnabled())
            on << QStringLiteral("save");
        return on.join(u' ');
    }
};

} // namespace

class TestReserveOfDate : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a limit, the day's order states, the presses to make in order, the expected
    // label and the enabled buttons afterwards.
    void limits_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("states"); // the day's orders
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("enabled");

        QTest::newRow("limit 5 with 3 occupying") << qint64(5) << "2,2,2" << "" << "5单" << "minus add save";
        QTest::newRow("limit 5 with 3 occupying, minus twice") << qint64(5) << "2,2,2" << "minus,minus" << "3单"
                                                               << "add save";
        QTest::newRow("limit 3 with 3 occupying") << qint64(3) << "2,2,2" << "" << "3单" << "add";
        QTest::newRow("limit 3 with 3 occupying, add") << qint64(3) << "2,2,2" << "add" << "4单" << "minus add save";
        // States 3000 and 3001 count as no occupancy here: with limit 1 only add is enabled, so
        // the count cannot go below 1.
        QTest::newRow("3000 and 3001 occupy nothing") << qint64(1) << "3000,3001" << "" << "1单" << "add";
        // Next to one 4000 order, one minus takes limit 2 down to 1, and minus then turns off.
        QTest::newRow("3000 and 3001 beside one confirmed") << qint64(2) << "3000,3001,4000" << "minus" << "1单"
                                                            << "add save";
        QTest::newRow("limit 20") << qint64(20) << "2" << "" << "20单" << "minus save";
        QTest::newRow("limit 20, minus") << qint64(20) << "2" << "minus" << "19单" << "minus add save";
        // A limit below the occupancy is shown as the occupancy: three occupying orders with limit
        // 2 read "3单".
        QTest::newRow("limit 2 below 3 occupying") << qint64(2) << "2,2,2" << "" << "3单" << "add";
        // A limit above 20 is shown as 20, and add is off, as in the "limit 20" row.
        QTest::newRow("limit over 20") << qint64(25) << "2" << "" << "20单" << "minus save";
    }
    void limits()
    {
        QFETCH(qint64, limit);
        QFETCH(QString, states);
        QFETCH(QString, presses);
        QFETCH(QString, label);
        QFETCH(QString, enabled);
        Host host;
        host.show(limit, ordersIn(states));
        // Every press must land on an enabled button, so tap() fails the row if a listed press
        // hits a disabled one.
        for (const QString &press : presses.split(u',', Qt::SkipEmptyParts))
            QVERIFY(host.app.tap(press == "add" ? host.panel->addButton() : host.panel->minusButton()));
        QCOMPARE(host.panel->orderLabel()->text(), label);
        QCOMPARE(host.enabledButtons(), enabled);
        // Saving is checked only when the row leaves save enabled.
        if (host.panel->saveButton()->isEnabled()) {
            QVERIFY(host.app.tap(host.panel->saveButton()));
            // chopped(1) drops the trailing 单, so a label of "3单" expects exactly one callback
            // with 3.
            QCOMPARE(host.handed, QList<qint64>{label.chopped(1).toLongLong()});
        }
    }

    // A day at the cap disables add; after dismiss, a second day at its occupancy must enable add
    // again and hold only its own two orders.
    void aDayAt20ThenOneAtItsOccupancyAddsAgain()
    {
        Host host;
        host.show(20, ordersIn("2"));
        QVERIFY(!host.panel->addButton()->isEnabled());
        host.dismiss();
        host.show(2, ordersIn("2,2"));
        QCOMPARE(host.panel->orderLabel()->text(), QStringLiteral("2单"));
        QVERIFY(host.panel->addButton()->isEnabled());
        QVERIFY(!host.panel->saveButton()->isEnabled());
        QVERIFY(host.panel->reserveVC()->orderModelArray().size() == 2);
    }

    // Two orders give two visible cells; dismissal must empty both the model and the collection
    // view's section 0.
    void dismissalEmptiesTheStrip()
    {
        Host host;
        host.show(5, ordersIn("2,3000"));
        QCOMPARE(host.panel->reserveVC()->collectionView()->visibleCells().size(), 2);
        host.dismiss();
        QVERIFY(host.panel->reserveVC()->orderModelArray().isEmpty());
        QCOMPARE(host.panel->reserveVC()->collectionView()->numberOfItemsInSection(0), 0);
    }

    // Expected x offset of the first cell for each screen width and order count; cells are 50
    // wide.
    void stripGaps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("orders");
        QTest::addColumn<qreal>("gap");
        // With one order the cell is centred: (320 - 50) / 2 = 135.
        QTest::newRow("one order at 320") << 320 << 1 << 135.0;
        // With three orders the gap is (320 - 150) / 4 = 42.5, so the second cell sits at 42.5 +
        // 50 + 42.5 = 135.
        QTest::newRow("three orders at 320") << 320 << 3 << (320.0 - 150) / 4;
        QTest::newRow("three orders at 375") << 375 << 3 << (375.0 - 150) / 4;
        // The five-order row expects (320 - 175) / 4 = 36.25.
        QTest::newRow("five orders at 320") << 320 << 5 << (320.0 - 175) / 4;
    }
    // The screen height follows the width (568 for 320, otherwise 667), so the page and panel are
    // laid out at that size.
    void stripGaps()
    {
        QFETCH(int, width);
        QFETCH(int, orders);
        QFETCH(qreal, gap);
        Host host(QSize(width, width == 320 ? 568 : 667));
        QList<CalendarOrderInfoModel> list;
        for (int i = 0; i < orders; ++i)
            list << order(2, QStringLiteral("客户%1").arg(i + 1));
        host.show(5, list);
        CollectionView *grid = host.panel->reserveVC()->collectionView();
        for (int i = 0; i < orders; ++i) {
            const auto attributes = grid->layoutAttributesForItemAtIndexPath(IndexPath(0, i));
            QVERIFY(attributes);
            // Cell i is expected at gap + i * (50 + gap): one gap before the first cell and one
            // gap after each cell.
            QCOMPARE(attributes->frame.x(), gap + i * (50 + gap));
        }
    }

    // Each row gives an order state and execute time, the time text the cell should show, and
    // whether the chip takes the awaiting colour.
    void orderCells_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("awaiting");
        QTest::newRow("confirmed at 14:30") << qint64(4000) << "2016-05-20T14:30:00.000+0800" << "14:30" << false;
        QTest::newRow("3000 waits for the customer") << qint64(3000) << "2016-05-20T09:05:00.000+0800" << "09:05"
                                                     << true;
        QTest::newRow("3001 waits for the photographer") << qint64(3001) << "2016-05-20T09:05:00.000+0800" << "09:05"
                                                         << true;
        // A time of exactly midnight is shown as an empty time label, not "00:00".
        QTest::newRow("00:00 is no time of day") << qint64(2) << "2016-05-20T00:00:00.000+0800" << "" << false;
        QTest::newRow("a time that does not read") << qint64(2) << "tomorrow at noon" << "" << false;
        // 06:30 in +0000 reads 14:30, the same instant in +0800, so the cell converts to +0800
        // before formatting.
        QTest::newRow("a time of another zone") << qint64(2) << "2016-05-20T06:30:00.000+0000" << "14:30" << false;
        // A numeric string is read as milliseconds since the epoch and formatted like an ISO time.
        QTest::newRow("milliseconds as a numeric text") << qint64(3000) << "1798439400000" << "14:30" << true;
    }
    void orderCells()
    {
        QFETCH(qint64, state);
        QFETCH(QString, time);
        QFETCH(QString, shown);
        QFETCH(bool, awaiting);
        Host host;
        host.show(5, {order(state, QStringLiteral("李雷"), time)});
        auto *cell = qobject_cast<ReserveCollectionViewCell *>(
            host.panel->reserveVC()->collectionView()->cellForItemAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->nameLabel()->text(), QStringLiteral("李雷"));
        QCOMPARE(cell->timeLabel()->text(), shown);
        // The chip takes one colour for states 3000 and 3001 and another for the rest; the RGB
        // components are compared exactly.
        QCOMPARE(cell->chipColor(), awaiting ? QColor::fromRgbF(1.0f, 0.733f, 0.09f, 1.0f)
                                             : QColor::fromRgbF(0.98f, 0.427f, 0.212f, 1.0f));
    }

    // Tapping a cell pushes order details for that order's ID, and the details'
    // enableOrderOpration callback makes the strip reload.
    void aTapOpensTheOrderAndComingBackReloads()
    {
        Host host;
        host.show(5, {order(2, QStringLiteral("韩梅梅"), QStringLiteral("2016-05-20T10:00:00.000+0800"), 9007)});
        ReserveViewController *strip = host.panel->reserveVC();
        QVERIFY(GridTouches::tapItem(host.app, strip->collectionView(), IndexPath(0, 0)));
        QVERIFY(host.app.waitFor([&] { return qobject_cast<LVOrderDetailsViewController *>(host.app.topViewController()); }));
        auto *details = qobject_cast<LVOrderDetailsViewController *>(host.app.topViewController());
        // The order's numeric ID 9007 reaches the details as the text "9007".
        QCOMPARE(details->orderID(), QStringLiteral("9007"));
        QVERIFY(details->enableOrderOpration);
        // The strip shows what it holds when the details hand control back.
        strip->setOrderModelArray({order(2), order(3000)});
        details->enableOrderOpration();
        host.app.processEvents();
        QCOMPARE(strip->collectionView()->visibleCells().size(), 2);
    }

    void screens_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("375") << 375;
        QTest::newRow("320") << 320;
    }
    // Takes a screenshot per width of a day with three orders, one at midnight, so the empty time
    // label is in the picture.
    void screens()
    {
        QFETCH(int, width);
        Host host(QSize(width, width == 320 ? 568 : 667));
        host.show(5, {order(4000, QStringLiteral("王小明")),
                      order(3001, QStringLiteral("李雷"), QStringLiteral("2016-05-20T00:00:00.000+0800")),
                      order(4000, QStringLiteral("韩梅梅"), QStringLiteral("2016-05-20T16:00:00.000+0800"))});
        host.app.screenshot(QStringLiteral("schedule_booked_panel_%1").arg(width));
    }
};

QTEST_MAIN(TestReserveOfDate)
#include "tst_reserveofdate.moc"
