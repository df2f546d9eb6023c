/*
 * Shows the cancellation-policy choice: two checkable buttons pick lenient or strict, a white
 * panel below names the choice and shows its fixed text, and the save button passes the choice to
 * callback and leaves. viewDidLoad builds every widget, then lets _customSelectButton and
 * _customContent paint the starting state from model.refund_type(), so model must be set before
 * the view loads. Taps go through selectAction, which also resizes the panel to the text; _save
 * reads only which button is checked.
 */
#include "sets/QORPolicyViewController.h"

#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "sets/LVSetTexts.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

LUMVANE_REGISTER_SCENE("QOREditSet", "QORPolicyViewController", QORPolicyViewController);

namespace {

// The %1 appears twice and arg fills both, so border and text share one colour: brand when
// selected, dark grey otherwise.
QString buttonStyle(bool selected)
{
    const QString colour = selected ? LVColors::brand.name() : QStringLiteral("rgb(51,51,51)");
    return QStringLiteral("QPushButton{background:white;border:1px solid %1;border-radius:3px;color:%1;}").arg(colour);
}

} // namespace

QORPolicyViewController::QORPolicyViewController(QObject *parent)
    : LVViewController(parent)
{
}

// Only the value Hard gets the strict text; Easy and any other code, such as 2, get the lenient
// one.
QString QORPolicyViewController::policyText(qint64 refundType)
{
    if (refundType == Hard)
        return QStringLiteral("预付定金是对双方履行协约的承诺\n\n"
                              "如因客户原因，未按期拍摄，并未同摄影师协商，定金将不可退还，但剩余部分费用将予以退还。\n\n"
                              "如因摄影师原因取消订单，将退还所有费用，包括定金。");
    return QStringLiteral("约定服务开始前14天以上取消，退还所有费用，包括定金。\n\n"
                          "约定服务开始前14天以内取消，定金将不可退还，但剩余部分费用将予以退还。\n\n"
                          "任何时间段内，如因摄影师原因取消订单，将退还所有费用，包括定金。");
}

void QORPolicyViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    setTitle(QStringLiteral("退订政策"));
    QPushButton *save = Buttons::text(QStringLiteral("保存"), LVColors::brand, 15, nullptr);
    save->setAccessibleName(QStringLiteral("保存"));
    save->setFixedSize(44, 44);
    QObject::connect(save, &QPushButton::clicked, this, [this] { _save(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save));

    const int width = Screen::width();
    m_easyButton = new QPushButton(QStringLiteral("宽松"), view());
    m_hardButton = new QPushButton(QStringLiteral("严格"), view());
    // Three 15 px gaps share the row with the two buttons: at width 375 each is (375 - 45) / 2 =
    // 165 wide, easy at x 15, strict at x 195, ending at 360.
    const int buttonWidth = (width - 45) / 2;
    m_easyButton->setGeometry(15, 20, buttonWidth, 40);
    m_hardButton->setGeometry(30 + buttonWidth, 20, buttonWidth, 40);
    for (QPushButton *button : {m_easyButton, m_hardButton}) {
        button->setCheckable(true);
        button->setFont(Fonts::system(15));
        button->setAccessibleName(button->text());
        button->setCursor(Qt::PointingHandCursor);
        // The button pointer is captured so one slot can tell which side was tapped.
        QObject::connect(button, &QPushButton::clicked, this, [this, button] { selectAction(button); });
    }

    m_contentBackview = new QWidget(view());
    fillBackground(m_contentBackview, Qt::white);
    m_contentBackview->setGeometry(15, 80, width - 30, 260);
    m_tipLabel = new QLabel(m_contentBackview);
    m_tipLabel->setTextFormat(Qt::PlainText);
    m_tipLabel->setFont(Fonts::system(16));
    m_tipLabel->setStyleSheet(QStringLiteral("color:%1;").arg(LVColors::brand.name()));
    m_tipLabel->setGeometry(15, 15, width - 60, 30);
    m_textView = new QTextEdit(m_contentBackview);
    // Read-only with no scroll bar: the text is shown whole, and selectAction resizes the area to
    // fit instead.
    m_textView->setReadOnly(true);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setFont(Fonts::system(14));
    m_textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textView->setGeometry(10, 55, width - 50, 190);
    m_textView->setAccessibleName(QStringLiteral("退订政策说明"));
    // Both calls dereference the widgets made above, so they must come last.
    _customSelectButton();
    _customContent();
}

int QORPolicyViewController::contentBackviewHeight() const
{
    return m_contentBackview ? m_contentBackview->height() : 0;
}

void QORPolicyViewController::_customSelectButton()
{
    const bool strict = model.refund_type() == Hard;
    m_hardButton->setChecked(strict);
    m_easyButton->setChecked(!strict);
    m_hardButton->setStyleSheet(buttonStyle(strict));
    m_easyButton->setStyleSheet(buttonStyle(!strict));
}

void QORPolicyViewController::_customContent()
{
    const qint64 kind = model.refund_type() == Hard ? Hard : Easy;
    m_tipLabel->setText(kind == Hard ? QStringLiteral("严格") : QStringLiteral("宽松"));
    m_textView->setPlainText(policyText(kind));
}

void QORPolicyViewController::selectAction(QPushButton *sender)
{
    // A checkable button flips its own state before clicked fires, so tapping the side already
    // checked would leave it unchecked; setting both states here keeps exactly one checked.
    m_easyButton->setChecked(sender == m_easyButton);
    m_hardButton->setChecked(sender == m_hardButton);
    m_easyButton->setStyleSheet(buttonStyle(sender == m_easyButton));
    m_hardButton->setStyleSheet(buttonStyle(sender == m_hardButton));
    const qint64 kind = sender == m_easyButton ? Easy : Hard;
    m_textView->setPlainText(policyText(kind));
    // The text area fits its text: its height plus the room of the title above it.
    m_textView->document()->setTextWidth(m_textView->viewport()->width());
    const int textHeight = int(m_textView->document()->size().height()) + 6;
    m_textView->resize(m_textView->width(), textHeight);
    m_contentBackview->resize(m_contentBackview->width(), textHeight + 75);
    m_tipLabel->setText(kind == Easy ? QStringLiteral("宽松") : QStringLiteral("严格"));
}

void QORPolicyViewController::_save()
{
    // Easy when the lenient button is checked, Hard otherwise; without a callback the choice is
    // dropped, and the screen pops either way.
    if (callback)
        callback(m_easyButton->isChecked() ? Easy : Hard);
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
