#pragma once

#include "platform/tableview.h"

#include <QJsonArray>
#include <QJsonObject>

class ImageView;
class QLabel;

// One work on a photographer's home page: the day and the Chinese month at the left, the cover as a card with the
// title under it and the read count at its right.
class QORHomePageProCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit QORHomePageProCell(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                                QWidget *parent = nullptr);

    QJsonObject dataDict() const { return m_dataDict; }
    void setDataDict(const QJsonObject &dataDict);

    QLabel *dateLabel() const { return m_dateLabel; }
    QLabel *mouthLabel() const { return m_mouthLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *praiseLabel() const { return m_praiseLabel; }
    ImageView *postImageView() const { return m_postImageView; }

    // The row height for a screen width.
    static qreal rowHeight(int screenWidth) { return 164.0 * screenWidth / 320.0; }

protected:
    void layoutSubviews() override;

private:
    void _reloadData();

    QJsonObject m_dataDict;
    QLabel *m_dateLabel = nullptr;
    QLabel *m_mouthLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_praiseLabel = nullptr;
    ImageView *m_postImageView = nullptr;
    QList<QWidget *> m_lines;
};

// The rows of the works table (type 0, one section of works) or of the sets table (type 1, one section per set).
// Each row's dictionary gets "uid", the page owner's id, before its cell sees it.
class QORHomePageDataSource : public TableViewDataSource
{
public:
    unsigned type() const { return m_type; }
    void setType(unsigned type) { m_type = type; }
    QJsonArray datas() const { return m_datas; }
    void setDatas(const QJsonArray &datas) { m_datas = datas; }
    qint64 uid() const { return m_uid; }
    void setUid(qint64 uid) { m_uid = uid; }

    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is its work or set (the id).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

private:
    unsigned m_type = 0;
    QJsonArray m_datas;
    qint64 m_uid = 0;
};
