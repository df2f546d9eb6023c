#pragma once

#include "frame/LVViewController.h"

#include <QJsonArray>

// The notices of one kind: 0 likes of the photographer's works ("赞"), 1 new fans ("粉丝"), 2 system messages
// ("系统消息"). The list loads once, as the screen loads, and a list that loaded marks all its notices read on the
// server. A like opens its work; a fan who is a photographer opens that photographer's home page.
class LVThumbTableViewController : public LVTableViewController
{
    Q_OBJECT
public:
    explicit LVThumbTableViewController(QObject *parent = nullptr);

    // Set before the view loads; any other kind shows an empty list without a title.
    uint messageType() const { return m_messageType; }
    void setMessageType(uint messageType) { m_messageType = messageType; }
    QJsonArray dataSource() const { return m_dataSource; }

    static constexpr qreal rowHeight = 75;
    // How far above the middle of the screen "暂无数据" sits.
    static constexpr int emptyLabelRaise = 64;

    void showEmptyView();
    void hideEmptyView();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is its notice (the id).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _customWidget();
    void _loadThumbMessageData();
    void _loadFollowMessageData();
    void _loadSystemMessageData();
    void _handleListReply(const QJsonValue &reply, const QString &readPath);
    void _processData(const QJsonValue &reply);
    void _setAllMessageReadedWithApi(const QString &api);
    void _pushToProPreview(qint64 workId);
    void _pushToHomePage(qint64 userId);
    void _placeEmptyView();

    uint m_messageType = 0;
    QJsonArray m_dataSource;
};
