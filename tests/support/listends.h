#pragma once

// Where a list comes to rest when a desktop user reads it to its end: mouse wheel notches over it, then a long drag
// upwards, each motion left to come to rest on the application's clock.

#include "platform/tableview.h"
#include "testapp.h"

#include <QString>
#include <QTest>

namespace listends {

// Wheel notches down over the middle of the table, one event each, and then a drag from near its bottom to near its
// top, the finger moving at a person's pace; waits until the content holds still.
inline void readToTheEnd(TestApp &app, TableView *table, int notches = 30)
{
    const QRect area = table->rect();
    app.wheel(table->mapTo(app.window(), area.center()), notches);
    app.waitFor([&] { return !table->isMoving(); }, 4000);
    const QPoint from = table->mapTo(app.window(), QPoint(area.center().x(), area.height() * 85 / 100));
    const QPoint to = table->mapTo(app.window(), QPoint(area.center().x(), area.height() * 15 / 100));
    app.press(from);
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(16);
        app.moveTo(from + (to - from) * i / steps);
    }
    app.release(to);
    app.waitFor([&] { return !table->isMoving() && !table->isDragging(); }, 6000);
    app.processEvents();
}

// The bottom of the table's last row, or of its last section's footer, in content coordinates; 0 without rows.
inline qreal rowsEnd(TableView *table)
{
    qreal end = 0;
    for (int section = table->numberOfSections() - 1; section >= 0 && end <= 0; --section) {
        const int rows = table->numberOfRowsInSection(section);
        if (rows > 0)
            end = table->rectForRowAtIndexPath(IndexPath(section, rows - 1)).bottom();
        end = std::max(end, table->rectForFooterInSection(section).bottom());
    }
    return end;
}

// Empty when the list rests within its end: a list taller than the view has its last row's bottom at or below the
// view's bottom edge, a shorter one its first row where it starts. Otherwise what is wrong.
inline QString restsWithinItsEnd(TableView *table)
{
    const qreal end = rowsEnd(table);
    const qreal offset = table->contentOffset().y();
    const qreal height = table->height();
    if (end + table->contentInset().bottom > height) {
        if (end - offset < height - 0.5)
            return QStringLiteral("the last row ends %1 pt above the bottom edge (offset %2, content %3)")
                .arg(height - (end - offset))
                .arg(offset)
                .arg(table->contentSize().height());
        return {};
    }
    if (offset > table->minimumContentOffset().y() + 0.5)
        return QStringLiteral("a list shorter than the view scrolled away by %1 pt (content %2)")
            .arg(offset - table->minimumContentOffset().y())
            .arg(table->contentSize().height());
    return {};
}

} // namespace listends
