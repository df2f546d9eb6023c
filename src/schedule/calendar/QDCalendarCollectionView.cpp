/*
 * Fixes two scroll settings of the base collection view for the calendar grids. Both constructors
 * go through _init. Scroll-to-top is always passed to the base as false, and inset writes go
 * straight to the base.
 */
#include "schedule/calendar/QDCalendarCollectionView.h"

QDCalendarCollectionView::QDCalendarCollectionView(QWidget *parent)
    : CollectionView(parent)
{
    _init();
}

QDCalendarCollectionView::QDCalendarCollectionView(CollectionViewLayout *layout, QWidget *parent)
    : CollectionView(layout, parent)
{
    _init();
}

void QDCalendarCollectionView::_init()
{
    setScrollsToTop(false);
    setContentInset(EdgeInsets());
}

void QDCalendarCollectionView::setContentInset(const EdgeInsets &inset)
{
    CollectionView::setContentInset(inset);
}

void QDCalendarCollectionView::setScrollsToTop(bool on)
{
    Q_UNUSED(on);
    CollectionView::setScrollsToTop(false);
}
