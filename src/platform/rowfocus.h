#pragma once

#include "platform/indexpath.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// The keyboard's place in a list that builds its rows from reused views. A reload takes every row's view away and
// hands the views out again, to other rows as often as not; the row that held the focus (or a control in it) would
// let it go, and the next Tab would start again at the window's first control. The list notes the place before it
// lets its views go and gives it back to the view that shows the same row afterwards, unless the person has put the
// focus somewhere else meanwhile. A text field lets the keyboard go with its row, as it does when the row scrolls away.
class RowFocus
{
public:
    // Notes the focus if it lies in `view` (the row's view itself or a control in it), the view of the row at `path`.
    // Answers whether it did.
    bool note(QWidget *view, IndexPath path);
    // Gives the noted focus to the same control of `view`, the view that shows the noted row now (none when the row is
    // gone or out of sight); the place is forgotten either way.
    void restore(QWidget *view);
    bool isNoted() const { return m_path.isValid(); }
    IndexPath path() const { return m_path; }
    void forget();

private:
    IndexPath m_path{-1, -1};
    QList<int> m_route;   // from the row's view down to the control: the index among its parent's child widgets
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_held;   // the control that had the focus, now on a view that left
};
