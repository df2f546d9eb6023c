#pragma once

#include "platform/tableview.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

class ImageView;
class QLabel;
class QPushButton;
class QORParagraphLabel;
class QORRoundImageView;
class QORStarRow;

// One evaluation in the popup's list: the customer's avatar and nickname, the stars, the tags ("# a # b " or
// "# 暂无标签"), the date in GMT+8 and the comment in white on the popup's dark background.
class QORHPCommentTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit QORHPCommentTableViewCell(const QString &reuseIdentifier = QStringLiteral("Cell"));

    QJsonObject dataDict() const { return m_dataDict; }
    void setDataDict(const QJsonObject &dataDict);
    // The row's colour: the cell, its content view and its parts.
    void setRowBackground(const QColor &color);

    QORRoundImageView *headerImageView() const { return m_headerImageView; }
    QLabel *nickNameLabel() const { return m_nickNameLabel; }
    QORStarRow *starBackView() const { return m_starBackView; }
    QLabel *tabLabel() const { return m_tabLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QORParagraphLabel *commentLabel() const { return m_commentLabel; }

    int heightForWidth(int width) const override;

protected:
    void layoutSubviews() override;

private:
    void _reloadData();

    QJsonObject m_dataDict;
    QColor m_background;
    QORRoundImageView *m_headerImageView = nullptr;
    QLabel *m_nickNameLabel = nullptr;
    QORStarRow *m_starBackView = nullptr;
    QLabel *m_tabLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QORParagraphLabel *m_commentLabel = nullptr;
};

// All evaluations of a photographer over the whole screen: the number of evaluations, five stars for the share of
// praising ones (more than three stars), that share in per cent, and the list. It slides up from below the screen
// into the view it is shown in (the navigation controller's, so it covers the bar too) and slides away on cancel.
class QORHomePageCommentView : public QWidget, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static inline const QColor tableBackground{38, 38, 42};
    static constexpr int animationMs = 300;

    explicit QORHomePageCommentView(QWidget *parent = nullptr);
    ~QORHomePageCommentView() override;

    QJsonArray comments() const { return m_comments; }
    void setComments(const QJsonArray &comments);

    void showInView(QWidget *view);
    // Slides the popup away and deletes it.
    void dismiss();

    TableView *tableView() const { return m_tableView; }
    QLabel *commentCountLabel() const { return m_commentCountLabel; }
    QLabel *praiseRateLabel() const { return m_praiseRateLabel; }
    QORStarRow *starBackView() const { return m_starBackView; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is its evaluation (the id).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _customWidgte();
    void _reloadData();
    void _customStarWithRate(double rate);
    void _layout();

    QJsonArray m_comments;
    QPointer<TableView> m_tableView;
    QLabel *m_commentCountLabel = nullptr;
    QLabel *m_praiseRateLabel = nullptr;
    QORStarRow *m_starBackView = nullptr;
    QWidget *m_topSeparatorLineView = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_dismissing = false;
};
