// The first-launch guide: its four pages, the dots that follow only a settled page, the start button on the last page
// only, and the start that hands over to the tab bar (with the landing when signed out).
#include "frame/LVGuidePageViewController.h"
#include "frame/LVTabBarController.h"
#include "testapp.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

class TestGuidePage : public QObject
{
    Q_OBJECT

private slots:
    void pagesAndTexts()
    {
        TestApp app;
        auto *guide = new LVGuidePageViewController;
        app.setRoot(guide);
        QCOMPARE(guide->imageArray().size(), 4);
        for (const QPixmap &image : guide->imageArray())
            QVERIFY(!image.isNull());
        QCOMPARE(guide->titleArray(), (QStringList{QStringLiteral("摄影师的专属“公众号”"), QStringLiteral("告别混乱，迎接高效"),
                                                   QStringLiteral("极速下单"), QStringLiteral("营销专家")}));
        QCOMPARE(guide->detailArray().value(2), QStringLiteral("无需下载APP，微信直接下单"));
        QCOMPARE(guide->pageControl()->numberOfPages(), 4);
        QCOMPARE(guide->scrollView()->widget()->width(), Screen::width() * 4);
        QVERIFY(guide->prefersStatusBarHidden());
        const int W = Screen::width();
        for (int page = 0; page < 4; ++page) {
            guide->scrollView()->horizontalScrollBar()->setValue(page * W);
            app.processEvents();
            QCOMPARE(guide->pageControl()->currentPage(), page);
            app.screenshot(QStringLiteral("frame_guide_page_%1").arg(page + 1));
        }
    }

    // The dots move only when a page has come to rest, not in between.
    void dotsFollowSettledPages()
    {
        TestApp app;
        auto *guide = new LVGuidePageViewController;
        app.setRoot(guide);
        QScrollBar *pager = guide->scrollView()->horizontalScrollBar();
        const int W = Screen::width();
        for (int offset : {1, W / 2, W - 1}) {
            pager->setValue(offset);
            QCOMPARE(guide->pageControl()->currentPage(), 0);
        }
        pager->setValue(W);
        QCOMPARE(guide->pageControl()->currentPage(), 1);
        pager->setValue(W + W / 3);
        QCOMPARE(guide->pageControl()->currentPage(), 1);
        pager->setValue(3 * W);
        QCOMPARE(guide->pageControl()->currentPage(), 3);
        pager->setValue(2 * W + 7);
        QCOMPARE(guide->pageControl()->currentPage(), 3);
    }

    // The start button lives on the last page only: there is no way past the guide before it.
    void startButtonOnLastPageOnly()
    {
        TestApp app;
        auto *guide = new LVGuidePageViewController;
        app.setRoot(guide);
        QPushButton *start = guide->enableButton();
        QVERIFY(start);
        QCOMPARE(start->text(), QStringLiteral("开启体验"));
        QCOMPARE(start->parentWidget()->objectName(), QStringLiteral("guidePage3"));
        QCOMPARE(start->size(), QSize(95, 40));
        QCOMPARE(guide->view()->findChildren<QPushButton *>().size(), 1);
        // Visible on screen only once the last page shows.
        const QRect onScreen(start->mapTo(guide->view(), QPoint(0, 0)), start->size());
        QVERIFY(!guide->view()->rect().intersects(onScreen));
    }

    void startHandsOverToTabBarWithLanding()
    {
        TestApp app;
        auto *guide = new LVGuidePageViewController;
        app.setRoot(guide);
        QPointer<LVGuidePageViewController> watch(guide);
        guide->scrollView()->horizontalScrollBar()->setValue(3 * Screen::width());
        app.processEvents();
        QVERIFY(app.tap(guide->enableButton()));
        app.processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(qobject_cast<LVTabBarController *>(app.window()->rootViewController()));
        QVERIFY(!watch);
        ViewController *top = app.window()->topPresentedViewController();
        QVERIFY(top && top->isKindOfClass("QORHomeViewController"));
    }
};

QTEST_MAIN(TestGuidePage)
#include "tst_guidepage.moc"
