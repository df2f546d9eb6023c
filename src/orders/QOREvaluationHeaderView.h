#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QORRoundImageView;

// The top of the reviews screen: its own back button (the screen shows no navigation bar), the photographer's
// avatar, the number of reviews and the share of good ones, with five stars lit by that share.
class QOREvaluationHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit QOREvaluationHeaderView(QWidget *parent = nullptr);

    QPushButton *backButton() const { return m_backButton; }
    QORRoundImageView *headerImageView() const { return m_headerImageView; }
    QLabel *commentCountLabel() const { return m_commentCountLabel; }
    QLabel *commetnRateLabel() const { return m_commetnRateLabel; }
    QWidget *starBackView() const { return m_starBackView; }

    // Called with 1 when the back button is tapped.
    std::function<void(qint64)> didClickedItem;

    qint64 commentCount() const { return m_commentCount; }
    void setCommentCount(qint64 count);
    double commentRate() const { return m_commentRate; }
    void setCommentRate(double rate);

    // How many of the five stars a share of good reviews lights: one per started fifth, none for 0 or for a share
    // outside (0, 1].
    static int litStars(double rate);
    // The lit stars on screen now.
    int goldStarCount() const;

    static constexpr int height = 186;
    static const QColor gold;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _back();
    void _reloadStarWithRate(double rate);
    void loadAvatar();
    void layoutParts();

    QPushButton *m_backButton;
    QLabel *m_titleLabel;
    QORRoundImageView *m_headerImageView;
    QLabel *m_commentCountLabel;
    QLabel *m_commetnRateLabel;
    QWidget *m_starBackView;
    qint64 m_commentCount = 0;
    double m_commentRate = 0;
};
