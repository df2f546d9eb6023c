#pragma once

#include "platform/tableview.h"
#include "platform/viewcontroller.h"
#include "workbench/LVPendingTaskModel.h"

#include <QJsonArray>
#include <QList>
#include <QPointer>

class NavigationController;
class RefreshHeader;

// "任务板": what waits for the signed-in photographer, in two sections of one grouped table: up to five system tasks
// from the server (each opens the screen where it is done) and the orders whose next step is the photographer's
// (each opens its details). It reloads on every appearance, on a pull, after a sign-in, after the schedule task is
// reported done and when an order opened from it changes; each load also sets the tab bar's pending badge and
// message dot from the unread counters. Without a session nothing is asked and the lists keep what they hold.
class QORMessageManagementController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit QORMessageManagementController(QObject *parent = nullptr);
    ~QORMessageManagementController() override;

    static constexpr int freeViewTag = 941;
    static constexpr int maximumSystemTasks = 5;
    static constexpr qreal freeViewCentreY = 177.5;

    TableView *tableView();
    QList<LVPendingTaskModel> systemTaskDataArr() const { return m_systemTaskDataArr; }
    QJsonArray dataDictSource() const { return m_dataDictSource; }
    QList<QORMessageModel> dataSource() const { return m_dataSource; }

    // Reloads the tasks, the orders and the counters (when signed in).
    void refreshTask();
    // Opens the screen of a task by its code; an unknown code opens its page, when it has one.
    void dispatchTask(const LVPendingTaskModel &task);
    // The orders of a reply whose next step is the photographer's, in the reply's order.
    static QJsonArray ordersAwaitingPhotographer(const QJsonValue &orders);

    // TableViewDataSource
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is its task or its order (by id; the two kinds kept apart).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // TableViewDelegate
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void _customWidget();
    void _refresh();
    void _requesetPendingTaskList();
    void _requestOredrList();
    void _processData(const QJsonValue &orders);
    void requestUnReadMessageCount();
    void _addFreeView();
    void _removeFreeView();
    void _bulbAction();
    void _endRefreshing();
    void _beginRefreshing();

    bool _push(ViewController *controller);
    void _profile();
    void _account();
    void _series();
    void _schedules();
    void _a_work();
    void _a_order();
    void _verify();
    void _wechat_bind();
    void _pushToWebViewControllerWithURLString(const QString &url);
    void _openOrder(int row);

    QPointer<TableView> m_table;
    QPointer<RefreshHeader> m_header;
    QList<LVPendingTaskModel> m_systemTaskDataArr;
    QJsonArray m_dataDictSource;
    QList<QORMessageModel> m_dataSource;
};
