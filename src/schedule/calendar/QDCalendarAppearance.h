#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPointer>
#include <QString>

class QDCalendar;
class QDCalendarCell;

// The colour keys of a calendar's look, one per state a day can be drawn in.
enum QDCalendarCellState : int {
    QDCalendarCellStateNormal = 0,
    QDCalendarCellStateSelected = 1,
    QDCalendarCellStatePlaceholder = 2, // a day of another month, outside the date range, or closed
    QDCalendarCellStateToday = 8,
    QDCalendarCellStateTodaySelected = 9,
    QDCalendarCellStateWeekend = 16,
    QDCalendarCellStateConfirm = 32, // booked, confirmed
    QDCalendarCellStateConfirmSelected = 33,
    QDCalendarCellStateUnconfirmed = 64, // booked, awaiting the photographer's confirmation
    QDCalendarCellStateUnconfirmedSelected = 65,
};

// The shape of a day's background: an oval for 0, a rectangle for any other value.
enum QDCalendarCellShape : quint64 {
    QDCalendarCellShapeCircle = 0,
    QDCalendarCellShapeRectangle = 1,
};

// Letter case of month titles (low four bits) and weekday symbols (next four bits).
using QDCalendarCaseOptions = quint64;
enum : quint64 {
    QDCalendarCaseOptionsHeaderUsesDefaultCase = 0,
    QDCalendarCaseOptionsHeaderUsesUpperCase = 1,
    QDCalendarCaseOptionsWeekdayUsesDefaultCase = 0 << 4,
    QDCalendarCaseOptionsWeekdayUsesUpperCase = 1 << 4,
    QDCalendarCaseOptionsWeekdayUsesSingleUpperCase = 2 << 4,
    QDCalendarCaseOptionsHeaderMask = 0x0F,
    QDCalendarCaseOptionsWeekdayMask = 0xF0,
};

using QDCalendarColors = QMap<int, QColor>;

// Every colour, font, shape and text setting of one booking calendar. The calendar makes it and keeps it; its owner
// sets it up once. Setters of looks push the change at once to what is on screen (visible day cells, weekday labels
// and headers); the plain stored values take effect when a view is next filled or laid out. A colour that is not
// valid means none.
class QDCalendarAppearance
{
public:
    explicit QDCalendarAppearance(QDCalendar *calendar = nullptr);

    QDCalendar *calendar() const { return m_calendar; }
    void setCalendar(QDCalendar *calendar) { m_calendar = calendar; }

    // Day-cell colours per QDCalendarCellState. Changing the dictionaries directly draws nothing by itself.
    QDCalendarColors &backgroundColors() { return m_backgroundColors; }
    QDCalendarColors &titleColors() { return m_titleColors; }
    QDCalendarColors &subtitleColors() { return m_subtitleColors; }
    QDCalendarColors &borderColors() { return m_borderColors; }
    const QDCalendarColors &backgroundColors() const { return m_backgroundColors; }
    const QDCalendarColors &titleColors() const { return m_titleColors; }
    const QDCalendarColors &subtitleColors() const { return m_subtitleColors; }
    const QDCalendarColors &borderColors() const { return m_borderColors; }
    void setBackgroundColors(const QDCalendarColors &colors) { m_backgroundColors = colors; }
    void setTitleColors(const QDCalendarColors &colors) { m_titleColors = colors; }
    void setSubtitleColors(const QDCalendarColors &colors) { m_subtitleColors = colors; }
    void setBorderColors(const QDCalendarColors &colors) { m_borderColors = colors; }

    // Fonts: a name and a plain size set by the owner, and a preferred size that the text adjustment computes.
    QString titleFontName() const { return m_titleFontName; }
    void setTitleFontName(const QString &name) { m_titleFontName = name; }
    QString subtitleFontName() const { return m_subtitleFontName; }
    void setSubtitleFontName(const QString &name) { m_subtitleFontName = name; }
    QString weekdayFontName() const { return m_weekdayFontName; }
    void setWeekdayFontName(const QString &name) { m_weekdayFontName = name; }
    QString headerTitleFontName() const { return m_headerTitleFontName; }
    void setHeaderTitleFontName(const QString &name) { m_headerTitleFontName = name; }
    qreal titleFontSize() const { return m_titleFontSize; }
    void setTitleFontSize(qreal size) { m_titleFontSize = size; }
    qreal subtitleFontSize() const { return m_subtitleFontSize; }
    void setSubtitleFontSize(qreal size) { m_subtitleFontSize = size; }
    qreal weekdayFontSize() const { return m_weekdayFontSize; }
    void setWeekdayFontSize(qreal size) { m_weekdayFontSize = size; }
    qreal headerTitleFontSize() const { return m_headerTitleFontSize; }
    void setHeaderTitleFontSize(qreal size) { m_headerTitleFontSize = size; }
    qreal preferredTitleFontSize() const { return m_preferredTitleFontSize; }
    void setPreferredTitleFontSize(qreal size) { m_preferredTitleFontSize = size; }
    qreal preferredSubtitleFontSize() const { return m_preferredSubtitleFontSize; }
    void setPreferredSubtitleFontSize(qreal size) { m_preferredSubtitleFontSize = size; }
    qreal preferredWeekdayFontSize() const { return m_preferredWeekdayFontSize; }
    void setPreferredWeekdayFontSize(qreal size) { m_preferredWeekdayFontSize = size; }
    qreal preferredHeaderTitleFontSize() const { return m_preferredHeaderTitleFontSize; }
    void setPreferredHeaderTitleFontSize(qreal size) { m_preferredHeaderTitleFontSize = size; }

    // Stored for layouts to come; nothing reads them yet.
    qreal titleVerticalOffset() const { return m_titleVerticalOffset; }
    void setTitleVerticalOffset(qreal offset);
    qreal subtitleVerticalOffset() const { return m_subtitleVerticalOffset; }
    void setSubtitleVerticalOffset(qreal offset);

    QColor eventColor() const { return m_eventColor; }
    void setEventColor(const QColor &color);
    QColor weekdayTextColor() const { return m_weekdayTextColor; }
    void setWeekdayTextColor(const QColor &color);
    QColor headerTitleColor() const { return m_headerTitleColor; }
    void setHeaderTitleColor(const QColor &color);
    QString headerDateFormat() const { return m_headerDateFormat; }
    void setHeaderDateFormat(const QString &format);
    qreal headerMinimumDissolvedAlpha() const { return m_headerMinimumDissolvedAlpha; }
    void setHeaderMinimumDissolvedAlpha(qreal alpha);
    QDCalendarCellShape cellShape() const { return m_cellShape; }
    void setCellShape(QDCalendarCellShape shape);
    QDCalendarCaseOptions caseOptions() const { return m_caseOptions; }
    void setCaseOptions(QDCalendarCaseOptions options);
    bool adjustsFontSizeToFitContentSize() const { return m_adjustsFontSizeToFitContentSize; }
    void setAdjustsFontSizeToFitContentSize(bool adjusts) { m_adjustsFontSizeToFitContentSize = adjusts; }
    // A preview of the calendar at design time.
    bool fakeSubtitles() const { return m_fakeSubtitles; }
    void setFakeSubtitles(bool fake) { m_fakeSubtitles = fake; }
    qint64 fakedSelectedDay() const { return m_fakedSelectedDay; }
    void setFakedSelectedDay(qint64 day) { m_fakedSelectedDay = day; }

    // Fonts of the stored names: at the plain size, and at the preferred size while the adjustment is on.
    QFont titleFont() const;
    QFont subtitleFont() const;
    QFont weekdayFont() const;
    QFont headerTitleFont() const;
    QFont preferredTitleFont() const;
    QFont preferredSubtitleFont() const;
    QFont preferredWeekdayFont() const;
    QFont preferredHeaderTitleFont() const;
    // Store the name and the plain size where they differ from the font's, and refresh what shows the font.
    void setTitleFont(const QFont &font);
    void setSubtitleFont(const QFont &font);
    void setWeekdayFont(const QFont &font);
    void setHeaderTitleFont(const QFont &font);

    // One entry of the state dictionaries each. Setting stores (none removes the key) and always refreshes.
    QColor titleDefaultColor() const { return m_titleColors.value(QDCalendarCellStateNormal); }
    void setTitleDefaultColor(const QColor &color);
    QColor titleSelectionColor() const { return m_titleColors.value(QDCalendarCellStateSelected); }
    void setTitleSelectionColor(const QColor &color);
    QColor titlePlaceholderColor() const { return m_titleColors.value(QDCalendarCellStatePlaceholder); }
    void setTitlePlaceholderColor(const QColor &color);
    QColor titleTodayColor() const { return m_titleColors.value(QDCalendarCellStateToday); }
    void setTitleTodayColor(const QColor &color);
    QColor titleWeekendColor() const { return m_titleColors.value(QDCalendarCellStateWeekend); }
    void setTitleWeekendColor(const QColor &color);
    QColor titleConfirmColor() const { return m_titleColors.value(QDCalendarCellStateConfirm); }
    void setTitleConfirmColor(const QColor &color);
    QColor titleUnconfirmedColor() const { return m_titleColors.value(QDCalendarCellStateUnconfirmed); }
    void setTitleUnconfirmedColor(const QColor &color);
    QColor subtitleDefaultColor() const { return m_subtitleColors.value(QDCalendarCellStateNormal); }
    void setSubtitleDefaultColor(const QColor &color);
    QColor subtitleSelectionColor() const { return m_subtitleColors.value(QDCalendarCellStateSelected); }
    void setSubtitleSelectionColor(const QColor &color);
    QColor subtitlePlaceholderColor() const { return m_subtitleColors.value(QDCalendarCellStatePlaceholder); }
    void setSubtitlePlaceholderColor(const QColor &color);
    QColor subtitleTodayColor() const { return m_subtitleColors.value(QDCalendarCellStateToday); }
    void setSubtitleTodayColor(const QColor &color);
    QColor subtitleWeekendColor() const { return m_subtitleColors.value(QDCalendarCellStateWeekend); }
    void setSubtitleWeekendColor(const QColor &color);
    QColor subtitleConfirmColor() const { return m_subtitleColors.value(QDCalendarCellStateConfirm); }
    void setSubtitleConfirmColor(const QColor &color);
    QColor subtitleUnconfirmedColor() const { return m_subtitleColors.value(QDCalendarCellStateUnconfirmed); }
    void setSubtitleUnconfirmedColor(const QColor &color);
    QColor selectionColor() const { return m_backgroundColors.value(QDCalendarCellStateSelected); }
    void setSelectionColor(const QColor &color);
    QColor todayColor() const { return m_backgroundColors.value(QDCalendarCellStateToday); }
    void setTodayColor(const QColor &color);
    QColor todaySelectionColor() const { return m_backgroundColors.value(QDCalendarCellStateTodaySelected); }
    void setTodaySelectionColor(const QColor &color);
    QColor confirmColor() const { return m_backgroundColors.value(QDCalendarCellStateConfirm); }
    void setConfirmColor(const QColor &color);
    QColor confirmSelectionColor() const { return m_backgroundColors.value(QDCalendarCellStateConfirmSelected); }
    void setConfirmSelectionColor(const QColor &color);
    QColor unconfirmedColor() const { return m_backgroundColors.value(QDCalendarCellStateUnconfirmed); }
    void setUnconfirmedColor(const QColor &color);
    QColor unconfirmedSelectionColor() const
    {
        return m_backgroundColors.value(QDCalendarCellStateUnconfirmedSelected);
    }
    void setUnconfirmedSelectionColor(const QColor &color);
    QColor borderDefaultColor() const { return m_borderColors.value(QDCalendarCellStateNormal); }
    void setBorderDefaultColor(const QColor &color);
    QColor borderSelectionColor() const { return m_borderColors.value(QDCalendarCellStateSelected); }
    void setBorderSelectionColor(const QColor &color);

    // Older names of the settings above.
    quint64 cellStyle() const { return m_cellShape; }
    void setCellStyle(quint64 style) { setCellShape(QDCalendarCellShape(style)); }
    bool autoAdjustTitleSize() const { return m_adjustsFontSizeToFitContentSize; }
    void setAutoAdjustTitleSize(bool adjusts) { m_adjustsFontSizeToFitContentSize = adjusts; }
    bool adjustsFontSizeToFitCellSize() const { return m_adjustsFontSizeToFitContentSize; }
    void setAdjustsFontSizeToFitCellSize(bool adjusts) { m_adjustsFontSizeToFitContentSize = adjusts; }
    qreal titleTextSize() const { return m_titleFontSize; }
    void setTitleTextSize(qreal size);
    qreal subtitleTextSize() const { return m_subtitleFontSize; }
    void setSubtitleTextSize(qreal size);
    qreal weekdayTextSize() const { return m_weekdayFontSize; }
    void setWeekdayTextSize(qreal size);
    qreal headerTitleTextSize() const { return m_headerTitleFontSize; }
    void setHeaderTitleTextSize(qreal size);
    bool useVeryShortWeekdaySymbols() const;
    void setUseVeryShortWeekdaySymbols(bool use);

    // Push the settings to what is on screen now: the visible day cells, the weekday labels and the visible headers.
    void invalidateTitleFont();
    void invalidateSubtitleFont();
    void invalidateWeekdayFont();
    void invalidateHeaderFont();
    void invalidateTitleTextColor();
    void invalidateSubtitleTextColor();
    void invalidateWeekdayTextColor();
    void invalidateHeaderTextColor();
    void invalidateBorderColors();
    void invalidateBackgroundColors();
    void invalidateEventColors();
    void invalidateCellShapes();
    void invalidateFonts();
    void invalidateTextColors();
    // Fonts, text colours, borders and backgrounds (not event colours and shapes).
    void invalidateAppearance();

    // Fits the preferred sizes to the calendar: larger titles in floating mode (and larger everything on an iPad),
    // sizes that follow the grid's height in paging mode; then lays out the visible cells and headers again.
    void adjustTitleIfNecessary();

private:
    void _forEachVisibleCell(void (*operation)(QDCalendarCell *));
    void _setColor(QDCalendarColors &colors, int key, const QColor &color, void (QDCalendarAppearance::*invalidate)());
    bool _setFont(const QFont &font, QString &name, qreal &size);
    bool _setSize(qreal newSize, qreal &size);
    QFont _font(const QString &name, qreal size) const;

    QPointer<QDCalendar> m_calendar;
    QDCalendarColors m_backgroundColors;
    QDCalendarColors m_titleColors;
    QDCalendarColors m_subtitleColors;
    QDCalendarColors m_borderColors;
    QString m_titleFontName;
    QString m_subtitleFontName;
    QString m_weekdayFontName;
    QString m_headerTitleFontName;
    qreal m_titleFontSize = 13.5;
    qreal m_subtitleFontSize = 10;
    qreal m_weekdayFontSize = 14;
    qreal m_headerTitleFontSize = 16.5;
    qreal m_preferredTitleFontSize = 13.5;
    qreal m_preferredSubtitleFontSize = 10;
    qreal m_preferredWeekdayFontSize = 14;
    qreal m_preferredHeaderTitleFontSize = 16.5;
    qreal m_titleVerticalOffset = 0;
    qreal m_subtitleVerticalOffset = 0;
    QColor m_eventColor;
    QColor m_weekdayTextColor;
    QColor m_headerTitleColor;
    QString m_headerDateFormat;
    qreal m_headerMinimumDissolvedAlpha = 0.2;
    QDCalendarCellShape m_cellShape = QDCalendarCellShapeCircle;
    QDCalendarCaseOptions m_caseOptions = 0;
    bool m_adjustsFontSizeToFitContentSize = true;
    bool m_fakeSubtitles = false;
    qint64 m_fakedSelectedDay = 0;
};
