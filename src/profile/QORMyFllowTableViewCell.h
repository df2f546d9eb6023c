#pragma once

#include "platform/tableview.h"

#include <QJsonObject>

class QLabel;
class QORRoundImageView;

// A followed photographer: the round avatar, the name, the day the follow began and an arrow to the home page.
class QORMyFllowTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit QORMyFllowTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = QString(),
                                     QWidget *parent = nullptr);

    QJsonObject dataDict() const { return m_dataDict; }
    void setDataDict(const QJsonObject &dataDict);

    QORRoundImageView *headerImageView() const { return m_headerImageView; }
    QLabel *nicknameLabel() const { return m_nicknameLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *rightArrowLabel() const { return m_rightArrowLabel; }

    // The date part of a server time: the text before its first "T"; empty when there is no "T" or no text.
    static QString dateText(const QJsonValue &createdAt);

protected:
    void layoutSubviews() override;

private:
    void _reloadData();

    QJsonObject m_dataDict;
    QORRoundImageView *m_headerImageView = nullptr;
    QLabel *m_nicknameLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_rightArrowLabel = nullptr;
};
