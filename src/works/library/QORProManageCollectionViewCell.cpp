/*
 * Shows one work in the works list: a cover with overlays (view count, unread dot, top tag and a
 * review stamp) and, below it, the title and the day. setDataDict fills the widgets at once but
 * schedules the stamp for a short delay. m_generation counts those calls, so a pending stamp from
 * an earlier dictionary is dropped when the cell is reused. _layout places everything from the
 * cell's width; it runs at construction and on every resize.
 */
#include "works/library/QORProManageCollectionViewCell.h"

#include "frame/LVGlobalHelper.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/viewcontroller.h"
#include "platform/numbers.h"

#include <QLabel>
#include <QPainter>
#include <QTransform>

namespace {
// The cover is 75% as tall as the cell is wide: 160 wide gives 120.
constexpr int kCoverRatioPercent = 75;
const QColor kBrand{246, 98, 72};

qint64 integer(const QVariant &value)
{
    // A null value reads as 0; anything else goes through integerOrZeroOf.
    return LVGlobalHelper::valueIsNull(value) ? 0 : integerOrZeroOf(value);
}
} // namespace

QORProManageCollectionViewCell::QORProManageCollectionViewCell()
{
    QWidget *content = contentView();
    content->setAttribute(Qt::WA_StyledBackground, true);
    content->setStyleSheet(QStringLiteral("background: white;"));

    m_postImageView = new ImageView(content);
    m_postImageView->setContentMode(ImageView::ContentMode::AspectFill);

    m_titleLabel = new QLabel(content);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setStyleSheet(QStringLiteral("color: rgb(51,51,51); font-size: 14px; background: transparent;"));
    m_createTimeLabel = new QLabel(content);
    m_createTimeLabel->setTextFormat(Qt::PlainText);
    m_createTimeLabel->setStyleSheet(QStringLiteral("color: rgb(153,153,153); font-size: 11px; background: transparent;"));

    // Parenting to the cover places the label in cover coordinates, on top of the image.
    m_browseLabel = new QLabel(m_postImageView);
    m_browseLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_browseLabel->setTextFormat(Qt::RichText);
    m_browseLabel->setStyleSheet(QStringLiteral("background: transparent;"));

    // An 8-pixel square with a 4-pixel radius shows as a round dot.
    m_messagePointImageView = new QWidget(m_postImageView);
    m_messagePointImageView->setAttribute(Qt::WA_StyledBackground, true);
    m_messagePointImageView->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(kBrand.name()));
    m_messagePointImageView->hide();

    m_topTipLabel = new QLabel(QStringLiteral("置顶"), m_postImageView);
    m_topTipLabel->setTextFormat(Qt::PlainText);
    m_topTipLabel->setAlignment(Qt::AlignCenter);
    m_topTipLabel->setStyleSheet(QStringLiteral("color: %1; background: white; font-size: 11px;").arg(kBrand.name()));
    m_topTipLabel->hide();
    // An initial layout gives the children their geometry before the first resize arrives.
    _layout();
}

QString QORProManageCollectionViewCell::dayText(const QString &createdAt)
{
    const qsizetype t = createdAt.indexOf(QLatin1Char('T'));
    if (t < 0)
        return createdAt;
    // Only the part before the 'T' is split on '-'. Fewer than three parts return the input
    // unchanged; extra parts are ignored ("aa-bb-ccTx" gives "aa/bb/cc").
    const QStringList parts = createdAt.left(t).split(QLatin1Char('-'));
    if (parts.size() < 3)
        return createdAt;
    return QStringLiteral("%1/%2/%3").arg(parts.at(0), parts.at(1), parts.at(2));
}

void QORProManageCollectionViewCell::setDataDict(const QVariantMap &dataDict)
{
    m_dataDict = dataDict;
    // The bump invalidates any stamp callback still pending from an earlier dictionary.
    ++m_generation;
    // No placeholder is passed here.
    ImageLoader::shared().setImage(m_postImageView, dataDict.value(QStringLiteral("cover_url")).toString());
    const QString title = dataDict.value(QStringLiteral("title")).toString();
    m_titleLabel->setText(title);
    setAccessibleName(title);
    m_createTimeLabel->setText(dayText(dataDict.value(QStringLiteral("createdAt")).toString()));

    // The stamp follows once the cell has its final size.
    QPointer<QORProManageCollectionViewCell> self(this);
    const quint64 generation = m_generation;
    // The QPointer skips the callback if the cell is destroyed first, and the generation check
    // skips it if newer data has arrived since.
    Dispatch::after(stampDelaySeconds, this, [self, generation] {
        if (self && self->m_generation == generation)
            self->_placeStamp();
    });

    // The dot shows only when the flag reads exactly 1; a missing or null flag reads 0, which
    // hides it.
    m_messagePointImageView->setVisible(integer(dataDict.value(QStringLiteral("is_read_statistics"))) == 1);

    const QString count = displayCountText(dataDict.value(QStringLiteral("read_count")));
    m_browseLabel->setText(
        QStringLiteral("<span style=\"font-family:'%1'; font-size:11px; letter-spacing:5px; color:white;\">%2</span>"
                       "<span style=\"font-size:9px; color:white;\">%3</span>")
            .arg(Fonts::icon(11).family(), Fonts::glyph(viewsGlyph), count.toHtmlEscaped()));
    m_browseLabel->setAccessibleName(QStringLiteral("%1次浏览").arg(count));

    const bool top = integer(dataDict.value(QStringLiteral("is_top"))) == 1;
    m_topTipLabel->setVisible(top);
    // The bordered style is applied only while the tag is shown.
    if (top)
        m_topTipLabel->setStyleSheet(QStringLiteral("color: %1; background: white; font-size: 11px; border-radius: 2px;"
                                                    " border: 0.5px solid %1;")
                                         .arg(kBrand.name()));
}

void QORProManageCollectionViewCell::_placeStamp()
{
    // The stamp is found by its tag, so repeated calls reuse one stamp instead of adding more.
    QWidget *old = ViewTags::viewWithTag(m_postImageView, stampTag);
    if (integer(m_dataDict.value(QStringLiteral("isVerify"))) != 1) {
        // Any work whose isVerify is not 1 loses its stamp; when none exists, old is null and the
        // delete does nothing.
        delete old;
        return;
    }
    auto *stamp = qobject_cast<QLabel *>(old);
    if (!stamp) {
        stamp = new QLabel(m_postImageView);
        stamp->setTextFormat(Qt::PlainText);
        ViewTags::setTag(stamp, stampTag);
        // Mouse events pass through the stamp to the widgets under it.
        stamp->setAttribute(Qt::WA_TransparentForMouseEvents);
        stamp->setStyleSheet(QStringLiteral("background: transparent;"));
        // The stamp lies across the cover's top-left corner, turned a quarter of a half turn back.
        const QPixmap plain = Image::named(QStringLiteral("audit"), QSize(130, 30));
        const QPixmap turned = plain.transformed(QTransform().rotate(-45), Qt::SmoothTransformation);
        // The rotated pixmap's size is divided by its device pixel ratio (at least 1) to get its
        // size on screen, and the stamp is centred on the cover point (20, 20).
        const QSize size = (QSizeF(turned.size()) / qMax<qreal>(1, turned.devicePixelRatio())).toSize();
        stamp->setPixmap(turned);
        stamp->setGeometry(20 - size.width() / 2, 20 - size.height() / 2, size.width(), size.height());
        stamp->setAccessibleName(QStringLiteral("审核中"));
    }
    stamp->show();
    stamp->raise();
}

void QORProManageCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    _layout();
}

void QORProManageCollectionViewCell::_layout()
{
    const int w = width();
    // Integer division: a width of 161 gives 120, not 120.75.
    const int coverHeight = w * kCoverRatioPercent / 100;
    m_postImageView->setGeometry(0, 0, w, coverHeight);
    m_titleLabel->setGeometry(8, coverHeight + 8, w - 16, 20);
    m_createTimeLabel->setGeometry(8, coverHeight + 30, w - 16, 16);
    // The count sits 8 pixels from the cover's right edge and 22 above its bottom.
    m_browseLabel->setGeometry(w - 108, coverHeight - 22, 100, 18);
    // The dot's right edge lands 6 pixels inside the cover's right edge (w − 14 + 8).
    m_messagePointImageView->setGeometry(w - 14, 6, 8, 8);
    m_topTipLabel->setGeometry(6, coverHeight - 24, 34, 18);
}
