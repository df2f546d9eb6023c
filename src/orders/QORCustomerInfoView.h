#pragma once

#include "orders/LVCustomerModel.h"

#include <QWidget>

class ImageView;
class QLabel;
class QPushButton;

// The card at the top of a customer's page: the WeChat avatar large over a darkened copy of itself, the name, and
// rows for the phone (with a call button), the WeChat name, the area ("未填写" when unknown) and the delivery address
// ("未设置" when unknown). Tapping the phone's glyph also offers the call.
class QORCustomerInfoView : public QWidget
{
    Q_OBJECT
public:
    explicit QORCustomerInfoView(QWidget *parent = nullptr);

    ImageView *topBackgroundImageView() const { return m_topBackgroundImageView; }
    ImageView *headerImageView() const { return m_headerImageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *phoneNumberLabel() const { return m_phoneNumberLabel; }
    QLabel *wechatLabel() const { return m_wechatLabel; }
    QLabel *areaLabel() const { return m_areaLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    QLabel *locationLabel() const { return m_locationLabel; }
    QPushButton *phoneNumberBtn() const { return m_phoneNumberBtn; }
    QPushButton *wechatBtn() const { return m_wechatBtn; }
    QPushButton *callPhoneButton() const { return m_callPhoneButton; }

    const LVCustomerModel &model() const { return m_model; }
    void setModel(const LVCustomerModel &model);

    // Asks "确定拨打:<phone>吗?" and dials the phone on "确认".
    void _takePhone();

    // The picture area and each row on a 375-point screen; narrower screens scale both.
    static constexpr int topHeight = 170;
    static constexpr int rowHeight = 42;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutParts();
    qreal scale() const;
    int topAreaHeight() const;
    int rowAreaHeight() const;

    ImageView *m_topBackgroundImageView;
    QWidget *m_topShade;
    QWidget *m_avatarRing;
    ImageView *m_headerImageView;
    QLabel *m_nameLabel;
    QLabel *m_phoneNumberLabel;
    QLabel *m_wechatLabel;
    QLabel *m_areaLabel;
    QLabel *m_addressLabel;
    QLabel *m_locationLabel;
    QPushButton *m_phoneNumberBtn;
    QPushButton *m_wechatBtn;
    QPushButton *m_callPhoneButton;
    LVCustomerModel m_model;
};
