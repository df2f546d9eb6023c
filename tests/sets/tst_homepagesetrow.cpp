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
    QList<QJsonObject> sets;
    TableView *table = nullptr;

    int numberOfRowsInSection(TableView *, int) override { return int(sets.size()); }
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override
    {
        auto *cell = static_cast<QORHomePageSetCell *>(tableView->dequeueReusableCell(QStringLiteral("HomePageCell"), indexPath));
        cell->setDataDict(sets.at(indexPath.row));
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView *, IndexPath) override { return 290; }

protected:
    void loadView() override
    {
        auto *root = new QWidget;
        auto *layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        table = new TableView(TableView::Style::Plain, root);
        table->registerCellClass<QORHomePageSetCell>(QStringLiteral("HomePageCell"));
        table->setDataSource(this);
        table->setDelegate(this);
        layout->addWidget(table);
        setView(root);
    }
};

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
        QVERIFY(app.waitFor([&] { return !cell->postImageView()->image().isNull(); }));
        QVERIFY(!app.requestsTo(QStringLiteral("demo/sets/set-301.jpg")).isEmpty());
        QVERIFY(app.requestsTo(QStringLiteral("demo/sets/set-301.jpg-iosSeriesDetailCover")).isEmpty());
        app.waitFor([&] {
            auto *second = qobject_cast<QORHomePageSetCell *>(screen->table->cellForRowAtIndexPath(IndexPath(0, 1)));
            return second && !second->postImageView()->image().isNull();
        });
        app.screenshot(QStringLiteral("sets_home_rows"));
    }

    void price_data()
    {
        QTest::addColumn<int>("viewer");   // 0 owner, 1 another photographer, 2 signed out
        QTest::addColumn<qint64>("hide");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("owner") << 0 << qint64(0) << qint64(1280) << "￥1280";
        QTest::newRow("owner, price 0") << 0 << qint64(0) << qint64(0) << "￥0";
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
        QJsonObject set = homeItem(app, 301, owner);
        set.insert(QStringLiteral("is_hide_price"), hide);
        set.insert(QStringLiteral("price"), price);
        QORHomePageSetCell cell;
        cell.setDataDict(set);
        QCOMPARE(cell.priceLabel()->text(), text);
    }

    void oddSetsDoNotFail()
    {
        TestApp app;
        signOut();
        QORHomePageSetCell cell;
        cell.setDataDict(QJsonObject{{"work_time", 9}, {"photo_num", "20"}, {"categorys", "婚纱"}});
        QCOMPARE(cell.captureCountLabel()->text(), QStringLiteral(" |  20张底片 | "));
        QVERIFY(cell.postImageView()->image().isNull());
        QCOMPARE(cell.priceLabel()->text(), QStringLiteral("￥..."));
        cell.setDataDict(QJsonObject{{"photo_num", 20}, {"work_time", 3}, {"categorys", QJsonObject{{"name", "写真"}}}});
        QCOMPARE(cell.captureCountLabel()->text(), QStringLiteral("写真 |  20张底片 | 半天拍摄"));
        // Numbers beyond any integer read as none.
        cell.setDataDict(QJsonObject{{"photo_num", 1e300}, {"work_time", "nan"}, {"uid", 1e30}, {"price", 1280}});
        QCOMPARE(cell.captureCountLabel()->text(), QStringLiteral(" |  0张底片 | 1小时拍摄"));
        QCOMPARE(cell.priceLabel()->text(), QStringLiteral("￥..."));
    }
};

QTEST_MAIN(TestHomePageSetRow)
#include "tst_homepagesetrow.moc"
