#pragma once

#include <QColor>
#include <QPoint>

class QLabel;
class QWidget;

// The grey "暂无数据" of a list that has nothing to show, tagged so that it is made once per host and removed by
// the tag. The customer screens place it where their list's empty area is.
namespace LVEmptyDataLabel {

inline constexpr int tag = 1602;

// Makes the label at the centre given (host coordinates) on the background given, unless the host holds one already;
// either way it comes to the front.
QLabel *show(QWidget *host, QPoint centre, const QColor &background);
void hide(QWidget *host);

} // namespace LVEmptyDataLabel
