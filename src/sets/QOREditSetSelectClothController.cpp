/*
 * Edits whether a set provides clothing and how many outfits. A switch row sits above a count row,
 * and the count row is shown only while the switch is on. The starting state comes from
 * model.dress_num(). Save hands back the switch state and the number read from the field, then
 * pops. Nothing is validated here: the switch can be on with a count of 0.
 */
#include "sets/QOREditSetSelectClothController.h"

#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/storyboard.h"
#include "platform/switch.h"
#include "platform/textfield.h"
#include "platform/window.h"
#include "sets/LVSetEditRules.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

LUMVANE_REGISTER_SCENE("QOREditSet", "QOREditSetSelectClothController", QOREditSetSelectClothController);

namespace {

// Builds a white row 50 high and full width at the given top, with its title in a 150-wide label
// at the left.
QWidget *whiteRow(QWidget *parent, int top, const QString &title)
{
    auto *row = new QWidget(parent);
    fillBackground(row, Qt::white);
    row->setGeometry(0, top, Screen::width(), 50);
    auto *label = new QLabel(title, row);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::system(15));
    label->setGeometry(15, 0, 150, 50);
    return row;
}

} // namespace

QOREditSetSelectClothController::QOREditSetSelectClothController(QObject *parent)
    : LVViewController(parent)
{
}

void QOREditSetSelectClothController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
}

void QOREditSetSelectClothController::_customWidget()
{
    setTitle(QStringLiteral("服装"));
    QPushButton *save = Buttons::text(QStringLiteral("保存"), LVColors::brand, 15, nullptr);
    save->setAccessibleName(QStringLiteral("保存"));
    save->setFixedSize(44, 44);
    QObject::connect(save, &QPushButton::clicked, this, [this] { _save(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save));

    const int width = Screen::width();
    // The rows sit at 20 and 71, one pixel apart, so the gap shows as a separator.
    QWidget *first = whiteRow(view(), 20, QStringLiteral("提供服装"));
    m_provideClothSwitch = new Switch(first);
    m_provideClothSwitch->setOnTintColor(LVColors::brand);
    // The switch is right-aligned 15 from the edge and centred vertically in the 50-high row.
    m_provideClothSwitch->move(width - 15 - m_provideClothSwitch->width(), (50 - m_provideClothSwitch->height()) / 2);
    m_provideClothSwitch->setAccessibleName(QStringLiteral("提供服装"));
    QObject::connect(m_provideClothSwitch, &Switch::valueChanged, this, [this](bool on) { switchValueChange(on); });

    m_secondTableViewCell = whiteRow(view(), 71, QStringLiteral("服装套数"));
    m_secondTableViewCell->setObjectName(QStringLiteral("numberRow"));
    m_inputTextField = new TextField(m_secondTableViewCell);
    m_inputTextField->setGeometry(120, 0, width - 135, 50);
    m_inputTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_inputTextField->setFrame(false);
    m_inputTextField->setFont(Fonts::system(15));
    m_inputTextField->setTintColor(LVColors::brand);
    m_inputTextField->setInputMethodHints(Qt::ImhDigitsOnly);
    m_inputTextField->setPlaceholder(QStringLiteral("请输入服装套数"));
    m_inputTextField->setAccessibleName(QStringLiteral("服装套数"));

    // A count of at least 1 means clothing is provided. Zero or less turns the switch off and
    // leaves the field empty.
    const bool provided = model.dress_num() >= 1;
    m_provideClothSwitch->setOn(provided);
    if (provided) {
        m_inputTextField->setText(QString::number(model.dress_num()));
    } else {
        // The count row is hidden after a 0.1 second delay, not at once. The QPointer skips the
        // call if the controller is deleted before then.
        QPointer<QOREditSetSelectClothController> self(this);
        Dispatch::after(0.1, this, [self] {
            if (self)
                self->_setNumberRowOpacity(0);
        });
    }
}

void QOREditSetSelectClothController::_setNumberRowOpacity(qreal opacity)
{
    // Only visibility changes on the row itself. Any opacity above 0 shows the row fully, and the
    // value is just stored.
    m_numberRowOpacity = opacity;
    // A fully transparent row is still there for the layout but shows and takes nothing.
    m_secondTableViewCell->setVisible(opacity > 0);
}

void QOREditSetSelectClothController::switchValueChange(bool on)
{
    _setNumberRowOpacity(on ? 1 : 0);
    // Turning the switch off dismisses the keyboard but keeps the text, so turning it back on
    // shows the earlier count.
    if (!on)
        m_inputTextField->resignFirstResponder();
}

void QOREditSetSelectClothController::_save()
{
    // The field is read even when the switch is off. A hidden count still goes back, and the
    // caller decides what the switch means for it.
    if (callback)
        callback(m_provideClothSwitch->isOn(), LVSetEditRules::leadingInteger(m_inputTextField->text()));
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
