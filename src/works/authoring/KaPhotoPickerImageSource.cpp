// The photo library of the system image picker is this application's own library picker, for one photo.

#include "platform/imagepicker.h"
#include "works/authoring/KaPhotoPickerViewController.h"

#include <memory>

namespace {

// Hears the picker on behalf of the image picker: the first chosen photo, or a cancel.
class OnePhotoListener : public KaPhotoPickerProtocol
{
public:
    OnePhotoListener(std::function<void(const QImage &)> picked, std::function<void()> cancelled)
        : m_picked(std::move(picked)), m_cancelled(std::move(cancelled))
    {
    }

    void photoPickerDidSelectAssets(KaPhotoPickerViewController *, const QList<PhotoAsset> &assets) override
    {
        // Read no larger than any upload of the application sends.
        const QImage image = assets.isEmpty() ? QImage() : assets.first().image(uploadWidth);
        if (m_picked)
            m_picked(image);
    }

    void photoPickerDidCancel(KaPhotoPickerViewController *) override
    {
        if (m_cancelled)
            m_cancelled();
    }

    static constexpr int uploadWidth = 1800;

private:
    std::function<void(const QImage &)> m_picked;
    std::function<void()> m_cancelled;
};

const bool registered = [] {
    ImagePickerController::setLibraryBrowser(
        [](std::function<void(const QImage &)> picked, std::function<void()> cancelled) -> ViewController * {
            auto *picker = new KaPhotoPickerViewController;
            picker->setMaximumNumberOfSelection(1);
            picker->setMultipleSelection(false);
            picker->setAssetsFilter(PhotoAssetFilter::AllPhotos);
            picker->setShowEmptyGroups(false);
            picker->setDelegate(std::make_shared<OnePhotoListener>(std::move(picked), std::move(cancelled)));
            return picker;
        });
    return true;
}();

} // namespace
