/*
 * Lets the user enter a WeChat id and upload a QR-code picture, writing both into the shared
 * information model. The picture path runs from the upload button through the square photo picker
 * base to squarePhotoCropped, then to the Qiniu upload helper. On success the returned URL is
 * stored as the model's wx_qrcode_url. The WeChat id is stored only when "完成" is tapped with a
 * non-empty field, which also fires the refresh callback and pops. The scene and its segue from
 * the edit-information scene are registered at static initialisation.
 */
#include "profile/QORUploadQRCodeController.h"

#include "api/QiniuUploadHelper.h"
#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/image.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/storyboard.h"
#include "platform/textfield.h"
#include "platform/window.h"
#include "profile/QOREditInformationController.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kStoryboard = QString::fromLatin1(QOREditInformationController::storyboardName);
const QString kScene = QString::fromLatin1(QORUploadQRCodeController::sceneIdentifier);
const QString kPlaceholder = QStringLiteral("请输入微信号");
constexpr int kFieldHeight = 50;
constexpr int kQRSide = 200;

const bool registered = [] {
    Storyboard::registerScene(kStoryboard, kScene,
                              [] { return static_cast<ViewController *>(new QORUploadQRCodeController); });
    Storyboard::registerSegue(kStoryboard, QString::fromLatin1(QOREditInformationController::sceneIdentifier),
                              QString::fromLatin1(QOREditInformationController::qrCodeSegue), kScene);
    return true;
}();

} // namespace

QORUploadQRCodeController::QORUploadQRCodeController(QObject *parent)
    : LVViewController(parent)
    , LVSquarePhotoPicker(this)
{}

void QORUploadQRCodeController::setInfomationRefresh(std::function<void(bool)> needRefresh)
{
    // An empty callback clears any earlier one, so _completion then calls nothing.
    if (!needRefresh) {
        m_needRefresh = {};
        return;
    }
    // Wrapped so that every completion reports true.
    m_needRefresh = [needRefresh = std::move(needRefresh)] {
        needRefresh(true);
    };
}

void QORUploadQRCodeController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
    // A touch on the screen outside the field takes the keyboard away.
    view()->installEventFilter(this);
}

bool QORUploadQRCodeController::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses delivered to the root view end editing. The event is not consumed here but
    // passed on to the base filter.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::MouseButtonPress)
        endEditing(view());
    return LVViewController::eventFilter(watched, event);
}

void QORUploadQRCodeController::_customWidget()
{
    setTitle(QStringLiteral("上传二维码"));
    _customNavigationRightItem();
    QWidget *root = view();
    // The layout uses the screen's width, not the view's.
    const int width = Screen::width();

    auto *fieldRow = new QWidget(root);
    fillBackground(fieldRow, Qt::white);
    fieldRow->setGeometry(0, 10, width, kFieldHeight);
    auto *title = new QLabel(QStringLiteral("微信号"), fieldRow);
    title->setFont(Fonts::system(15));
    title->setGeometry(15, 0, 70, kFieldHeight);
    m_weChatTextField = new TextField(fieldRow);
    m_weChatTextField->setObjectName(QStringLiteral("WeChatTextField"));
    m_weChatTextField->setAccessibleName(QStringLiteral("微信号"));
    m_weChatTextField->setFont(Fonts::system(15));
    m_weChatTextField->setPlaceholder(kPlaceholder);
    m_weChatTextField->setClearButtonShown(true);
    m_weChatTextField->setGeometry(85, 0, width - 100, kFieldHeight);

    auto *hint = new QLabel(QStringLiteral("上传微信二维码，方便客户添加您为好友"), root);
    hint->setFont(Fonts::system(13));
    hint->setStyleSheet(QStringLiteral("color:rgb(153,153,153);"));
    hint->setAlignment(Qt::AlignCenter);
    // Going down: the field row covers 10 to 60, the hint starts at 80 and the picture at 110.
    // QRect::bottom() of the 200-point picture is 309, so the button sits at 339.
    hint->setGeometry(0, 10 + kFieldHeight + 20, width, 20);

    m_imageView = new ImageView(root);
    m_imageView->setObjectName(QStringLiteral("imageView"));
    m_imageView->setContentMode(ImageView::ContentMode::AspectFit);
    m_imageView->setGeometry((width - kQRSide) / 2, 10 + kFieldHeight + 50, kQRSide, kQRSide);
    // The scene's own picture, until one is loaded or uploaded.
    m_imageView->setImage(Image::named(QStringLiteral("QRDefaultCode.png"), QSize(kQRSide, kQRSide)));

    m_uploadButton = Buttons::filled(QStringLiteral("上传二维码"), LVColors::brand, 3, root);
    m_uploadButton->setAccessibleName(QStringLiteral("上传二维码"));
    m_uploadButton->setGeometry(30, m_imageView->geometry().bottom() + 30, width - 60, 44);
    QObject::connect(m_uploadButton, &QPushButton::clicked, this, [this] { _selectQRCodeImage(); });

    // The widgets are filled from the model only here, once, when the view is built.
    if (m_dataModel) {
        // A null id is skipped, while an empty but non-null one is written into the field.
        if (!m_dataModel->admin_wx().isNull())
            m_weChatTextField->setText(m_dataModel->admin_wx());
        const QString url = m_dataModel->wx_qrcode_url();
        if (!url.isEmpty())
            ImageLoader::shared().setImage(m_imageView, url,
                                           Image::named(QStringLiteral("QRDefaultCode.png"), QSize(kQRSide, kQRSide)));
    }
}

void QORUploadQRCodeController::_customNavigationRightItem()
{
    QPushButton *done = Buttons::text(QStringLiteral("完成"), LVColors::brand, 15, nullptr);
    done->setAccessibleName(QStringLiteral("完成"));
    done->setFixedSize(44, 44);
    QObject::connect(done, &QPushButton::clicked, this, [this] { _completion(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(done));
}

// --- The picture ---------------------------------------------------------------------------------------------------

void QORUploadQRCodeController::_selectQRCodeImage()
{
    _selectImageWithSourceType(ImagePickerController::SourceType::PhotoLibrary);
}

void QORUploadQRCodeController::squarePhotoCropped(const QImage &image)
{
    // The cropped picture is shown at once, and the upload then reads it back from the image view,
    // so what is sent is what is displayed.
    m_imageView->setImage(image);
    _upload();
}

void QORUploadQRCodeController::_upload()
{
    HUD::show();
    // The success callback checks the QPointer before touching the controller; the HUD is still
    // shown if the screen is gone.
    QPointer<QORUploadQRCodeController> self(this);
    QiniuUploadHelper::sharedUploadHelper()->uploadImage(
        m_imageView->image(), {},
        [self](const QString &url) {
            HUD::showSuccess(QStringLiteral("上传成功"));
            if (self)
                self->_uploadQRCodeImageURLStringToLumvaneService(url);
        },
        [] { HUD::showError(QStringLiteral("上传失败")); });
}

void QORUploadQRCodeController::_uploadQRCodeImageURLStringToLumvaneService(const QString &url)
{
    // A null URL is ignored, but an empty non-null one would still be stored.
    if (!url.isNull() && m_dataModel)
        m_dataModel->setWx_qrcode_url(url);
}

// --- Completing ----------------------------------------------------------------------------------------------------

void QORUploadQRCodeController::_completion()
{
    endEditing(view());
    const QString weChat = m_weChatTextField->text();
    // An empty id shows the placeholder text as a hint and keeps the screen open, with nothing
    // stored and no refresh. A QR URL uploaded earlier is already in the model regardless.
    if (weChat.isEmpty()) {
        HUD::showInfo(kPlaceholder);
        return;
    }
    if (m_dataModel)
        m_dataModel->setAdmin_wx(weChat);
    // The opener is told only after the id is stored, and before the screen pops.
    if (m_needRefresh)
        m_needRefresh();
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
