#include "frame/LVSignInSupport.h"

#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "platform/fonts.h"
#include "platform/notificationcenter.h"
#include "platform/textfield.h"
#include "platform/viewcontroller.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>

namespace LVSignIn {

FieldRow::FieldRow(char32_t glyph, const QString &placeholder, QWidget *parent)
    : QWidget(parent)
    , m_symbol(new QLabel(Fonts::glyph(glyph), this))
    , m_field(new TextField(this))
{
    m_symbol->setFont(Fonts::icon(20));
    m_symbol->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
    m_symbol->setFixedWidth(24);
    m_symbol->setAlignment(Qt::AlignCenter);
    m_field->setPlaceholder(placeholder);
    m_field->setFont(Fonts::system(16));
    m_field->setStyleSheet(QStringLiteral("background:transparent;"));
    m_field->setTextColor(Qt::white);
    m_field->setPlaceholderColor(Qt::white);
    m_field->setTintColor(brandColor());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(6);
    layout->addWidget(m_symbol);
    layout->addWidget(m_field, 1);
    setFixedHeight(46);
}

void FieldRow::setAccessory(QWidget *accessory)
{
    m_accessory = accessory;
    accessory->setParent(this);
    static_cast<QHBoxLayout *>(layout())->addWidget(accessory);
}

void FieldRow::paintEvent(QPaintEvent *)
{
    // The white hairline along the bottom of the row (half a point: one device pixel at half strength).
    QPainter p(this);
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor(255, 255, 255, 170));
}

Backdrop::Backdrop(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Backdrop::setImage(const QPixmap &image)
{
    m_image = image;
    update();
}

void Backdrop::setDim(int alpha)
{
    m_dim = alpha;
    update();
}

void Backdrop::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(34, 30, 44));
    if (!m_image.isNull()) {
        // Aspect fill: scale to cover the whole view and crop the overflow evenly.
        const QSizeF fill = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        const QRectF target((width() - fill.width()) / 2, (height() - fill.height()) / 2, fill.width(),
                            fill.height());
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(target, m_image, QRectF(m_image.rect()));
    }
    if (m_dim > 0)
        p.fillRect(rect(), QColor(0, 0, 0, m_dim));
}

void closeSignInScreens(ViewController *screen)
{
    if (!screen)
        return;
    auto isSignInScreen = [](ViewController *c) {
        return c->isKindOfClass("QORHomeViewController") || c->isKindOfClass("QORSignInViewController")
               || c->isKindOfClass("QORSignUpViewController");
    };
    ViewController *under = screen->presentingViewController();
    while (under && isSignInScreen(under) && under->presentingViewController())
        under = under->presentingViewController();
    if (under && !isSignInScreen(under))
        under->dismissViewController(true);
    else
        screen->dismissViewController(true);
}

void finishSignInWithoutScreen(const QVariantMap &record, const std::function<void()> &signInSuccessCallBack)
{
    LVUserSession::addUserWithInformation(record);
    if (signInSuccessCallBack)
        signInSuccessCallBack();
    // A signed-in user is not left on the landing.
    if (LVUserSession::isHomeViewPresented())
        if (ViewController *landing = LVGlobalHelper::currentViewController())
            landing->dismissViewController(true);
    NotificationCenter::defaultCenter().post(QStringLiteral("signInSuccess"));
}

} // namespace LVSignIn
