#pragma once

#include "platform/tableview.h"
#include "works/authoring/QORTextTemplateModel.h"

#include <QLabel>

// One text template in the chooser: the text in white over the dark list, and how often it was used.
class QORSelectDesTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit QORSelectDesTableViewCell(const QString &reuseIdentifier = QString());

    QORTextTemplateModel dataDict() const { return m_data; }
    void setDataDict(const QORTextTemplateModel &data);
    QLabel *contentLabel() const { return m_contentLabel; }
    QLabel *countLabel() const { return m_countLabel; }

    // "使用次数：12次"; no number for a count too large to hold, never below 0.
    static QString countText(const QJsonValue &count);

private:
    QORTextTemplateModel m_data;
    QLabel *m_contentLabel;
    QLabel *m_countLabel;
};
