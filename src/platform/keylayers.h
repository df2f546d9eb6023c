#pragma once

#include <QList>
#include <functional>

class QEvent;
class QWidget;

// The keyboard of the layers that stop the mouse: an alert or a sheet, a card or a popup over its dimming, a wheel
// with its bar, an in-place field over its dimming, a guide laid over a screen. On a desktop the keyboard must not
// reach past what a finger cannot, so while a layer shows:
// - it takes the focus when it opens (the control named for it, else the layer itself, so that no control under the
//   person's fingers acts on a key they meant for the screen before), and gives it back when it goes;
// - Tab and Shift+Tab go round the controls inside it, and never leave it;
// - Return does what the layer's confirmation does (unless the focused control takes the key itself: a button is
//   pressed, a text keeps its own Return), Escape what its cancel or close does (a layer that names no cancel is
//   closed by its one 关闭 or 取消 button);
// - no key reaches what lies under it in its window: the key is dropped and the focus goes back into the layer.
// A layer stacked over another holds the keyboard over it too; what lies over every layer (a toast) is left alone. A
// layer stops holding once it is hidden or deleted.
class KeyLayers
{
public:
    struct Keys
    {
        std::function<void()> confirm;   // Return and Enter
        std::function<void()> cancel;    // Escape
        // Controls of the layer that are not inside its widget (an in-place field that lies under its dimming).
        QList<QWidget *> alsoInside;
        // The control that takes the focus when the layer opens: a wheel that turns with the arrow keys.
        QWidget *focus = nullptr;
    };

    // A second call for a layer already held gives it these keys (none given: it keeps those it has).
    static void holdWhileShown(QWidget *layer, Keys keys);
    static void holdWhileShown(QWidget *layer);
    // A layer whose answer was chosen and that plays its exit (a fade, a slide): it holds no key from then on, and the
    // focus it had goes to the screen its answer opened, or back where it was, as if it had gone.
    static void release(QWidget *layer);
    // Whether the keys meant for the widget reach nothing now, since a layer shows over it.
    static bool isHeldAway(const QWidget *widget);

    // The layer showing that the widget belongs to (the innermost), or null.
    static QWidget *layerOf(const QWidget *widget);
    // Every key of the application comes here once the screen-change gate has let it through; true when a layer took
    // it (acted on it, or kept it from what lies under the layer).
    static bool filterKey(QWidget *widget, QEvent *event);

    // A screen that has come takes the focus (its view itself) when no shown control has it, or only a view that holds
    // the screen (where a bar that hid left it): neither the key that opened it nor Qt's handing on of a hidden focus may
    // land on one of its controls. A layer over it keeps the focus.
    static void settleFocusOn(QWidget *view);

    // A focused control that turns itself off or hides gives the focus to the layer or the screen that holds it, and
    // keeps its place in the Tab order there: while the holder keeps the focus, Tab goes to the control that followed
    // it and Shift+Tab to the one before it. nextFromPlace() is that control (null when the holder has no place).
    static void notePlace(QWidget *holder, QWidget *control);
    static QWidget *nextFromPlace(const QWidget *holder, bool forward);
};
