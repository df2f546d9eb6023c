#pragma once

#include "platform/textfield.h"

// A text field framed by a dotted white line: dashes 1 point long and 4 apart, 2 points wide with round ends, along
// its edges. The frame is drawn with the field each time it is painted, so repaints leave nothing behind.
class QORDashBorderField : public TextField
{
    Q_OBJECT
public:
    explicit QORDashBorderField(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
