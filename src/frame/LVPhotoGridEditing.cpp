/*
 * Shared pieces of the editable photo grids. One is the style of the add and save button. The
 * other is a placeholder cell for an upload in progress. show builds the placeholder as a grey
 * cell with a centred spinner inside the grid's content, placeAfter moves it to the next free slot
 * of the four-column layout, and remove takes it away. The placeholder is held in a QPointer, so
 * it reads as null once the widget has been destroyed by anything else.
 */
#include "frame/LVPhotoGridEditing.h"

#include "platform/activityindicator.h"
#include "platform/background.h"
#include "platform/viewcontroller.h"

#include <QPushButton>

#include <cmath>

namespace LVPhotoGridEditing {

void styleAddButton(QPushButton *button, bool editing)
{
    const QString text = editing ? QStringLiteral("保存修改") : QStringLiteral("添加照片");
    button->setText(text);
    button->setAccessibleName(text);
    button->setStyleSheet(editing ? QStringLiteral("QPushButton { color: rgb(246, 98, 72); background: white;"
                                                   " border: 1px solid rgb(246, 98, 72); border-radius: 3px; }")
                                  : QStringLiteral("QPushButton { color: white; background: rgb(246, 98, 72);"
                                                   " border: none; border-radius: 3px; }"));
}

} // namespace LVPhotoGridEditing

void LVGridUploadIndicator::show(QWidget *content, const QSize &cell)
{
    // Clearing the previous placeholder first means each indicator has at most one on screen.
    remove();
    auto *indicator = new QWidget(content);
    indicator->setObjectName(QStringLiteral("uploadIndicator"));
    // The tag lets other code find the placeholder among the content's children.
    ViewTags::setTag(indicator, tag);
    fillBackground(indicator, QColor(220, 220, 220));
    indicator->resize(cell);
    auto *spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::White, indicator);
    spinner->resize(spinner->sizeHint());
    // Integer halves centre the spinner in the cell.
    spinner->move((cell.width() - spinner->width()) / 2, (cell.height() - spinner->height()) / 2);
    spinner->startAnimating();
    indicator->show();
    m_widget = indicator;
}

void LVGridUploadIndicator::placeAfter(qsizetype count, const QSizeF &cell, qreal spacing, const QPointF &origin)
{
    if (!m_widget)
        return;
    // The slot follows count, filling row by row, e.g. count 5 gives column 1 and row 1, so x =
    // origin.x + (cell width + spacing).
    const qsizetype column = count % columns;
    const qsizetype row = count / columns;
    m_widget->move(int(std::lround(origin.x() + column * (cell.width() + spacing))),
                   int(std::lround(origin.y() + row * (cell.height() + spacing))));
    // Raised so that cells added later do not cover it.
    m_widget->raise();
}

void LVGridUploadIndicator::remove()
{
    if (m_widget) {
        m_widget->hide();
        // Hiding makes it vanish immediately, while deletion waits for the event loop.
        m_widget->deleteLater();
    }
    m_widget = nullptr;
}
