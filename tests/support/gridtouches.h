#pragma once

#include "platform/collectionview.h"
#include "testapp.h"

#include <QLineF>
#include <cmath>

// A finger on grids and scroll views, as a person uses them: a tap on an item, a drag that leaves at a speed.
namespace GridTouches {

// Brings the item to the middle of the grid, then taps its cell; false when the item has no cell even then.
inline bool tapItem(TestApp &app, CollectionView *grid, IndexPath indexPath)
{
    grid->scrollToItemAtIndexPath(indexPath, CollectionView::ScrollPositionCenteredVertically, false);
    app.processEvents();
    CollectionViewCell *cell = grid->cellForItemAtIndexPath(indexPath);
    if (!cell)
        return false;
    const QPoint point = cell->mapTo(app.window(), cell->rect().center());
    app.press(point);
    app.release(point);
    app.processEvents();
    return true;
}

// Presses at from (window points), moves the finger by distance in 16 ms steps at the speed of velocity (points per
// millisecond; only its length counts, the direction is the distance's) and lifts it at once, so the drag ends
// with that velocity. A speed of 0 moves in ten steps and rests before lifting: a drag without a flick.
inline void dragWithVelocity(TestApp &app, QPoint from, QPoint distance, QPointF velocity)
{
    constexpr int kStepMs = 16;
    const qreal speed = std::hypot(velocity.x(), velocity.y());
    const qreal length = std::hypot(distance.x(), distance.y());
    if (speed <= 0) {
        app.drag(from, from + distance, 10, kStepMs, 200);
        return;
    }
    const int steps = std::max(2, int(std::ceil(length / (speed * kStepMs))));
    app.press(from);
    for (int i = 1; i <= steps; ++i) {
        app.advance(kStepMs);
        app.moveTo(from + distance * i / steps);
    }
    app.release(from + distance);
    app.processEvents();
}

} // namespace GridTouches
