#pragma once

#include "works/authoring/QORCloudPhotoCellModel.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

// The cover of a work. A new cover cut by the arranging screens has the crop origin ("point", as "{x, y}"), the crop
// width and height in image pixels (texts made with "%f"), the photo it was cut from ("model") and the cut image
// ("image", not yet uploaded). The cover of an existing work has only its URL ("imageUrl").
struct CoverImageInfo
{
    QString point;
    QString width;
    QString height;
    QORCloudPhotoCellModelPtr model;
    QImage image;
    QString imageUrl;
};

// One element of a work's "content" list: the text item {"type": "text", "content": description}, always first, or an
// image item {"type": "img", "url", "width", "height"} per photo.
namespace WorkContentItem {
QJsonObject text(const QString &content);
QJsonObject image(const QString &url, double width, double height);
} // namespace WorkContentItem

// The work being made or edited: one object handed by reference from screen to screen, each writing its own fields.
// It also runs the publishing of a new work (createNewProduct): cover upload and report, photo uploads and report,
// then the create request for the kind of job.
class QORCreateProStorage : public std::enable_shared_from_this<QORCreateProStorage>
{
public:
    using Ptr = std::shared_ptr<QORCreateProStorage>;

    // A model with every field zero, empty or nil (the openers of an existing work use it).
    static Ptr create();
    // A NEW model with the defaults of a new work at every call.
    static Ptr defaultStorage();

    std::optional<QJsonObject> param;        // the create request being assembled; read and replaced by publishing
    QString productionTitle;
    QString descriptionText;
    qint64 text_temp_id = 0;                 // -1 = no text template
    qint64 play_mode = 0;                    // 1 landscape, 0 portrait
    qint64 play_adaptive_screen = 0;         // 1 fit the screen, 0 fill it
    QString backgroundMusicUrl;              // null = no music chosen
    qint64 backgroundMusicId = 0;
    qint64 cid = 0;                          // -100 = no category chosen yet
    QString categoryName;                    // the name of the category cid stands for, as chosen; shown, never sent
    QString userSetCategory;                 // "1" public, "0" not public
    std::optional<CoverImageInfo> coverImageInfo;
    QList<QORCloudPhotoCellModelPtr> contentImages;   // the photos in display order
    QString createTime;
    qint64 productionType = 0;               // 1 own work, 2 work for an order, 3 editing a work
    QString oid;                             // the order of a type-2 work
    QVariant pid;                            // the work being edited (type 3); a text as a rule
    std::function<void(double)> uploadProgress;
    std::function<void()> uploadFailed;
    std::function<void(const QJsonObject &reply)> uploadSuccess;
    QList<QSizeF> imageCellHeight;           // the pixel size of each photo, in the order of contentImages

    // Clears title, description, music URL, cover and photos; every other field keeps its value.
    void removeAllData();
    // A working copy without the callbacks, param and the cancel mark; its photo list holds the same photo objects.
    Ptr mutableCopy() const;
    // The first missing piece of a publishable work as a message, or a null text when nothing is missing.
    QString dataIntegralityCheck() const;

    // The content list: the text item, then one image item per photo. photos holds URL texts or photo models (each
    // with a URL); sizes holds per photo a dictionary {"width", "height"} or a size; items past the end of the sizes,
    // and all items when there are none, get width and height 0.
    QJsonArray generatContentDataWithDataArrays(const QVariantList &photos, const QVariantList &sizeArr) const;
    QJsonArray generatContentDataWithDataArrays(const QVariantList &photos) const;
    // The same for photo models with sizes.
    QJsonArray generatContentDataWithDataArrays(const QList<QORCloudPhotoCellModelPtr> &photos,
                                                const QList<QSizeF> &sizes) const;

    // The body with which an edited work is saved: "id", "title", "bg_music_id", "bg_music_url", "cover_url" (the
    // cover found or uploaded when saving), "content" (the photos with imageCellHeight), "user_set_category", "cid",
    // "play_mode", "play_adaptive_screen".
    QJsonObject workModifyRequest(const QString &coverUrl) const;

    // Publishing a new work (types 1 and 2). Every callback comes after this call has returned.
    void createNewProduct();
    // Posts "CancelCreateNewProduct" (every upload helper stops before its next image) and marks the model.
    void cancelCreateProduct();
    bool isCancelled() const { return cancelCreate; }
    // True from createNewProduct until the run ends (success, failure, or the end after a cancelled cover upload);
    // a start while it runs is ignored.
    bool isPublishing() const { return m_publishing; }

    // The pixel size of every photo on the server ("<url>?imageInfo"), handed to handle once, on the main thread, in
    // the order of the list (0 x 0 where a lookup failed or an element is neither a dictionary with "url" nor a photo
    // model). An empty list never calls handle.
    static void getImagesSizeWithImageArr(const QVariantList &photos, std::function<void(QList<QSizeF>)> handle);

    QORCreateProStorage() = default;

private:
    void _coverStep();
    void _photoStep();
    void _sendStep();
    void _failed();

    bool cancelCreate = false;
    bool m_publishing = false;

    // Photos this model has uploaded, with the URL and pixel size they got: a publishing run that failed after its
    // uploads is started again without uploading them again.
    struct UploadedPhoto
    {
        std::weak_ptr<QORCloudPhotoCellModel> photo;
        QString url;
        QSizeF size;
    };
    QList<UploadedPhoto> m_uploaded;
    const UploadedPhoto *uploadedPhoto(const QORCloudPhotoCellModelPtr &photo) const;
};

Q_DECLARE_METATYPE(QORCreateProStorage::Ptr)
