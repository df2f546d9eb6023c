#pragma once

#include <QJsonObject>
#include <QPushButton>
#include <QWidget>
#include <functional>

class ImageView;
class QLabel;
class QORParagraphLabel;
class QORStarRow;

// The icon button of the profile panel: its title sits in the lowest 20 points, centred; the glyph above it is a
// label the panel places over the button.
class QORProfileViewVerticalBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit QORProfileViewVerticalBtn(const QString &title, QWidget *parent = nullptr);
    QLabel *iconLabel() const { return m_iconLabel; }
    void setIconLabel(QLabel *label) { m_iconLabel = label; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_iconLabel = nullptr;
};

// The profile panel of a photographer's home page, the content of its "简介" tab: fed the photographer dictionary
// and then the first evaluation (with "commentCount" added), it lays itself out and sizes itself. From the top: the
// introduction, three icon buttons opening the contact card (real-name state, WeChat id, Weibo name), the optional
// "联系摄影师", the likes and favourites between two hairlines, and the first evaluation with "点击查看更多".
// Each setter builds its part once; the home page makes a new panel on every reload. It reports its taps
// (1 the contact call, 2 the evaluations) and the Weibo domain tapped on the card.
class QORProfileView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int titleLabelTag = 1159;
    static constexpr char32_t verifyGlyph = 0xE960;
    static constexpr char32_t weiboGlyph = 0xE961;
    static constexpr char32_t wechatGlyph = 0xE962;
    static constexpr char32_t likesGlyph = 0xE910;
    static constexpr char32_t favouritesGlyph = 0xE986;
    static inline const QColor pink{250, 140, 123};
    static inline const QColor grey188{188, 188, 188};

    explicit QORProfileView(QWidget *parent = nullptr);

    QJsonObject dataDict() const { return m_dataDict; }
    void setDataDict(const QJsonObject &dataDict);
    QJsonObject firstComment() const { return m_firstComment; }
    // An empty object adds nothing: the photographer has no evaluation.
    void setFirstComment(const QJsonObject &comment);
    void setDidClickedButton(std::function<void(qint64)> block) { m_didClickedButton = std::move(block); }
    void setPopViewTitleClicked(std::function<void(const QString &)> block) { m_popViewTitleClicked = std::move(block); }

    // The parts, for the screen's tests and the gallery.
    QORParagraphLabel *descriptionLabel() const { return m_descriptionLabel; }
    QORProfileViewVerticalBtn *iconButton(int tag) const;   // 1 real-name, 2 WeChat, 3 Weibo
    QPushButton *phoneButton() const { return m_phoneButton; }
    QLabel *numberLabel() const { return m_numberLabel; }
    qreal topLineY() const { return m_topLineY; }
    qreal bottomLineY() const { return m_bottomLineY; }
    QLabel *commentCountLabel() const { return m_commentCountLabel; }
    ImageView *commentAvatar() const { return m_commentAvatar; }
    QLabel *nicknameLabel() const { return m_nicknameLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QORStarRow *starRow() const { return m_starRow; }
    QORParagraphLabel *commentLabel() const { return m_commentLabel; }
    QPushButton *checkMoreButton() const { return m_checkMoreButton; }

    // The counts line as rich text: likes from "fans_count", favourites from "follow_count" (0 for null).
    static QString numberText(const QJsonObject &photographer);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _customWidget();
    void _customDetailsWidget();
    void customCommentWidget();
    void _popup(int tag);
    void _concat();
    void _checkMoreBtn();
    bool _valueIsNull(const QString &key) const;

    QJsonObject m_dataDict;
    QJsonObject m_firstComment;
    std::function<void(qint64)> m_didClickedButton;
    std::function<void(const QString &)> m_popViewTitleClicked;
    bool m_detailsBuilt = false;
    bool m_commentBuilt = false;

    QLabel *m_titleLabel = nullptr;
    QORParagraphLabel *m_descriptionLabel = nullptr;
    QList<QORProfileViewVerticalBtn *> m_iconButtons;
    QPushButton *m_phoneButton = nullptr;
    QLabel *m_numberLabel = nullptr;
    qreal m_topLineY = -1;
    qreal m_bottomLineY = -1;
    QLabel *m_commentCountLabel = nullptr;
    ImageView *m_commentAvatar = nullptr;
    QLabel *m_nicknameLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QORStarRow *m_starRow = nullptr;
    QORParagraphLabel *m_commentLabel = nullptr;
    QPushButton *m_checkMoreButton = nullptr;
};
