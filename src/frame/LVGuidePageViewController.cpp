/*
 * Builds a sideways-paged introduction and hands over to the main screens from its last page.
 * viewDidLoad loads one full-screen image per page, pairs each with a title and a detail line, and
 * lays the pages side by side in a scroll area whose scroller snaps to whole screen widths. It
 * then puts a dot control over the bottom. Changes of the horizontal scroll bar's value drive
 * scrollViewDidScroll, which moves the dots. The last page's button runs clickButton, which
 * replaces the key window's root with the "Main" storyboard's initial controller.
 */
#include "frame/LVGuidePageViewController.h"

#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/storyboard.h"
#include "platform/window.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

// --- LVGuidePageViewController -------------------------------------------------------------------------------------

LVGuidePageViewController::LVGuidePageViewController(QObject *parent)
    : ViewController(parent)
    , m_scrollView(new QScrollArea)
    , m_pageControl(new PageControl)
{
}

LVGuidePageViewController::~LVGuidePageViewController()
{
    // Made with the controller; the view owns them once it has been built.
    if (!m_scrollView->parent())
        delete m_scrollView;
    if (!m_pageControl->parent())
        delete m_pageControl;
}

void LVGuidePageViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Each page is exactly one screen, so W is both a page's width and the distance between page
    // offsets.
    const int W = Screen::width();
    const int H = Screen::height();

    m_titleArray = {QStringLiteral("摄影师的专属“公众号”"), QStringLiteral("告别混乱，迎接高效"),
                    QStringLiteral("极速下单"), QStringLiteral("营销专家")};
    m_detailArray = {QStringLiteral("一键分享微信，秀出你的个人主页"), QStringLiteral("用最简单的方式帮您打理摄影之外的事务"),
                     QStringLiteral("无需下载APP，微信直接下单"), QStringLiteral("全方位追踪客户在微信中的传播数据")};
    // The number of images fixes the number of pages; titles and details are matched to the images
    // by index.
    for (const char *name : {"FirstPage", "SecondPage", "ThirdPage", "FourthPage"})
        m_imageArray.append(Image::named(QString::fromLatin1(name), QSize(W, H)));

    // The pager: no indicators, no bouncing, one page per swipe.
    m_scrollView->setParent(view());
    m_scrollView->setObjectName(QStringLiteral("guideScrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setGeometry(0, 0, W, H);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("guideContent"));
    // The content is one screen wide per page, e.g. four pages on a 375-point screen give 1500.
    content->setFixedSize(W * int(m_imageArray.size()), H);
    m_scrollView->setWidget(content);
    // Lets a left-button drag scroll the viewport the way a touch swipe does.
    QScroller::grabGesture(m_scrollView->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller *scroller = QScroller::scroller(m_scrollView->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    // With overshoot off in both directions, the pager cannot be dragged past the first or last
    // page.
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
    // Snap points at every page's left edge make a flick end on a page boundary, e.g. 0, 375, 750
    // and 1125 for W = 375.
    QList<qreal> snaps;
    for (int i = 0; i < m_imageArray.size(); ++i)
        snaps.append(qreal(i * W));
    scroller->setSnapPositionsX(snaps);
    connect(m_scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &LVGuidePageViewController::scrollViewDidScroll);

    for (int i = 0; i < m_imageArray.size(); ++i) {
        auto *imageView = new QLabel(content);
        imageView->setTextFormat(Qt::PlainText);
        imageView->setObjectName(QStringLiteral("guidePage%1").arg(i));
        imageView->setPixmap(m_imageArray[i]);
        imageView->setScaledContents(true);
        imageView->setGeometry(i * W, 0, W, H);

        // value() gives an empty text when there are fewer titles than images, so a page may lack
        // a title but indexing cannot fail.
        auto *title = new QLabel(m_titleArray.value(i), content);
        title->setTextFormat(Qt::PlainText);
        title->setFont(Fonts::system(24));
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
        title->setGeometry(i * W, 62, W, 30);

        auto *detail = new QLabel(m_detailArray.value(i), content);
        detail->setTextFormat(Qt::PlainText);
        detail->setFont(Fonts::system(16));
        detail->setAlignment(Qt::AlignCenter);
        detail->setStyleSheet(QStringLiteral("color:white;background:transparent;"));
        detail->setGeometry(i * W, 98, W, 22);

        // Only the last page gets the button, and it is a child of that page's image so it scrolls
        // with it.
        if (i == m_imageArray.size() - 1) {
            auto *button = new QPushButton(QStringLiteral("开启体验"), imageView);
            button->setObjectName(QStringLiteral("enableButton"));
            button->setAccessibleName(QStringLiteral("开启体验"));
            button->setFont(Fonts::system(14));
            button->setCursor(Qt::PointingHandCursor);
            // The radius rounds 95 × 0.0625 = 5.9375 to 6 pixels.
            const int radius = qRound(95 * 0.0625);
            button->setStyleSheet(QStringLiteral("QPushButton{color:rgb(250,207,89);background:transparent;"
                                                 "border:1px solid rgb(250,207,89);border-radius:%1px;}"
                                                 "QPushButton:pressed{background:rgba(250,207,89,40);}")
                                      .arg(radius));
            // The button is centred using integer halves (95 / 2 = 47), and its top is 120 points
            // above the screen's bottom, leaving 80 below its lower edge.
            button->setGeometry(W / 2 - 95 / 2, H - 100 - 20, 95, 40);
            connect(button, &QPushButton::clicked, this, &LVGuidePageViewController::clickButton);
            m_enableButton = button;
        }
    }

    fillBackground(view(), QColor(255, 165, 0));

    m_pageControl->setParent(view());
    // The dots only follow the pager; swipes that start on them belong to the pager beneath.
    m_pageControl->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pageControl->setPageIndicatorTintColor(QColor::fromRgbF(0.91, 0.91, 0.91));
    m_pageControl->setCurrentPageIndicatorTintColor(QColor::fromRgbF(0.82, 0.82, 0.82));
    m_pageControl->setNumberOfPages(int(m_imageArray.size()));
    m_pageControl->setCurrentPage(0);
    const QSize dots = m_pageControl->sizeHint();
    // The dots are centred horizontally, with their vertical centre 44 points above the bottom of
    // the screen.
    m_pageControl->setGeometry(W / 2 - dots.width() / 2, H - 44 - dots.height() / 2, dots.width(), dots.height());
    // The scroll area was parented first and would otherwise lie over the dots.
    m_pageControl->raise();
}

void LVGuidePageViewController::scrollViewDidScroll()
{
    const int W = Screen::width();
    const int offset = m_scrollView->horizontalScrollBar()->value();
    // Only an offset that is an exact multiple of W counts as a resting page, e.g. 750 with W =
    // 375 selects page 2, while 700 leaves the dots as they are. A zero width is skipped to avoid
    // dividing by zero.
    if (W > 0 && offset % W == 0)
        m_pageControl->setCurrentPage(offset / W);
}

void LVGuidePageViewController::clickButton()
{
    AppWindow *window = AppWindow::keyWindow();
    // With no key window the guide simply stays on screen.
    if (!window)
        return;
    // If the storyboard yields no controller, the root is left unchanged and the guide remains.
    if (ViewController *main = Storyboard::instantiateInitial(QStringLiteral("Main")))
        window->setRootViewController(main);
}
