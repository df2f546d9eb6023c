#pragma once

#include "platform/button.h"

// A button with rounded corners (radius, or a fourteenth of its height while radius is 0) that never shows a
// highlighted state.
class CircleButton : public Button
{
    Q_OBJECT
public:
    explicit CircleButton(QWidget *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);

    qreal cornerRadius() const override;
    void setHighlighted(bool highlighted) override;

private:
    double m_radius = 0;
};
