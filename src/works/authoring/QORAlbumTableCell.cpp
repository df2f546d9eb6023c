/*
 * Lays out one row of the cloud-album table: a square cover on the left, sized from the row
 * height, and a one-line "name(count)" title filling the rest. Both are refreshed on each
 * setDataDict call.
 */
#include "works/authoring/QORAlbumTableCell.h"

#include "frame/LVViewController.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "platform/numbers.h"

#include <QJsonValue>
#include <QLabel>

namespace {

// Album fields may arrive as text or numbers; anything else shows as empty. Example: 12 gives "12"
// and 12.5 gives "12.5".
QString textOf(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    return {};
}

} // namespace

QORAlbumTableCell::QORAlbumTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setBackgroundColor(LVColors::screenBackground);
    m_postImageView = new ImageView(contentView());
    m_postImageView->setContentMode(ImageView::ContentMode::AspectFill);
    // The grey fill shows until the cover loads, or stays when there is none.
    fillBackground(m_postImageView, QColor(228, 228, 232));
    m_titleLabel = new QLabel(contentView());
    // Plain text, so names containing markup characters show exactly as typed.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::system(15));
    m_titleLabel->setObjectName(QStringLiteral("albumTitle"));
}

void QORAlbumTableCell::setDataDict(const QJsonObject &dataDict)
{
    m_dataDict = dataDict;
    // A missing cover_url passes an empty address to the loader.
    ImageLoader::shared().setImage(m_postImageView, textOf(dataDict.value(QStringLiteral("cover_url"))));
    m_titleLabel->setText(QStringLiteral("%1(%2)")
                              .arg(textOf(dataDict.value(QStringLiteral("album_name"))))
                              .arg(displayCountText(dataDict.value(QStringLiteral("count")))));
    setAccessibleName(m_titleLabel->text());
}

void QORAlbumTableCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // Clears the previous album's cover so a reused row does not show it while the new one loads.
    m_postImageView->setImage(QImage());
}

void QORAlbumTableCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The cover is the row height minus 10 above and 10 below. Example: a 90-high content view
    // gives a 70×70 cover at (15, 10) and a title starting at x 100.
    const int side = qMax(0, contentView()->height() - 20);
    m_postImageView->setGeometry(15, 10, side, side);
    const int left = 15 + side + 15;
    m_titleLabel->setGeometry(left, 0, qMax(0, contentView()->width() - left - 15), contentView()->height());
}
