#pragma once

#include "frame/LVViewController.h"

#include <QJsonArray>

// "关注": the photographers the signed-in user follows, asked anew on every appearance so that a follow or unfollow
// made on a home page shows on return. A row opens that photographer's home page; an empty list says "暂无数据".
class QORFollowViewController : public LVTableViewController
{
    Q_OBJECT
public:
    static constexpr qreal rowHeight = 75;
    static constexpr int emptyLabelOffset = 64;

    explicit QORFollowViewController(QObject *parent = nullptr);

    QJsonArray dataSource() const { return m_dataSource; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is the photographer it opens (the user id).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void _customWidget();
    void _requestData();
    void _pushToHomePage(qint64 userId);
    void showEmptyView();
    void hideEmptyView();

    QJsonArray m_dataSource;
};
