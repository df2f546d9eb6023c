#pragma once

#include "orders/LVEvaluationModel.h"
#include "platform/tableview.h"
#include "platform/viewcontroller.h"

#include <QList>
#include <QPointer>

#include "orders/QOREvaluationHeaderView.h"

// "客户点评": the customers' reviews of the photographer, under a header with the count, the share of good reviews
// (four stars or more) and its stars. The screen has no navigation bar of its own; the header's back button leaves.
class QOREvaluationViewController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit QOREvaluationViewController(QObject *parent = nullptr);
    ~QOREvaluationViewController() override;

    TableView *tableView();
    QOREvaluationHeaderView *headerView() const { return m_headerView; }
    QList<LVEvaluationModel> dataSource() const { return m_dataSource; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is its evaluation (the id).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void _initializ();
    void _loadData();
    void _processData(const QJsonValue &datas);
    void _reloadDataWithPraiseCount(qint64 praiseCount);
    void _pop();
    void showEmptyView();
    void hideEmptyView();

    QPointer<TableView> m_table;
    QPointer<QOREvaluationHeaderView> m_headerView;
    QList<LVEvaluationModel> m_dataSource;
};
