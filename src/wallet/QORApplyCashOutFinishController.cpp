/*
 * Builds the page shown once a withdrawal has been applied for: a title, a large glyph, two lines
 * of status text and two full-width buttons, all at fixed offsets across the screen width. Each
 * button hands its choice to popAction, when one is set, and then dismisses the page.
 */
#include "wallet/QORApplyCashOutFinishController.h"

#include "platform/background.h"
#include "platform/button.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/window.h"
#include "wallet/LVWalletWidgets.h"

#include <QLabel>

using namespace LVWalletWidgets;

QORApplyCashOutFinishController::QORApplyCashOutFinishController(QObject *parent) : ViewController(parent)
{
}

void QORApplyCashOutFinishController::viewDidLoad()
{
    ViewController::viewDidLoad();
    _customWidget();
}

void QORApplyCashOutFinishController::_customWidget()
{
    QWidget *page = view();
    fillBackground(page, background);
    const int width = Screen::width();

    Labels::make(page, QStringLiteral("提现"), Fonts::system(17), QColor(51, 51, 51), Qt::AlignCenter)
        ->setGeometry(0, 20, width, 44);
    QLabel *symbol = Labels::glyph(page, symbolGlyph, 64, income, Qt::AlignCenter);
    symbol->setGeometry(0, 110, width, 80);
    Labels::make(page, QStringLiteral("提现申请已提交"), Fonts::system(20), QColor(51, 51, 51), Qt::AlignCenter)
        ->setGeometry(0, 200, width, 30);
    Labels::make(page, QStringLiteral("预计1-3个工作日到账，请留意收款账户"), Fonts::system(14), grey, Qt::AlignCenter)
        ->setGeometry(0, 236, width, 22);

    // The records button is background-filled with a brand-coloured title, the inverse of the
    // brand-filled finish button below it.
    m_checkButton = filledButton(page, QStringLiteral("查看提现记录"), background, 5);
    m_checkButton->setTitleColor(brand);
    // Both buttons leave 15 points on each side; the finish button starts at 356, so there is a
    // 12-point gap below this one's bottom edge at 344.
    m_checkButton->setGeometry(15, 300, width - 30, 44);
    connect(m_checkButton, &QAbstractButton::clicked, this, &QORApplyCashOutFinishController::_checkRecord);
    m_finishButton = filledButton(page, QStringLiteral("完成"), brand, 5);
    m_finishButton->setGeometry(15, 356, width - 30, 44);
    connect(m_finishButton, &QAbstractButton::clicked, this, &QORApplyCashOutFinishController::_completion);
}

void QORApplyCashOutFinishController::_checkRecord()
{
    // popAction is optional: with no handler set, the page is still dismissed.
    if (popAction)
        popAction(true, true);
    // This path dismisses without animation; _completion animates.
    dismissViewController(false);
}

void QORApplyCashOutFinishController::_completion()
{
    if (popAction)
        popAction(false, true);
    dismissViewController(true);
}
