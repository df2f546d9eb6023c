#pragma once

#include <QRect>

class QWidget;

// What the screen reader is offered of the window, the same on every screen:
// - labels are read by their accessible names, else by the texts they show, never by the glyphs of the icon font
//   (pictures, not words); a label that shows only glyphs is a picture without a name (see Labels);
// - only what is drawn: a view that its surroundings clip away entirely (scrolled out of its scroll view, placed
//   beyond the window) or that is faded out completely is not offered, and neither is anything inside it, just as
//   a finger cannot reach it. This holds for every plain view (a QWidget that is no button, label, field, ...);
//   controls inside such views are offered or not with them.
namespace Accessibility {

// Installs these rules; any number of calls install them once. The application does it at launch.
void install();

// Whether any of the widget is drawn: shown, not faded out completely (by an opacity effect or a view transform), and
// not clipped away entirely by its parents and the window.
bool isDrawn(const QWidget *widget);
// The part of the widget that is drawn, in its window's coordinates; empty when none is.
QRect drawnRect(const QWidget *widget);

} // namespace Accessibility
