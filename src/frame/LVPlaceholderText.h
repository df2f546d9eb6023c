#pragma once

#include <QString>

class QLabel;
class QWidget;

// The centred grey text of a screen whose content has not been built yet (object name "placeholderText").
namespace LVPlaceholderText {
QLabel *install(QWidget *view, const QString &text);
// Changes the text of the label that install() put into the view; nothing when there is none.
void update(QWidget *view, const QString &text);
} // namespace LVPlaceholderText
