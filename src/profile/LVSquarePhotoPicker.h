#pragma once

#include "platform/cropviewcontroller.h"
#include "platform/imagepicker.h"

#include <QImage>
#include <QPointer>

class ViewController;

// How the profile's pictures (the avatar, the WeChat QR code) are chosen: a picture from the camera or the library,
// shrunk to the upload size, then a square crop screen (a square at (0, 100) as wide as the screen, zoom up to 3)
// presented over the host without a bar. The host hears only the cropped picture.
class LVSquarePhotoPicker : public ImagePickerControllerDelegate, public CropViewControllerDelegate
{
public:
    void imagePickerDidFinishPicking(ImagePickerController *picker, const QImage &image) override;
    void imagePickerDidCancel(ImagePickerController *picker) override;
    void cropViewControllerDidCrop(CropViewController *crop, const QImage &image) override;
    void cropViewControllerDidCancel(CropViewController *crop) override;

protected:
    explicit LVSquarePhotoPicker(ViewController *host);
    virtual ~LVSquarePhotoPicker() = default;

    // Presents the picker of that source, or says "请打开相机隐私权限" when the phone does not offer it.
    void _selectImageWithSourceType(ImagePickerController::SourceType source);
    void _openCropScreen(const QImage &image);
    // The crop screen has been dismissed with a picture.
    virtual void squarePhotoCropped(const QImage &image) = 0;

private:
    QPointer<ViewController> m_host;
};
