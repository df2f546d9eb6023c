/*
 * Builds the picker's one screen and sends every outcome to the delegate. The constructor hides
 * the navigation bar and roots the stack at either a camera capture screen or whatever the
 * registered library browser returns. Both screens reach back only through finishPicking or
 * cancel, each through a QPointer, so a press after the picker is gone does nothing. Those two
 * methods share m_finished, so the delegate hears at most one outcome per picker. Camera
 * availability comes from a test override when one is set, otherwise from whether the
 * configuration names a camera source.
 */
#include "platform/imagepicker.h"

#include "platform/appconfig.h"
#include "platform/background.h"
#include "platform/camera.h"
#include "platform/fonts.h"
#include "platform/imageview.h"

#include <QEvent>
#include <QPointer>
#include <QPushButton>

namespace {

ImagePickerController::LibraryBrowser &libraryBrowser()
{
    // One browser for the whole process, kept in a function-local static; while it is an empty
    // function, the library source gets no root screen.
    static ImagePickerController::LibraryBrowser browser;
    return browser;
}

std::optional<bool> &cameraOverride()
{
    // Empty means no override, and availability then follows the configuration.
    static std::optional<bool> available;
    return available;
}

// The camera source: the running camera's picture filling the screen, "取消" and the shutter below it.
class CameraCaptureController : public ViewController
{
public:
    explicit CameraCaptureController(ImagePickerController *picker)
        : m_picker(picker)
    {
    }

    Camera *camera() const { return m_camera; }

protected:
    void loadView() override
    {
        auto *root = new QWidget;
        fillBackground(root, Qt::black);
        m_preview = new ImageView(root);
        m_preview->setContentMode(ImageView::ContentMode::AspectFill);
        m_shutter = new QPushButton(root);
        m_shutter->setAccessibleName(QStringLiteral("拍照"));
        m_shutter->setFixedSize(66, 66);
        m_shutter->setStyleSheet(
            QStringLiteral("QPushButton{background:white;border:6px solid rgb(180,180,180);border-radius:33px;}"));
        m_cancel = new QPushButton(QStringLiteral("取消"), root);
        m_cancel->setAccessibleName(QStringLiteral("取消"));
        m_cancel->setFont(Fonts::system(17));
        m_cancel->setStyleSheet(QStringLiteral("QPushButton{color:white;border:none;background:transparent;}"));
        m_camera = new Camera(this);
        // Each captured frame replaces the preview, so the screen shows the camera live while it
        // runs.
        QObject::connect(m_camera, &Camera::frameCaptured, this, [this](const QImage &frame) {
            m_preview->setImage(frame);
        });
        QPointer<ImagePickerController> picker(m_picker);
        QObject::connect(m_shutter, &QPushButton::clicked, this, [this, picker] {
            // The shutter reads lastFrame() at the moment of the press and does nothing until the
            // camera has produced a frame.
            if (picker && !m_camera->lastFrame().isNull())
                picker->finishPicking(m_camera->lastFrame());
        });
        QObject::connect(m_cancel, &QPushButton::clicked, this, [picker] {
            if (picker)
                picker->cancel();
        });
        // The root has no layout, so its resize events place the preview and the bar below it.
        root->installEventFilter(this);
        setView(root);
    }

    void viewDidAppear(bool animated) override
    {
        ViewController::viewDidAppear(animated);
        // The camera runs only while the screen is visible: it starts once the screen has appeared
        // and stops as soon as it begins to go.
        m_camera->start();
    }

    void viewWillDisappear(bool animated) override
    {
        ViewController::viewWillDisappear(animated);
        m_camera->stop();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == view() && event->type() == QEvent::Resize) {
            const QRect r = view()->rect();
            // The bottom 100 pixels form the bar. On a 390×844 view the preview is 390×744, the
            // 66-pixel shutter sits at (162, 761), and cancel covers x 10–80 of the bar.
            const int bar = 100;
            m_preview->setGeometry(0, 0, r.width(), r.height() - bar);
            m_shutter->move((r.width() - m_shutter->width()) / 2, r.height() - bar + (bar - m_shutter->height()) / 2);
            m_cancel->setGeometry(10, r.height() - bar, 70, bar);
        }
        // The event goes on to the base filter and its answer is returned, so resize events are
        // not swallowed here.
        return ViewController::eventFilter(watched, event);
    }

private:
    QPointer<ImagePickerController> m_picker;
    Camera *m_camera = nullptr;
    ImageView *m_preview = nullptr;
    QPushButton *m_shutter = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace

void ImagePickerController::setLibraryBrowser(LibraryBrowser browser)
{
    libraryBrowser() = std::move(browser);
}

bool ImagePickerController::isCameraDeviceAvailable(CameraDevice device)
{
    // Every device gets the same answer: the override when set, otherwise whether cameraSource is
    // non-empty.
    Q_UNUSED(device);
    if (cameraOverride())
        return *cameraOverride();
    return !AppConfig::current().cameraSource.isEmpty();
}

bool ImagePickerController::isSourceTypeAvailable(SourceType source)
{
    // The photo library is available whenever asked; the camera source depends on the rear
    // camera's answer.
    return source == SourceType::PhotoLibrary || isCameraDeviceAvailable(CameraDevice::Rear);
}

void ImagePickerController::setCameraAvailableOverride(std::optional<bool> available)
{
    cameraOverride() = available;
}

ImagePickerController::ImagePickerController(SourceType source, QObject *parent)
    : NavigationController(nullptr, parent), m_source(source)
{
    setNavigationBarHidden(true);
    QPointer<ImagePickerController> self(this);
    ViewController *root = nullptr;
    if (m_source == SourceType::Camera) {
        root = new CameraCaptureController(this);
    } else if (libraryBrowser()) {
        // The browser gets two callbacks rather than the picker itself; each checks the QPointer
        // before forwarding.
        root = libraryBrowser()(
            [self](const QImage &image) {
                if (self)
                    self->finishPicking(image);
            },
            [self] {
                if (self)
                    self->cancel();
            });
    }
    // Without a registered browser, the library source leaves root null and the stack empty.
    if (root)
        setViewControllers({root});
}

void ImagePickerController::finishPicking(const QImage &image)
{
    // A null image is routed to cancel before the m_finished check; cancel makes its own check, so
    // either path reports at most once.
    if (image.isNull()) {
        cancel();
        return;
    }
    if (m_finished)
        return;
    // m_finished is set even with no delegate, so an outcome that arrives while none is set is
    // lost for good.
    m_finished = true;
    if (m_delegate)
        m_delegate->imagePickerDidFinishPicking(this, image);
}

void ImagePickerController::cancel()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_delegate)
        m_delegate->imagePickerDidCancel(this);
}
