#pragma once

#include "platform/collectionview.h"
#include "platform/layer.h"
#include "schedule/calendar/QDCalendarAppearance.h"

#include <QDate>
#include <QImage>
#include <QPointer>

class ImageView;
class QDCalendar;
class QLabel;

// One day of the booking calendar: its number, an optional subtitle and image, a background shape that shows the
// day's state (selected, booked and confirmed, booked and awaiting confirmation, closed) and an optional event dot
// just below the cell. The calendar fills the fields and marks the cell for layout; the layout turns the fields into
// labels and layers, touching only what changed, with colours from the calendar's appearance.
//
// A cell counts as selected when the grid has it selected or dateIsSelected is set.
class QDCalendarCell : public CollectionViewCell
{
    Q_OBJECT
public:
    explicit QDCalendarCell(QWidget *parent = nullptr);
    ~QDCalendarCell() override;

    // The colours in force now; invalid means none.
    QColor colorForBackgroundLayer() const;
    QColor colorForTitleLabel() const;
    QColor colorForSubtitleLabel() const;
    QColor colorForCellBorder() const;
    // The per-date shape when it is not 0, else the appearance's.
    QDCalendarCellShape cellShape() const;

    QDCalendar *calendar() const { return m_calendar; }
    // Takes the calendar's appearance and, when it is new to the cell, gives the labels its fonts and colours.
    void setCalendar(QDCalendar *calendar);
    QDCalendarAppearance *appearance() const;

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *subtitleLabel() const { return m_subtitleLabel; }
    ImageView *imageView() const { return m_imageView; }
    ShapeLayer *backgroundLayer() const { return m_backgroundLayer.get(); }
    ShapeLayer *eventLayer() const { return m_eventLayer.get(); }

    // The fields the calendar sets.
    QDate date() const { return m_date; }
    void setDate(const QDate &date) { m_date = date; }
    // Replaces the day number when not null.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // Shown under the number when not null (also when empty). A change between an empty and a non-empty text moves
    // the labels at the next layout; one between two texts does not.
    QString subtitle() const { return m_subtitle; }
    void setSubtitle(const QString &subtitle);
    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    bool needsAdjustingViewFrame() const { return m_needsAdjustingViewFrame; }
    void setNeedsAdjustingViewFrame(bool needs) { m_needsAdjustingViewFrame = needs; }
    bool hasEvent() const { return m_hasEvent; }
    void setHasEvent(bool hasEvent) { m_hasEvent = hasEvent; }
    // Another month, outside the date range, or closed.
    bool dateIsPlaceholder() const { return m_dateIsPlaceholder; }
    void setDateIsPlaceholder(bool placeholder) { m_dateIsPlaceholder = placeholder; }
    bool dateIsSelected() const { return m_dateIsSelected; }
    void setDateIsSelected(bool selected) { m_dateIsSelected = selected; }
    bool dateIsUnconfirmed() const { return m_dateIsUnconfirmed; }
    void setDateIsUnconfirmed(bool unconfirmed) { m_dateIsUnconfirmed = unconfirmed; }
    bool dateIsconfirm() const { return m_dateIsconfirm; }
    void setDateIsconfirm(bool confirm) { m_dateIsconfirm = confirm; }
    bool dateInSameMonth() const { return m_dateInSameMonth; }
    void setDateInSameMonth(bool same) { m_dateInSameMonth = same; }
    bool dateIsClose() const { return m_dateIsClose; }
    void setDateIsClose(bool close) { m_dateIsClose = close; }

    // Per-date colours that win over the appearance's.
    QColor preferedSelectionColor() const { return m_preferedSelectionColor; }
    void setPreferedSelectionColor(const QColor &color) { m_preferedSelectionColor = color; }
    QColor preferedTitleDefaultColor() const { return m_preferedTitleDefaultColor; }
    void setPreferedTitleDefaultColor(const QColor &color) { m_preferedTitleDefaultColor = color; }
    QColor preferedTitleSelectionColor() const { return m_preferedTitleSelectionColor; }
    void setPreferedTitleSelectionColor(const QColor &color) { m_preferedTitleSelectionColor = color; }
    QColor preferedSubtitleDefaultColor() const { return m_preferedSubtitleDefaultColor; }
    void setPreferedSubtitleDefaultColor(const QColor &color) { m_preferedSubtitleDefaultColor = color; }
    QColor preferedSubtitleSelectionColor() const { return m_preferedSubtitleSelectionColor; }
    void setPreferedSubtitleSelectionColor(const QColor &color) { m_preferedSubtitleSelectionColor = color; }
    QColor preferedEventColor() const { return m_preferedEventColor; }
    void setPreferedEventColor(const QColor &color) { m_preferedEventColor = color; }
    QColor preferedBorderDefaultColor() const { return m_preferedBorderDefaultColor; }
    void setPreferedBorderDefaultColor(const QColor &color) { m_preferedBorderDefaultColor = color; }
    QColor preferedBorderSelectionColor() const { return m_preferedBorderSelectionColor; }
    void setPreferedBorderSelectionColor(const QColor &color) { m_preferedBorderSelectionColor = color; }
    // 0: the appearance's shape.
    QDCalendarCellShape preferedCellShape() const { return m_preferedCellShape; }
    void setPreferedCellShape(QDCalendarCellShape shape) { m_preferedCellShape = shape; }

    // Brings labels and layers in line with the fields.
    void configureCell();
    // The selection's bounce of the background shape (0.15 s), with the new colours shown at once.
    void performSelecting();

    void invalidateTitleFont();
    void invalidateSubtitleFont();
    void invalidateTitleTextColor();
    void invalidateSubtitleTextColor();
    void invalidateBorderColors();
    void invalidateBackgroundColors(); // the grey of closed days comes with configureCell only
    void invalidateEventColors();
    void invalidateCellShapes();
    void invalidateImage();

    // The colour for the cell's state from one of the appearance's dictionaries.
    QColor colorForCurrentStateInDictionary(const QDCalendarColors &dictionary) const;
    // Sunday or Saturday, whatever the first weekday; NO without a date.
    bool isWeekend() const;

    // Layout: marking coalesces into one layout in the event loop; layoutIfNeeded runs a pending one now.
    void setNeedsLayout();
    void layoutIfNeeded();
    // Hides the background at once, so a reused cell never shows its previous day's look.
    void prepareForReuse() override;

    // The selected test of the colour rules: the grid's selection or dateIsSelected.
    bool isCellSelected() const { return isSelected() || m_dateIsSelected; }

protected:
    // The base's layout, then configureCell.
    virtual void layoutSubviews();
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    friend class QDCalendarDotCanvas;
    void _setBounds(const QRectF &bounds);
    QPainterPath _shapePath(const QRectF &bounds) const;
    QColor _eventColor() const;
    void _placeDotCanvas();

    QPointer<QDCalendar> m_calendar;
    QDCalendarAppearance *m_appearance = nullptr; // the calendar's, which outlives its cells
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subtitleLabel = nullptr;
    ImageView *m_imageView = nullptr;
    QWidget *m_backdrop = nullptr; // draws the background layer under the labels
    QPointer<QWidget> m_dotCanvas; // draws the event dot where it shows, below the cell
    std::shared_ptr<ShapeLayer> m_backgroundLayer;
    std::shared_ptr<ShapeLayer> m_eventLayer;

    QDate m_date;
    QString m_title;
    QString m_subtitle;
    QImage m_image;
    bool m_needsAdjustingViewFrame = true;
    bool m_hasEvent = false;
    bool m_dateIsPlaceholder = false;
    bool m_dateIsSelected = false;
    bool m_dateIsUnconfirmed = false;
    bool m_dateIsconfirm = false;
    bool m_dateInSameMonth = false;
    bool m_dateIsClose = false;
    QColor m_preferedSelectionColor;
    QColor m_preferedTitleDefaultColor;
    QColor m_preferedTitleSelectionColor;
    QColor m_preferedSubtitleDefaultColor;
    QColor m_preferedSubtitleSelectionColor;
    QColor m_preferedEventColor;
    QColor m_preferedBorderDefaultColor;
    QColor m_preferedBorderSelectionColor;
    QDCalendarCellShape m_preferedCellShape = QDCalendarCellShapeCircle;
    bool m_layoutPending = false;
};
