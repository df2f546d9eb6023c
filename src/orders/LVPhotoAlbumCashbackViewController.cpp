/*
 * Builds the two screens of the photo-album offer. The first is laid out in loadView and restyled
 * in viewDidLoad; it states the offer, shares the album link with the customer, or pushes the
 * second screen with the same orderID. The second pages sideways through six album pages built in
 * initialize, keeps its page control in step with the scroll offset, jumps to the last page from
 * the per-page buttons, and shares the same link. Both screens build the link from orderID at
 * click time.
 */
#include "orders/LVPhotoAlbumCashbackViewController.h"

#include "orders/LVOrderShare.h"
#include "platform/appconfig.h"
#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/image.h"
#include "platform/imageview.h"
#include "platform/navigationcontroller.h"
#include "platform/pagecontrol.h"
#include "platform/window.h"

#include <QLabel>
#include <QPushButton>
#include <QTextDocument>

namespace {

// The navigation bar's bottom edge, subtracted from the screen height wherever a layout needs the
// space below it.
constexpr int kNavigationBottom = 64;
const QColor kPink = QColor::fromRgbF(0.992f, 0.443f, 0.463f);
const QColor kGreyText = QColor::fromRgbF(0.584f, 0.584f, 0.584f);

// Builds a CSS colour for style sheets and rich text; alpha is dropped.
QString rgb(const QColor &c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

QImage albumShareImage()
{
    // Falls back to the logo when the album image is missing.
    QPixmap cover = Image::named(QStringLiteral("PhotoAlbum3"), QSize(120, 120));
    if (cover.isNull())
        cover = Image::named(QStringLiteral("logo"));
    return cover.toImage();
}

// Centred lines with extra spacing, as rich text a label can show.
QString spacedHtml(const QString &text, qreal lineSpacing, const QString &tail = {}, const QColor &tailColour = {})
{
    // Escaping before the line breaks are inserted keeps "<br/>" as markup while any '<' in the
    // text stays literal.
    QString body = text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    if (!tail.isEmpty())
        body += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(rgb(tailColour), tail.toHtmlEscaped());
    // The spacing maps to a percentage: 5 gives 140% and 0 gives 100%.
    return QStringLiteral("<div align=\"center\" style=\"line-height:%1%;\">%2</div>")
        .arg(int(100 + lineSpacing * 8))
        .arg(body);
}

QPushButton *filledButton(QWidget *parent, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setAccessibleName(title);
    button->setFont(Fonts::system(16));
    button->setStyleSheet(QStringLiteral("QPushButton{color:white;background:rgb(246,98,72);border:none;}"
                                         "QPushButton:pressed{background:rgba(246,98,72,180);}"));
    return button;
}

// The white page of a screen, named after it, the size of the screen.
QWidget *whitePage(const QString &objectName)
{
    auto *root = new QWidget;
    root->setObjectName(objectName);
    fillBackground(root, Qt::white);
    // Sized to the whole screen; the screens place their children in absolute coordinates inside
    // it.
    root->resize(Screen::size());
    return root;
}

void pushAlbumPresentation(ViewController *from, const QString &orderID)
{
    NavigationController *navigation = from->navigationController();
    // Without a navigation controller the button does nothing.
    if (!navigation)
        return;
    auto *pages = new LVShareAlbumLinkViewController;
    pages->setTitle(QStringLiteral("分享印刷链接"));
    // The second screen shares the same order's link, so the orderID is passed on here.
    pages->orderID = orderID;
    navigation->pushViewController(pages, true);
}

} // namespace

// --- The offer -----------------------------------------------------------------------------------------------------

LVPhotoAlbumCashbackViewController::LVPhotoAlbumCashbackViewController(QObject *parent)
    : TKViewController(parent)
{
}

void LVPhotoAlbumCashbackViewController::loadView()
{
    QWidget *root = whitePage(QStringLiteral("LVPhotoAlbumCashbackViewController"));
    const int w = Screen::width();
    // All vertical positions below scale by h / 603. On a 667-point screen h is 603, so the
    // numbers are plain points and the heading sits at 40.
    const int h = Screen::height() - kNavigationBottom;
    auto *heading = new QLabel(QStringLiteral("精修片满20张，即可为客户制作印刷相册"), root);
    heading->setAlignment(Qt::AlignCenter);
    // Font sizes scale the same way: 14 at h 603, about 12.6 at h 544.
    heading->setFont(Fonts::system(h * 14.0 / 603));
    heading->setStyleSheet(QStringLiteral("color:rgb(102,102,102);"));
    heading->setGeometry(0, h * 40 / 603, w, h * 24 / 603);
    m_moneyLabel = new QLabel(QStringLiteral("￥300"), root);
    m_moneyLabel->setTextFormat(Qt::PlainText);
    m_moneyLabel->setObjectName(QStringLiteral("moneyLabel"));
    m_moneyLabel->setAlignment(Qt::AlignCenter);
    m_moneyLabel->setStyleSheet(QStringLiteral("color:%1;").arg(rgb(kPink)));
    m_moneyLabel->setGeometry(0, h * 80 / 603, w, h * 80 / 603);
    // Set as plain text here; style() later turns this same text into spaced rich text and escapes
    // it then.
    m_contentLabel = new QLabel(QStringLiteral("12x8寸 高端皮面相册，10个跨页（20P）\n客户下单后由专业团队制作并寄送到家\n"
                                               "把相册链接分享给客户，客户即可在线下单"),
                                root);
    m_contentLabel->setTextFormat(Qt::PlainText);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setStyleSheet(QStringLiteral("color:rgb(102,102,102);"));
    m_contentLabel->setGeometry(20, h * 180 / 603, w - 40, h * 120 / 603);
    m_checkButton = new QPushButton(QStringLiteral("查看相册详情"), root);
    m_checkButton->setObjectName(QStringLiteral("checkButton"));
    m_checkButton->setAccessibleName(QStringLiteral("查看相册详情"));
    m_checkButton->setFlat(true);
    m_checkButton->setStyleSheet(QStringLiteral("QPushButton{color:rgb(246,98,72);border:1px solid rgb(246,98,72);"
                                                "border-radius:5px;}"));
    // The button is 150/375 of the width and centred; at 375 wide it spans 112 to 262.
    m_checkButton->setGeometry((w - w * 150 / 375) / 2, h * 330 / 603, w * 150 / 375, h * 38 / 603);
    m_shareButton = filledButton(root, QStringLiteral("分享给客户"));
    m_shareButton->setObjectName(QStringLiteral("shareButton"));
    // The share button is pinned to the last 49 points of the area below the navigation bar.
    m_shareButton->setGeometry(0, Screen::height() - kNavigationBottom - 49, w, 49);
    QPointer<LVPhotoAlbumCashbackViewController> self(this);
    connect(m_checkButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->clickCheckPhotoAlbumButton();
    });
    connect(m_shareButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->shareToCustomer();
    });
    setView(root);
}

void LVPhotoAlbumCashbackViewController::viewDidLoad()
{
    TKViewController::viewDidLoad();
    // style runs after loadView, so the labels it reads already exist.
    style();
}

void LVPhotoAlbumCashbackViewController::style()
{
    // The sizes follow the height below the navigation bar (603 on a 667-point screen).
    const qreal h = Screen::height() - kNavigationBottom;
    m_moneyLabel->setFont(Fonts::named(QStringLiteral("HelveticaNeue"), h * 60 / 603));
    m_contentLabel->setFont(Fonts::system(h * 13 / 603));
    // The format is switched before setText so the label reads the escaped HTML as markup; the
    // text read back is still the plain text set in loadView.
    m_contentLabel->setTextFormat(Qt::RichText);
    m_contentLabel->setText(spacedHtml(m_contentLabel->text(), h * 5 / 603));
    m_checkButton->setFont(Fonts::system(h * 15 / 603));
}

void LVPhotoAlbumCashbackViewController::shareToCustomer()
{
    // orderID is read at click time, so a value set after the view loads is still used.
    LVOrderShare::post(LVOrderShare::albumMessage(), LVOrderShare::albumOrderLink(orderID), albumShareImage(), this);
}

void LVPhotoAlbumCashbackViewController::clickCheckPhotoAlbumButton()
{
    pushAlbumPresentation(this, orderID);
}

// --- The presentation ----------------------------------------------------------------------------------------------

LVShareAlbumLinkViewController::LVShareAlbumLinkViewController(QObject *parent)
    : TKViewController(parent)
{
}

void LVShareAlbumLinkViewController::loadView()
{
    QWidget *root = whitePage(QStringLiteral("LVShareAlbumLinkViewController"));
    const int w = Screen::width();
    const int bottom = Screen::height() - kNavigationBottom;
    m_shareButton = filledButton(root, QStringLiteral("分享给客户"));
    m_shareButton->setObjectName(QStringLiteral("shareButton"));
    m_shareButton->setGeometry(0, bottom - 49, w, 49);
    m_pageControl = new PageControl(root);
    m_pageControl->setObjectName(QStringLiteral("pageControl"));
    m_pageControl->setPageIndicatorTintColor(QColor(221, 221, 221));
    m_pageControl->setCurrentPageIndicatorTintColor(QColor(246, 98, 72));
    m_pageControl->setGeometry(0, bottom - 49 - 30, w, 30);
    m_scrollView = new ScrollView(root);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setGeometry(0, 0, w, bottom - 49);
    // The dots overlap the scroll view's bottom strip and were added first, so they are raised to
    // stay visible.
    m_pageControl->raise();
    QPointer<LVShareAlbumLinkViewController> self(this);
    connect(m_shareButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->clickShareButton();
    });
    setView(root);
}

void LVShareAlbumLinkViewController::viewDidLoad()
{
    TKViewController::viewDidLoad();
    initialize();
    // The page count follows the titles, which number six.
    m_pageControl->setNumberOfPages(int(titleArr.size()));
    m_pageControl->setCurrentPage(0);
    fillBackground(m_scrollView, Qt::white);
    // From here on, scrollViewDidScroll keeps the dots in step; viewDidDisappear clears the
    // delegate again.
    m_scrollView->setDelegate(this);
}

void LVShareAlbumLinkViewController::viewDidDisappear(bool animated)
{
    TKViewController::viewDidDisappear(animated);
    if (m_scrollView)
        m_scrollView->setDelegate(nullptr);
}

void LVShareAlbumLinkViewController::initialize()
{
    imageArr = {QStringLiteral("PhotoAlbum1"), QStringLiteral("PhotoAlbum2"), QStringLiteral("PhotoAlbum3"),
                QStringLiteral("PhotoAlbum4"), QStringLiteral("PhotoAlbum5"), QStringLiteral("PhotoAlbum6")};
    titleArr = {QStringLiteral("高端皮面相册定制"), QStringLiteral("微金属覆膜"), QStringLiteral("价格不菲的纸张"),
                QStringLiteral("高清六色印刷"), QStringLiteral("超赞的装帧工艺"), QStringLiteral("相册制作流程")};
    contentArr = {
        QStringLiteral("棕色皮质封面，大尺寸横册\n31 x 21 厘米（12 x 8 英寸）\n10个跨页（20P）"),
        QStringLiteral("内页覆膜，增加纸张的光泽度100%\n还原液晶屏的明亮效果\n同时有效防止水渍、污垢侵蚀画册"),
        QStringLiteral("扉页半透明衬纸，触感细腻，让人爱不释手\n内页采用精选进口260相纸，呈现高端品质\n翻开相册，令人充满期待"),
        QStringLiteral("惠普Indigo六色印刷\n高色彩还原度，高饱和度\n表面光泽亮丽，赏心悦目"),
        QStringLiteral("先进的无线装帧，美观耐用\n每次打开，都仿佛让当时的相遇久别重逢"),
        QStringLiteral("相册默认页数为20P，可加页\n入册照片数量在22~28张为宜\n制作周期10~15天"),
    };
    priceStr = QStringLiteral("￥300");
    // The service text ends in the configured contact number, and its last ten characters are
    // later drawn in pink.
    serviceStr = QStringLiteral("本服务由Lumvane提供\n如遇问题请联系客服QQ：") + AppConfig::current().serviceQQ;

    const int W = Screen::width();
    const qreal H = Screen::height();
    // Six screen widths wide, one page for each entry of the arrays above.
    m_scrollView->setContentSize(QSizeF(W * 6, 0));
    QWidget *content = m_scrollView->contentView();
    // Read once: the per-page buttons are placed from the dots' top edge.
    const int pageControlTop = m_pageControl->y();
    QPointer<LVShareAlbumLinkViewController> self(this);
    for (int i = 0; i < int(titleArr.size()); ++i) {
        const int x = i * W;
        // Photos keep a 375:298 shape; at 375 wide they are 298 tall.
        const int photoHeight = W * 298 / 375;
        auto *photo = new ImageView(content);
        photo->setContentMode(ImageView::ContentMode::AspectFill);
        photo->setImage(Image::named(imageArr[i], QSize(W, photoHeight)));
        photo->setGeometry(x, 0, W, photoHeight);
        auto *title = new QLabel(titleArr[i], content);
        title->setTextFormat(Qt::PlainText);
        title->setAlignment(Qt::AlignCenter);
        title->setFont(Fonts::system(H * 20 / 667));
        title->setStyleSheet(QStringLiteral("color:rgb(33,33,33);"));
        // y walks down the page; the title starts 20/667 of the height below the photo.
        int y = photoHeight + int(H * 20 / 667);
        title->setGeometry(x, y, W, int(H * 20 / 667) + 4);
        y += int(H * 20 / 667);
        // Only the first page shows the price, which needs more room than the gap used on the
        // others. At H 667 the text starts 91 below the photo on page one and 59 below it on the
        // others.
        if (i == 0) {
            auto *price = new QLabel(priceStr, content);
            price->setTextFormat(Qt::PlainText);
            price->setAlignment(Qt::AlignCenter);
            price->setFont(Fonts::system(W * 20.0 / 375));
            price->setStyleSheet(QStringLiteral("color:%1;").arg(rgb(kPink)));
            y += int(H * 17 / 667);
            price->setGeometry(x, y, W, int(H * 19 / 667) + 4);
            y += int(H * 19 / 667) + int(H * 15 / 667);
        } else {
            y += int(H * 19 / 667);
        }
        auto *text = new QLabel(content);
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        text->setFont(Fonts::system(W * 14.0 / 375));
        text->setStyleSheet(QStringLiteral("color:%1;").arg(rgb(kGreyText)));
        text->setText(spacedHtml(contentArr[i], H * 4 / 667));
        // The height comes from heightForWidth, so the wrapped rich text gets all the lines it
        // needs.
        text->setGeometry(x + 10, y, W - 20, text->heightForWidth(W - 20));
        y = text->geometry().bottom() + 1;
        // The last page gets the service note instead of a button; each other page gets a button
        // that jumps to the last page.
        if (i == 5) {
            auto *service = new QLabel(content);
            service->setObjectName(QStringLiteral("serviceLabel"));
            service->setTextFormat(Qt::RichText);
            service->setWordWrap(true);
            service->setFont(Fonts::system(H * 11 / 667));
            service->setStyleSheet(QStringLiteral("color:%1;").arg(rgb(kGreyText)));
            // The QQ number stands out.
            const QString head = serviceStr.left(serviceStr.size() - 10);
            // Head and tail are escaped separately inside spacedHtml, so the split never breaks
            // the markup.
            service->setText(spacedHtml(head, H * 4 / 667, serviceStr.right(10), kPink));
            y += int(H * 42 / 667);
            service->setGeometry(x + 10, y, W - 20, service->heightForWidth(W - 20));
        } else {
            auto *check = new QPushButton(QStringLiteral("查看制作流程"), content);
            check->setAccessibleName(QStringLiteral("查看制作流程"));
            check->setFont(Fonts::system(W * 13.0 / 375));
            check->setStyleSheet(QStringLiteral("QPushButton{color:rgb(255,181,60);border:1px solid rgb(244,165,33);"
                                                "border-radius:5px;background:transparent;}"));
            const int bw = W * 135 / 375;
            const int bh = int(H * 35 / 667);
            // Placed from the page control's top rather than from y, so the button sits at the
            // same height on every page whatever the text above needs.
            check->setGeometry(x + (W - bw) / 2, pageControlTop - int(H * 15 / 667) - bh, bw, bh);
            connect(check, &QPushButton::clicked, this, [self] {
                if (self)
                    self->clickCheckButton();
            });
        }
    }
}

void LVShareAlbumLinkViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    // For example, an offset of 750 on a 375-wide screen selects page 2, while 700 leaves the page
    // unchanged.
    const qint64 x = qint64(scrollView->contentOffset().x());
    const qint64 w = Screen::width();
    // Only a page at rest counts; between pages the control keeps its page.
    if (w > 0 && x % w == 0)
        m_pageControl->setCurrentPage(int(x / w));
}

void LVShareAlbumLinkViewController::clickCheckButton()
{
    // Scrolls with animation to the sixth and last page, the only one without this button;
    // scrollViewDidScroll then moves the dots.
    m_scrollView->setContentOffset(QPointF(5.0 * Screen::width(), 0), true);
}

void LVShareAlbumLinkViewController::clickShareButton()
{
    // Shares the same message, link and image as the offer screen.
    LVOrderShare::post(LVOrderShare::albumMessage(), LVOrderShare::albumOrderLink(orderID), albumShareImage(), this);
}
