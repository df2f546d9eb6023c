#pragma once

#include <QRect>
#include <QString>

class Button;
class QLabel;
class QWidget;

// What the schedule page's two day panels (a day's state, a day's reservations) are made of: a white panel
// under a grey line with "取消" on the left and "保存" on the right of its 44-pt bar, and the grey order-count
// stepper "－ n单 ＋".
namespace DayPanel {

// A plain text button in the brand colour, 15 pt.
Button *textButton(const QString &title, const QString &name, QWidget *parent);

// A view with rounded corners a fourteenth of its height, the look of the stepper and the open/closed switch.
QWidget *roundedContainer(const QString &name, QWidget *parent, const QRect &frame);

struct Panel {
    QWidget *view = nullptr;
    Button *cancel = nullptr;
    Button *save = nullptr;
};
// The panel, as wide as the screen and height high, with its two bar buttons; the bar's middle is the caller's.
Panel makePanel(const QString &name, int height);

struct Stepper {
    QWidget *view = nullptr;
    Button *minus = nullptr;
    Button *add = nullptr;
    QLabel *count = nullptr;
};
// The stepper in frame: "－" and "＋" 60 pt wide at its ends, the count between them.
Stepper makeStepper(const QString &name, QWidget *parent, const QRect &frame);

// A panel sliding away takes no more taps: a second "保存" would save again with the selection already cleared.
// While leaving, a clear cover over the whole panel catches every touch; showing the panel again lifts it.
void setLeaving(QWidget *panel, bool leaving);

} // namespace DayPanel
