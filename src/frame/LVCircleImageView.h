#pragma once

#include "platform/imageview.h"

#include <QColor>

// An image view clipped to a circle (corners rounded by half its width), with an optional rim of borderWidth in
// borderColor (black while none is set) drawn inside its edge.
class LVCircleImageView : public ImageView
{
    Q_OBJECT
public:
    explicit LVCircleImageView(QWidget *parent = nullptr);

    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_borderWidth = 0;
    QColor m_borderColor;
};
