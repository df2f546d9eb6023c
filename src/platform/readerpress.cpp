#include "platform/readerpress.h"

#include "platform/accessibility.h"
#include "platform/pressblocks.h"
#include "platform/window.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace {

// A press action of a view: a child object of the view, so that it goes with it.
class PressActionHolder : public QObject
{
public:
    PressActionHolder(QWidget *view, Accessibility::PressAction action)
        : QObject(view)
        , action(std::move(action))
    {
    }

    bool isOffered() const { return action.press && (!action.offered || action.offered()); }

    const Accessibility::PressAction action;
};

QList<Accessibility::PressAction> offeredActions(const QWidget *view, bool labelsOnly = false)
{
    QList<Accessibility::PressAction> found;
    if (!view)
        return found;
    for (QObject *object : view->children()) {
        auto *holder = dynamic_cast<PressActionHolder *>(object);
        if (holder && holder->isOffered() && (!labelsOnly || holder->action.labelsPressIt))
            found << holder->action;
    }
    return found;
}

bool isNamed(const QWidget *widget)
{
    QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(const_cast<QWidget *>(widget));
    return reader && !reader->text(QAccessible::Name).trimmed().isEmpty();
}

// The view whose press a named label makes, as a finger's tap on the label travels up to it: through plain views only,
// since a view that takes presses itself (a button, a list, a row) keeps the tap from the views around it.
QWidget *viewPressedThrough(const QWidget *widget)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    if (!label || !isNamed(label))
        return nullptr;
    // A label whose text the mouse selects keeps the press.
    if (!label->testAttribute(Qt::WA_TransparentForMouseEvents)
        && (label->textInteractionFlags() & Qt::TextSelectableByMouse))
        return nullptr;
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (!offeredActions(up, true).isEmpty())
            return up;
        if (up->isWindow() || up->metaObject() != &QWidget::staticMetaObject)
            return nullptr;
    }
    return nullptr;
}

} // namespace

namespace Accessibility {

void addPressAction(QWidget *view, PressAction action)
{
    if (view && action.press)
        new PressActionHolder(view, std::move(action));
}

std::optional<QPoint> pressPoint(const QWidget *widget, const QWidget *receiver)
{
    if (!receiver)
        receiver = widget;
    if (!widget || !widget->isEnabled() || !receiver->isEnabled())
        return std::nullopt;
    // A spinner or an upload's box holds the screen still: no press of any kind reaches what it blocks. While a
    // screen changes, the window takes no press, as it takes no tap.
    if (PressBlocks::isBlocked(widget) || PressBlocks::isBlocked(receiver) || ScreenChanges::isChanging())
        return std::nullopt;
    const QRect shown = drawnRect(widget);
    if (shown.isEmpty())
        return std::nullopt;
    // What lies over the point in the window takes a finger's tap there.
    QWidget *top = widget->window();
    const QPoint centre = shown.center();
    QWidget *hit = top->childAt(centre);
    if (!hit)
        hit = top;
    if (hit != receiver && !receiver->isAncestorOf(hit))
        return std::nullopt;
    // A control inside that takes the press itself (a button, a view with a press of its own) keeps the finger's tap
    // from the views around it: the reader presses that control, not them.
    for (QWidget *inside = hit; inside && inside != receiver; inside = inside->parentWidget())
        if (inside != widget && (qobject_cast<QAbstractButton *>(inside) || hasPressAction(inside)))
            return std::nullopt;
    return centre;
}

bool hasPressAction(const QWidget *view)
{
    return !offeredActions(view).isEmpty();
}

bool canPress(const QWidget *widget)
{
    if (!widget)
        return false;
    if (hasPressAction(widget))
        return pressPoint(widget).has_value();
    if (const QWidget *view = viewPressedThrough(widget))
        return pressPoint(widget, view).has_value();
    return false;
}

void press(QWidget *widget)
{
    if (!widget)
        return;
    QWidget *view = widget;
    QList<PressAction> actions = offeredActions(widget);
    if (actions.isEmpty()) {
        view = viewPressedThrough(widget);
        if (!view)
            return;
        actions = offeredActions(view, true);
    }
    const std::optional<QPoint> at = pressPoint(widget, view);
    if (!at)
        return;
    const QPointF local = view->mapFrom(view->window(), *at);
    // An action may take the view away (a screen that leaves): the others then have nothing left to press.
    QPointer<QWidget> alive(view);
    for (const PressAction &action : std::as_const(actions)) {
        if (!alive)
            return;
        action.press(local);
    }
}

} // namespace Accessibility
