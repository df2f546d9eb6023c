#pragma once

#include "frame/QORRoundImageView.h"
#include "profile/QORIndividulHeaderModel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QWidget>
#include <functional>

class TableView;

// The head of the personal centre, 175 pt high: a background picture, the round avatar with the V mark, nickname and
// area, the edit button and the three counts (follow, fans, likes) as buttons. Pulled down, the background grows by
// the pulled distance and covers the gap above the header. A tap on the avatar sends it flying into the edit button
// and back.
class QORIndividualHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit QORIndividualHeaderView(QWidget *parent = nullptr);
    ~QORIndividualHeaderView() override;

    static constexpr int viewHeight = 175;
    // The count buttons' tags.
    static constexpr int followTag = 10;
    static constexpr int fansTag = 11;
    static constexpr int praiseTag = 12;

    // Item codes handed to didClickedItem: 1 edit profile, 2 follow list, 3 fans, 4 likes.
    std::function<void(qint64 item)> didClickedItem;

    QORIndividulHeaderModel model() const { return m_model; }
    void setModel(const QORIndividulHeaderModel &model);
    void setDianZanCount(qint64 count);

    TableView *tableView() const { return m_tableView; }
    // The table this view heads: its width and pull drive the background.
    void setTableView(TableView *tableView);
    // Follows the table's scroll: the background takes the table's width and stretches while pulled down.
    void scrollViewDidScroll(TableView *tableView);
    // The background's frame in this view's coordinates (above and beside it while stretched).
    QRect backgroundFrame() const { return m_initFrame; }

    QORRoundImageView *headerImageView() const { return m_headerImageView; }
    ImageView *backImageView() const { return m_backImageView; }
    QLabel *nicknameLabel() const { return m_nicknameLabel; }
    QLabel *locationLabel() const { return m_locationLabel; }
    QLabel *followLabel() const { return m_followLabel; }
    QLabel *fansLabel() const { return m_fansLabel; }
    QLabel *praiseLabel() const { return m_praiseLabel; }
    QPushButton *editINformationButton() const { return m_editButton; }
    QWidget *isVIPCount() const { return m_isVIPCount; }
    QPushButton *countButton(int tag) const;

    // The count buttons' action: tag t of 10 to 12 reports t - 8, any other tag nothing.
    void rightBottomBtnClicked(int tag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _reloadData();
    static bool _valueIsSpace(const QString &text);
    void _editInformation();
    void _tapHeaderView();
    void _layout();
    void _placeBackground();

    QORIndividulHeaderModel m_model;
    QPointer<TableView> m_tableView;
    QPointer<QORRoundImageView> m_headerImageView;
    QPointer<ImageView> m_backImageView;
    QPointer<QLabel> m_nicknameLabel;
    QPointer<QLabel> m_locationLabel;
    QPointer<QLabel> m_followLabel;
    QPointer<QLabel> m_fansLabel;
    QPointer<QLabel> m_praiseLabel;
    QPointer<QPushButton> m_editButton;
    QPointer<QWidget> m_isVIPCount;
    QList<QPointer<QPushButton>> m_countButtons;
    QRect m_initFrame;
    bool m_flying = false;
};
