#include "platform/rowfocus.h"

#include "platform/textfield.h"

#include <QSet>
#include <cmath>
#include <cstdlib>

namespace {

QList<QWidget *> childWidgets(QWidget *parent)
{
    QList<QWidget *> widgets;
    for (QObject *child : parent->children())
        if (child->isWidgetType())
            widgets << static_cast<QWidget *>(child);
    return widgets;
}

QWidget *focusOfWindow(const QWidget *view)
{
    return view ? view->window()->focusWidget() : nullptr;
}

// A widget Qt's Tab order can place: one that takes the focus itself rather than handing it to another.
bool isTabStop(const QWidget *widget)
{
    return widget->focusPolicy() != Qt::NoFocus && !widget->focusProxy() && !widget->isWindow();
}

// The view, when it takes the focus, then the controls inside it in the order the window's Tab reaches them now.
void appendStops(QWidget *view, QList<QWidget *> &stops, QSet<QWidget *> &taken)
{
    QList<QWidget *> inside;
    const auto children = view->findChildren<QWidget *>();
    for (QWidget *child : children)
        if (isTabStop(child) && child->window() == view->window() && !taken.contains(child))
            inside << child;
    if (isTabStop(view) && !taken.contains(view)) {
        stops << view;
        taken.insert(view);
    }
    if (inside.isEmpty())
        return;
    QSet<QWidget *> left(inside.cbegin(), inside.cend());
    for (QWidget *w = view->nextInFocusChain(); w && w != view && !left.isEmpty(); w = w->nextInFocusChain()) {
        if (left.remove(w)) {
            stops << w;
            taken.insert(w);
        }
    }
    // Every widget of a window is on its chain; anything missed follows in the order its parent holds it.
    for (QWidget *w : std::as_const(inside)) {
        if (left.contains(w)) {
            stops << w;
            taken.insert(w);
        }
    }
}

} // namespace

bool RowFocus::note(QWidget *view, IndexPath path, const QVariant &key)
{
    if (!view)
        return false;
    QWidget *focus = focusOfWindow(view);
    if (!focus || (focus != view && !view->isAncestorOf(focus)) || isTextInput(focus))
        return false;
    QList<int> route;
    for (QWidget *at = focus; at != view; at = at->parentWidget())
        route.prepend(int(childWidgets(at->parentWidget()).indexOf(at)));
    m_noted = true;
    m_path = path;
    m_key = key;
    m_route = route;
    m_window = view->window();
    m_held = focus;
    return true;
}

void RowFocus::restore(QWidget *view, QWidget *list)
{
    if (!m_noted)
        return;
    const QPointer<QWidget> window = m_window;
    const QPointer<QWidget> held = m_held;
    const QList<int> route = m_route;
    forget();
    if (!window)
        return;
    // Something the person chose meanwhile keeps the focus.
    if (QWidget *now = window->focusWidget(); now && now != held && now->isVisible())
        return;
    const auto takes = [&window](QWidget *w) { return w && w->window() == window && w->isEnabled() && w->isVisibleTo(window); };
    QWidget *target = nullptr;
    if (view && view->window() == window) {
        target = view;
        for (int index : route) {
            const QList<QWidget *> children = childWidgets(target);
            if (index < 0 || index >= children.size()) {
                target = nullptr;
                break;
            }
            target = children.at(index);
        }
        if (!target || (held && target->metaObject() != held->metaObject()) || !(target->focusPolicy() & Qt::TabFocus)
            || !takes(target)) {
            // The row shows its item still, without that control now: the keyboard stays on the row.
            target = (view->focusPolicy() & Qt::TabFocus) && takes(view) ? view : nullptr;
        }
    }
    // The item is gone (or its row takes no focus): the list itself holds the keyboard, on no row.
    if (!target && takes(list))
        target = list;
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void RowFocus::forget()
{
    m_noted = false;
    m_path = IndexPath(-1, -1);
    m_key = QVariant();
    m_route.clear();
    m_window = nullptr;
    m_held = nullptr;
}

bool RowFocus::holdsFocus(const QWidget *view)
{
    const QWidget *focus = focusOfWindow(view);
    return focus && (focus == view || view->isAncestorOf(focus));
}

bool RowFocus::holdsTyping(const QWidget *view)
{
    return holdsFocus(view) && isTextInput(focusOfWindow(view));
}

QVariant RowFocus::idKey(const QJsonValue &id)
{
    if (id.isDouble()) {
        const double number = id.toDouble();
        // A whole number as the integer it is (a wrong one, fractional or past what a double holds exactly, as it is).
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 9.0e15)
            return idKey(qint64(number));
        return std::isfinite(number) ? QVariant(number) : QVariant();
    }
    if (id.isString() && !id.toString().isEmpty())
        return id.toString();
    return {};
}

IndexPath RowFocus::placeAfterReload(IndexPath path, const QVariant &key, const QVector<int> &before,
                                     const QVector<int> &after, const std::function<QVariant(IndexPath)> &keyAt)
{
    const IndexPath gone(-1, -1);
    const auto isRow = [&after](IndexPath p) {
        return p.section >= 0 && p.section < after.size() && p.row >= 0 && p.row < after.at(p.section);
    };
    if (!key.isValid() || !keyAt)
        return before == after && isRow(path) ? path : gone;
    if (isRow(path) && keyAt(path) == key)
        return path;
    // The nearest row with the key, counting rows across sections as they stood.
    const auto flat = [](const QVector<int> &counts, IndexPath p) {
        qint64 g = 0;
        for (int s = 0; s < p.section && s < counts.size(); ++s)
            g += counts.at(s);
        return g + p.row;
    };
    const qint64 was = flat(before, path);
    IndexPath found = gone;
    qint64 best = -1;
    qint64 g = 0;
    for (int s = 0; s < after.size(); ++s) {
        for (int r = 0; r < after.at(s); ++r, ++g) {
            const qint64 distance = std::llabs(g - was);
            if (best >= 0 && distance >= best)
                continue;
            if (keyAt(IndexPath(s, r)) == key) {
                found = IndexPath(s, r);
                best = distance;
            }
        }
    }
    return found;
}

void RowFocus::orderTabStopsIfChanged(QWidget *after, const QList<QWidget *> &views, QList<QPointer<QWidget>> &placed)
{
    bool same = views.size() == placed.size();
    for (qsizetype i = 0; same && i < views.size(); ++i)
        same = views.at(i) == placed.at(i);
    if (same)
        return;
    placed.clear();
    for (QWidget *view : views)
        placed << view;
    orderTabStops(after, views);
}

void RowFocus::orderTabStops(QWidget *after, const QList<QWidget *> &views)
{
    if (!after)
        return;
    QList<QWidget *> stops;
    QSet<QWidget *> taken;
    for (QWidget *view : views)
        if (view && view->window() == after->window())
            appendStops(view, stops, taken);
    if (stops.isEmpty())
        return;
    // Qt places only widgets that take the focus; the one they follow takes it for as long as they are placed.
    const Qt::FocusPolicy policy = after->focusPolicy();
    if (policy == Qt::NoFocus)
        after->setFocusPolicy(Qt::TabFocus);
    QWidget *previous = after;
    for (QWidget *stop : std::as_const(stops)) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
    after->setFocusPolicy(policy);
}
