#pragma once

#include "platform/indexpath.h"

#include <QJsonValue>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>

// The keyboard's place in a list that builds its rows from reused views. A reload takes every row's view away and
// hands the views out again, to other rows as often as not; the row that held the focus (or a control in it) would
// let it go, and the next Tab would start again at the window's first control. The list notes the place before it
// lets its views go, works out where the row's item stands once the rows are read again, and gives the place back to
// the view that shows that item then, unless the person has put the focus somewhere else meanwhile. An item that is
// gone leaves the focus on the list itself, on no row, so that a key meant for it presses nothing else. A text field
// lets the keyboard go with its row, as it does when the row scrolls away.
class RowFocus
{
public:
    // Notes the focus if it lies in `view` (the row's view itself or a control in it), the view of the row at `path`
    // that shows the item `key` (none: the list tells its items apart by nothing). An invalid path notes a row whose
    // item is gone. Answers whether it noted it.
    bool note(QWidget *view, IndexPath path, const QVariant &key = {});
    // The noted row's item stands at `path` now (invalid: it is gone).
    void moveTo(IndexPath path) { m_path = path; }
    // Gives the noted focus to the same control of `view`, the view that shows the noted row's item now (or to the
    // row's view, should that control be gone from it); with no view (the item is gone) to `list`. The place is
    // forgotten either way.
    void restore(QWidget *view, QWidget *list);
    bool isNoted() const { return m_noted; }
    // Where the noted row's item stands: invalid when it is gone.
    IndexPath path() const { return m_path; }
    QVariant key() const { return m_key; }
    void forget();

    // A row's key from the id of the data it shows: a number or a text; none for data without an id (0, empty, null
    // or missing), which tells itself apart by nothing.
    static QVariant idKey(qint64 id) { return id > 0 ? QVariant(id) : QVariant(); }
    static QVariant idKey(const QJsonValue &id);

    // Whether the keyboard's focus lies in the view (the view or a control in it), and whether it lies in a field
    // being typed into there.
    static bool holdsFocus(const QWidget *view);
    static bool holdsTyping(const QWidget *view);

    // Where the item of the row that stood at `path` before the list read its rows again stands now. A list whose rows
    // have keys finds the row with the same key (`keyAt` answers the key of a row now), the nearest one should two
    // share it. A list without keys cannot tell one item from another: the row keeps its place only while every
    // section has as many rows as before (`before`, `after`), since a row added or taken away anywhere would bring
    // another item to that place. Invalid: the item is gone, or there is no telling where it went.
    static IndexPath placeAfterReload(IndexPath path, const QVariant &key, const QVector<int> &before,
                                      const QVector<int> &after, const std::function<QVariant(IndexPath)> &keyAt);

    // Puts the controls of the views (each view itself when it takes the focus, then the controls inside it, in the
    // order they have among themselves) in the window's Tab order right after `after`, one view after another, in the
    // order given: a list's views go in the order they are shown, whichever of its rows each view showed before and
    // whenever it was made.
    static void orderTabStops(QWidget *after, const QList<QWidget *> &views);
    // The same, once the views differ from those placed last (`placed`, which it then holds): a list lays out its rows
    // often, and most layouts leave the order as it was.
    static void orderTabStopsIfChanged(QWidget *after, const QList<QWidget *> &views,
                                       QList<QPointer<QWidget>> &placed);

private:
    bool m_noted = false;
    IndexPath m_path{-1, -1};
    QVariant m_key;
    QList<int> m_route;   // from the row's view down to the control: the index among its parent's child widgets
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_held;   // the control that had the focus, now on a view that left
};
