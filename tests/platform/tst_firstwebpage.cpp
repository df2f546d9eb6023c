// The first web page of a process, on X11 with no window manager: the browser engine's view turns the window it goes
// into to OpenGL drawing, and Qt builds that window's native window anew under the page. The keyboard stays with the
// application all the same: Tab, sent through the X server as a person's key comes (to the window that holds the
// server's input focus), leaves the banner's article for the screen's 返回, with no click into the page first.
// A program of its own, run on Xvfb by CTest: a web view shown earlier in the process would have hidden the fault.
#include "frame/LVViewController.h"
#include "platform/navigationcontroller.h"
#include "platform/webview.h"
#include "profile/LVDiscoveryBannerWebViewController.h"
#include "testapp.h"
#include "webpages.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

// The X server as another program sees it: which window holds its input focus, and the Tab key pressed on its
// keyboard. (Xlib's names clash with Qt's and the platform's: its code comes last in this file.)
class XServer
{
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool isOpen() const { return m_display != nullptr; }
    bool hasTestExtension() const;
    WId inputFocus() const;
    // Pressed and released: the key goes to the window that holds the input focus, whatever the application thinks.
    void pressTab();

private:
    struct _XDisplay *m_display;
};

// Keeps every library loaded now until the process ends. The OpenGL driver that drew the engine's pages is unloaded
// as the application closes its X connection, before the leak checker of the sanitizer build looks: the blocks it
// keeps, reachable from its own data while it is loaded, would be reported as lost, from no library that a
// suppression could name.
void keepLibrariesLoaded();

} // namespace

class TestFirstWebPage : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { keepLibrariesLoaded(); }

    // The banner's article of a heading and a paragraph: Tab goes into the page, which has nothing to focus, and on to
    // 返回. With a link in the page, the first Tab focuses the link inside it. The light viewer draws no OpenGL and
    // leaves the window as it is: its row passes with or without the window's care.
    void tabLeavesTheFirstPage_data()
    {
        QTest::addColumn<bool>("engine");
        QTest::addColumn<bool>("link");
        QTest::addRow("engine: nothing to focus") << true << false;
        QTest::addRow("engine: a link") << true << true;
        QTest::addRow("light: nothing to focus") << false << false;
    }
    void tabLeavesTheFirstPage()
    {
        QFETCH(bool, engine);
        QFETCH(bool, link);
        XServer x;
        QVERIFY2(x.isOpen(), "an X server (Xvfb) at $DISPLAY");
        QVERIFY2(x.hasTestExtension(), "the X server's XTEST extension");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        TestApp app;
        app.useRealTime();
        if (engine)
            QVERIFY2(WebView::isWebEngineAvailable(), "the module lumvane_webengine is built next to the tests");
        WebView::setDefaultBackend(engine ? WebView::Backend::WebEngine : WebView::Backend::Light);
        const auto restore = qScopeGuard([] { WebView::setDefaultBackend(WebView::Backend::Light); });

        // The window shows a screen and has the keyboard, in Qt and in the X server, before any page comes.
        auto *nav = new NavigationController(new ViewController);
        app.setRoot(nav);
        AppWindow *window = app.window();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(x.inputFocus(), window->winId(), 10000);

        // The banner's article, the demo server's own, or a page of the same host with a link.
        QString path = QStringLiteral("demo/articles/71.html");
        const QString linked = QStringLiteral("/demo/articles/72.html");
        if (link) {
            path = QStringLiteral("demo/articles/linked.html");
            const QByteArray page = "<html><head><title>周末外景活动</title></head><body><h1>周末外景活动</h1>"
                                    "<p><a href=\"" + linked.toUtf8() + "\">更多活动</a></p></body></html>";
            app.server().queueReply(path, StandinReply::raw(page, "text/html; charset=utf-8"));
        }
        auto *screen = new LVDiscoveryBannerWebViewController;
        screen->setUrl(app.server().baseUrl().resolved(QUrl(path)).toString());
        nav->pushViewController(screen, true);
        WebView *view = screen->webView();
        QVERIFY(view);
        QCOMPARE(view->backend(), engine ? WebView::Backend::WebEngine : WebView::Backend::Light);
        QVERIFY2(app.waitFor([&] { return !screen->title().isEmpty() && !view->isLoading(); }, 60000),
                 "the article showed within 60 s");
        QVERIFY(app.waitFor([&] { return !ScreenChanges::isChanging(); }, 10000));
        BarButtonItem *item = screen->navigationItem()->leftBarButtonItem();
        QVERIFY(item && item->customView());
        QWidget *back = item->customView();
        QCOMPARE(back->accessibleName(), QStringLiteral("返回"));

        // No click: the window still has the keyboard, whatever became of its native window.
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(x.inputFocus(), window->winId(), 10000);

        // The focus is where the screen put it as it came, outside the page, as on every later page.
        const auto inPage = [&] { return view->isAncestorOf(QApplication::focusWidget()); };
        QTRY_VERIFY_WITH_TIMEOUT(!inPage(), 10000);

        // The first Tab goes into the page (to its link, when it has one), the second out of it to 返回.
        x.pressTab();
        QTRY_VERIFY_WITH_TIMEOUT(inPage(), 10000);
        if (link)
            QTRY_COMPARE_WITH_TIMEOUT(webpages::focusedLink(app, view), linked, 10000);
        x.pressTab();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), back, 10000);
        QString name = QString::fromUtf8(QTest::currentDataTag()).toLower();
        name.replace(QRegularExpression(QStringLiteral("[^a-z]+")), QStringLiteral("_"));
        app.screenshot(QStringLiteral("platform_firstwebpage_tab_out_%1").arg(name));
    }
};

QTEST_MAIN(TestFirstWebPage)
#include "tst_firstwebpage.moc"

#include <dlfcn.h>
#include <link.h>

namespace {

void keepLibrariesLoaded()
{
    QList<QByteArray> names;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *list) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<QList<QByteArray> *>(list)->append(info->dlpi_name);
            return 0;
        },
        &names);
    // Opened once more, outside the loader's walk, as libraries that are never unloaded.
    for (const QByteArray &name : std::as_const(names))
        dlopen(name.constData(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

// Xlib names a type of its own Screen, as the platform names its class.
#define Screen XlibScreen
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef Screen

XServer::XServer()
    : m_display(XOpenDisplay(nullptr))
{
}

XServer::~XServer()
{
    if (m_display)
        XCloseDisplay(m_display);
}

bool XServer::hasTestExtension() const
{
    int event = 0, error = 0, major = 0, minor = 0;
    return m_display && XTestQueryExtension(m_display, &event, &error, &major, &minor);
}

WId XServer::inputFocus() const
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    return WId(focus);
}

void XServer::pressTab()
{
    const KeyCode tab = XKeysymToKeycode(m_display, XK_Tab);
    XTestFakeKeyEvent(m_display, tab, True, CurrentTime);
    XTestFakeKeyEvent(m_display, tab, False, CurrentTime);
    XFlush(m_display);
}
