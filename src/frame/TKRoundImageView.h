#pragma once

#include "platform/imageview.h"

// An image view that shows its images as circles (rounded by half its width); given no image, it keeps the one it has.
class TKRoundImageView : public ImageView
{
    Q_OBJECT
public:
    explicit TKRoundImageView(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    void setImage(const QPixmap &pixmap);
};
