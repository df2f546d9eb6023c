/*
 * Passes each resize on to QWidget, then runs onResize when set.
 */
#include "platform/resizingview.h"

#include <QResizeEvent>

void ResizingView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (onResize)
        onResize();
}
