/*
 * Draws the header of a photographer's home page and runs its follow button. The first setDataDict
 * builds it: a cover carousel on a random colour with a page counter, and a gradient wash under
 * back and share buttons that report 1 and 2 through m_didClickedButton. It also adds a round
 * avatar straddling the cover's lower edge and a white panel with name, area and follow button;
 * the panel fixes the view's final height. Later calls only refresh those widgets from the new
 * dictionary. Following switches the dictionary and button at once and puts them back only if the
 * request is refused or fails.
 */
#include "profile/QORHomePageTopView.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVUserSession.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"
#include "profile/QORHomePageTexts.h"
#include "profile/RQNewsView.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <cmath>

namespace {

constexpr char32_t kBackGlyph = 0xE90B;
constexpr char32_t kShareGlyph = 0xE9B6;
constexpr char32_t kAreaGlyph = 0xE928;
constexpr char32_t kFollowGlyph = 0xE94E;
constexpr int kAvatar = 80;
const QColor kBrand(246, 98, 72);
const QString kNetworkFailure = QStringLiteral("网络不给力");

// The dark-to-clear wash behind the back and share glyphs, so that they read on any cover.
class GradientView : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The gradient spans the view's full 100 px height, from translucent black at the top to
        // clear at the bottom.
        QLinearGradient wash(0, 0, 0, 100);
        wash.setColorAt(0, QColor(0, 0, 0, 102));
        wash.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(rect(), wash);
    }
};

// The built-in placeholder at avatar size; it is passed along with an avatar URL, and shown alone
// when there is none.
QImage avatarPlaceholder()
{
    return Image::named(QStringLiteral("defaultHeaderImage"), QSize(kAvatar, kAvatar)).toImage();
}

} // namespace

int QORHomePageTopView::coverHeight(int screenWidth)
{
    // The cover is 115/187 of the width: lround(320 · 115 / 187) = lround(196.79) = 197 at width
    // 320.
    return int(std::lround(screenWidth * 115.0 / 187.0));
}

QORHomePageTopView::QORHomePageTopView(QWidget *parent)
    : QWidget(parent)
{
    const int s = Screen::width();
    // A provisional height of 35/34 of the width; _customBottomView replaces it with the cover
    // plus the panel once built.
    setGeometry(0, 0, s, int(std::lround(s * 35.0 / 34.0)));
}

void QORHomePageTopView::setDataDict(const QJsonObject &dataDict)
{
    m_dataDict = dataDict;
    _reloadData();
}

void QORHomePageTopView::setHideBackButton(bool hide)
{
    // Hides an existing back button at once, found by its tag; before the build only the flag is
    // stored.
    m_hideBackButton = hide;
    if (m_topView)
        if (QWidget *back = ViewTags::viewWithTag(m_topView, backButtonTag))
            back->setHidden(hide);
}

void QORHomePageTopView::setUnderBar(bool under)
{
    // Buttons lying under the controller's bar take no keyboard focus. _customTopView calls this
    // again, so buttons made after the call follow the stored state.
    m_underBar = under;
    for (QPushButton *button : {m_back, m_share}) {
        if (button)
            button->setFocusPolicy(under ? Qt::NoFocus : Qt::StrongFocus);
    }
}

void QORHomePageTopView::_reloadData()
{
    // m_topView marks the build: the first dictionary builds every widget, and each later one
    // refreshes them.
    if (!m_topView)
        _customWidget();
    else
        _refreshData();
}

void QORHomePageTopView::_customWidget()
{
    // Order matters. The header creates the avatar ring that _customBottomView stacks its panel
    // under, and _updateVMark needs the avatar's geometry.
    _customTopView();
    _customHeaderView();
    _customBottomView();
}

void QORHomePageTopView::_customTopView()
{
    const int s = Screen::width();
    const int c = coverHeight(s);
    m_topView = new QWidget(this);
    m_topView->setGeometry(0, 0, s, c);
    m_topView->setAutoFillBackground(true);
    // Each build picks a random background colour, visible wherever no cover image covers the
    // view.
    auto *random = QRandomGenerator::global();
    QPalette palette = m_topView->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF((random->generate() % 255) / 256.0,
                                                        (random->generate() % 255) / 256.0,
                                                        (random->generate() % 255) / 256.0));
    m_topView->setPalette(palette);

    // The carousel is added before the wash and buttons, so they stack above it.
    _addCirclePlayingView();

    auto *wash = new GradientView(m_topView);
    wash->setGeometry(0, 0, s, 100);
    // The wash lets clicks through to the carousel beneath it.
    wash->setAttribute(Qt::WA_TransparentForMouseEvents);

    QPushButton *back = Buttons::glyph(kBackGlyph, QStringLiteral("返回"), Qt::white, 15, m_topView);
    back->setGeometry(0, 20, 50, 40);
    ViewTags::setTag(back, backButtonTag);
    // The click is reported as 1 (back); nothing happens when no callback is set.
    connect(back, &QPushButton::clicked, this, [this] {
        if (m_didClickedButton)
            m_didClickedButton(1);
    });
    QPushButton *share = Buttons::glyph(kShareGlyph, QStringLiteral("分享"), Qt::white, 15, m_topView);
    share->setGeometry(s - 50, 20, 50, 40);
    connect(share, &QPushButton::clicked, this, [this] {
        if (m_didClickedButton)
            m_didClickedButton(2);
    });
    m_back = back;
    m_share = share;
    // Applies the focus rule stored by an earlier setUnderBar now that the buttons exist.
    setUnderBar(m_underBar);

    m_counter = new QLabel(m_topView);
    m_counter->setTextFormat(Qt::PlainText);
    m_counter->setGeometry(s - 40, c - 25, 40, 20);
    m_counter->setFont(Fonts::system(15));
    m_counter->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    ViewTags::setTag(m_counter, counterTag);
    // The counter starts at "1/N" for N covers and stays empty without covers; the carousel
    // callback updates it while scrolling.
    const QJsonValue covers = m_dataDict.value(QStringLiteral("covers"));
    if (covers.isArray() && !covers.toArray().isEmpty())
        m_counter->setText(QStringLiteral("1/%1").arg(covers.toArray().size()));
}

void QORHomePageTopView::_addCirclePlayingView()
{
    m_carousel = RQNewsView::newsViewWithAspectRatio(115.0 / 187.0, m_topView);
    m_carousel->move(0, 0);
    ViewTags::setTag(m_carousel, carouselTag);
    _loadCovers();
    QPointer<QORHomePageTopView> self(this);
    // The carousel's index is zero-based, so index 2 of 5 covers shows "3/5". The QPointer drops
    // calls arriving after this view is gone, and the count is reread so a refreshed dictionary is
    // used.
    m_carousel->setScrollToIndex([self](qint64 index) {
        if (!self || !self->m_counter)
            return;
        const qsizetype count = self->m_dataDict.value(QStringLiteral("covers")).toArray().size();
        self->m_counter->setText(QStringLiteral("%1/%2").arg(index + 1).arg(count));
    });
}

void QORHomePageTopView::_loadCovers()
{
    QList<RQNews> items;
    const QJsonValue covers = m_dataDict.value(QStringLiteral("covers"));
    if (covers.isArray())
        for (const QJsonValue &cover : covers.toArray())
            items.append(RQNews{QString(), cover.toVariant()});
    m_carousel->setNewses(items);
    // The carousel's placeholder image shows only when there are no covers.
    m_carousel->holderImageView()->setHidden(!items.isEmpty());
}

void QORHomePageTopView::_loadAvatar()
{
    const QJsonValue url = m_dataDict.value(QStringLiteral("avatar_url"));
    // Without a non-empty URL, the view's load is cancelled and the placeholder set directly.
    if (url.isString() && !url.toString().isEmpty())
        ImageLoader::shared().setImage(m_headerView, url.toString(), avatarPlaceholder());
    else {
        ImageLoader::shared().cancel(m_headerView);
        m_headerView->setImage(avatarPlaceholder());
    }
}

void QORHomePageTopView::_customHeaderView()
{
    const int c = coverHeight(Screen::width());
    // The white ring around the round avatar, under it.
    auto *ring = new QWidget(this);
    // The ring is 2 px larger than the avatar and 1 px outside it, with radius 41 to match its 82
    // px size. Both are children of this view, not of the cover, so they straddle the cover's
    // lower edge. At width 320: avatar (120, 157, 80, 80), ring (119, 156, 82, 82).
    ring->setGeometry(width() / 2 - kAvatar / 2 - 1, c - kAvatar / 2 - 1, kAvatar + 2, kAvatar + 2);
    ring->setStyleSheet(QStringLiteral("background:white;border-radius:41px;"));
    ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    ring->setObjectName(QStringLiteral("avatarRing"));
    m_headerView = new ImageView(this);
    m_headerView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerView->setGeometry(width() / 2 - kAvatar / 2, c - kAvatar / 2, kAvatar, kAvatar);
    m_headerView->setCornerRadius(kAvatar / 2.0);
    m_headerView->setAccessibleName(QStringLiteral("头像"));
    _loadAvatar();
}

void QORHomePageTopView::_placeName()
{
    m_nickName->setText(QORHomePageTexts::headerName(m_dataDict));
    m_nickName->adjustSize();
    // Centres the name horizontally at y 55 of the panel, just below the avatar, which reaches 40
    // px into it.
    m_nickName->move(width() / 2 - m_nickName->width() / 2, 55);
}

void QORHomePageTopView::_placeArea()
{
    m_location->setText(QORHomePageTexts::glyphText(kAreaGlyph, QColor(200, 200, 200), 11,
                                                    QORHomePageTexts::areaText(m_dataDict.value(QStringLiteral("location"))),
                                                    QColor(150, 150, 150), 12));
    m_location->adjustSize();
    // Re-centres after each text change and keeps the y set when the panel was built.
    m_location->move(m_bottomView->width() / 2 - m_location->width() / 2, m_location->y());
}

void QORHomePageTopView::_customBottomView()
{
    const int s = Screen::width();
    const int c = coverHeight(s);
    m_bottomView = new QWidget(this);
    m_bottomView->setGeometry(0, c, s, 100);
    fillBackground(m_bottomView, Qt::white);
    // The panel is created after the ring and would cover it; stacking it under the ring keeps
    // ring and avatar visible above it.
    m_bottomView->stackUnder(findChild<QWidget *>(QStringLiteral("avatarRing")));

    m_nickName = new QLabel(m_bottomView);
    m_nickName->setTextFormat(Qt::PlainText);
    m_nickName->setFont(Fonts::system(20));
    m_nickName->setStyleSheet(QStringLiteral("color:black;background:transparent;"));
    m_nickName->setAlignment(Qt::AlignCenter);
    _placeName();

    m_location = new QLabel(m_bottomView);
    m_location->setTextFormat(Qt::RichText);
    m_location->setStyleSheet(QStringLiteral("background:transparent;"));
    // Each widget goes below the one before. geometry().bottom() is the last pixel row, hence the
    // +1 before each gap: 10 under the name, 15 under the area, 20 under the button.
    m_location->move(0, m_nickName->geometry().bottom() + 1 + 10);
    _placeArea();

    m_follow = new QPushButton(m_bottomView);
    // A 63 × 22 button centred under the area text.
    m_follow->setGeometry(m_location->geometry().center().x() - 63 / 2 + 1, m_location->geometry().bottom() + 1 + 15, 63, 22);
    m_follow->setCursor(Qt::PointingHandCursor);
    connect(m_follow, &QPushButton::clicked, this, &QORHomePageTopView::_follow);
    if (QORHomePageTexts::idOf(m_dataDict.value(QStringLiteral("is_follow"))) != 0)
        _changeFollowButtonStateToFollow(false);
    else
        _changeFollowButtonStateToUnFollow();

    const int bottomHeight = m_follow->geometry().bottom() + 1 + 20;
    m_bottomView->resize(s, bottomHeight);
    // The final height, cover plus panel, replaces the constructor's estimate.
    setGeometry(0, 0, s, c + bottomHeight);
    _updateVMark();
}

void QORHomePageTopView::_updateVMark()
{
    // The mark is created once: a 19 px square whose corner lies 2 px inside the avatar's
    // lower-right corner.
    if (!m_vMark) {
        auto *mark = new ImageView(this);
        mark->setImage(Image::named(QStringLiteral("is_v"), QSize(19, 19)));
        mark->setGeometry(m_headerView->geometry().right() + 1 - 21, m_headerView->geometry().bottom() + 1 - 21, 19, 19);
        ViewTags::setTag(mark, vMarkTag);
        mark->setAccessibleName(QStringLiteral("认证摄影师"));
        m_vMark = mark;
    }
    // Raised on every call so it stays over the avatar; shown only when "is_v" reads as 1, as a
    // number or as text.
    m_vMark->raise();
    m_vMark->setVisible(QORHomePageTexts::idOf(m_dataDict.value(QStringLiteral("is_v"))) == 1);
}

void QORHomePageTopView::_refreshData()
{
    _loadCovers();
    const QJsonValue covers = m_dataDict.value(QStringLiteral("covers"));
    const qsizetype count = covers.isArray() ? covers.toArray().size() : 0;
    if (count > 0)
        m_counter->setText(QStringLiteral("1/%1").arg(count));
    // Without covers, the counter is hidden rather than cleared.
    m_counter->setHidden(count == 0);
    _loadAvatar();
    _placeName();
    if (QORHomePageTexts::idOf(m_dataDict.value(QStringLiteral("is_follow"))) != 0)
        _changeFollowButtonStateToFollow(false);
    else
        _changeFollowButtonStateToUnFollow();
    _placeArea();
    _updateVMark();
}

void QORHomePageTopView::_follow()
{
    // When not signed in, asks for sign-in and leaves the follow state unchanged.
    if (!LVUserSession::isSignIn()) {
        LVUserSession::signIn();
        return;
    }
    // The raw value is kept, so an undo restores it exactly, whether number or text.
    const QJsonValue before = m_dataDict.value(QStringLiteral("is_follow"));
    const bool followed = QORHomePageTexts::idOf(before) != 0;
    const qint64 id = QORHomePageTexts::idOf(m_dataDict.value(QStringLiteral("id")));
    // Only following one's own id is refused; unfollowing is never blocked by this check.
    if (!followed && id == LVUserSession::userId().toLongLong()) {
        HUD::showInfo(QStringLiteral("不能关注自己哦"));
        return;
    }
    const int tap = ++m_followTaps;
    // A refused or failed change puts the button back as it was before this tap, unless a later tap changed it.
    QPointer<QORHomePageTopView> self(this);
    auto undo = [self, tap, before] {
        if (!self || self->m_followTaps != tap)
            return;
        self->m_dataDict.insert(QStringLiteral("is_follow"), before);
        if (QORHomePageTexts::idOf(before) != 0)
            self->_changeFollowButtonStateToFollow(false);
        else
            self->_changeFollowButtonStateToUnFollow();
    };
    // The request carries the state before the tap. A successful reply needs no action, because
    // the dictionary and button switch right after this call.
    QORHTTPSessionManager::defaultManager()->exchangeFollowStateConcerned(
        followed, m_dataDict.value(QStringLiteral("id")),
        [undo](const QJsonValue &reply) {
            if (LVReply::isSuccess(reply))
                return;
            HUD::showInfo(LVReply::message(reply, kNetworkFailure));
            undo();
        },
        [undo](const HTTPError &) {
            HUD::showInfo(kNetworkFailure);
            undo();
        });
    // Before any reply, the stored flag becomes 1 or 0 and the button changes; only a new follow
    // gets the +1 animation.
    m_dataDict.insert(QStringLiteral("is_follow"), followed ? 0 : 1);
    if (!followed)
        _changeFollowButtonStateToFollow(true);
    else
        _changeFollowButtonStateToUnFollow();
    // Records an anchor statistic with the photographer's id on every tap that gets this far,
    // whatever the reply.
    LVAnchorStatistics::anchorStatistics(QStringLiteral("40001"),
                                         QVariantMap{{QStringLiteral("id"), m_dataDict.value(QStringLiteral("id")).toVariant()}});
}

// QPushButton text cannot be rich text, so the glyph and label are drawn by a child label. That
// label is made once, found again by object name, and passes mouse events through to the button.
void QORHomePageTopView::_changeFollowButtonStateToUnFollow()
{
    m_follow->setText(QString());
    m_follow->setAccessibleName(QStringLiteral("关注"));
    m_follow->setStyleSheet(QStringLiteral("QPushButton{border:1px solid rgb(170,170,170);border-radius:3px;background:white;}"));
    auto *title = m_follow->findChild<QLabel *>(QStringLiteral("followTitle"));
    if (!title) {
        title = new QLabel(m_follow);
        title->setObjectName(QStringLiteral("followTitle"));
        title->setTextFormat(Qt::RichText);
        title->setAlignment(Qt::AlignCenter);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        title->setStyleSheet(QStringLiteral("background:transparent;"));
    }
    title->setGeometry(m_follow->rect());
    title->setText(QORHomePageTexts::glyphText(kFollowGlyph, QColor(100, 100, 100), 10, QStringLiteral("关注"),
                                               QColor(100, 100, 100), 11));
    title->show();
}

void QORHomePageTopView::_changeFollowButtonStateToFollow(bool animated)
{
    // Hides that child label and uses the button's own plain text instead.
    if (auto *title = m_follow->findChild<QLabel *>(QStringLiteral("followTitle")))
        title->hide();
    m_follow->setFont(Fonts::system(11));
    m_follow->setText(QStringLiteral("已关注"));
    m_follow->setAccessibleName(QStringLiteral("已关注"));
    m_follow->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:3px;background:rgb(250,140,123);color:white;}"));
    if (!animated)
        return;
    // In the animated case, a "+1" label centred on the button's top edge rises 30 px and fades
    // with duration 500, then is deleted. The QPointer skips the delete when the label is already
    // gone.
    auto *plusOne = new QLabel(QStringLiteral("+1"), m_bottomView);
    plusOne->setObjectName(QStringLiteral("plusOne"));
    plusOne->setAttribute(Qt::WA_TransparentForMouseEvents);   // a quick second tap reaches the button
    plusOne->setStyleSheet(QStringLiteral("color:rgb(246,98,72);background:transparent;"));
    plusOne->adjustSize();
    const QPoint centre(m_follow->geometry().center().x(), m_follow->y());
    plusOne->move(centre.x() - plusOne->width() / 2, centre.y() - plusOne->height() / 2);
    auto *fade = new QGraphicsOpacityEffect(plusOne);
    fade->setOpacity(1);
    plusOne->setGraphicsEffect(fade);
    plusOne->show();
    QPointer<QLabel> label(plusOne);
    Animations::animate(plusOne, "pos", plusOne->pos() - QPoint(0, 30), 500);
    Animations::animate(fade, "opacity", 0.0, 500, [label] {
        if (label)
            label->deleteLater();
    });
}
