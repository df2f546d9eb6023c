#pragma once

// The image host's styles: a suffix after a stored key or a demo picture's name ("photo_1-ios",
// "demo/works/w1.jpg-iosOrderPhotoThumb") asks for a rendition of the picture made by the host.
//
//   -ios                    work images and covers          at most 1080 wide
//   -iosOrderPhotoPreview   order photos full screen        within 1080 x 1920
//   -iosSeriesDetailCover   set covers                      at most 750 wide
//   -iosPgDetailCover       plaza banners                   at most 750 wide
//   -iosOrderPhotoThumb     order photo thumbnails          240 x 240, cut from the middle
//   -WechatShareCover       share thumbnails                200 x 200, cut from the middle
//
// Renditions are JPEG; a style that would not change a picture serves it as it is.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace standin {

struct ImageStyle
{
    QString suffix;
    QSize box;          // a height of 0 leaves the height free
    bool crop = false;  // fill the box exactly and cut off what overflows, or fit into it without enlarging
    int quality = 85;
};

const QList<ImageStyle> &imageStyles();

// The style that path ends with, taken off path; nullptr (and path unchanged) when it ends with none.
const ImageStyle *takeImageStyle(QString *path);

// The rendition's size for a picture of the given size.
QSize styledSize(const ImageStyle &style, const QSize &natural);

// The rendition of a picture; a null image stays null.
QImage applyImageStyle(const ImageStyle &style, const QImage &image);

} // namespace standin
