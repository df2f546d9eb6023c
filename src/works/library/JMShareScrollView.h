#pragma once

#include "platform/scrollview.h"

#include <QColor>
#include <QVariantList>

class QPushButton;
class JMShareScrollView;

class JMShareScrollViewDelegate
{
public:
    virtual ~JMShareScrollViewDelegate() = default;
    virtual void shareScrollViewButtonAction(JMShareScrollView *row, const QString &title)
    {
        Q_UNUSED(row);
        Q_UNUSED(title);
    }
};

// One horizontally scrolling row of icon-and-title items. Items are dictionaries {"image", "highlightedImage",
// "title"}; a tapped item is reported by its title. An "Action_statistics" item can carry a small red dot.
class JMShareScrollView : public ScrollView
{
    Q_OBJECT
public:
    static constexpr int statisticsPointSide = 10;
    static inline const QColor statisticsPointColor{246, 98, 72};

    // A frame without height takes the height of one row.
    explicit JMShareScrollView(const QRect &frame, QWidget *parent = nullptr);

    static float getShareScrollViewHeight();

    JMShareScrollViewDelegate *myDelegate() const { return m_myDelegate; }
    float originX = 15;
    float originY = 15;
    float icoWidth = 57;
    float icoAndTitleSpace = 10;
    float titleSize = 10;
    QColor titleColor{52, 52, 50};
    float lastlySpace = 15;
    float horizontalSpace = 15;
    bool showStatisticsPoint = false;

    // Replaces the row's items.
    void setShareAry(const QVariantList &items, JMShareScrollViewDelegate *delegate);

    // The items as built, for their owner: the buttons in order, and the red dot of a button (null without one).
    QList<QPushButton *> itemButtons() const;
    static QWidget *statisticsPoint(QPushButton *button);

private:
    QWidget *ittemShareViewWithFrame(const QRectF &frame, const QVariantMap &item);
    void buttonAction(QPushButton *button);

    JMShareScrollViewDelegate *m_myDelegate = nullptr;
};
