#pragma once

#include "platform/collectionview.h"

// The grid of the calendar's days and of its title strip. A calendar never scrolls to its top on a tap of the status
// bar, and whatever inset is set moves the content while the grid keeps reporting none: the pull-to-refresh header
// on the grid works the inset in force, and the calendar's own layout never sees a header's room as its own.
class QDCalendarCollectionView : public CollectionView
{
    Q_OBJECT
public:
    explicit QDCalendarCollectionView(QWidget *parent = nullptr);
    explicit QDCalendarCollectionView(CollectionViewLayout *layout, QWidget *parent = nullptr);

    EdgeInsets contentInset() const override { return m_contentInset; }
    void setContentInset(const EdgeInsets &inset) override;
    bool scrollsToTop() const override { return m_scrollsToTop; }
    void setScrollsToTop(bool on) override;

private:
    void _init();

    EdgeInsets m_contentInset; // never written
    bool m_scrollsToTop = false;
};
