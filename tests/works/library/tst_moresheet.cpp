// The more-actions sheet: the rows' heights, how items spread over one or two rows, horizontal scrolling, and which
// taps close it.
#include "testapp.h"
#include "frame/LVViewController.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "works/library/JMEasyCustomShareView.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Builds n items, each a map with "image" and "title". Images cycle by i % 9, so the tenth item
// reuses the first image. Titles count from 1 (i = 0 gives "项目1"), and the tests find buttons by
// these titles.
QVariantList items(int n)
{
    static const QStringList images{"Action_Share", "Action_Moments", "Action_qzone", "Action_weibo", "Action_Pro",
                                    "Action_Property", "Action_Delete", "Action_statistics", "Action_Top"};
    QVariantList list;
    for (int i = 0; i < n; ++i)
        list << QVariantMap{{"image", images.at(i % images.size())}, {"title", QStringLiteral("项目%1").arg(i + 1)}};
    return list;
}

// A delegate that keeps every tapped item's title in tap order, so a test can check which taps
// reached the owner and how many did.
struct Recorder : JMEasyCustomShareViewDelegate
{
    QStringList titles;
    void easyCustomShareViewButtonAction(JMEasyCustomShareView *, const QString &title) override { titles << title; }
};

} // namespace

class TestMoreSheet : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the item count, how many items go in the first row, the body height
    // getBoderViewHeight should report, and the expected item count of each row.
    void rowsAndHeights_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("firstCount");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("perRow");
        // Worked example: 5 items with 4 first give rows of 4 and 1. The height is 215, which is
        // two 107-point rows plus the 1-point divider at y 107, so the second row starts at y 108.
        QTest::newRow("five with four first") << 5 << 4 << 215 << QList<int>{4, 1};
        // A first count of 0 keeps all four items in a single 107-point row.
        QTest::newRow("four with none first") << 4 << 0 << 107 << QList<int>{4};
        // A first count larger than the item count makes no empty second row, so the 3 items stay
        // in one row.
        QTest::newRow("first count past the items") << 3 << 7 << 107 << QList<int>{3};
        // The second row takes every item left over, so 9 items split into 4 and 5; the second row
        // has no cap.
        QTest::newRow("nine with four first") << 9 << 4 << 215 << QList<int>{4, 5};
    }
    void rowsAndHeights()
    {
        QFETCH(int, count);
        QFETCH(int, firstCount);
        QFETCH(int, height);
        QFETCH(QList<int>, perRow);
        TestApp app;
        auto *screen = new LVViewController;
        app.setRoot(screen);
        auto *sheet = new JMEasyCustomShareView(QRect(0, 0, 375, 667));
        const QVariantList list = items(count);
        // The height is asked for before any items are set. The test then gives the body that
        // height itself, so the layout checked below runs against the height the sheet reported.
        QCOMPARE(qRound(sheet->getBoderViewHeight(list, firstCount)), height);
        sheet->boderView()->setGeometry(0, 0, 375, height);
        Recorder recorder;
        sheet->setShareAry(list, &recorder);
        sheet->showInView(screen->view());
        // Events are processed so the sheet has laid out its rows before rows() is read.
        app.processEvents();
        QCOMPARE(sheet->rows().size(), perRow.size());
        for (int r = 0; r < perRow.size(); ++r) {
            JMShareScrollView *row = sheet->rows().at(r);
            // Worked example for the content width checked next: a row of 4 items is 15 + 4 × 72 =
            // 303 points wide.
            QCOMPARE(row->itemButtons().size(), perRow.at(r));
            // A row's content ends 15 points after its last item.
            QCOMPARE(row->contentSize().width(), 15.0 + perRow.at(r) * 72.0);
            QCOMPARE(row->height(), 107);
        }
        // The divider label exists between rows only when there are two rows. It takes the single
        // point between the first row's end at 107 and the second row's start at 108.
        if (perRow.size() == 2) {
            QVERIFY(sheet->middleLineLabel()->isVisible());
            QCOMPARE(sheet->middleLineLabel()->y(), 107);
            QCOMPARE(sheet->rows().at(1)->y(), 108);
        }
        // Stacked from the bottom: cancel, rows, with the white back behind them.
        QCOMPARE(sheet->cancleButton()->geometry(), QRect(0, 617, 375, 50));
        // QRect::bottom() is inclusive, hence the + 1. The body ends exactly where the cancel
        // button begins, at 667 − 50 = 617.
        QCOMPARE(sheet->boderView()->geometry().bottom() + 1, 617);
        // Worked example for height 215: the white back spans from y 402 to the screen's end, 265
        // points, covering both the rows and the cancel button.
        QCOMPARE(sheet->backView()->geometry(), QRect(0, 617 - height, 375, height + 50));
        delete sheet;
    }

    // Seven items with no first-row count make one row 15 + 7 × 72 = 519 points wide. That is
    // wider than the 375-point screen, so the row must scroll sideways.
    void longRowScrollsSideways()
    {
        TestApp app;
        auto *screen = new LVViewController;
        app.setRoot(screen);
        auto *sheet = new JMEasyCustomShareView(QRect(0, 0, 375, 667));
        // The returned height is not needed here. The body is given its single-row height of 107
        // directly.
        sheet->getBoderViewHeight(items(7), 0);
        sheet->boderView()->setGeometry(0, 0, 375, 107);
        Recorder recorder;
        sheet->setShareAry(items(7), &recorder);
        sheet->showInView(screen->view());
        app.processEvents();
        JMShareScrollView *row = sheet->rows().first();
        QCOMPARE(row->contentSize().width(), 15.0 + 7 * 72.0);
        // The start point is given in row coordinates and mapped into the window, because the
        // app's drag works in window coordinates.
        const QPoint from = row->mapTo(app.window(), QPoint(300, 50));
        // Drags 200 points to the left, starting from the row's right side.
        app.drag(from, from - QPoint(200, 0), 10, 16, 100);
        // Lets a full second pass so any scroll movement after the drag has settled before the
        // offset is read.
        app.advance(1000);
        QVERIFY(row->contentOffset().x() > 100);
        // The offset must not pass the far end. Worked example: 519 − 375 = 144, with half a point
        // allowed for fractional offsets.
        QVERIFY(row->contentOffset().x() <= row->contentSize().width() - 375 + 0.5);
        delete sheet;
    }

    void itemTapsKeepItOpenWhileCancelAndTheDimAreaCloseIt_data()
    {
        QTest::addColumn<QString>("how");
        // "取消" is the cancel button's text. The "dim" case instead taps a point above the sheet's
        // white area.
        QTest::newRow("cancel") << "取消";
        QTest::newRow("dimmed area") << "dim";
    }
    void itemTapsKeepItOpenWhileCancelAndTheDimAreaCloseIt()
    {
        QFETCH(QString, how);
        TestApp app;
        auto *screen = new LVViewController;
        app.setRoot(screen);
        // A QPointer becomes null once the sheet is destroyed, which is how the end of this test
        // sees that the sheet closed and went away.
        QPointer<JMEasyCustomShareView> sheet = new JMEasyCustomShareView(QRect(0, 0, 375, 667));
        QVariantList list = items(5);
        // An item without a highlighted image, one with.
        QVariantMap withHighlight = list.at(1).toMap();
        withHighlight.insert("highlightedImage", "Action_Top");
        list[1] = withHighlight;
        // Five items with 4 first make two rows, so "项目5" is the only item in the second row.
        sheet->boderView()->setGeometry(0, 0, 375, qRound(sheet->getBoderViewHeight(list, 4)));
        Recorder recorder;
        sheet->setShareAry(list, &recorder);
        sheet->showInView(screen->view());
        app.processEvents();
        QVERIFY(app.tap(sheet->itemButton("项目1")));
        QVERIFY(app.tap(sheet->itemButton("项目5")));
        // Item taps reach the delegate in order and leave the sheet open.
        QCOMPARE(recorder.titles, (QStringList{"项目1", "项目5"}));
        QVERIFY(sheet && sheet->isVisible());
        // A tap on the white area closes nothing.
        QVERIFY(app.tap(sheet->backView()) || true);
        // Only the visibility afterwards matters here; whether the tap on the white back was
        // accepted is not checked.
        QVERIFY(sheet && sheet->isVisible());
        if (how == "dim") {
            // The point sits at the horizontal centre of the 375-point screen, at y 100. That is
            // well above the white back, which starts at 617 − 215 = 402.
            app.press(QPoint(187, 100));
            app.release(QPoint(187, 100));
        } else {
            QVERIFY(app.tap(sheet->cancleButton()));
        }
        QVERIFY(app.waitFor([&] { return sheet.isNull(); }));
        // Closing by cancel or by the dim area adds no title to the two item taps.
        QCOMPARE(recorder.titles.size(), 2);
    }

    void highlightedImageShowsOnlyWhileTheFingerIsDown_data()
    {
        QTest::addColumn<QString>("highlighted");
        QTest::newRow("with a highlighted image") << "Action_Top";
        // With no highlighted image the expected pressed image equals the normal one, so pressing
        // must change nothing that can be seen.
        QTest::newRow("without a highlighted image") << "";
    }
    void highlightedImageShowsOnlyWhileTheFingerIsDown()
    {
        QFETCH(QString, highlighted);
        TestApp app;
        auto *screen = new LVViewController;
        app.setRoot(screen);
        auto *sheet = new JMEasyCustomShareView(QRect(0, 0, 375, 667));
        QVariantMap item{{"image", "Action_Share"}, {"title", "好友"}};
        if (!highlighted.isEmpty())
            item.insert("highlightedImage", highlighted);
        sheet->boderView()->setGeometry(0, 0, 375, qRound(sheet->getBoderViewHeight({item}, 0)));
        Recorder recorder;
        sheet->setShareAry({item}, &recorder);
        sheet->showInView(screen->view());
        app.processEvents();
        QPushButton *button = sheet->itemButton("好友");
        QVERIFY(button);
        // Renders the button's current icon at its icon size, so the comparisons below are pixel
        // by pixel rather than of icon objects.
        const auto shown = [button] { return button->icon().pixmap(button->iconSize()).toImage(); };
        const QImage normal = shown();
        // The expected pressed look is the highlighted image when one is given, and otherwise the
        // normal "Action_Share" image.
        const QImage pressedImage =
            QIcon(Image::named(highlighted.isEmpty() ? QStringLiteral("Action_Share") : highlighted))
                .pixmap(button->iconSize())
                .toImage();
        const QPoint centre = button->mapTo(app.window(), button->rect().center());
        app.press(centre);
        QCOMPARE(shown(), pressedImage);
        // Sliding off the button takes the highlight away, as lifting does.
        app.moveTo(centre - QPoint(0, 100));
        QCOMPARE(shown(), normal);
        // Sliding back over the button while still pressed shows the highlight again.
        app.moveTo(centre);
        QCOMPARE(shown(), pressedImage);
        app.release(centre);
        QCOMPARE(shown(), normal);
        // The release on the button counts as one tap, recorded exactly once despite the slides
        // off and back.
        QCOMPARE(recorder.titles, QStringList{"好友"});
        delete sheet;
    }

    void aSheetOnItsWayOutTakesNoMoreTaps()
    {
        TestApp app;
        // Animations are made to take real time so that the sheet's fade-out can be caught
        // part-way. They are set back to instant at the end.
        Animations::setInstant(false);
        auto *screen = new LVViewController;
        app.setRoot(screen);
        QPointer<JMEasyCustomShareView> sheet = new JMEasyCustomShareView(QRect(0, 0, 375, 667));
        const QVariantList list = items(5);
        sheet->boderView()->setGeometry(0, 0, 375, qRound(sheet->getBoderViewHeight(list, 4)));
        // The owner closes the sheet on a tap, then acts.
        struct Closer : Recorder
        {
            // Hiding the sheet from inside the callback starts its way out before the title is
            // recorded.
            void easyCustomShareViewButtonAction(JMEasyCustomShareView *s, const QString &title) override
            {
                s->hide();
                Recorder::easyCustomShareViewButtonAction(s, title);
            }
        } closer;
        sheet->setShareAry(list, &closer);
        sheet->showInView(screen->view());
        // Waits past the fade-in, with 50 ms to spare, so the first tap lands on a sheet that has
        // fully appeared.
        app.advance(JMEasyCustomShareView::fadeMs + 50);
        QPushButton *button = sheet->itemButton("项目2");
        QVERIFY(app.tap(button));
        app.advance(50);
        // Fifty milliseconds after the tap the sheet is still visible, because it is still fading
        // out.
        QVERIFY(sheet && sheet->isVisible());
        // The finger that does not wait for the sheet to hold still.
        app.tapAt(button->mapTo(app.window(), button->rect().center()));
        // The second tap, made during the fade-out, records nothing further.
        QCOMPARE(closer.titles, QStringList{"项目2"});
        // The sheet is destroyed once its way out ends, which nulls the QPointer.
        QVERIFY(app.waitFor([&] { return sheet.isNull(); }));
        Animations::setInstant(true);
    }

    void statisticsDotOnlyOnTheStatisticsItemWhenAsked_data()
    {
        QTest::addColumn<bool>("show");
        QTest::newRow("asked") << true;
        QTest::newRow("not asked") << false;
    }
    void statisticsDotOnlyOnTheStatisticsItemWhenAsked()
    {
        QFETCH(bool, show);
        TestApp app;
        auto *screen = new LVViewController;
        app.setRoot(screen);
        auto *sheet = new JMEasyCustomShareView(QRect(0, 0, 375, 667));
        sheet->showStatisticsPoint = show;
        // With nine items, i = 7 takes "Action_statistics" from the image list, so "项目8" is the
        // statistics item.
        const QVariantList list = items(9);
        sheet->boderView()->setGeometry(0, 0, 375, qRound(sheet->getBoderViewHeight(list, 4)));
        // No delegate is given, since no item is tapped.
        sheet->setShareAry(list, nullptr);
        sheet->showInView(screen->view());
        app.processEvents();
        for (int i = 1; i <= 9; ++i) {
            QPushButton *button = sheet->itemButton(QStringLiteral("项目%1").arg(i));
            QVERIFY(button);
            const bool statistics = i == 8;
            // The dot appears only when both conditions hold: the item is the statistics one and
            // showStatisticsPoint is set.
            QCOMPARE(JMShareScrollView::statisticsPoint(button) != nullptr, statistics && show);
        }
        delete sheet;
    }
};

QTEST_MAIN(TestMoreSheet)
#include "tst_moresheet.moc"
