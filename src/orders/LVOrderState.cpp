/*
 * Sorts the server's integer order states into list groups and reads each state's entry from a
 * bundled property-list table. OrderStateTable::load returns either the test override or the
 * bundle resource, and entry() looks a state up by its decimal key. OrderStateEntry's readers all
 * go through element() on "displayContent", and each falls back to absent or off when a value has
 * the wrong type. The override lives in one function-local static that every later load reads, so
 * a test must set it before the screen under test loads its table.
 */
#include "orders/LVOrderState.h"

#include "platform/bundle.h"
#include "platform/numbers.h"

namespace OrderState {

Group groupOf(qint64 state)
{
    // Ranges are inclusive and checked in order: 3010 gives Completed, while 3100 or 3200 match no
    // range and give None.
    if (state >= 3000 && state <= 3009)
        return Group::Ongoing;
    if (state >= 3010 && state <= 3013)
        return Group::Completed;
    if ((state >= 3101 && state <= 3102) || (state >= 3201 && state <= 3203) || (state >= 3301 && state <= 3302))
        return Group::Closed;
    return Group::None;
}

bool awaitsPhotographer(qint64 state)
{
    // A state below 3000 gives a negative offset, which the check rejects before any shift. For
    // example, 3004 gives offset 4, and bit 4 of the mask is set, so it awaits the photographer;
    // 3005 finds bit 5 clear.
    const qint64 offset = state - 3000;
    return offset >= 0 && offset <= 9 && ((AwaitingPhotographerMask >> offset) & 1u) != 0;
}

QString key(qint64 state)
{
    return QString::number(state);
}

} // namespace OrderState

// --- OrderStateEntry -----------------------------------------------------------------------------------------------

bool OrderStateEntry::isTrue(const QVariant &value)
{
    // Strings, lists, maps and null all fall to the default and read as off, so a "1" stored as
    // text switches nothing on.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong() != 0;
    case QMetaType::Double:
    case QMetaType::Float:
        // Any non-zero double, 0.5 included, reads as on.
        return value.toDouble() != 0;
    default:
        return false;
    }
}

QString OrderStateEntry::title() const
{
    const QVariant value = m_entry.value(QStringLiteral("title"));
    // A title of another type, such as a number, gives an empty string rather than its text form.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString OrderStateEntry::status() const
{
    const QVariant value = m_entry.value(QStringLiteral("status"));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QVariantList OrderStateEntry::displayContent() const
{
    const QVariant value = m_entry.value(QStringLiteral("displayContent"));
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QVariant OrderStateEntry::editableItems() const
{
    return m_entry.value(QStringLiteral("editableItems"));
}

QVariant OrderStateEntry::element(int index) const
{
    // QList::value gives a default, invalid QVariant for an index out of range, so a short or
    // absent display list makes every item read as off.
    return displayContent().value(index);
}

bool OrderStateEntry::isOn(DisplayItem item) const
{
    return isTrue(element(item));
}

bool OrderStateEntry::isOn(DisplayItem item, const QString &key) const
{
    const QVariant value = element(item);
    // A non-map element, such as a bare true at that index, reads as off for every key.
    return value.typeId() == QMetaType::QVariantMap && isTrue(value.toMap().value(key));
}

qint64 OrderStateEntry::integer(DisplayItem item, const QString &key, qint64 fallback) const
{
    const QVariant value = element(item);
    if (value.typeId() != QMetaType::QVariantMap)
        return fallback;
    const QVariant number = value.toMap().value(key);
    switch (number.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return number.toLongLong();
    case QMetaType::Double:
        // Doubles go through integerPart; when it gives no value, the fallback is returned.
        return integerPart(number.toDouble()).value_or(fallback);
    case QMetaType::Bool:
        // A boolean counts as 1 or 0, so a flag stored as true reads as the integer 1.
        return number.toBool() ? 1 : 0;
    default:
        return fallback;
    }
}

bool OrderStateEntry::hasAction(Action action) const
{
    // By index only: an entry whose list is short, longer than the actions there are, or not a list at all switches
    // nothing on that it does not name.
    const QVariant buttons = element(Buttons);
    // MaximumButtonSwitches is 11, so Edit through PrintAlbum (0..10) pass and any other index
    // reads as off.
    if (buttons.typeId() != QMetaType::QVariantList || action < 0 || action >= MaximumButtonSwitches)
        return false;
    return isTrue(buttons.toList().value(action));
}

// --- OrderStateTable -----------------------------------------------------------------------------------------------

namespace {

std::optional<QVariantMap> &overriddenTable()
{
    // Empty until a test sets it; every later call to load reads it.
    static std::optional<QVariantMap> table;
    return table;
}

} // namespace

void OrderStateTable::overrideBundleTable(const std::optional<QVariantMap> &table)
{
    overriddenTable() = table;
}

OrderStateTable OrderStateTable::load()
{
    // A set override wins even when it holds an empty map, which gives an empty table rather than
    // the bundle's.
    if (overriddenTable())
        return OrderStateTable(*overriddenTable());
    const QVariant root = Bundle::propertyListForResource(QStringLiteral("OrderState"));
    // A missing resource or a non-dictionary root gives an empty table, so every entry() then
    // reads as invalid.
    return OrderStateTable(root.typeId() == QMetaType::QVariantMap ? root.toMap() : QVariantMap());
}

OrderStateEntry OrderStateTable::entry(qint64 state) const
{
    // Keys are decimal texts, so state 3001 looks up "3001"; a key stored as "03001" is never
    // found.
    const QVariant value = m_table.value(OrderState::key(state));
    if (value.typeId() != QMetaType::QVariantMap)
        return OrderStateEntry();
    return OrderStateEntry(value.toMap());
}
