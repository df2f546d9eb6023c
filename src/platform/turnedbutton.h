#pragma once

#include "platform/button.h"

// A button whose title (usually one glyph of the icon font) is drawn turned about the button's centre, like a
// disclosure arrow that flips when its section folds. The turn is a property, so it animates:
// Animations::animate(button, "rotation", M_PI, 250). The button's hit area does not turn.
class TurnedButton : public Button
{
    Q_OBJECT
    Q_PROPERTY(qreal rotation READ rotation WRITE setRotation)
public:
    explicit TurnedButton(QWidget *parent = nullptr);

    qreal rotation() const { return m_rotation; }   // radians, clockwise
    void setRotation(qreal radians);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_rotation = 0;
};
