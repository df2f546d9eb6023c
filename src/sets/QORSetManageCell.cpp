/*
 * Shows one of the photographer's sets as a list row. setModel stores the model, starts the cover
 * load, fills the name, the rich-text category line and the price, and then lays the row out
 * again. layoutSubviews works out every position from the content view's size, so the cover's
 * width follows the row's height at a ratio of four to three and the text column takes the rest.
 */
#include "sets/QORSetManageCell.h"

#include "frame/LVViewController.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "sets/LVSetTexts.h"

#include <QLabel>

QORSetManageCell::QORSetManageCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    // The content view is painted the list's grey, so the ten points left below the card show as
    // the gap between rows.
    contentView()->setAutoFillBackground(true);
    QPalette palette = contentView()->palette();
    palette.setColor(QPalette::Window, LVColors::screenBackground);
    contentView()->setPalette(palette);

    // The row is a white card on the list's grey, with a strip of grey between rows.
    m_card = new QWidget(contentView());
    fillBackground(m_card, Qt::white);

    m_headerImageView = new ImageView(m_card);
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerImageView->setCornerRadius(3);

    m_title = new QLabel(m_card);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Fonts::system(16));
    m_title->setStyleSheet(QStringLiteral("color:rgb(21,21,21);"));

    m_type = new QLabel(m_card);
    m_type->setTextFormat(Qt::RichText);
    // Rich text would take the finger for its links; the row's swipes and taps must reach the table.
    m_type->setTextInteractionFlags(Qt::NoTextInteraction);
    m_type->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_price = new QLabel(m_card);
    m_price->setTextFormat(Qt::PlainText);
    m_price->setFont(Fonts::system(17));
    m_price->setStyleSheet(QStringLiteral("color:rgb(246,98,72);"));
}

void QORSetManageCell::setModel(const LVSetModel &model)
{
    m_model = model;
    // The stored cover URL goes through the list-cover helper before it is loaded.
    ImageLoader::shared().setImage(m_headerImageView, _coverImageUrlString());
    m_title->setText(model.name());
    m_type->setText(_typeString());
    // The list holds the photographer's own sets only.
    m_price->setText(LVSetTexts::priceText(true, model.is_hide_price(), model.shownPrice()));
    setAccessibleName(model.name());
    layoutSubviews();
}

QString QORSetManageCell::_coverImageUrlString() const
{
    return LVSetTexts::listCoverUrl(m_model.cover_url());
}

QString QORSetManageCell::_typeString() const
{
    // The glyph carries a wide letter spacing, so the name keeps its distance from it.
    const QString glyph = QStringLiteral("<span style=\"font-family:'%1'; font-size:12px; color:rgb(246,98,72); "
                                         "letter-spacing:5px;\">%2</span>")
                              .arg(Fonts::icon(12).family(), Fonts::glyph(typeGlyph));
    // The name is escaped because the line is rich text; a series name containing markup would
    // otherwise be rendered as HTML.
    const QString name = m_model.series_name().toHtmlEscaped();
    return glyph
        + QStringLiteral("<span style=\"font-family:'%1'; font-size:12px; color:rgb(170,170,170);\">%2</span>")
              .arg(Fonts::system(12).family(), name);
}

void QORSetManageCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    // For a 375 by 125 content view: the card is 375 by 115, the cover is 95 high and 126 wide (95
    // * 4 / 3 in integers), the text starts at x 148 and is 217 wide, and the price sits at y 79.
    // qMax keeps each size at zero when the row is smaller than its margins.
    m_card->setGeometry(0, 0, w, qMax(0, h - 10));
    const int coverHeight = qMax(0, m_card->height() - 20);
    const int coverWidth = coverHeight * 4 / 3;
    m_headerImageView->setGeometry(10, 10, coverWidth, coverHeight);
    const int x = 10 + coverWidth + 12;
    const int textWidth = qMax(0, w - x - 10);
    m_title->setGeometry(x, 12, textWidth, 24);
    m_type->setGeometry(x, 42, textWidth, 20);
    m_price->setGeometry(x, m_card->height() - 36, textWidth, 24);
}
