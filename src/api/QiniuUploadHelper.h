#pragma once

#include "api/QiniuUploadTool.h"
#include "works/authoring/QORCloudPhotoCellModel.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <variant>

// What a helper uploads: an image, or a photo model whose library asset is read at the upload width.
using UploadSource = std::variant<QImage, QORCloudPhotoCellModelPtr>;

// Uploads one image or a list of images strictly one after another, with progress, failure and cancellation. Every
// helper watches "CancelCreateNewProduct": once posted, a running batch stops before its next image. A helper serves
// one batch; take a new one from sharedUploadHelper() for every batch.
class QiniuUploadHelper : public QObject, public std::enable_shared_from_this<QiniuUploadHelper>
{
    Q_OBJECT
public:
    using Ptr = std::shared_ptr<QiniuUploadHelper>;
    using SingleSuccess = std::function<void(const QString &cloudImageURL)>;
    using SingleFailure = std::function<void()>;

    // A NEW helper at every call.
    static Ptr sharedUploadHelper();
    ~QiniuUploadHelper() override;

    void _initializ();
    void _reciveCancelNotif();

    // One image (or the library photo of a model; a model without an asset fails). Callbacks may be empty.
    void uploadImage(const UploadSource &image, QiniuUploadTool::Progress progress, SingleSuccess success,
                     SingleFailure failure);
    // The images in order, one at a time. progress gets the fraction done after each image; success the URLs in the
    // order of the input; failure runs once when an image fails, when the batch stops after a cancellation, or at
    // once for an empty list.
    void uploadImages(const QList<UploadSource> &images, std::function<void(double)> progress,
                      std::function<void(const QStringList &)> success, std::function<void()> failure);

    bool uploadCancel() const { return m_uploadCancel; }

    // An object the helper keeps alive while it uploads.
    std::shared_ptr<void> retainObj() const { return m_retainObj; }
    void setRetainObj(std::shared_ptr<void> object) { m_retainObj = std::move(object); }
    double compressionQuality() const { return m_compressionQuality; }
    void setCompressionQuality(double quality) { m_compressionQuality = quality; }
    SingleSuccess singleSuccessBlock() const { return m_singleSuccessBlock; }
    void setSingleSuccessBlock(SingleSuccess block) { m_singleSuccessBlock = std::move(block); }
    SingleFailure singleFailureBlock() const { return m_singleFailureBlock; }
    void setSingleFailureBlock(SingleFailure block) { m_singleFailureBlock = std::move(block); }

private:
    QiniuUploadHelper() = default;

    bool m_uploadCancel = false;
    std::shared_ptr<void> m_retainObj;
    double m_compressionQuality = 0;
    SingleSuccess m_singleSuccessBlock;
    SingleFailure m_singleFailureBlock;
};
