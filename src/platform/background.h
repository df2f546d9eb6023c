#pragma once

#include <QColor>

class QWidget;

// Paints a widget's whole background in one colour (the phone's background colour of a view).
void fillBackground(QWidget *widget, const QColor &colour);
