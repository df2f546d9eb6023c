#include "orders/LVCustomerInformationPopView.h"

#include "frame/LVGlobalHelper.h"
#include "orders/LVOrderBoxStyle.h"
#include "platform/keylayers.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/readerpress.h"
#include "platform/scrollview.h"
#include "platform/viewtransform.h"
#include "platform/window.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kCardWidth = 300;
constexpr int kRowHeight = 44;
constexpr int kAddressHeight = 70;
constexpr int kCardPadding = 12;
// Above a row's text, and the least room under it.
constexpr int kTextTop = 12;
constexpr int kTextFoot = 10;
constexpr int kValueX = 48;
constexpr int kValueRight = 16;
// The card keeps this far from the window's top and foot, and at least kSideMargin from its sides.
constexpr int kWindowMargin = 20;
constexpr int kSideMargin = 10;

// The card's rows with the lines between them, which move with the rows when they scroll.
class CustomerRows : public QWidget
{
public:
    using QWidget::QWidget;
    QList<int> separators;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(LVOrderBoxStyle::separator);
        for (int y : std::as_const(separators))
            p.drawLine(kValueX, y, width() - kValueRight, y);
    }
};

} // namespace

LVCustomerInformationPopView::LVCustomerInformationPopView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LVCustomerInformationPopView"));
    setAccessibleName(QStringLiteral("关闭客户资料"));
    // A tap anywhere closes the card; a screen reader's press does the same.
    Accessibility::addPressAction(this, {[this](QPointF) { _close(); }});
    m_base = new QWidget(this);
    m_base->setObjectName(QStringLiteral("baseView"));
    m_rows = new CustomerRows(m_base);
    m_rows->setObjectName(QStringLiteral("customerRows"));
    static const char32_t glyphs[] = {0xE94F, 0xE9AA, 0xE900, 0xE9AC};
    static const char *const iconNames[] = {"name", "phone", "location", "address"};
    static const char *const valueNames[] = {"nameLabel", "phoneNumLabel", "locationLabel", "addressLabel"};
    for (int i = 0; i < 4; ++i) {
        QLabel *icon = Labels::glyph(m_rows, glyphs[i], 16, LVOrderBoxStyle::brand);
        icon->setObjectName(QLatin1String(iconNames[i]));
        icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        QLabel *value = Labels::make(m_rows, QString(), Fonts::system(14), LVOrderBoxStyle::text);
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
    // Rich text would take the presses on it for its links; a press on the address is a touch on the card.
    addressLabel()->setTextInteractionFlags(Qt::NoTextInteraction);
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
    // It holds the keys as it holds the mouse: none reaches the page under it, and Escape closes it.
    KeyLayers::Keys keys;
    keys.cancel = [this] { _close(); };
    KeyLayers::holdWhileShown(this, std::move(keys));
    ViewTransform *fade = ViewTransform::of(this);
    fade->setOpacity(0);
    // The texts are set after the card was made: its rows take their heights from them now.
    layoutCard();
    QWidget::show();
    raise();
    Animations::animate(fade, "opacity", 1.0, FadeMs);
}

void LVCustomerInformationPopView::resizeEvent(QResizeEvent *)
{
    layoutCard();
}

void LVCustomerInformationPopView::layoutCard()
{
    const int cardWidth = qMin(kCardWidth, width() - 2 * kSideMargin);
    const int valueWidth = cardWidth - kValueX - kValueRight;
    auto *rows = static_cast<CustomerRows *>(m_rows);
    rows->separators.clear();
    int y = 0;
    for (int i = 0; i < 4; ++i) {
        // A row keeps its usual height, and grows to whatever its text needs at its width.
        const int needed = m_values[i]->heightForWidth(valueWidth);
        const int h = qMax(i < 3 ? kRowHeight : kAddressHeight, kTextTop + needed + kTextFoot);
        if (i > 0)
            rows->separators.append(y);
        m_icons[i]->setGeometry(12, y + kTextTop, 28, 24);
        m_values[i]->setGeometry(kValueX, y + kTextTop, valueWidth, h - kTextTop);
        y += h;
    }
    const int room = height() - 2 * kWindowMargin - 2 * kCardPadding;
    const int shown = ScrollView::showWhole(m_rows, m_base, QPoint(0, kCardPadding), cardWidth, y, room,
                                            QStringLiteral("customerRowsScroller"))->height();
    const int cardHeight = kCardPadding * 2 + shown;
    m_base->setGeometry((width() - cardWidth) / 2, (height() - cardHeight) / 2, cardWidth, cardHeight);
    rows->update();
    update();
}

void LVCustomerInformationPopView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 0, 102));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(m_base->geometry()), 6, 6);
}

void LVCustomerInformationPopView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void LVCustomerInformationPopView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A drag that scrolled the rows ends with a release away from the card: it is no tap.
    if (!rect().contains(event->position().toPoint()))
        return;
    _close();
}

void LVCustomerInformationPopView::_close()
{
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
