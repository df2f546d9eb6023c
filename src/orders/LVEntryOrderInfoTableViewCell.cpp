/*
 * Provides three pieces of the order-entry table. A row cell shows a title with an optional red
 * star, a state text, a right-aligned value and an arrow, all filled from a config map. A cell of
 * three payment-state buttons shows one as chosen and reports its tag through clickButton. A grey
 * header shows one text. Each piece makes its labels once in its constructor and places them by
 * fixed offsets from its current size.
 */
#include "orders/LVEntryOrderInfoTableViewCell.h"

#include "platform/fonts.h"
#include "platform/viewcontroller.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr char32_t kArrowGlyph = 0xE90D;
const QColor kChosen = QColor::fromRgbF(0.318f, 0.78f, 0.851f);
const QColor kOtherText = QColor::fromRgbF(0.549f, 0.549f, 0.549f);

void colour(QLabel *label, const QColor &c)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, c);
    label->setPalette(palette);
}

// A colour that is missing or not a QColor converts to an invalid colour, so the fallback is used.
QColor colourOf(const QVariant &value, const QColor &fallback)
{
    const QColor c = value.value<QColor>();
    return c.isValid() ? c : fallback;
}

} // namespace

// --- LVEntryOrderInfoTableViewCell ---------------------------------------------------------------------------------

LVEntryOrderInfoTableViewCell::LVEntryOrderInfoTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("EditCell"), parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_markLabel = new QLabel(QStringLiteral("*"), content);
    m_markLabel->setTextFormat(Qt::PlainText);
    m_markLabel->setFont(Fonts::system(14));
    colour(m_markLabel, QColor(255, 24, 24));
    m_titleLabel = new QLabel(content);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::system(14));
    m_stateLabel = new QLabel(content);
    m_stateLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->setFont(Fonts::system(12));
    m_valueLabel = new QLabel(content);
    m_valueLabel->setTextFormat(Qt::PlainText);
    m_valueLabel->setFont(Fonts::system(14));
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_arrowLabel = new QLabel(Fonts::glyph(kArrowGlyph), content);
    m_arrowLabel->setTextFormat(Qt::PlainText);
    m_arrowLabel->setFont(Fonts::icon(15));
    m_arrowLabel->setAlignment(Qt::AlignCenter);
    colour(m_arrowLabel, QColor::fromRgbF(0.733f, 0.733f, 0.733f));
}

void LVEntryOrderInfoTableViewCell::setConfigDic(const QVariantMap &config)
{
    // An empty map leaves the cell as it was, keeping the previous config and texts.
    if (config.isEmpty())
        return;
    m_configDic = config;
    // The star shows unless "Mark" is true; an absent Mark reads as false, so the star shows by
    // default.
    m_markLabel->setVisible(!config.value(QStringLiteral("Mark")).toBool());
    const QString title = config.value(QStringLiteral("Title")).toString();
    // An empty or absent Title shows "加载错误" instead, and each text colour falls back to black.
    m_titleLabel->setText(title.isEmpty() ? QStringLiteral("加载错误") : title);
    colour(m_titleLabel, colourOf(config.value(QStringLiteral("TitleColor")), Qt::black));
    m_stateLabel->setText(config.value(QStringLiteral("State")).toString());
    colour(m_stateLabel, colourOf(config.value(QStringLiteral("StateColor")), Qt::black));
    m_valueLabel->setText(config.value(QStringLiteral("Value")).toString());
    colour(m_valueLabel, colourOf(config.value(QStringLiteral("ValueColor")), Qt::black));
    setAccessibleName(m_titleLabel->text());
}

void LVEntryOrderInfoTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // The star sits at 8, the title at 18–98 and the state at 98–138. The value runs from 138 to
    // 34 short of the right edge and the arrow sits 30 from that edge. At width 375 the value is
    // 203 wide; qMax keeps it from going negative on narrow cells.
    m_markLabel->setGeometry(8, 0, 8, h);
    m_titleLabel->setGeometry(18, 0, 80, h);
    m_stateLabel->setGeometry(98, 0, 40, h);
    m_valueLabel->setGeometry(138, 0, qMax(0, w - 138 - 34), h);
    m_arrowLabel->setGeometry(w - 30, 0, 16, h);
}

// --- LVEntryStateTableViewCell -------------------------------------------------------------------------------------

LVEntryStateTableViewCell::LVEntryStateTableViewCell(QWidget *parent)
    : TableViewCell(Style::Default, QStringLiteral("StateCell"), parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_labelText = {QStringLiteral("未付款"), QStringLiteral("已付定金"), QStringLiteral("已付全款")};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(contentView());
        button->setFlat(true);
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleName(m_labelText.at(i));
        // The buttons carry tags firstTag, firstTag+1 and firstTag+2 in the order of the three
        // texts, and selection and styling go by that tag.
        ViewTags::setTag(button, firstTag + i);
        button->setAttribute(Qt::WA_StyledBackground);
        auto *label = new QLabel(m_labelText.at(i), button);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        // The label covers the whole button, and being transparent for the mouse lets a press
        // reach the button beneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setFont(Fonts::system(14));
        m_buttons.append(button);
        m_labels.append(label);
        QPointer<QPushButton> guard(button);
        connect(button, &QPushButton::clicked, this, [this, guard] {
            if (guard)
                selected(guard);
        });
    }
    // The buttons start styled from tag 0 without calling clickButton.
    restyle(0);
}

QList<QPushButton *> LVEntryStateTableViewCell::buttonArray() const
{
    QList<QPushButton *> list;
    for (const auto &b : m_buttons)
        list.append(b);
    return list;
}

QList<QLabel *> LVEntryStateTableViewCell::labelArray() const
{
    QList<QLabel *> list;
    for (const auto &l : m_labels)
        list.append(l);
    return list;
}

void LVEntryStateTableViewCell::setDefaultType(unsigned tag)
{
    m_defaultType = tag;
    // A tag outside the three buttons is stored but selects nothing. The unsigned compare also
    // rules out negative values. A valid tag is selected as if tapped, so clickButton fires too.
    if (tag >= unsigned(firstTag) && tag < unsigned(firstTag) + 3)
        selected(m_buttons.at(int(tag) - firstTag));
}

void LVEntryStateTableViewCell::selected(QPushButton *button)
{
    if (!button)
        return;
    const int tag = ViewTags::tag(button);
    restyle(tag);
    // clickButton receives the button's tag, not its index.
    if (clickButton)
        clickButton(tag);
}

void LVEntryStateTableViewCell::restyle(int tag)
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton *button = m_buttons.at(i);
        QLabel *label = m_labels.at(i);
        // The button whose tag equals the one given is drawn with the chosen fill and white text
        // after the check glyph; the others are white with grey text.
        const bool chosen = ViewTags::tag(button) == tag;
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:3px;background:%1;}")
                                  .arg(chosen ? kChosen.name() : QStringLiteral("white")));
        if (chosen) {
            label->setTextFormat(Qt::RichText);
            const QFont glyphFont = Fonts::icon(14);
            // The glyph gets the icon font through inline CSS inside the rich-text label, and the
            // state text is HTML-escaped.
            label->setText(QStringLiteral("<span style=\"font-family:'%1';font-size:%2;color:white\">%3</span>"
                                          "<span style=\"color:white\"> %4</span>")
                               .arg(glyphFont.family(), Fonts::cssSize(glyphFont), Fonts::glyph(checkGlyph),
                                    m_labelText.value(i).toHtmlEscaped()));
        } else {
            label->setTextFormat(Qt::RichText);
            label->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                               .arg(kOtherText.name(), m_labelText.value(i).toHtmlEscaped()));
        }
    }
}

void LVEntryStateTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int gap = 10;
    // Three buttons and four 10-pixel gaps share the width. At 375 each button is (375-40)/3 = 111
    // wide, starting at 10, 131 and 252, and each is inset 8 above and below.
    const int bw = (w - 4 * gap) / 3;
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons.at(i)->setGeometry(gap + i * (bw + gap), 8, bw, h - 16);
        // Each label is a child of its button, so the button's own rect makes the label fill it.
        m_labels.at(i)->setGeometry(m_buttons.at(i)->rect());
    }
}

// --- LVEntryHeaderView ---------------------------------------------------------------------------------------------

LVEntryHeaderView::LVEntryHeaderView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.933f, 0.933f, 0.933f));
    setPalette(palette);
    m_stateLabel = new QLabel(this);
    m_stateLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->setFont(Fonts::system(13));
    colour(m_stateLabel, QColor::fromRgbF(0.4f, 0.4f, 0.4f));
}

void LVEntryHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The text is inset 15 on each side, and qMax keeps its width from going negative.
    m_stateLabel->setGeometry(15, 0, qMax(0, width() - 30), height());
}
