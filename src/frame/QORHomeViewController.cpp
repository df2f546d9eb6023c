/*
 * Builds the sign-in landing in code: a dimmed backdrop carries a close button, the name and
 * slogan, and log-in, register and look-around buttons stacked by a vertical layout. Log-in and
 * register present further screens over it; look-around and close both dismiss it while a
 * process-wide flag tells uncovered screens not to present it again. The view is built in loadView
 * and wired in viewDidLoad, which needs the buttons to exist already.
 */
#include "frame/QORHomeViewController.h"

#include "frame/LVSignInIdentifyView.h"
#include "frame/LVSignInSupport.h"
#include "frame/QORSignInViewController.h"
#include "frame/QORSignUpViewController.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace LVSignIn;

namespace {
// Shared by every landing and read through isLeavingToLookAround; it is up while a look-around
// dismissal runs.
bool g_leavingToLookAround = false;
}

QORHomeViewController::QORHomeViewController(QObject *parent)
    : ViewController(parent)
{
}

QORHomeViewController::~QORHomeViewController()
{
    // A landing that goes before its dismissal has ended takes the look-around with it.
    if (m_leavingToLookAround)
        g_leavingToLookAround = false;
}

void QORHomeViewController::loadView()
{
    m_backImageView = new Backdrop;
    m_backImageView->setDim(40);
    setView(m_backImageView);
    QWidget *root = m_backImageView;

    m_backButton = Buttons::glyph(0xE91B, QStringLiteral("关闭"), Qt::white, 20, root);
    m_backButton->setFixedSize(44, 44);

    auto *name = new QLabel(QStringLiteral("Lumvane"), root);
    name->setFont(Fonts::system(40, QFont::Light));
    name->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    name->setAlignment(Qt::AlignCenter);
    auto *slogan = new QLabel(QStringLiteral("为摄影师打造的接单与作品平台"), root);
    slogan->setFont(Fonts::system(15));
    slogan->setStyleSheet(QStringLiteral("color:rgba(255,255,255,220);background:transparent;"));
    slogan->setAlignment(Qt::AlignCenter);

    m_logInButton = Buttons::filled(QStringLiteral("登录"), brandColor(), 4, root);
    m_regist = Buttons::filled(QStringLiteral("注册"), Qt::black, 4, root);
    for (QPushButton *b : {m_logInButton, m_regist})
        b->setFixedHeight(44);
    m_experienceButton = Buttons::text(QStringLiteral("随便看看"), Qt::white, 15, root);
    m_experienceButton->setFixedHeight(36);

    // Margins are 20 at the sides, 26 on top and 28 below; the stretch after the slogan pushes the
    // buttons to the bottom, and stretch factor 1 gives the two main buttons equal halves of their
    // row.
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(20, 20 + 6, 20, 28);
    layout->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->addWidget(m_backButton);
    top->addStretch();
    layout->addLayout(top);
    layout->addSpacing(90);
    layout->addWidget(name);
    layout->addSpacing(6);
    layout->addWidget(slogan);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(15);
    buttons->addWidget(m_logInButton, 1);
    buttons->addWidget(m_regist, 1);
    layout->addLayout(buttons);
    layout->addSpacing(14);
    layout->addWidget(m_experienceButton, 0, Qt::AlignHCenter);
}

void QORHomeViewController::viewDidLoad()
{
    _customWidget();
    // With no names the backdrop gets no picture; otherwise only the first name is used, decoded
    // to cover the screen's size.
    if (!m_imagesNameArray.isEmpty())
        m_backImageView->setImage(Image::namedCovering(m_imagesNameArray.first(), Screen::size()));
    connect(m_logInButton, &QPushButton::clicked, this, [this] { logIn(m_logInButton); });
    connect(m_regist, &QPushButton::clicked, this, [this] { regist(m_regist); });
    connect(m_experienceButton, &QPushButton::clicked, this, [this] { experience(m_experienceButton); });
    // The close button leaves the landing the way "look around" does.
    connect(m_backButton, &QPushButton::clicked, this, [this] { experience(m_backButton); });
}

void QORHomeViewController::prepareImages(const QStringList &names)
{
    // The landing shows its first picture only.
    if (!names.isEmpty())
        Image::prepareCovering(names.first(), Screen::size());
}

void QORHomeViewController::_customWidget()
{
    // The register button is black and the log-in button carries the brand colour (set as they are made); the back
    // button shows the close glyph.
    m_backButton->setText(Fonts::glyph(0xE91B));
}

void QORHomeViewController::logIn(QObject *)
{
    presentViewController(new QORSignInViewController, true);
}

bool QORHomeViewController::isLeavingToLookAround()
{
    return g_leavingToLookAround;
}

void QORHomeViewController::experience(QObject *)
{
    // The screens uncovered by this dismissal appear while it ends; the flag is down again right after.
    g_leavingToLookAround = m_leavingToLookAround = true;
    // A guarded pointer lets the completion run after this landing is destroyed: the global flag
    // still drops, and the member is only touched while the landing lives.
    QPointer<QORHomeViewController> self(this);
    dismissViewController(true, [self] {
        g_leavingToLookAround = false;
        if (self)
            self->m_leavingToLookAround = false;
    });
}

void QORHomeViewController::regist(QObject *)
{
    // The identity picker is shown on its own; its chosen tag reaches the sign-up screen only if
    // the landing still exists.
    auto *identify = new LVSignInIdentifyView;
    QPointer<QORHomeViewController> self(this);
    identify->setDidClickedItem([self](qint64 tag) {
        if (self)
            self->_presentToSignUp(tag);
    });
    identify->show();
}

void QORHomeViewController::_presentToSignUp(qint64 identity)
{
    auto *signUp = new QORSignUpViewController;
    // Sign-up opens as type 1 with the picked identity; its success callback does nothing here.
    signUp->setType(1);
    signUp->setIdentity(identity);
    signUp->setSignInSuccessCallBack([] {});
    presentViewController(signUp, true);
}
