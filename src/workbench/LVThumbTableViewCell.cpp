/*
 * Draws one notice row, whose look depends on the kind set through setType before setDataDict is
 * called. setDataDict stores the JSON, and _reloadData passes it to the like, fan or system
 * filler. It then refreshes the avatar button, the row's accessible name and the geometry. The
 * actor widgets always exist; for a system notice, a white panel is raised over them, and the
 * other fillers hide that panel again. The list supplies an avatar-tap callback for each row, and
 * prepareForReuse clears it so a reused row starts with none.
 */
#include "workbench/LVThumbTableViewCell.h"

#include "frame/LVViewController.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/labels.h"
#include "platform/modelmapper.h"
#include "platform/random.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The glyph used by the arrow label, and the avatar's side in pixels, which the layout and the
// image sizes both use.
constexpr char32_t kRightArrow = 0xE90D;
constexpr int kAvatar = 50;

} // namespace

LVThumbTableViewCell::LVThumbTableViewCell(TableViewCell::Style style, const QString &reuseIdentifier,
                                           QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_headerImageView = new ImageView(content);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerImageView->setCornerRadius(5);
    // The avatar is a button over the picture: the list decides whether a tap on it opens anything, and the button is
    // a stop of the Tab key only while it does.
    m_headerButton = new QPushButton(content);
    m_headerButton->setObjectName(QStringLiteral("headerButton"));
    m_headerButton->setFlat(true);
    m_headerButton->setFocusPolicy(Qt::NoFocus);
    m_headerButton->setStyleSheet(QStringLiteral("QPushButton{background:transparent;border:none;}"));
    // Taps go through _headerViewClick, which does nothing while no callback is set.
    connect(m_headerButton, &QPushButton::clicked, this, [this] { _headerViewClick(); });
    m_nickName = Labels::make(content, QString(), Fonts::system(15), QColor(51, 51, 51));
    m_nickName->setObjectName(QStringLiteral("nickName"));
    m_descriptionLabel = Labels::make(content, QString(), Fonts::system(12), Qt::lightGray);
    m_descriptionLabel->setObjectName(QStringLiteral("descriptionLabel"));
    // The label takes rich text so that the like row can colour its first characters.
    m_descriptionLabel->setTextFormat(Qt::RichText);
    m_createTimeLabel =
        Labels::make(content, QString(), Fonts::system(12), QColor(160, 160, 160), Qt::AlignRight | Qt::AlignVCenter);
    m_createTimeLabel->setObjectName(QStringLiteral("createTimeLabel"));
    m_rightArrowLabel = Labels::glyph(content, kRightArrow, 16, QColor(199, 199, 204), Qt::AlignCenter);
    m_rightArrowLabel->setObjectName(QStringLiteral("rightArrowLabel"));
    m_systemBackView = new QWidget(content);
    m_systemBackView->setObjectName(QStringLiteral("systemBackView"));
    fillBackground(m_systemBackView, Qt::white);
    m_systemTitleLabel = Labels::make(m_systemBackView, QString(), Fonts::system(15), QColor(51, 51, 51));
    m_systemTitleLabel->setObjectName(QStringLiteral("systemTitleLabel"));
    m_systemLabel = Labels::make(m_systemBackView, QString(), Fonts::system(13), QColor(120, 120, 120),
                                 Qt::AlignLeft | Qt::AlignTop);
    m_systemLabel->setObjectName(QStringLiteral("systemLabel"));
    m_systemLabel->setWordWrap(true);
    // The panel stays hidden until a system notice fills the row.
    m_systemBackView->hide();
}

QString LVThumbTableViewCell::randomAvatarName()
{
    // The result runs from 1 to 15. For example, a draw of 31 leaves 31 % 15 = 1 and names
    // "2.png".
    return QStringLiteral("%1.png").arg(RandomSource::next() % 15 + 1);
}

void LVThumbTableViewCell::setDataDict(const QJsonObject &dataDict)
{
    m_dataDict = dataDict;
    _reloadData();
}

void LVThumbTableViewCell::prepareForReuse()
{
    TableViewCell::prepareForReuse();
    // Clearing the callback also removes the avatar's Tab stop.
    setDidClickHeaderView(nullptr);
}

void LVThumbTableViewCell::setDidClickHeaderView(std::function<void()> callback)
{
    m_didClickHeaderView = std::move(callback);
    // The button's focus policy follows the callback at once, not only at the next fill.
    _updateHeaderButton();
}

void LVThumbTableViewCell::_updateHeaderButton()
{
    // A system message has no avatar: the button goes with it, so that neither Tab nor the screen reader finds a
    // nameless control under the message. Over an avatar that opens nothing (a WeChat user, any fan) it still takes
    // the tap, as on the phone, but Space would do nothing there, so Tab passes it by.
    const bool system = m_systemBackView->isVisibleTo(this);
    m_headerButton->setVisible(!system);
    const bool acts = !system && m_didClickHeaderView;
    // A reused row keeps the keyboard on itself, not on an avatar that now does nothing.
    if (!acts && m_headerButton->hasFocus()) {
        // Focus moves to the row when the row itself is a Tab stop; otherwise the button simply
        // gives it up.
        if (focusPolicy() & Qt::TabFocus)
            setFocus(Qt::OtherFocusReason);
        else
            m_headerButton->clearFocus();
    }
    m_headerButton->setFocusPolicy(acts ? Qt::TabFocus : Qt::NoFocus);
}

void LVThumbTableViewCell::_reloadData()
{
    switch (m_type) {
    case 0: _reloadForThumb(); break;
    case 1: _reloadForFollow(); break;
    case 2: _reloadForSystem(); break;
    // A kind outside 0 to 2 fills nothing, so the widgets keep what the last fill left in them.
    default: break;
    }
    _updateHeaderButton();
    // Asked of the row, not of the window: a row is filled before the table shows it.
    setAccessibleName(m_systemBackView->isVisibleTo(this) ? m_systemTitleLabel->text()
                                                          : m_nickName->text() + QLatin1Char(' ') + descriptionText());
    // Laying out now makes the geometry and the button's accessible name follow the new text.
    layoutSubviews();
}

bool LVThumbTableViewCell::_valueIsNullWithKey(const QString &key) const
{
    return m_dataDict.value(key).isNull();
}

qint64 LVThumbTableViewCell::integerOf(const QJsonObject &row, const QString &key)
{
    const auto it = row.constFind(key);
    qint64 value = 0;
    // A missing key and a value that readInteger cannot read both give 0, whatever readInteger
    // left in value.
    if (it == row.constEnd() || !ModelMapper::detail::readInteger(*it, value))
        return 0;
    return value;
}

qint64 LVThumbTableViewCell::_integer(const QString &key) const
{
    return integerOf(m_dataDict, key);
}

QString LVThumbTableViewCell::_time() const
{
    // The day of "yyyy-MM-ddTHH:mm:ss...": a time without a "T" shows whole, anything but a text shows nothing.
    const QString created = m_dataDict.value(QStringLiteral("createdAt")).toString();
    const qsizetype t = created.indexOf(QLatin1Char('T'));
    return t < 0 ? created : created.left(t);
}

void LVThumbTableViewCell::_setAvatar(const QString &placeholderName)
{
    const QJsonValue url = m_dataDict.value(QStringLiteral("actor_avatar_url"));
    // Anything other than a text address gets a random bundle avatar. Before that picture is set,
    // the loader is told to cancel what it had for this view.
    if (url.isNull() || url.isUndefined() || !url.isString()) {
        ImageLoader::shared().cancel(m_headerImageView);
        m_headerImageView->setImage(Image::named(randomAvatarName(), QSize(kAvatar, kAvatar)));
        return;
    }
    const QString text = url.toString();
    // What the loader already has shows at once: memory first, then the disk.
    QImage cached = ImageLoader::shared().memoryImage(text);
    if (cached.isNull())
        cached = ImageLoader::shared().diskImage(text, QSize(kAvatar * 2, kAvatar * 2));
    if (cached.isNull())
        cached = Image::named(placeholderName, QSize(kAvatar, kAvatar)).toImage();
    ImageLoader::shared().setImage(m_headerImageView, text, cached);
}

void LVThumbTableViewCell::_showActor(bool arrowForNamedPhotographer)
{
    m_systemBackView->hide();
    m_rightArrowLabel->hide();
    // Type 1 marks the actor as a photographer; a missing or unreadable type reads as 0.
    const bool photographer = _integer(QStringLiteral("type")) == 1;
    const QJsonValue name = m_dataDict.value(QStringLiteral("actor_name"));
    // A blank name, or one that is no text, says no more than a missing one: the row names the actor by kind.
    if (!name.isString() || name.toString().trimmed().isEmpty()) {
        // Example: a photographer with actor_id 42 and a blank name shows 摄影师_42. On this path the
        // arrow stays hidden.
        m_nickName->setText(photographer
                                ? QStringLiteral("摄影师_%1").arg(_integer(QStringLiteral("actor_id")))
                                : QStringLiteral("微信用户"));
        return;
    }
    const QString text = name.toString();
    m_nickName->setText(photographer ? QStringLiteral("%1 [摄影师]").arg(text) : text);
    // Likes pass false, which shows the arrow for every named actor; fans pass true, which shows
    // it only for a named photographer.
    m_rightArrowLabel->setVisible(!arrowForNamedPhotographer || photographer);
}

void LVThumbTableViewCell::_reloadForThumb()
{
    _setAvatar(QStringLiteral("defaultHeaderImage"));
    _showActor(false);
    const QString text = descriptionText();
    const QColor brand = LVColors::brand;
    // The first two characters take the brand colour and the rest keep the label's grey; for
    // example, 赞了你的作品【X】 splits into 赞了 and 你的作品【X】. Both parts are escaped because the label
    // reads rich text.
    m_descriptionLabel->setText(QStringLiteral("<span style=\"color:rgb(%1,%2,%3)\">%4</span>%5")
                                    .arg(brand.red())
                                    .arg(brand.green())
                                    .arg(brand.blue())
                                    .arg(text.left(2).toHtmlEscaped(), text.mid(2).toHtmlEscaped()));
    m_createTimeLabel->setText(_time());
}

void LVThumbTableViewCell::_reloadForFollow()
{
    _setAvatar(QStringLiteral("defaultHeaderImage"));
    _showActor(true);
    m_descriptionLabel->setText(descriptionText());
    m_createTimeLabel->setText(_time());
}

void LVThumbTableViewCell::_reloadForSystem()
{
    // The panel is raised over the actor widgets, and then the time label is raised over the
    // panel, so the day stays visible at the top right.
    m_systemBackView->show();
    m_systemBackView->raise();
    m_systemLabel->setText(m_dataDict.value(QStringLiteral("content")).toString());
    m_systemTitleLabel->setText(m_dataDict.value(QStringLiteral("title")).toString());
    m_createTimeLabel->setText(_time());
    m_createTimeLabel->raise();
    m_rightArrowLabel->hide();
}

QString LVThumbTableViewCell::descriptionText() const
{
    if (m_type == 0)
        return QStringLiteral("赞了你的作品【%1】").arg(m_dataDict.value(QStringLiteral("work_title")).toString());
    if (m_type == 1)
        return QStringLiteral("关注了你");
    // System notices and unknown kinds have no description.
    return QString();
}

void LVThumbTableViewCell::_headerViewClick()
{
    if (m_didClickHeaderView) {
        // The callback is called through a copy. It can therefore replace or clear
        // m_didClickHeaderView without destroying the function while that function is running.
        const auto callback = m_didClickHeaderView;
        callback();
    }
}

void LVThumbTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_headerImageView->setGeometry(15, (h - kAvatar) / 2, kAvatar, kAvatar);
    // The button lies exactly over the picture and uses the nick name as its accessible name.
    m_headerButton->setGeometry(m_headerImageView->geometry());
    m_headerButton->setAccessibleName(m_nickName->text());
    // Example for a 375 by 80 row: the avatar sits at (15, 15) and the text starts at 77. The time
    // label sits at x 270 and is 90 wide. The name gets 270 − 77 − 6 = 187, and the description
    // gets 375 − 77 − 35 = 263.
    const int left = 15 + kAvatar + 12;
    m_createTimeLabel->setGeometry(w - 15 - 90, 14, 90, 18);
    m_rightArrowLabel->setGeometry(w - 15 - 12, 36, 12, 24);
    m_nickName->setGeometry(left, 14, qMax(0, m_createTimeLabel->x() - left - 6), 20);
    m_descriptionLabel->setGeometry(left, 42, qMax(0, w - left - 15 - 20), 18);
    m_systemBackView->setGeometry(contentView()->rect());
    // The system panel fills the row. Its text starts below the title and takes the height left
    // over, 80 − 44 = 36 in that example; qMax keeps every width and height at 0 or more on small
    // rows.
    m_systemTitleLabel->setGeometry(15, 12, qMax(0, w - 15 - 110), 20);
    m_systemLabel->setGeometry(15, 38, qMax(0, w - 30), qMax(0, h - 38 - 6));
}
