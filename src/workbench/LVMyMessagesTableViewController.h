#pragma once

#include "frame/LVViewController.h"

#include <QJsonObject>

class LVMyMessagesTableViewCell;

// "我的消息": the three kinds of notice (likes, fans, system messages) with the unread count of each, asked again each
// time the screen comes on; a row opens the list of its kind through the segue "message".
class LVMyMessagesTableViewController : public LVTableViewController
{
    Q_OBJECT
public:
    explicit LVMyMessagesTableViewController(QObject *parent = nullptr);

    QJsonObject dataDict() const { return m_dataDict; }

    // What each row shows and opens: headline, glyph, its colour and the count's key.
    struct Row
    {
        QString headline;
        char32_t glyph;
        QColor color;
        QString countKey;
    };
    static const QList<Row> &rows();
    static constexpr qreal rowHeight = 50;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

private:
    void _customWidget();
    void _loadData();
    void _configCell(LVMyMessagesTableViewCell *cell, qint64 messageCount);
    bool _valueIsNullWithKey(const QString &key) const;

    QJsonObject m_dataDict;
};
