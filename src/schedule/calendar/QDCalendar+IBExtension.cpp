/*
 * Exposes the appearance settings as properties of the calendar. Each getter reads the matching
 * setting and converts it to the property's type, and each setter passes the value through without
 * checking it. Two pairs are aliases: autoAdjustTitleSize shares its flag with
 * adjustsFontSizeToFitContentSize, and cellStyle shares its value with cellShape.
 */
#include "schedule/calendar/QDCalendar.h"

// Settings of the appearance made on the calendar itself (as a layout file sets attributes of a view): each
// shortcut reads and writes its appearance setting, which does what it does on a change; none stores anything.

bool QDCalendar::adjustsFontSizeToFitContentSize() const
{
    // The appearance's flag is converted to bool on the way out.
    return bool(m_appearance->adjustsFontSizeToFitContentSize());
}

void QDCalendar::setAdjustsFontSizeToFitContentSize(bool adjusts)
{
    m_appearance->setAdjustsFontSizeToFitContentSize(adjusts);
}

// Reads the same setting as adjustsFontSizeToFitContentSize, so both always return the same value.
bool QDCalendar::autoAdjustTitleSize() const
{
    return bool(m_appearance->adjustsFontSizeToFitContentSize());
}

// Writes the shared font-fitting flag: setAutoAdjustTitleSize(false) also turns
// adjustsFontSizeToFitContentSize off.
void QDCalendar::setAutoAdjustTitleSize(bool adjusts)
{
    m_appearance->setAdjustsFontSizeToFitContentSize(adjusts);
}

qreal QDCalendar::titleTextSize() const
{
    // Text sizes are converted to qreal; no range is checked here in either direction.
    return qreal(m_appearance->titleTextSize());
}

void QDCalendar::setTitleTextSize(qreal size)
{
    m_appearance->setTitleTextSize(size);
}

qreal QDCalendar::subtitleTextSize() const
{
    return qreal(m_appearance->subtitleTextSize());
}

void QDCalendar::setSubtitleTextSize(qreal size)
{
    m_appearance->setSubtitleTextSize(size);
}

qreal QDCalendar::weekdayTextSize() const
{
    return qreal(m_appearance->weekdayTextSize());
}

void QDCalendar::setWeekdayTextSize(qreal size)
{
    m_appearance->setWeekdayTextSize(size);
}

qreal QDCalendar::headerTitleTextSize() const
{
    return qreal(m_appearance->headerTitleTextSize());
}

void QDCalendar::setHeaderTitleTextSize(qreal size)
{
    m_appearance->setHeaderTitleTextSize(size);
}

QColor QDCalendar::eventColor() const
{
    // Colour getters wrap the appearance's value in a QColor; setters hand the given colour over
    // as it is.
    return QColor(m_appearance->eventColor());
}

void QDCalendar::setEventColor(const QColor &color)
{
    m_appearance->setEventColor(color);
}

QColor QDCalendar::weekdayTextColor() const
{
    return QColor(m_appearance->weekdayTextColor());
}

void QDCalendar::setWeekdayTextColor(const QColor &color)
{
    m_appearance->setWeekdayTextColor(color);
}

QColor QDCalendar::headerTitleColor() const
{
    return QColor(m_appearance->headerTitleColor());
}

void QDCalendar::setHeaderTitleColor(const QColor &color)
{
    m_appearance->setHeaderTitleColor(color);
}

QString QDCalendar::headerDateFormat() const
{
    // The header format string goes to the appearance exactly as given; whatever it means is up to
    // the appearance.
    return QString(m_appearance->headerDateFormat());
}

void QDCalendar::setHeaderDateFormat(const QString &format)
{
    m_appearance->setHeaderDateFormat(format);
}

qreal QDCalendar::headerMinimumDissolvedAlpha() const
{
    // Passed through both ways without a bounds check; any limit on the alpha is up to the
    // appearance.
    return qreal(m_appearance->headerMinimumDissolvedAlpha());
}

void QDCalendar::setHeaderMinimumDissolvedAlpha(qreal alpha)
{
    m_appearance->setHeaderMinimumDissolvedAlpha(alpha);
}

QColor QDCalendar::titleDefaultColor() const
{
    return QColor(m_appearance->titleDefaultColor());
}

void QDCalendar::setTitleDefaultColor(const QColor &color)
{
    m_appearance->setTitleDefaultColor(color);
}

QColor QDCalendar::titleSelectionColor() const
{
    return QColor(m_appearance->titleSelectionColor());
}

void QDCalendar::setTitleSelectionColor(const QColor &color)
{
    m_appearance->setTitleSelectionColor(color);
}

QColor QDCalendar::titleTodayColor() const
{
    return QColor(m_appearance->titleTodayColor());
}

void QDCalendar::setTitleTodayColor(const QColor &color)
{
    m_appearance->setTitleTodayColor(color);
}

QColor QDCalendar::titlePlaceholderColor() const
{
    return QColor(m_appearance->titlePlaceholderColor());
}

void QDCalendar::setTitlePlaceholderColor(const QColor &color)
{
    m_appearance->setTitlePlaceholderColor(color);
}

QColor QDCalendar::titleWeekendColor() const
{
    return QColor(m_appearance->titleWeekendColor());
}

void QDCalendar::setTitleWeekendColor(const QColor &color)
{
    m_appearance->setTitleWeekendColor(color);
}

QColor QDCalendar::subtitleDefaultColor() const
{
    return QColor(m_appearance->subtitleDefaultColor());
}

void QDCalendar::setSubtitleDefaultColor(const QColor &color)
{
    m_appearance->setSubtitleDefaultColor(color);
}

QColor QDCalendar::subtitleSelectionColor() const
{
    return QColor(m_appearance->subtitleSelectionColor());
}

void QDCalendar::setSubtitleSelectionColor(const QColor &color)
{
    m_appearance->setSubtitleSelectionColor(color);
}

QColor QDCalendar::subtitleTodayColor() const
{
    return QColor(m_appearance->subtitleTodayColor());
}

void QDCalendar::setSubtitleTodayColor(const QColor &color)
{
    m_appearance->setSubtitleTodayColor(color);
}

QColor QDCalendar::subtitlePlaceholderColor() const
{
    return QColor(m_appearance->subtitlePlaceholderColor());
}

void QDCalendar::setSubtitlePlaceholderColor(const QColor &color)
{
    m_appearance->setSubtitlePlaceholderColor(color);
}

QColor QDCalendar::subtitleWeekendColor() const
{
    return QColor(m_appearance->subtitleWeekendColor());
}

void QDCalendar::setSubtitleWeekendColor(const QColor &color)
{
    m_appearance->setSubtitleWeekendColor(color);
}

QColor QDCalendar::selectionColor() const
{
    return QColor(m_appearance->selectionColor());
}

void QDCalendar::setSelectionColor(const QColor &color)
{
    m_appearance->setSelectionColor(color);
}

QColor QDCalendar::todayColor() const
{
    return QColor(m_appearance->todayColor());
}

void QDCalendar::setTodayColor(const QColor &color)
{
    m_appearance->setTodayColor(color);
}

QColor QDCalendar::todaySelectionColor() const
{
    return QColor(m_appearance->todaySelectionColor());
}

void QDCalendar::setTodaySelectionColor(const QColor &color)
{
    m_appearance->setTodaySelectionColor(color);
}

QColor QDCalendar::borderDefaultColor() const
{
    return QColor(m_appearance->borderDefaultColor());
}

void QDCalendar::setBorderDefaultColor(const QColor &color)
{
    m_appearance->setBorderDefaultColor(color);
}

QColor QDCalendar::borderSelectionColor() const
{
    return QColor(m_appearance->borderSelectionColor());
}

void QDCalendar::setBorderSelectionColor(const QColor &color)
{
    m_appearance->setBorderSelectionColor(color);
}

quint64 QDCalendar::cellShape() const
{
    // Shapes travel as plain numbers: the getter widens the appearance's QDCalendarCellShape to
    // quint64.
    return quint64(m_appearance->cellShape());
}

void QDCalendar::setCellShape(quint64 shape)
{
    // The number is cast back to QDCalendarCellShape without a check that it names a shape.
    m_appearance->setCellShape(QDCalendarCellShape(shape));
}

qint64 QDCalendar::cellStyle() const
{
    // Same setting as cellShape, seen as signed: setCellStyle(1) makes cellShape() return 1, and
    // setCellShape(1) makes cellStyle() return 1.
    return qint64(m_appearance->cellShape());
}

void QDCalendar::setCellStyle(qint64 style)
{
    // The style goes through quint64 before the cast, exactly as setCellShape would receive it.
    m_appearance->setCellShape(QDCalendarCellShape(quint64(style)));
}

bool QDCalendar::useVeryShortWeekdaySymbols() const
{
    // Plain pass-through of the weekday symbol setting.
    return bool(m_appearance->useVeryShortWeekdaySymbols());
}

void QDCalendar::setUseVeryShortWeekdaySymbols(bool use)
{
    m_appearance->setUseVeryShortWeekdaySymbols(use);
}

bool QDCalendar::fakeSubtitles() const
{
    // fakeSubtitles and fakedSelectedDay are plain pass-throughs; whatever they change is done by
    // the appearance.
    return bool(m_appearance->fakeSubtitles());
}

void QDCalendar::setFakeSubtitles(bool fake)
{
    m_appearance->setFakeSubtitles(fake);
}

qint64 QDCalendar::fakedSelectedDay() const
{
    return qint64(m_appearance->fakedSelectedDay());
}

void QDCalendar::setFakedSelectedDay(qint64 day)
{
    m_appearance->setFakedSelectedDay(day);
}
