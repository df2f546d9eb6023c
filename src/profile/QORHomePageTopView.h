#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class ImageView;
class QLabel;
class QPushButton;
class RQNewsView;

// The header of a photographer's home page: the covers as a carousel with an "n/m" counter, white back and share
// glyphs over a dark gradient, the round avatar with the V mark, the name, the area and the follow button. Fed one
// photographer dictionary; built on the first one, refreshed in place after. Following and unfollowing it does
// itself; back and share it reports through didClickedButton (1 back, 2 share).
class QORHomePageTopView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int backButtonTag = 1104;
    static constexpr int carouselTag = 1414;
    static constexpr int counterTag = 1503;
    static constexpr int vMarkTag = 1113;

    explicit QORHomePageTopView(QWidget *parent = nullptr);

    QJsonObject dataDict() const { return m_dataDict; }
    void setDataDict(const QJsonObject &dataDict);
    void setDidClickedButton(std::function<void(qint64)> block) { m_didClickedButton = std::move(block); }
    bool hideBackButton() const { return m_hideBackButton; }
    void setHideBackButton(bool hide);

    QWidget *topView() const { return m_topView; }
    QWidget *bottomView() const { return m_bottomView; }
    ImageView *headerView() const { return m_headerView; }
    QLabel *nickName() const { return m_nickName; }
    QLabel *location() const { return m_location; }
    QPushButton *follow() const { return m_follow; }
    RQNewsView *carousel() const { return m_carousel; }
    QLabel *counterLabel() const { return m_counter; }
    QWidget *vMark() const { return m_vMark; }
    // The white 返回 and 分享 over the covers (none before the first dictionary).
    QPushButton *backButton() const { return m_back; }
    QPushButton *shareButton() const { return m_share; }
    // While the screen's own navigation bar shows over the covers, its 返回 and 分享 take the taps, and these under it
    // are no stops of the Tab key.
    void setUnderBar(bool under);

    // The height of the cover area for a screen width.
    static int coverHeight(int screenWidth);

private:
    void _reloadData();
    void _customWidget();
    void _customTopView();
    void _addCirclePlayingView();
    void _customHeaderView();
    void _customBottomView();
    void _refreshData();
    void _loadCovers();
    void _loadAvatar();
    void _placeName();
    void _placeArea();
    void _updateVMark();
    void _follow();
    void _changeFollowButtonStateToFollow(bool animated);
    void _changeFollowButtonStateToUnFollow();

    QJsonObject m_dataDict;
    std::function<void(qint64)> m_didClickedButton;
    bool m_hideBackButton = false;
    int m_followTaps = 0;   // which tap last changed the follow state
    QWidget *m_topView = nullptr;
    QWidget *m_bottomView = nullptr;
    ImageView *m_headerView = nullptr;
    QLabel *m_nickName = nullptr;
    QLabel *m_location = nullptr;
    QPushButton *m_follow = nullptr;
    RQNewsView *m_carousel = nullptr;
    QLabel *m_counter = nullptr;
    QWidget *m_vMark = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_share = nullptr;
    bool m_underBar = false;
};
