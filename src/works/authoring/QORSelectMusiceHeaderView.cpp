/*
 * Lays out the two tab buttons side by side, each half the width, with a 2-point orange line under
 * the checked one. resizeEvent places the buttons and the line without animation. A tap slides the
 * line, checks only the tapped button and reports its type through the callback.
 */
#include "works/authoring/QORSelectMusiceHeaderView.h"

#include "frame/LVViewController.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/viewcontroller.h"

#include <QPainter>
#include <QPushButton>

namespace {

constexpr int kLineWidth = 80;
constexpr int kLineHeight = 2;

QPushButton *tabButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setAccessibleName(title);
    button->setCheckable(true);
    // Exclusivity is handled in _buttonClicked instead. A tap on an already checked tab first
    // toggles it off, and the handler then checks it again.
    button->setAutoExclusive(false);
    button->setFlat(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setFont(Fonts::system(15));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:rgb(51,51,51);}"
                                         "QPushButton:checked{color:rgb(246,98,72);}"));
    return button;
}

} // namespace

QORSelectMusiceHeaderView::QORSelectMusiceHeaderView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QORSelectMusiceHeaderView"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QORSelectMusiceHeaderView{background:white;border-bottom:1px solid rgb(220,220,220);}"));
    m_backgroundMusicBtn = tabButton(QStringLiteral("音乐库"), this);
    m_backgroundMusicBtn->setObjectName(QStringLiteral("backgroundMusicBtn"));
    // Tag 1 marks the library. _buttonClicked reports 0 for tag 1 and 1 for anything else.
    ViewTags::setTag(m_backgroundMusicBtn, 1);
    m_ownMusicBtn = tabButton(QStringLiteral("我的音乐"), this);
    m_ownMusicBtn->setObjectName(QStringLiteral("ownMusicBtn"));
    ViewTags::setTag(m_ownMusicBtn, 2);
    m_bttomLineView = new QWidget(this);
    m_bttomLineView->setObjectName(QStringLiteral("bttomLineView"));
    m_bttomLineView->setAttribute(Qt::WA_StyledBackground);
    m_bttomLineView->setStyleSheet(QStringLiteral("background:rgb(246,98,72);"));
    m_backgroundMusicBtn->setChecked(true);
    for (QPushButton *button : {m_backgroundMusicBtn, m_ownMusicBtn})
        connect(button, &QPushButton::clicked, this, [this, button] { _buttonClicked(button); });
}

void QORSelectMusiceHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // On an odd width the extra pixel goes to the right tab: a width of 375 gives 187 and 188.
    const int half = width() / 2;
    m_backgroundMusicBtn->setGeometry(0, 0, half, headerHeight - kLineHeight);
    m_ownMusicBtn->setGeometry(half, 0, width() - half, headerHeight - kLineHeight);
    // The buttons have just moved, so the line is re-centred under the checked tab at once.
    _placeLine(m_ownMusicBtn->isChecked() ? m_ownMusicBtn : m_backgroundMusicBtn, false);
}

void QORSelectMusiceHeaderView::_placeLine(QPushButton *under, bool animated)
{
    // The line keeps its height; only its centre follows the chosen tab.
    const QPoint to(under->geometry().center().x() - kLineWidth / 2 + 1, headerHeight - kLineHeight - 1);
    if (!animated) {
        m_bttomLineView->setGeometry(QRect(to, QSize(kLineWidth, kLineHeight)));
        return;
    }
    // The size is set directly and only the position is animated.
    m_bttomLineView->resize(kLineWidth, kLineHeight);
    Animations::animate(m_bttomLineView, "pos", to, slideMs);
}

void QORSelectMusiceHeaderView::_buttonClicked(QPushButton *sender)
{
    _placeLine(sender, true);
    m_backgroundMusicBtn->setChecked(false);
    m_ownMusicBtn->setChecked(false);
    sender->setChecked(true);
    // The callback is optional and fires on every tap, including a repeat tap on the tab already
    // chosen.
    if (didSelectedBackgroundMusicType)
        didSelectedBackgroundMusicType(ViewTags::tag(sender) == 1 ? 0 : 1);
}
