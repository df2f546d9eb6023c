#pragma once

#include "platform/tableview.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class QLabel;

// A row of the new-order form, drawn from its row dictionary: the mark of a required row ("Mark" 0 shows it), the
// title, a state text and the entered value, each in the dictionary's colour, and the arrow of a row that opens an
// editor.
class LVEntryOrderInfoTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit LVEntryOrderInfoTableViewCell(QWidget *parent = nullptr);

    QVariantMap configDic() const { return m_configDic; }
    // An empty dictionary changes nothing.
    void setConfigDic(const QVariantMap &config);

    QLabel *markLabel() const { return m_markLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *stateLabel() const { return m_stateLabel; }
    QLabel *valueLabel() const { return m_valueLabel; }
    QLabel *arrowLabel() const { return m_arrowLabel; }

protected:
    void layoutSubviews() override;

private:
    QVariantMap m_configDic;
    QPointer<QLabel> m_markLabel;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_stateLabel;
    QPointer<QLabel> m_valueLabel;
    QPointer<QLabel> m_arrowLabel;
};

// The payment state of a new order: three buttons (tags 1100 unpaid, 1101 deposit paid, 1102 paid in full), the
// chosen one filled and ticked.
class LVEntryStateTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int firstTag = 1100;
    static constexpr char32_t checkGlyph = 0xE9BA;

    explicit LVEntryStateTableViewCell(QWidget *parent = nullptr);

    // Shows the button of the tag as chosen and reports it (1100..1102; any other tag changes nothing).
    unsigned defaultType() const { return m_defaultType; }
    void setDefaultType(unsigned tag);
    // Receives the tag of the chosen button.
    std::function<void(int tag)> clickButton;

    QList<QPushButton *> buttonArray() const;
    QList<QLabel *> labelArray() const;
    QStringList labelText() const { return m_labelText; }
    // A button's tap.
    void selected(QPushButton *button);

protected:
    void layoutSubviews() override;

private:
    void restyle(int tag);

    unsigned m_defaultType = 0;
    QList<QPointer<QPushButton>> m_buttons;
    QList<QPointer<QLabel>> m_labels;
    QStringList m_labelText;
};

// A section header of the new-order form: the section's title on a light grey strip.
class LVEntryHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit LVEntryHeaderView(QWidget *parent = nullptr);
    QLabel *stateLabel() const { return m_stateLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QLabel> m_stateLabel;
};
