/*
 * Fills a home-page set row from the set's JSON. The cover is loaded by URL and the name is shown
 * as given; the price and the summary line come from the two static helpers, which other code can
 * also call on a set object. setDataDict stores the object, rewrites every label and lays out
 * again. layoutSubviews keeps a 70-point strip under the cover for the text lines.
 */
#include "sets/QORHomePageSetCell.h"

#include "frame/LVGlobalHelper.h"
#include "frame/LVViewController.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/money.h"
#include "platform/numbers.h"
#include "sets/LVSetTexts.h"

#include <QLabel>

#include <cmath>

namespace {

// An integer as the dictionary holds it: a number or numeric text; 0 for anything else, also for a number that no
// 64-bit integer holds (1e300, "nan"), which the conversion would make garbage of.
qint64 integer(const QJsonValue &value)
{
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        // Numeric text is trimmed first, so " 12 " reads as 12. Text that does not parse returns 0
        // before the range check.
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return 0;
    } else {
        // Booleans, arrays, objects, null and undefined all give 0.
        return 0;
    }
    return integerOrZero(number);
}

// The owner id may come as text or as a number. A number 42 becomes "42", and anything else, null
// included, becomes an empty string.
QString idText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    return value.isDouble() ? QString::number(integer(value)) : QString();
}

} // namespace

QORHomePageSetCell::QORHomePageSetCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    // All labels sit on one card that fills the content view. They use plain text, so a name
    // containing markup shows literally.
    m_card = new QWidget(contentView());
    m_postImageView = new ImageView(m_card);
    m_postImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_titleLabel = new QLabel(m_card);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::system(16));
    m_titleLabel->setStyleSheet(QStringLiteral("color:rgb(21,21,21);"));
    m_priceLabel = new QLabel(m_card);
    m_priceLabel->setTextFormat(Qt::PlainText);
    m_priceLabel->setFont(Fonts::system(16));
    m_priceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_captureCountLabel = new QLabel(m_card);
    m_captureCountLabel->setTextFormat(Qt::PlainText);
    m_captureCountLabel->setFont(Fonts::system(12));
    m_captureCountLabel->setStyleSheet(QStringLiteral("color:rgb(150,150,150);"));
    _customWidget();
}

void QORHomePageSetCell::_customWidget()
{
    // The price takes the brand colour, while the other labels use fixed greys.
    m_priceLabel->setStyleSheet(QStringLiteral("color:%1;").arg(LVColors::brand.name()));
}

void QORHomePageSetCell::setDataDict(const QJsonObject &dataDict)
{
    m_dataDict = dataDict;
    _reloadData();
}

QString QORHomePageSetCell::priceText(const QJsonObject &set)
{
    // Ownership is passed so the price text can differ for the page owner. is_hide_price goes
    // through the same lenient conversion, so "1" and 1 count alike.
    const bool owner = LVSetTexts::viewerOwns(idText(set.value(QStringLiteral("uid"))));
    return LVSetTexts::priceText(owner, integer(set.value(QStringLiteral("is_hide_price"))),
                                 Money::shownFromJson(set.value(QStringLiteral("price"))));
}

QString QORHomePageSetCell::summaryText(const QJsonObject &set)
{
    const QString category =
        set.value(QStringLiteral("categorys")).toObject().value(QStringLiteral("name")).toString();
    // The leading space in the photo part puts two spaces after the first bar.
    const QString photos = QStringLiteral(" %1张底片").arg(displayCountText(set.value(QStringLiteral("photo_num"))));
    const QString duration = LVSetTexts::captureTimeText(integer(set.value(QStringLiteral("work_time"))));
    return QStringLiteral("%1 | %2 | %3").arg(category, photos, duration);
}

void QORHomePageSetCell::_reloadData()
{
    ImageLoader::shared().setImage(m_postImageView, m_dataDict.value(QStringLiteral("cover_url")).toString());
    m_titleLabel->setText(m_dataDict.value(QStringLiteral("name")).toString());
    m_priceLabel->setText(priceText(m_dataDict));
    m_captureCountLabel->setText(summaryText(m_dataDict));
    setAccessibleName(m_titleLabel->text());
    layoutSubviews();
}

void QORHomePageSetCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_card->setGeometry(0, 0, w, h);
    // The cover spans the row, with the name, price and summary under it.
    const int coverHeight = qMax(0, h - 70);
    m_postImageView->setGeometry(10, 10, qMax(0, w - 20), coverHeight);
    // The name's width, w - 130, ends 10 points before the 110-wide price box.
    m_titleLabel->setGeometry(10, coverHeight + 16, qMax(0, w - 130), 22);
    m_priceLabel->setGeometry(w - 120, coverHeight + 16, 110, 22);
    m_captureCountLabel->setGeometry(10, coverHeight + 42, qMax(0, w - 20), 18);
}
