#pragma once

#include "frame/LVViewController.h"
#include "platform/scrollview.h"

#include <QJsonObject>
#include <QPointer>

class QLabel;
class QPushButton;
class QORRoundImageView;
class RQNewsView;

// A photographer's public profile as one scrolling card built in code: the covers as a carousel over a randomly
// coloured background, the avatar, name with the V mark and area, the follow and fans counts between two lines, the
// contact details ("微信：", "微博：" and a button that calls) and the text under "关于我". It reads its profile once,
// as the view is built, and closes by its back glyph or when the card is pulled down more than 120 points: back to
// the root of its stack, or dismissed when it was presented.
class QORPreviewPersonalInfomationController : public LVViewController, public ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int scrollViewTag = 10000;
    static constexpr qreal closingPull = 120;

    explicit QORPreviewPersonalInfomationController(QObject *parent = nullptr);
    ~QORPreviewPersonalInfomationController() override;

    QJsonObject dataDictionary() const { return m_dataDictionary; }
    void setDataDictionary(const QJsonObject &dataDictionary) { m_dataDictionary = dataDictionary; }

    ScrollView *scrollView() const { return m_scrollView; }
    QWidget *topBackgroundView() const { return m_topBackgroundView; }
    RQNewsView *carousel() const { return m_carousel; }
    QPushButton *backButton() const { return m_backButton; }
    QORRoundImageView *headerImageView() const { return m_headerImageView; }
    QLabel *nickName() const { return m_nickName; }
    QLabel *authenticationLabel() const { return m_authenticationLabel; }
    QPushButton *location() const { return m_location; }
    QLabel *heart() const { return m_heart; }
    QLabel *contactLabel() const { return m_contactLabel; }
    QPushButton *wechat() const { return m_wechat; }
    QPushButton *weibo() const { return m_weibo; }
    QPushButton *cellPhone() const { return m_cellPhone; }
    QLabel *aboutMe() const { return m_aboutMe; }
    QLabel *detailMe() const { return m_detailMe; }
    qreal topLineY() const { return m_topLineY; }
    qreal bottomLineY() const { return m_bottomLineY; }

    // The counts as rich text: the follow count, then the fans count.
    QString numberText() const;

    // ScrollViewDelegate
    void scrollViewDidEndDragging(ScrollView *scrollView, bool decelerate) override;

protected:
    void viewDidLoad() override;
    // The card fills the screen with its own back glyph: the stack's bar is hidden while it shows.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void _customWidget();
    void addCarouselFigure();
    QString countWithKey(const QString &key) const;
    QString contactText(const QString &key) const;
    void _callPhone();
    void _endPreview();

    QJsonObject m_dataDictionary;
    QPointer<ScrollView> m_scrollView;
    QWidget *m_topBackgroundView = nullptr;
    RQNewsView *m_carousel = nullptr;
    QPushButton *m_backButton = nullptr;
    QORRoundImageView *m_headerImageView = nullptr;
    QLabel *m_nickName = nullptr;
    QLabel *m_authenticationLabel = nullptr;
    QPushButton *m_location = nullptr;
    QWidget *m_topLine = nullptr;
    QLabel *m_heart = nullptr;
    QWidget *m_bottomLine = nullptr;
    QLabel *m_contactLabel = nullptr;
    QPushButton *m_wechat = nullptr;
    QPushButton *m_weibo = nullptr;
    QPushButton *m_cellPhone = nullptr;
    QLabel *m_aboutMe = nullptr;
    QLabel *m_detailMe = nullptr;
    qreal m_topLineY = 0;
    qreal m_bottomLineY = 0;
    bool m_barWasHidden = false;
};
