#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QORRoundImageView;

// The 50-point bar at the bottom of the work preview: the author's avatar and name, a play button and, for the
// author, a statistics button. It slides up into view and back down out of it; the preview decides when.
class LVWorkPreFooterView : public QWidget
{
    Q_OBJECT
public:
    // The tags of the three buttons, which are also the items the callback reports.
    enum Item { Other = 0, Statistics = 1, Play = 2, Author = 3 };
    static constexpr int barHeight = 50;
    static constexpr int slideMs = 300;

    explicit LVWorkPreFooterView(QWidget *parent = nullptr);

    QVariantMap dataDict() const { return m_dataDict; }
    void setDataDict(const QVariantMap &dataDict);
    qint64 isVerify() const { return m_isVerify; }
    void setIsVerify(qint64 isVerify);
    void setDidClickItem(std::function<void(int)> didClickItem) { m_didClickItem = std::move(didClickItem); }

    bool isShow() const { return m_isShow; }
    // Slides in from below the parent's bottom edge; nothing when already shown.
    void show();
    // Slides out below the parent's bottom edge; nothing when already hidden.
    void hide();
    // Reports the button's tag (1 to 3), any other button as 0.
    void btnAction(QPushButton *button);

    QORRoundImageView *headerImageView() const { return m_headerImageView; }
    QLabel *nickName() const { return m_nickName; }
    QPushButton *statisticsBtn() const { return m_statisticsBtn; }
    QPushButton *playBtn() const { return m_playBtn; }
    QPushButton *authorBtn() const { return m_authorBtn; }
    QWidget *statisticsLeftLine() const { return m_statisticsLeftLine; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _customInterface();
    void _reloadWidget();
    void _hideStatisticsBtn();
    void _layout();
    qreal _parentHeight() const;
    void _slideTo(const QRect &frame);

    QVariantMap m_dataDict;
    qint64 m_isVerify = 0;
    std::function<void(int)> m_didClickItem;
    bool m_isShow = false;
    QORRoundImageView *m_headerImageView = nullptr;
    QLabel *m_nickName = nullptr;
    QPushButton *m_authorBtn = nullptr;
    QPushButton *m_playBtn = nullptr;
    QPushButton *m_statisticsBtn = nullptr;
    QWidget *m_statisticsLeftLine = nullptr;
};
