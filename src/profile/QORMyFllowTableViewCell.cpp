/*
 * A table row for one followed photographer, filled from a dictionary whose "userInfo" object
 * holds "avatar_url" and "user_name" and whose "createdAt" gives the date. setDataDict stores the
 * dictionary and reloads the row. The reload sets the avatar from the memory cache or the
 * placeholder and starts a download when needed. layoutSubviews then places the pieces from the
 * content view's size.
 */
#include "profile/QORMyFllowTableViewCell.h"

#include "frame/QORRoundImageView.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/labels.h"

#include <QLabel>
#include <QPointer>

namespace {

constexpr char32_t kRightArrowGlyph = 0xE90D;
constexpr int kAvatar = 50;

// Any value that is not a string, including a missing one, reads as empty text.
QString textOf(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

} // namespace

QORMyFllowTableViewCell::QORMyFllowTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_headerImageView = new QORRoundImageView(content);
    m_nicknameLabel = new QLabel(content);
    m_nicknameLabel->setTextFormat(Qt::PlainText);
    m_nicknameLabel->setFont(Fonts::system(15));
    Labels::setTextColour(m_nicknameLabel, QColor(51, 51, 51));
    m_timeLabel = new QLabel(content);
    m_timeLabel->setTextFormat(Qt::PlainText);
    m_timeLabel->setFont(Fonts::system(12));
    Labels::setTextColour(m_timeLabel, QColor(153, 153, 153));
    m_rightArrowLabel = new QLabel(Fonts::glyph(kRightArrowGlyph), content);
    m_rightArrowLabel->setTextFormat(Qt::PlainText);
    m_rightArrowLabel->setFont(Fonts::icon(15));
    m_rightArrowLabel->setAlignment(Qt::AlignCenter);
    Labels::setTextColour(m_rightArrowLabel, QColor(199, 199, 204));
}

QString QORMyFllowTableViewCell::dateText(const QJsonValue &createdAt)
{
    const QString text = textOf(createdAt);
    // For "abcTdef" the first "T" is at 3, so the result is "abc".
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    return t < 0 ? QString() : text.left(t);
}

void QORMyFllowTableViewCell::setDataDict(const QJsonObject &dataDict)
{
    m_dataDict = dataDict;
    _reloadData();
}

void QORMyFllowTableViewCell::_reloadData()
{
    const QJsonObject user = m_dataDict.value(QStringLiteral("userInfo")).toObject();
    const QString url = textOf(user.value(QStringLiteral("avatar_url")));
    const QImage placeholder = Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatar, kAvatar)).toImage();
    // An empty URL skips both the cache and the download, leaving the placeholder.
    const QImage cached = url.isEmpty() ? QImage() : ImageLoader::shared().memoryImage(url);
    m_headerImageView->setImage(cached.isNull() ? placeholder : cached);
    if (cached.isNull() && !url.isEmpty()) {
        QPointer<QORMyFllowTableViewCell> self(this);
        // The URL is captured so the callback can compare it with the cell's current row, and the
        // QPointer drops the result if the cell is gone.
        ImageLoader::shared().download(url, [self, url](const ImageLoadResult &result) {
            // A cell given another row meanwhile keeps that row's picture.
            if (!self || !result.ok()
                || textOf(self->m_dataDict.value(QStringLiteral("userInfo")).toObject().value(QStringLiteral("avatar_url"))) != url)
                return;
            self->m_headerImageView->setImage(result.image);
        }, this);
    }
    const QString name = textOf(user.value(QStringLiteral("user_name")));
    m_nicknameLabel->setText(name);
    m_timeLabel->setText(dateText(m_dataDict.value(QStringLiteral("createdAt"))));
    setAccessibleName(name);
    layoutSubviews();
}

void QORMyFllowTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // With a content view 70 high, the avatar sits at y 10, the name at y 13 to 35 and the date
    // from y 38. Text starts at x 77 and leaves 40 on the right for the arrow, clamped at 0 width.
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_headerImageView->setGeometry(15, (h - kAvatar) / 2, kAvatar, kAvatar);
    const int textX = 15 + kAvatar + 12;
    m_nicknameLabel->setGeometry(textX, h / 2 - 22, qMax(0, w - textX - 40), 22);
    m_timeLabel->setGeometry(textX, h / 2 + 3, qMax(0, w - textX - 40), 18);
    m_rightArrowLabel->setGeometry(w - 35, 0, 20, h);
}
