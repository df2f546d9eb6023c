// Starting signed out: the tab bar is drawn before the sign-in landing is made over it, and the landing shows its
// first picture, at the screen's size, from the moment it is there.
#include "frame/AppDelegate.h"
#include "frame/LVGlobalHelper.h"
#include "frame/LVSignInSupport.h"
#include "frame/LVTabBarController.h"
#include "frame/LVUserSession.h"
#include "frame/QORHomeViewController.h"
#include "platform/application.h"
#include "platform/bundle.h"
#include "platform/image.h"
#include "platform/storyboard.h"
#include "testapp.h"

#include <QPointer>

namespace {

// Notes, when the bar is first painted, whether a landing had been made by then.
class FirstBarPaint : public QObject
{
public:
    explicit FirstBarPaint(QWidget *window)
        : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~FirstBarPaint() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!painted && event->type() == QEvent::Paint && watched->inherits("QORTabBarView")) {
            painted = true;
            landingMadeBefore = m_window && !m_window->findChildren<QORHomeViewController *>().isEmpty();
        }
        return false;
    }

    bool painted = false;
    bool landingMadeBefore = false;

private:
    QPointer<QWidget> m_window;
};

QORHomeViewController *landing(TestApp &app)
{
    return qobject_cast<QORHomeViewController *>(app.window()->topPresentedViewController());
}

// The largest difference of one colour channel between two pictures of the same size, over a grid of samples.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int gx = 1; gx < 10; ++gx)
        for (int gy = 1; gy < 10; ++gy) {
            const QPoint at(a.width() * gx / 10, a.height() * gy / 10);
            const QColor ca = a.pixelColor(at), cb = b.pixelColor(at);
            largest = std::max({largest, std::abs(ca.red() - cb.red()), std::abs(ca.green() - cb.green()),
                                std::abs(ca.blue() - cb.blue())});
        }
    return largest;
}

} // namespace

class TestFirstFrame : public QObject
{
    Q_OBJECT

private slots:
    void init() { Image::clearPrepared(); }

    // The application's own start: the window shows with the tab bar as its root, the bar paints, then the landing.
    void theBarPaintsBeforeTheLandingIsMade()
    {
        TestApp app;
        // This version's guide has been seen: the start goes to the tab bar.
        LVGlobalHelper::setUserDefaultsValue(Bundle::shortVersionString(), QString::fromLatin1(kAppVersionKey));
        // The start shows the window itself.
        app.window()->hide();
        FirstBarPaint probe(app.window());
        AppDelegate delegate;
        delegate.setWindow(app.window());
        Application::shared()->launch(&delegate, {});
        QVERIFY(qobject_cast<LVTabBarController *>(app.window()->rootViewController()));

        QVERIFY(app.waitFor([&] { return landing(app) != nullptr; }));
        QVERIFY(probe.painted);
        QVERIFY(!probe.landingMadeBefore);
        QVERIFY(!landing(app)->backImageView()->image().isNull());
        app.screenshot(QStringLiteral("frame_firstframe_landing_after_start"));
    }

    // The landing keeps its three pictures in order and shows the first, covering the screen, from its first frame:
    // never the bare background.
    void theLandingShowsItsFirstPictureAtTheScreensSize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("prepared");
        QTest::newRow("375x667, decoded ahead") << QSize(375, 667) << true;
        QTest::newRow("320x568, decoded ahead") << QSize(320, 568) << true;
        QTest::newRow("375x667, presented without the tab bar") << QSize(375, 667) << false;
    }

    void theLandingShowsItsFirstPictureAtTheScreensSize()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, prepared);
        TestApp app(screen);
        if (prepared) {
            app.setRoot(Storyboard::instantiateInitial(QStringLiteral("Main")));
        } else {
            app.setRoot(new ViewController);
            LVUserSession::signIn();
        }
        QVERIFY(app.waitFor([&] { return landing(app) != nullptr; }));
        QORHomeViewController *shown = landing(app);
        QCOMPARE(shown->imagesNameArray(), (QStringList{"home01.jpg", "home02.jpg", "home03.jpg"}));

        const QPixmap picture = shown->backImageView()->image();
        QVERIFY(!picture.isNull());
        // It covers the screen at its scale without being stretched, so it is drawn one to one.
        const QSizeF points = picture.deviceIndependentSize();
        QVERIFY(points.width() >= screen.width() - 1 && points.height() >= screen.height() - 1);
        QVERIFY(qAbs(points.width() - screen.width()) <= 1 || qAbs(points.height() - screen.height()) <= 1);
        const QImage first = QImage(QStringLiteral(":/images/home01.jpg"))
                                 .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(largestDifference(picture.toImage(), first) < 40);
        const QImage second = QImage(QStringLiteral(":/images/home02.jpg"))
                                  .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(largestDifference(picture.toImage(), second) >= 40);

        app.screenshot(QStringLiteral("frame_firstframe_landing_%1x%2%3")
                           .arg(screen.width())
                           .arg(screen.height())
                           .arg(prepared ? "" : "_unprepared"));

        // The sign-in screen over it shows the same picture, decoded once.
        QVERIFY(app.tap(shown->logInButton()));
        auto *signIn = app.window()->topPresentedViewController();
        QVERIFY(signIn && signIn->isKindOfClass("QORSignInViewController"));
        auto *backdrop = signIn->view()->findChild<LVSignIn::Backdrop *>();
        if (!backdrop)
            backdrop = qobject_cast<LVSignIn::Backdrop *>(signIn->view());
        QVERIFY(backdrop);
        QCOMPARE(backdrop->image().size(), picture.size());
        if (prepared)
            QCOMPARE(backdrop->image().cacheKey(), picture.cacheKey());
    }
};

QTEST_MAIN(TestFirstFrame)
#include "tst_firstframe.moc"
