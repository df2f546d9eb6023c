#pragma once

#include "platform/viewcontroller.h"

#include <QPointer>

#include "wallet/LVPaymentAccountGuideView.h"

// "收款方式": the kinds of receiving account the photographer can set, Alipay and bank card, each row opening its form;
// with a one-time guide when the opener asks for it.
class LVPaymentAccountViewController : public ViewController
{
    Q_OBJECT
public:
    explicit LVPaymentAccountViewController(QObject *parent = nullptr);

    bool showGuideView() const { return m_showGuideView; }
    void setShowGuideView(bool show) { m_showGuideView = show; }

    QWidget *setAlipayView() const { return m_setAlipayView; }
    QWidget *setBankPaymentView() const { return m_setBankPaymentView; }
    LVPaymentAccountGuideView *guideView() const { return m_guide; }

    static constexpr char32_t alipayGlyph = 0xE966;
    static constexpr char32_t bankGlyph = 0xE9BD;

protected:
    void viewDidLoad() override;

private:
    void _showGuideView();
    void pushAccountViewController(QWidget *row);

    bool m_showGuideView = false;
    QPointer<QWidget> m_setAlipayView;
    QPointer<QWidget> m_setBankPaymentView;
    QPointer<LVPaymentAccountGuideView> m_guide;
};
