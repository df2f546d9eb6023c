// The photos of an order: a card of one list with its count and first thumbnails, the grid of the whole list and the
// full-screen browser.
#include "frame/LVUserSession.h"
#include "frame/TKNavigationController.h"
#include "orders/LVPhotoBrowseCollectionViewController.h"
#include "orders/LVSelectPhotoCollectionViewCell.h"
#include "orders/LVSelectPhotoCollectionViewController.h"
#include "orders/LVSelectPhotoViewController.h"
#include "platform/collectionview.h"
#include "platform/hud.h"
#include "platform/imageview.h"
#include "testapp.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>

namespace {

// Token stored by signIn for user 10001; each test signs in before showing a card, and cleanup
// signs out again.
const char *kToken = "3f6c1d8e2a9b4c7d8e0f1a2b3c4d5e01";
// The list path of each card kind, indexed by kind: 0 for originals, 1 for the selection and 2 for
// retouched photos; kind 3 has no path here.
const QStringList kPaths{"api/p/user/order/original/list", "api/p/user/order/original/selected/list",
                         "api/p/user/order/decorated/list"};

void signIn()
{
    LVUserSession::addUserWithInformation({{"token", kToken}, {"id", 10001}});
}

// Builds count photo entries whose URLs point at the test server, numbered with two digits; entry
// 5, for example, has original-05.jpg and the file name IMG_4105.JPG.
QJsonArray photos(TestApp &app, int count)
{
    const QString host = app.server().baseUrl().toString();
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"url", host + QStringLiteral("demo/orders/2009/original-%1.jpg").arg(i, 2, 10, QLatin1Char('0'))},
                                {"file_name", QStringLiteral("IMG_%1.JPG").arg(4100 + i)}});
    return list;
}

// The card is held through a QPointer, so it reads as null if the card is destroyed while a test
// still holds the Host.
struct Host
{
    TKNavigationController *navigation = nullptr;
    ViewController *page = nullptr;
    QPointer<LVSelectPhotoViewController> card;
};

// A screen holding one card as the order details hold it: a child screen whose view spans the width.
Host showCard(TestApp &app, qint64 kind, qint64 orderID = 2009)
{
    Host h;
    h.page = new ViewController;
    h.page->setTitle("订单详情");
    h.navigation = new TKNavigationController(h.page);
    // Events are processed after the root is set and before the page view's width is read below.
    app.setRoot(h.navigation);
    app.processEvents();
    auto *card = new LVSelectPhotoViewController;
    // status picks the list the card loads, matching the index into kPaths, and orderID is sent as
    // the request's id.
    card->status = kind;
    card->orderID = orderID;
    h.page->addChildViewController(card);
    QWidget *v = card->view();
    v->setParent(h.page->view());
    // The card spans the page's width and takes the height that LVSelectPhotoViewController gives
    // for that width.
    v->setGeometry(0, 0, h.page->view()->width(), LVSelectPhotoViewController::heightForWidth(h.page->view()->width()));
    v->show();
    h.card = card;
    return h;
}

// Adds up the requests made to all three list paths, so a result of 0 proves that no list was
// fetched.
int requestsToLists(TestApp &app)
{
    int n = 0;
    for (const QString &path : kPaths)
        n += int(app.requestsTo(path).size());
    return n;
}

} // namespace

class TestOrderPhotos : public QObject
{
    Q_OBJECT

private slots:
    // HUD state is cleared before each test so that a toast from an earlier test cannot match, and
    // the session is cleared after each test.
    void init() { HUD::clear(); }
    void cleanup() { LVUserSession::cleanUserInformation(); }

    // Each row gives a card kind and the title that kind shows.
    void emptyLists_data()
    {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("originals show 无 three times") << qint64(0) << "原片";
        QTest::newRow("selection hides the strip") << qint64(1) << "选片";
        QTest::newRow("retouched hides the strip") << qint64(2) << "精修片";
    }
    void emptyLists()
    {
        QFETCH(qint64, kind);
        QFETCH(QString, title);
        TestApp app;
        signIn();
        app.server().queueReply(kPaths[kind], StandinReply::success(QJsonArray{}));
        Host h = showCard(app, kind);
        QCOMPARE(h.card->titleLabel()->text(), title);
        QVERIFY(app.waitFor([&] { return h.card->imageCountLabel()->text() == QStringLiteral("0张"); }));
        // The order id must arrive in the request body as a JSON number, 2009, and not as text.
        QCOMPARE(app.requestsTo(kPaths[kind]).first().json.toObject().value("id").toInteger(), qint64(2009));
        QVERIFY(app.requestsTo(kPaths[kind]).first().json.toObject().value("id").isDouble());
        const QList<ImageView *> thumbs{h.card->leftImageView(), h.card->middleImageView(), h.card->rightImageView()};
        for (ImageView *thumb : thumbs) {
            const auto labels = thumb->findChildren<QLabel *>();
            // Only the originals card shows "无" in each of its three thumbnails, one label
            // covering the whole thumbnail; the other kinds show no label and hide the bottom
            // strip.
            if (kind == 0) {
                QCOMPARE(labels.size(), 1);
                QCOMPARE(labels.first()->text(), QStringLiteral("无"));
                QCOMPARE(labels.first()->geometry(), thumb->rect());
            } else {
                QVERIFY(labels.isEmpty());
            }
        }
        QCOMPARE(h.card->bottomView()->isHidden(), kind != 0);
        // With nothing to show, a touch opens nothing.
        QVERIFY(app.tap(h.card->titleLabel()));
        app.processEvents();
        QCOMPARE(h.navigation->viewControllers().size(), 1);
    }

    // With two photos, the left and middle thumbnails get images, and the right one stays blank
    // without a "无" label.
    void twoPhotosFillLeftAndMiddle()
    {
        TestApp app;
        signIn();
        app.server().queueReply(kPaths[0], StandinReply::success(photos(app, 2)));
        Host h = showCard(app, 0);
        QVERIFY(app.waitFor([&] { return h.card->middleImageView()->hasImage() && h.card->leftImageView()->hasImage(); }));
        QCOMPARE(h.card->imageCountLabel()->text(), QStringLiteral("2张"));
        QVERIFY(!h.card->rightImageView()->hasImage());
        QVERIFY(h.card->rightImageView()->findChildren<QLabel *>().isEmpty());
        QVERIFY(!h.card->bottomView()->isHidden());
        // The thumbnails are the image host's small rendition.
        QVERIFY(!app.requestsTo("demo/orders/2009/original-01.jpg-iosOrderPhotoThumb").isEmpty());
    }

    // Kind 3 has no list: after 200 ms the card still shows the title "照片", no list request has
    // been made, and a tap opens nothing.
    void cardOfNoListFetchesNothing()
    {
        TestApp app;
        signIn();
        Host h = showCard(app, 3);
        app.advance(200);
        app.processEvents();
        QCOMPARE(h.card->titleLabel()->text(), QStringLiteral("照片"));
        QCOMPARE(requestsToLists(app), 0);
        QVERIFY(app.tap(h.card->titleLabel()));
        QCOMPARE(h.navigation->viewControllers().size(), 1);
    }

    // A refusal shows the server's message as a toast, and a connection dropped before any byte
    // arrives shows "网络不给力". A bare array instead of an envelope shows no toast, which the empty
    // string marks.
    void refusedOrFailedListShowsAToast_data()
    {
        QTest::addColumn<StandinReply>("reply");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << StandinReply::failure("订单不存在") << "订单不存在";
        QTest::newRow("network") << StandinReply::dropped(StandinReply::DropPoint::BeforeAnyByte) << "网络不给力";
        QTest::newRow("not an envelope") << StandinReply::json(QJsonArray{1, 2}) << "";
    }
    void refusedOrFailedListShowsAToast()
    {
        QFETCH(StandinReply, reply);
        QFETCH(QString, toast);
        TestApp app;
        signIn();
        app.server().queueReply(kPaths[0], reply);
        Host h = showCard(app, 0);
        // The toast check only starts once the request has been made; a network failure may take
        // up to 15 seconds to be reported.
        QVERIFY(app.waitFor([&] { return !app.requestsTo(kPaths[0]).isEmpty(); }));
        if (!toast.isEmpty())
            QVERIFY(app.waitFor([&] { return app.toast() == toast; }, 15000));
        else
            app.advance(300);
        // After a failure the count stays empty rather than "0张", no photo is kept, and a tap
        // opens nothing.
        QCOMPARE(h.card->imageCountLabel()->text(), QString());
        QVERIFY(h.card->modelArray().isEmpty());
        QVERIFY(app.tap(h.card->titleLabel()));
        QCOMPARE(h.navigation->viewControllers().size(), 1);
    }

    // Two list replies are queued because the card and the grid each fetch the list, which the
    // check of two requests below confirms.
    void gridAndBrowser()
    {
        TestApp app;
        signIn();
        app.server().queueReply(kPaths[2], StandinReply::success(photos(app, 12)));
        app.server().queueReply(kPaths[2], StandinReply::success(photos(app, 12)));
        Host h = showCard(app, 2);
        QVERIFY(app.waitFor([&] { return h.card->imageCountLabel()->text() == QStringLiteral("12张"); }));
        QVERIFY(app.tap(h.card->bottomView()));
        QVERIFY(app.waitFor([&] { return h.navigation->viewControllers().size() == 2; }));
        auto *grid = qobject_cast<LVSelectPhotoCollectionViewController *>(h.navigation->topViewController());
        QVERIFY(grid);
        QCOMPARE(grid->title(), QStringLiteral("精修片"));
        QCOMPARE(grid->selectPhotoType, quint64(2));
        QCOMPARE(grid->orderID, qint64(2009));
        CollectionView *cv = grid->collectionView();
        QVERIFY(app.waitFor([&] { return cv->numberOfItemsInSection(0) == 12; }));
        QCOMPARE(app.requestsTo(kPaths[2]).size(), 2);
        // Four to a row.
        auto *layout = qobject_cast<CollectionViewFlowLayout *>(cv->collectionViewLayout());
        // Four items fit in the window's width less 10, so a 410-wide window gives items 100 wide.
        QCOMPARE(layout->itemSize().width(), (app.window()->width() - 10) / 4.0);
        QVERIFY(app.waitFor([&] {
            for (int k = 0; k < 12; ++k) {
                auto *c = qobject_cast<LVSelectPhotoCollectionViewCell *>(cv->cellForItemAtIndexPath(IndexPath::forItem(k, 0)));
                if (!c || !c->photoImageView()->hasImage()) return false;
            }
            return true;
        }));
        // The fifth cell starts a new row directly below the first, which confirms four per row.
        const QRect first = cv->cellForItemAtIndexPath(IndexPath::forItem(0, 0))->geometry();
        const QRect fifth = cv->cellForItemAtIndexPath(IndexPath::forItem(4, 0))->geometry();
        QVERIFY(fifth.y() > first.y());
        QCOMPARE(fifth.x(), first.x());
        app.screenshot("orderphotos-grid");

        // The cell's accessible name is the photo's file name; item 4 is the fifth entry,
        // IMG_4105.JPG.
        QCOMPARE(cv->cellForItemAtIndexPath(IndexPath::forItem(4, 0))->accessibleName(), QStringLiteral("IMG_4105.JPG"));
        QVERIFY(app.tap(cv->cellForItemAtIndexPath(IndexPath::forItem(4, 0))));
        app.processEvents();
        // The browser is presented on top of the application, not pushed onto the grid's
        // navigation stack.
        auto *browser = qobject_cast<LVPhotoBrowseCollectionViewController *>(app.topViewController());
        QVERIFY(browser);
        QCOMPARE(browser->modalTransitionStyle(), ViewController::TransitionStyle::CrossDissolve);
        QVERIFY(browser->prefersStatusBarHidden());
        QCOMPARE(browser->modelArray.size(), 12);
        // The counter is one-based: item 4 of 12 reads "5/12".
        QCOMPARE(browser->totalLabel()->text(), QStringLiteral("5/12"));
        QCOMPARE(browser->nameLabel()->text(), QStringLiteral("IMG_4105.JPG"));
        // The pages are each as wide as the window, so opening on item 4 sets the horizontal
        // offset to four window widths.
        QCOMPARE(browser->collectionView()->contentOffset().x(), 4.0 * app.window()->width());
        QVERIFY(browser->collectionView()->isPagingEnabled());
        QVERIFY(app.waitFor([&] {
            auto *cell = browser->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(4, 0));
            auto *photo = cell ? cell->contentView()->findChild<ImageView *>() : nullptr;
            return photo && photo->hasImage();
        }));
        app.screenshot("orderphotos-browser");
        // Any touch closes it.
        QCOMPARE(browser->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(4, 0))->accessibleName(),
                 QStringLiteral("关闭照片"));
        // After the tap, 400 ms pass for the closing transition before the grid is on top again.
        QVERIFY(app.tap(browser->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(4, 0))));
        app.advance(400);
        QVERIFY(app.waitFor([&] { return app.topViewController() == grid; }));
    }

    // Five photos, each answered at once or after 700 ms, give ten rows.
    void browserShowsEveryPhotoWhole_data()
    {
        QTest::addColumn<int>("photo");
        QTest::addColumn<int>("delayMs");
        for (int photo = 1; photo <= 5; ++photo) {
            QTest::addRow("photo %d answered at once", photo) << photo << 0;
            QTest::addRow("photo %d answered late", photo) << photo << 700;
        }
    }
    // Each page fits its photo into the whole page, on its first showing and after a swipe, whether the picture comes
    // before the page shows or after.
    void browserShowsEveryPhotoWhole()
    {
        QFETCH(int, photo);
        QFETCH(int, delayMs);
        TestApp app;
        app.useRealTime();
        signIn();
        const QJsonArray list = photos(app, 5);
        // Landscape and portrait photos in turn, so that some fill the page's width and others its height.
        for (int i = 1; i <= 5; ++i) {
            // Odd entries are landscape, 1200×800, and even entries portrait, 800×1200.
            QImage picture(i % 2 ? QSize(1200, 800) : QSize(800, 1200), QImage::Format_RGB32);
            picture.fill(QColor(40 * i, 90, 160));
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "JPEG");
            StandinReply reply = StandinReply::raw(bytes, "image/jpeg");
            reply.delayMs = delayMs;
            // Queues each preview at the URL's path without its leading slash and with
            // "-iosOrderPhotoPreview" appended. Three replies per photo let up to three fetches of
            // the same preview each find a reply.
            const QString path = QUrl(list[i - 1].toObject().value("url").toString()).path().mid(1);
            for (int n = 0; n < 3; ++n)
                app.server().queueReply(path + "-iosOrderPhotoPreview", reply);
        }
        app.server().queueReply(kPaths[2], StandinReply::success(list));
        app.server().queueReply(kPaths[2], StandinReply::success(list));
        // Order 2011 is used here, so the list request differs from those of the other tests.
        Host h = showCard(app, 2, 2011);
        QVERIFY(app.waitFor([&] { return h.card->imageCountLabel()->text() == QStringLiteral("5张"); }));
        QVERIFY(app.tap(h.card->bottomView()));
        QVERIFY(app.waitFor([&] { return h.navigation->viewControllers().size() == 2; }));
        auto *grid = qobject_cast<LVSelectPhotoCollectionViewController *>(h.navigation->topViewController());
        QVERIFY(grid);
        const IndexPath chosen = IndexPath::forItem(photo - 1, 0);
        QVERIFY(app.waitFor([&] { return grid->collectionView()->cellForItemAtIndexPath(chosen); }));
        // The tap waits until the screen has stopped changing so that it lands on the settled
        // grid.
        QVERIFY(app.waitFor([] { return !ScreenChanges::isChanging(); }));
        QVERIFY(app.tap(grid->collectionView()->cellForItemAtIndexPath(chosen)));
        auto *browser = qobject_cast<LVPhotoBrowseCollectionViewController *>(app.topViewController());
        QVERIFY(browser);
        CollectionView *pages = browser->collectionView();

        // Where page k shows its photo, once the picture is there: empty until then.
        auto shownWhole = [&](int k, QString *why) {
            CollectionViewCell *cell = pages->cellForItemAtIndexPath(IndexPath::forItem(k, 0));
            auto *view = cell ? cell->contentView()->findChild<ImageView *>(QStringLiteral("browsePhoto")) : nullptr;
            if (!view || !view->hasImage()) {
                *why = QStringLiteral("page %1 shows no photo yet").arg(k + 1);
                return false;
            }
            const QRectF page(QPointF(0, 0), QSizeF(pages->size()));
            const QRectF shown = view->imageRect().translated(view->mapTo(cell, QPoint(0, 0)));
            const bool fills =
                std::abs(shown.width() - page.width()) < 1 || std::abs(shown.height() - page.height()) < 1;
            const QPointF off = shown.center() - page.center();
            const bool centred = std::abs(off.x()) < 1 && std::abs(off.y()) < 1;
            // Decoded for the page, not for a smaller view that it is stretched from.
            const bool sharp = view->image().deviceIndependentSize().width() >= shown.width() - 1;
            *why = QStringLiteral("page %1: view %2x%3 at %4,%5, photo shown %6x%7 at %8,%9, decoded %10 wide")
                       .arg(k + 1).arg(view->width()).arg(view->height()).arg(view->x()).arg(view->y())
                       .arg(shown.width()).arg(shown.height()).arg(shown.x()).arg(shown.y())
                       .arg(view->image().deviceIndependentSize().width());
            return fills && centred && sharp;
        };
        QString why;
        QVERIFY2(app.waitFor([&] { return shownWhole(photo - 1, &why); }, 8000), qPrintable(why));
        QCOMPARE(browser->totalLabel()->text(), QStringLiteral("%1/5").arg(photo));
        // It stays so.
        app.waitFor([] { return false; }, 300);
        QVERIFY2(shownWhole(photo - 1, &why), qPrintable(why));
        app.screenshot(QStringLiteral("orderphotos-browser-%1-%2").arg(photo).arg(delayMs ? "late" : "at-once"));

        // A swipe (a wheel notch turns a page) to a neighbour and back.
        auto restsOn = [&](int k) {
            // A page counts as reached when the offset is within half a pixel of k page widths and
            // the view has stopped moving.
            return std::abs(pages->contentOffset().x() - k * pages->width()) < 0.5 && !pages->isMoving();
        };
        // For photos 1 to 4, other is the index of the next page; for photo 5 it is index 3, the
        // previous page. The wheel moves forward when other lies beyond the current index and back
        // otherwise.
        const int other = photo < 5 ? photo : photo - 2;
        app.wheel(pages, other > photo - 1 ? 1 : -1);
        QVERIFY(app.waitFor([&] { return restsOn(other); }));
        QVERIFY2(app.waitFor([&] { return shownWhole(other, &why); }, 8000), qPrintable(why));
        app.wheel(pages, other > photo - 1 ? -1 : 1);
        QVERIFY(app.waitFor([&] { return restsOn(photo - 1); }));
        QVERIFY2(app.waitFor([&] { return shownWhole(photo - 1, &why); }, 8000), qPrintable(why));
    }

    // The photo's URL names a file that has no queued reply, so its preview cannot load.
    void browserPageOfAPhotoThatDoesNotLoad()
    {
        TestApp app;
        signIn();
        const QJsonArray list{QJsonObject{{"url", app.server().baseUrl().toString() + "nothing-here.jpg"}, {"file_name", "坏图.jpg"}}};
        app.server().queueReply(kPaths[0], StandinReply::success(list));
        app.server().queueReply(kPaths[0], StandinReply::success(list));
        Host h = showCard(app, 0);
        QVERIFY(app.waitFor([&] { return h.card->imageCountLabel()->text() == QStringLiteral("1张"); }));
        QVERIFY(app.tap(h.card->bottomView()));
        QVERIFY(app.waitFor([&] { return h.navigation->viewControllers().size() == 2; }));
        auto *grid = qobject_cast<LVSelectPhotoCollectionViewController *>(h.navigation->topViewController());
        QVERIFY(app.waitFor([&] { return grid->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, 0)); }));
        QVERIFY(app.tap(grid->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, 0))));
        auto *browser = qobject_cast<LVPhotoBrowseCollectionViewController *>(app.topViewController());
        QVERIFY(browser);
        QCOMPARE(browser->totalLabel()->text(), QStringLiteral("1/1"));
        // The failed page must paint its image view with
        // LVPhotoBrowseCollectionViewController::failedBackground, allowing up to 20 seconds for
        // the load to fail.
        QVERIFY(app.waitFor([&] {
            auto *cell = browser->collectionView()->cellForItemAtIndexPath(IndexPath::forItem(0, 0));
            auto *photo = cell ? cell->contentView()->findChild<ImageView *>() : nullptr;
            return photo && photo->autoFillBackground()
                   && photo->palette().color(QPalette::Window) == LVPhotoBrowseCollectionViewController::failedBackground;
        }, 20000));
    }
};

// Runs the tests with a widget application, which the cards, grid and browser need.
QTEST_MAIN(TestOrderPhotos)
#include "tst_orderphotos.moc"
