#pragma once

#include "platform/tableview.h"

#include <QPointer>

class QLabel;

// A row of the order edit screen: the row's glyph, its title, the value and the arrow that says the row opens an
// editor.
class LVOrderEditTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr char32_t arrowGlyph = 0xE90D;

    explicit LVOrderEditTableViewCell(QWidget *parent = nullptr);

    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *itemLabel() const { return m_itemLabel; }
    QLabel *informationLabel() const { return m_informationLabel; }
    QLabel *arrowLabel() const { return m_arrowLabel; }
    // The value's colour: dark as the order has it, grey once changed on the screen.
    void setInformationColor(const QColor &color);

protected:
    void layoutSubviews() override;

private:
    QPointer<QLabel> m_iconLabel;
    QPointer<QLabel> m_itemLabel;
    QPointer<QLabel> m_informationLabel;
    QPointer<QLabel> m_arrowLabel;
};
