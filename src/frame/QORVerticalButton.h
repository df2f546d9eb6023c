#pragma once

#include "platform/button.h"

// A button with its image in a square as wide as the button at the top and its title in a 15-point strip at the
// bottom, centred.
class QORVerticalButton : public Button
{
    Q_OBJECT
public:
    explicit QORVerticalButton(QWidget *parent = nullptr);

    QRectF imageRectForContentRect(const QRectF &contentRect) const override;
    QRectF titleRectForContentRect(const QRectF &contentRect) const override;
};
