/*
 * Builds a scrolling guide screen: a fixed picture, a white card below it with a title, a wrapped
 * description and a button, and two soft shadow strips along their right and bottom edges.
 * viewDidLoad runs _customInterface, which creates the scroll view, then the picture, then the
 * card, in that order because the card takes its width and top from the picture's geometry. The
 * shadows come last because they read both geometries. A click on the button goes through
 * _attemptCreate and _addNewProduction to the create-a-work popup. LVWaterMarkViewController, also
 * defined here, only sets its title.
 */
#include "works/authoring/LVCreateWorkGuideController.h"

#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/imageview.h"
#include "platform/scrollview.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "works/authoring/ImageView+SelectSource.h"
#include "works/authoring/LVWorkCreateTool.h"

#include <QLabel>
#include <QPainter>

LUMVANE_REGISTER_SCENE("ProductionsManage", "LVWaterMarkViewController", LVWaterMarkViewController);

namespace {

QColor rgbF(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

// A strip that fades from a soft grey to nothing between two points given as fractions of its size.
class GradientStrip : public QWidget
{
public:
    GradientStrip(QPointF start, QPointF end, QWidget *parent) : QWidget(parent), m_start(start), m_end(end)
    {
        // Lets clicks fall through to the picture, card or button under the strip, so the shadow
        // does not take taps meant for what lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The fractions are scaled to the current size on every paint, so the fade follows any
        // resize. For a 7-wide strip with start (0, 0.5) and end (1, 0.5), the gradient runs from
        // x 0 to x 7 across its middle.
        QLinearGradient gradient(QPointF(m_start.x() * width(), m_start.y() * height()),
                                 QPointF(m_end.x() * width(), m_end.y() * height()));
        QColor from = QColor::fromRgbF(0.608f, 0.608f, 0.608f, 0.4f);
        gradient.setColorAt(0, from);
        // Fully transparent at the far end, so the strip blends into whatever is behind it instead
        // of ending in a hard edge.
        gradient.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(rect(), gradient);
    }

private:
    QPointF m_start;
    QPointF m_end;
};

} // namespace

LVCreateWorkGuideController::LVCreateWorkGuideController(QObject *parent)
    : LVViewController(parent)
{
}

void LVCreateWorkGuideController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customInterface();
}

void LVCreateWorkGuideController::_customInterface()
{
    setTitle(QStringLiteral("生成作品"));
    const QColor background(239, 239, 244);
    fillBackground(view(), background);
    m_scrollView = new ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    fillBackground(m_scrollView, background);
    // Before the view is laid out its rect may be empty; the full screen size is used then so the
    // scroll view still gets a usable frame.
    m_scrollView->setGeometry(view()->rect().isEmpty() ? QRect(QPoint(0, 0), Screen::size()) : view()->rect());
    m_scrollView->setAlwaysBounceVertical(true);
    _customTopImageView();
    _customBottomView();

    // The shadows: down the right edge of picture and card, and along the card's bottom.
    const QRect picture = m_imageView->geometry();
    const QRect card = m_bottomView->geometry();
    // On a 375-wide screen the picture is 345 by 200 at (15, 50) and the card is 345 by 210 at
    // (15, 250). This strip therefore sits at x 360 and is 7 wide and 410 tall, fading left to
    // right; the next one lies at y 460 under the card, fading downwards.
    _gradientLayer(QRect(picture.right() + 1, picture.top(), shadowThickness, picture.height() + card.height()),
                   QPointF(0, 0.5), QPointF(1, 0.5));
    _gradientLayer(QRect(card.left(), card.bottom() + 1, card.width(), shadowThickness), QPointF(0.5, 0),
                   QPointF(0.5, 1));
    // The content ends 20 below the bottom shadow: with the numbers above, 459 + 1 + 7 + 20 = 487.
    m_scrollView->setContentSize(QSizeF(Screen::width(), card.bottom() + 1 + shadowThickness + 20));
}

void LVCreateWorkGuideController::_customTopImageView()
{
    // Leaves 15 of margin on each side; the height keeps a width-to-height ratio of 1.725, so 345
    // wide gives lround(200.0) = 200.
    const int width = Screen::width() - 30;
    m_imageView = new ImageView(m_scrollView->contentView());
    m_imageView->setObjectName(QStringLiteral("imageView"));
    fillBackground(m_imageView, Qt::white);
    m_imageView->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_imageView->setGeometry(15, 50, width, int(std::lround(width / 1.725)));
    m_imageView->setImage(qor_bundleImage(QStringLiteral("cloudPhone")));
}

void LVCreateWorkGuideController::_customBottomView()
{
    const QRect picture = m_imageView->geometry();
    const int width = picture.width();
    // The card keeps a ratio of 1.6428571428571428 (23/14), so a 345-wide picture gives a card
    // exactly 210 tall. The height stays a double so the fractional offsets below are taken of the
    // unrounded value.
    const double height = width / 1.6428571428571428;
    m_bottomView = new QWidget(m_scrollView->contentView());
    m_bottomView->setObjectName(QStringLiteral("bottomView"));
    fillBackground(m_bottomView, Qt::white);
    // Starts one pixel below the picture's bottom row (QRect::bottom is top + height - 1), so the
    // two meet with no gap or overlap.
    m_bottomView->setGeometry(15, picture.bottom() + 1, width, int(std::lround(height)));

    auto *title = new QLabel(QStringLiteral("生成作品并分享给客户"), m_bottomView);
    title->setFont(Fonts::bold(16));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(rgbF(0.337, 0.353, 0.361).name()));
    title->adjustSize();
    // Centred horizontally after adjustSize has sized the label to its text; its top is 13 % of
    // the card height, which is 27 for a 210-tall card.
    title->move((width - title->width()) / 2, int(std::lround(0.13 * height)));

    auto *detail = new QLabel(QStringLiteral("使用最新客片制作一部电子相册，并分享给微信客户，客户的分享会为您带来更多业务"),
                              m_bottomView);
    detail->setFont(Fonts::system(14));
    detail->setStyleSheet(QStringLiteral("color: %1;").arg(rgbF(0.51, 0.537, 0.553).name()));
    detail->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    detail->setWordWrap(true);
    const int detailWidth = width - 52;
    // Inset 26 on each side, with its height taken from heightForWidth so the wrapped text is not
    // clipped. It sits 10 % of the card height (21 for 210) below the title.
    detail->setGeometry(26, title->geometry().bottom() + 1 + int(std::lround(0.1 * height)), detailWidth,
                        detail->heightForWidth(detailWidth));

    m_attemptButton = new QPushButton(QStringLiteral("试着开始制作吧"), m_bottomView);
    m_attemptButton->setAccessibleName(QStringLiteral("试着开始制作吧"));
    m_attemptButton->setFont(Fonts::system(15));
    m_attemptButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none;"
                                                  " border-radius: 3px; }")
                                       .arg(rgbF(0.69, 0.725, 0.761).name()));
    // Spans the card less 20 on each side and sits 17 % of the card height below the description
    // (lround(35.7) = 36 for 210).
    m_attemptButton->setGeometry(20, detail->geometry().bottom() + 1 + int(std::lround(0.17 * height)), width - 40, 40);
    // The click handler acts only while the controller still exists; the QPointer reads null once
    // it has been destroyed.
    QPointer<LVCreateWorkGuideController> self(this);
    connect(m_attemptButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->_attemptCreate();
    });
}

QWidget *LVCreateWorkGuideController::_gradientLayer(const QRect &frame, QPointF startPoint, QPointF endPoint)
{
    auto *strip = new GradientStrip(startPoint, endPoint, m_scrollView->contentView());
    strip->setGeometry(frame);
    // A child created under an already visible parent stays hidden until shown, so this makes the
    // strip appear. Because it is created after the picture and the card, it is stacked above
    // them.
    strip->show();
    return strip;
}

void LVCreateWorkGuideController::_attemptCreate()
{
    _addNewProduction();
}

void LVCreateWorkGuideController::_addNewProduction()
{
    // true makes whatever screen the popup's choice pushes hide the tab bar.
    LVWorkCreateTool::showPopup(true);
}

// --- LVWaterMarkViewController ------------------------------------------------------------------------------------

LVWaterMarkViewController::LVWaterMarkViewController(QObject *parent)
    : LVViewController(parent)
{
}

void LVWaterMarkViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    setTitle(QStringLiteral("水印签名"));
}
