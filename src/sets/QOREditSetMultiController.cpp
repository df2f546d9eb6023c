/*
 * Lets the user edit one value of a set in a single white row with a text field. The field is
 * titled and filled according to type. On save the text is checked, handed to callBack, and the
 * screen pops itself. type and model are read only once, in viewDidLoad through _customWidget, so
 * they must be set before the view loads. The text goes back as typed, not as a number.
 */
#include "sets/QOREditSetMultiController.h"

#include "platform/background.h"
#include "platform/buttons.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/storyboard.h"
#include "platform/textfield.h"
#include "platform/window.h"
#include "sets/LVSetEditRules.h"

#include <QPushButton>

LUMVANE_REGISTER_SCENE("QOREditSet", "editSetToMultiVC", QOREditSetMultiController);

QOREditSetMultiController::QOREditSetMultiController(QObject *parent)
    : LVViewController(parent)
{
}

void QOREditSetMultiController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    _customWidget();
    _customNavigationRightItem();
}

void QOREditSetMultiController::_customWidget()
{
    // The row sits 15 down, is 50 high and spans the full width. The field inside it is inset 15
    // on each side.
    auto *row = new QWidget(view());
    fillBackground(row, Qt::white);
    row->setGeometry(0, 15, Screen::width(), 50);
    m_textField = new TextField(row);
    m_textField->setGeometry(15, 0, Screen::width() - 30, 50);
    m_textField->setFont(Fonts::system(15));
    m_textField->setTintColor(LVColors::brand);
    m_textField->setFrame(false);

    // Type 0 and any value outside 1 to 3 fall to default and edit the name.
    switch (type) {
    case OriginalFilm:
        _initializTitle(QStringLiteral("原片数量"), true, QStringLiteral("请输入原片数量"));
        _setNumberValueToField(model.photo_num());
        break;
    case RefinementFilm:
        _initializTitle(QStringLiteral("精修片数量"), true, QStringLiteral("请输入精修片数量"));
        _setNumberValueToField(model.modify_num());
        break;
    case PhotoAlbum:
        _initializTitle(QStringLiteral("相册"), true, QStringLiteral("请输入相册数量"));
        _setNumberValueToField(model.album_num());
        break;
    default:
        _initializTitle(QStringLiteral("套系名称"), false, QStringLiteral("请输入套系名称"));
        _setStringValueToFiled(model.name());
        break;
    }
}

void QOREditSetMultiController::_initializTitle(const QString &title, bool numberPad, const QString &holder)
{
    setTitle(title);
    // ImhDigitsOnly is only a hint to the input method. That is why _validate reads the number out
    // of the text instead of trusting the field.
    m_textField->setInputMethodHints(numberPad ? Qt::ImhDigitsOnly : Qt::ImhNone);
    m_textField->setPlaceholder(holder);
    // The accessible name is the title, so each kind of field is told apart by its title.
    m_textField->setAccessibleName(title);
}

void QOREditSetMultiController::_setStringValueToFiled(const QString &value)
{
    // An empty name leaves the field empty, so the placeholder shows.
    if (!value.isEmpty())
        m_textField->setText(value);
}

void QOREditSetMultiController::_setNumberValueToField(qint64 value)
{
    // Counts below 1 (unset or negative) leave the field empty, so the placeholder shows instead
    // of "0".
    if (value >= 1)
        m_textField->setText(QString::number(value));
}

void QOREditSetMultiController::_customNavigationRightItem()
{
    QPushButton *save = Buttons::text(QStringLiteral("保存"), LVColors::brand, 15, nullptr);
    save->setAccessibleName(QStringLiteral("保存"));
    save->setFixedSize(44, 44);
    // The save button is the only path that calls callBack; leaving by the back button hands
    // nothing back.
    QObject::connect(save, &QPushButton::clicked, this, [this] { _save(); });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(save));
}

QString QOREditSetMultiController::_validate() const
{
    const QString text = m_textField->text();
    switch (type) {
    case Name:
        if (text.isEmpty())
            return QStringLiteral("套系名称不能为空");
        // Counted in UTF-16 units, so a Chinese character counts one.
        if (text.size() > nameLimit)
            return QStringLiteral("套系名称为1到20个字符");
        return QString();
    case OriginalFilm:
        // The value LVSetEditRules::leadingInteger reads from the text must be at least 1. Empty
        // or non-numeric text fails.
        return LVSetEditRules::leadingInteger(text) < 1 ? QStringLiteral("原片数量不能少于1张") : QString();
    case RefinementFilm:
        return LVSetEditRules::leadingInteger(text) < 1 ? QStringLiteral("精修片数量不能少于1张") : QString();
    // The album count and any unknown type get no check, so even an empty text is accepted.
    default:
        return QString();
    }
}

void QOREditSetMultiController::_save()
{
    // An empty message means the text passed.
    const QString failure = _validate();
    if (!failure.isEmpty()) {
        HUD::showInfo(failure);
        return;
    }
    // The keyboard is dismissed before callBack runs and the screen pops.
    m_textField->resignFirstResponder();
    const QString text = m_textField->text();
    // Without a callBack, saving only pops the screen.
    if (callBack)
        callBack(text);
    // The screen pops only when it sits on a navigation controller.
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
