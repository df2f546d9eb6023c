#pragma once

#include "api/QORHTTPSessionManager.h"
#include "platform/textview.h"
#include "platform/viewcontroller.h"

#include <QPointer>
#include <QRect>
#include <functional>

class QLabel;
class QPushButton;

// The modal screen in which the photographer writes why an order is refused or cancelled and sends it. The reason's
// placeholder is the text view's own grey text; while the keyboard is up the text view sits right on it (with a bar
// of "取消" and "确定" above the keys) and the heading hides. A reason that is empty or still the placeholder is not
// sent. After the server accepts it the screen leaves and then runs commitBlock.
class LVOrderReasonViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVOrderReasonViewController(QObject *parent = nullptr);
    ~LVOrderReasonViewController() override;

    qint64 orderID = 0;
    std::function<void()> commitBlock;

    TextView *reasonTextView() const { return m_reasonTextView; }
    QPushButton *closeButton() const { return m_closeButton; }
    QPushButton *commitButton() const { return m_commitButton; }
    QLabel *headingLabel() const { return m_headingLabel; }
    QRect sourceFrame() const { return m_sourceFrame; }
    virtual QString placeholder() const = 0;

    Q_INVOKABLE void clickCommitButton(QObject *sender);
    Q_INVOKABLE void clickCloseButton(QObject *sender);
    void keyboardAccessoryDoneButton();
    void keyboardAccessoryCancelButton();

protected:
    virtual QString heading() const = 0;
    // Sends the reason (or asks first); false when the screen has nothing to send.
    virtual void commit(const QString &reason) = 0;
    // The request's callbacks: the commit button is usable again, and on success the screen leaves.
    void send(const std::function<DataTask(const QJsonValue &, const QJsonValue &, SuccessHandler, FailedHandler)> &request,
              const QString &reason);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    QWidget *makeInputAccessoryView();
    void keyboardWillShow(const QVariantMap &info);
    void keyboardWillHide(const QVariantMap &info);
    bool isPlaceholderShown() const;
    void showPlaceholder();

    QPointer<TextView> m_reasonTextView;
    QPointer<QLabel> m_headingLabel;
    QPointer<QPushButton> m_closeButton;
    QPointer<QPushButton> m_commitButton;
    QRect m_sourceFrame;
    bool m_placeholderShown = false;
};

// Refuses a booking that waits for the photographer's confirmation.
class LVOrderRejectViewController : public LVOrderReasonViewController
{
    Q_OBJECT
public:
    explicit LVOrderRejectViewController(QObject *parent = nullptr);
    QString placeholder() const override { return QStringLiteral("请输入拒绝理由"); }
    QLabel *rejectLabel() const { return headingLabel(); }

protected:
    QString heading() const override { return QStringLiteral("拒绝理由"); }
    void commit(const QString &reason) override;
};

// Cancels an order that waits for the deposit (3002) or is paid and not yet shot (3003, after the refund warning).
class LVOrderCancelViewController : public LVOrderReasonViewController
{
    Q_OBJECT
public:
    explicit LVOrderCancelViewController(QObject *parent = nullptr);
    qint64 state = 0;
    QString placeholder() const override { return QStringLiteral("请输入取消理由"); }
    QLabel *cancelLabel() const { return headingLabel(); }

protected:
    QString heading() const override { return QStringLiteral("取消理由"); }
    void commit(const QString &reason) override;
};
