/*
 * Drives a white bottom bar that shows a work's author (avatar and name), a play button and a
 * statistics button meant only for the author. setDataDict loads the author, decides whether
 * statistics shows and lays the bar out again. setIsVerify only stores the value, so it must come
 * before setDataDict to count. show and hide slide the bar between just below the parent's bottom
 * edge and resting on it, and clicks are passed to m_didClickItem as the button's tag.
 */
#include "works/library/LVWorkPreFooterView.h"

#include "frame/IsEmpty.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/QORRoundImageView.h"
#include "platform/background.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "platform/viewcontroller.h"
#include "platform/numbers.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>

namespace {

constexpr int kAvatar = 30;

QPushButton *flatButton(QWidget *parent, const QString &text, int tag)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(Fonts::system(14));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: rgb(51,51,51); }"));
    button->setAccessibleName(text);
    // The tag is what btnAction turns into the value passed to the click callback.
    ViewTags::setTag(button, tag);
    return button;
}

} // namespace

LVWorkPreFooterView::LVWorkPreFooterView(QWidget *parent)
    : QWidget(parent)
{
    _customInterface();
}

void LVWorkPreFooterView::_customInterface()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // 375 is only a default width until show() or the parent sizes the bar.
    resize(375, barHeight);

    m_headerImageView = new QORRoundImageView(this);
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerImageView->resize(kAvatar, kAvatar);
    m_headerImageView->setCornerRadius(kAvatar / 2.0);

    m_nickName = new QLabel(this);
    m_nickName->setTextFormat(Qt::PlainText);
    m_nickName->setFont(Fonts::system(14));

    // The avatar and the name answer one tap: the author's page.
    m_authorBtn = flatButton(this, QString(), Author);
    m_authorBtn->setAccessibleName(QStringLiteral("作者主页"));
    m_playBtn = flatButton(this, QStringLiteral("播放"), Play);
    m_statisticsBtn = flatButton(this, QStringLiteral("统计"), Statistics);
    m_statisticsLeftLine = new QWidget(this);
    fillBackground(m_statisticsLeftLine, QColor(221, 221, 221));

    for (QPushButton *button : {m_authorBtn, m_playBtn, m_statisticsBtn})
        connect(button, &QPushButton::clicked, this, [this, button] { btnAction(button); });
    _layout();
}

bool LVWorkPreFooterView::event(QEvent *event)
{
    // A new parent resets m_isShow so that the next show() slides in again, and the avatar is made
    // round for its current width.
    if (event->type() == QEvent::ParentChange && m_headerImageView) {
        m_isShow = false;
        m_headerImageView->setCornerRadius(m_headerImageView->width() / 2.0);
    }
    return QWidget::event(event);
}

void LVWorkPreFooterView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layout();
}

void LVWorkPreFooterView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(221, 221, 221));
    // A one-pixel grey line along the top edge separates the bar from the content above it.
    painter.drawLine(0, 0, width(), 0);
}

void LVWorkPreFooterView::_layout()
{
    const int w = width();
    const int buttonWidth = 70;
    m_headerImageView->move(15, (barHeight - kAvatar) / 2);
    const int nameLeft = 15 + kAvatar + 10;
    const bool statistics = !m_statisticsBtn->isHidden();
    // Example: at width 375 with statistics shown the buttons start at 235 and the name spans
    // 55–225; with statistics hidden, play moves into the rightmost 70-pixel slot at 305.
    const int buttonsLeft = w - buttonWidth * (statistics ? 2 : 1);
    m_nickName->setGeometry(nameLeft, 0, qMax(0, buttonsLeft - nameLeft - 10), barHeight);
    // The author button covers the avatar and the name from the left edge, and raising it puts it
    // above them so it takes their taps.
    m_authorBtn->setGeometry(0, 0, qMax(0, buttonsLeft - 10), barHeight);
    m_playBtn->setGeometry(buttonsLeft, 0, buttonWidth, barHeight);
    m_statisticsBtn->setGeometry(w - buttonWidth, 0, buttonWidth, barHeight);
    // The divider sits on the left edge of the statistics slot, inset 15 pixels at the top and
    // bottom.
    m_statisticsLeftLine->setGeometry(w - buttonWidth, 15, 1, barHeight - 30);
    m_authorBtn->raise();
}

void LVWorkPreFooterView::setIsVerify(qint64 isVerify)
{
    m_isVerify = isVerify;
}

void LVWorkPreFooterView::setDataDict(const QVariantMap &dataDict)
{
    m_dataDict = dataDict;
    _reloadWidget();
}

void LVWorkPreFooterView::_reloadWidget()
{
    const QVariantMap author = m_dataDict.value(QStringLiteral("author")).toMap();
    const QString avatar = author.value(QStringLiteral("avatar_url")).toString();
    ImageLoader::shared().setImage(m_headerImageView, avatar);
    m_nickName->setText(author.value(QStringLiteral("user_name")).toString());
    _hideStatisticsBtn();
    _layout();
}

void LVWorkPreFooterView::_hideStatisticsBtn()
{
    const std::optional<qint64> owner = integerPartOf(m_dataDict.value(QStringLiteral("user_id")));
    bool meOk = false;
    const qint64 me = LVUserSession::userId().toLongLong(&meOk);
    // If either id is missing or not a number, or nobody is signed in, the user is not treated as
    // the author and statistics stays hidden.
    const bool isAuthor = owner && meOk && LVUserSession::isSignIn() && *owner == me;
    // Statistics of an order's work exist only once the customer has it; until then the author sees none either.
    const bool unsubmittedOrderWork = IsEmpty::isNonEmpty(m_dataDict.value(QStringLiteral("order_id"))) && m_isVerify == 0;
    const bool hidden = !isAuthor || unsubmittedOrderWork;
    m_statisticsBtn->setHidden(hidden);
    // The divider is shown and hidden together with the button.
    m_statisticsLeftLine->setHidden(hidden);
}

void LVWorkPreFooterView::_slideTo(const QRect &frame)
{
    // A slide that starts while the other one runs takes over from where the bar is.
    for (auto *running : findChildren<QPropertyAnimation *>(Qt::FindDirectChildrenOnly))
        if (running->propertyName() == "geometry")
            running->stop();
    Animations::animate(this, "geometry", frame, slideMs);
}

qreal LVWorkPreFooterView::_parentHeight() const
{
    // Without a parent the bar measures against its own height.
    return parentWidget() ? parentWidget()->height() : height();
}

void LVWorkPreFooterView::show()
{
    // A second show() while the bar is shown does nothing.
    if (m_isShow)
        return;
    m_isShow = true;
    const int w = parentWidget() ? parentWidget()->width() : width();
    const int bottom = int(_parentHeight());
    // The bar starts just below the parent's bottom edge and then slides up by barHeight.
    setGeometry(0, bottom, w, barHeight);
    QWidget::show();
    raise();
    _slideTo(QRect(0, bottom - barHeight, w, barHeight));
}

void LVWorkPreFooterView::hide()
{
    if (!m_isShow)
        return;
    m_isShow = false;
    // Hiding only slides the bar below the parent's bottom edge; the widget itself stays visible.
    _slideTo(QRect(x(), int(_parentHeight()), width(), barHeight));
}

void LVWorkPreFooterView::btnAction(QPushButton *button)
{
    if (!m_didClickItem)
        return;
    const int tag = button ? ViewTags::tag(button) : 0;
    // A tag from Statistics to Author is passed as it is; any other tag, or a missing button, is
    // passed as Other. With no callback set, clicks do nothing.
    m_didClickItem(tag >= Statistics && tag <= Author ? tag : Other);
}
