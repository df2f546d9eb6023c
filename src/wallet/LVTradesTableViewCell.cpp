/*
 * Holds two widgets of the trades list: a section header with a date group's name and its offline
 * and online sums, and a row cell for one trade. The cell copies a JSON trade into its labels,
 * then lays them out by hand. A "不可提现" mark shows unless money_state is 1, and tapping the mark
 * toggles a tip bubble. While the bubble shows, a mask over the whole key window turns a tap, a
 * screen-reader press or Escape into closing it. The cell removes that mask through
 * hidePoptipMaskView, called on dismiss, on reuse, on destruction and from the mask's own
 * handlers.
 */
#include "wallet/LVTradesTableViewCell.h"

#include "frame/LVGlobalHelper.h"
#include "platform/keylayers.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/money.h"
#include "platform/readerpress.h"
#include "platform/taprecognizer.h"
#include "platform/tipbubble.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"
#include "wallet/LVWalletRules.h"
#include "wallet/LVWalletWidgets.h"

#include <QPointer>
#include <QMouseEvent>
#include <QPainter>

using namespace LVWalletWidgets;

LVTradesHeaderViewForSection::LVTradesHeaderViewForSection(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    const int width = Screen::width();
    // The header is 62 high: a date row from 0 to 32, a sums row from 33 to 61, and hairlines at
    // 32.5 and 61.5.
    resize(width, 62);
    m_dateLabel = Labels::make(this, QString(), Fonts::system(14), QColor(51, 51, 51));
    m_dateLabel->setGeometry(15, 0, width - 30, 32);
    m_incomeLabel = Labels::make(this, QString(), Fonts::system(13), QColor(102, 102, 102));
    m_incomeLabel->setGeometry(15, 33, width / 2 - 15, 28);
    m_onlineIncomeLabel = Labels::make(this, QString(), Fonts::system(13), QColor(102, 102, 102));
    m_onlineIncomeLabel->setGeometry(width / 2, 33, width / 2 - 15, 28);
}

void LVTradesHeaderViewForSection::setGroup(const QJsonObject &group)
{
    m_dateLabel->setText(LVWalletRules::text(group.value(QStringLiteral("name"))));
    // Whole sums in whole yuan, any cents shown: never rounded down; a sum too large to hold shows no number.
    m_incomeLabel->setText(QStringLiteral("线下收入：")
                           + Money::yuanOf(group.value(QStringLiteral("offline_sum")), QStringLiteral("￥")));
    m_onlineIncomeLabel->setText(QStringLiteral("线上收入：")
                                 + Money::yuanOf(group.value(QStringLiteral("online_sum")), QStringLiteral("￥")));
}

void LVTradesHeaderViewForSection::paintEvent(QPaintEvent *event)
{
    // The base paint runs first, so the background fill lies under the lines.
    QWidget::paintEvent(event);
    QPainter p(this);
    // A light grey at 60% opacity, drawn as half-pixel lines under each row.
    QColor line = QColor::fromRgbF(0.863f, 0.863f, 0.863f, 0.6f);
    p.fillRect(QRectF(0, 32.5, width(), 0.5), line);
    p.fillRect(QRectF(0, 61.5, width(), 0.5), line);
}

LVTradesTableViewCell::LVTradesTableViewCell() : TableViewCell(Style::Default, QStringLiteral("cell"))
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_tradeTypeLabel = Labels::make(content, QString(), Fonts::system(15), QColor(51, 51, 51));
    m_userNameLabel = Labels::make(content, QString(), Fonts::system(13), QColor(102, 102, 102));
    m_dateLabel = Labels::make(content, QString(), Fonts::system(11), QColor(170, 170, 170));
    m_moneyLabel = Labels::make(content, QString(), Fonts::system(17), Qt::black, Qt::AlignRight | Qt::AlignVCenter);
    m_tipLabel = Labels::make(content, QStringLiteral("不可提现"), Fonts::system(11), brand, Qt::AlignCenter);
    m_tipLabel->setAccessibleName(QStringLiteral("不可提现"));
    m_tipLabel->setStyleSheet(QStringLiteral("border:1px solid rgb(246,98,72); border-radius:3px;"));
    m_paymentMode =
        Labels::make(content, QString(), Fonts::system(12), QColor(140, 140, 140), Qt::AlignRight | Qt::AlignVCenter);
    // The recognizer is parented to the mark, so it lives as long as the mark does.
    connect(new TapRecognizer(m_tipLabel), &TapRecognizer::tapped, this, &LVTradesTableViewCell::tempStorage);
}

LVTradesTableViewCell::~LVTradesTableViewCell()
{
    // The mask belongs to the window, not to the cell; without this it would stay over the window
    // after the cell is destroyed.
    hidePoptipMaskView();
}

QString LVTradesTableViewCell::tipText()
{
    return QStringLiteral("客户已付款，但尚未拍摄，暂时不能提现");
}

void LVTradesTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int width = contentView()->width();
    // The kind, then the mark when it shows, then the customer.
    const int kindWidth = m_tradeTypeLabel->fontMetrics().horizontalAdvance(m_tradeTypeLabel->text()) + 2;
    m_tradeTypeLabel->setGeometry(15, 12, kindWidth, 22);
    int x = 15 + kindWidth + 8;
    if (!m_tipLabel->isHidden()) {
        m_tipLabel->setGeometry(x, 15, 52, 17);
        x += 60;
    }
    // The name takes whatever is left before the 145-wide right column; qMax keeps a narrow row
    // from getting a negative width.
    m_userNameLabel->setGeometry(x, 12, qMax(0, width - 145 - x), 22);
    m_dateLabel->setGeometry(15, 44, width - 130, 20);
    m_moneyLabel->setGeometry(width - 145, 10, 130, 26);
    m_paymentMode->setGeometry(width - 145, 44, 130, 20);
}

void LVTradesTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // A reused cell drops its open tip and mask, so neither shows over another trade.
    if (m_popTip)
        m_popTip->hide();
    hidePoptipMaskView();
}

void LVTradesTableViewCell::setDataDict(const QJsonObject &trade)
{
    m_dataDict = trade;
    _reloadData();
}

void LVTradesTableViewCell::_reloadData()
{
    // A missing or unreadable type becomes -1 and reaches tradeKindText as such.
    const qint64 tradeType = LVWalletRules::integer(m_dataDict.value(QStringLiteral("trade_type")), -1);
    const qint64 incomeType = LVWalletRules::integer(m_dataDict.value(QStringLiteral("income_type")), -1);
    m_userNameLabel->setText(
        LVWalletRules::text(m_dataDict.value(QStringLiteral("customer")).toObject().value(QStringLiteral("name"))));
    m_tradeTypeLabel->setText(LVWalletRules::tradeKindText(tradeType, incomeType));
    // An amount too large to hold shows no number rather than a wrong one.
    const std::optional<qint64> amount = Money::shownFromJson(m_dataDict.value(QStringLiteral("amount")));
    m_moneyLabel->setText(amount ? LVWalletRules::tradeAmountText(tradeType, *amount) : QString());
    // Trade type 0 is drawn in the income colour, every other type in black.
    Labels::setTextColour(m_moneyLabel, tradeType == 0 ? income : QColor(Qt::black));

    // The glyph and the time; an unreadable time shows the glyph alone.
    const QString time = LVWalletRules::tradeTimeText(m_dataDict.value(QStringLiteral("createdAt")).toString());
    // Rich text lets the glyph's span use the icon font. The time is HTML-escaped so it shows as
    // plain text, and the accessible name is the time alone.
    m_dateLabel->setTextFormat(Qt::RichText);
    m_dateLabel->setText(QStringLiteral("<span style=\"font-family:'icomoon'\">%1</span> %2")
                             .arg(Fonts::glyph(timeGlyph), time.toHtmlEscaped()));
    m_dateLabel->setAccessibleName(time);

    // Any money_state read as other than 1 shows the mark.
    m_tipLabel->setVisible(LVWalletRules::integer(m_dataDict.value(QStringLiteral("money_state"))) != 1);
    // An is_offline_trade of 1 reads as offline; any other value reads as online.
    m_paymentMode->setText(LVWalletRules::integer(m_dataDict.value(QStringLiteral("is_offline_trade"))) == 1
                               ? QStringLiteral("线下支付")
                               : QStringLiteral("线上支付"));
    // Laid out again because the kind's width and the mark's visibility may have changed.
    layoutSubviews();
}

void LVTradesTableViewCell::tempStorage()
{
    // A second tap on the mark hides both the bubble and the mask.
    if (m_popTip && m_popTip->isVisible()) {
        m_popTip->hide();
        hidePoptipMaskView();
        return;
    }
    // The mask goes up before the bubble; it is not doubled if one already exists.
    showPoptipMaskView();
    // The bubble is built once and reused on later taps.
    if (!m_popTip) {
        m_popTip = new TipBubble(this);
        m_popTip->setFont(Fonts::system(14));
        m_popTip->setTextAlignment(Qt::AlignLeft);
        m_popTip->setTextColor(QColor::fromRgbF(0.129f, 0.129f, 0.129f));
        m_popTip->setBubbleColor(background);
        m_popTip->setEdgeMargin(5);
        m_popTip->setOffset(2);
        m_popTip->setEdgeInsets(QMargins(2, 0, 2, 0));
        m_popTip->setDismissOnTap(true);
        // The mask takes the taps outside the bubble.
        m_popTip->setDismissOnTapOutside(false);
        // A tap on the bubble itself dismisses it, and this takes the mask away with it.
        connect(m_popTip, &TipBubble::dismissed, this, &LVTradesTableViewCell::hidePoptipMaskView);
    }
    m_popTip->showText(tipText(), m_tipLabel, TipBubble::Direction::Right, 150);
}

void LVTradesTableViewCell::showPoptipMaskView()
{
    AppWindow *window = AppWindow::keyWindow();
    // With no key window the bubble still shows, but without a mask.
    if (!window || m_mask)
        return;
    m_mask = new QWidget(window);
    m_mask->setAccessibleName(QStringLiteral("关闭提示"));
    // The tag is how eventFilter tells the mask apart from other widgets.
    ViewTags::setTag(m_mask, maskTag);
    m_mask->installEventFilter(this);
    window->addOverlay(m_mask);
    m_mask->setGeometry(window->rect());
    m_mask->show();
    m_mask->raise();
    // A tap anywhere closes the tip; a screen reader's press of the mask does the same.
    QPointer<LVTradesTableViewCell> self(this);
    Accessibility::addPressAction(m_mask, {[self](QPointF) {
        if (!self)
            return;
        if (self->m_popTip && self->m_popTip->isVisible())
            self->m_popTip->hide();
        self->hidePoptipMaskView();
    }});
    // The tip is the trades screen's: its mask goes with that screen, whatever takes it away. It covers nothing, so
    // the screen under it stays open to a screen reader.
    LVGlobalHelper::keepWithScreen(m_mask);
    // Keys too: Escape closes the tip as a tap does, and none reaches the trades under it.
    KeyLayers::Keys keys;
    keys.cancel = [self] {
        if (!self)
            return;
        if (self->m_popTip && self->m_popTip->isVisible())
            self->m_popTip->hide();
        self->hidePoptipMaskView();
    };
    KeyLayers::holdWhileShown(m_mask, std::move(keys));
}

void LVTradesTableViewCell::hidePoptipMaskView()
{
    // The cell's own mask only: the window may be going away with everything in it.
    if (!m_mask)
        return;
    // m_mask is cleared first, so a call made again during hide sees null and returns. deleteLater
    // is used because this may run inside the mask's own event handling.
    QWidget *mask = m_mask;
    m_mask = nullptr;
    // With its tag zeroed, the filter ignores any events still queued for the dying mask.
    ViewTags::setTag(mask, 0);
    mask->hide();
    mask->deleteLater();
}

bool LVTradesTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // The press is swallowed so nothing under the mask sees it; the release that follows closes
    // the tip.
    if (widget && event->type() == QEvent::MouseButtonPress && ViewTags::tag(widget) == maskTag)
        return true;
    if (widget && event->type() == QEvent::MouseButtonRelease && ViewTags::tag(widget) == maskTag) {
        if (m_popTip && m_popTip->isVisible())
            m_popTip->hide();
        hidePoptipMaskView();
        return true;
    }
    // Every other event passes through unchanged.
    return QObject::eventFilter(watched, event);
}
