#pragma once

#include "platform/navigationcontroller.h"

#include <QImage>
#include <functional>
#include <optional>

class ImagePickerController;

// What the host of an image picker hears. The host closes the picker in both cases.
class ImagePickerControllerDelegate
{
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerDidFinishPicking(ImagePickerController *picker, const QImage &image) = 0;
    virtual void imagePickerDidCancel(ImagePickerController *picker) = 0;
};

// The system's image picker: one picture from the photo library or a still of the camera, presented modally.
//
// The library source shows the application's library browser for one photo, which the application registers at
// start-up (setLibraryBrowser); the camera source shows the camera's picture with a shutter and takes the frame on
// screen when it is pressed. The camera is the one stand-in of the platform (Camera): it counts as present only when a
// source of frames is configured, or when a test says so.
class ImagePickerController : public NavigationController
{
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary, Camera };
    enum class CameraDevice { Rear, Front };

    // Builds the screen of the library source: it calls picked with the chosen picture or cancelled, once.
    using LibraryBrowser =
        std::function<ViewController *(std::function<void(const QImage &)> picked, std::function<void()> cancelled)>;
    static void setLibraryBrowser(LibraryBrowser browser);

    static bool isSourceTypeAvailable(SourceType source);
    static bool isCameraDeviceAvailable(CameraDevice device);
    // Tests: a camera present or absent whatever is configured; nothing returns to the configuration.
    static void setCameraAvailableOverride(std::optional<bool> available);

    explicit ImagePickerController(SourceType source = SourceType::PhotoLibrary, QObject *parent = nullptr);

    SourceType sourceType() const { return m_source; }
    ImagePickerControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(ImagePickerControllerDelegate *delegate) { m_delegate = delegate; }

    // Hands the picture to the delegate as though the person had chosen it (the camera's shutter and the library
    // browser end here); tests use it to inject a picture. A null picture counts as cancelling.
    void finishPicking(const QImage &image);
    void cancel();

private:
    SourceType m_source;
    ImagePickerControllerDelegate *m_delegate = nullptr;
    bool m_finished = false;
};
