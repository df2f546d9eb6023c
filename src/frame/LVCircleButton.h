#pragma once

#include "platform/button.h"

// A button whose ends are half circles: its corners are rounded by half its height.
class LVCircleButton : public Button
{
    Q_OBJECT
public:
    explicit LVCircleButton(QWidget *parent = nullptr);

    qreal cornerRadius() const override { return height() / 2.0; }
};
