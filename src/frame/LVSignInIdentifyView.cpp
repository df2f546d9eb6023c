#include "frame/LVSignInIdentifyView.h"

#include "frame/LVGlobalHelper.h"
#include "frame/LVSignInSupport.h"
#include "platform/buttons.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace LVSignIn;

namespace {

QPushButton *identityButton(const QString &title, const QString &detail, int tag, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("identityButton"));
    button->setAccessibleName(title);
    button->setAccessibleDescription(detail);
    ViewTags::setTag(button, tag);
    button->setFixedHeight(70);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("#identityButton{border:1px solid rgb(246,98,72);border-radius:6px;"
                                         "background:white;}"
                                         "#identityButton:pressed{background:rgb(254,236,232);}"));
    auto *name = new QLabel(title, button);
    name->setTextFormat(Qt::PlainText);
    name->setFont(Fonts::system(16, QFont::DemiBold));
    name->setStyleSheet(QStringLiteral("color:rgb(246,98,72);background:transparent;"));
    auto *line = new QLabel(detail, button);
    line->setTextFormat(Qt::PlainText);
    line->setFont(Fonts::system(12));
    line->setStyleSheet(QStringLiteral("color:rgb(153,153,153);background:transparent;"));
    for (QLabel *label : {name, line}) {
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    auto *layout = new QVBoxLayout(button);
    layout->setContentsMargins(8, 10, 8, 10);
    layout->setSpacing(2);
    layout->addWidget(name);
    layout->addWidget(line);
    return button;
}

} // namespace

LVSignInIdentifyView::LVSignInIdentifyView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LVSignInIdentifyView"));
    setGeometry(0, 0, Screen::width(), Screen::height());

    m_identityBackView = new QWidget(this);
    m_identityBackView->setObjectName(QStringLiteral("identityBackView"));
    m_identityBackView->setAttribute(Qt::WA_StyledBackground);
    m_identityBackView->setStyleSheet(QStringLiteral("#identityBackView{background:white;border-radius:10px;}"));
    m_identityBackView->setFixedWidth(qMin(300, Screen::width() - 40));

    auto *title = new QLabel(QStringLiteral("选择您的身份"), m_identityBackView);
    title->setFont(Fonts::system(18, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color:rgb(51,51,51);"));
    title->setAlignment(Qt::AlignCenter);
    auto *hint = new QLabel(QStringLiteral("注册后可在个人资料中修改"), m_identityBackView);
    hint->setFont(Fonts::system(13));
    hint->setStyleSheet(QStringLiteral("color:rgb(153,153,153);"));
    hint->setAlignment(Qt::AlignCenter);
    m_photographerBtn = identityButton(QStringLiteral("我是摄影师"), QStringLiteral("接单拍摄，展示作品"),
                                       photographerTag, m_identityBackView);
    m_enthusiastsBtn = identityButton(QStringLiteral("我是摄影爱好者"), QStringLiteral("记录生活，分享作品"),
                                      enthusiastTag, m_identityBackView);
    m_cancelButton = Buttons::glyph(0xE91B, QStringLiteral("取消"), QColor(153, 153, 153), 18, m_identityBackView);
    m_cancelButton->setFixedSize(36, 36);

    auto *layout = new QVBoxLayout(m_identityBackView);
    layout->setContentsMargins(20, 6, 6, 24);
    layout->setSpacing(0);
    layout->addWidget(m_cancelButton, 0, Qt::AlignRight);
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(0, 0, 14, 0);
    inner->setSpacing(0);
    inner->addWidget(title);
    inner->addSpacing(6);
    inner->addWidget(hint);
    inner->addSpacing(22);
    inner->addWidget(m_photographerBtn);
    inner->addSpacing(14);
    inner->addWidget(m_enthusiastsBtn);
    layout->addLayout(inner);
    m_identityBackView->adjustSize();
    m_identityBackView->move((width() - m_identityBackView->width()) / 2, (height() - m_identityBackView->height()) / 2);

    connect(m_photographerBtn, &QPushButton::clicked, this, [this] { selectedIdentity(m_photographerBtn); });
    connect(m_enthusiastsBtn, &QPushButton::clicked, this, [this] { selectedIdentity(m_enthusiastsBtn); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { dismiss(m_cancelButton); });
    awakeFromNib();
}

void LVSignInIdentifyView::awakeFromNib()
{
    m_cancelButton->setText(Fonts::glyph(0xE91B));
}

void LVSignInIdentifyView::show()
{
    ViewController *visible = LVGlobalHelper::currentViewController();
    QWidget *host = visible ? visible->view() : AppWindow::keyWindow();
    if (!host) {
        deleteLater();
        return;
    }
    setParent(host);
    setGeometry(0, 0, host->width(), host->height());
    m_identityBackView->move((width() - m_identityBackView->width()) / 2,
                             (height() - m_identityBackView->height()) / 2);
    QWidget::show();
    raise();
    // Nothing under the question takes a press until it is answered or closed.
    LVGlobalHelper::coverWithScreen(this, visible);
    auto *fade = new QGraphicsOpacityEffect(m_identityBackView);
    fade->setOpacity(0.0);
    m_identityBackView->setGraphicsEffect(fade);
    Animations::animate(fade, "opacity", 1.0, 800);
}

void LVSignInIdentifyView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 140));
}

void LVSignInIdentifyView::selectedIdentity(QPushButton *sender)
{
    if (m_finished)
        return;
    m_finished = true;
    const qint64 tag = ViewTags::tag(sender);
    auto report = m_didClickedItem;
    _selectedDismiss();
    if (report)
        report(tag);
}

void LVSignInIdentifyView::_selectedDismiss()
{
    // The overlay slides up out of the screen and goes. The choice is made: from now on it covers nothing and holds no
    // key, so that what is typed straight after it reaches the screen it opens.
    ModalCovers::release(this);
    QPointer<LVSignInIdentifyView> self(this);
    Animations::animate(this, "pos", QPoint(0, -height()), 250, [self] {
        if (self) {
            self->hide();
            self->deleteLater();
        }
    });
}

void LVSignInIdentifyView::dismiss(QObject *)
{
    if (m_finished)
        return;
    m_finished = true;
    ModalCovers::release(this);   // closed: the keys go back to the screen under it as it fades
    auto *fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(1.0);
    setGraphicsEffect(fade);
    QPointer<LVSignInIdentifyView> self(this);
    Animations::animate(fade, "opacity", 0.0, 300, [self] {
        if (self) {
            self->hide();
            self->deleteLater();
        }
    });
}
