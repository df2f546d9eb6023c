// The two footers of the work preview: the table footer (counts, favour button, avatar grid, author, top works) and
// the floating bar (author, play, statistics), alone and inside the preview, and the favour button reached by Tab.
#include "frame/LVGlobalHelper.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/TKNavigationController.h"
#include "manualanimations.h"
#include "platform/image.h"
#include "platform/storyboard.h"
#include "platform/window.h"
#include "testapp.h"
#include "works/library/LVWorkPreFooterView.h"
#include "works/library/QORPreviewProFooterView.h"
#include "works/library/QORProManageCollectionViewCell.h"
#include "works/library/QORProPreviewController.h"
#include "works/library/QORProductionsManageController.h"

#include <limits>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kOperatePath = QStringLiteral("api/statistics/ios/operate");

// Adds a signed-in user to the session. The default id 10001 is also the user_id that workWith and
// the bar tests give the work's author, so a bare signIn() makes the viewer the author.
void signIn(qint64 id = 10001)
{
    LVUserSession::addUserWithInformation({{"token", "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01"}, {"id", id}});
}

// Drops the last character of the test server's base URL, so that the callers' paths, which begin
// with "/demo/", follow it directly.
QString host(TestApp &app)
{
    QString base = app.server().baseUrl().toString();
    base.chop(1);
    return base;
}

// A screen to hold a footer the way the preview's table does.
QWidget *holder(TestApp &app)
{
    // The footer's parent is the root screen's view inside a navigation controller. The event pass
    // lets that view take its size before footerIn reads its width.
    auto *screen = new LVViewController;
    screen->setTitle(QStringLiteral("预览"));
    app.setRoot(new TKNavigationController(screen));
    app.processEvents();
    return screen->view();
}

QORPreviewProFooterView *footerIn(TestApp &app, int works, const QVariantMap &work = {})
{
    // The footer takes the holder's width and keeps its own height. setDataDcit fills the counts
    // and author before the first paint, so callers can read the labels as soon as this returns.
    QWidget *parent = holder(app);
    auto *footer = new QORPreviewProFooterView(works, parent);
    footer->resize(parent->width(), footer->height());
    footer->setDataDcit(work);
    footer->show();
    app.processEvents();
    return footer;
}

// A work of user 10001 with 2380 reads. favourCount becomes favor_count, and favour is the
// viewer's own flag: the favour-tap rows show that 0 favours on a tap and 1 withdraws.
QVariantMap workWith(qint64 favourCount, qint64 favour = 0)
{
    return {{"id", 1001},
            {"user_id", 10001},
            {"read_count", 2380},
            {"favor_count", favourCount},
            {"favor", favour},
            {"author", QVariantMap{{"user_name", "林小满"}}}};
}

// Builds n top-work entries with ids counting up from 1001. Titles cycle through the four given,
// and covers sit under the test server. For n = 5 the ids run from 1001 to 1005, the fifth title
// wraps to the first (4 % 4 = 0), and the covers run from w1001 to w1005.
QVariantList topWorks(TestApp &app, int n)
{
    QVariantList list;
    const QStringList titles{"西溪的秋天", "一岁的小满", "胶片里的夏天", "洱海边的晨光"};
    for (int i = 0; i < n; ++i)
        list << QVariantMap{{"id", 1001 + i},
                            {"title", titles.at(i % titles.size())},
                            {"cover_url", host(app) + QString("/demo/works/w100%1-cover.jpg").arg(i + 1)}};
    return list;
}

// Finds the avatar image in the cell for item in section 0 by its tag. The result is null when
// that cell is not laid out, so callers wait for visibleCells before reading it.
ImageView *cellImage(CollectionView *grid, int item)
{
    CollectionViewCell *cell = grid->cellForItemAtIndexPath(IndexPath(0, item));
    return cell ? qobject_cast<ImageView *>(ViewTags::viewWithTag(cell, QORPreviewProFooterView::avatarImageTag))
                : nullptr;
}

// Loads a bundled picture to compare with a cell's image. With sized, it is loaded at the avatar
// side. Without sized, an empty QSize loads it at its natural size, which is how the numbered
// pictures are compared.
QImage bundle(const QString &name, bool sized = true)
{
    const QSize side(QORPreviewProFooterView::avatarSide, QORPreviewProFooterView::avatarSide);
    return Image::named(name, sized ? side : QSize()).toImage();
}

// 作品管理 opened over the workbench (its first-visit help already seen), and the work of that title tapped in it:
// the preview that opens.
QORProPreviewController *previewFromTheWorksList(TestApp &app, const QString &title)
{
    signIn();
    // Both user-default flags mark the list's first-visit help as already seen, so it does not
    // open over the grid that the helper taps.
    LVGlobalHelper::setUserDefaultsValue("YES", QString::fromLatin1(kIsWorkManageShowTipView));
    LVGlobalHelper::setUserDefaultsValue("YES", QString::fromLatin1(kIsShowPCManageGuideView));
    auto *workbench = new LVViewController;
    workbench->setTitle(QStringLiteral("工作台"));
    auto *navigation = new TKNavigationController(workbench);
    app.setRoot(navigation);
    // If the storyboard scene is not the expected class, the cast gives null and so does the
    // helper, and the caller's QVERIFY reports it.
    auto *list = qobject_cast<QORProductionsManageController *>(
        Storyboard::instantiate(QStringLiteral("ProductionsManage"), QStringLiteral("productsManageVC")));
    if (!list)
        return nullptr;
    navigation->pushViewController(list, false);
    CollectionView *grid = list->publicCollectionView();
    QORProManageCollectionViewCell *cell = nullptr;
    // Each poll scrolls to every item in turn so its cell exists, then stops at the first cell
    // whose title matches. While the list is still loading, the poll returns false and waitFor
    // tries again.
    app.waitFor([&] {
        for (int i = 0; grid && i < grid->numberOfItemsInSection(0); ++i) {
            grid->scrollToItemAtIndexPath(IndexPath(0, i), CollectionView::ScrollPositionNone, false);
            auto *shown = qobject_cast<QORProManageCollectionViewCell *>(grid->cellForItemAtIndexPath(IndexPath(0, i)));
            if (shown && shown->titleLabel()->text() == title) {
                cell = shown;
                return true;
            }
        }
        return false;
    });
    // Null when no cell with that title appeared or the tap did not land.
    if (!cell || !app.tap(cell))
        return nullptr;
    // The tap pushes the preview. The wait is on the class of the top controller, so any screen
    // still on top keeps it waiting.
    app.waitFor([&] { return qobject_cast<QORProPreviewController *>(navigation->topViewController()) != nullptr; });
    return qobject_cast<QORProPreviewController *>(navigation->topViewController());
}

// Why the control is not wholly in what the preview shows of its table (above the floating bar while it shows);
// empty when it is.
QString outOfSight(QORProPreviewController *preview, QWidget *control)
{
    // The visible area is the table's geometry, cut just above the bar only while the bar is both
    // marked shown and visible. QRect's bottom is inclusive: a bar whose top is at 617 leaves 616
    // as the last row shown.
    QRect shown = preview->tableView()->geometry();
    if (LVWorkPreFooterView *bar = preview->footerView(); bar && bar->isShow() && bar->isVisible())
        shown.setBottom(std::min(shown.bottom(), bar->geometry().top() - 1));
    // The control's rectangle in the preview view's coordinates. contains() needs it wholly
    // inside, so a button cut by a single pixel still counts as out of sight.
    const QRect at(control->mapTo(preview->view(), QPoint(0, 0)), control->size());
    if (shown.contains(at))
        return {};
    return QStringLiteral("the control lies at y %1 to %2; the preview shows y %3 to %4")
        .arg(at.top()).arg(at.bottom()).arg(shown.top()).arg(shown.bottom());
}

} // namespace

class TestPreviewFooters : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the number of avatar cells in the collapsed row and the gap between them at
    // that width. At 375 the gap is 71/6, about 11.8333.
    void avatarRowFitsTheScreenWidth_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("gap");
        QTest::newRow("320 wide") << QSize(320, 568) << 6 << 8.0;
        QTest::newRow("375 wide") << QSize(375, 667) << 7 << 71.0 / 6.0;
        QTest::newRow("414 wide") << QSize(414, 736) << 8 << 10.75;
    }
    void avatarRowFitsTheScreenWidth()
    {
        QFETCH(QSize, screen);
        QFETCH(int, count);
        QFETCH(double, gap);
        TestApp app(screen);
        QORPreviewProFooterView *footer = footerIn(app, 0, workWith(3));
        QCOMPARE(footer->count(), count);
        QCOMPARE(footer->gap(), gap);
        // gapForWidth is also checked on its own, apart from the screen: 375 gives the same 71/6
        // as the 375-wide row.
        QVERIFY(qAbs(QORPreviewProFooterView::gapForWidth(375) - 11.8333) < 0.0001);
        CollectionView *grid = footer->collectionView();
        QCOMPARE(grid->numberOfItemsInSection(0), count);
        // Cells exist only after layout, so the test waits for all count of them before reading
        // any image.
        QVERIFY(app.waitFor([&] { return grid->visibleCells().size() == count; }));
        // The last cell of the collapsed row is the "all" button.
        QCOMPARE(cellImage(grid, count - 1)->image(), bundle("circleMore"));
        // With no user list set, the first cell shows the default avatar at avatar size.
        QCOMPARE(cellImage(grid, 0)->image(), bundle("defaultHeaderImage"));
        // Only the narrowest screen is captured.
        if (screen.width() == 320)
            app.screenshot("previewfooter_320");
    }

    void usersWithoutAvatarGetNumberedPictures()
    {
        TestApp app;
        QORPreviewProFooterView *footer = footerIn(app, 0, workWith(3));
        // Three users: one whose avatar URL is null, one with no such key, and one with a real
        // URL. The grid still lays out seven cells.
        footer->setPraseUserList({QVariantMap{{"actor_avatar_url", QVariant::fromValue(nullptr)}}, QVariantMap{},
                                  QVariantMap{{"actor_avatar_url", host(app) + "/demo/avatars/photographer-10003.jpg"}}});
        CollectionView *grid = footer->collectionView();
        QVERIFY(app.waitFor([&] { return grid->visibleCells().size() == 7; }));
        // Users without an avatar get numbered pictures at natural size, in their order: the first
        // gets 1.png and the second 2.png.
        QCOMPARE(cellImage(grid, 0)->image(), bundle("1.png", false));
        QCOMPARE(cellImage(grid, 1)->image(), bundle("2.png", false));
        // The third user's download replaces the default, while item 3, past the end of the list,
        // keeps the default avatar.
        QVERIFY(app.waitFor([&] { return cellImage(grid, 2)->image() != bundle("defaultHeaderImage"); }));
        QCOMPARE(cellImage(grid, 3)->image(), bundle("defaultHeaderImage"));
        // The numbered pictures go at least as far as 15.png.
        QVERIFY(Image::exists("15.png"));
    }

    void tappingAllExpandsTheGridAndGrowsTheFooter()
    {
        TestApp app;
        QORPreviewProFooterView *footer = footerIn(app, 3, workWith(20));
        footer->setTopThreeArray(topWorks(app, 3));
        QVariantList users;
        for (int i = 0; i < 20; ++i)
            users << QVariantMap{{"actor_avatar_url", i % 3 ? QVariant() : QVariant(host(app) + "/demo/avatars/u" + QString::number(i) + ".jpg")}};
        footer->setPraseUserList(users);
        QList<qreal> grown;
        // Records each height that the footer reports through the expand callback.
        footer->setCheckAllPraseUser([&](qreal h) { grown << h; });
        const int before = footer->height();
        CollectionView *grid = footer->collectionView();
        QVERIFY(app.waitFor([&] { return grid->visibleCells().size() == 7; }));

        // Another avatar does nothing.
        QVERIFY(app.tap(grid->cellForItemAtIndexPath(IndexPath(0, 2))));
        QVERIFY(!footer->isCollectioViewSpread());
        // Item 6 is the last of the seven collapsed cells, the "all" button.
        QVERIFY(app.tap(grid->cellForItemAtIndexPath(IndexPath(0, 6))));
        QVERIFY(footer->isCollectioViewSpread());
        QCOMPARE(grown.size(), 1);
        // The callback receives the added height. spreadHeight for 20 users, 7 to a row with a gap
        // of 71/6, is 119.6667, and 119.6667 − 32 gives the reported 87.6667.
        QVERIFY(qAbs(grown.first() - 87.6667) < 0.001);
        QVERIFY(qAbs(QORPreviewProFooterView::spreadHeight(20, 7, 71.0 / 6.0) - 119.6667) < 0.001);
        // The grid takes that height rounded up, 120. The footer grows by 88, which is 120 − 32.
        QCOMPARE(grid->height(), 120);
        QCOMPARE(footer->height(), before + 88);
        // Once spread, every one of the 20 users is an item, in ceil(20 / 7) = 3 rows.
        QCOMPARE(grid->numberOfItemsInSection(0), 20);
        QVERIFY(app.waitFor([&] { return grid->visibleCells().size() == 20; }));
        // Three rows of seven, no "all" button left.
        for (CollectionViewCell *cell : grid->visibleCells())
            QVERIFY(qobject_cast<ImageView *>(ViewTags::viewWithTag(cell, QORPreviewProFooterView::avatarImageTag))->image()
                    != bundle("circleMore"));
        // Time is advanced before the screenshot so the capture shows the grid at rest.
        app.advance(500);
        app.screenshot("previewfooter_expanded_grid");
    }

    // Each row gives the count sent, whether the viewer already favours, and the label and colour
    // after one tap. A favour adds one and turns the button 250,140,123. A withdrawal subtracts
    // one but stops at 0 and greys the button. A negative count reads as 0, so a favour makes it
    // 1.
    void favourTapFollowsAtOnce_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("favour");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        QTest::newRow("favour at 0") << qint64(0) << qint64(0) << "1人喜欢" << QColor(250, 140, 123);
        QTest::newRow("withdraw at 0 keeps 0") << qint64(0) << qint64(1) << "0人喜欢" << QColor(230, 230, 230);
        QTest::newRow("withdraw at 5") << qint64(5) << qint64(1) << "4人喜欢" << QColor(230, 230, 230);
        QTest::newRow("negative count shown as 0") << qint64(-3) << qint64(0) << "1人喜欢" << QColor(250, 140, 123);
    }
    void favourTapFollowsAtOnce()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, favour);
        QFETCH(QString, label);
        QFETCH(QColor, color);
        TestApp app;
        signIn();
        QORPreviewProFooterView *footer = footerIn(app, 0, workWith(count, favour));
        QList<int> items;
        footer->setDidSelectedItem([&](int item) { items << item; });
        // Signed in, one tap reports FavourToggled through the item callback and updates the label
        // and colour straight away, with no server answer awaited.
        QVERIFY(app.tap(footer->praiseButton()));
        QCOMPARE(items, QList<int>{QORPreviewProFooterView::FavourToggled});
        QCOMPARE(footer->likeLabel()->text(), label);
        QCOMPARE(footer->praiseButtonColor(), color);
        // The floating glyph goes once its animation is over.
        app.processEvents();
        // The tap adds a child label named floatingFavourGlyph, and the wait holds until it has
        // been deleted.
        QVERIFY(app.waitFor([&] { return !footer->findChild<QLabel *>("floatingFavourGlyph"); }));
    }

    void floatingGlyphRisesGrowsAndFades()
    {
        TestApp app;
        signIn();
        QORPreviewProFooterView *footer = footerIn(app, 0, workWith(2));
        // From here the animations move with animations.step, so the positions below are read at
        // known times.
        ManualAnimations animations;
        QVERIFY(app.tap(footer->praiseButton()));
        auto *glyph = footer->findChild<QLabel *>("floatingFavourGlyph");
        QVERIFY(glyph);
        // The glyph is a 40 × 40 label whose top starts at the button's centre − 10 − 20. That
        // puts its own centre 10 above the button's centre.
        QCOMPARE(glyph->size(), QSize(40, 40));
        const int startY = glyph->y();
        QCOMPARE(startY, footer->praiseButton()->geometry().center().y() - 10 - 20);
        QPointer<QLabel> watch(glyph);
        // After 500 of stepped time the glyph still exists and has risen 30.
        animations.step(500);
        QVERIFY(watch);
        QCOMPARE(glyph->y(), startY - 30);
        // The QPointer turns null once the glyph is deleted after its animation.
        QVERIFY(app.waitFor([&] { return watch.isNull(); }));
    }

    void favourTapSignedOutOnlyAsksToSignIn()
    {
        TestApp app;
        // No signIn here: the tap only presents the session's home view, reports no item and
        // leaves the count at 3.
        QORPreviewProFooterView *footer = footerIn(app, 0, workWith(3));
        QList<int> items;
        footer->setDidSelectedItem([&](int item) { items << item; });
        QVERIFY(app.tap(footer->praiseButton()));
        QVERIFY(app.waitFor([] { return LVUserSession::isHomeViewPresented(); }));
        QVERIFY(items.isEmpty());
        QCOMPARE(footer->likeLabel()->text(), QString("3人喜欢"));
    }

    // The counts read through the platform's helpers: whole numbers never below 0, and none for one too large to hold,
    // which a favour tap then leaves without a number rather than making one up.
    void sentCountsShowAsTheyAre_data()
    {
        // 1e19 and 1e300 do not fit a qint64, so both labels keep only their suffix, before and
        // after the tap. The text "12.7" reads as 12 and a tap makes 13. The largest qint64 shows
        // in full and stays the same after a tap. −2 shows 0 and a tap makes 1.
        QTest::addColumn<QVariant>("count");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("afterTap");
        QTest::newRow("1e19") << QVariant(1e19) << "人喜欢" << "人喜欢";
        QTest::newRow("1e300") << QVariant(1e300) << "人喜欢" << "人喜欢";
        QTest::newRow("12.7 as text") << QVariant("12.7") << "12人喜欢" << "13人喜欢";
        QTest::newRow("the largest count") << QVariant(std::numeric_limits<qint64>::max())
                                           << "9223372036854775807人喜欢" << "9223372036854775807人喜欢";
        QTest::newRow("-2") << QVariant(-2) << "0人喜欢" << "1人喜欢";
    }
    void sentCountsShowAsTheyAre()
    {
        QFETCH(QVariant, count);
        QFETCH(QString, shown);
        QFETCH(QString, afterTap);
        TestApp app;
        signIn();
        QVariantMap work = workWith(0);
        work.insert("favor_count", count);
        // read_count gets the same value, so the browse label must follow the same rule with its
        // own suffix.
        work.insert("read_count", count);
        QORPreviewProFooterView *footer = footerIn(app, 0, work);
        QCOMPARE(footer->likeLabel()->text(), shown);
        QCOMPARE(footer->browseCountLabel()->text(), QString(shown).replace("人喜欢", "次浏览"));
        QVERIFY(app.tap(footer->praiseButton()));
        QCOMPARE(footer->likeLabel()->text(), afterTap);
    }

    void countsAuthorAndTopWorks_data()
    {
        QTest::addColumn<int>("works");
        for (int n = 0; n <= 3; ++n)
            QTest::newRow(qPrintable(QString("%1 top works").arg(n))) << n;
    }
    void countsAuthorAndTopWorks()
    {
        QFETCH(int, works);
        TestApp app;
        QORPreviewProFooterView *footer = footerIn(app, works, workWith(156, 1));
        // The footer is built for works blocks and filled with as many top works. The all-works
        // count of 8 feeds the "8部作品" label.
        footer->setTopThreeArray(topWorks(app, works));
        footer->setAllWorkCount(8);
        QList<int> items;
        footer->setDidSelectedItem([&](int item) { items << item; });
        QCOMPARE(footer->workCount(), works);
        QCOMPARE(footer->browseCountLabel()->text(), QString("2380次浏览"));
        QCOMPARE(footer->likeLabel()->text(), QString("156人喜欢"));
        QCOMPARE(footer->praiseButtonColor(), QColor(250, 140, 123));
        QCOMPARE(footer->nickNameLabel()->text(), QString("林小满"));
        QCOMPARE(footer->productionCountLabel()->text(), QString("8部作品"));
        QList<int> expected;
        // Blocks past works are hidden. Each shown block holds its title at tag 2 and a button
        // whose tap reports FirstTopWork plus the block's index, in order, before the author tap
        // reports Author.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(footer->topWorkBlock(i)->isVisible(), i < works);
            if (i < works) {
                auto *title = qobject_cast<QLabel *>(ViewTags::viewWithTag(footer->topWorkBlock(i), 2));
                QCOMPARE(title->text(), topWorks(app, 3).at(i).toMap().value("title").toString());
                QVERIFY(app.tap(footer->topWorkBlock(i)->findChild<QPushButton *>()));
                expected << QORPreviewProFooterView::FirstTopWork + i;
            }
        }
        QVERIFY(app.tap(QStringLiteral("作者主页")));
        expected << QORPreviewProFooterView::Author;
        QCOMPARE(items, expected);
        if (works == 3) {
            for (int i = 0; i < 3; ++i) {
                // Tag 1 in each block is the cover image, which loads from the server.
                auto *cover = qobject_cast<ImageView *>(ViewTags::viewWithTag(footer->topWorkBlock(i), 1));
                QVERIFY(app.waitFor([&] { return cover->hasImage(); }));
                // The block shows the cover as the work lists it, in no image style.
                const QString path = QString("demo/works/w100%1-cover.jpg").arg(i + 1);
                // The cover is requested at its plain path, and never with "-ios" appended.
                QVERIFY(!app.requestsTo(path).isEmpty());
                QVERIFY(app.requestsTo(path + "-ios").isEmpty());
            }
            app.screenshot("previewfooter_three_top_works");
        }
    }

    void aTopWorksCountThatDoesNotMatchFillsNothing()
    {
        TestApp app;
        // Three blocks are built but four works are given. Because the sizes differ, no block gets
        // a title.
        QORPreviewProFooterView *footer = footerIn(app, 3, workWith(1));
        footer->setTopThreeArray(topWorks(app, 4));
        for (int i = 0; i < 3; ++i)
            QVERIFY(qobject_cast<QLabel *>(ViewTags::viewWithTag(footer->topWorkBlock(i), 2))->text().isEmpty());
    }

    // --- The floating bar ----------------------------------------------------------------------------------------

    void statisticsButtonOnlyForTheAuthor_data()
    {
        // The button shows only when the signed-in id equals the work's user_id, 10001. For a work
        // with an order id it also needs isVerify 1 or 2. With no order id, or a null one, the
        // author sees it even at isVerify 0.
        QTest::addColumn<qint64>("me");
        QTest::addColumn<QVariant>("orderId");
        QTest::addColumn<qint64>("isVerify");
        QTest::addColumn<bool>("shown");
        QTest::newRow("visitor") << qint64(10003) << QVariant() << qint64(2) << false;
        QTest::newRow("visitor of an order work") << qint64(10003) << QVariant(2011) << qint64(2) << false;
        QTest::newRow("author, own work") << qint64(10001) << QVariant() << qint64(0) << true;
        QTest::newRow("author, null order") << qint64(10001) << QVariant::fromValue(nullptr) << qint64(0) << true;
        QTest::newRow("author, approved order work") << qint64(10001) << QVariant(2011) << qint64(2) << true;
        QTest::newRow("author, order work under review") << qint64(10001) << QVariant(2011) << qint64(1) << true;
        QTest::newRow("author, unsubmitted order work") << qint64(10001) << QVariant(2011) << qint64(0) << false;
    }
    void statisticsButtonOnlyForTheAuthor()
    {
        QFETCH(qint64, me);
        QFETCH(QVariant, orderId);
        QFETCH(qint64, isVerify);
        QFETCH(bool, shown);
        TestApp app;
        signIn(me);
        QWidget *parent = holder(app);
        auto *bar = new LVWorkPreFooterView;
        bar->setParent(parent);
        bar->setIsVerify(isVerify);
        QVariantMap work{{"user_id", 10001}, {"author", QVariantMap{{"user_name", "林小满"}}}};
        // An invalid orderId leaves the order_id key out entirely. The null row, by contrast,
        // sends the key with a null value.
        if (orderId.isValid())
            work.insert("order_id", orderId);
        bar->setDataDict(work);
        bar->show();
        app.processEvents();
        QCOMPARE(bar->statisticsBtn()->isVisible(), shown);
        // The line to the left of the button shows and hides with it.
        QCOMPARE(bar->statisticsLeftLine()->isVisible(), shown);
        QCOMPARE(bar->nickName()->text(), QString("林小满"));
    }

    void barButtonsReportTheirItems()
    {
        TestApp app;
        signIn();
        QWidget *parent = holder(app);
        auto *bar = new LVWorkPreFooterView;
        bar->setParent(parent);
        bar->btnAction(bar->playBtn());   // without a callback nothing happens
        QList<int> items;
        bar->setDidClickItem([&](int item) { items << item; });
        // The signed-in id matches user_id and there is no order, so the statistics button is
        // shown and can be tapped.
        bar->setDataDict({{"user_id", 10001}});
        bar->show();
        app.processEvents();
        QVERIFY(app.tap(QStringLiteral("统计")));
        QVERIFY(app.tap(QStringLiteral("播放")));
        QVERIFY(app.tap(QStringLiteral("作者主页")));
        bar->btnAction(nullptr);
        // Statistics, play and author report 1, 2 and 3. btnAction with no button reports 0.
        QCOMPARE(items, (QList<int>{1, 2, 3, 0}));
    }

    void showAndHideIgnoreRepeats()
    {
        TestApp app;
        QWidget *parent = holder(app);
        auto *bar = new LVWorkPreFooterView;
        bar->setParent(parent);
        QVERIFY(!bar->isShow());
        // Hidden, the bar rests at the parent's bottom. Shown, its top is 50 above the bottom.
        const int bottom = parent->height();
        ManualAnimations animations;
        bar->show();
        animations.step(0);   // the slide starts its clock
        animations.step(150);
        const int halfway = bar->y();
        // At 150 of stepped time the slide is partway between the two places.
        QVERIFY(halfway < bottom && halfway > bottom - 50);
        bar->show();   // already shown: the slide goes on from where it is
        QCOMPARE(bar->y(), halfway);
        animations.step(200);
        // By 150 + 200 = 350 the slide has ended at bottom − 50, and the repeated show did not
        // restart it.
        QCOMPARE(bar->y(), bottom - 50);
        QVERIFY(bar->isShow());
        bar->hide();
        animations.step(0);
        animations.step(300);
        // Hiding returns the bar to the bottom within 300 of stepped time.
        QCOMPARE(bar->y(), bottom);
        bar->hide();
        animations.step(300);
        // A second hide starts nothing: the bar stays at the bottom and isShow stays false.
        QCOMPARE(bar->y(), bottom);
        QVERIFY(!bar->isShow());
    }

    // --- Inside the preview --------------------------------------------------------------------------------------

    void previewBuildsTheFooterForTheTopWorksItGets_data()
    {
        // replied is how many top works the server sends, and layout is how many the footer is
        // built with. At most the first three are used, so 5 gives 3.
        QTest::addColumn<int>("replied");
        QTest::addColumn<int>("layout");
        for (int n = 0; n <= 3; ++n)
            QTest::newRow(qPrintable(QString("%1 top works").arg(n))) << n << n;
        QTest::newRow("5 top works use the first three") << 5 << 3;
    }
    void previewBuildsTheFooterForTheTopWorksItGets()
    {
        QFETCH(int, replied);
        QFETCH(int, layout);
        TestApp app;
        signIn();
        QJsonArray list;
        for (const QVariant &w : topWorks(app, replied))
            list.append(QJsonObject::fromVariantMap(w.toMap()));
        // The top-works reply is queued before the preview is pushed, so it is in place for the
        // preview's first request.
        app.server().queueReply("api/p/plaza/photographer/work/top3",
                                StandinReply::json(QJsonObject{{"status", "success"}, {"datas", list}}));
        auto *list_ = new LVViewController;
        auto *navigation = new TKNavigationController(list_);
        app.setRoot(navigation);
        auto *preview = new QORProPreviewController;
        preview->setPid("1001");
        preview->setIsVerify(2);
        preview->setIsOrder_or_pro_Page(true);
        navigation->pushViewController(preview, false);
        // The wait ends once the works-count label has text, that is, once the footer has its
        // data.
        QVERIFY(app.waitFor([&] { return preview->tableFooterView() && !preview->tableFooterView()->productionCountLabel()->text().isEmpty(); }));
        QORPreviewProFooterView *footer = preview->tableFooterView();
        QCOMPARE(footer->workCount(), layout);
        QCOMPARE(footer->topThreeArray().size(), layout);
        // Every work of the demo photographer, the private works of the orders included.
        QCOMPARE(footer->productionCountLabel()->text(), QString("19部作品"));
        const auto top3 = app.requestsTo("api/p/plaza/photographer/work/top3").first().json.toObject();
        // The top-works request names the author, 10001, as uid and the work, 1001, as wid.
        QCOMPARE(top3.value("uid").toInteger(), 10001);
        QCOMPARE(top3.value("wid").toInteger(), 1001);
        // The preview also requests the favour list.
        QVERIFY(app.waitFor([&] { return !app.requestsTo("api/p/work/p/favor/list").isEmpty(); }));
    }

    // At the end of the page the author's top works stand above the floating bar while it shows; once it has slid
    // away the table gives its room back.
    void lastRowStaysAboveTheBar()
    {
        TestApp app;
        signIn();
        QJsonArray list;
        for (const QVariant &w : topWorks(app, 3))
            list.append(QJsonObject::fromVariantMap(w.toMap()));
        app.server().queueReply("api/p/plaza/photographer/work/top3",
                                StandinReply::json(QJsonObject{{"status", "success"}, {"datas", list}}));
        auto *works = new LVViewController;
        auto *navigation = new TKNavigationController(works);
        app.setRoot(navigation);
        auto *preview = new QORProPreviewController;
        preview->setPid("1001");
        preview->setIsOrder_or_pro_Page(true);
        preview->setIsVerify(2);
        navigation->pushViewController(preview, false);
        QVERIFY(app.waitFor([&] {
            return preview->tableFooterView() && preview->tableFooterView()->topThreeArray().size() == 3
                   && !preview->tableFooterView()->productionCountLabel()->text().isEmpty();
        }));
        LVWorkPreFooterView *bar = preview->footerView();
        QVERIFY(bar && bar->isShow());
        TableView *table = preview->tableView();
        // While the bar shows, the table's bottom inset equals the bar's height, so the end of the
        // content can scroll to sit above the bar.
        QCOMPARE(table->contentInset().bottom, qreal(LVWorkPreFooterView::barHeight));

        // The rows take their real heights as they come into view: scroll on until the end of the page holds still.
        QVERIFY(app.waitFor([&] {
            // Each poll jumps to the current maximum offset. That maximum grows as rows take their
            // real heights, so the loop ends only when a jump lands on a maximum that no longer
            // moves.
            table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
            app.processEvents();
            return table->contentOffset().y() == table->maximumContentOffset().y();
        }));
        QORPreviewProFooterView *footer = preview->tableFooterView();
        // The footer's bottom edge in the preview view's coordinates.
        const int footerBottom = footer->mapTo(preview->view(), QPoint(0, footer->height())).y();
        QCOMPARE(bar->geometry().top(), preview->view()->height() - LVWorkPreFooterView::barHeight);
        QVERIFY2(footerBottom <= bar->geometry().top(),
                 qPrintable(QString("the top works end at %1, the bar starts at %2").arg(footerBottom).arg(bar->y())));
        app.screenshot("workpreview_last_row_above_the_bar");

        // Scrolling on slides the bar away, and the end of the page comes down to the screen's edge.
        app.drag(table, QPoint(187, 400), QPoint(187, 300), 10, 16, 200);
        QVERIFY(!bar->isShow());
        QCOMPARE(table->contentInset().bottom, 0.0);
        QVERIFY(app.waitFor([&] { return !table->isMoving(); }));
        // With no inset, the page ends at the view's bottom once the scroll has stopped.
        QCOMPARE(footer->mapTo(preview->view(), QPoint(0, footer->height())).y(), preview->view()->height());
        // Pulled back, it shows again with its room.
        app.drag(table, QPoint(187, 300), QPoint(187, 360), 10, 16, 200);
        QVERIFY(bar->isShow());
        QCOMPARE(table->contentInset().bottom, qreal(LVWorkPreFooterView::barHeight));
    }

    // A work of many photos, read by keyboard alone: Tab from the top reaches 喜欢 below the fold and brings it wholly
    // into sight above the floating bar, though the photos on the way take their real heights only as they come into
    // view; Space favours the work. Once the wheel has taken it out of sight again, Space brings it back into sight
    // and sends nothing; the next Space withdraws the favour.
    void tabShowsTheFavourButtonBeforeSpacePressesIt_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("375 x 667") << QSize(375, 667);
        QTest::newRow("320 x 568") << QSize(320, 568);
        QTest::newRow("414 x 736") << QSize(414, 736);
    }
    void tabShowsTheFavourButtonBeforeSpacePressesIt()
    {
        QFETCH(QSize, screen);
        TestApp app(screen);
        // The preview is reached from the works list the way a person would reach it, so the focus
        // chain is the one a user gets.
        QORProPreviewController *preview = previewFromTheWorksList(app, QStringLiteral("西溪的秋天"));
        QVERIFY(preview);
        QCOMPARE(preview->pid(), QString("1001"));
        QVERIFY(app.waitFor([&] {
            QORPreviewProFooterView *footer = preview->tableFooterView();
            return footer && !footer->productionCountLabel()->text().isEmpty()
                   && !app.requestsTo("api/p/work/p/favor/list").isEmpty();
        }));
        QORPreviewProFooterView *footer = preview->tableFooterView();
        QPushButton *like = footer->praiseButton();
        QVERIFY(!outOfSight(preview, like).isEmpty());   // below the fold as the work opens

        int presses = 0;
        // Tab is pressed at most 60 times until the favour button holds focus. The cap stops a
        // focus chain that never reaches the button from looping forever, and the number of
        // presses goes into the failure message.
        while (QApplication::focusWidget() != like && presses < 60) {
            app.key(Qt::Key_Tab);
            ++presses;
        }
        QCOMPARE(QApplication::focusWidget(), like);
        const QString why = outOfSight(preview, like);
        // Reaching the button by Tab must also have scrolled it wholly into view, above the bar.
        QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("after %1 Tabs %2").arg(presses).arg(why)));
        app.screenshot(QStringLiteral("workpreview_favour_reached_by_tab_%1").arg(screen.width()));

        // The requests are cleared so the counts below see only those that the key presses cause.
        app.server().clearRequests();
        const QString before = footer->likeLabel()->text();
        app.key(Qt::Key_Space);
        // Space on the focused button sends exactly one favour request and turns the button to the
        // favoured colour.
        QVERIFY(app.waitFor([&] { return app.requestsTo("api/p/user/plaza/favor").size() == 1; }));
        QCOMPARE(footer->praiseButtonColor(), QORPreviewProFooterView::favouredColor);
        const QString favoured = footer->likeLabel()->text();
        QVERIFY(favoured != before);

        // The wheel takes the page back to its top; 喜欢 keeps the focus out of sight.
        TableView *table = preview->tableView();
        app.wheel(table, -40);
        QVERIFY(app.waitFor([&] { return !table->isMoving(); }));
        QCOMPARE(QApplication::focusWidget(), like);
        QVERIFY(!outOfSight(preview, like).isEmpty());
        // With the focused button out of sight, Space only scrolls it back into view: label and
        // colour stay favoured and no request is sent.
        app.key(Qt::Key_Space);
        QCOMPARE(footer->likeLabel()->text(), favoured);
        QCOMPARE(footer->praiseButtonColor(), QORPreviewProFooterView::favouredColor);
        QVERIFY2(outOfSight(preview, like).isEmpty(), qPrintable(outOfSight(preview, like)));
        // The next Space withdraws. It sends one cancel request, leaves the favour request count
        // at 1, and returns the label to its text before the first Space.
        app.key(Qt::Key_Space);
        QVERIFY(app.waitFor([&] { return app.requestsTo("api/p/user/plaza/cancel/favor").size() == 1; }));
        QCOMPARE(app.requestsTo("api/p/user/plaza/favor").size(), 1);
        QCOMPARE(footer->likeLabel()->text(), before);
    }

    void expandedGridIsReportedAndStaysReachableAfterAPushedScreen()
    {
        TestApp app;
        signIn();
        auto *list = new LVViewController;
        auto *navigation = new TKNavigationController(list);
        app.setRoot(navigation);
        auto *preview = new QORProPreviewController;
        preview->setPid("1001");
        preview->setIsOrder_or_pro_Page(true);
        preview->setIsVerify(2);
        navigation->pushViewController(preview, false);
        QVERIFY(app.waitFor([&] { return preview->tableFooterView() && !preview->tableFooterView()->productionCountLabel()->text().isEmpty(); }));
        QORPreviewProFooterView *footer = preview->tableFooterView();
        TableView *table = preview->tableView();
        const int footerBefore = footer->height();
        CollectionView *grid = footer->collectionView();
        // The test waits until the collapsed row shows all footer->count() cells, so the last of
        // them, "all", exists for the tap.
        QVERIFY(app.waitFor([&] { return grid->visibleCells().size() == footer->count(); }));
        // Make the grid visible, then tap "all".
        table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
        app.processEvents();
        QVERIFY(app.tap(grid->cellForItemAtIndexPath(IndexPath(0, footer->count() - 1))));
        QVERIFY(footer->isCollectioViewSpread());
        // 156 favours at 7 to a row: 23 rows.
        const qreal h = QORPreviewProFooterView::spreadHeight(156, 7, 71.0 / 6.0);
        // The footer grows by the spread height rounded up, less the 32 of the collapsed row, the
        // same rule as in the standalone footer test.
        QCOMPARE(footer->height(), footerBefore + qCeil(h) - 32);
        // The table's content ends at the footer's new bottom, within one point, and the size that
        // the controller keeps agrees with the table's.
        QVERIFY(qAbs(table->contentSize().height() - (footer->y() + footer->height())) < 1);
        QCOMPARE(preview->tableViewContentSize(), table->contentSize());
        // Spreading the grid sends a statistics request of type "22107" whose external_data holds
        // the work id as text.
        QVERIFY(app.waitFor([&] {
            for (const auto &r : app.requestsTo(kOperatePath))
                if (r.json.toObject().value("type").toString() == "22107"
                    && r.json.toObject().value("external_data").toObject() == QJsonObject{{"wid", "1001"}})
                    return true;
            return false;
        }));

        // After another screen is pushed and popped, the table's content must be no shorter than
        // the size the controller keeps, so the spread grid can still be scrolled to.
        auto *pushed = new LVViewController;
        navigation->pushViewController(pushed, false);
        app.processEvents();
        navigation->popViewController(false);
        app.processEvents();
        QVERIFY(table->contentSize().height() >= preview->tableViewContentSize().height());
    }
};

QTEST_MAIN(TestPreviewFooters)
#include "tst_previewfooters.moc"
