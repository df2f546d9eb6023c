/*
 * Builds the rows of a photographer's home-page tables. QORHomePageDataSource maps its JSON array
 * onto either a works table (type 0, every item a row of one section) or a sets table (type 1, one
 * single-row section per item). It hands each row's object, stamped with the owner's uid, to a
 * work or set cell, and keys rows by their "id". A work cell fills its labels and cover from that
 * object through QORHomePageTexts. It lays everything out from the screen width on each
 * layoutSubviews, so setDataDict can be called again on a reused cell.
 */
#include "profile/QORHomePageProCell.h"

#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/numbers.h"
#include "platform/window.h"
#include "profile/QORHomePageTexts.h"
#include "sets/QORHomePageSetCell.h"

#include <QLabel>
#include <cmath>

namespace {

constexpr char32_t kReadGlyph = 0xE972;
// Work and set cells share this identifier, so a dequeued cell may be of either class;
// cellForRowAtIndexPath dispatches on the cell's actual class.
const QString kReuseIdentifier = QStringLiteral("HomePageCell");

// Plain-text format, so titles from the server are never read as markup; black on transparent
// unless the caller restyles the label.
QLabel *plainLabel(QWidget *parent, int points)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::system(points));
    label->setStyleSheet(QStringLiteral("color:black;background:transparent;"));
    return label;
}

} // namespace

QORHomePageProCell::QORHomePageProCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_dateLabel = plainLabel(content, 16);
    m_dateLabel->setAlignment(Qt::AlignCenter);
    // The month label replaces the helper's transparent style with a white background, unlike the
    // day label.
    m_mouthLabel = plainLabel(content, 12);
    m_mouthLabel->setAlignment(Qt::AlignCenter);
    m_mouthLabel->setStyleSheet(QStringLiteral("color:black;background:white;"));
    m_postImageView = new ImageView(content);
    m_postImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_postImageView->setStyleSheet(QStringLiteral("background:rgb(216,216,225);"));
    // The grey is set both as stylesheet and as filled background, and shows wherever no cover
    // image covers the view.
    fillBackground(m_postImageView, QColor(216, 216, 225));
    m_titleLabel = plainLabel(content, 14);
    m_titleLabel->setStyleSheet(QStringLiteral("color:black;background:white;"));
    m_praiseLabel = new QLabel(content);
    m_praiseLabel->setTextFormat(Qt::RichText);
    m_praiseLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_praiseLabel->setStyleSheet(QStringLiteral("background:transparent;"));
    // Four one-pixel borders for the card; layoutSubviews places them by index 0 to 3 as left,
    // right, top and bottom.
    for (int i = 0; i < 4; ++i) {
        auto *line = new QWidget(content);
        line->setStyleSheet(QStringLiteral("background:rgb(220,220,220);"));
        line->setAttribute(Qt::WA_StyledBackground);
        m_lines.append(line);
    }
}

void QORHomePageProCell::setDataDict(const QJsonObject &dataDict)
{
    m_dataDict = dataDict;
    _reloadData();
}

void QORHomePageProCell::_reloadData()
{
    // A "createdAt" without a usable date gives two empty strings, so a reused cell shows blank
    // labels rather than the previous row's date.
    const QORHomePageTexts::RowDate date = QORHomePageTexts::rowDate(m_dataDict.value(QStringLiteral("createdAt")));
    m_dateLabel->setText(date.day);
    m_mouthLabel->setText(date.month);
    const QJsonValue title = m_dataDict.value(QStringLiteral("title"));
    // Three leading spaces inset the title from the card's left edge; a non-string title shows as
    // blank.
    m_titleLabel->setText(QStringLiteral("   %1").arg(title.isString() ? title.toString() : QString()));
    const QString count = displayCountText(m_dataDict.value(QStringLiteral("read_count")));
    m_praiseLabel->setText(QORHomePageTexts::glyphText(kReadGlyph, QColor(212, 212, 215), 13, count,
                                                       QColor(163, 163, 163), 11));
    // The accessible name is the read count with a prefix; trimmed so an empty count leaves no
    // trailing space.
    m_praiseLabel->setAccessibleName(QStringLiteral("阅读 %1").arg(count).trimmed());
    const QJsonValue cover = m_dataDict.value(QStringLiteral("cover_url"));
    ImageLoader::shared().setImage(m_postImageView, cover.isString() ? cover.toString() : QString());
    setAccessibleName(title.toString());
    // Laid out at once, because the date labels' heights come from their size hints, which depend
    // on the new texts.
    layoutSubviews();
}

void QORHomePageProCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // Everything scales against a 320 base. At width 320: left 45, card width w = 265, cover
    // lround(119.25) = 119, title strip lround(164 − 119.25 − 10) = 35. The card is therefore 154
    // high in a 164 row (rowHeight), leaving 10 below it.
    const qreal s = Screen::width() / 320.0;
    const int left = int(std::lround(45 * s));
    const qreal w = Screen::width() - 45 * s - 10;
    const int coverHeight = int(std::lround(0.45 * w));
    const int titleHeight = qMax(0, int(std::lround(164 * s - 0.45 * w - 10)));
    const int dayHeight = m_dateLabel->sizeHint().height();
    m_dateLabel->setGeometry(0, 0, left, dayHeight);
    m_mouthLabel->setGeometry(0, dayHeight + 5, left, m_mouthLabel->sizeHint().height());
    m_postImageView->setGeometry(left, 0, int(std::lround(w)), coverHeight);
    // The title takes 80% of the card (212 at width 320). The read count gets 20% less 9.5,
    // lround(43.5) = 44, so it stops short of the right border.
    const int titleWidth = int(std::ceil(0.8 * w));
    m_titleLabel->setGeometry(left, coverHeight, titleWidth, titleHeight);
    const int praiseWidth = qMax(0, int(std::lround(0.2 * w - 9.5)));
    m_praiseLabel->setGeometry(left + titleWidth, coverHeight, praiseWidth, titleHeight);
    const int cardWidth = int(std::lround(w));
    // Borders run along the card's four edges, then are raised so the cover and labels never hide
    // them.
    m_lines[0]->setGeometry(left, 0, 1, coverHeight + titleHeight);
    m_lines[1]->setGeometry(left + cardWidth - 1, 0, 1, coverHeight + titleHeight);
    m_lines[2]->setGeometry(left, 0, cardWidth, 1);
    m_lines[3]->setGeometry(left, coverHeight + titleHeight - 1, cardWidth, 1);
    for (QWidget *line : std::as_const(m_lines))
        line->raise();
}

int QORHomePageDataSource::numberOfSectionsInTableView(TableView *)
{
    // Sets table: one section per set. Works table: a single section holding every work.
    return m_type == 1 ? int(m_datas.size()) : 1;
}

int QORHomePageDataSource::numberOfRowsInSection(TableView *, int)
{
    return m_type == 1 ? 1 : int(m_datas.size());
}

QVariant QORHomePageDataSource::keyForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    // The item index is the section for sets and the row for works; an index outside the array
    // gives an empty key instead of a lookup.
    const int index = m_type == 1 ? indexPath.section : indexPath.row;
    return index >= 0 && index < m_datas.size() ? RowFocus::idKey(m_datas.at(index).toObject().value(QStringLiteral("id")))
                                                : QVariant();
}

TableViewCell *QORHomePageDataSource::cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    // Takes a reused cell, else creates the class matching the table's type.
    TableViewCell *cell = tableView->dequeueReusableCell(kReuseIdentifier);
    if (!cell) {
        if (m_type == 1)
            cell = new QORHomePageSetCell(TableViewCell::Style::Default, kReuseIdentifier);
        else
            cell = new QORHomePageProCell(TableViewCell::Style::Default, kReuseIdentifier);
    }
    cell->setBackgroundColor(Qt::white);
    const int index = m_type == 1 ? indexPath.section : indexPath.row;
    QJsonObject row = m_datas.at(index).toObject();
    // The uid goes into a local copy of the row, so m_datas itself is not changed.
    row.insert(QStringLiteral("uid"), m_uid);
    if (auto *set = qobject_cast<QORHomePageSetCell *>(cell))
        set->setDataDict(row);
    else if (auto *work = qobject_cast<QORHomePageProCell *>(cell))
        work->setDataDict(row);
    return cell;
}
