/*
 * Turns the calendar's date range into page arithmetic: how many month or week sections there are,
 * how many cells each has, and which day each cell shows, with exact inverses between dates and
 * index paths. Floor division and modulo keep weekday offsets and week counts correct for days
 * before the anchor. QDCalendarDaySet compares days by Julian day number.
 * QDCalendarDayState::forItem combines the page model, the booking sets and a selection flag into
 * the flags one cell draws.
 */
#include "schedule/calendar/QDCalendarPageModel.h"

namespace {

// Rounds toward negative infinity, where C++ truncates: -3/7 gives 0, and then 0 - 1 = -1.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Always in 0..b-1 for positive b: floorMod(-3, 7) = 4.
qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

int monthsBetween(const QDate &from, const QDate &to)
{
    // Days are ignored: Jan 31 to Feb 1 counts as 1 month.
    return (to.year() * 12 + to.month()) - (from.year() * 12 + from.month());
}

// Pages stop where Qt's dates do; a range beyond them gives no more pages than a thousand years of months.
constexpr int kMostSections = 12000;

} // namespace

int QDCalendarPageModel::weekday(const QDate &day)
{
    // Qt numbers Monday 1 .. Sunday 7; % 7 + 1 maps Sunday 7 to 1, Monday to 2 and Saturday 6 to
    // 7. An invalid day gives 0.
    return day.isValid() ? day.dayOfWeek() % 7 + 1 : 0;
}

QDate QDCalendarPageModel::firstMonth() const
{
    return minimumDate.isValid() ? QDate(minimumDate.year(), minimumDate.month(), 1) : QDate();
}

QDate QDCalendarPageModel::firstWeek() const
{
    if (!minimumDate.isValid())
        return QDate();
    // Steps back to the nearest firstWeekday: a Wednesday (4) with firstWeekday 1 goes back 3 days
    // to Sunday.
    return minimumDate.addDays(-floorMod(weekday(minimumDate) - firstWeekday, 7));
}

int QDCalendarPageModel::numberOfSections() const
{
    return numberOfSections(scope);
}

int QDCalendarPageModel::numberOfSections(QDCalendarScope forScope) const
{
    if (!minimumDate.isValid() || !maximumDate.isValid() || maximumDate < minimumDate)
        return minimumDate.isValid() ? 1 : 0;
    qint64 count = 0;
    switch (forScope) {
    case QDCalendarScopeMonth:
        count = monthsBetween(firstMonth(), maximumDate) + 1;
        break;
    case QDCalendarScopeWeek:
        count = floorDiv(firstWeek().daysTo(maximumDate), 7) + 1;
        break;
    }
    // Negative counts become 0, and the upper bound is kMostSections.
    return int(qBound<qint64>(0, count, qint64(kMostSections)));
}

int QDCalendarPageModel::numberOfItems(int section) const
{
    if (section < 0)
        return 0;
    if (scope == QDCalendarScopeWeek)
        return 7;
    if (!floating)
        return 42;
    const QDate month = monthOfSection(section);
    if (!month.isValid())
        return 0;
    // The leading days before the 1st, rounded up to whole rows. For example, a 31-day month
    // starting Friday (6) with firstWeekday 1 has 5 leading days, and (5+31+6)/7 = 6 rows, so 42
    // items.
    const int lead = int(floorMod(weekday(month) + 7 - firstWeekday, 7));
    const int rows = (lead + month.daysInMonth() + 6) / 7;
    return rows * 7;
}

QDate QDCalendarPageModel::monthOfSection(int section) const
{
    const QDate first = firstMonth();
    return first.isValid() ? first.addMonths(section) : QDate();
}

QDate QDCalendarPageModel::pageDate(int section) const
{
    if (scope == QDCalendarScopeWeek) {
        const QDate week = firstWeek();
        return week.isValid() ? week.addDays(qint64(section) * 7) : QDate();
    }
    return monthOfSection(section);
}

QDate QDCalendarPageModel::gridStart(const QDate &month) const
{
    if (!month.isValid())
        return QDate();
    int lead = int(floorMod(weekday(month) + 7 - firstWeekday, 7));
    // On fixed 6-week pages a month starting on the first weekday still shows one whole week of
    // the month before.
    if (lead == 0 && !floating)
        lead = 7;
    return month.addDays(-lead);
}

QDate QDCalendarPageModel::dateForIndexPath(IndexPath indexPath, QDCalendarScope forScope) const
{
    switch (forScope) {
    case QDCalendarScopeWeek: {
        const QDate week = firstWeek();
        return week.isValid() ? week.addDays(qint64(indexPath.section) * 7 + indexPath.item()) : QDate();
    }
    case QDCalendarScopeMonth: {
        const QDate g = gridStart(monthOfSection(indexPath.section));
        if (!g.isValid())
            return QDate();
        const int item = indexPath.item();
        if (!horizontal)
            return g.addDays(item);
        // Horizontally the item index fills six-row columns: item / 6 is the weekday column and
        // item % 6 the row. Item 13 is column 2, row 1, so day 2 + 7 = 9 from the grid start.
        return g.addDays(item / 6 + (item % 6) * 7);
    }
    }
    return QDate();
}

std::optional<IndexPath> QDCalendarPageModel::indexPathForDate(const QDate &date, QDCalendarScope forScope) const
{
    if (!date.isValid() || !minimumDate.isValid())
        return std::nullopt;
    switch (forScope) {
    case QDCalendarScopeWeek: {
        // Floor division puts days before firstWeek in negative sections, which are rejected.
        const qint64 section = floorDiv(firstWeek().daysTo(date), 7);
        if (section < 0)
            return std::nullopt;
        return IndexPath(int(section), int(floorMod(weekday(date) + 7 - firstWeekday, 7)));
    }
    case QDCalendarScopeMonth: {
        const int section = monthsBetween(firstMonth(), date);
        if (section < 0)
            return std::nullopt;
        const QDate g = gridStart(QDate(date.year(), date.month(), 1));
        const int d = int(g.daysTo(date));
        // Inverts the horizontal mapping above: d 9 is row 1, column 2, so 1 + 2·6 = 13. Dates
        // after the maximum still map; no upper bound is checked.
        return IndexPath(section, horizontal ? d / 7 + (d % 7) * 6 : d);
    }
    }
    return std::nullopt;
}

QDCalendarDaySet::QDCalendarDaySet(const QList<QDate> &days)
{
    m_keys.reserve(days.size());
    // Invalid days are skipped, so contains never matches them.
    for (const QDate &day : days)
        if (day.isValid())
            m_keys.insert(day.toJulianDay());
}

QDCalendarDayState QDCalendarDayState::forItem(const QDCalendarPageModel &pages, const QDCalendarBookingDays &booking,
                                                 IndexPath indexPath, bool selected)
{
    QDCalendarDayState s;
    s.date = pages.dateForIndexPath(indexPath);
    s.dateIsSelected = selected;
    s.dateIsconfirm = booking.confirmed.contains(s.date);
    s.dateIsUnconfirmed = booking.unconfirmed.contains(s.date);
    if (pages.scope == QDCalendarScopeMonth) {
        const QDate month = pages.monthOfSection(indexPath.section);
        s.dateInSameMonth =
            s.date.isValid() && month.isValid() && s.date.year() == month.year() && s.date.month() == month.month();
        s.dateIsClose = isClosed(pages, booking, s.date);
        // A day is a placeholder when it is another month's day, out of range, or closed.
        s.dateIsPlaceholder = !s.dateInSameMonth || !pages.isDateInRange(s.date) || s.dateIsClose;
        // Floating months never draw another month's day or a day out of range as selected; a closed day they do.
        if (s.dateIsPlaceholder && !s.dateIsClose && pages.floating)
            s.dateIsSelected = false;
        // Closed and out-of-range days of the month itself keep their number; only other months'
        // days hide it.
        s.hidesTitle = s.dateIsPlaceholder && !s.dateInSameMonth;
    } else {
        // A week page is all its own: every day of it belongs to the page.
        s.dateInSameMonth = true;
        // Week scope never computes closed days, so dateIsClose stays false; floating weeks mark
        // nothing as a placeholder.
        if (!pages.floating)
            s.dateIsPlaceholder = !pages.isDateInRange(s.date);
    }
    return s;
}
