// XML property lists and the bundle's resources by name and type. The fixtures are resources of this test:
// ":/AllTypes.plist" at the top of the resource tree and ":/plists/Malformed.plist" in a folder.
#include "platform/bundle.h"
#include "platform/propertylist.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <limits>

class TestPlist : public QObject
{
    Q_OBJECT

private:
    // Expected content of ":/AllTypes.plist": integers as qint64, Chinese text with "<" and "&" to
    // exercise XML escaping, and a displayContent array mixing empty strings, dicts, an integer
    // and empty containers.
    static QVariantMap allTypes()
    {
        const QVariantMap display{{"Display", true}, {"Status", qint64(2)}};
        const QVariantMap fold{{"Display", false}, {"FoldStatus", true}};
        const QVariantMap entry{
            {"title", QString("待确认")},
            {"status", QString("请尽快确认订单 <内容> & 时间")},
            {"displayContent",
             QVariantList{QString(), QString(), display, qint64(0), fold, QVariantList(), QVariantMap()}},
        };
        return {
            {"3001", entry},
            {"negative", qint64(-42)},
            {"largest", std::numeric_limits<qint64>::max()},
            {"ratio", 0.29},
            {"whole real", -3.0},
            {"shot", QDateTime(QDate(2015, 3, 1), QTime(12, 30, 5), QTimeZone::utc())},
            {"thumbnail", QByteArray("lumvane")},
            {"spaces", QString("  two  spaces  ")},
        };
    }

private slots:
    void everyValueTypeReadsBackExactly()
    {
        QFile file(":/AllTypes.plist");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The error starts out non-empty so the comparison below proves that a successful parse
        // clears it.
        QString error = "stale";
        const QVariant root = PropertyList::fromXml(file.readAll(), &error);
        QCOMPARE(error, QString());
        QCOMPARE(root.toMap(), allTypes());

        // The types themselves, which QVariant comparison alone would let pass.
        const QVariantMap map = root.toMap();
        QCOMPARE(map.value("largest").typeId(), QMetaType::LongLong);
        QCOMPARE(map.value("ratio").typeId(), QMetaType::Double);
        // -3.0 has no fraction, yet it must stay a Double and not become an integer.
        QCOMPARE(map.value("whole real").typeId(), QMetaType::Double);
        QCOMPARE(map.value("thumbnail").typeId(), QMetaType::QByteArray);
        QCOMPARE(map.value("shot").typeId(), QMetaType::QDateTime);
        // An offset of 0 confirms the date was read as UTC.
        QCOMPARE(map.value("shot").toDateTime().offsetFromUtc(), 0);
        const QVariantList display = map.value("3001").toMap().value("displayContent").toList();
        QCOMPARE(display.at(2).toMap().value("Display").typeId(), QMetaType::Bool);
        QCOMPARE(display.at(2).toMap().value("Status").typeId(), QMetaType::LongLong);
    }

    void aDateWithoutZoneIsUtc()
    {
        // A date with no zone suffix must be taken as UTC; the root here has no version attribute
        // and no error pointer is passed.
        const QVariant root = PropertyList::fromXml("<plist><date>2015-03-01T12:30:05</date></plist>");
        QCOMPARE(root.toDateTime(), QDateTime(QDate(2015, 3, 1), QTime(12, 30, 5), QTimeZone::utc()));
    }

    // Each row is a document that fromXml has to reject.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::newRow("empty document") << QByteArray();
        QTest::newRow("JSON, not XML") << QByteArray(R"({"3001": {"title": "x"}})");
        QTest::newRow("root is not plist") << QByteArray("<dict><key>a</key><string>b</string></dict>");
        QTest::newRow("plist without a value") << QByteArray("<plist version=\"1.0\"/>");
        QTest::newRow("two root values") << QByteArray("<plist><string>a</string><string>b</string></plist>");
        QTest::newRow("unclosed dict") << QByteArray("<plist><dict><key>a</key><string>b</string></plist>");
        QTest::newRow("truncated") << QByteArray("<plist><dict><key>a</key><string>b</string>");
        QTest::newRow("key without value") << QByteArray("<plist><dict><key>a</key></dict></plist>");
        QTest::newRow("value without key") << QByteArray("<plist><dict><string>b</string></dict></plist>");
        QTest::newRow("unknown element") << QByteArray("<plist><dict><key>a</key><number>1</number></dict></plist>");
        QTest::newRow("text in an array") << QByteArray("<plist><array>loose<string>b</string></array></plist>");
        QTest::newRow("element inside a string") << QByteArray("<plist><string>a<b/>c</string></plist>");
        QTest::newRow("element inside a key") << QByteArray("<plist><dict><key>a<b/></key><true/></dict></plist>");
        QTest::newRow("integer with letters") << QByteArray("<plist><integer>12a</integer></plist>");
        // 9223372036854775808 is 2^63, one more than the largest qint64.
        QTest::newRow("integer beyond 64 bits") << QByteArray("<plist><integer>9223372036854775808</integer></plist>");
        QTest::newRow("empty integer") << QByteArray("<plist><integer/></plist>");
        QTest::newRow("real that is no number") << QByteArray("<plist><real>abc</real></plist>");
        QTest::newRow("date that is no date") << QByteArray("<plist><date>yesterday</date></plist>");
        QTest::newRow("data that is not base64") << QByteArray("<plist><data>!!!!</data></plist>");
        QTest::newRow("true with content") << QByteArray("<plist><true>yes</true></plist>");
        QTest::newRow("content after plist") << QByteArray("<plist><true/></plist><plist><true/></plist>");
        // A thousand nested arrays that are well-formed XML; the test still requires them to be
        // rejected.
        QByteArray deep = "<plist>";
        for (int i = 0; i < 1000; ++i)
            deep += "<array>";
        for (int i = 0; i < 1000; ++i)
            deep += "</array>";
        QTest::newRow("nested a thousand levels deep") << deep + "</plist>";
    }

    void malformed()
    {
        QFETCH(QByteArray, xml);
        QString error;
        const QVariant root = PropertyList::fromXml(xml, &error);
        // If a value does come back, its text is shown in the failure message.
        QVERIFY2(!root.isValid(), qPrintable(root.toString()));
        // Every parse error is expected to start with its position, as "line ".
        QVERIFY(error.startsWith("line "));
    }

    void aFileThatCannotBeReadIsAnError()
    {
        QTemporaryDir dir;
        QString error;
        // A file that cannot be opened gives an invalid value, and the message names the file.
        QVERIFY(!PropertyList::readFile(dir.filePath("absent.plist"), &error).isValid());
        QVERIFY(error.contains("absent.plist"));
    }

    // Each row is a name, a type and the expected resource path, where an empty path means the
    // resource is not found.
    void bundlePathForResource_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("path");
        QTest::newRow("plist at the top") << "AllTypes" << "plist" << ":/AllTypes.plist";
        QTest::newRow("plist in a folder") << "Malformed" << "plist" << ":/plists/Malformed.plist";
        QTest::newRow("image of the application") << "tab_orders" << "svg" << ":/images/tab_orders.svg";
        // With an empty type the name has to carry its own extension.
        QTest::newRow("name with its extension, no type") << "tab_orders.svg" << "" << ":/images/tab_orders.svg";
        QTest::newRow("absent name") << "OrderStateMissing" << "plist" << "";
        QTest::newRow("another type") << "AllTypes" << "json" << "";
        QTest::newRow("deeper files are not the bundle's") << "IMG_0001" << "jpg" << "";
        QTest::newRow("a folder is not a resource") << "images" << "" << "";
        QTest::newRow("empty name") << "" << "plist" << "";
        // A name containing a folder is not looked up, even though images/tab_orders.svg exists.
        QTest::newRow("a path is not a name") << "images/tab_orders" << "svg" << "";
    }

    void bundlePathForResource()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, path);
        QCOMPARE(Bundle::pathForResource(name, type), path);
    }

    void bundleReadsPropertyListResources()
    {
        // Preset to "stale" again, so success has to clear it.
        QString error = "stale";
        // propertyListForResource takes only a name, and the tests show it looks up that name with
        // the ".plist" extension.
        QCOMPARE(Bundle::propertyListForResource("AllTypes", &error).toMap(), allTypes());
        QCOMPARE(error, QString());

        // Absent or malformed: nothing, and why.
        QVERIFY(!Bundle::propertyListForResource("OrderStateMissing", &error).isValid());
        // The message names the file with ".plist" appended.
        QVERIFY(error.contains("OrderStateMissing.plist"));
        const QVariant broken = Bundle::propertyListForResource("Malformed", &error);
        QVERIFY(!broken.isValid());
        // A failed read converts to an empty map, so callers that go straight to toMap() get no
        // entries.
        QVERIFY(broken.toMap().isEmpty());
        // The message for Malformed.plist quotes the key whose value is missing.
        QVERIFY(error.contains("\"status\" has no value"));
    }

    void bundleResourcesCanBeStoodInForAndHidden()
    {
        QTemporaryDir dir;
        const QString other = dir.filePath("Other.plist");
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<plist version=\"1.0\"><dict><key>a</key><integer>1</integer></dict></plist>");
        file.close();
        // The override is keyed by file name with its extension and replaces the bundle's path for
        // that file.
        Bundle::overrideResource("AllTypes.plist", other);
        QCOMPARE(Bundle::pathForResource("AllTypes", "plist"), other);
        QCOMPARE(Bundle::propertyListForResource("AllTypes").toMap(), (QVariantMap{{"a", qint64(1)}}));
        // Overriding with an empty path hides the resource, so lookup and reading both fail.
        Bundle::overrideResource("AllTypes.plist", QString());
        QCOMPARE(Bundle::pathForResource("AllTypes", "plist"), QString());
        QVERIFY(!Bundle::propertyListForResource("AllTypes").isValid());
        // Other files are untouched, and clearing gives the bundle's own back.
        QCOMPARE(Bundle::pathForResource("Malformed", "plist"), ":/plists/Malformed.plist");
        // Clears every override at once, bringing back the bundle's own files.
        Bundle::clearResourceOverrides();
        QCOMPARE(Bundle::pathForResource("AllTypes", "plist"), ":/AllTypes.plist");
    }
};

QTEST_GUILESS_MAIN(TestPlist)
#include "tst_plist.moc"
