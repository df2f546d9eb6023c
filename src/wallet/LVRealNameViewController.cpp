/*
 * Runs the real-name screen. It loads the account's certification status and fills in the photo,
 * status text and reject reason from it. While the status allows it, the user can pick an ID photo
 * and submit it. Submitting uploads the image through the Qiniu helper and then posts the returned
 * URL to the server, with a full-window indicator and touch blocker shown throughout. m_uploading
 * stops a second submit from starting while one runs. Success pops the screen; any failure clears
 * m_uploading, hides the indicator and shows a message.
 */
#include "wallet/LVRealNameViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "api/QiniuUploadHelper.h"
#include "frame/LVReplyHandlers.h"
#include "frame/LVUserSession.h"
#include "platform/activityindicator.h"
#include "platform/button.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/labels.h"
#include "platform/navigationcontroller.h"
#include "platform/pressblocks.h"
#include "platform/taprecognizer.h"
#include "platform/window.h"
#include "wallet/LVWalletRules.h"
#include "wallet/LVWalletWidgets.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>

using namespace LVWalletWidgets;

namespace {

const QString kNetworkFailure = QStringLiteral("网络不给力");
// Passed to fileUploadSourceType together with the uploaded ID-card URL.
constexpr unsigned kIDCardSourceType = 3;

void fill(QWidget *widget, const QColor &color)
{
    // Without auto-fill the palette's Window colour would not be painted behind the widget.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// The indicator's dark box with rounded corners; a palette fill would paint square ones.
class RoundedBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 178));
        // Alpha 178 of 255 makes the box about 70% opaque, so the screen shows dimly through it.
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

// The upload indicator: a clear button over the whole screen (it swallows taps) holding a dark box with a spinner and
// "正在上传...".
class UploadIndicator : public QAbstractButton
{
public:
    // The box is 120 by 90 px; the 30-px spinner is centred near its top, and the caption fills
    // the lower part.
    explicit UploadIndicator(QWidget *parent) : QAbstractButton(parent)
    {
        setAccessibleName(QStringLiteral("正在上传..."));
        m_box = new RoundedBox(this);
        m_box->resize(120, 90);
        spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::WhiteLarge, m_box);
        spinner->setGeometry(45, 15, 30, 30);
        QLabel *text =
            Labels::make(m_box, QStringLiteral("正在上传..."), Fonts::system(12), Qt::white, Qt::AlignCenter);
        text->setGeometry(0, 40, 120, 50);
    }
    ActivityIndicatorView *spinner = nullptr;

protected:
    // Keeps the box centred whenever the indicator is sized to the window. On a 375 by 667 window
    // it sits at (127, 288).
    void resizeEvent(QResizeEvent *) override { m_box->move((width() - 120) / 2, (height() - 90) / 2); }
    // The empty paint keeps the full-window button see-through, so only the box is drawn.
    void paintEvent(QPaintEvent *) override {}

private:
    QWidget *m_box;
};

} // namespace

LVRealNameViewController::LVRealNameViewController(QObject *parent)
    : ViewController(parent), m_photoLoader(new ImageLoader(this))
{
    // The ID photo is kept in memory only.
    m_photoLoader->setUsesDiskCache(false);
}

LVRealNameViewController::~LVRealNameViewController()
{
    // Hiding first removes any blockers still on the window and stops the spinner.
    hideProgressHUD();
    // The indicator belongs to the window, not to this screen, so it is deleted here; deleting
    // null does nothing.
    delete m_progressHUD;
}

void LVRealNameViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("实名认证"));
    fill(view(), Qt::white);
    _customWidget();
    // The reject box shows only while m_checkState is -1; _fillData applies this again once the
    // status arrives.
    m_checkStateView->setVisible(m_checkState == -1);
    // The recognizer always stays attached; m_photoTappable decides whether a tap opens the
    // picker.
    connect(new TapRecognizer(m_photoImageView), &TapRecognizer::tapped, this, [this] {
        if (m_photoTappable)
            addPhoto();
    });
    _loadData();
    LVUserSession::requestQiNiuUploadToken();
}

void LVRealNameViewController::_customWidget()
{
    QWidget *page = view();
    const int width = Screen::width();

    m_photoBackView = new QWidget(page);
    fill(m_photoBackView, background);
    m_photoBackView->setGeometry(15, 15, width - 30, 200);
    m_photoIconLabel = Labels::glyph(m_photoBackView, photoGlyph, 28, QColor(170, 170, 170), Qt::AlignCenter);
    m_photoIconLabel->setGeometry(0, 60, width - 30, 36);
    Labels::make(m_photoBackView, QStringLiteral("点击上传身份证正面照片"), Fonts::system(14), QColor(102, 102, 102),
                 Qt::AlignCenter)
        ->setGeometry(0, 104, width - 30, 22);
    Labels::make(m_photoBackView, QStringLiteral("请确保照片清晰、完整"), Fonts::system(12), grey, Qt::AlignCenter)
        ->setGeometry(0, 128, width - 30, 20);

    m_photoImageView = new ImageView(page);
    m_photoImageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_photoImageView->setAccessibleName(QStringLiteral("选择身份证照片"));
    // Same geometry as the hint panel, laid over it as a later sibling.
    m_photoImageView->setGeometry(m_photoBackView->geometry());

    m_compltionLabel = Labels::make(page, QString(), Fonts::system(15), brand, Qt::AlignCenter);
    m_compltionLabel->setGeometry(15, 222, width - 30, 24);

    m_checkStateView = new QWidget(page);
    fill(m_checkStateView, QColor(255, 246, 244));
    m_checkStateView->setGeometry(15, 254, width - 30, 70);
    m_rejectTitleLabel = Labels::make(m_checkStateView, QString(), Fonts::system(16), brand);
    m_rejectTitleLabel->setGeometry(12, 8, width - 54, 24);
    m_rejectReasonLabel = Labels::make(m_checkStateView, QString(), Fonts::system(13), QColor(102, 102, 102));
    m_rejectReasonLabel->setWordWrap(true);
    m_rejectReasonLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_rejectReasonLabel->setGeometry(12, 34, width - 54, 34);

    m_labelTipView = new QWidget(page);
    fill(m_labelTipView, background);
    m_labelTipView->setGeometry(15, 334, width - 30, 86);
    QLabel *note = Labels::make(m_labelTipView,
                                QStringLiteral("温馨提示：\n1. 请上传本人身份证正面照片，文字清晰可辨；\n"
                                               "2. 认证通过后才能提现，审核一般在1-3个工作日内完成。"),
                                Fonts::system(12), QColor(102, 102, 102), Qt::AlignLeft | Qt::AlignTop);
    note->setWordWrap(true);
    note->setGeometry(12, 8, width - 54, 72);

    m_ensureButton = filledButton(page, QStringLiteral("提交认证"), brand, 5);
    m_ensureButton->setGeometry(15, 440, width - 30, 44);
    // A click starts the upload path, which enableUpload guards against double submits.
    connect(m_ensureButton, &QAbstractButton::clicked, this, &LVRealNameViewController::enableUpload);
}

void LVRealNameViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Shows the bar again if the screen this one was pushed from had hidden it.
    if (NavigationController *navigation = navigationController(); navigation && navigation->isNavigationBarHidden())
        navigation->setNavigationBarHidden(false, true);
}

void LVRealNameViewController::_loadData()
{
    HUD::show();
    QPointer<LVRealNameViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestCertificationStatusSuccessHandler(
        [self](const QJsonValue &reply) {
            // The HUD is dismissed even when the screen is gone. A transport error only dismisses
            // it, with no message.
            HUD::dismiss();
            if (!self)
                return;
            if (LVReply::isSuccess(reply))
                self->_fillData(reply[QStringLiteral("datas")].toObject());
            else
                HUD::showInfo(LVReply::message(reply, kNetworkFailure));
        },
        [](const HTTPError &) { HUD::dismiss(); });
}

void LVRealNameViewController::setPhotoTappable(bool tappable)
{
    m_photoTappable = tappable;
    m_photoImageView->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void LVRealNameViewController::_fillData(const QJsonObject &state)
{
    // The branches below treat 1 as pending, 2 as verified and 3 as rejected. Any other value
    // leaves the photo tappable and the button as built.
    const qint64 isVerify = LVWalletRules::integer(state.value(QStringLiteral("is_verify")));
    // The new state comes from is_verify and the previous state; the reject box depends on it
    // being -1.
    m_checkState = LVWalletRules::checkStateFor(isVerify, m_checkState);
    m_checkStateView->setVisible(m_checkState == -1);

    const QString url = LVWalletRules::text(state.value(QStringLiteral("credit_front_url")));
    // An empty URL clears the image instead of keeping an old one.
    if (url.isEmpty())
        m_photoImageView->setImage(QImage());
    else
        m_photoLoader->setImage(m_photoImageView, url);

    const auto settled = [this](const QString &stateText, const QString &button) {
        // The hint labels are deleted, not hidden, so a later refill cannot bring them back.
        for (QLabel *hint : m_photoBackView->findChildren<QLabel *>())
            delete hint;
        m_compltionLabel->setText(stateText);
        m_ensureButton->setEnabled(false);
        m_ensureButton->setTitle(button);
        m_ensureButton->setAccessibleName(button);
        setPhotoTappable(false);
    };
    if (isVerify == 1) {
        settled(QStringLiteral("待认证"), QStringLiteral("审核中"));
        // Only the pending state greys the button; the verified state keeps its colour but is
        // disabled.
        m_ensureButton->setBackgroundColor(QColor(204, 204, 204));
    } else if (isVerify == 2) {
        settled(QStringLiteral("已认证"), QStringLiteral("已完成"));
    } else if (isVerify == 3) {
        // A rejection leaves the photo tappable and the button enabled, so a new photo can be
        // sent.
        _rejectTitle();
        m_rejectReasonLabel->setText(LVWalletRules::text(state.value(QStringLiteral("reject_reason"))));
    }
}

void LVRealNameViewController::_rejectTitle()
{
    // Rich text lets the icon-font glyph and the words use different fonts in one label. The
    // accessible name carries only the words.
    m_rejectTitleLabel->setTextFormat(Qt::RichText);
    m_rejectTitleLabel->setText(
        QStringLiteral("<span style=\"font-family:'icomoon'; font-size:20px\">%1</span>"
                       "<span style=\"font-size:16px\"> 未通过</span>")
            .arg(Fonts::glyph(rejectGlyph)));
    m_rejectTitleLabel->setAccessibleName(QStringLiteral("未通过"));
}

void LVRealNameViewController::addPhoto()
{
    auto *picker = new KaPhotoPickerViewController;
    picker->setMultipleSelection(false);
    picker->setMaximumNumberOfSelection(1);
    // The cast selects this object's picker-protocol base as the delegate.
    picker->setDelegate(static_cast<KaPhotoPickerProtocol *>(this));
    presentViewController(picker, true);
}

void LVRealNameViewController::photoPickerDidSelectAssets(KaPhotoPickerViewController *picker,
                                                          const QList<PhotoAsset> &assets)
{
    HUD::dismiss();
    // Only a selection of exactly one asset changes the photo; the picker is dismissed either way.
    if (assets.size() == 1)
        setPhoto(assets.first().image(1800));
    picker->dismissViewController(true);
}

void LVRealNameViewController::photoPickerDidCancel(KaPhotoPickerViewController *)
{
}

void LVRealNameViewController::setPhoto(const QImage &image)
{
    if (image.isNull())
        return;
    // The dark layer is created on the first picked photo and then kept.
    if (!m_darkLayer) {
        m_darkLayer = new QWidget(m_photoImageView);
        fill(m_darkLayer, QColor(0, 0, 0, 128));
        // Clicks pass through the layer to the image view, so its tap recognizer still fires.
        m_darkLayer->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_darkLayer->setGeometry(m_photoImageView->rect());
        m_darkLayer->show();
    }
    // Cancelling the pending load stops the server's earlier photo from replacing the picked one
    // when it arrives.
    m_photoLoader->cancel(m_photoImageView);
    m_IDImage = image;
    m_photoImageView->setImage(image);
}

void LVRealNameViewController::enableUpload()
{
    if (m_uploading)
        return;
    // The image view's current image is what gets uploaded, whether it was picked here or loaded
    // from the status URL.
    const QImage photo = m_photoImageView->image();
    if (photo.isNull()) {
        HUD::showInfo(QStringLiteral("请选择照片"));
        return;
    }
    showProgressHUD();
    // The flag stays true through both requests and is cleared only on a failure.
    m_uploading = true;
    QPointer<LVRealNameViewController> self(this);
    QiniuUploadHelper::sharedUploadHelper()->uploadImage(
        photo, {},
        [self](const QString &url) {
            // On success the second request follows while the indicator stays up.
            if (self)
                self->_uploadImageUrlToServes(url);
        },
        [self] {
            if (!self)
                return;
            self->m_uploading = false;
            self->hideProgressHUD();
            HUD::showInfo(kNetworkFailure);
        });
}

void LVRealNameViewController::_uploadImageUrlToServes(const QString &url)
{
    QPointer<LVRealNameViewController> self(this);
    QORHTTPSessionManager *api = QORHTTPSessionManager::defaultManager();
    api->uploadCertificationIDCardImageUrl(
        url,
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            self->hideProgressHUD();
            if (LVReply::isSuccess(reply)) {
                // The photo is in: the screen sends nothing more while it goes away.
                self->m_ensureButton->setEnabled(false);
                if (NavigationController *navigation = self->navigationController())
                    navigation->popViewController(true);
                HUD::showInfo(QStringLiteral("上传成功"));
            } else {
                // A server rejection keeps the photo and clears the flag, so the user can submit
                // again.
                self->m_uploading = false;
                HUD::showInfo(LVReply::message(reply, kNetworkFailure));
            }
        },
        [self](const HTTPError &) {
            if (!self)
                return;
            self->m_uploading = false;
            self->hideProgressHUD();
            HUD::showInfo(kNetworkFailure);
        });
    // Sent right after the URL request starts, without waiting for its reply.
    api->fileUploadSourceType(kIDCardSourceType, QJsonArray{url});
}

void LVRealNameViewController::showProgressHUD()
{
    AppWindow *window = AppWindow::keyWindow();
    if (!window)
        return;
    // The indicator is created once and reused on later uploads.
    if (!m_progressHUD) {
        auto *indicator = new UploadIndicator(window);
        m_progressHUD = indicator;
        m_HUDIndicatorView = indicator->spinner;
    }
    m_HUDIndicatorView->startAnimating();
    // Each show adds a new blocker, tagged so hideProgressHUD can find every one.
    auto *blocker = new QWidget(window);
    ViewTags::setTag(blocker, touchBlockerTag);
    blocker->setAttribute(Qt::WA_NoMousePropagation);
    window->addOverlay(blocker);
    blocker->setGeometry(window->rect());
    blocker->show();
    // Added after the blocker so the indicator lies above it.
    window->addOverlay(m_progressHUD);
    m_progressHUD->setGeometry(window->rect());
    m_progressHUD->show();
    m_progressHUD->raise();
    // While the photo goes up nothing under the box takes a press, whatever makes it, and the screen keeps its look;
    // the blocker and the box are this screen's and go with it.
    PressBlocks::blockWhileShown(blocker, this);
    keepOverlayWhileShown(m_progressHUD);
}

void LVRealNameViewController::hideProgressHUD()
{
    if (!m_progressHUD)
        return;
    if (AppWindow *window = AppWindow::keyWindow()) {
        // Clearing the tag first lets the next viewWithTag skip this blocker even though
        // deleteLater has not removed it yet, so the loop ends once no tagged blocker is left.
        while (QWidget *blocker = ViewTags::viewWithTag(window, touchBlockerTag)) {
            ViewTags::setTag(blocker, 0);
            blocker->hide();
            blocker->deleteLater();
        }
    }
    if (m_HUDIndicatorView)
        m_HUDIndicatorView->stopAnimating();
    // The indicator is only hidden, so the next upload shows the same one again.
    m_progressHUD->hide();
}
