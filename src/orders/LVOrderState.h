#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The state of an order: an integer that the server moves on and the app only reads, groups and looks up.
//   ongoing     3000-3009
//   completed   3010-3013
//   closed      3101-3102, 3201-3203, 3301-3302
// Any other code belongs to no group (the order list shows it in no tab).
namespace OrderState {

enum class Group { None, Ongoing, Completed, Closed };

Group groupOf(qint64 state);
inline bool isOngoing(qint64 state) { return groupOf(state) == Group::Ongoing; }
inline bool isCompleted(qint64 state) { return groupOf(state) == Group::Completed; }
inline bool isClosed(qint64 state) { return groupOf(state) == Group::Closed; }

// The ongoing states in which the next step is the photographer's: 3000, 3001, 3003, 3004, 3006, 3007, 3009, one bit
// each of the offset from 3000.
inline constexpr unsigned AwaitingPhotographerMask = 0x2db;
bool awaitsPhotographer(qint64 state);

// The table's key of a state: its decimal text ("3001").
QString key(qint64 state);

} // namespace OrderState

// One entry of the order-state table: the state's texts and the switches of the details page. Every reader goes
// through it, so a missing key, a short array or a value of the wrong type reads as absent or off and never as a
// crash.
class OrderStateEntry
{
public:
    // Elements of "displayContent".
    enum DisplayItem {
        ProgressBar = 2,        // {"Display", "Status": steps reached}
        CancelReason = 3,       // non-zero: the header shows the cancel reason
        OrderInformation = 4,   // {"Display", "FoldStatus", "Address"}
        Photos = 5,             // {"Display", "Status": 0 originals, 1 originals and selection, 2 retouched}
        Work = 6,
        Review = 7,
        Buttons = 8,            // the switches of the actions below
    };
    static constexpr int DisplayContentCount = 9;

    // Elements of the buttons switch list: the navigation bar's edit button, then the ten order actions.
    enum Action : int {
        Edit = 0,
        Reject = 1,
        Confirm = 2,
        CloseOrder = 3,
        FinishShoot = 4,
        Share = 5,
        Skip = 6,
        Complete = 7,
        Scan = 8,
        Remind = 9,
        PrintAlbum = 10,
    };
    static constexpr int ActionCount = 10;   // Reject .. PrintAlbum
    static constexpr int MaximumButtonSwitches = ActionCount + 1;

    OrderStateEntry() = default;
    explicit OrderStateEntry(const QVariantMap &entry) : m_entry(entry), m_valid(true) {}

    // False for a state without an entry (or a table that failed to load).
    bool isValid() const { return m_valid; }
    QVariantMap dictionary() const { return m_entry; }

    QString title() const;
    QString status() const;
    QVariantList displayContent() const;
    QVariant editableItems() const;

    // An element of "displayContent" taken as a switch (a boolean or a non-zero number).
    bool isOn(DisplayItem item) const;
    // A switch of a dictionary element ("Display", "FoldStatus", "Address").
    bool isOn(DisplayItem item, const QString &key) const;
    // An integer of a dictionary element ("Status"); fallback when absent or not a number.
    qint64 integer(DisplayItem item, const QString &key, qint64 fallback = 0) const;
    // A switch of the buttons list, read by its index.
    bool hasAction(Action action) const;

    // A value taken as a switch: a boolean, or a number that is not zero.
    static bool isTrue(const QVariant &value);

private:
    QVariant element(int index) const;

    QVariantMap m_entry;
    bool m_valid = false;
};

// The order-state table, the bundle resource "OrderState" (plist): a dictionary keyed by the state codes' decimal
// texts. Readers load it themselves when their screen needs it; nobody writes it.
class OrderStateTable
{
public:
    OrderStateTable() = default;
    explicit OrderStateTable(const QVariantMap &table) : m_table(table) {}

    // Reads the bundle resource; an empty table when it is missing or malformed.
    static OrderStateTable load();
    // Tests pretend the bundle shipped another table; nothing puts the bundle's own back.
    static void overrideBundleTable(const std::optional<QVariantMap> &table);

    bool isEmpty() const { return m_table.isEmpty(); }
    QVariantMap dictionary() const { return m_table; }
    // The state's entry; an invalid entry when the table has none (or the value is not a dictionary).
    OrderStateEntry entry(qint64 state) const;

private:
    QVariantMap m_table;
};
