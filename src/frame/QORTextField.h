#pragma once

#include "platform/textfield.h"

// A text field whose cursor is in the brand colour.
class QORTextField : public TextField
{
    Q_OBJECT
public:
    explicit QORTextField(QWidget *parent = nullptr);

    static const QColor &cursorColor();

protected:
    void paintEvent(QPaintEvent *event) override;
};
