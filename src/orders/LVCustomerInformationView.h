#pragma once

#include <QWidget>

class Button;
class QLabel;
class TKRoundImageView;

// The customer of an order: avatar, name and order number (a touch there shows the customer's details) and a phone
// button.
class LVCustomerInformationView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 96;
    explicit LVCustomerInformationView(QWidget *parent = nullptr);

    TKRoundImageView *iconImageView() const { return m_icon; }
    QLabel *userNameLabel() const { return m_name; }
    QLabel *orderSerialNumber() const { return m_number; }
    Button *phoneButton() const { return m_phone; }
    Button *customerInfomationButton() const { return m_info; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutParts();
    TKRoundImageView *m_icon = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_number = nullptr;
    Button *m_phone = nullptr;
    Button *m_info = nullptr;
};
