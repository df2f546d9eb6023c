/*
 * Registers the yes/no picker as a scene of the EditInformation storyboard and drives its two tick
 * marks. viewDidLoad styles both ticks and shows only the default row's. A tap moves the tick,
 * passes the row to the selectedIndex callback if one is set, and pops the screen.
 * defaultSelectedIndex is read only in viewDidLoad, so it has to be set before the view loads.
 */
#include "profile/QOREnsureViewController.h"

#include "platform/fonts.h"
#include "platform/storyboard.h"

#include <QLabel>

LUMVANE_REGISTER_SCENE("EditInformation", "ensureVC", QOREnsureViewController);

QOREnsureViewController::QOREnsureViewController(QObject *parent)
    : QORTickRowsController({QStringLiteral("是"), QStringLiteral("否")}, parent)
{
}

void QOREnsureViewController::viewDidLoad()
{
    QORTickRowsController::viewDidLoad();
    setTitle(QStringLiteral("请选择"));
    _initializ();
}

void QOREnsureViewController::_initializ()
{
    for (QLabel *tick : {positiveSymbol(), negativeSymbol()}) {
        tick->setText(Fonts::glyph(checkGlyph));
        tick->setStyleSheet(QStringLiteral("color: rgb(246, 98, 72); background: transparent;"));
    }
    // Exactly one of the two shows.
    const bool positive = defaultSelectedIndex == 0;
    positiveSymbol()->setVisible(positive);
    negativeSymbol()->setVisible(!positive);
}

void QOREnsureViewController::didTapRow(int row)
{
    _selectedActionWithSectedCellIndexPath(row);
}

void QOREnsureViewController::_selectedActionWithSectedCellIndexPath(int row)
{
    positiveSymbol()->setVisible(row == 0);
    negativeSymbol()->setVisible(row != 0);
    if (selectedIndex)
        selectedIndex(row);
    popSelf();
}
