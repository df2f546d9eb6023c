// The set row of a photographer's home page: its summary line, its price for each viewer and its cover.
#include "platform/imageview.h"
#include "platform/tableview.h"
#include "platform/viewcontroller.h"
#include "sets/QORHomePageSetCell.h"
#include "setsfixture.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace setsfixture;

namespace {

// A plain screen whose table lists home-page rows, as the home page's set tab does.
class RowsScreen : public ViewController, public TableViewDataSource, public TableViewDelegate
{
public:
    // One JSON object per row, in row order; numberOfRowsInSection returns its size.
    QList<QJsonObject> sets;
    TableView *table = nullptr;

    int numberOfRowsInSection(TableView *, int) override { return int(sets.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override
    {
        // Dequeues by the identifier registered in loadView, and the static_cast relies on that
        // registration being QORHomePageSetCell.
        auto *cell = static_cast<QORHomePageSetCell *>(tableView->dequeueReusableCell(QStringLiteral("HomePageCell"), indexPath));
        cell->setDataDict(sets.at(indexPath.row));
        return cell;
    }
    // Every row has the fixed height of 290.
    qreal heightForRowAtIndexPath(TableView *, IndexPath) override { return 290; }

protected:
    void loadView() override
    {
        auto *root = new QWidget;
        auto *layout = new QVBoxLayout(root);
        // Zero margins let the table fill the whole screen.
        layout->setContentsMargins(0, 0, 0, 0);
        table = new TableView(TableView::Style::Plain, root);
        table->registerCellClass<QORHomePageSetCell>(QStringLiteral("HomePageCell"));
        table->setDataSource(this);
        table->setDelegate(this);
        layout->addWidget(table);
        setView(root);
    }
};

// The demo set with its uid overwritten. If no demo set has that id, demoSet gives an empty object
// and only uid is set.
QJsonObject homeItem(TestApp &app, qint64 id, qint64 uid)
{
    QJsonObject set = demoSet(app, id);
    set.insert(QStringLiteral("uid"), uid);
    return set;
}

} // namespace

class TestHomePageSetRow : public QObject
{
    Q_OBJECT

private slots:
    void demoRows()
    {
        TestApp app;
        // The viewer is not the sets' owner, so the row's price reads "￥...".
        signIn(other);
        auto *screen = new RowsScreen;
        screen->sets = {homeItem(app, 301, owner), homeItem(app, 302, owner), homeItem(app, 303, owner)};
        app.setRoot(screen);
        app.processEvents();
        auto *cell = qobject_cast<QORHomePageSetCell *>(screen->table->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->captureCountLabel()->text(), QStringLiteral("婚纱 |  60张底片 | 半天拍摄"));
        QCOMPARE(cell->titleLabel()->text(), QStringLiteral("森系婚纱・一日全程"));
        QCOMPARE(cell->priceLabel()->text(), QStringLiteral("￥..."));
        // The cover must arrive, fetched from the set's plain image address rather than the
        // suffixed cover address.
        QVERIFY(app.waitFor([&] { return !cell->postImageView()->image().isNull(); }));
        QVERIFY(!app.requestsTo(QStringLiteral("demo/sets/set-301.jpg")).isEmpty());
        QVERIFY(app.requestsTo(QStringLiteral("demo/sets/set-301.jpg-iosSeriesDetailCover")).isEmpty());
        // Waits for the second row's cover before the screenshot; the wait's result is not
        // checked.
        app.waitFor([&] {
            auto *second = qobject_cast<QORHomePageSetCell *>(screen->table->cellForRowAtIndexPath(IndexPath(0, 1)));
            return second && !second->postImageView()->image().isNull();
        });
        app.screenshot(QStringLiteral("sets_home_rows"));
    }

    void price_data()
    {
        QTest::addColumn<int>("viewer");   // 0 owner, 1 another photographer, 2 signed out
        // Written to is_hide_price: 0 shows the price, 1 hides it.
        QTest::addColumn<qint64>("hide");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("owner") << 0 << qint64(0) << qint64(1280) << "￥1280";
        QTest::newRow("owner, price 0") << 0 << qint64(0) << qint64(0) << "￥0";
        // Only the owner sees a number. A hidden price shows "价格面议" to the owner and "￥..." to
        // everyone else, as does any price for a non-owner.
        QTest::newRow("owner, hidden") << 0 << qint64(1) << qint64(1280) << "价格面议";
        QTest::newRow("another photographer") << 1 << qint64(0) << qint64(1280) << "￥...";
        QTest::newRow("another photographer, hidden") << 1 << qint64(1) << qint64(1280) << "￥...";
        QTest::newRow("signed out") << 2 << qint64(0) << qint64(1280) << "￥...";
        QTest::newRow("signed out, hidden") << 2 << qint64(1) << qint64(1280) << "￥...";
    }

    void price()
    {
        QFETCH(int, viewer);
        QFETCH(qint64, hide);
        QFETCH(qint64, price);
        QFETCH(QString, text);
        TestApp app;
        if (viewer == 0)
            signIn(owner);
        else if (viewer == 1)
            signIn(other);
        else
            signOut();
        // uid is the owner, so viewer 0 is the set's owner.
        QJsonObject set = homeItem(app, 301, owner);
        set.insert(QStringLiteral("is_hide_price"), hide);
        set.insert(QStringLiteral("price"), price);
        // A cell outside any table; setDataDict alone fills its labels.
        QORHomePageSetCell cell;
        cell.setDataDict(set);
        QCOMPARE(cell.priceLabel()->text(), text);
    }

    // The owner sees a price with its cents, whole yuan as they are, and no number for one too large to hold.
    void pricesWithCents_data()
    {
        QTest::addColumn<QByteArray>("price");   // as the reply writes it
        QTest::addColumn<QString>("text");
        QTest::newRow("0.01") << QByteArray("0.01") << "￥0.01";
        QTest::newRow("0.29") << QByteArray("0.29") << "￥0.29";
        QTest::newRow("2000") << QByteArray("2000") << "￥2000";
        QTest::newRow("3280.50") << QByteArray("3280.50") << "￥3280.50";
        QTest::newRow("6999.50") << QByteArray("6999.50") << "￥6999.50";
        QTest::newRow("6999.50 as text") << QByteArray("\"6999.50\"") << "￥6999.50";
        // A price too large to hold gives an empty label, while null reads as 0.
        QTest::newRow("1e20") << QByteArray("1e20") << "";
        QTest::newRow("null") << QByteArray("null") << "￥0";
    }
    void pricesWithCents()
    {
        QFETCH(QByteArray, price);
        QFETCH(QString, text);
        TestApp app;
        signIn(owner);
        auto *screen = new RowsScreen;
        const QJsonObject set = homeItem(app, 301, owner);
        // Swaps the demo price's digits in the compact JSON for the raw bytes, so decimals,
        // strings, exponents and null reach setDataDict as a reply would write them. This only
        // matches when the demo price is an integer that QByteArray::number writes the same way
        // toJson does.
        QByteArray body = QJsonDocument(set).toJson(QJsonDocument::Compact);
        body.replace(QByteArray("\"price\":") + QByteArray::number(set.value("price").toInteger()),
                     "\"price\":" + price);
        screen->sets = {QJsonDocument::fromJson(body).object()};
        // Replacement bytes that break the JSON make fromJson return an empty object, which fails
        // here.
        QVERIFY(!screen->sets.first().isEmpty());
        app.setRoot(screen);
        app.processEvents();
        auto *cell = qobject_cast<QORHomePageSetCell *>(screen->table->cellForRowAtIndexPath(IndexPath(0, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->priceLabel()->text(), text);
        // Only the "6999.50" row takes a screenshot.
        if (QTest::currentDataTag() == QByteArray("6999.50"))
            app.screenshot(QStringLiteral("sets_home_row_price_with_cents"));
    }

    // The photos a set hands over are a count: never below 0, and no number for one too large to hold.
    void photoCounts_data()
    {
        QTest::addColumn<QJsonValue>("photoNum");
        QTest::addColumn<QString>("shown");
        QTest::newRow("12") << QJsonValue(12) << "12";
        // 1e19 is beyond qint64, and the strings "NaN" and "inf" also show no number. Negative,
        // null and missing counts show 0.
        QTest::newRow("1e19") << QJsonValue(1e19) << "";
        QTest::newRow("NaN") << QJsonValue("NaN") << "";
        QTest::newRow("inf") << QJsonValue("inf") << "";
        QTest::newRow("-3") << QJsonValue(-3) << "0";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "0";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "0";
    }
    void photoCounts()
    {
        QFETCH(QJsonValue, photoNum);
        QFETCH(QString, shown);
        TestApp app;
        signIn(owner);
        // work_time 3 shows "半天拍摄", and the category's name comes from the object's "name".
        QJsonObject set{{"work_time", 3}, {"categorys", QJsonObject{{"name", "写真"}}}};
        // An Undefined value is left out, so the row's key is missing rather than null.
        if (!photoNum.isUndefined())
            set.insert("photo_num", photoNum);
        QORHomePageSetCell cell;
        cell.setDataDict(set);
        QCOMPARE(cell.captureCountLabel()->text(), QStringLiteral("写真 |  %1张底片 | 半天拍摄").arg(shown));
    }

    void oddSetsDoNotFail()
    {
        TestApp app;
        signOut();
        QORHomePageSetCell cell;
        // A category that is not an object shows an empty name, work_time 9 shows no duration, and
        // the string "20" still reads as 20.
        cell.setDataDict(QJsonObject{{"work_time", 9}, {"photo_num", "20"}, {"categorys", "婚纱"}});
        QCOMPARE(cell.captureCountLabel()->text(), QStringLiteral(" |  20张底片 | "));
        QVERIFY(cell.postImageView()->image().isNull());
        QCOMPARE(cell.priceLabel()->text(), QStringLiteral("￥..."));
        // The same cell is reused, so each setDataDict must replace every part it fills.
        cell.setDataDict(QJsonObject{{"photo_num", 20}, {"work_time", 3}, {"categorys", QJsonObject{{"name", "写真"}}}});
        QCOMPARE(cell.captureCountLabel()->text(), QStringLiteral("写真 |  20张底片 | 半天拍摄"));
        // Numbers beyond any integer read as none: a count shows no number, the duration the first one.
        cell.setDataDict(QJsonObject{{"photo_num", 1e300}, {"work_time", "nan"}, {"uid", 1e30}, {"price", 1280}});
        QCOMPARE(cell.captureCountLabel()->text(), QStringLiteral(" |  张底片 | 1小时拍摄"));
        // Still signed out, so the price stays hidden whatever the too-large uid reads as.
        QCOMPARE(cell.priceLabel()->text(), QStringLiteral("￥..."));
    }
};

QTEST_MAIN(TestHomePageSetRow)
#include "tst_homepagesetrow.moc"
