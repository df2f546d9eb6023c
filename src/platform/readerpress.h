#pragma once

#include <QPoint>
#include <QPointF>
#include <functional>
#include <optional>

class QWidget;

// The screen reader's press of what a finger taps without a button: a view with a tap recogniser, a table row, a grid
// item. The parts of the platform that make those taps say here what a press does, and the accessible interfaces of
// plain views and labels (see Accessibility) offer it, so that a reader presses whatever a finger can tap, on every
// screen alike, and reaches only what the finger's tap would reach.
namespace Accessibility {

// What a press of a view does. press gets where the press lands, in the view's coordinates; offered, when given, says
// whether the press is offered now (a recogniser switched off, a table whose rows cannot be selected offer none). With
// labelsPressIt, a named label inside the view that lets taps through presses the view where the label lies, as a
// finger on the label would: one recogniser over a bar of tools is pressed tool by tool. A view may have several;
// a press runs them all, as a tap reaches every recogniser of the view. Each lives as long as the view.
struct PressAction
{
    std::function<void(QPointF at)> press;
    std::function<bool()> offered;
    bool labelsPressIt = false;
};
void addPressAction(QWidget *view, PressAction action);

// Where the screen reader's press lands on the widget, in its window's coordinates: the centre of the part of it that
// is drawn. None when the widget or receiver is disabled, the widget is not drawn, or what a finger would meet at that
// point is neither receiver (the widget itself unless given) nor inside it: a cover, a popup, a view laid over it.
std::optional<QPoint> pressPoint(const QWidget *widget, const QWidget *receiver = nullptr);

// Whether the view has a press of its own offered now, wherever it lies.
bool hasPressAction(const QWidget *view);
// Whether the screen reader may press the widget now (by its own press, or, for a named label, by the press of the
// view it lets taps through to), and the press itself, which does nothing when it may not.
bool canPress(const QWidget *widget);
void press(QWidget *widget);

} // namespace Accessibility
