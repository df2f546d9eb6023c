#pragma once

#include <QLabel>
#include <QPointer>
#include <QAbstractButton>
#include <QWidget>

// What the bar tells its controller.
class BarButtonItemClickedProtocol
{
public:
    virtual ~BarButtonItemClickedProtocol() = default;
    virtual void selectedBarButtonItemWithButtonTag(qint64 index) = 0;
    virtual bool selectedHomePageItem() = 0;
};

// The root tab bar: five buttons tagged 1 to 5 (index = tag - 1), the raised centre button (tag 3) that starts a new
// work, and three badges: the dot over the orders, the pending count over the workbench and the personal count over
// the personal centre. The bar does not change its own selection; the controller does.
class QORTabBarView : public QWidget
{
    Q_OBJECT
public:
    explicit QORTabBarView(QWidget *parent = nullptr);

    QObject *my_delegate() const { return m_delegate; }
    void setMy_delegate(QObject *delegate) { m_delegate = delegate; }   // a QObject implementing the protocol

    qint64 newMessageCount() const { return m_newMessageCount; }
    qint64 newPendCount() const { return m_newPendCount; }
    qint64 individualCount() const { return m_individualCount; }
    void setNewMessageCount(qint64 count);
    void setNewPendCount(qint64 count);
    void setIndividualCount(qint64 count);
    void setselectedIndex(qint64 index);

    QWidget *messageCountView() const { return m_messageCountView; }
    QLabel *pendCountLabel() const { return m_pendCountLabel; }
    QLabel *individualMessageLabel() const { return m_individualMessageLabel; }
    int pendWidthConstraint() const { return m_pendWidth; }
    int widthConstraint() const { return m_individualWidth; }
    QAbstractButton *selectedButton() const { return m_selectedButton; }
    QAbstractButton *buttonWithTag(int tag) const;

    static constexpr int kCentreRaise = 14;   // how far the centre button stands above the bar

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _customWidget();
    void _signOut() {}
    void itemClicked(QAbstractButton *button);
    void layoutButtons();
    void placeCentreButton();
    static void setCountLabel(QLabel *label, int *width, qint64 count);

    QPointer<QObject> m_delegate;
    qint64 m_newMessageCount = 0;
    qint64 m_newPendCount = 0;
    qint64 m_individualCount = 0;
    QList<QAbstractButton *> m_buttons;   // tags 1..5
    QWidget *m_messageCountView = nullptr;
    QLabel *m_pendCountLabel = nullptr;
    QLabel *m_individualMessageLabel = nullptr;
    int m_pendWidth = 17;
    int m_individualWidth = 17;
    QAbstractButton *m_selectedButton = nullptr;
    QPointer<QWidget> m_centreHost;
    bool m_placing = false;
};
