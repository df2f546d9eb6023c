#pragma once

#include "orders/LVEvaluationModel.h"
#include "platform/tableview.h"

#include <QList>

class QLabel;
class QORParagraphLabel;

// One review: the customer's avatar and nickname, the stars given, the tags and comment, the day of the review and
// the cover of the work made for the order. Its height follows the comment.
class QOREvaluationTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    QOREvaluationTableViewCell();

    ImageView *headerImageView() const { return m_headerImageView; }
    QLabel *nickNameLabel() const { return m_nickNameLabel; }
    QWidget *starBackView() const { return m_starBackView; }
    QORParagraphLabel *contentLabel() const { return m_contentLabel; }
    QLabel *dateTimeLabel() const { return m_dateTimeLabel; }
    ImageView *rightIconImageView() const { return m_rightIconImageView; }

    const LVEvaluationModel &model() const { return m_model; }
    void setModel(const LVEvaluationModel &model);

    // The stars' colours, first to fifth.
    QList<QColor> starColors() const;

    // The review text as shown: every tag before the last "$&" as "# tag ", then the comment on a line of its own;
    // a text without "$&" as it is.
    static QString displayText(const QString &evaluate);
    // The day of a review time in GMT+8 as "yyyy年MM月dd日"; empty for a text that does not parse.
    static QString dayText(const QString &opTime);

    static const QColor greyStar;

    int heightForWidth(int width) const override;

protected:
    void layoutSubviews() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _customStar();
    int contentHeight(int width) const;

    ImageView *m_headerImageView;
    QLabel *m_nickNameLabel;
    QWidget *m_starBackView;
    QORParagraphLabel *m_contentLabel;
    QLabel *m_dateTimeLabel;
    ImageView *m_rightIconImageView;
    LVEvaluationModel m_model;
};
