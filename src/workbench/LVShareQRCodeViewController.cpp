/*
 * Builds the binding screen once its view loads: a white card with the QR image and a spinner,
 * three styled paragraphs under it, and a share button in the navigation bar. viewDidLoad runs its
 * steps in a fixed order, because the styling and the request use the widgets that _buildContent
 * creates. A single layout function places everything from the view's width. It runs once when the
 * content is built and again on every resize, through a small event filter. The QR request starts
 * the spinner, and each of its replies stops it before showing either the image or a notice.
 */
#include "workbench/LVShareQRCodeViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVAnchorStatistics.h"
#include "frame/LVReplyHandlers.h"
#include "frame/QORDescriptionView.h"
#include "frame/QORNotifTipView.h"
#include "platform/activityindicator.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"

#include <QEvent>
#include <QPushButton>

namespace {

// These give the start and length, in characters, of the first paragraph's bold run; boldRange
// cuts the length to what the text actually holds.
constexpr int kBoldStart = 11;
constexpr int kBoldLength = 18;
constexpr qreal kLineSpacing = 5;
const QColor kTextColour(85, 85, 85);

// Lays the screen out again whenever its view changes size.
class Relayout : public QObject
{
public:
    // The filter is a child of the watched view, so it and its layout function are destroyed with
    // the view.
    Relayout(QWidget *view, std::function<void()> layout) : QObject(view), m_layout(std::move(layout))
    {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_layout();
        // Returning false lets the view handle its resize as usual; the filter only adds the
        // relayout.
        return false;
    }

private:
    std::function<void()> m_layout;
};

} // namespace

LVShareQRCodeViewController::LVShareQRCodeViewController(QObject *parent)
    : LVViewController(parent)
{
}

QStringList LVShareQRCodeViewController::paragraphs()
{
    return {QStringLiteral("用微信扫描上方二维码，关注服务号并绑定摄影师账号后即可接收预约、付款和订单通知。"),
            QStringLiteral("绑定之后，新的预约、客户的付款和订单的每一步进展都会由服务号第一时间提醒您，不再错过任何一单。"),
            QStringLiteral("也可以点击右上角的分享按钮，把绑定链接发送到微信，在微信里打开链接完成绑定。")};
}

std::pair<int, int> LVShareQRCodeViewController::boldRange(int textLength)
{
    // Example: a 40-character text gives {11, 18} and a 20-character one gives {11, 9}. A text of
    // 11 characters or fewer gives a zero length at 11, so nothing turns bold.
    if (textLength <= kBoldStart)
        return {kBoldStart, 0};
    return {kBoldStart, qMin(kBoldLength, textLength - kBoldStart)};
}

void LVShareQRCodeViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    setTitle(QStringLiteral("绑定微信"));
    // _buildContent must run first, because the three style steps read m_line1 to m_line3 and
    // getQRCode starts the spinner that it creates.
    _buildContent();
    rightButton();
    line1Styel();
    line2Styel();
    line3Styel();
    getQRCode();
}

void LVShareQRCodeViewController::_buildContent()
{
    QWidget *root = view();
    auto *card = new QWidget(root);
    card->setObjectName(QStringLiteral("qrCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("QWidget#qrCard { background: white; border-radius: 8px; }"));
    m_QRCodeImageView = new ImageView(card);
    m_QRCodeImageView->setObjectName(QStringLiteral("QRCodeImageView"));
    m_QRCodeImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_QRCodeImageView->setAccessibleName(QStringLiteral("服务号二维码"));
    m_activityIndicatorView = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, card);
    m_activityIndicatorView->setHidesWhenStopped(true);
    const QStringList texts = paragraphs();
    m_line1 = new QORParagraphLabel(root);
    m_line1->setObjectName(QStringLiteral("line1"));
    m_line1->setText(texts.at(0));
    m_line2 = new QORParagraphLabel(root);
    m_line2->setObjectName(QStringLiteral("line2"));
    m_line2->setText(texts.at(1));
    m_line3 = new QORParagraphLabel(root);
    m_line3->setObjectName(QStringLiteral("line3"));
    m_line3->setText(texts.at(2));

    // The layout runs later from resize events, so it holds guards rather than raw pointers. It
    // does nothing once the controller or the card is gone, or before the view is loaded.
    QPointer<QWidget> cardGuard(card);
    QPointer<LVShareQRCodeViewController> self(this);
    const auto layout = [self, cardGuard] {
        if (!self || !cardGuard || !self->isViewLoaded())
            return;
        const int w = self->view()->width();
        // The QR side is 200 at most, and otherwise the width less 80. Example: w = 375 gives side
        // 200, a 230-square card at x = 72, y = 25, and the image inset by 15 on each side.
        const int side = qMin(200, w - 80);
        cardGuard->setGeometry((w - side - 30) / 2, 25, side + 30, side + 30);
        self->m_QRCodeImageView->setGeometry(15, 15, side, side);
        const QSize spinner = self->m_activityIndicatorView->sizeHint();
        self->m_activityIndicatorView->setGeometry((cardGuard->width() - spinner.width()) / 2,
                                                   (cardGuard->height() - spinner.height()) / 2, spinner.width(),
                                                   spinner.height());
        // QRect::bottom() is the card's last pixel row. With the card at 25 and 230 high, the
        // first paragraph starts at 254 + 25 = 279. Each later paragraph starts 14 below the one
        // before and is as wide as the view less 50.
        int y = cardGuard->geometry().bottom() + 25;
        for (QORParagraphLabel *line : {self->m_line1.data(), self->m_line2.data(), self->m_line3.data()}) {
            const int height = line->heightForWidth(w - 50);
            line->setGeometry(25, y, w - 50, height);
            y += height + 14;
        }
    };
    new Relayout(root, layout);
    // The layout also runs once now, since no resize may follow if the view already has its size.
    layout();
}

void LVShareQRCodeViewController::rightButton()
{
    auto *button = new QPushButton(Fonts::glyph(shareGlyph));
    button->setObjectName(QStringLiteral("shareButton"));
    button->setAccessibleName(QStringLiteral("分享"));
    button->setToolTip(button->accessibleName());
    button->setFont(Fonts::icon(14));
    button->setFlat(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(246, 98, 72); background: transparent; border: none;"
                                         " padding: 0 6px; } QPushButton:pressed { color: rgba(246, 98, 72, 128); }"));
    button->adjustSize();
    QPointer<LVShareQRCodeViewController> self(this);
    // Both the guard and the connection's context object keep a click from reaching a deleted
    // controller.
    connect(button, &QPushButton::clicked, this, [self] {
        if (self)
            self->shareToWx();
    });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(button));
}

void LVShareQRCodeViewController::line1Styel()
{
    // The bold run is set after the paragraph has its base font, spacing and colour.
    m_line1->setParagraph(m_line1->text(), Fonts::system(14), kLineSpacing, kTextColour);
    const auto [start, length] = boldRange(int(m_line1->text().size()));
    m_line1->setRangeFont(start, length, Fonts::bold(14));
}

void LVShareQRCodeViewController::line2Styel()
{
    m_line2->setParagraph(m_line2->text(), Fonts::system(14), kLineSpacing, kTextColour);
}

void LVShareQRCodeViewController::line3Styel()
{
    m_line3->setParagraph(m_line3->text(), Fonts::system(14), kLineSpacing, kTextColour);
}

void LVShareQRCodeViewController::getQRCode()
{
    // The spinner starts before the request, and each reply below stops it, whether that reply
    // brings an image or an error.
    m_activityIndicatorView->startAnimating();
    QPointer<LVShareQRCodeViewController> self(this);
    const auto stop = [self] {
        if (self && self->m_activityIndicatorView)
            self->m_activityIndicatorView->stopAnimating();
    };
    QORHTTPSessionManager::defaultManager()->requestQRURLWithSceneId(
        QJsonValue(),
        [self, stop](const QJsonValue &reply) {
            if (!self)
                return;
            stop();
            // A failed reply shows the server's message only when there is one; the card stays
            // empty.
            if (!LVReply::isSuccess(reply)) {
                const QString message = LVReply::message(reply, QString());
                if (!message.isEmpty())
                    HUD::showInfo(message);
                return;
            }
            const QJsonValue url = reply[QStringLiteral("datas")];
            // If "datas" is not a text, the loader is given an empty address.
            ImageLoader::shared().setImage(self->m_QRCodeImageView, url.isString() ? url.toString() : QString());
        },
        [self, stop](const HTTPError &) {
            if (!self)
                return;
            stop();
            HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void LVShareQRCodeViewController::shareToWx()
{
    // The same invitation as the binding popup's: its texts, picture and the binding page of the signed-in user.
    QORNotifTipView::showShareSheet();
    // The statistic is recorded after the sheet is shown, on every tap of the share button.
    LVAnchorStatistics::anchorStatistics(QString::fromLatin1(AnchorOperationCode::WechatQRShare));
}
