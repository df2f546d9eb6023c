#pragma once

#include "platform/button.h"

// A button whose title takes the left part and whose image the right part: the image is scale of the width wide,
// half as high as wide, centred vertically and drawn to fill its place.
class TKButton : public Button
{
    Q_OBJECT
public:
    explicit TKButton(QWidget *parent = nullptr);

    double scale() const { return m_scale; }
    void setScale(double scale);

    QRectF imageRectForContentRect(const QRectF &contentRect) const override;
    QRectF titleRectForContentRect(const QRectF &contentRect) const override;

private:
    double m_scale = 0;
};
