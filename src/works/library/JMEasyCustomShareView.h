#pragma once

#include "works/library/JMShareScrollView.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class JMEasyCustomShareView;

class JMEasyCustomShareViewDelegate
{
public:
    virtual ~JMEasyCustomShareViewDelegate() = default;
    virtual void easyCustomShareViewButtonAction(JMEasyCustomShareView *sheet, const QString &title)
    {
        Q_UNUSED(sheet);
        Q_UNUSED(title);
    }
};

// A bottom sheet of icon-and-title items in one or two horizontally scrolling rows, with an optional header and
// footer and a "取消" button, over a dimmed background. A tapped item goes to the delegate by its title and the
// sheet stays open: the delegate decides. "取消" and a tap on the dimmed area close it without telling anyone.
class JMEasyCustomShareView : public QWidget, public JMShareScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 300;
    static constexpr int cancelButtonHeight = 50;
    static inline const QColor lineColor{208, 208, 208};

    explicit JMEasyCustomShareView(const QRect &frame, QWidget *parent = nullptr);

    JMEasyCustomShareViewDelegate *delegate() const { return m_delegate; }
    QWidget *backView() const { return m_backView; }
    QWidget *headerView() const { return m_headerView; }
    void setHeaderView(QWidget *headerView);
    QWidget *boderView() const { return m_boderView; }
    QLabel *middleLineLabel();
    qint64 firstCount() const { return m_firstCount; }
    QWidget *footerView() const { return m_footerView; }
    void setFooterView(QWidget *footerView);
    QPushButton *cancleButton() const { return m_cancleButton; }
    bool showsHorizontalScrollIndicator = false;
    bool showStatisticsPoint = false;

    // The rows' height for the items with n in the first row (0 = all in one row); stores n.
    float getBoderViewHeight(const QVariantList &items, qint64 firstCount);
    // Builds the rows inside boderView.
    void setShareAry(const QVariantList &items, JMEasyCustomShareViewDelegate *delegate);
    // Covers the view and fades in.
    void showInView(QWidget *view);
    // Fades out and takes the sheet away.
    void hide();

    QList<JMShareScrollView *> rows() const { return m_rows; }
    // The item button of a title, null when there is none.
    QPushButton *itemButton(const QString &title) const;
    QWidget *dimView() const { return m_dimView; }

    void shareScrollViewButtonAction(JMShareScrollView *row, const QString &title) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void tappedCancel();
    void layoutStack();

    JMEasyCustomShareViewDelegate *m_delegate = nullptr;
    QWidget *m_dimView = nullptr;
    QWidget *m_backView = nullptr;
    QPointer<QWidget> m_headerView;
    QWidget *m_boderView = nullptr;
    QLabel *m_middleLineLabel = nullptr;
    qint64 m_firstCount = 0;
    QPointer<QWidget> m_footerView;
    QPushButton *m_cancleButton = nullptr;
    QList<JMShareScrollView *> m_rows;
    bool m_leaving = false;
};
