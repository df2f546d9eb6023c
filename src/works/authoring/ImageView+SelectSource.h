#pragma once

#include "works/authoring/QORCloudPhotoCellModel.h"

#include <QImage>
#include <QVariant>
#include <functional>

class ImageView;

// Puts a photo of any source into an image view with one call, so that grids, previews and editors need not care
// where a photo came from: a server photo (through the remote image loader), a photo of the phone's library, or a
// loose value. All are called on the main thread.

// A photo model. Server photos get the image host's "-ios" style; thumbnail shows the placeholder while a server
// photo loads and the library's quick thumbnail of a library photo; without it the full image is shown (decoded on
// the calling thread for a library photo). A model with neither URL nor asset leaves the view as it is.
void qor_setImageWithSource(ImageView *view, const QORCloudPhotoCellModelPtr &model, bool thumbnail);
// The same, handing the image to completion once it is in the view: a server photo loads its URL as it is, without
// placeholder, and completes with the loaded image (null when loading failed); a library photo completes with the
// image it set. Nothing is set and completion never runs for an empty model.
void qor_setImageWithSource(ImageView *view, const QORCloudPhotoCellModelPtr &model, bool thumbnail,
                            std::function<void(const QImage &)> completion);
// A loose value: a URL text or a dictionary with "url" (loaded with the placeholder, unchanged), an image (set at
// once); anything else leaves the view as it is.
void qor_setImageWithSource(ImageView *view, const QVariant &source);

// The quick thumbnail of a library photo, as the photo grids show it: the library's aspect-ratio thumbnail at once,
// or, when the library has none, the full-screen image shrunk to 80 points wide off the main thread. completion
// (optional) gets the image once it is in the view; a view given something else meanwhile keeps that.
void qor_setAssetThumbnail(ImageView *view, const PhotoAsset &asset,
                           std::function<void(const QImage &)> completion = {});

// The placeholder of a loading photo ("thumbHolderImage.png" of the bundle), read at each call.
QImage qor_thumbHolderImage();
// An image of the bundle by its file name; a name ending in "@2x" is drawn at half its pixel size.
QImage qor_bundleImage(const QString &name, const QString &type = QStringLiteral("png"));
