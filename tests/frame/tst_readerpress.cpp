// A screen reader alone, walking the accessibility tree and pressing what it finds by name, goes where a finger goes:
// every row of the personal centre opens its screen, the work form's tool bar chooses music, sets the play and changes
// the photos, the workbench's wallet area opens the wallet, the new-order form's rows open their editors, and a day of
// the schedule's calendar is selected.
#include "frame/LVSettingTableViewController.h"
#include "frame/TKNavigationController.h"
#include "orders/LVEntryCustomerInfoViewController.h"
#include "orders/LVEntryOrderInfoTableViewController.h"
#include "platform/clock.h"
#include "platform/refreshcontrol.h"
#include "platform/storyboard.h"
#include "platform/tableview.h"
#include "platform/textfield.h"
#include "platform/webview.h"
#include "profile/QORIndividualCenterController.h"
#include "schedule/ScheduleManagementViewController.h"
#include "schedule/calendar/QDCalendar.h"
#include "testapp.h"
#include "uploadfixture.h"
#include "wallet/LVWalletViewController.h"
#include "works/authoring/QORCreateProController.h"
#include "works/authoring/QORSelectedAlertView.h"
#include "works/library/QORShareView.h"
#include "../workbench/workbenchfixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// The names of everything the reader may press, for a failure's message.
void pressableNames(QAccessibleInterface *iface, QStringList &out, int depth = 0)
{
    // The walk skips null, invalid, invisible and offscreen nodes, since a reader cannot press
    // those. It also stops past depth 64 to bound the recursion.
    if (!iface || !iface->isValid() || depth > 64 || iface->state().invisible || iface->state().offscreen)
        return;
    // A node's name is recorded only when its action interface offers the press action.
    if (iface->actionInterface()
        && iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
        out << iface->text(QAccessible::Name);
    for (int i = 0; i < iface->childCount(); ++i)
        pressableNames(iface->child(i), out, depth + 1);
}

// Walks the whole window's accessibility tree and joins the names with " | ". This is used only to
// explain a failed lookup.
QString offered(TestApp &app)
{
    QStringList names;
    pressableNames(QAccessible::queryAccessibleInterface(app.window()), names);
    return names.join(QStringLiteral(" | "));
}

// Finds what the reader offers by that name and presses it.
bool pressByName(TestApp &app, const QString &name)
{
    QWidget *found = app.readerFind(name);
    // When the name is not found, the warning lists everything the reader could press instead, so
    // a failing run shows what was offered.
    if (!found) {
        qWarning().noquote() << "nothing to press named" << name << "among:" << offered(app);
        return false;
    }
    return app.readerPress(found);
}

// Returns an empty string when no screen is on top, so a comparison with a class name simply fails
// instead of dereferencing null.
QString topClass(TestApp &app)
{
    ViewController *top = app.topViewController();
    return top ? top->className() : QString();
}

} // namespace

class TestReaderPress : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init before every test function. Clearing the stored user keeps one test's
    // sign-in from carrying into the next.
    void init() { LVUserSession::cleanUserInformation(); }

    void everyRowOfTheCentreOpens_data()
    {
        QTest::addColumn<QString>("row");
        // Row tags and the names pressed are the menu titles themselves, so a renamed title breaks
        // the matching row.
        QTest::addColumn<QString>("screen");   // the screen on top afterwards; empty: the share sheet shows
        QTest::newRow("发现") << "发现" << "LVDiscoveryViewController";
        QTest::newRow("我的消息") << "我的消息" << "LVMyMessagesTableViewController";
        QTest::newRow("我的积分") << "我的积分" << "QORIntegralViewController";
        QTest::newRow("统计") << "统计" << "QORStatisticsViewController";
        // Recommending to a friend opens no screen: the check looks for a visible share sheet
        // instead.
        QTest::newRow("推荐给好友") << "推荐给好友" << "";
        QTest::newRow("使用帮助") << "使用帮助" << "QORProblemViewController";
        QTest::newRow("意见反馈") << "意见反馈" << "FeedbackViewController";
        QTest::newRow("设置") << "设置" << "LVSettingTableViewController";
    }
    void everyRowOfTheCentreOpens()
    {
        QFETCH(QString, row);
        QFETCH(QString, screen);
        WebView::setDefaultBackend(WebView::Backend::Light);
        TestApp app;
        workbenchfixture::signIn();
        LVTabBarController *tabs = workbenchfixture::showTabBar(app);
        app.advance(400);
        // The personal centre is reached through tab index 4; rootOfTab uses the same index to
        // fetch its root.
        tabs->setSelectedIndex(4);
        app.advance(400);
        auto *centre = workbenchfixture::rootOfTab<QORIndividualCenterController>(tabs, 4);
        QVERIFY(centre);
        // The reader scrolls the list to the row it moves to.
        for (int section = 0; section < QORIndividualCenterController::menu().size(); ++section)
            for (int r = 0; r < QORIndividualCenterController::menu().at(section).size(); ++r)
                if (QORIndividualCenterController::menu().at(section).at(r).title == row)
                    centre->tableView()->scrollToRowAtIndexPath(IndexPath(section, r),
                                                                 TableView::ScrollPosition::None, false);
        // The loop scrolls, without animation, to whichever menu entry carries the title.
        // Processing events afterwards lets the list lay out the row before the reader searches
        // for it by name.
        app.processEvents();

        QVERIFY(pressByName(app, row));
        // A fixed advance may not be enough for a pushed screen, so the check below waits for the
        // top class rather than reading it once.
        app.advance(600);
        if (screen.isEmpty()) {
            // The sheet is looked up among the window's descendants and must be both present and
            // visible.
            auto *sheet = app.window()->findChild<QORShareView *>();
            QVERIFY(sheet && sheet->isVisible());
        } else {
            QVERIFY(app.waitFor([&] { return topClass(app) == screen; }));
        }
        app.advance(400);
        app.screenshot(QStringLiteral("readerpress-centre-%1").arg(row));
    }

    void theWorkFormsToolBar_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("选择音乐: the music picker") << "选择音乐";
        QTest::newRow("放映设置: the play settings") << "放映设置";
        QTest::newRow("修改图片: the photo editor") << "修改图片";
    }
    void theWorkFormsToolBar()
    {
        QFETCH(QString, tool);
        TestApp app;
        QTemporaryDir library;
        // The form works on a signed-in user with an upload token. The work is given type 1 and
        // two photos from a temporary library, one landscape (400×300) and one portrait (300×600),
        // so the photo tools have content.
        uploadfixture::signInWithUploadToken(app);
        auto work = QORCreateProStorage::defaultStorage();
        work->productionType = 1;
        for (const PhotoAsset &asset : uploadfixture::makeLibrary(library.path(), {QSize(400, 300), QSize(300, 600)}))
            work->contentImages.append(QORCloudPhotoCellModel::initWithALAsset(asset, false));
        // A plain screen sits under the form so the form is pushed onto a stack rather than being
        // its root.
        auto *navigation = new TKNavigationController(new ViewController);
        app.setRoot(navigation);
        // The form comes from the storyboard, and its data storage is set as a property before it
        // is pushed.
        ViewController *form =
            Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("proEditCreatePro"));
        form->setProperty("dataStorage", QVariant::fromValue(work));
        navigation->pushViewController(form, false);
        app.advance(400);
        // Confirms the storyboard produced the form class before any tool is pressed.
        QVERIFY(qobject_cast<QORCreateProController *>(app.topViewController()));

        QVERIFY(pressByName(app, tool));
        app.advance(600);
        if (tool == QStringLiteral("选择音乐")) {
            QVERIFY(app.waitFor([&] { return topClass(app) == QLatin1String("QORSelectMusicViewController"); }));
        } else if (tool == QStringLiteral("放映设置")) {
            // Play settings push no screen. They show a selection dialog over the form, so the
            // check looks for any visible dialog of that class and confirms the form is still on
            // top.
            bool shows = false;
            for (QORSelectedAlertView *dialog : app.window()->findChildren<QORSelectedAlertView *>())
                shows = shows || dialog->isVisible();
            QVERIFY(shows);
            QVERIFY(qobject_cast<QORCreateProController *>(app.topViewController()));
        } else {
            QVERIFY(app.waitFor([&] { return topClass(app) == QLatin1String("QORModifyProImageController"); }));
        }
        app.advance(400);
        app.screenshot(QStringLiteral("readerpress-workform-%1").arg(tool));
    }

    void theWalletOpensFromTheWorkbench()
    {
        TestApp app;
        workbenchfixture::signIn();
        // No tab is chosen here; the wallet entry is pressed on whatever the tab bar shows first.
        workbenchfixture::showTabBar(app);
        app.advance(400);
        QVERIFY(pressByName(app, QStringLiteral("我的钱包")));
        QVERIFY(app.waitFor([&] { return qobject_cast<LVWalletViewController *>(app.topViewController()); }));
        app.advance(600);
        app.screenshot(QStringLiteral("readerpress-workbench-wallet"));
    }

    void theNewOrderFormsRowsOpenTheirEditors_data()
    {
        QTest::addColumn<QString>("row");
        // The kind of editor each row opens: "customer" pushes a screen, "field" brings up a text
        // field inside the form, and "date" opens a date sheet.
        QTest::addColumn<QString>("editor");
        QTest::newRow("客户: the customer screen") << "客户" << "customer";
        QTest::newRow("联系电话: the field") << "联系电话" << "field";
        QTest::newRow("拍摄日期: the date sheet") << "拍摄日期" << "date";
    }
    void theNewOrderFormsRowsOpenTheirEditors()
    {
        QFETCH(QString, row);
        QFETCH(QString, editor);
        TestApp app;
        workbenchfixture::signIn();
        // A titled list screen sits under the form, so the form is pushed rather than shown as the
        // root.
        auto *list = new ViewController;
        list->setTitle(QStringLiteral("订单"));
        auto *navigation = new TKNavigationController(list);
        app.setRoot(navigation);
        // The QPointer turns to null if pressing a row destroys the form, which the check after
        // the press catches before the form is used.
        QPointer<LVEntryOrderInfoTableViewController> form =
            new LVEntryOrderInfoTableViewController(TableView::Style::Grouped);
        navigation->pushViewController(form, false);
        app.advance(400);

        QVERIFY(pressByName(app, row));
        app.advance(600);
        QVERIFY(form);
        // The customer row is judged by the screen on top. The other two rows are judged by the
        // form's own state, since the form stays on top.
        if (editor == QLatin1String("customer"))
            QVERIFY(qobject_cast<LVEntryCustomerInfoViewController *>(app.topViewController()));
        else if (editor == QLatin1String("field"))
            QVERIFY(form->currentTextField() && form->currentTextField()->isVisible());
        else
            QVERIFY(form->dateSheet());
        app.screenshot(QStringLiteral("readerpress-neworder-%1").arg(row));
    }

    void aDayOfTheCalendarIsSelected()
    {
        TestApp app;
        workbenchfixture::signIn();
        constexpr qint64 may2016Ms = 1463536800000;   // 2016-05-18 10:00 in GMT+8
        // Builds one day in the shape the schedule list reply uses: the date at local midnight
        // with a +0800 offset, the given open count, and no confirmed or attached orders.
        const auto day = [](qint64 id, const QDate &date, qint64 open) {
            return QJsonObject{{"id", id},
                               {"schedule_date", date.toString(Qt::ISODate) + "T00:00:00.000+0800"},
                               {"open_count", open},
                               {"confirm_count", 0},
                               {"order_id", QJsonArray()},
                               {"schedule_state", 0},
                               {"orders", QJsonArray()}};
        };
        // Both replies are queued before the screen exists, so its first time request and its
        // first schedule list request receive them. The list reply holds one day, id 77, with
        // three open slots.
        app.server().queueReply(QStringLiteral("lumvane/time"), StandinReply::success(double(may2016Ms)));
        app.server().queueReply(QStringLiteral("api/p/user/schedule/list"),
                                StandinReply::success(QJsonArray{day(77, QDate(2016, 5, 22), 3)}));
        // The device clock is set 3 600 000 ms (one hour) behind the server time given above, in
        // the calendar's own time zone.
        Clock::setManualWallTime(QDateTime::fromMSecsSinceEpoch(may2016Ms - 3600000, QDCalendar::timeZone()));
        auto *workbench = new ViewController;
        workbench->setTitle(QStringLiteral("工作台"));
        auto *navigation = new TKNavigationController(workbench);
        app.setRoot(navigation);
        QPointer<ScheduleManagementViewController> page = qobject_cast<ScheduleManagementViewController *>(
            Storyboard::instantiateInitial(QString::fromLatin1(ScheduleManagementViewController::kStoryboard)));
        QVERIFY(page);
        navigation->pushViewController(page, false);
        // The press must wait until the calendar exists, the list has been requested and its
        // refresh has finished. Otherwise a reload could still change the selected day after the
        // press.
        QVERIFY(app.waitFor([&] {
            return page && page->calendar() && !app.requestsTo("api/p/user/schedule/list").isEmpty()
                   && !page->calendar()->refreshControl()->isRefreshing();
        }));
        app.advance(400);
        // If day 25 were already selected, the final comparison would pass without the press doing
        // anything.
        QVERIFY(page->calendar()->selectedDate() != QDate(2016, 5, 25));

        // Calendar days are offered to the reader under their day number alone.
        QVERIFY(pressByName(app, QStringLiteral("25")));
        app.advance(600);
        QCOMPARE(page->calendar()->selectedDate(), QDate(2016, 5, 25));
        app.screenshot(QStringLiteral("readerpress-schedule-day"));
    }
};

QTEST_MAIN(TestReaderPress)
#include "tst_readerpress.moc"
