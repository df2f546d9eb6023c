/*
 * Builds and drives the panel that lies over the playing slides, and the loader shown before the
 * first photo. The panel's constructor lays out every view on a full-screen widget. It then routes
 * the tap recognizer and the buttons into private handlers, which animate the fadeAlpha property
 * or the bar's position and call the owner's callbacks. Each change of alpha or mode, and each
 * show, passes through applyFadeAlpha. That method sets visibility and opacity for the eight panel
 * views: through their proxy items on a graphics stage, through ViewTransform elsewhere. The
 * loader moves its two balls on a timer in step and removes itself after the fade started by hide.
 */
#include "works/playback/QORPlaySlideView.h"

#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/taprecognizer.h"
#include "platform/viewtransform.h"

#include <QGraphicsProxyWidget>
#include "platform/window.h"

#include <QLabel>
#include <QLinearGradient>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// The bar of a trial play: darkest at the top, clear at its bottom edge, so the close button reads over any photo.
class GradientBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The gradient runs along the current height, so a resized bar still shades from top to
    // bottom; alpha 102 of 255 is 40 percent black at the top.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, QColor(0, 0, 0, 102));
        shade.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(rect(), shade);
    }
};

// A plain backdrop of the panel, painted by itself so it shows the same on a stage and off it.
class Backdrop : public QWidget
{
public:
    // Colour and corner radius are fixed at construction; the panel uses radius 0 for the
    // full-screen backdrop and 8 for the card.
    Backdrop(const QColor &colour, qreal radius, QWidget *parent)
        : QWidget(parent)
        , m_colour(colour)
        , m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        // The rounded rectangle fills the whole widget, so the widget's geometry alone decides the
        // card's shape on screen; antialiasing keeps the corners smooth.
        p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    QColor m_colour;
    qreal m_radius;
};

// Makes a flat, borderless icon button from a glyph of the icon font, white on a clear background;
// a caller may replace the style sheet afterwards, as the play button does.
QPushButton *glyphButton(char32_t glyph, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(Fonts::glyph(glyph), parent);
    button->setAccessibleName(name);
    button->setFont(Fonts::icon(22));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:white;}"));
    return button;
}

} // namespace

QORPlaySlideView::QORPlaySlideView(quint64 orientation, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("QORPlaySlideView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    const QSize screen = Screen::size();
    // For orientation 1 the screen size is transposed, so a 375 by 667 screen gives a 667 by 375
    // panel; layoutPanel reads this size, so the geometry must be set before it runs.
    setGeometry(QRect(QPoint(), orientation == 1 ? screen.transposed() : screen));

    // The panel of a published work: backgrounds first, then what they carry.
    m_contentBackView = new Backdrop(QColor(0, 0, 0, 110), 0, this);
    m_contentBackView->setObjectName(QStringLiteral("playContentBackView"));
    m_mainView = new Backdrop(QColor(0, 0, 0, 80), 8, this);
    m_mainView->setObjectName(QStringLiteral("playMainView"));
    m_headerImageView = new ImageView(this);
    m_headerImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headerImageView->setImage(QImage());
    m_nicknameLabel = new QLabel(this);
    m_nicknameLabel->setTextFormat(Qt::PlainText);
    m_nicknameLabel->setFont(Fonts::system(14));
    m_nicknameLabel->setStyleSheet(QStringLiteral("color:rgba(255,255,255,220);"));
    m_nicknameLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(Fonts::bold(19));
    m_titleLabel->setStyleSheet(QStringLiteral("color:white;"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    m_playingButton = glyphButton(0xE9BF, QStringLiteral("播放"), this);
    m_playingButton->setFont(Fonts::icon(20));
    // The play button's frame: radius 3, a hairline of white 0.945 at half alpha.
    m_playingButton->setStyleSheet(QStringLiteral("QPushButton{border:0.5px solid rgba(241,241,241,128);border-radius:3px;"
                                                  "background:transparent;color:white;}"));
    m_shareButton = new QPushButton(QStringLiteral("分享"), this);
    m_shareButton->setAccessibleName(QStringLiteral("分享"));
    m_shareButton->setFont(Fonts::system(15));
    m_shareButton->setCursor(Qt::PointingHandCursor);
    m_dismissButton = glyphButton(0xE90B, QStringLiteral("关闭"), this);
    // These decorative views let mouse events through, so a tap on them reaches the panel itself,
    // where the tap recognizer listens; applyFadeAlpha also keeps their stage items from taking
    // buttons.
    for (QWidget *decor : {m_contentBackView, m_mainView, static_cast<QWidget *>(m_headerImageView),
                           static_cast<QWidget *>(m_nicknameLabel), static_cast<QWidget *>(m_titleLabel)})
        decor->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The bar of a trial play, waiting above the top edge.
    m_localNavView = new GradientBar(this);
    m_localNavView->setObjectName(QStringLiteral("playLocalNavView"));
    m_localDismissButton = glyphButton(0xE90B, QStringLiteral("关闭"), m_localNavView);

    // Layout comes before the bar is moved, because the move below uses the bar height that
    // layoutPanel sets.
    layoutPanel();
    // Items of their own on a stage paint their background unless told it is clear.
    for (QWidget *view : fadingViews()) {
        view->setAttribute(Qt::WA_TranslucentBackground);
        view->setAutoFillBackground(false);
    }
    // Starting at alpha 0 hides the eight views until the first tap fades them in.
    setFadeAlpha(0);
    // The bar waits a full bar height above the top edge, at y -64, the same position the
    // slide-out animation returns it to.
    m_localNavView->move(0, -m_localNavView->height());
    m_localNavView->hide();

    m_tapGesture = new TapRecognizer(this);
    // Each signal goes through a lambda into a private handler; the tap is the only way to open
    // the panel or to toggle the bar.
    connect(m_tapGesture, &TapRecognizer::tapped, this, [this] { _mainViewHasBeenTouch(); });
    connect(m_playingButton, &QPushButton::clicked, this, [this] { _play(); });
    connect(m_shareButton, &QPushButton::clicked, this, [this] { _share(); });
    connect(m_dismissButton, &QPushButton::clicked, this, [this] { _dismiss(); });
    connect(m_localDismissButton, &QPushButton::clicked, this, [this] { _dismiss(); });
    // Applies the published-work mode once everything is connected, which runs applyFadeAlpha
    // again at alpha 0 and keeps the bar hidden.
    setIsLocalCreate(false);
}

void QORPlaySlideView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void QORPlaySlideView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void QORPlaySlideView::layoutPanel()
{
    const int w = width();
    const int h = height();
    m_contentBackView->setGeometry(rect());
    // The card is at most 280 wide and keeps 30 on each side of narrower screens: a 375-wide
    // screen gives 280 at x 47, a 300-wide one 240 at x 30; with a height of 667 the 250-high card
    // starts at y 208.
    const int cardWidth = std::min(w - 60, 280);
    const int cardHeight = 250;
    const QRect card((w - cardWidth) / 2, (h - cardHeight) / 2, cardWidth, cardHeight);
    m_mainView->setGeometry(card);
    // The 64-point avatar is centred under the card's top, and a corner radius of half its side
    // makes it round.
    m_headerImageView->setGeometry(card.center().x() - 32, card.top() + 22, 64, 64);
    m_headerImageView->setCornerRadius(32);
    m_nicknameLabel->setGeometry(card.left() + 10, card.top() + 94, card.width() - 20, 22);
    m_titleLabel->setGeometry(card.left() + 14, card.top() + 120, card.width() - 28, 52);
    // Play and share are each 84 wide with 24 between them, mirrored about the card's centre, both
    // 60 above the card's bottom edge.
    m_playingButton->setGeometry(card.center().x() - 96, card.bottom() - 60, 84, 36);
    m_shareButton->setGeometry(card.center().x() + 12, card.bottom() - 60, 84, 36);
    // The share style sheet is set after its geometry because its radius is half the button's
    // height: 36 gives 18, a pill shape.
    m_shareButton->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:%1px;background:rgb(246,98,72);"
                                                "color:white;}QPushButton:pressed{background:rgb(220,84,60);}")
                                     .arg(m_shareButton->height() / 2));
    m_dismissButton->setGeometry(8, 14, 44, 44);
    // Only the bar's width and height are reset; its y is kept, so a layout while it is slid in or
    // out does not move it.
    m_localNavView->setGeometry(0, m_localNavView->y(), w, barHeight);
    m_localDismissButton->setGeometry(8, 20, 44, 44);
}

QList<QWidget *> QORPlaySlideView::fadingViews() const
{
    // This order is the one callers see; the stacking order of stage items comes from the list in
    // applyFadeAlpha instead.
    return {m_playingButton, m_nicknameLabel, m_headerImageView, m_titleLabel,
            m_mainView,      m_dismissButton, m_shareButton,     m_contentBackView};
}

void QORPlaySlideView::setModel(std::shared_ptr<LVPlaySliderModel> model)
{
    m_model = std::move(model);
    // A null model or an empty avatar URL starts no load; the loader is asked to cancel for this
    // view instead, and the texts below become empty.
    const QString avatar = m_model ? m_model->avatar_url : QString();
    if (!avatar.isEmpty())
        ImageLoader::shared().setImage(m_headerImageView, avatar, QPixmap());
    else
        ImageLoader::shared().cancel(m_headerImageView);
    m_titleLabel->setText(m_model ? m_model->title : QString());
    m_nicknameLabel->setText(m_model ? m_model->user_name : QString());
}

void QORPlaySlideView::setIsLocalCreate(bool local)
{
    m_isLocalCreate = local;
    // Only the part of the mode exists on screen: a trial play has no panel, a published work no bar.
    applyFadeAlpha();
    // Leaving trial mode hides the bar at once; entering it leaves the bar hidden until a tap
    // slides it in.
    if (!local)
        m_localNavView->hide();
}

qreal QORPlaySlideView::fadeAlpha() const
{
    return m_fadeAlpha;
}

void QORPlaySlideView::setFadeAlpha(qreal alpha)
{
    // Values outside 0 to 1 are clamped, so 1.2 is stored as 1 and -0.1 as 0.
    m_fadeAlpha = std::clamp(alpha, 0.0, 1.0);
    applyFadeAlpha();
}

void QORPlaySlideView::applyFadeAlpha()
{
    // A view at alpha 0 takes no touches, as on the phone: it is hidden until it fades in again.
    const bool visible = !m_isLocalCreate && m_fadeAlpha > 0;
    // A stage exists only when this panel's window is embedded in a graphics scene through a
    // proxy; without one, opacity goes through ViewTransform.
    QGraphicsProxyWidget *stageProxy = window()->graphicsProxyWidget();
    // The panel's own item first, so that each view's item is made once, inside it.
    if (stageProxy && window() != this && !graphicsProxyWidget())
        stageProxy->createProxyForChildWidget(this);
    // Items are stacked in the order they are made: backdrops first, then what lies on them.
    const QList<QWidget *> stacked{m_contentBackView, m_mainView,    m_headerImageView, m_nicknameLabel,
                                   m_titleLabel,      m_playingButton, m_shareButton,   m_dismissButton};
    // Mid-fade, at alpha 0.3 in published mode, every view is visible at opacity 0.3; in trial
    // mode all are hidden whatever the alpha. The bar is not in this list, so its visibility is
    // set only by the tap handler and setIsLocalCreate.
    for (QWidget *view : stacked) {
        view->setVisible(visible);
        // On a stage each view is an item of its own, faded by the stage; elsewhere it fades by its own transform.
        if (stageProxy) {
            // createProxyForChildWidget returns a view's existing item when it has one, so running
            // this on every alpha change adds no items.
            if (QGraphicsProxyWidget *item = stageProxy->createProxyForChildWidget(view)) {
                item->setOpacity(m_fadeAlpha);
                if (view->testAttribute(Qt::WA_TransparentForMouseEvents))
                    item->setAcceptedMouseButtons(Qt::NoButton);
            }
        } else {
            ViewTransform::of(view)->setOpacity(m_fadeAlpha);
        }
    }
}

void QORPlaySlideView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Reapplies on show, so a panel put on a stage after it was built gets its items and its
    // opacity then.
    applyFadeAlpha();
}

void QORPlaySlideView::fadeTo(qreal alpha, std::function<void()> done)
{
    // Animates the fadeAlpha property, whose writer is setFadeAlpha; done runs when the animation
    // finishes.
    Animations::animate(this, "fadeAlpha", alpha, animationMs, std::move(done));
}

void QORPlaySlideView::_mainViewHasBeenTouch()
{
    // The QPointer lets each completion lambda skip its write if the panel was destroyed while its
    // animation ran.
    QPointer<QORPlaySlideView> self(this);
    if (m_isLocalCreate) {
        if (!m_isShow) {
            m_localNavView->show();
            // Raised so the sliding bar lies above its sibling views.
            m_localNavView->raise();
            Animations::animate(m_localNavView, "pos", QPoint(0, 0), animationMs, [self] {
                if (self)
                    self->m_isShow = true;
            });
        } else {
            Animations::animate(m_localNavView, "pos", QPoint(0, -m_localNavView->height()), animationMs, [self] {
                if (self)
                    self->m_isShow = false;
            });
        }
        return;
    }
    // During a fade-out m_isShow is still true, so a tap then is ignored; a tap during a fade-in
    // starts another fade to 1, since m_isShow is still false.
    if (m_isShow)
        return;
    fadeTo(1, [self] {
        if (self)
            self->m_isShow = true;
    });
    if (sliderViewAnimated)
        sliderViewAnimated(false);
}

void QORPlaySlideView::_play()
{
    QPointer<QORPlaySlideView> self(this);
    fadeTo(0, [self] {
        if (self)
            self->m_isShow = false;
    });
    if (sliderViewAnimated)
        sliderViewAnimated(true);
}

void QORPlaySlideView::_share()
{
    QPointer<QORPlaySlideView> self(this);
    // The tap handler returns at once when the panel is shown. The QPointer check stops share from
    // running on a panel that the owner destroyed from sliderViewAnimated.
    _mainViewHasBeenTouch();
    if (self && share)
        share();
}

void QORPlaySlideView::_dismiss()
{
    // When dismiss is unset, both close buttons do nothing.
    if (dismiss)
        dismiss();
}

// --- The loader --------------------------------------------------------------------------------------------------

LVFilmLoader::LVFilmLoader(QWidget *view, const QRect &frame)
    : QWidget(nullptr)
    , m_superView(view)
    , m_frame(frame)
{
    setObjectName(QStringLiteral("LVFilmLoader"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Touches pass through the loader to the view beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("加载中"));
    // The frame is applied again in show, after the loader has been reparented.
    setGeometry(frame);
    m_ballSuperView = new QWidget(this);
    // The strip is centred in the frame: a 320 by 480 frame gives a 114 by 14 strip at (103, 233).
    m_ballSuperView->setGeometry((frame.width() - stripWidth) / 2, (frame.height() - ballSize) / 2, stripWidth,
                                 ballSize);
    auto ball = [this](const QColor &colour, int x) {
        auto *b = new QWidget(m_ballSuperView);
        b->setAttribute(Qt::WA_StyledBackground);
        b->setGeometry(x, 0, ballSize, ballSize);
        // A border radius of half the side, 7, rounds each 14-point ball into a circle.
        b->setStyleSheet(QStringLiteral("background:%1;border-radius:%2px;").arg(colour.name()).arg(ballSize / 2));
        return b;
    };
    m_greenX = 0;
    // The balls start at the two ends of the 114-wide strip, green at 0 and blue at 100, moving
    // towards each other.
    m_blueX = stripWidth - ballSize;
    m_greenBall = ball(QColor(52, 199, 120), int(m_greenX));
    m_blueBall = ball(QColor(64, 140, 245), int(m_blueX));
    m_timer = new Timer(this);
    connect(m_timer, &Timer::timeout, this, [this] { step(); });
}

LVFilmLoader::~LVFilmLoader() = default;

void LVFilmLoader::show()
{
    // m_superView is a QPointer, so if the view has been destroyed, show does nothing and the
    // timer never starts.
    if (!m_superView)
        return;
    // The loader joins the view only now, so one that is built but never shown stays off screen.
    setParent(m_superView);
    setGeometry(m_frame);
    QWidget::show();
    raise();
    // Each show starts with green running right.
    m_greenRight = true;
    m_timer->start(stepMs, true);
}

bool LVFilmLoader::isRunning() const
{
    // True from show until hide stops the timer.
    return m_timer->isActive();
}

void LVFilmLoader::step()
{
    // Widgets sit on whole points, so the balls keep their places in half points here.
    const qreal edge = m_greenRight ? m_greenX + ballSize : m_blueX + ballSize;
    // Green starts at 0 and blue at 100; after 200 steps of half a point, green's right edge has
    // reached 114, the strip width. The next step turns both round, and blue becomes the ball
    // tested.
    const qreal direction = m_greenRight ? 1 : -1;
    m_greenX += direction * stepPoints;
    m_blueX -= direction * stepPoints;
    m_greenBall->move(qRound(m_greenX), 0);
    m_blueBall->move(qRound(m_blueX), 0);
    // The ball running right is the one tested, as it stood before this step.
    if (edge >= m_ballSuperView->width())
        m_greenRight = !m_greenRight;
}

void LVFilmLoader::hide()
{
    // A second hide during the fade returns here, so only one fade and one deleteLater are ever
    // queued.
    if (m_hiding)
        return;
    m_hiding = true;
    m_timer->stop();
    QPointer<LVFilmLoader> self(this);
    // The loader fades through its ViewTransform opacity and is hidden and deleted only at the
    // end; the QPointer skips that if it was destroyed first.
    Animations::animate(ViewTransform::of(this), "opacity", 0.0, 250, [self] {
        if (self) {
            self->QWidget::hide();
            self->deleteLater();
        }
    });
}
