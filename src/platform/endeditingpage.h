#pragma once

#include <QWidget>

// The page of a form: a touch on it, outside its inputs, ends editing inside it.
class EndEditingPage : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
