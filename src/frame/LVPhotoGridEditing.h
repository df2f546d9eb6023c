#pragma once

#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QSizeF>
#include <QWidget>

class QPushButton;

// What the editable photo grids share (the home page's covers and the photos of a work): the button under the grid,
// which adds photos and, while the grid is being edited, saves the changes.
namespace LVPhotoGridEditing {
// "添加照片" filled in the brand colour, or "保存修改" outlined while the grid is edited.
void styleAddButton(QPushButton *button, bool editing);
} // namespace LVPhotoGridEditing

// The grey cell with a spinner that stands in an editable photo grid where the photo being uploaded will appear.
class LVGridUploadIndicator
{
public:
    static constexpr int tag = 1600;
    static constexpr int columns = 4;

    // A new one in the grid's content at the size of a cell, in place of the one shown; placeAfter places it.
    void show(QWidget *content, const QSize &cell);
    // Moves it to where the item after count items stands: cells spacing apart, rows of four from origin.
    void placeAfter(qsizetype count, const QSizeF &cell, qreal spacing, const QPointF &origin = {});
    void remove();
    // The one shown, or none.
    QWidget *widget() const { return m_widget; }

private:
    QPointer<QWidget> m_widget;
};
