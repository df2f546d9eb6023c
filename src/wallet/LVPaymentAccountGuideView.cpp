#include "wallet/LVPaymentAccountGuideView.h"

#include "platform/keylayers.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/readerpress.h"
#include "platform/viewtransform.h"
#include "platform/window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

LVPaymentAccountGuideView::LVPaymentAccountGuideView()
{
    setAccessibleName(QStringLiteral("知道了"));
    resize(Screen::size());
    // A tap anywhere closes the guide; a screen reader's press does the same.
    Accessibility::addPressAction(this, {[this](QPointF) { tapGestureAction(); }});
}

double LVPaymentAccountGuideView::alpha() const
{
    const ViewTransform *transform = ViewTransform::existing(this);
    return transform ? transform->opacity() : 1.0;
}

void LVPaymentAccountGuideView::showInView(QWidget *view)
{
    if (!view)
        return;
    if (auto *window = qobject_cast<AppWindow *>(view))
        window->addOverlay(this);
    else
        setParent(view);
    setGeometry(view->rect());
    ViewTransform *transform = ViewTransform::of(this);
    transform->setOpacity(0);
    show();
    raise();
    // A key ends it as a tap does, and no key reaches the screen under it meanwhile.
    KeyLayers::Keys keys;
    keys.confirm = [this] { dismiss(); };
    keys.cancel = keys.confirm;
    KeyLayers::holdWhileShown(this, std::move(keys));
    Animations::animate(transform, "opacity", 1.0, 300);
}

void LVPaymentAccountGuideView::dismiss()
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    KeyLayers::release(this);   // the keys go back to the page as the guide fades
    QPointer<LVPaymentAccountGuideView> self(this);
    // While the guide goes away the window takes no taps: a second tap lands on nothing underneath.
    ScreenChanges::holdDuring(Animations::animate(ViewTransform::of(this), "opacity", 0.0, 300, [self] {
        if (self)
            self->deleteLater();
    }));
}

void LVPaymentAccountGuideView::tapGestureAction()
{
    dismiss();
}

void LVPaymentAccountGuideView::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()))
        tapGestureAction();
}

void LVPaymentAccountGuideView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 0, 166));
    // A card with the explanation, pointing up at the rows of the page.
    const QRectF card(30, 150, width() - 60, 190);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 8, 8);
    QPolygonF arrow;
    arrow << QPointF(width() / 2.0 - 10, card.top()) << QPointF(width() / 2.0, card.top() - 12)
          << QPointF(width() / 2.0 + 10, card.top());
    p.drawPolygon(arrow);
    p.setPen(QColor(246, 98, 72));
    p.setFont(Fonts::bold(17));
    p.drawText(card.adjusted(20, 18, -20, 0), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("设置收款账户"));
    p.setPen(QColor(80, 80, 80));
    p.setFont(Fonts::system(14));
    p.drawText(card.adjusted(20, 56, -20, -60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("提现的金额将转入您设置的收款账户。请选择支付宝或银行卡，并填写本人的真实信息。"));
    const QRectF button(card.center().x() - 60, card.bottom() - 52, 120, 36);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 98, 72));
    p.drawRoundedRect(button, 18, 18);
    p.setPen(Qt::white);
    p.setFont(Fonts::system(15));
    p.drawText(button, Qt::AlignCenter, QStringLiteral("知道了"));
}
