#include "platform/rowfocus.h"

#include "platform/textfield.h"

namespace {

QList<QWidget *> childWidgets(QWidget *parent)
{
    QList<QWidget *> widgets;
    for (QObject *child : parent->children())
        if (child->isWidgetType())
            widgets << static_cast<QWidget *>(child);
    return widgets;
}

} // namespace

bool RowFocus::note(QWidget *view, IndexPath path)
{
    if (!view)
        return false;
    QWidget *focus = view->window()->focusWidget();
    if (!focus || (focus != view && !view->isAncestorOf(focus)) || isTextInput(focus))
        return false;
    QList<int> route;
    for (QWidget *at = focus; at != view; at = at->parentWidget())
        route.prepend(int(childWidgets(at->parentWidget()).indexOf(at)));
    m_path = path;
    m_route = route;
    m_window = view->window();
    m_held = focus;
    return true;
}

void RowFocus::restore(QWidget *view)
{
    if (!isNoted())
        return;
    const QPointer<QWidget> window = m_window;
    const QPointer<QWidget> held = m_held;
    const QList<int> route = m_route;
    forget();
    if (!view || !window || view->window() != window)
        return;
    // Something the person chose meanwhile keeps the focus.
    if (QWidget *now = window->focusWidget(); now && now != held && now->isVisible())
        return;
    QWidget *target = view;
    for (int index : route) {
        const QList<QWidget *> children = childWidgets(target);
        if (index < 0 || index >= children.size()) {
            target = nullptr;
            break;
        }
        target = children.at(index);
    }
    if (!target || (held && target->metaObject() != held->metaObject()))
        return;
    if (!(target->focusPolicy() & Qt::TabFocus) || !target->isEnabled() || !target->isVisibleTo(window))
        return;
    target->setFocus(Qt::OtherFocusReason);
}

void RowFocus::forget()
{
    m_path = IndexPath(-1, -1);
    m_route.clear();
    m_window = nullptr;
    m_held = nullptr;
}
