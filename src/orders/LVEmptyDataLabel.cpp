/*
 * Shows and removes the empty-list label of a host widget. It finds the label by its tag, so
 * repeated show calls reuse one label instead of stacking new ones, and hide removes it again by
 * the same tag.
 */
#include "orders/LVEmptyDataLabel.h"

#include "platform/fonts.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"

#include <QLabel>

namespace LVEmptyDataLabel {

QLabel *show(QWidget *host, QPoint centre, const QColor &background)
{
    if (!host)
        return nullptr;
    // A label found by the tag keeps the position and background of its first show; later calls
    // only raise it.
    auto *label = qobject_cast<QLabel *>(ViewTags::viewWithTag(host, tag));
    if (!label) {
        label = new QLabel(QStringLiteral("暂无数据"), host);
        label->setObjectName(QStringLiteral("emptyLabel"));
        ViewTags::setTag(label, tag);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Fonts::system(15));
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgbF(0.549f, 0.549f, 0.549f));
        palette.setColor(QPalette::Window, background);
        label->setPalette(palette);
        // The label is the full screen width and 20 high. Half its size is taken off the point
        // given, so its middle lands on that point.
        label->resize(Screen::width(), 20);
        label->move(centre - QPoint(label->width() / 2, label->height() / 2));
        label->show();
    }
    label->raise();
    return label;
}

void hide(QWidget *host)
{
    if (!host)
        return;
    // A view found by its tag may be the host itself; only a label of ours is removed.
    QWidget *found = ViewTags::viewWithTag(host, tag);
    if (found && found != host)
        delete found;
}

} // namespace LVEmptyDataLabel
