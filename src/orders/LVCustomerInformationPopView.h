#pragma once

#include <QWidget>

class QLabel;

// The customer's details over the whole window: WeChat name, phone, location and delivery address on a card over a
// dimmed screen. Each row is as tall as its text needs; rows taller than the window scroll inside the card. It fades
// in when shown, and a touch anywhere (not a drag of the rows) fades it out and removes it.
class LVCustomerInformationPopView : public QWidget
{
    Q_OBJECT
public:
    explicit LVCustomerInformationPopView(QWidget *parent = nullptr);

    QWidget *baseView() const { return m_base; }
    QLabel *nameLabel() const { return m_values.value(0); }
    QLabel *phoneNumLabel() const { return m_values.value(1); }
    QLabel *locationLabel() const { return m_values.value(2); }
    QLabel *addressLabel() const { return m_values.value(3); }
    // The address, drawn with 3.5 pt between its lines.
    void setAddress(const QString &address);

    // Covers the key window and fades in.
    void show();

    static constexpr int FadeMs = 250;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Sizes each row to its text at the card's width, and the card to its rows, scrolling them when the window is
    // too short for them all.
    void layoutCard();
    // Fades the card out and closes it, once.
    void _close();

    QWidget *m_base = nullptr;
    QWidget *m_rows = nullptr;
    QList<QLabel *> m_icons;
    QList<QLabel *> m_values;
    bool m_closing = false;
};
