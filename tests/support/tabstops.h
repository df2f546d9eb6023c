#pragma once

// The stops of a desktop user's Tab key on a screen, and whether each is worth stopping at: Tab goes round from
// where the focus is, as a person presses it, and every control it lands on must be one the person sees and could
// tap there (nothing over it, nothing that lets taps through), enabled, named for the screen reader, and something
// Space or Return acts on.

#include "platform/adjustable.h"
#include "platform/tableview.h"
#include "testapp.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <functional>

namespace tabstops {

// Whether anything listens to the signal. QObject keeps the question to the object's own class; a member pointer
// taken through a class that publishes it asks from outside.
inline bool listened(const QObject *object, const char *signature)
{
    struct Peek : QObject
    {
        using QObject::isSignalConnected;
    };
    const int index = object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
    if (index < 0)
        return false;
    return (object->*(&Peek::isSignalConnected))(object->metaObject()->method(index));
}

// What the screen reader calls it: its accessible name, else what the control shows.
inline QString spokenName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

inline QString describe(QWidget *widget)
{
    return QStringLiteral("%1 \"%2\" named \"%3\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), spokenName(widget));
}

// Seen: shown, not faded out by an opacity of its own or of a parent, and lying under a finger at its middle.
inline bool seen(TestApp &app, QWidget *widget, QString *why)
{
    if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) {
        *why = QStringLiteral("is not shown");
        return false;
    }
    for (QWidget *up = widget; up; up = up->parentWidget()) {
        if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(up->graphicsEffect());
            fade && fade->isEnabled() && fade->opacity() < 0.05) {
            *why = QStringLiteral("is faded out");
            return false;
        }
    }
    QWidget *window = app.window();
    const QPoint middle = widget->mapTo(window, widget->rect().center());
    QWidget *under = window->childAt(middle);
    if (under != widget && !widget->isAncestorOf(under)) {
        *why = QStringLiteral("lies under %1 (or lets taps through)")
                   .arg(under ? QString::fromLatin1(under->metaObject()->className()) + QLatin1Char(' ')
                                    + under->objectName()
                              : QStringLiteral("nothing"));
        return false;
    }
    return true;
}

// Something Space or Return acts on: a button that is listened to or turns over, a row of a table that selects its
// rows, a text that is typed into; or a control that the arrows turn.
inline bool acts(QWidget *widget, QString *why)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        if (button->isCheckable() || listened(button, "clicked(bool)") || listened(button, "toggled(bool)")
            || listened(button, "pressed()") || listened(button, "released()"))
            return true;
        *why = QStringLiteral("is a button nothing listens to");
        return false;
    }
    if (auto *cell = qobject_cast<TableViewCell *>(widget)) {
        for (QWidget *up = cell->parentWidget(); up; up = up->parentWidget()) {
            if (auto *table = qobject_cast<TableView *>(up)) {
                if (table->allowsSelection())
                    return true;
                break;
            }
        }
        *why = QStringLiteral("is a row of a table that selects nothing");
        return false;
    }
    if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QTextEdit *>(widget) || qobject_cast<QAbstractSlider *>(widget))
        return true;
    if (dynamic_cast<Adjustable *>(widget)) {
        // The arrows turn it; one that reports its value turns something only while that is listened to.
        if (widget->metaObject()->indexOfSignal("valueChanged(int)") < 0 || listened(widget, "valueChanged(int)"))
            return true;
        *why = QStringLiteral("turns, but nothing follows it");
        return false;
    }
    *why = QStringLiteral("is nothing Space or Return acts on");
    return false;
}

// The buttons the screen reader offers, walking the accessibility tree from the window as it does (nothing hidden or
// off screen), that have no name.
inline QStringList namelessButtons(TestApp &app)
{
    QStringList found;
    const std::function<void(QAccessibleInterface *, int)> visit = [&](QAccessibleInterface *iface, int depth) {
        if (!iface || !iface->isValid() || depth > 64)
            return;
        if (iface->state().invisible || iface->state().offscreen)
            return;
        if (iface->role() == QAccessible::Button && iface->text(QAccessible::Name).trimmed().isEmpty()) {
            QWidget *widget = qobject_cast<QWidget *>(iface->object());
            found << (widget ? describe(widget) : QStringLiteral("a button")) + QStringLiteral(" is offered without a name");
        }
        for (int i = 0; i < iface->childCount(); ++i)
            visit(iface->child(i), depth + 1);
    };
    visit(QAccessible::queryAccessibleInterface(app.window()), 0);
    return found;
}

// Presses Tab until the focus comes round to a control it has been on (or `most` presses), and answers the controls
// it stopped at, in order; each one is handed to `atStop` as the focus lands on it (a list may scroll under the next).
inline QList<QPointer<QWidget>> walk(TestApp &app, int most = 60,
                                     const std::function<void(QWidget *)> &atStop = {})
{
    QList<QPointer<QWidget>> stops;
    for (int i = 0; i < most; ++i) {
        app.key(Qt::Key_Tab);
        app.advance(50);
        QWidget *focus = QApplication::focusWidget();
        if (!focus || stops.contains(focus))
            break;
        stops << focus;
        if (atStop)
            atStop(focus);
    }
    return stops;
}

// The faults of each stop, one line each; empty when every stop is worth it.
inline QStringList faults(TestApp &app, const QList<QPointer<QWidget>> &stops)
{
    QStringList found;
    for (const QPointer<QWidget> &stop : stops) {
        if (!stop)
            continue;
        QString why;
        if (!seen(app, stop, &why))
            found << describe(stop) + QLatin1Char(' ') + why;
        if (!stop->isEnabled())
            found << describe(stop) + QStringLiteral(" is disabled");
        if (spokenName(stop).isEmpty())
            found << describe(stop) + QStringLiteral(" has no name");
        if (!acts(stop, &why))
            found << describe(stop) + QLatin1Char(' ') + why;
    }
    return found;
}

// Walks the screen with Tab, checking each stop as the focus lands on it.
inline QStringList walkFaults(TestApp &app, QList<QPointer<QWidget>> *visited = nullptr, int most = 60)
{
    QStringList found;
    const QList<QPointer<QWidget>> stops = walk(app, most, [&](QWidget *stop) { found << faults(app, {stop}); });
    if (visited)
        *visited = stops;
    return found;
}

} // namespace tabstops
