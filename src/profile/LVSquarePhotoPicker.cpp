/*
 * Runs a two-step choose-and-crop flow for a host view controller, with this object as delegate of
 * both screens. _selectImageWithSourceType presents a picker. A picked image is scaled down with
 * LVGlobalHelper::imageByScalingToMaxSize once the picker has been dismissed, and _openCropScreen
 * then presents a square crop screen inside a navigation controller whose bar is hidden. A
 * finished crop dismisses that screen and passes a non-null result to the subclass's
 * squarePhotoCropped; cancelling either screen only dismisses it. Every step returns quietly once
 * the host is gone.
 */
#include "profile/LVSquarePhotoPicker.h"

#include "frame/LVGlobalHelper.h"
#include "frame/TKNavigationController.h"
#include "platform/hud.h"
#include "platform/viewcontroller.h"

LVSquarePhotoPicker::LVSquarePhotoPicker(ViewController *host)
    : m_host(host)
{
}

void LVSquarePhotoPicker::_selectImageWithSourceType(ImagePickerController::SourceType source)
{
    if (!m_host)
        return;
    if (!ImagePickerController::isSourceTypeAvailable(source)) {
        HUD::showInfo(QStringLiteral("请打开相机隐私权限"));
        return;
    }
    auto *picker = new ImagePickerController(source);
    picker->setDelegate(this);
    m_host->presentViewController(picker, true);
}

void LVSquarePhotoPicker::imagePickerDidFinishPicking(ImagePickerController *, const QImage &image)
{
    if (!m_host)
        return;
    // A separate guard is captured so that the crop screen is not opened on a host destroyed
    // during the dismiss animation.
    QPointer<ViewController> host = m_host;
    m_host->dismissViewController(true, [this, host, image] {
        if (host)
            _openCropScreen(LVGlobalHelper::imageByScalingToMaxSize(image));
    });
}

void LVSquarePhotoPicker::imagePickerDidCancel(ImagePickerController *)
{
    if (m_host)
        m_host->dismissViewController(true);
}

void LVSquarePhotoPicker::_openCropScreen(const QImage &image)
{
    if (!m_host || image.isNull())
        return;
    auto *crop = new CropViewController(image, CropViewController::AspectMode::Square);
    const int side = m_host->view()->width();
    crop->setCropFrame(QRect(0, 100, side, side));
    crop->setMaximumZoom(3);
    crop->setDelegate(this);
    auto *container = new TKNavigationController(crop);
    container->setNavigationBarHidden(true);
    m_host->presentViewController(container, true);
}

void LVSquarePhotoPicker::cropViewControllerDidCrop(CropViewController *, const QImage &image)
{
    if (!m_host)
        return;
    m_host->dismissViewController(true);
    if (!image.isNull())
        squarePhotoCropped(image);
}

void LVSquarePhotoPicker::cropViewControllerDidCancel(CropViewController *)
{
    if (m_host)
        m_host->dismissViewController(true);
}
