#pragma once

#include <QWidget>
#include <functional>

// A plain view that calls back whenever its size changes: the root of a screen that lays its parts out by hand.
class ResizingView : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
