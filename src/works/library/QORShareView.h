#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// The bottom sheet on which the user picks where to share: WeChat chat, WeChat timeline, Qzone, Weibo and, unless
// hidden, "绑定微信服务". It only lets the user choose: the caller shares in didClickedPlatformItem, which gets the
// chosen item (1 chat, 2 timeline, 3 Qzone, 4 Weibo, 5 bind) once the sheet has slid away. The sheet lives on the
// window's top layer, so a caller may forget it right after show().
class QORShareView : public QWidget
{
    Q_OBJECT
public:
    enum Item : qint64 {
        WechatSession = 1,
        WechatTimeline = 2,
        Qzone = 3,
        Weibo = 4,
        BindWechat = 5,
    };
    static constexpr int animationMs = 300;

    QORShareView();

    // Set before show(): the panel is built once.
    bool hideBindlingButton() const { return m_hideBindlingButton; }
    void setHideBindlingButton(bool hide) { m_hideBindlingButton = hide; }
    bool hideSharePlatformExceptedWechat() const { return m_hideSharePlatformExceptedWechat; }
    void setHideSharePlatformExceptedWechat(bool hide) { m_hideSharePlatformExceptedWechat = hide; }
    QColor cancelButtonBackgroundColor() const { return m_cancelButtonBackgroundColor; }
    void setCancelButtonBackgroundColor(const QColor &color) { m_cancelButtonBackgroundColor = color; }
    void setDidClickedPlatformItem(std::function<void(qint64 item)> callback)
    {
        m_didClickedPlatformItem = std::move(callback);
    }

    // Builds the sheet on the window's top layer and slides the panel up from the bottom edge.
    void show();
    // Slides the panel out and fades the sheet, then runs the completion and takes the sheet down.
    void dismiss();
    void dismissCompletion(std::function<void()> completion);

    QWidget *bottomView() const { return m_bottomView; }
    QWidget *darkView() const { return m_darkView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *platformButton(qint64 item) const;   // 1..4; null for a button not shown
    QPushButton *bindButton() const { return m_bindButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    bool isLeaving() const { return m_leaving; }

    // The platforms' pictures, in item order, and what screen readers call their buttons.
    static QStringList platformImageNames();
    static QStringList platformNames();
    // The share client's platform of items 1..4 ("wxsession", "wxtimeline", "qzone", "sina"); empty for the others.
    static QString sharePlatformOf(qint64 item);

private:
    void _customInterface();
    void _customWidget();
    void _platformBtnClicked(QPushButton *sender);
    void _bindingWeChatService();

    bool m_hideBindlingButton = false;
    bool m_hideSharePlatformExceptedWechat = false;
    QColor m_cancelButtonBackgroundColor{189, 196, 204};
    std::function<void(qint64)> m_didClickedPlatformItem;
    QWidget *m_darkView = nullptr;
    QWidget *m_bottomView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QList<QPushButton *> m_platformButtons;
    QPushButton *m_bindButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_shown = false;
    bool m_leaving = false;
};
