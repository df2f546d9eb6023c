#pragma once

#include "frame/LVCircleImageView.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class ImageView;
class TextRunsLabel;

// The workbench's content: the header card (avatar, name, location, V mark, real-name state, edit button), the
// withdrawable balance, the two count badges and the six function buttons. Buttons report their tag through
// pushToViewControllerBlock: 1 orders, 2 schedule, 3 sets, 4 customers, 5 works, 6 evaluations, 7 the profile editor,
// 137 the real-name state. The balance area is the controller's to wire.
class LVDashBoardView : public QWidget
{
    Q_OBJECT
public:
    explicit LVDashBoardView(QWidget *parent = nullptr);

    enum Tag : int {
        OrdersTag = 1,
        ScheduleTag = 2,
        SetsTag = 3,
        CustomersTag = 4,
        WorksTag = 5,
        EvaluationsTag = 6,
        EditTag = 7,
        IdentityTag = 137,
    };
    static constexpr int defaultBadgeWidth = 17;
    static constexpr int wideBadgeWidth = 20;

    std::function<void(qint64 tag)> pushToViewControllerBlock;

    // The header card from the session record: name, location and avatar, with their fallbacks.
    void fillData();
    // The header card from the account's details reply.
    void setUserName(const QVariant &name);
    void setLocation(const QVariant &location);
    void setAvatarUrl(const QString &url);
    void setVerified(bool verified);   // hides the identity button
    void setV(bool v);                 // shows the V mark
    // "<amount> 元": the amount in 35 pt, " 元" in 17 pt.
    void setBalanceText(const QString &amount);
    // A count badge: hidden below 1; "1".."99" shown with a pop; "99+" widens it to 20 pt, without a pop.
    void setMessageCount(qint64 count);
    void setOrderCount(qint64 count);
    void hideBadges();
    // The card of no account, as a signed-out page first shows it: the name's and location's fallbacks, the default
    // avatar, no marks, a zero balance and no badges.
    void showSignedOutLook();

    ImageView *headerBGImage() const { return m_headerBGImage; }
    LVCircleImageView *headerIconImage() const { return m_headerIconImage; }
    QLabel *headerNameLabel() const { return m_headerNameLabel; }
    QLabel *headerAddreeLabel() const { return m_headerAddreeLabel; }
    QPushButton *headerEditButton() const { return m_headerEditButton; }
    ImageView *VImageView() const { return m_VImageView; }
    QPushButton *identityButton() const { return m_identityButton; }
    QWidget *wallerView() const { return m_wallerView; }
    TextRunsLabel *balanceLabel() const { return m_balanceLabel; }
    QLabel *messageCountLabel() const { return m_messageCountLabel; }
    QLabel *orderMessageCountLabel() const { return m_orderMessageCountLabel; }
    int messageLabelWidth() const { return m_messageLabelWidth; }
    int orderMessageCountWidth() const { return m_orderMessageCountWidth; }
    // Whether the badge's last showing was with the pop.
    bool messageBadgePopped() const { return m_messagePopped; }
    bool orderBadgePopped() const { return m_orderPopped; }
    QWidget *bottomView() const { return m_bottomView; }
    QPushButton *functionButton(int tag) const;

    // The identity button's title: "未认证" and the arrow glyph.
    static QString identityTitle();
    static QStringList functionTitles();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void _customWidget();
    void addBaseViewBorder();
    void roundImage();
    void _customButtons();
    void layoutViews();
    void clickCustomerEvalutionButton(QPushButton *sender);
    void setBadge(QLabel *label, int *width, bool *popped, qint64 count);
    void placeBadge(QLabel *label, int width, int tag);

    QPointer<ImageView> m_headerBGImage;
    QPointer<LVCircleImageView> m_headerIconImage;
    QPointer<QLabel> m_headerNameLabel;
    QPointer<QLabel> m_headerAddreeLabel;
    QPointer<QPushButton> m_headerEditButton;
    QPointer<ImageView> m_VImageView;
    QPointer<QPushButton> m_identityButton;
    QPointer<QWidget> m_wallerView;
    QPointer<QLabel> m_walletTitle;
    QPointer<QLabel> m_walletArrow;
    QPointer<TextRunsLabel> m_balanceLabel;
    QPointer<QLabel> m_messageCountLabel;
    QPointer<QLabel> m_orderMessageCountLabel;
    QPointer<QWidget> m_bottomView;
    QList<QWidget *> m_baseViews;        // orders, schedule, sets, customers, works, evaluations
    QList<QPushButton *> m_buttons;      // tags 1..6
    QList<QLabel *> m_buttonTitles;
    int m_messageLabelWidth = defaultBadgeWidth;
    int m_orderMessageCountWidth = defaultBadgeWidth;
    bool m_messagePopped = false;
    bool m_orderPopped = false;
};
