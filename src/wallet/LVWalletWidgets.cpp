/*
 * Builds the wallet screens' shared widgets: titled filled buttons, an optional half-alpha press
 * effect, and an empty-list label that is tagged so it can be found again to raise it or delete
 * it.
 */
#include "wallet/LVWalletWidgets.h"

#include "platform/button.h"
#include "platform/fonts.h"
#include "platform/labels.h"
#include "platform/viewcontroller.h"
#include "platform/window.h"

namespace LVWalletWidgets {

Button *filledButton(QWidget *parent, const QString &title, const QColor &color, qreal cornerRadius)
{
    auto *button = new Button(parent);
    button->setTitle(title);
    button->setAccessibleName(title);
    button->setFont(Fonts::system(16));
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(color);
    button->setCornerRadius(cornerRadius);
    return button;
}

void addPressEffect(Button *button, const QColor &color)
{
    QObject::connect(button, &QAbstractButton::pressed, button, [button, color] {
        QColor half = color;
        half.setAlphaF(0.5f);
        button->setBackgroundColor(half);
    });
    QObject::connect(button, &QAbstractButton::released, button,
                     [button, color] { button->setBackgroundColor(color); });
}

void showEmptyView(QWidget *list, const QString &text)
{
    // A second call finds the tagged label and only raises it, so the text from the first call
    // stays and no duplicate is made.
    if (QWidget *existing = ViewTags::viewWithTag(list, emptyViewTag)) {
        existing->raise();
        return;
    }
    QLabel *empty = Labels::make(list, text, Fonts::system(15), grey, Qt::AlignCenter);
    ViewTags::setTag(empty, emptyViewTag);
    // Example: a list 400 high puts the label's top at 200 - 64 - 10 = 126, so its centre is 64
    // above the middle.
    empty->setGeometry(0, list->height() / 2 - 64 - 10, Screen::width(), 20);
    empty->show();
    empty->raise();
}

void hideEmptyView(QWidget *list)
{
    delete ViewTags::viewWithTag(list, emptyViewTag);
}

} // namespace LVWalletWidgets
