// Order states: their groups, which wait for the photographer, the row colours, and the shipped order-state table
// with what the program itself fixes per state.
#include "orders/LVOrderManagementTableViewController.h"
#include "orders/LVOrderState.h"

#include <QSet>
#include <QTest>

namespace {

// The 21 state codes the shipped table must hold: 3000 to 3013 plus seven closed codes. The
// shipped-table test requires the dictionary to have exactly this many entries, and statesWith
// scans only these codes, so a code added to the table must be added here as well.
const QList<qint64> kAllCodes = {3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010,
                                 3011, 3012, 3013, 3101, 3102, 3201, 3202, 3203, 3301, 3302};

// The states whose entry switches the action on.
QSet<qint64> statesWith(const OrderStateTable &table, OrderStateEntry::Action action)
{
    QSet<qint64> states;
    // Only codes in kAllCodes are asked, so an action switched on for any other code never shows
    // up in the result.
    for (qint64 code : kAllCodes) {
        if (table.entry(code).hasAction(action))
            states.insert(code);
    }
    return states;
}

} // namespace

// Lets the enum travel through QVariant, which QTest::addColumn and QFETCH need for the group
// column.
Q_DECLARE_METATYPE(OrderState::Group)

class TestOrderState : public QObject
{
    Q_OBJECT

private slots:
    void codes_data()
    {
        QTest::addColumn<qint64>("state");
        QTest::addColumn<OrderState::Group>("group");
        QTest::addColumn<bool>("awaits");
        using G = OrderState::Group;
        // The ongoing codes expected to wait for the photographer; 3002, 3005 and 3008 are ongoing
        // but do not wait.
        const QSet<qint64> awaiting = {3000, 3001, 3003, 3004, 3006, 3007, 3009};
        for (qint64 c = 3000; c <= 3009; ++c)
            QTest::addRow("%lld ongoing", c) << c << G::Ongoing << awaiting.contains(c);
        for (qint64 c = 3010; c <= 3013; ++c)
            QTest::addRow("%lld completed", c) << c << G::Completed << false;
        // The closed codes come in three bands of their own, not one range; the codes next to each
        // band are checked below as belonging to no group.
        for (qint64 c : {3101, 3102, 3201, 3202, 3203, 3301, 3302})
            QTest::addRow("%lld closed", c) << c << G::Closed << false;
        // Neighbours of each closed band, the code just below the ongoing range, zero and a
        // negative value must all map to None and never wait.
        for (qint64 c : {3100, 3103, 3200, 3204, 3300, 3303, 2999, 0, -3000})
            QTest::addRow("%lld in no group", c) << c << G::None << false;
        // Bits of the mask beyond the ongoing range never count.
        QTest::newRow("3010 beyond the mask's range") << qint64(3010) << G::Completed << false;
    }

    void codes()
    {
        QFETCH(qint64, state);
        QFETCH(OrderState::Group, group);
        QFETCH(bool, awaits);
        QCOMPARE(OrderState::groupOf(state), group);
        QCOMPARE(OrderState::awaitsPhotographer(state), awaits);
        // The row colour depends on awaitsPhotographer alone: orange-red for a waiting state, the
        // same grey for every other code, whatever its group.
        const QColor colour = LVOrderManagementTableViewController::statusColor(state);
        const QColor expected = awaits ? QColor::fromRgbF(0.965f, 0.384f, 0.282f) : QColor::fromRgbF(0.549f, 0.549f, 0.549f);
        QCOMPARE(colour, expected);
    }

    void lookupKeyIsTheDecimalText()
    {
        // The table's map is keyed by the plain decimal text of the code, so a lookup by number
        // and the stored key must agree.
        QCOMPARE(OrderState::key(3001), QStringLiteral("3001"));
        const OrderStateTable table(QVariantMap{{"3001", QVariantMap{{"title", "待确认"}}}});
        QCOMPARE(table.entry(3001).title(), QStringLiteral("待确认"));
        // A code with no entry gives an invalid entry whose title reads as an empty string instead
        // of failing.
        QVERIFY(!table.entry(3002).isValid());
        QCOMPARE(table.entry(3002).title(), QString());
    }

    // Every reader goes through the entry; whatever the table holds, it reads as absent or off.
    void malformedEntriesReadAsOff_data()
    {
        QTest::addColumn<QVariant>("displayContent");
        QTest::addColumn<bool>("scan");
        QTest::addColumn<bool>("photos");
        QTest::addColumn<qint64>("photoStatus");
        const QVariantMap photos{{"Display", true}, {"Status", 2}};
        // Builds a nine-value display content with the Photos map at index 5 and the buttons at
        // index 8, as the expected results require; the other slots hold zeros, empty maps and
        // false.
        auto full = [&](const QVariant &buttons) {
            return QVariant(QVariantList{0, 0, QVariantMap(), 0, QVariantMap(), photos, false, false, buttons});
        };
        // Eleven switches with only index 8 on; every well-formed row expects this to read as Scan
        // switched on.
        QVariantList buttons(11, false);
        buttons[8] = true;
        QTest::newRow("well formed") << full(buttons) << true << true << qint64(2);
        // A two-switch list has no index 8, so Scan reads off while the Photos map still reads
        // normally.
        QTest::newRow("buttons short") << full(QVariantList{true, false}) << false << true << qint64(2);
        QTest::newRow("buttons not a list") << full(QVariant(true)) << false << true << qint64(2);
        QVariantList tooMany(20, true);
        // Switches past the known actions are ignored; Scan still reads on.
        QTest::newRow("buttons longer than the actions") << full(tooMany) << true << true << qint64(2);
        // Too short to reach index 5, so Photos reads off and its Status reads 0.
        QTest::newRow("display content short") << QVariant(QVariantList{0, 0}) << false << false << qint64(0);
        QTest::newRow("display content a text") << QVariant(QStringLiteral("x")) << false << false << qint64(0);
        QTest::newRow("display content absent") << QVariant() << false << false << qint64(0);
        QVariantList texts(11, QStringLiteral("true"));
        // The text "true" does not count as on, while in the next row the number 1 does.
        QTest::newRow("switches as texts") << full(texts) << false << true << qint64(2);
        QVariantList numbers(11, 0);
        numbers[8] = 1;
        QTest::newRow("switches as numbers") << full(numbers) << true << true << qint64(2);
    }

    void malformedEntriesReadAsOff()
    {
        QFETCH(QVariant, displayContent);
        QFETCH(bool, scan);
        QFETCH(bool, photos);
        QFETCH(qint64, photoStatus);
        QVariantMap raw{{"title", 42}};
        // An absent display content is modelled by leaving the key out, not by storing an invalid
        // QVariant.
        if (displayContent.isValid())
            raw.insert("displayContent", displayContent);
        const OrderStateEntry entry(raw);
        QCOMPARE(entry.hasAction(OrderStateEntry::Scan), scan);
        QCOMPARE(entry.isOn(OrderStateEntry::Photos, "Display"), photos);
        QCOMPARE(entry.integer(OrderStateEntry::Photos, "Status"), photoStatus);
        QVERIFY(!entry.isOn(OrderStateEntry::CancelReason));
        QCOMPARE(entry.title(), QString());   // a number where a text belongs
        // Action values outside the known range read as off rather than reaching past the switch
        // list.
        QVERIFY(!entry.hasAction(OrderStateEntry::Action(11)));
        QVERIFY(!entry.hasAction(OrderStateEntry::Action(-1)));
    }

    void shippedTableHasAnEntryPerCode()
    {
        const OrderStateTable table = OrderStateTable::load();
        QVERIFY(!table.isEmpty());
        // Equal sizes plus a valid entry for every listed code mean the shipped table holds no
        // code beyond kAllCodes.
        QCOMPARE(table.dictionary().size(), kAllCodes.size());
        for (qint64 code : kAllCodes) {
            const OrderStateEntry entry = table.entry(code);
            // The failure message names the code whose entry is missing.
            QVERIFY2(entry.isValid(), qPrintable(OrderState::key(code)));
            QVERIFY(!entry.title().isEmpty());
            QVERIFY(!entry.status().isEmpty());
            const QVariantList dc = entry.displayContent();
            QCOMPARE(dc.size(), OrderStateEntry::DisplayContentCount);
            const QVariant buttons = dc.at(OrderStateEntry::Buttons);
            QCOMPARE(buttons.typeId(), QMetaType::QVariantList);
            // Fewer switches than the maximum is allowed, since missing switches read as off.
            QVERIFY(buttons.toList().size() <= OrderStateEntry::MaximumButtonSwitches);
            QCOMPARE(entry.editableItems().typeId(), QMetaType::QVariantList);
            // Only two buttons are placed in the bar.
            int actions = 0;
            // Counts every action cast from the integers between Reject and PrintAlbum; a state
            // with three such actions on fails.
            for (int a = OrderStateEntry::Reject; a <= OrderStateEntry::PrintAlbum; ++a)
                actions += entry.hasAction(OrderStateEntry::Action(a)) ? 1 : 0;
            QVERIFY2(actions <= 2, qPrintable(OrderState::key(code)));
        }
    }

    void shippedTableAgreesWithTheProgram_data()
    {
        // The action is carried as an int and cast back in the test, because no metatype is
        // declared for the enum.
        QTest::addColumn<int>("action");
        QTest::addColumn<QList<qint64>>("states");
        using E = OrderStateEntry;
        QTest::newRow("close: the only closing paths") << int(E::CloseOrder) << QList<qint64>{3000, 3002, 3003};
        QTest::newRow("edit: before the shoot") << int(E::Edit) << QList<qint64>{3000, 3001, 3002, 3003};
        QTest::newRow("reject awaiting confirmation") << int(E::Reject) << QList<qint64>{3001};
        QTest::newRow("confirm awaiting confirmation") << int(E::Confirm) << QList<qint64>{3001};
        QTest::newRow("finish shoot once paid") << int(E::FinishShoot) << QList<qint64>{3003};
        QTest::newRow("scan: photos to upload") << int(E::Scan) << QList<qint64>{3004, 3006, 3007, 3008};
        QTest::newRow("skip where the order moves on") << int(E::Skip) << QList<qint64>{3004};
        QTest::newRow("complete where the order moves on") << int(E::Complete) << QList<qint64>{3009};
        QTest::newRow("remind: states with phrases") << int(E::Remind) << QList<qint64>{3000, 3002, 3005, 3008};
    }

    void shippedTableAgreesWithTheProgram()
    {
        QFETCH(int, action);
        QFETCH(QList<qint64>, states);
        const OrderStateTable table = OrderStateTable::load();
        // Compared as sets, so the order of the listed codes does not matter, and a state that
        // switches the action on but is not listed fails as surely as a listed one that does not.
        const QSet<qint64> expected(states.cbegin(), states.cend());
        QCOMPARE(statesWith(table, OrderStateEntry::Action(action)), expected);
    }
};

QTEST_GUILESS_MAIN(TestOrderState)
#include "tst_orderstate.moc"
