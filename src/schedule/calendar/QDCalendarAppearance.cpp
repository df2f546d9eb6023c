/*
 * Holds one calendar's look and pushes each change to whatever part of the calendar is on screen.
 * The look covers colours per day state, four text fonts, cell shape, letter case and the header
 * format. Setters store a value and then call an invalidate method. Day-cell settings reach every
 * visible QDCalendarCell through _forEachVisibleCell, while weekday and header settings are handed
 * to the QDCalendar itself. The setters with a change test do nothing when the value is unchanged;
 * the per-state colour setters refresh on every call. adjustTitleIfNecessary computes preferred
 * font sizes from the calendar's mode and grid height, and the preferred*Font getters use them
 * only while size adjustment is on.
 */
#include "schedule/calendar/QDCalendarAppearance.h"

#include "platform/device.h"
#include "platform/fonts.h"
#include "schedule/calendar/QDCalendar.h"
#include "schedule/calendar/QDCalendarCell.h"

#include <cmath>

namespace {

// Base sizes for adjustTitleIfNecessary, equal to the default plain title, subtitle and header
// sizes declared in the class.
constexpr qreal kTitleSize = 13.5;
constexpr qreal kSubtitleSize = 10;
constexpr qreal kHeaderSize = 16.5;

// Fonts are drawn at whole pixel sizes, so two sizes that draw alike are the same size.
qreal fontSize(const QFont &font)
{
    // QFont reports -1 for the unit it was not given, so a pixel-sized font yields its pixels and
    // a point-sized one its points; if the result is not positive, _setFont keeps the stored size.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

bool sameFontSize(qreal a, qreal b)
{
    // qRound rounds halves upward for positive values, so 13.5 and 14 both become 14 and count as
    // equal, while 14.5 becomes 15 and differs from 14.
    return qRound(a) == qRound(b);
}

} // namespace

QDCalendarAppearance::QDCalendarAppearance(QDCalendar *calendar)
    : m_calendar(calendar)
{
    // All four text roles start with the platform's text family; their sizes come from the member
    // defaults.
    const QString system = Fonts::textFamily();
    m_titleFontName = m_subtitleFontName = m_weekdayFontName = m_headerTitleFontName = system;
    m_headerTitleColor = m_weekdayTextColor = QColor(14, 69, 221);
    m_headerDateFormat = QStringLiteral("MMMM yyyy");
    // An alpha of 0.75 × 255 = 191.25 rounds to 191.
    m_eventColor = QColor(31, 119, 219, qRound(0.75 * 255));

    // There are no entries for weekend or for the selected variants of today, confirm and
    // unconfirmed, and no border colours at all; value() on a missing key yields an invalid
    // QColor, which the class treats as no colour.
    m_backgroundColors = {
        {QDCalendarCellStateNormal, QColor(Qt::transparent)},
        {QDCalendarCellStateSelected, QColor(31, 119, 219)},
        {QDCalendarCellStatePlaceholder, QColor(Qt::transparent)},
        {QDCalendarCellStateToday, QColor(198, 51, 42)},
        {QDCalendarCellStateConfirm, QColor(252, 123, 101)},
        {QDCalendarCellStateUnconfirmed, QColor(255, 162, 0)},
    };
    const QColor darkText(Qt::black);
    // A third and two thirds of full intensity: the darker gray is for normal subtitles, the
    // lighter one for placeholder days.
    const QColor darkGray = QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3);
    const QColor lightGray = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);
    m_titleColors = {
        {QDCalendarCellStateNormal, darkText},           {QDCalendarCellStateSelected, QColor(Qt::white)},
        {QDCalendarCellStatePlaceholder, lightGray},     {QDCalendarCellStateToday, QColor(Qt::white)},
        {QDCalendarCellStateConfirm, QColor(Qt::white)}, {QDCalendarCellStateUnconfirmed, QColor(Qt::white)},
    };
    m_subtitleColors = {
        {QDCalendarCellStateNormal, darkGray},           {QDCalendarCellStateSelected, QColor(Qt::white)},
        {QDCalendarCellStatePlaceholder, lightGray},     {QDCalendarCellStateToday, QColor(Qt::white)},
        {QDCalendarCellStateConfirm, QColor(Qt::white)}, {QDCalendarCellStateUnconfirmed, QColor(Qt::white)},
    };
}

// --- Plain settings with a change test -----------------------------------------------------------------------------

void QDCalendarAppearance::setTitleVerticalOffset(qreal offset)
{
    // The comparison is exact, so any change in offset, however small, lays out the visible cells
    // again.
    if (m_titleVerticalOffset == offset)
        return;
    m_titleVerticalOffset = offset;
    _forEachVisibleCell([](QDCalendarCell *cell) { cell->setNeedsLayout(); });
}

void QDCalendarAppearance::setSubtitleVerticalOffset(qreal offset)
{
    if (m_subtitleVerticalOffset == offset)
        return;
    m_subtitleVerticalOffset = offset;
    _forEachVisibleCell([](QDCalendarCell *cell) { cell->setNeedsLayout(); });
}

void QDCalendarAppearance::setEventColor(const QColor &color)
{
    if (m_eventColor == color)
        return;
    m_eventColor = color;
    invalidateEventColors();
}

void QDCalendarAppearance::setWeekdayTextColor(const QColor &color)
{
    if (m_weekdayTextColor == color)
        return;
    m_weekdayTextColor = color;
    invalidateWeekdayTextColor();
}

void QDCalendarAppearance::setHeaderTitleColor(const QColor &color)
{
    if (m_headerTitleColor == color)
        return;
    m_headerTitleColor = color;
    invalidateHeaderTextColor();
}

void QDCalendarAppearance::setHeaderDateFormat(const QString &format)
{
    if (m_headerDateFormat == format)
        return;
    m_headerDateFormat = format;
    // A new format changes the header text, so the calendar rebuilds its headers; day cells are
    // left alone.
    if (m_calendar)
        m_calendar->invalidateHeaders();
}

void QDCalendarAppearance::setHeaderMinimumDissolvedAlpha(qreal alpha)
{
    if (m_headerMinimumDissolvedAlpha == alpha)
        return;
    m_headerMinimumDissolvedAlpha = alpha;
    // Only a relayout of the headers is requested here, not a rebuild as for the date format.
    if (m_calendar)
        m_calendar->setNeedsLayoutOfHeaders();
}

void QDCalendarAppearance::setCellShape(QDCalendarCellShape shape)
{
    if (m_cellShape == shape)
        return;
    m_cellShape = shape;
    invalidateCellShapes();
}

void QDCalendarAppearance::setCaseOptions(QDCalendarCaseOptions options)
{
    if (m_caseOptions == options)
        return;
    m_caseOptions = options;
    // The case bits cover both month titles (low nibble) and weekday symbols (high nibble), so
    // both are refreshed whichever nibble changed.
    if (m_calendar) {
        m_calendar->invalidateWeekdaySymbols();
        m_calendar->invalidateHeaders();
    }
}

bool QDCalendarAppearance::useVeryShortWeekdaySymbols() const
{
    // Only the weekday nibble counts: 0x21 (upper-case header plus single weekday letter) gives
    // true, while 0x10 gives false.
    return (m_caseOptions & QDCalendarCaseOptionsWeekdayMask) == QDCalendarCaseOptionsWeekdayUsesSingleUpperCase;
}

void QDCalendarAppearance::setUseVeryShortWeekdaySymbols(bool use)
{
    // The weekday bits are cleared in the stored value itself, so turning the option off is already in place when
    // setCaseOptions compares, and refreshes nothing.
    m_caseOptions &= ~QDCalendarCaseOptions(QDCalendarCaseOptionsWeekdayMask);
    // When use is true, the stored value has just lost its weekday bits, so setCaseOptions always
    // sees a difference and refreshes, even if single upper case was already set.
    const QDCalendarCaseOptions weekday =
        use ? QDCalendarCaseOptionsWeekdayUsesSingleUpperCase : QDCalendarCaseOptions(0);
    setCaseOptions(m_caseOptions | weekday);
}

// --- Fonts ---------------------------------------------------------------------------------------------------------

QFont QDCalendarAppearance::_font(const QString &name, qreal size) const
{
    // All eight font getters build their font here from a stored family name and one of the stored
    // sizes.
    return Fonts::named(name, size);
}

QFont QDCalendarAppearance::titleFont() const
{
    return _font(m_titleFontName, m_titleFontSize);
}

QFont QDCalendarAppearance::subtitleFont() const
{
    return _font(m_subtitleFontName, m_subtitleFontSize);
}

QFont QDCalendarAppearance::weekdayFont() const
{
    return _font(m_weekdayFontName, m_weekdayFontSize);
}

QFont QDCalendarAppearance::headerTitleFont() const
{
    return _font(m_headerTitleFontName, m_headerTitleFontSize);
}

QFont QDCalendarAppearance::preferredTitleFont() const
{
    // The preferred size is used only while adjustment is on; otherwise the result equals
    // titleFont().
    return _font(m_titleFontName, m_adjustsFontSizeToFitContentSize ? m_preferredTitleFontSize : m_titleFontSize);
}

QFont QDCalendarAppearance::preferredSubtitleFont() const
{
    return _font(m_subtitleFontName,
                 m_adjustsFontSizeToFitContentSize ? m_preferredSubtitleFontSize : m_subtitleFontSize);
}

QFont QDCalendarAppearance::preferredWeekdayFont() const
{
    return _font(m_weekdayFontName, m_adjustsFontSizeToFitContentSize ? m_preferredWeekdayFontSize : m_weekdayFontSize);
}

QFont QDCalendarAppearance::preferredHeaderTitleFont() const
{
    return _font(m_headerTitleFontName,
                 m_adjustsFontSizeToFitContentSize ? m_preferredHeaderTitleFontSize : m_headerTitleFontSize);
}

bool QDCalendarAppearance::_setFont(const QFont &font, QString &name, qreal &size)
{
    bool changed = false;
    // Family and size are checked separately, so a font that differs in only one of them updates
    // just that one and still reports a change.
    if (font.family() != name) {
        name = font.family();
        changed = true;
    }
    const qreal newSize = fontSize(font);
    // Example: with 13.5 stored, a font at 14 px rounds equal and 13.5 is kept, while a font at 15
    // pt stores 15. A non-positive size leaves the stored size alone, though a new family is still
    // taken.
    if (newSize > 0 && !sameFontSize(newSize, size)) {
        size = newSize;
        changed = true;
    }
    return changed;
}

void QDCalendarAppearance::setTitleFont(const QFont &font)
{
    // The refresh happens only when the name or the size really changed.
    if (_setFont(font, m_titleFontName, m_titleFontSize))
        invalidateTitleFont();
}

void QDCalendarAppearance::setSubtitleFont(const QFont &font)
{
    if (_setFont(font, m_subtitleFontName, m_subtitleFontSize))
        invalidateSubtitleFont();
}

void QDCalendarAppearance::setWeekdayFont(const QFont &font)
{
    if (_setFont(font, m_weekdayFontName, m_weekdayFontSize))
        invalidateWeekdayFont();
}

void QDCalendarAppearance::setHeaderTitleFont(const QFont &font)
{
    if (_setFont(font, m_headerTitleFontName, m_headerTitleFontSize))
        invalidateHeaderFont();
}

// A font of the stored name at the given size: only the size can differ, and it is compared as given, not as the
// whole pixels a font is drawn at (13.5 and 14 are two sizes).
void QDCalendarAppearance::setTitleTextSize(qreal size)
{
    if (_setSize(size, m_titleFontSize))
        invalidateTitleFont();
}

void QDCalendarAppearance::setSubtitleTextSize(qreal size)
{
    if (_setSize(size, m_subtitleFontSize))
        invalidateSubtitleFont();
}

void QDCalendarAppearance::setWeekdayTextSize(qreal size)
{
    if (_setSize(size, m_weekdayFontSize))
        invalidateWeekdayFont();
}

void QDCalendarAppearance::setHeaderTitleTextSize(qreal size)
{
    if (_setSize(size, m_headerTitleFontSize))
        invalidateHeaderFont();
}

bool QDCalendarAppearance::_setSize(qreal newSize, qreal &size)
{
    // !(newSize > 0) also rejects NaN, which fails every comparison; zero and negative sizes are
    // ignored without effect.
    if (!(newSize > 0) || newSize == size)
        return false;
    size = newSize;
    return true;
}

// --- State colours -------------------------------------------------------------------------------------------------

void QDCalendarAppearance::_setColor(QDCalendarColors &colors, int key, const QColor &color,
                                     void (QDCalendarAppearance::*invalidate)())
{
    // An invalid colour deletes the key, so the getter returns an invalid colour (none); either
    // way the refresh below runs, even when the colour is unchanged.
    if (color.isValid())
        colors.insert(key, color);
    else
        colors.remove(key);
    (this->*invalidate)();
}

// Expands to one setter per state colour. For example, setTodayColor writes key
// QDCalendarCellStateToday of m_backgroundColors and calls invalidateBackgroundColors through the
// member pointer; the matching getters are inline in the class.
#define QD_STATE_COLOR(Name, dictionary, key, invalidation)                                                            \
    void QDCalendarAppearance::set##Name(const QColor &color)                                                          \
    {                                                                                                                  \
        _setColor(dictionary, key, color, &QDCalendarAppearance::invalidation);                                        \
    }

QD_STATE_COLOR(TitleDefaultColor, m_titleColors, QDCalendarCellStateNormal, invalidateTitleTextColor)
QD_STATE_COLOR(TitleSelectionColor, m_titleColors, QDCalendarCellStateSelected, invalidateTitleTextColor)
QD_STATE_COLOR(TitlePlaceholderColor, m_titleColors, QDCalendarCellStatePlaceholder, invalidateTitleTextColor)
QD_STATE_COLOR(TitleTodayColor, m_titleColors, QDCalendarCellStateToday, invalidateTitleTextColor)
QD_STATE_COLOR(TitleWeekendColor, m_titleColors, QDCalendarCellStateWeekend, invalidateTitleTextColor)
QD_STATE_COLOR(TitleConfirmColor, m_titleColors, QDCalendarCellStateConfirm, invalidateTitleTextColor)
QD_STATE_COLOR(TitleUnconfirmedColor, m_titleColors, QDCalendarCellStateUnconfirmed, invalidateTitleTextColor)
QD_STATE_COLOR(SubtitleDefaultColor, m_subtitleColors, QDCalendarCellStateNormal, invalidateSubtitleTextColor)
QD_STATE_COLOR(SubtitleSelectionColor, m_subtitleColors, QDCalendarCellStateSelected, invalidateSubtitleTextColor)
QD_STATE_COLOR(SubtitlePlaceholderColor, m_subtitleColors, QDCalendarCellStatePlaceholder, invalidateSubtitleTextColor)
QD_STATE_COLOR(SubtitleTodayColor, m_subtitleColors, QDCalendarCellStateToday, invalidateSubtitleTextColor)
QD_STATE_COLOR(SubtitleWeekendColor, m_subtitleColors, QDCalendarCellStateWeekend, invalidateSubtitleTextColor)
QD_STATE_COLOR(SubtitleConfirmColor, m_subtitleColors, QDCalendarCellStateConfirm, invalidateSubtitleTextColor)
QD_STATE_COLOR(SubtitleUnconfirmedColor, m_subtitleColors, QDCalendarCellStateUnconfirmed, invalidateSubtitleTextColor)
QD_STATE_COLOR(SelectionColor, m_backgroundColors, QDCalendarCellStateSelected, invalidateBackgroundColors)
QD_STATE_COLOR(TodayColor, m_backgroundColors, QDCalendarCellStateToday, invalidateBackgroundColors)
QD_STATE_COLOR(TodaySelectionColor, m_backgroundColors, QDCalendarCellStateTodaySelected, invalidateBackgroundColors)
QD_STATE_COLOR(ConfirmColor, m_backgroundColors, QDCalendarCellStateConfirm, invalidateBackgroundColors)
QD_STATE_COLOR(ConfirmSelectionColor, m_backgroundColors, QDCalendarCellStateConfirmSelected,
               invalidateBackgroundColors)
QD_STATE_COLOR(UnconfirmedColor, m_backgroundColors, QDCalendarCellStateUnconfirmed, invalidateBackgroundColors)
QD_STATE_COLOR(UnconfirmedSelectionColor, m_backgroundColors, QDCalendarCellStateUnconfirmedSelected,
               invalidateBackgroundColors)
QD_STATE_COLOR(BorderDefaultColor, m_borderColors, QDCalendarCellStateNormal, invalidateBorderColors)
QD_STATE_COLOR(BorderSelectionColor, m_borderColors, QDCalendarCellStateSelected, invalidateBorderColors)

#undef QD_STATE_COLOR

// --- Invalidations: only what is on screen; views that appear later read the settings when they are filled -------

void QDCalendarAppearance::_forEachVisibleCell(void (*operation)(QDCalendarCell *))
{
    // m_calendar is a QPointer, so it reads null once the calendar is destroyed, and then no cell
    // is touched.
    if (!m_calendar)
        return;
    // The list is held in a local copy before the loop, so an operation that changes the
    // calendar's visible set does not disturb the iteration.
    const QList<QDCalendarCell *> cells = m_calendar->visibleCells();
    for (QDCalendarCell *cell : cells)
        operation(cell);
}

void QDCalendarAppearance::invalidateTitleFont()
{
    // The lambdas capture nothing, which lets them convert to the plain function pointer that
    // _forEachVisibleCell takes.
    _forEachVisibleCell([](QDCalendarCell *cell) { cell->invalidateTitleFont(); });
}

void QDCalendarAppearance::invalidateSubtitleFont()
{
    _forEachVisibleCell([](QDCalendarCell *cell) { cell->invalidateSubtitleFont(); });
}

void QDCalendarAppearance::invalidateTitleTextColor()
{
    _forEachVisibleCell([](QDCalendarCell *cell) { cell->invalidateTitleTextColor(); });
}

void QDCalendarAppearance::invalidateSubtitleTextColor()
{
    _forEachVisibleCell([](QDCalendarCell *cell) { cell->invalidateSubtitleTextColor(); });
}

void QDCalendarAppearance::invalidateBorderColors()
{
    _forEachVisibleCell([](QDCalendarCell *cell) { cell->invalidateBorderColors(); });
}

void QDCalendarAppearance::invalidateBackgroundColors()
{
    _forEachVisibleCell([](QDCalendarCell *cell) { cell->invalidateBackgroundColors(); });
}

void QDCalendarAppearance::invalidateEventColors()
{
    _forEachVisibleCell([](QDCalendarCell *cell) { cell->invalidateEventColors(); });
}

void QDCalendarAppearance::invalidateCellShapes()
{
    _forEachVisibleCell([](QDCalendarCell *cell) { cell->invalidateCellShapes(); });
}

void QDCalendarAppearance::invalidateWeekdayFont()
{
    // Weekday labels and headers are not day cells, so the calendar refreshes them itself.
    if (m_calendar)
        m_calendar->invalidateWeekdayFont();
}

void QDCalendarAppearance::invalidateWeekdayTextColor()
{
    if (m_calendar)
        m_calendar->invalidateWeekdayTextColor();
}

void QDCalendarAppearance::invalidateHeaderFont()
{
    if (m_calendar)
        m_calendar->invalidateHeaderFont();
}

void QDCalendarAppearance::invalidateHeaderTextColor()
{
    if (m_calendar)
        m_calendar->invalidateHeaderTextColor();
}

void QDCalendarAppearance::invalidateFonts()
{
    invalidateTitleFont();
    invalidateSubtitleFont();
    invalidateWeekdayFont();
    invalidateHeaderFont();
}

void QDCalendarAppearance::invalidateTextColors()
{
    invalidateTitleTextColor();
    invalidateSubtitleTextColor();
    invalidateWeekdayTextColor();
    invalidateHeaderTextColor();
}

void QDCalendarAppearance::invalidateAppearance()
{
    invalidateFonts();
    invalidateTextColors();
    invalidateBorderColors();
    invalidateBackgroundColors();
}

// --- Text adjustment -----------------------------------------------------------------------------------------------

void QDCalendarAppearance::adjustTitleIfNecessary()
{
    if (!m_calendar)
        return;
    // Floating mode sets preferred sizes even when adjustment is off, but the preferred*Font
    // getters use them only while it is on.
    if (m_calendar->floatingMode()) {
        m_preferredHeaderTitleFontSize = 20;
        // On an iPad the header becomes 16.5 × 1.5 = 24.75, the title 13.5 × 1.3 = 17.55, the
        // subtitle 10 × 1.15 = 11.5, and the weekday matches the title. Elsewhere only the header
        // becomes 20, and the other preferred sizes keep their previous values.
        if (Device::model().startsWith(QLatin1String("iPad"))) {
            m_preferredHeaderTitleFontSize = kHeaderSize * 1.5;
            m_preferredTitleFontSize = kTitleSize * 1.3;
            m_preferredSubtitleFontSize = kSubtitleSize * 1.15;
            m_preferredWeekdayFontSize = m_preferredTitleFontSize;
        }
    } else if (m_adjustsFontSizeToFitContentSize) {
        const qreal h = m_calendar->collectionViewHeight();
        // Month scope divides the height by 6, and any other scope divides it by 1.1.
        const qreal m = m_calendar->scope() == QDCalendarScopeMonth ? 6.0 : 1.1;
        // Sizes follow the grid's height, but only part of the way: halfway from the fitted size back to 13.5 for
        // day numbers, a quarter of the way from 10 for subtitles.
        qreal t = h / 3 / m;
        // Worked example, month scope, h = 300: t = 300/3/6 ≈ 16.67, then 16.67 − 0.5 × 3.17 ≈
        // 15.08. s = 300/4.5/6 ≈ 11.11, then 11.11 − 0.75 × 1.11 ≈ 10.28. The header becomes 15.08
        // × 1.25 ≈ 18.85.
        t = t + (t - kTitleSize) * -0.5;
        qreal s = h / 4.5 / m;
        s = s + (s - kSubtitleSize) * -0.75;
        m_preferredTitleFontSize = t;
        m_preferredSubtitleFontSize = s;
        m_preferredHeaderTitleFontSize = t * 1.25;
        m_preferredWeekdayFontSize = t;
    }
    // The relayout of cells and headers and the weekday font push run on every call that has a
    // calendar, whichever branch ran and whether or not any size changed.
    _forEachVisibleCell([](QDCalendarCell *cell) { cell->setNeedsLayout(); });
    m_calendar->setNeedsLayoutOfHeaders();
    m_calendar->applyPreferredWeekdayFont();
}
