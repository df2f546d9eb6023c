// The share sheet: which items show, the panel's geometry with and without the bind button, the callbacks that come
// only after the sheet has slid away, and the ways out that call nothing.
#include "frame/LVAnchorStatistics.h"
#include "platform/navigationcontroller.h"
#include "platform/viewcontroller.h"
#include "works/library/QORShareView.h"
#include "manualanimations.h"
#include "testapp.h"

#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

namespace {

// Collects the "type" field of every request body sent to the statistics path, in the order
// requestsTo returns them. Tests compare the result with exact lists, so any extra report shows up
// as a mismatch.
QStringList reportedCodes(TestApp &app)
{
    QStringList codes;
    for (const auto &request : app.requestsTo(QStringLiteral("api/statistics/ios/operate")))
        codes << request.json.toObject().value(QStringLiteral("type")).toString();
    return codes;
}

// Puts a titled screen inside a navigation controller as the app's root, so the sheet has a screen
// to cover.
void screenUnderneath(TestApp &app)
{
    auto *screen = new ViewController;
    screen->setTitle(QStringLiteral("我的主页"));
    app.setRoot(new NavigationController(screen));
}

// Shows a sheet that the caller forgets at once, as the screens do; the callback records the items.
QPointer<QORShareView> showSheet(bool hideBind, bool wechatOnly, QList<qint64> *items)
{
    // Nothing here deletes the sheet. The returned QPointer is the only handle the tests keep, and
    // it turns null once the sheet is destroyed. The callback appends through the raw list
    // pointer, so the list must still exist whenever an item fires.
    auto *sheet = new QORShareView;
    sheet->setHideBindlingButton(hideBind);
    sheet->setHideSharePlatformExceptedWechat(wechatOnly);
    sheet->setDidClickedPlatformItem([items](qint64 item) { items->append(item); });
    sheet->show();
    return sheet;
}

} // namespace

class TestShareView : public QObject
{
    Q_OBJECT

private slots:
    // Each item calls back with its index once the 0.3-s dismissal has ended, and the sheet is gone then.
    void itemsCallBackAfterTheDismissal_data()
    {
        // Each row pairs a button's visible text with the index the callback must deliver. The
        // test branches on QORShareView::BindWechat, so the bind row relies on its index matching
        // that constant.
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("item");
        QTest::newRow("WeChat chat") << "微信好友" << qint64(1);
        QTest::newRow("WeChat timeline") << "朋友圈" << qint64(2);
        QTest::newRow("Qzone") << "QQ空间" << qint64(3);
        QTest::newRow("Weibo") << "新浪微博" << qint64(4);
        QTest::newRow("bind WeChat") << "绑定微信服务" << qint64(5);
    }

    void itemsCallBackAfterTheDismissal()
    {
        QFETCH(QString, button);
        QFETCH(qint64, item);
        TestApp app;
        screenUnderneath(app);
        // With ManualAnimations in place, time moves only through step(). The first step(0) starts
        // the clock and the following step of animationMs ends the slide-in.
        ManualAnimations animations;
        QList<qint64> items;
        QPointer<QORShareView> sheet = showSheet(false, false, &items);
        animations.step(0);   // the slide starts its clock
        animations.step(QORShareView::animationMs);
        // QRect::bottom() is top + height − 1, hence the + 1. On a 667-high screen, a fully raised
        // panel ends at row 666.
        QCOMPARE(sheet->bottomView()->geometry().bottom() + 1, 667);

        QVERIFY(app.tap(button));
        // The tap starts the dismissal at once but does not call the callback yet.
        QVERIFY(sheet->isLeaving());
        if (item == QORShareView::BindWechat) {
            // Reported at once, while the sheet is still on its way out.
            QVERIFY(app.waitFor([&] { return reportedCodes(app) == QStringList{QStringLiteral("41001")}; }));
        }
        // A fresh step(0) starts the dismissal clock. At animationMs − 20 ms the list is still
        // empty and the QPointer still holds the sheet. Another 40 ms, which is 20 ms past the
        // end, delivers exactly one call with the item's index.
        animations.step(0);
        animations.step(QORShareView::animationMs - 20);
        QVERIFY(items.isEmpty());
        QVERIFY(sheet);
        animations.step(40);
        QCOMPARE(items, QList<qint64>{item});
        // The QPointer only turns null after pending events are processed, not in the step that
        // fired the callback.
        app.processEvents();
        QVERIFY(!sheet);
        // A known code posted after the dismissal serves as a marker. Once it has arrived, a list
        // holding nothing else shows that a tap on any item other than bind sent no report of its
        // own.
        if (item != QORShareView::BindWechat) {
            LVAnchorStatistics::anchorStatistics(QStringLiteral("00001"));
            QVERIFY(app.waitFor([&] { return reportedCodes(app).contains(QStringLiteral("00001")); }));
            QCOMPARE(reportedCodes(app), QStringList{QStringLiteral("00001")});
        }
    }

    void allItemsWithTheBindButton()
    {
        TestApp app;
        screenUnderneath(app);
        QList<qint64> items;
        QPointer<QORShareView> sheet = showSheet(false, false, &items);
        QCOMPARE(sheet->titleLabel()->text(), QStringLiteral("分享到"));
        // Items run from 1 to 4 and each button's view tag equals its index. platformNames() is
        // zero-based, hence item − 1.
        for (qint64 item = 1; item <= 4; ++item) {
            QPushButton *button = sheet->platformButton(item);
            QVERIFY(button && button->isVisible());
            QCOMPARE(ViewTags::tag(button), int(item));
            QCOMPARE(button->accessibleName(), QORShareView::platformNames().at(int(item - 1)));
        }
        QVERIFY(sheet->bindButton() && sheet->bindButton()->isVisible());
        app.screenshot(QStringLiteral("works_share_sheet_with_bind"));
    }

    // WeChat only: the chat and the timeline keep the first two of the four slots.
    void wechatOnlyKeepsTheFirstTwoSlots()
    {
        TestApp app;
        screenUnderneath(app);
        QList<qint64> items;
        QPointer<QORShareView> sheet = showSheet(true, true, &items);
        QVERIFY(sheet->platformButton(1) && sheet->platformButton(2));
        // With WeChat only, buttons 3 and 4 are not created at all, no view carries their titles,
        // and the bind button is absent too.
        QVERIFY(!sheet->platformButton(3) && !sheet->platformButton(4));
        QVERIFY(!app.find(QStringLiteral("QQ空间")) && !app.find(QStringLiteral("新浪微博")));
        QVERIFY(!sheet->bindButton());
        // Worked for the 375-wide screen: W = 318.75, Iw = 44.625, and G = (318.75 − 178.5) / 3 =
        // 46.75. The first slot starts at 28.125 and the second at 28.125 + 44.625 + 46.75 =
        // 119.5, each checked to within a point.
        const qreal W = 0.85 * 375;
        const qreal Iw = 0.14 * W;
        const qreal G = (W - 4 * Iw) / 3;
        QVERIFY(qAbs(sheet->platformButton(1)->x() - (375 - W) / 2) <= 1);
        QVERIFY(qAbs(sheet->platformButton(2)->x() - ((375 - W) / 2 + Iw + G)) <= 1);
        app.screenshot(QStringLiteral("works_share_sheet_wechat_only"));
    }

    void panelGeometry_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("hideBind");
        // Each row gives a screen size and whether the bind button is hidden. Together they cover
        // three widths and both panel heights.
        QTest::newRow("375 with bind") << QSize(375, 667) << false;
        QTest::newRow("375 without bind") << QSize(375, 667) << true;
        QTest::newRow("320 with bind") << QSize(320, 568) << false;
        QTest::newRow("414 with bind") << QSize(414, 736) << false;
    }

    void panelGeometry()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, hideBind);
        TestApp app(screen);
        screenUnderneath(app);
        QList<qint64> items;
        QPointer<QORShareView> sheet = showSheet(hideBind, false, &items);
        const qreal H = screen.height();
        const qreal Sw = screen.width();
        // On 375 × 667 this is 0.309 × 667 ≈ 206.1 with the bind button and 0.24 × 667 ≈ 160.1
        // without. Each is allowed one point of rounding.
        const qreal Ph = (hideBind ? 0.24 : 0.309) * H;
        const QRect panel = sheet->bottomView()->geometry();
        QVERIFY2(qAbs(panel.height() - Ph) <= 1, qPrintable(QString::number(panel.height())));
        QCOMPARE(panel.width(), screen.width());
        // The panel spans the whole width, and its bottom edge (y + height) sits on the screen's
        // bottom.
        QCOMPARE(panel.y() + panel.height(), screen.height());
        const qreal W = 0.85 * Sw;
        const QRect cancel = sheet->cancelButton()->geometry();
        QVERIFY(qAbs(cancel.width() - W) <= 1);
        QVERIFY(qAbs(cancel.height() - 0.12 * W) <= 1);
        // The cancel button's geometry is compared with the panel's height, so it is read in the
        // panel's own coordinates.
        QVERIFY2(cancel.bottom() < panel.height(), "the cancel button lies inside the panel");
        const QRect icon = sheet->platformButton(1)->geometry();
        // B is where the row under the icons starts: the title's bottom edge, a 20-point gap and
        // one icon height. The bind button starts there, or the cancel button when bind is hidden.
        const qreal B = sheet->titleLabel()->geometry().bottom() + 1 + 20 + icon.height();
        if (hideBind) {
            QVERIFY(qAbs(cancel.y() - B) <= 1);
            app.screenshot(QStringLiteral("works_share_sheet_without_bind"));
        } else {
            const QRect bind = sheet->bindButton()->geometry();
            QVERIFY(qAbs(bind.y() - B) <= 1);
            const qreal bindBottom = bind.y() + bind.height();
            // The cancel button follows the bind button by a gap that scales with the width: 7
            // points at 320 and 375 / 320 × 7 ≈ 8.2 at 375. The 1.5 points of slack absorb
            // rounding at both edges.
            QVERIFY2(qAbs(cancel.y() - (bindBottom + Sw / 320 * 7)) <= 1.5,
                     qPrintable(QStringLiteral("%1 / %2").arg(cancel.y()).arg(bindBottom)));
            if (screen.width() == 320)
                app.screenshot(QStringLiteral("works_share_sheet_with_bind_320"));
        }
    }

    // "取消" and a tap outside the panel take the sheet down and call nothing.
    void cancelAndOutsideCallNothing_data()
    {
        // Chooses whether the tap lands on the dark backdrop around the panel or on the cancel
        // button.
        QTest::addColumn<bool>("outside");
        QTest::newRow("取消") << false;
        QTest::newRow("outside the panel") << true;
    }

    void cancelAndOutsideCallNothing()
    {
        QFETCH(bool, outside);
        TestApp app;
        screenUnderneath(app);
        QList<qint64> items;
        QPointer<QORShareView> sheet = showSheet(false, false, &items);
        if (outside)
            QVERIFY(app.tap(sheet->darkView()));
        else
            QVERIFY(app.tap(QStringLiteral("取消")));
        // No animation is stepped here. After one round of event processing the sheet is already
        // destroyed, and its title can no longer be found.
        app.processEvents();
        QVERIFY(!sheet);
        QVERIFY(items.isEmpty());
        QVERIFY(!app.find(QStringLiteral("分享到")));
    }

    // A tap on the white panel beside the buttons leaves the sheet up.
    void tapOnThePanelKeepsTheSheet()
    {
        TestApp app;
        screenUnderneath(app);
        QList<qint64> items;
        QPointer<QORShareView> sheet = showSheet(false, false, &items);
        const QRect panel = sheet->bottomView()->geometry();
        // Press and release are sent separately, 4 points inside the panel's top-left corner. The
        // sheet must neither be destroyed nor start leaving.
        app.press(panel.topLeft() + QPoint(4, 4));
        app.release(panel.topLeft() + QPoint(4, 4));
        QVERIFY(sheet && !sheet->isLeaving());
    }
};

QTEST_MAIN(TestShareView)
#include "tst_shareview.moc"
