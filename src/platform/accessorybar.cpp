/*
 * Builds the accessory strip. The constructor sizes it to the screen width, paints its background
 * and top hairline, and places the flat buttons, whose clicks it forwards as the bar's own tap
 * signals. makeButton gives every button the same font, tint, square size and no focus, so only x
 * differs between them.
 */
#include "platform/accessorybar.h"

#include "platform/background.h"
#include "platform/fonts.h"
#include "platform/window.h"

#include <QPushButton>

namespace {

const QColor kTint = QColor::fromRgbF(0.0f, 0.478f, 1.0f);
constexpr int kButtonSide = 40;
constexpr int kMargin = 15;

} // namespace

KeyboardAccessoryBar::KeyboardAccessoryBar(bool withPaste, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("keyboardAccessoryBar"));
    const int width = Screen::width();
    resize(width, barHeight);
    setBarColor(QColor::fromRgbF(0.941f, 0.941f, 0.941f));
    auto *line = new QWidget(this);
    fillBackground(line, QColor::fromRgbF(0.8f, 0.8f, 0.8f));
    line->setGeometry(0, 0, width, 1);
    m_cancel = makeButton(QStringLiteral("取消"), kMargin);
    // The done button sits kMargin from the right edge: on a 375-wide screen, x = 375 - 40 - 15 =
    // 320.
    m_done = makeButton(QStringLiteral("确定"), width - kButtonSide - kMargin);
    connect(m_cancel, &QPushButton::clicked, this, &KeyboardAccessoryBar::cancelTapped);
    connect(m_done, &QPushButton::clicked, this, &KeyboardAccessoryBar::doneTapped);
    if (withPaste) {
        // Paste takes the slot one button-width to the left of done, touching it: 375 - 80 - 15 =
        // 280.
        m_paste = makeButton(QStringLiteral("粘贴"), width - 2 * kButtonSide - kMargin);
        connect(m_paste, &QPushButton::clicked, this, &KeyboardAccessoryBar::pasteTapped);
    }
}

void KeyboardAccessoryBar::setBarColor(const QColor &color)
{
    fillBackground(this, color);
}

QPushButton *KeyboardAccessoryBar::makeButton(const QString &title, int x)
{
    auto *button = new QPushButton(title, this);
    button->setAccessibleName(title);
    button->setFont(Fonts::system(15));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;}").arg(kTint.name()));
    button->setGeometry(x, 0, kButtonSide, kButtonSide);
    return button;
}
