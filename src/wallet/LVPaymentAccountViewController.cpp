/*
 * Lays out the receiving-account screen as two white rows, Alipay and bank card, built by kindRow.
 * Each row has a tap recognizer that pushes the matching form onto the navigation stack. If
 * setShowGuideView(true) was called before the view loads, the guide overlay is shown over the key
 * window at the end of viewDidLoad and kept while the screen is shown.
 */
#include "wallet/LVPaymentAccountViewController.h"

#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/navigationcontroller.h"
#include "platform/taprecognizer.h"
#include "platform/window.h"
#include "wallet/LVPaymentAccountGuideView.h"
#include "wallet/LVSetAlipayViewController.h"
#include "wallet/LVSetBankPaymentViewController.h"
#include "wallet/LVWalletWidgets.h"

using namespace LVWalletWidgets;

namespace {

// Builds one 64-px row: the glyph in a 36-px column, the title and subtitle stacked beside it, and
// an arrow glyph at the right edge. The title also names the row for screen readers.
QWidget *kindRow(QWidget *parent, char32_t glyph, const QColor &glyphColor, const QString &title,
                 const QString &subtitle)
{
    auto *row = new QWidget(parent);
    fillBackground(row, Qt::white);
    row->setAccessibleName(title);
    const int width = Screen::width();
    Labels::glyph(row, glyph, 26, glyphColor, Qt::AlignCenter)->setGeometry(15, 0, 36, 64);
    Labels::make(row, title, Fonts::system(16), QColor(51, 51, 51))->setGeometry(62, 12, 200, 22);
    Labels::make(row, subtitle, Fonts::system(12), grey)->setGeometry(62, 34, width - 110, 18);
    Labels::glyph(row, arrowGlyph, 16, QColor(199, 199, 204), Qt::AlignCenter)->setGeometry(width - 30, 0, 20, 64);
    return row;
}

} // namespace

LVPaymentAccountViewController::LVPaymentAccountViewController(QObject *parent) : ViewController(parent)
{
}

void LVPaymentAccountViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(QStringLiteral("收款方式"));
    QWidget *page = view();
    fillBackground(page, background);
    const int width = Screen::width();

    m_setAlipayView = kindRow(page, alipayGlyph, QColor(0, 170, 238), QStringLiteral("支付宝"),
                              QStringLiteral("提现到本人的支付宝账户"));
    m_setAlipayView->setGeometry(0, 15, width, 64);
    m_setBankPaymentView = kindRow(page, bankGlyph, QColor(255, 179, 89), QStringLiteral("银行卡"),
                                   QStringLiteral("提现到本人的银行卡"));
    m_setBankPaymentView->setGeometry(0, 80, width, 64);
    // Both rows share one handler, and the tapped row is passed so pushAccountViewController can
    // tell which form to open.
    for (QWidget *row : {m_setAlipayView.data(), m_setBankPaymentView.data()}) {
        connect(new TapRecognizer(row), &TapRecognizer::tapped, this, [this, row] { pushAccountViewController(row); });
    }
    // The flag is read only here, so setting it after the view has loaded shows no guide.
    if (m_showGuideView)
        _showGuideView();
}

void LVPaymentAccountViewController::_showGuideView()
{
    // Over the whole stack, bar included; it goes with the screen (the session's end takes the screen away).
    m_guide = new LVPaymentAccountGuideView;
    m_guide->showInView(AppWindow::keyWindow());
    keepOverlayWhileShown(m_guide);
}

void LVPaymentAccountViewController::pushAccountViewController(QWidget *row)
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // Rows are compared by pointer. Any other widget, or a missing navigation controller, pushes
    // nothing.
    if (row == m_setAlipayView)
        navigation->pushViewController(new LVSetAlipayViewController, true);
    else if (row == m_setBankPaymentView)
        navigation->pushViewController(new LVSetBankPaymentViewController, true);
}
