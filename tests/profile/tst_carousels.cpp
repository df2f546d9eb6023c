// The two carousels: the cover strip's endless index arithmetic and timer, and the banner's three recycled views,
// page dots, intervals, cross-fade and per-slot downloads.

#include "manualanimations.h"
#include "platform/imageloader.h"
#include "platform/imageview.h"
#include "platform/pagecontrol.h"
#include "profile/RQNewsView.h"
#include "profile/TKInfiniteScrollView.h"
#include "testapp.h"

#include <QBuffer>
#include <QPointer>
#include <QTest>
#include <QUuid>
#include <cmath>

namespace {

// Builds count covers whose second field is an address on the test server, one file per index
// (c0.jpg, c1.jpg, …). The first field is left empty.
QList<RQNews> covers(TestApp &app, int count)
{
    QList<RQNews> items;
    for (int i = 0; i < count; ++i)
        items.append(RQNews{QString(), app.server().baseUrl().toString() + QStringLiteral("demo/covers/c%1.jpg").arg(i)});
    return items;
}

// A 40×20 image of one colour. It gives banner pages and an error image whose pixel at (0, 0)
// names the page on show.
QImage solid(const QColor &color)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Encodes the image as PNG bytes so the test server can serve it as a held download.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestCarousels : public QObject
{
    Q_OBJECT

private slots:
    // Three covers sit in a strip of 15000 items, 3 × 5000, and start at item 7500, 3 × 2500. That
    // puts cover 0 in view with thousands of pages on either side.
    void threeCoversLoopThroughTheMiddleOfTheStrip()
    {
        TestApp app;
        QWidget host(app.window());
        QPointer<RQNewsView> news = RQNewsView::newsViewWithAspectRatio(115.0 / 187.0, &host);
        QList<qint64> reported;
        // Records every cover index the view reports as it moves, in order.
        news->setScrollToIndex([&](qint64 index) { reported.append(index); });
        news->setNewses(covers(app, 3));
        host.show();
        QCOMPARE(news->numberOfItems(), qint64(15000));
        QCOMPARE(news->firstVisibleItem(), qint64(7500));

        QList<qint64> items;
        // Four timer ticks, reading the item in view after each one.
        for (int i = 0; i < 4; ++i) {
            app.advance(RQNewsView::intervalMs);
            items.append(news->firstVisibleItem());
        }
        // 0 → 1 → 2 → 0, and the next move starts again from the middle.
        QCOMPARE(items, (QList<qint64>{7501, 7502, 7503, 7501}));
        // The reported indices are cover indices (1, 2, 0, 1), not strip items.
        QCOMPARE(reported.first(), qint64(1));
        QCOMPARE(reported.at(1), qint64(2));
        QCOMPARE(reported.at(2), qint64(0));
        QCOMPARE(reported.last(), qint64(1));
        // The dots follow the last move, to cover 1.
        QCOMPARE(news->pageControl()->currentPage(), 1);

        // The timer goes with its view.
        delete news;
        // After the view is deleted, three more intervals pass with no crash. The QPointer stays
        // null, so nothing brought the view back.
        app.advance(3 * RQNewsView::intervalMs);
        QVERIFY(!news);
    }

    // One cover: a strip starting at 2500 (1 × 2500) that never moves on the timer. An empty list
    // then leaves the old state in place.
    void oneCoverNeverMovesAndAnEmptyListChangesNothing()
    {
        TestApp app;
        QWidget host(app.window());
        RQNewsView *news = RQNewsView::newsView(&host);
        QCOMPARE(news->ratio(), RQNewsView::defaultRatio);
        news->setNewses(covers(app, 1));
        host.show();
        app.advance(3 * RQNewsView::intervalMs);
        // Three intervals later the single cover still stands at item 2500.
        QCOMPARE(news->firstVisibleItem(), qint64(2500));

        // An empty list is ignored: the old cover, position and running timer all stay.
        news->setNewses({});
        QCOMPARE(news->newses().size(), qsizetype(1));
        QCOMPARE(news->firstVisibleItem(), qint64(2500));
        QVERIFY(news->isTimerRunning());
    }

    // However many covers there are, the image in view fills the carousel, also after the timer and a drag.
    void anyNumberOfCoversShowsTheImageInView_data()
    {
        // Counts from a few covers up to thousands. The strip start grows as count × 2500, e.g.
        // 5,000,000 for 2000.
        QTest::addColumn<int>("count");
        QTest::newRow("three") << 3;
        QTest::newRow("twenty") << 20;
        QTest::newRow("two thousand") << 2000;
    }

    void anyNumberOfCoversShowsTheImageInView()
    {
        QFETCH(int, count);
        TestApp app;
        RQNewsView *news = RQNewsView::newsViewWithAspectRatio(115.0 / 187.0, app.window());
        QList<qint64> reported;
        news->setScrollToIndex([&](qint64 index) { reported.append(index); });
        news->setNewses(covers(app, count));
        news->show();
        // The start is count × 2500: 7500 for three, 50000 for twenty.
        QCOMPARE(news->firstVisibleItem(), qint64(count) * 2500);

        // Collects each image cell that is shown and not fully covered, clipped to the carousel's
        // rectangle. A single rectangle equal to the carousel means exactly one cell fills it,
        // with no gap or second cell peeking in.
        const auto shown = [news] {
            QList<QRect> rects;
            for (ImageView *cell : news->collectionView()->findChildren<ImageView *>()) {
                if (cell->isVisible() && !cell->visibleRegion().isEmpty())
                    rects.append(QRect(cell->mapTo(news, QPoint(0, 0)), cell->size()).intersected(news->rect()));
            }
            return rects;
        };
        QCOMPARE(shown(), QList<QRect>{news->rect()});

        app.advance(RQNewsView::intervalMs);
        // One interval moves one item and reports cover 1.
        QCOMPARE(news->firstVisibleItem(), qint64(count) * 2500 + 1);
        QCOMPARE(reported.last(), qint64(1));
        QCOMPARE(shown(), QList<QRect>{news->rect()});

        const QPoint middle = news->mapTo(app.window(), news->rect().center());
        // A leftward drag of a third of the width, then 1000 ms to settle. The item in view and
        // the reported cover both move on by one more.
        app.drag(middle, middle + QPoint(-news->width() / 3, 0));
        app.advance(1000);
        QCOMPARE(news->firstVisibleItem(), qint64(count) * 2500 + 2);
        QCOMPARE(reported.last(), qint64(2));
        QCOMPARE(shown(), QList<QRect>{news->rect()});
        // Waits until the first cell in view has a loaded image, not a null one, before the
        // screenshot.
        QVERIFY(app.waitFor([&] {
            for (ImageView *cell : news->collectionView()->findChildren<ImageView *>())
                if (cell->isVisible() && !cell->visibleRegion().isEmpty())
                    return !cell->image().isNull();
            return false;
        }));
        app.screenshot(QStringLiteral("cover_carousel_%1_covers").arg(count));
    }

    // A drag that comes back to where it started and rests there leaves the carousel turning.
    void aDragLetGoOnItsPageKeepsTheCarouselTurning()
    {
        TestApp app;
        RQNewsView *news = RQNewsView::newsViewWithAspectRatio(115.0 / 187.0, app.window());
        news->setNewses(covers(app, 3));
        news->show();
        const QPoint middle = news->mapTo(app.window(), news->rect().center());
        // Press, move left and back to the start in 16 ms steps, then rest 500 ms so the release
        // carries no speed.
        app.press(middle);
        for (const int dx : {-20, -60, -20, 0}) {
            app.advance(16);
            app.moveTo(middle + QPoint(dx, 0));
        }
        app.advance(500);
        // The finger lets go where the strip stands exactly on the page it started from.
        const qreal off = news->collectionView()->contentOffset().x() - 7500.0 * news->width();
        // The timer is stopped while the finger holds the strip.
        QVERIFY(!news->isTimerRunning());
        app.release(middle + QPoint(int(std::lround(off)), 0));
        QCOMPARE(news->firstVisibleItem(), qint64(7500));
        // The release restarts the timer, and the next interval turns the page as usual.
        QVERIFY(news->isTimerRunning());
        app.advance(RQNewsView::intervalMs);
        QCOMPARE(news->firstVisibleItem(), qint64(7501));
    }

    void coverAddresses_data()
    {
        // Inputs to imageUrlFor and the address each should give. Strings of two characters stay
        // bare; longer strings and a map's "url" get the cover-style suffix. A map without "url"
        // and a number both give an empty string.
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("two characters stay as they are") << QVariant(QStringLiteral("ab")) << "ab";
        QTest::newRow("three characters get the cover style") << QVariant(QStringLiteral("abc")) << "abc-iosPgDetailCover";
        QTest::newRow("a dictionary gives its url")
            << QVariant(QVariantMap{{QStringLiteral("id"), QStringLiteral("k")}, {QStringLiteral("url"), QStringLiteral("http://x/c.jpg")}})
            << "http://x/c.jpg-iosPgDetailCover";
        QTest::newRow("a dictionary without url") << QVariant(QVariantMap{{QStringLiteral("id"), 1}}) << "";
        QTest::newRow("a number") << QVariant(12345) << "";
    }

    void coverAddresses()
    {
        QFETCH(QVariant, given);
        QFETCH(QString, loaded);
        // Only the second field of the cover is given; the first stays empty.
        QCOMPARE(RQNewsView::imageUrlFor(RQNews{QString(), given}), loaded);
    }

    void bannerWithoutImagesShowsTheErrorImageAndStands()
    {
        TestApp app;
        TKInfiniteScrollView banner(QRect(0, 0, 375, 150), app.window());
        // An empty address list with null placeholder and error images.
        banner.imageURLArray({}, QImage(), QImage(), 3.0);
        // The banner still shows one page: the built-in "error" image from loadDefaultImage.
        QCOMPARE(banner.images().size(), qsizetype(1));
        QCOMPARE(banner.images().first(), TKInfiniteScrollView::loadDefaultImage().value(QStringLiteral("error")));
        QVERIFY(!banner.isTimerRunning());
        // With that one page the banner neither turns by itself nor scrolls by hand.
        QVERIFY(!banner.scrollView()->isScrollEnabled());
    }

    void bannerWithOneImageHasNoTimerAndNoDots()
    {
        TestApp app;
        TKInfiniteScrollView banner(QRect(0, 0, 375, 150), app.window());
        banner.show();
        // One address, so there is one page and nothing to turn to.
        banner.imageURLArray({app.server().baseUrl().toString() + QStringLiteral("demo/banners/b1.jpg")}, QImage(),
                             QImage(), 3.0);
        QVERIFY(!banner.isTimerRunning());
        QVERIFY(!banner.scrollView()->isScrollEnabled());
        // No dots for a single page.
        QVERIFY(!banner.pageControl()->isVisible());
    }

    void dotsStandByTheirAlignment_data()
    {
        QTest::addColumn<int>("pages");
        // Alignment 0 puts the dots at the right, 1 at the left and 2 in the middle; the row names
        // say which. The dots' centre always sits 12 points above the bottom of the 150-point
        // banner. At the right or left it stands 32 points in for 4 pages and 48 points in for 5,
        // 16 more per page.
        QTest::addColumn<unsigned>("alignment");
        QTest::addColumn<QPointF>("centre");
        QTest::newRow("4 pages right") << 4 << 0u << QPointF(375 - 32, 150 - 12);
        QTest::newRow("5 pages right") << 5 << 0u << QPointF(375 - 48, 150 - 12);
        QTest::newRow("4 pages left") << 4 << 1u << QPointF(32, 150 - 12);
        QTest::newRow("5 pages centre") << 5 << 2u << QPointF(187.5, 150 - 12);
    }

    void dotsStandByTheirAlignment()
    {
        QFETCH(int, pages);
        QFETCH(unsigned, alignment);
        QFETCH(QPointF, centre);
        TestApp app;
        TKInfiniteScrollView banner(QRect(0, 0, 375, 150), app.window());
        banner.setPageControllAlignment(alignment);
        banner.imageArray(QList<QImage>(pages, solid(Qt::red)), 2.0);
        const QRectF dots = banner.pageControl()->geometry();
        // Compares the dots' centre shifted by half a point, allowing one point of error on each
        // axis. On failure the message prints the measured centre.
        QVERIFY2(qAbs(dots.center().x() + 0.5 - centre.x()) <= 1 && qAbs(dots.center().y() + 0.5 - centre.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(dots.center().x()).arg(dots.center().y())));
    }

    void slidingMovesOnePageAndRecentres()
    {
        TestApp app;
        TKInfiniteScrollView banner(QRect(0, 0, 375, 150), app.window());
        banner.show();
        // Three pages with a 2.0-second interval. The banner recycles three views: left, middle
        // and right.
        banner.imageArray({solid(Qt::red), solid(Qt::green), solid(Qt::blue)}, 2.0);
        // Before any turn the left view holds the last image (2) and the middle view the first
        // (0).
        QCOMPARE(banner.imageIndexAt(0), 2);
        QCOMPARE(banner.imageIndexAt(1), 0);
        // One interval later page 1 is current. The strip is back at offset 375, one banner width,
        // with its middle view now showing green.
        app.advance(2000);
        QCOMPARE(banner.currentImageTag(), qint64(1));
        QCOMPARE(banner.pageControl()->currentPage(), 1);
        QCOMPARE(banner.scrollView()->contentOffset(), QPointF(375, 0));
        QCOMPARE(banner.imageIndexAt(1), 1);
        QCOMPARE(banner.imageViewAt(1)->image().pixelColor(0, 0), QColor(Qt::green));
        // Two more intervals: 1 → 2 → 0, wrapping round to the first page.
        app.advance(4000);
        QCOMPARE(banner.currentImageTag(), qint64(0));
    }

    void crossFadeChangesAtTheIntervalAndFadesForHalfOfIt()
    {
        TestApp app;
        TKInfiniteScrollView banner(QRect(0, 0, 375, 150), app.window());
        banner.show();
        // Type 1 turns pages by cross-fade instead of sliding.
        banner.setAnimatedType(1);
        banner.imageArray({solid(Qt::red), solid(Qt::green), solid(Qt::blue)}, 2.5);
        // The fade lasts half the interval: 2.5 s gives 1250 ms.
        QCOMPARE(banner.fadeDurationMs(), 1250);
        // At 2499 ms the page has not changed; the next millisecond changes it.
        app.advance(2499);
        QCOMPARE(banner.currentImageTag(), qint64(0));
        {
            // From here on animations advance only through step, so the fade overlay can be
            // checked part-way.
            ManualAnimations animations;
            app.advance(1);
            QCOMPARE(banner.currentImageTag(), qint64(1));
            QCOMPARE(banner.imageViewAt(1)->image().pixelColor(0, 0), QColor(Qt::green));
            // 1000 ms into the 1250 ms fade, the overlay view named "fadeOverlay" is still on the
            // middle view.
            animations.step(1000);
            QVERIFY(banner.imageViewAt(1)->findChild<ImageView *>(QStringLiteral("fadeOverlay")));
            // At 1300 ms the fade has ended. Once pending events run, the overlay is gone.
            animations.step(300);
            app.processEvents();
            QVERIFY(!banner.imageViewAt(1)->findChild<ImageView *>(QStringLiteral("fadeOverlay")));
        }
        // The next interval, with ordinary animations again, turns to page 2.
        app.advance(2500);
        QCOMPARE(banner.currentImageTag(), qint64(2));
    }

    void aFailedDownloadFillsOnlyItsSlot()
    {
        TestApp app;
        TKInfiniteScrollView banner(QRect(0, 0, 375, 150), app.window());
        const QString base = app.server().baseUrl().toString();
        const QImage error = solid(Qt::magenta);
        // The middle address is not served by the test server, so only slot 1 should fail. The
        // magenta image is the error image handed in.
        banner.imageURLArray({base + QStringLiteral("demo/banners/a.jpg"), QStringLiteral("http://127.0.0.1:9/none.jpg"),
                              base + QStringLiteral("demo/banners/c.jpg")},
                             QImage(), error, 3.0);
        // Waits up to 15 s for slot 1 to hold the error image and slots 0 and 2 to hold downloads
        // wider than 100 pixels, which the 40-pixel error image is not.
        QVERIFY(app.waitFor([&] {
            const QList<QImage> filled = banner.webImageArray();
            return filled.at(1) == error && filled.at(0).width() > 100 && filled.at(2).width() > 100;
        }, 15000));
        // The failure keeps three pages rather than dropping the failed one.
        QCOMPARE(banner.images().size(), qsizetype(3));
    }

    // A banner that arrives during a swipe shows where the strip stands: the strip stays under the finger that holds
    // it, or glides on to the page a flick turned to, and the swipe turns the page.
    void aBannerArrivingDuringASwipeLeavesTheSwipeAlone_data()
    {
        // true: the finger still holds the strip when the downloads arrive. false: it has flicked
        // and let go, and the strip is still gliding.
        QTest::addColumn<bool>("held");
        QTest::newRow("while the finger holds the strip") << true;
        QTest::newRow("while the strip glides on after a flick") << false;
    }

    void aBannerArrivingDuringASwipeLeavesTheSwipeAlone()
    {
        QFETCH(bool, held);
        TestApp app;
        ManualAnimations animations;   // the glide moves with the manual clock, not at once
        TKInfiniteScrollView banner(QRect(0, 0, 375, 150), app.window());
        banner.show();
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        // Names no earlier run has used: none of them is in the banner cache yet, so each comes when it is let go.
        const QString run = QUuid::createUuid().toString(QUuid::Id128);
        QStringList urls;
        for (int i = 0; i < 3; ++i) {
            const QString path = QStringLiteral("demo/banners/arriving-%1-%2.png").arg(run).arg(i);
            StandinReply reply = StandinReply::raw(png(solid(colours.at(i))), "image/png");
            // Held replies stay unanswered until releaseHeldReplies, so the banner shows
            // placeholders until then.
            reply.held = true;
            app.server().queueReply(path, reply);
            urls.append(app.server().baseUrl().toString() + path);
        }
        banner.imageURLArray(urls, QImage(), QImage(), 3.0);
        const QImage placeHolder = TKInfiniteScrollView::loadDefaultImage().value(QStringLiteral("placeHolder"));
        // The right view, which shows the next page, holds the built-in placeholder while the
        // downloads are held.
        QCOMPARE(banner.imageViewAt(2)->image(), placeHolder);

        // Press at x 300 and move left to 220 in 16 ms steps. The strip then stands at 435, 60
        // points past the middle page.
        app.press(QPoint(300, 75));
        for (const int x : {280, 250, 220}) {
            app.advance(16);
            app.moveTo(QPoint(x, 75));
        }
        QCOMPARE(banner.scrollView()->contentOffset(), QPointF(375 + 60, 0));
        if (!held)
            app.release(QPoint(220, 75));   // a flick: the strip glides on to the next page
        // Answers the three downloads while the swipe is still going. The wait ends once no slot
        // holds the placeholder.
        app.server().releaseHeldReplies();
        QVERIFY(app.waitFor([&] { return !banner.webImageArray().contains(placeHolder); }));
        // The next banner shows in the view coming in, the strip where it was.
        QCOMPARE(banner.imageViewAt(2)->image().pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(banner.scrollView()->contentOffset(), QPointF(375 + 60, 0));
        if (held) {
            QVERIFY(banner.scrollView()->isDragging());
            // The finger moves on to x 60, past the middle, and rests 200 ms so the release has no
            // speed. The page turns because of distance alone.
            app.advance(16);
            app.moveTo(QPoint(60, 75));
            app.advance(200);   // the finger rests: past the middle, the page turns without a flick
            app.release(QPoint(60, 75));
        } else {
            // In the flick case the strip must still be gliding on the manual clock.
            QVERIFY(banner.scrollView()->isMoving());
        }
        // After 500 ms both cases end at rest on page 1, re-centred at offset 375, with green in
        // the middle view.
        app.advance(500);
        QVERIFY(!banner.scrollView()->isMoving());
        QCOMPARE(banner.currentImageTag(), qint64(1));
        QCOMPARE(banner.scrollView()->contentOffset(), QPointF(375, 0));
        QCOMPARE(banner.imageViewAt(1)->image().pixelColor(0, 0), QColor(Qt::green));
    }

    void intervalsBelowTwoSecondsAreRefused()
    {
        TestApp app;
        TKInfiniteScrollView banner(QRect(0, 0, 375, 150), app.window());
        // 1.9 s is raised to the 2.0 s floor. 3.5 s is kept as given.
        banner.setscrollInterval(1.9);
        QCOMPARE(banner.scrollInterval(), 2.0);
        banner.setscrollInterval(3.5);
        QCOMPARE(banner.scrollInterval(), 3.5);
    }

    void oneBannerCacheForAll()
    {
        TestApp app;
        TKInfiniteScrollView first(QRect(0, 0, 375, 150), app.window());
        TKInfiniteScrollView second(QRect(0, 0, 375, 150), app.window());
        // bannerImageLoader gives the same object on every call, however many banners exist.
        QCOMPARE(&TKInfiniteScrollView::bannerImageLoader(), &TKInfiniteScrollView::bannerImageLoader());
        // Memory limit 20971520, which is 20 × 1024 × 1024. The disk limit on the next line is
        // twice that.
        QCOMPARE(TKInfiniteScrollView::bannerImageLoader().memoryLimit(), qint64(20971520));
        QCOMPARE(TKInfiniteScrollView::bannerImageLoader().diskLimit(), qint64(41943040));
    }
};

QTEST_MAIN(TestCarousels)
#include "tst_carousels.moc"
