/*
 * Uploads images through QiniuUploadTool and collects their URLs. Each helper listens for the
 * "CancelCreateNewProduct" notification, which sets a cancel flag. uploadImage sends one photo
 * asset or QImage. uploadImages chains single uploads through a shared Batch: each success stores
 * a URL, reports progress and starts the next image, until all are done or the flag stops it.
 */
#include "api/QiniuUploadHelper.h"

#include "platform/dispatch.h"
#include "platform/notificationcenter.h"

QiniuUploadHelper::Ptr QiniuUploadHelper::sharedUploadHelper()
{
    // Each call builds a new helper rather than returning one shared instance; it is owned by a
    // Ptr so that uploadImage can call shared_from_this.
    Ptr helper(new QiniuUploadHelper);
    helper->_initializ();
    return helper;
}

QiniuUploadHelper::~QiniuUploadHelper()
{
    // The notification lambda captures this, so it must be unregistered before the helper is
    // destroyed.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void QiniuUploadHelper::_initializ()
{
    m_uploadCancel = false;
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("CancelCreateNewProduct"),
                                                    [this](const Notification &) { _reciveCancelNotif(); });
}

void QiniuUploadHelper::_reciveCancelNotif()
{
    m_uploadCancel = true;
}

void QiniuUploadHelper::uploadImage(const UploadSource &image, QiniuUploadTool::Progress progress,
                                    SingleSuccess success, SingleFailure failure)
{
    // The helper stays alive until the upload has answered.
    auto self = shared_from_this();
    SingleSuccess onSuccess = [self, success](const QString &url) {
        if (success)
            success(url);
    };
    SingleFailure onFailure = [self, failure] {
        if (failure)
            failure();
    };
    if (const auto *model = std::get_if<QORCloudPhotoCellModelPtr>(&image)) {
        // A null cell model still goes to the upload, as a default-constructed PhotoAsset.
        const PhotoAsset asset = *model ? (*model)->asset : PhotoAsset();
        QiniuUploadTool::_uploadAsset(asset, std::move(progress), m_compressionQuality, std::move(onSuccess),
                                      std::move(onFailure));
        return;
    }
    QiniuUploadTool::_uploadImage(std::get<QImage>(image), std::move(progress), m_compressionQuality,
                                  std::move(onSuccess), std::move(onFailure));
}

void QiniuUploadHelper::uploadImages(const QList<UploadSource> &images, std::function<void(double)> progress,
                                     std::function<void(const QStringList &)> success, std::function<void()> failure)
{
    if (images.isEmpty()) {
        // Nothing to upload is no success: the caller hears of it at once (after this call has returned).
        Dispatch::main([failure] {
            if (failure)
                failure();
        });
        return;
    }

    struct Batch
    {
        QList<UploadSource> images;
        QStringList urls;
        double total = 0.0;
        double step = 0.0;
        qsizetype index = 0;
    };
    auto batch = std::make_shared<Batch>();
    batch->images = images;
    // The step is computed in single precision: three steps of a third add up to slightly more than 1.
    batch->step = double(1.0f / float(images.size()));

    if (!m_singleFailureBlock)
        m_singleFailureBlock = [failure] {
            if (failure)
                failure();
        };
    if (!m_singleSuccessBlock) {
        std::weak_ptr<QiniuUploadHelper> weak = weak_from_this();
        // The block is stored in the helper itself, so it holds the helper only weakly to avoid
        // keeping it alive; if the helper is gone, the chain stops without calling success or
        // failure.
        m_singleSuccessBlock = [weak, batch, progress, success, failure](const QString &url) {
            batch->urls.append(url);
            batch->total += batch->step;
            if (progress)
                progress(batch->total);
            // With three images, index goes 1, 2, 3; at 3 the URL count matches and success fires,
            // so at() is never reached past the end.
            ++batch->index;
            if (batch->urls.size() == batch->images.size()) {
                if (success)
                    success(batch->urls);
                return;
            }
            const Ptr self = weak.lock();
            if (!self)
                return;
            // The flag is checked only between images, so the upload in flight finishes and then
            // failure is reported.
            if (self->m_uploadCancel) {
                if (failure)
                    failure();
                return;
            }
            self->uploadImage(batch->images.at(batch->index), nullptr, self->m_singleSuccessBlock,
                              self->m_singleFailureBlock);
        };
    }
    // Any failure along the chain calls failure and starts no further upload.
    uploadImage(images.first(), nullptr, m_singleSuccessBlock, m_singleFailureBlock);
}
