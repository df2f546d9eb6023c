#include "schedule/DailyOrderSetViewController.h"

#include "frame/LVViewController.h"
#include "platform/background.h"
#include "platform/button.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/textfield.h"
#include "platform/window.h"

#include <QLabel>

namespace {

constexpr qint64 kLeast = 1;
constexpr qint64 kMost = 20;

} // namespace

DailyOrderSetViewController::DailyOrderSetViewController(QObject *parent)
    : ViewController(parent)
{
    setTitle(QStringLiteral("默认饱和单数"));
}

qint64 DailyOrderSetViewController::leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > 1000000)
            break; // far outside any count: no need to read on
    }
    return negative ? -value : value;
}

void DailyOrderSetViewController::loadView()
{
    const int w = Screen::width();
    auto *view = new QWidget;
    view->resize(w, Screen::height());
    fillBackground(view, LVColors::screenBackground);

    auto *row = new QWidget(view);
    row->setObjectName(QStringLiteral("countRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    row->setStyleSheet(QStringLiteral("#countRow { background: white; }"));
    row->setGeometry(0, 15, w, 44);
    auto *field = new TextField(row);
    field->setGeometry(15, 0, w - 30, 44);
    field->setFont(Fonts::system(15));
    field->setPlaceholder(QStringLiteral("请输入1~20的整数"));
    field->setAccessibleName(QStringLiteral("默认饱和单数"));
    field->setFrame(false);
    m_textField = field;

    auto *hint = new QLabel(QStringLiteral("开启的日期每天最多接受的订单数"), view);
    hint->setFont(Fonts::system(12));
    hint->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    hint->setGeometry(15, 64, w - 30, 20);

    auto *save = new Button(view);
    save->setTitle(QStringLiteral("保存"));
    save->setFont(Fonts::system(16));
    save->setTitleColor(Qt::white);
    save->setBackgroundColor(LVColors::brand);
    save->setCornerRadius(4);
    save->setGeometry(15, 100, w - 30, 44);
    QObject::connect(save, &QAbstractButton::clicked, this, [this] { clickSaveButton(); });
    setView(view);
}

void DailyOrderSetViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_orderCount = QString();
    QObject::connect(m_textField, &QLineEdit::textChanged, this, [this] { changeOrderCount(); });
    // The field takes the keyboard as the screen comes, so that a count typed as it slides in reaches it.
    setFieldFocusedAsItComes(m_textField);
}

// Every change is checked at once: a count outside 1..20 is refused and the last accepted text comes back.
void DailyOrderSetViewController::changeOrderCount()
{
    const QString text = m_textField->text();
    if (text.isEmpty()) {
        m_orderCount = QString();
        return;
    }
    const qint64 value = leadingNumber(text);
    if (value >= kLeast && value <= kMost) {
        m_orderCount = text;
        return;
    }
    HUD::showInfo(QStringLiteral("默认饱和当量在1~20之间"));
    const QSignalBlocker quiet(m_textField);
    m_textField->setText(m_orderCount);
}

void DailyOrderSetViewController::clickSaveButton()
{
    if (m_textField->text().isEmpty()) {
        HUD::showInfo(QStringLiteral("请输入饱和单数"));
        return;
    }
    // "05" or "5x" stand for 5: the row and the server get the number itself.
    if (m_orderCountBlock)
        m_orderCountBlock(QString::number(leadingNumber(m_orderCount)));
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
