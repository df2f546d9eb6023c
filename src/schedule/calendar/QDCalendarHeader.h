#pragma once

#include "platform/collectionview.h"
#include "platform/indexpath.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

class QDCalendar;
class QDCalendarAppearance;
class QDCalendarCollectionView;
class QGraphicsOpacityEffect;
class QLabel;

// The month titles of a paging calendar: a strip of titles that follows the pages, the current page's title in the
// middle and, scrolling sideways, half of each neighbour faded at the edges.
class QDCalendarHeader : public QWidget, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    explicit QDCalendarHeader(QWidget *parent = nullptr);
    ~QDCalendarHeader() override;

    QDCalendar *calendar() const { return m_calendar; }
    void setCalendar(QDCalendar *calendar);
    QDCalendarAppearance *appearance() const { return m_appearance; }
    QDCalendarCollectionView *collectionView() const { return m_collectionView; }
    CollectionViewFlowLayout *collectionViewFlowLayout() const { return m_layout; }

    // The calendar's scroll position in pages (2.5: half-way from the third page to the fourth).
    qreal scrollOffset() const { return m_scrollOffset; }
    void setScrollOffset(qreal offset);
    // 0 vertical, 1 horizontal.
    qint64 scrollDirection() const { return m_scrollDirection; }
    void setScrollDirection(qint64 direction);
    bool scrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool needsAdjustingViewFrame() const { return m_needsAdjustingViewFrame; }
    void setNeedsAdjustingViewFrame(bool needs) { m_needsAdjustingViewFrame = needs; }
    bool needsAdjustingMonthPosition() const { return m_needsAdjustingMonthPosition; }

    void reloadData();
    void setNeedsLayout();
    void layoutIfNeeded();

    // The title grid.
    int numberOfSectionsInCollectionView(CollectionView *collectionView) override;
    int numberOfItemsInSection(CollectionView *collectionView, int section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, IndexPath indexPath) override;
    void didEndDisplayingCell(CollectionView *collectionView, CollectionViewCell *cell, IndexPath indexPath) override;
    void scrollViewDidScroll(ScrollView *scrollView) override;

protected:
    virtual void layoutSubviews();
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _layoutVisibleCells();

    QPointer<QDCalendar> m_calendar;
    QDCalendarAppearance *m_appearance = nullptr;
    QDCalendarCollectionView *m_collectionView = nullptr;
    CollectionViewFlowLayout *m_layout = nullptr;
    qreal m_scrollOffset = 0;
    qint64 m_scrollDirection = 1;
    bool m_scrollEnabled = true;
    bool m_needsAdjustingViewFrame = true;
    bool m_needsAdjustingMonthPosition = true;
    bool m_layoutPending = false;
};

// One title of the strip; it fades with its distance from the strip's middle.
class QDCalendarHeaderCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit QDCalendarHeaderCell(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    QDCalendarHeader *header() const { return m_header; }
    void setHeader(QDCalendarHeader *header) { m_header = header; }
    // The fading of the title: 1 opaque.
    qreal contentAlpha() const { return m_alpha; }

    void invalidateHeaderFont();
    void invalidateHeaderTextColor();
    void setNeedsLayout();
    void layoutIfNeeded();

protected:
    virtual void layoutSubviews();
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QPointer<QDCalendarHeader> m_header;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    qreal m_alpha = 1;
    bool m_layoutPending = false;
};

// Lies over the title strip and the weekday row of a paging calendar and hands a drag there to the day grid, so the
// pages move from the title area too.
class QDCalendarHeaderTouchDeliver : public QWidget
{
    Q_OBJECT
public:
    explicit QDCalendarHeaderTouchDeliver(QWidget *parent = nullptr);

    QDCalendar *calendar() const { return m_calendar; }
    void setCalendar(QDCalendar *calendar) { m_calendar = calendar; }
    QDCalendarHeader *header() const { return m_header; }
    void setHeader(QDCalendarHeader *header) { m_header = header; }

    // The view a touch at point (own coordinates) goes to: the calendar's day grid for the deliverer's own area
    // (the deliverer itself while the calendar has none), a child unchanged, nothing outside.
    QWidget *hitTest(QPointF point) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<QDCalendar> m_calendar;
    QPointer<QDCalendarHeader> m_header;
    bool m_dragging = false;
};

// The header of a month in floating mode: the month's title over a row of weekday labels.
class QDCalendarStickyHeader : public CollectionReusableView
{
    Q_OBJECT
public:
    explicit QDCalendarStickyHeader(QWidget *parent = nullptr);

    QDCalendar *calendar() const { return m_calendar; }
    void setCalendar(QDCalendar *calendar);
    QDCalendarAppearance *appearance() const { return m_appearance; }
    QWidget *contentView() const { return m_contentView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QWidget *separator() const { return m_separator; }
    const QList<QLabel *> &weekdayLabels() const { return m_weekdayLabels; }

    // The month shown; an index path set makes it the month of its section at the next reload.
    QDate month() const { return m_month; }
    void setMonth(const QDate &month) { m_month = month; }
    IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(IndexPath indexPath)
    {
        m_indexPath = indexPath;
        m_hasIndexPath = true;
    }
    bool needsAdjustingViewFrame() const { return m_needsAdjustingViewFrame; }
    void setNeedsAdjustingViewFrame(bool needs) { m_needsAdjustingViewFrame = needs; }

    void reloadData();
    void invalidateHeaderFont();
    void invalidateHeaderTextColor();
    void invalidateWeekdayFont();
    void invalidateWeekdayTextColor();
    // The weekday row shows no names: the labels keep their places and looks only.
    void invalidateWeekdaySymbols();

    void setNeedsLayout();
    void layoutIfNeeded();

    // The two weekend columns' fixed colour.
    static QColor weekendColor() { return QColor(252, 123, 101); }

protected:
    virtual void layoutSubviews();
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QDCalendar> m_calendar;
    QDCalendarAppearance *m_appearance = nullptr;
    QWidget *m_contentView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_separator = nullptr;
    QList<QLabel *> m_weekdayLabels;
    QDate m_month;
    IndexPath m_indexPath;
    bool m_hasIndexPath = false;
    bool m_needsAdjustingViewFrame = true;
    bool m_layoutPending = false;
};
