#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class ViewController;

// The common look of the scan's result and failure screens: a round symbol (a check on green, or a cross on the
// brand colour), a centred description under it, and the next and back buttons (corners of 3 points) below.
namespace LVScanScreenLayout {

struct Widgets
{
    QLabel *symbolImageView = nullptr;
    QLabel *decriptionLabel = nullptr;
    QPushButton *nexStepButon = nullptr;
    QPushButton *backButton = nullptr;
};

enum class Symbol { Success, Failure };

// Builds the widgets in the controller's view, titles the screen and leaves its bar without a back button.
Widgets build(ViewController *controller, const QString &title, Symbol symbol, const QString &description,
              const QString &nextTitle, const QString &backTitle);

// The next button's background: the brand colour while it can be tapped, grey while its request runs.
void setButtonBackground(QPushButton *button, const QColor &colour);
QColor buttonBackground(const QPushButton *button);

} // namespace LVScanScreenLayout
