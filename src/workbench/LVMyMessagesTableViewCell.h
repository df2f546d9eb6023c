#pragma once

#include "platform/tableview.h"

#include <QPointer>

class QLabel;

// A row of "我的消息": a coloured glyph, the headline and, at the right, the unread count on a brand-coloured badge.
// The badge is a circle for one character and widens for two and three ("99+").
class LVMyMessagesTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit LVMyMessagesTableViewCell(TableViewCell::Style style = TableViewCell::Style::Default,
                                       const QString &reuseIdentifier = QString(), QWidget *parent = nullptr);

    // The badge's size as the row is laid out for one character: a circle.
    static constexpr int nibBadgeWidth = 18;
    static constexpr int badgeHeight = 18;

    QLabel *headlineLabel() const { return m_headlineLabel; }
    QLabel *symbolLabel() const { return m_symbolLabel; }
    QWidget *numberView() const { return m_numberView; }
    QLabel *numberLabel() const { return m_numberLabel; }
    // The badge's width constraint.
    int numberLabelConstraint() const { return m_numberLabelConstraint; }
    void setNumberLabelConstraint(int width);

protected:
    void layoutSubviews() override;

private:
    QPointer<QLabel> m_headlineLabel;
    QPointer<QLabel> m_symbolLabel;
    QPointer<QWidget> m_numberView;
    QPointer<QLabel> m_numberLabel;
    int m_numberLabelConstraint = nibBadgeWidth;
};
