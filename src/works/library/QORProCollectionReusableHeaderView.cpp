/*
 * Shows a works page's head: a round avatar at the left, a nickname line and a title line beside
 * it, and a flat transparent button over the avatar and nickname. Each setter stores its value and
 * updates its label, and the avatar URL goes to the shared image loader with a default image.
 * resizeEvent does all positioning from the current size and masks the avatar to an ellipse.
 */
#include "works/library/QORProCollectionReusableHeaderView.h"

#include "frame/QORRoundImageView.h"
#include "platform/image.h"
#include "platform/imageloader.h"

#include <QLabel>
#include <QPushButton>
#include <QRegion>

namespace {
constexpr int kAvatarSide = 40;
} // namespace

QORProCollectionReusableHeaderView::QORProCollectionReusableHeaderView()
{
    // Without this attribute, the stylesheet background is not painted on this widget subclass.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QORProCollectionReusableHeaderView { background: rgb(239,239,244); }"));
    m_headerView = new QORRoundImageView(this);
    m_headerView->setImage(Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatarSide, kAvatarSide)));
    m_nickName = new QLabel(this);
    m_nickName->setTextFormat(Qt::PlainText);
    m_nickName->setStyleSheet(QStringLiteral("color: rgb(51,51,51); font-size: 14px; background: transparent;"));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setStyleSheet(QStringLiteral("color: rgb(140,140,140); font-size: 12px; background: transparent;"));
    m_headerButton = new QPushButton(this);
    m_headerButton->setFlat(true);
    // Tab focus lets the keyboard reach the button without giving it focus on click.
    m_headerButton->setFocusPolicy(Qt::TabFocus);
    m_headerButton->setAccessibleName(QStringLiteral("摄影师主页"));
    m_headerButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    // Running the empty-name path makes the label show the fallback from the start.
    setNickNameString(QString());
}

void QORProCollectionReusableHeaderView::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setText(title);
}

void QORProCollectionReusableHeaderView::setHeaderImageUrlString(const QString &url)
{
    m_headerImageUrlString = url;
    ImageLoader::shared().setImage(m_headerView, url,
                                   Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatarSide, kAvatarSide)));
}

void QORProCollectionReusableHeaderView::setNickNameString(const QString &name)
{
    // An empty or null name is replaced by the fallback, which is also stored, so nickNameString
    // returns the fallback rather than the empty name.
    m_nickNameString = name.isEmpty() ? QStringLiteral("(未设置昵称)") : name;
    m_nickName->setText(QStringLiteral("摄影师:%1").arg(m_nickNameString));
}

void QORProCollectionReusableHeaderView::resizeEvent(QResizeEvent *event)
{
    CollectionReusableView::resizeEvent(event);
    const int h = height();
    // The avatar is centred vertically: at a height of 60 it sits at y 10.
    m_headerView->setGeometry(0, (h - kAvatarSide) / 2, kAvatarSide, kAvatarSide);
    // Whatever image arrives is shown round.
    m_headerView->setMask(QRegion(m_headerView->rect(), QRegion::Ellipse));
    // The nickname ends at the vertical centre, and the title starts 2 pixels below it.
    m_nickName->setGeometry(kAvatarSide + 10, h / 2 - 20, width() - kAvatarSide - 10, 20);
    m_titleLabel->setGeometry(kAvatarSide + 10, h / 2 + 2, width() - kAvatarSide - 10, 18);
    // The button covers the avatar, the 10-pixel gap and the nickname's text width, capped at the
    // view's width. A 100-wide nickname gives 150.
    m_headerButton->setGeometry(0, 0, qMin(width(), kAvatarSide + 10 + m_nickName->sizeHint().width()), h);
}
