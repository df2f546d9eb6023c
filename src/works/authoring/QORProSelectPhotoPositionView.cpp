#include "works/authoring/QORProSelectPhotoPositionView.h"

#include "frame/LVGlobalHelper.h"
#include "platform/clock.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"

#include <QScopeGuard>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>

namespace {

constexpr char32_t kCloseGlyph = 0xE91B;
constexpr int kChoiceSide = 110;

// A round choice with its title. Its see-through look is drawn in its colours: an opacity effect inside the popup's
// own fading effect would not draw.
class ChoiceButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)
public:
    ChoiceButton(const QString &title, const QColor &colour, QWidget *parent)
        : QPushButton(title, parent)
        , m_colour(colour)
    {
        setAccessibleName(title);
        setFont(Fonts::system(14));
        setFixedSize(kChoiceSide, kChoiceSide);
        setAlpha(QORProSelectPhotoPositionView::choiceAlpha);
    }
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha)
    {
        m_alpha = alpha;
        QColor fill = m_colour;
        fill.setAlphaF(float(alpha));
        QColor text(Qt::white);
        text.setAlphaF(float(alpha));
        setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: %3px; }")
                          .arg(text.name(QColor::HexArgb), fill.name(QColor::HexArgb))
                          .arg(kChoiceSide / 2));
    }

private:
    QColor m_colour;
    qreal m_alpha = 1;
};

} // namespace

QORProSelectPhotoPositionView::QORProSelectPhotoPositionView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, false);
    resize(Screen::size());
    m_leftButton = new ChoiceButton(QStringLiteral("电脑创建"), QColor(64, 158, 255), this);
    ViewTags::setTag(m_leftButton, 1);
    m_rightButton = new ChoiceButton(QStringLiteral("手机相册创建"), QColor(246, 98, 72), this);
    ViewTags::setTag(m_rightButton, 2);
    m_cancelButton = new QPushButton(Fonts::glyph(kCloseGlyph), this);
    m_cancelButton->setAccessibleName(QStringLiteral("关闭"));
    m_cancelButton->setFont(Fonts::icon(24));
    m_cancelButton->setFixedSize(44, 44);
    m_cancelButton->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(86, 90, 92); background: transparent; border: none; }"));
    ViewTags::setTag(m_cancelButton, cancelTag);
    QPointer<QORProSelectPhotoPositionView> self(this);
    for (QPushButton *button : {m_leftButton.data(), m_rightButton.data()})
        connect(button, &QPushButton::clicked, this, [self, button] {
            if (self)
                self->selectFromPhotPosition(button);
        });
    connect(m_cancelButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->_cancelButtonClick(self->m_cancelButton);
    });
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(1);
    setGraphicsEffect(m_effect);
    _layout();
}

void QORProSelectPhotoPositionView::setAlpha(qreal alpha)
{
    m_alpha = alpha;
    m_effect->setOpacity(alpha);
}

void QORProSelectPhotoPositionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, 242));
}

void QORProSelectPhotoPositionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _layout();
}

void QORProSelectPhotoPositionView::_layout()
{
    const int w = width();
    const int h = height();
    const int y = h - 120 - 44 - kChoiceSide;
    m_leftButton->move(w / 4 - kChoiceSide / 2, y);
    m_rightButton->move(3 * w / 4 - kChoiceSide / 2, y);
    m_cancelButton->move(w / 2 - 22, h - 20 - 44);
}

void QORProSelectPhotoPositionView::show()
{
    AppWindow *window = AppWindow::keyWindow();
    if (window) {
        resize(window->size());
        window->addOverlay(this);
    }
    // The choice is asked for the screen that shows it: it goes with that screen, whatever takes it away, and
    // nothing under it takes a press while it shows.
    LVGlobalHelper::coverWithScreen(this);
    QWidget::show();
    raise();
    setAlpha(0);
    Animations::animate(this, "alpha", 1.0, 300);
    // The choices rise from the bottom edge to where they stand.
    const QPoint leftHome = m_leftButton->pos();
    const QPoint rightHome = m_rightButton->pos();
    _rise(m_leftButton, leftHome, 0, false);
    _rise(m_rightButton, rightHome, 200, true);
}

void QORProSelectPhotoPositionView::_rise(QPushButton *button, QPoint home, int delayMs, bool spring)
{
    auto *choice = static_cast<ChoiceButton *>(button);
    const int bottom = height() - button->height() / 2;
    button->move(home.x(), bottom);
    choice->setAlpha(0);
    QPointer<ChoiceButton> guard(choice);
    auto start = [guard, home, spring] {
        if (!guard)
            return;
        if (Animations::isInstant()) {
            guard->move(home);
            guard->setAlpha(choiceAlpha);
            return;
        }
        auto *move = new QPropertyAnimation(guard, "pos", guard);
        move->setDuration(500);
        move->setEndValue(home);
        // A spring that overshoots a little and settles (damping 0.6); the left choice eases straight in.
        move->setEasingCurve(spring ? QEasingCurve(QEasingCurve::OutBack) : QEasingCurve(QEasingCurve::InOutQuad));
        move->start(QAbstractAnimation::DeleteWhenStopped);
        auto *fade = new QPropertyAnimation(guard, "alpha", guard);
        fade->setDuration(500);
        fade->setEndValue(choiceAlpha);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    };
    if (delayMs > 0 && !Animations::isInstant())
        Dispatch::after(delayMs / 1000.0, this, start);
    else
        start();
}

void QORProSelectPhotoPositionView::hideWithClickedButtonTag(qint64 tag)
{
    if (m_hiding)
        return;
    m_hiding = true;
    QPointer<QORProSelectPhotoPositionView> self(this);
    // While the sheet goes away the window takes no taps: a second tap lands on nothing underneath. What the choice
    // opens comes once it has gone, and what is typed meanwhile is for that.
    auto preparing = ScreenChanges::prepare(this);
    ScreenChanges::holdDuring(Animations::animate(this, "alpha", 0.0, 300, [self, tag, preparing] {
        const auto ended = qScopeGuard([preparing] { preparing->end(); });
        if (!self)
            return;
        const auto callback = self->selectIndexReturn;
        // Gone before the choice acts, so that what it opens is not left under the popup's cover.
        self->QWidget::hide();
        self->deleteLater();
        if (callback)
            callback(tag);
    }));
}

void QORProSelectPhotoPositionView::selectFromPhotPosition(QPushButton *button)
{
    hideWithClickedButtonTag(ViewTags::tag(button));
}

void QORProSelectPhotoPositionView::_cancelButtonClick(QPushButton *button)
{
    const auto callback = selectIndexReturn;
    hide();
    if (callback)
        callback(ViewTags::tag(button));
}

#include "QORProSelectPhotoPositionView.moc"
