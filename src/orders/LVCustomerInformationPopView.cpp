#include "orders/LVCustomerInformationPopView.h"

#include "frame/LVGlobalHelper.h"
#include "orders/LVOrderBoxStyle.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/viewtransform.h"
#include "platform/window.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kCardWidth = 300;
constexpr int kRowHeight = 44;
constexpr int kAddressHeight = 70;
constexpr int kCardPadding = 12;

} // namespace

LVCustomerInformationPopView::LVCustomerInformationPopView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LVCustomerInformationPopView"));
    setAccessibleName(QStringLiteral("关闭客户资料"));
    m_base = new QWidget(this);
    m_base->setObjectName(QStringLiteral("baseView"));
    static const char32_t glyphs[] = {0xE94F, 0xE9AA, 0xE900, 0xE9AC};
    static const char *const iconNames[] = {"name", "phone", "location", "address"};
    static const char *const valueNames[] = {"nameLabel", "phoneNumLabel", "locationLabel", "addressLabel"};
    for (int i = 0; i < 4; ++i) {
        QLabel *icon = Labels::glyph(m_base, glyphs[i], 16, LVOrderBoxStyle::brand);
        icon->setObjectName(QLatin1String(iconNames[i]));
        icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QLabel *value = Labels::make(m_base, QString(), Fonts::system(14), LVOrderBoxStyle::text);
        value->setObjectName(QLatin1String(valueNames[i]));
        value->setWordWrap(true);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_icons.append(icon);
        m_values.append(value);
    }
    if (AppWindow *window = AppWindow::keyWindow())
        resize(window->size());
    else
        resize(Screen::size());
}

void LVCustomerInformationPopView::setAddress(const QString &address)
{
    // Rich text carries the line spacing; the address itself is shown as plain text.
    addressLabel()->setTextFormat(Qt::RichText);
    addressLabel()->setText(QStringLiteral("<div style=\"line-height: 3.5pt; -qt-line-height-type: line-distance;\">%1</div>")
                                .arg(address.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
}

void LVCustomerInformationPopView::show()
{
    AppWindow *window = AppWindow::keyWindow();
    if (window) {
        resize(window->size());
        window->addOverlay(this);
    }
    // The customer's details are the order page's: they go with that page, whatever takes it away. A tap closes
    // them and they have no control of their own, so they leave the page under them to a screen reader, which could
    // not close them otherwise.
    LVGlobalHelper::keepWithScreen(this);
    ViewTransform *fade = ViewTransform::of(this);
    fade->setOpacity(0);
    QWidget::show();
    raise();
    Animations::animate(fade, "opacity", 1.0, FadeMs);
}

void LVCustomerInformationPopView::resizeEvent(QResizeEvent *)
{
    const int cardHeight = kCardPadding * 2 + 3 * kRowHeight + kAddressHeight;
    m_base->setGeometry((width() - kCardWidth) / 2, (height() - cardHeight) / 2, kCardWidth, cardHeight);
    int y = kCardPadding;
    for (int i = 0; i < 4; ++i) {
        const int h = i < 3 ? kRowHeight : kAddressHeight;
        m_icons[i]->setGeometry(12, y + 12, 28, 24);
        m_values[i]->setGeometry(48, y + 12, kCardWidth - 48 - 16, h - 12);
        y += h;
    }
}

void LVCustomerInformationPopView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 0, 102));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(m_base->geometry()), 6, 6);
    p.setPen(LVOrderBoxStyle::separator);
    for (int i = 1; i < 4; ++i) {
        const int y = m_base->y() + kCardPadding + i * kRowHeight;
        p.drawLine(m_base->x() + 48, y, m_base->geometry().right() - 16, y);
    }
}

void LVCustomerInformationPopView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void LVCustomerInformationPopView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_closing)
        return;
    m_closing = true;
    QPointer<LVCustomerInformationPopView> self(this);
    // While the card goes away the window takes no taps: a second tap lands on nothing underneath.
    ScreenChanges::holdDuring(Animations::animate(ViewTransform::of(this), "opacity", 0.0, FadeMs, [self] {
        if (self) {
            // Hidden at once, so that the page under it takes the next press.
            self->hide();
            self->deleteLater();
        }
    }));
}
