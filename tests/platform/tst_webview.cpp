// The web view: pages of the web host load in both backends, links stay within the allowed hosts, and only a link
// the user taps opens another host outside the application.
#include "bigbodyserver.h"
#include "frame/LVUserSession.h"
#include "frame/LVViewController.h"
#include "frame/QORProblemViewController.h"
#include "frame/QORSignUpViewController.h"
#include "frame/QORUserAgreementViewController.h"
#include "logcapture.h"
#include "platform/application.h"
#include "platform/appconfig.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/webview.h"
#include "profile/LVDiscoveryBannerWebViewController.h"
#include "profile/QORIntegralViewController.h"
#include "rawreplyserver.h"
#include "testapp.h"
#include "webpages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QNetworkDatagram>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QUdpSocket>
#include <memory>
#include <optional>

namespace {

using webpages::evaluated;
using webpages::focusedLink;

QUrl webPage(const QString &path)
{
    return AppConfig::resolve(AppConfig::current().webHost, path);
}

// A host of pages that try to take the user elsewhere on their own: a redirect, a script, a meta refresh, a pop-up
// and a form sent by its script, each to another host; and a page with a link there.
class LeavingPages : public QObject
{
public:
    LeavingPages()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray request = socket->readAll();
                    const QByteArray path = request.split(' ').value(1);
                    socket->write(answer(path));
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QUrl host() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort())); }
    QUrl page(const QString &path) const { return host().resolved(QUrl(path)); }

    static QList<QByteArray> leavingPaths() { return {"/redirect", "/script", "/meta", "/popup", "/form"}; }

private:
    static QByteArray html(const QByteArray &head, const QByteArray &body)
    {
        const QByteArray page = "<html><head><title>page</title>" + head + "</head><body><p>内容</p>" + body
                                + "</body></html>";
        return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
               + QByteArray::number(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
    }

    static QByteArray answer(const QByteArray &path)
    {
        if (path == "/redirect")
            return "HTTP/1.1 302 Found\r\nLocation: http://outside.example/redirected\r\n"
                   "Content-Length: 0\r\nConnection: close\r\n\r\n";
        if (path == "/script")
            return html({}, "<script>location.href = 'http://outside.example/scripted';</script>");
        if (path == "/meta")
            return html("<meta http-equiv=\"refresh\" content=\"0; url=http://outside.example/refreshed\">", {});
        if (path == "/popup")
            return html({}, "<script>window.open('http://outside.example/popped');</script>");
        if (path == "/frame")
            // A frame of the page, all one link to another application's scheme.
            return html({}, "<iframe style=\"position:fixed;left:0;top:0;width:300px;height:300px;border:0\" "
                            "srcdoc=\"<a href='lumvaneverify://do-something' style='display:block;width:300px;"
                            "height:300px'>x</a>\"></iframe>");
        if (path == "/grab")
            // No link at all: the page leaves by its own script on any press.
            return html({}, "<div style=\"position:fixed;left:0;top:0;width:300px;height:300px\">text</div><script>"
                            "document.addEventListener('mousedown', function () {"
                            " location.href = 'http://outside.example/grabbed'; });</script>");
        if (path == "/scheme")
            return html({}, "<a href=\"lumvaneverify://do-something\" style=\"position:fixed;left:0;top:0;"
                            "width:300px;height:300px\">x</a>");
        if (path == "/form")
            return html({}, "<form method=\"post\" action=\"http://outside.example/posted\">"
                            "<input name=\"a\" value=\"1\"></form><script>document.forms[0].submit();</script>");
        return html({}, "<a href=\"http://outside.example/tapped\">外部链接</a>");
    }

    QTcpServer m_server;
};

// Stands in for the desktop's handler of a scheme: counts what the desktop would have been handed.
class DesktopHandler : public QObject
{
    Q_OBJECT
public:
    explicit DesktopHandler(const QString &scheme)
        : m_scheme(scheme)
    {
        QDesktopServices::setUrlHandler(m_scheme, this, "open");
    }
    ~DesktopHandler() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened << url; }

private:
    QString m_scheme;
};

// A host of its own that keeps each request's bytes as they came and answers it with answer(): by default an empty
// reply.
class RecordingHost : public QObject
{
public:
    RecordingHost()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray &request = m_pending[socket];
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    requests << m_pending.take(socket);
                    socket->write(answer(requests.last()));
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path));
    }
    QList<QByteArray> requests;

protected:
    virtual QByteArray answer(const QByteArray &request)
    {
        Q_UNUSED(request);
        return "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

private:
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// A web host of the test's own: answers each path (its query aside) with the page set for it, any number of times,
// and counts the requests of each path.
class PageHost : public RecordingHost
{
public:
    QUrl host() const { return url(QString()); }
    void setPage(const QString &path, const QByteArray &html) { m_pages.insert(path, html); }
    int requestsTo(const QString &path) const { return m_requests.value(path); }

protected:
    QByteArray answer(const QByteArray &request) override
    {
        const QString path = QUrl(QString::fromLatin1(request.split(' ').value(1))).path();
        ++m_requests[path];
        const QByteArray page = m_pages.value(path);
        return (page.isEmpty() ? QByteArray("HTTP/1.1 404 Not Found\r\n") : QByteArray("HTTP/1.1 200 OK\r\n"))
               + "Content-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(page.size())
               + "\r\nConnection: close\r\n\r\n" + page;
    }

private:
    QHash<QString, QByteArray> m_pages;
    QHash<QString, int> m_requests;
};

// What a page could use to reach a host of its choice without a request: a UDP socket (for STUN, TURN over UDP and
// QUIC) and a TCP listener (for TURN over TCP) on this machine, each counting what arrives.
class PeerServers : public QObject
{
public:
    PeerServers()
    {
        m_udp.bind(QHostAddress::LocalHost, 0);
        m_tcp.listen(QHostAddress::LocalHost);
        connect(&m_udp, &QUdpSocket::readyRead, this, [this] {
            while (m_udp.hasPendingDatagrams()) {
                m_udp.receiveDatagram();
                ++datagrams;
            }
        });
        connect(&m_tcp, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_tcp.nextPendingConnection()) {
                ++connections;
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
            }
        });
    }

    // The page's script: tryPeer(w) makes a peer connection with w's constructor, with a STUN server and TURN
    // servers over UDP and TCP here, and asks it for an offer; tryTransport(w) opens a WebTransport session to the
    // UDP socket. Each reports how far it got in the top page's title: "none" when w has no such constructor.
    QByteArray script() const
    {
        const QByteArray udp = QByteArray::number(m_udp.localPort());
        const QByteArray tcp = QByteArray::number(m_tcp.serverPort());
        return "function report(text) { try { top.document.title = text; } catch (e) {} }"
               "function tryPeer(w) { try {"
               " var C = w.RTCPeerConnection || w.webkitRTCPeerConnection;"
               " if (!C) { report('none'); return; }"
               " var pc = new C({iceServers: [{urls: 'stun:127.0.0.1:" + udp + "'}, {urls: ['turn:127.0.0.1:" + udp
               + "?transport=udp', 'turn:127.0.0.1:" + tcp + "?transport=tcp'], username: 'u' + location.search,"
               " credential: 'c'}]});"
               " top.keptPeer = pc; pc.createDataChannel('points');"
               " pc.createOffer().then(function (o) { return pc.setLocalDescription(o); })"
               "  .then(function () { report('offered'); }, function (e) { report('failed ' + e); });"
               " } catch (e) { report('threw ' + e); } }"
               "function tryTransport(w) { try {"
               " if (!w.WebTransport) { report('none'); return; }"
               " top.keptTransport = new w.WebTransport('https://127.0.0.1:" + udp + "/points' + location.search);"
               " report('opened'); } catch (e) { report('threw ' + e); } }";
    }
    QByteArray transportWorker() const
    {
        const QByteArray udp = QByteArray::number(m_udp.localPort());
        return "var worker = new Worker(URL.createObjectURL(new Blob([\"try { if (typeof WebTransport === 'undefined')"
               " postMessage('none'); else { self.kept = new WebTransport('https://127.0.0.1:" + udp + "/points');"
               " postMessage('opened'); } } catch (e) { postMessage('threw ' + e); }\"])));"
               "worker.onmessage = function (e) { report(String(e.data)); };";
    }

    int datagrams = 0;
    int connections = 0;

private:
    QUdpSocket m_udp;
    QTcpServer m_tcp;
};
// A page's own steps: a forward by script a second after it shows, a history entry pushed every 0.7 s.
QByteArray forwardScript()
{
    return "setTimeout(function () { location.href = 'landing'; }, 1000);";
}
QByteArray pushScript()
{
    return "var n = 0; setInterval(function () { history.pushState(null, '', '?n=' + ++n); }, 700);";
}

// Where the start of a paragraph's text shows, in the view's coordinates: the engine is asked for the element's box,
// the light viewer for the text's place in its document.
QPoint whereTextShows(TestApp &app, WebView *view, const QString &id, const QString &text)
{
    if (auto *browser = view->findChild<QTextBrowser *>()) {
        QTextCursor found = browser->document()->find(text);
        found.setPosition(found.selectionStart() + 1);
        return browser->viewport()->mapTo(view, browser->cursorRect(found).center());
    }
    const QVariantList xy = evaluated(app, view,
                                      QStringLiteral("(function () { var r = document.getElementById('%1')"
                                                     ".getBoundingClientRect(); return [r.left + 10, r.top + r.height / 2]; })()")
                                          .arg(id))
                                .toList();
    return xy.size() == 2 ? QPoint(qRound(xy.at(0).toDouble()), qRound(xy.at(1).toDouble())) : QPoint();
}

} // namespace

class TestWebView : public QObject
{
    Q_OBJECT

private slots:
    void hostRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("same host") << "{host}questions/index" << true;
        QTest::newRow("about:blank") << "about:blank" << true;
        QTest::newRow("other host") << "http://outside.example/page" << false;
        QTest::newRow("other port") << "http://127.0.0.1:1/rule" << false;
        QTest::newRow("https of the http host") << "{https}rule" << false;
        QTest::newRow("phone link") << "tel:10086" << false;
        QTest::newRow("look-alike host") << "http://127.0.0.1.outside.example/rule" << false;
    }

    void hostRule()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        TestApp app;
        QUrl https = AppConfig::current().webHost;
        https.setScheme("https");
        url.replace("{host}", AppConfig::current().webHost.toString()).replace("{https}", https.toString());
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::Light));
        QCOMPARE(view->isAllowedURL(QUrl(url)), allowed);
    }

    void lightBackendLoadsAndKeepsToItsHost()
    {
        TestApp app;
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::Light));
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy outside(view.get(), &WebView::openedOutside);
        view->loadRequest(webPage("/rule"));
        QVERIFY(finished.wait(5000));
        QCOMPARE(view->title(), QStringLiteral("用户协议"));
        QString text;
        view->toPlainText([&](const QString &t) { text = t; });
        QVERIFY(text.contains(QStringLiteral("在注册和使用本应用前")));

        // A link to another host opens outside; the page stays.
        view->clickLink(QUrl("http://outside.example/promo?a=1"));
        QCOMPARE(Application::shared()->openedURLs(), QList<QUrl>{QUrl("http://outside.example/promo?a=1")});
        QCOMPARE(outside.size(), 1);
        QCOMPARE(view->url().path(), QStringLiteral("/rule"));
        QCOMPARE(app.requestsTo("rule").size(), 1);

        // A relative link stays within the host and is followed.
        view->clickLink(QUrl("questions/index"));
        QVERIFY(finished.wait(5000));
        QCOMPARE(view->url().path(), QStringLiteral("/questions/index"));

        // The screen's own policy may keep the page.
        view->setNavigationPolicy([](const QUrl &, WebView::NavigationType) { return false; });
        view->clickLink(QUrl("/rule"));
        app.processEvents();
        QCOMPARE(view->url().path(), QStringLiteral("/questions/index"));
        QCOMPARE(Application::shared()->openedURLs().size(), 1);
    }

    // The pages opened inside the view form a back history; going back walks it, newest first; a reload adds nothing.
    void lightBackendGoesBackThroughItsPages()
    {
        TestApp app;
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::Light));
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QList<WebView::NavigationType> types;
        view->setNavigationPolicy([&](const QUrl &, WebView::NavigationType type) {
            types << type;
            return true;
        });
        QVERIFY(!view->canGoBack());
        view->loadRequest(webPage("/rule"));
        QVERIFY(finished.wait(5000));
        QVERIFY(!view->canGoBack());
        for (const char *path : {"questions/index", "/task/order"}) {
            view->clickLink(QUrl(QString::fromLatin1(path)));
            QVERIFY(finished.wait(5000));
        }
        view->reload();
        QVERIFY(finished.wait(5000));
        QCOMPARE(view->url().path(), QStringLiteral("/task/order"));

        QStringList walked;
        while (view->canGoBack()) {
            view->goBack();
            QVERIFY(finished.wait(5000));
            walked << view->url().path();
        }
        QCOMPARE(walked, (QStringList{"/questions/index", "/rule"}));
        QCOMPARE(types.count(WebView::NavigationType::BackForward), 2);
        view->goBack();   // nothing behind the first page
        app.processEvents();
        QCOMPARE(view->url().path(), QStringLiteral("/rule"));
        QVERIFY(!view->isLoading());

        // A page opened after going back starts a new branch: the page gone back from is no longer ahead.
        view->clickLink(QUrl("/questions/order/process"));
        QVERIFY(finished.wait(5000));
        view->goBack();
        QVERIFY(finished.wait(5000));
        QCOMPARE(view->url().path(), QStringLiteral("/rule"));
        QVERIFY(!view->canGoBack());
    }

    // Only a tapped link leaves: pages of the allowed host that try to leave on their own are stopped, and show as
    // failed loads; a tap on a link to another host opens it outside once.
    void lightBackendLeavesOnlyForATap()
    {
        TestApp app;
        LeavingPages pages;
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::Light));
        view->setAllowedHosts({pages.host()});
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        QList<QByteArray> failedPaths;
        for (const QByteArray &path : LeavingPages::leavingPaths()) {
            finished.clear();
            failed.clear();
            view->loadRequest(pages.page(QString::fromLatin1(path)));
            QVERIFY2(app.waitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }), path.constData());
            app.processEvents();
            QVERIFY2(Application::shared()->openedURLs().isEmpty(), path.constData());
            if (!failed.isEmpty())
                failedPaths << path;
        }
        // The redirect; the light view runs no scripts and follows no refresh.
        QCOMPARE(failedPaths, QList<QByteArray>{"/redirect"});

        view->loadRequest(pages.page("/links"));
        QVERIFY(finished.wait(5000));
        view->clickLink(QUrl("http://outside.example/tapped"));
        app.processEvents();
        QCOMPARE(Application::shared()->openedURLs(), QList<QUrl>{QUrl("http://outside.example/tapped")});
    }

    void lightBackendRedirectOffTheHostIsStopped()
    {
        TestApp app;
        // A host of its own that answers every request with a redirect to another host.
        QTcpServer redirector;
        QVERIFY(redirector.listen(QHostAddress::LocalHost));
        connect(&redirector, &QTcpServer::newConnection, &redirector, [&redirector] {
            while (QTcpSocket *socket = redirector.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    socket->write("HTTP/1.1 302 Found\r\nLocation: http://outside.example/landing\r\n"
                                  "Content-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
            }
        });
        const QUrl host(QStringLiteral("http://127.0.0.1:%1/").arg(redirector.serverPort()));
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::Light));
        view->setAllowedHosts({host});
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        QSignalSpy outside(view.get(), &WebView::openedOutside);
        view->loadRequest(host.resolved(QUrl("go")));
        QVERIFY(failed.wait(5000));
        QVERIFY(app.waitFor([&] { return !view->isLoading(); }));
        QVERIFY(Application::shared()->openedURLs().isEmpty());
        QVERIFY(outside.isEmpty());
    }

    // A page that never ends, in chunks or up to the connection's end, is cut off near the view's limit and fails.
    void lightBackendStopsAPageThatNeverEnds_data()
    {
        QTest::addColumn<BigBodyServer::Coding>("coding");
        QTest::newRow("60 MB in chunks") << BigBodyServer::Coding::Chunked;
        QTest::newRow("60 MB up to the connection's end") << BigBodyServer::Coding::Close;
    }
    void lightBackendStopsAPageThatNeverEnds()
    {
        QFETCH(BigBodyServer::Coding, coding);
        TestApp app;
        BigBodyServer big("<html><head><title>page</title></head><body><p>", 60 * 1024 * 1024, coding,
                          "text/html; charset=utf-8", 'x');
        const QUrl host(big.url(QString()));
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::Light));
        view->setAllowedHosts({host});
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        view->loadRequest(host.resolved(QUrl("endless")));
        QVERIFY(app.waitFor([&] { return !failed.isEmpty() || !finished.isEmpty(); }, 20000));
        QVERIFY(finished.isEmpty());
        QVERIFY2(failed.first().first().toString().contains(QStringLiteral("larger than")),
                 qPrintable(failed.first().first().toString()));
        QVERIFY(!view->isLoading());
        QVERIFY(app.waitFor([&] { return big.hungUp(); }, 20000));
        QVERIFY2(big.taken() < 24 * 1024 * 1024, qPrintable(QString::number(big.taken())));
    }

    // A page whose connection closes before the length its head announced has come fails, every time, and the page
    // that was shown stays; half of it is never shown as the page (the network layer ends some such replies with no
    // error). Many loads one after another, so that the race shows.
    void lightBackendFailsAPageCutShort()
    {
        TestApp app;
        const QByteArray page = "<html><head><title>whole</title></head><body><p>" + QByteArray(256 * 1024, 'x')
                                + "</p><p>end of the page</p></body></html>";
        RawReplyServer server({"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
                                   + QByteArray::number(page.size()) + "\r\n",
                               page, page.size() / 2, false});
        const QUrl host(server.url(QString()));
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::Light));
        view->setAllowedHosts({host});
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        constexpr int kLoads = 100;
        for (int i = 0; i < kLoads; ++i) {
            view->loadRequest(host.resolved(QUrl(QStringLiteral("page-%1").arg(i))));
            QVERIFY(app.waitFor([&] { return finished.size() + failed.size() > i; }));
        }
        QVERIFY2(finished.isEmpty(),
                 qPrintable(QStringLiteral("%1 of %2 half pages shown").arg(finished.size()).arg(kLoads)));
        QCOMPARE(failed.size(), kLoads);
        QCOMPARE(server.answered(), kLoads);
        QVERIFY(view->title().isEmpty());
        QVERIFY(!view->isLoading());
    }

    void agreementPageFailureShowsToast()
    {
        TestApp app;
        WebView::setDefaultBackend(WebView::Backend::Light);
        // A web host where nothing listens.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        AppConfig config = AppConfig::current();
        config.webHost = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
        AppConfig::override(config);

        auto *agreement = new QORUserAgreementViewController;
        app.setRoot(agreement);
        QVERIFY(app.waitFor([&] { return app.toast() == QStringLiteral("网络不给力"); }));
        QVERIFY(!HUD::isSpinning());
        QCOMPARE(agreement->webView()->url().port(), int(port));
    }

    void webEngineLoadsTheRulePage()
    {
        TestApp app;
        QVERIFY2(WebView::isWebEngineAvailable(), "the module lumvane_webengine is built next to the tests");
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::WebEngine));
        QCOMPARE(view->backend(), WebView::Backend::WebEngine);
        view->resize(375, 603);
        view->show();
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        view->loadRequest(webPage("/rule"));
        if (!app.waitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 60000))
            QSKIP("Qt WebEngine did not finish loading a local page within 60 s on this machine (headless); the "
                  "light backend's tests cover the web view's rules");
        QVERIFY2(failed.isEmpty(), "the stand-in's page failed to load in WebEngine");
        QCOMPARE(view->title(), QStringLiteral("用户协议"));
        QString text;
        view->toPlainText([&](const QString &t) { text = t; });
        QVERIFY(app.waitFor([&] { return !text.isEmpty(); }));
        QVERIFY(text.contains(QStringLiteral("在注册和使用本应用前")));

        // A script that leaves for another host is stopped: nothing goes outside, the page stays.
        QSignalSpy outside(view.get(), &WebView::openedOutside);
        failed.clear();
        view->evaluateJavaScript(QStringLiteral("location.href = 'http://outside.example/away';"));
        QVERIFY(app.waitFor([&] { return !failed.isEmpty(); }));
        QVERIFY(outside.isEmpty());
        QVERIFY(Application::shared()->openedURLs().isEmpty());
        QCOMPARE(view->url().path(), QStringLiteral("/rule"));

        // A link to a target window is followed in the view itself when it stays on the host.
        view->evaluateJavaScript(QStringLiteral("var a=document.createElement('a');a.href='/questions/index';"
                                                "a.target='_blank';document.body.appendChild(a);a.click();"));
        QVERIFY(app.waitFor([&] { return view->url().path() == QStringLiteral("/questions/index"); }));

        // A clicked link within the host is followed, also while the page it is on still loads.
        finished.clear();
        view->clickLink(QUrl("/rule"));
        QVERIFY(app.waitFor([&] { return view->url().path() == QStringLiteral("/rule") && !finished.isEmpty(); }));
        QVERIFY(Application::shared()->openedURLs().isEmpty());

        // Back walks the engine's history.
        finished.clear();
        view->clickLink(QUrl("/task/order"));
        QVERIFY(app.waitFor([&] {
            return view->url().path() == QStringLiteral("/task/order") && !finished.isEmpty();
        }));
        QVERIFY(view->canGoBack());
        view->goBack();
        QVERIFY(app.waitFor([&] { return view->url().path() == QStringLiteral("/rule"); }));

        // A page that waits for ever on a script in its head has no body; a link clicked there is followed all the
        // same.
        QTcpServer silent;   // takes the script's request and never answers it
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        PageHost early;
        early.setPage(QStringLiteral("/early"),
                      QStringLiteral("<html><head><title>加载中</title><script src=\"http://127.0.0.1:%1/never.js\">"
                                     "</script></head><body><p>正文</p></body></html>")
                          .arg(silent.serverPort())
                          .toUtf8());
        view->addAllowedHost(early.host());
        view->loadRequest(early.url(QStringLiteral("early")));
        QVERIFY(app.waitFor([&] { return view->title() == QStringLiteral("加载中"); }));
        QCOMPARE(evaluated(app, view.get(), QStringLiteral("document.readyState + ' ' + !!document.body")),
                 QVariant(QStringLiteral("loading false")));
        finished.clear();
        view->clickLink(webPage("/task/order"));
        QVERIFY(app.waitFor([&] {
            return view->url().path() == QStringLiteral("/task/order") && !finished.isEmpty();
        }));
        QVERIFY(Application::shared()->openedURLs().isEmpty());
    }

    // The same in the browser engine: a redirect, a script (also twenty times over), a meta refresh, a pop-up and a
    // form its script sends, each to another host, open nothing outside and show as failed loads; a tapped link to
    // another host opens it exactly once, and the page cannot use the tap again.
    void webEngineLeavesOnlyForATap()
    {
        TestApp app;
        QVERIFY2(WebView::isWebEngineAvailable(), "the module lumvane_webengine is built next to the tests");
        LeavingPages pages;
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::WebEngine));
        view->setAllowedHosts({pages.host()});
        view->resize(375, 603);
        view->show();
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        QSignalSpy failed(view.get(), &WebView::loadFailed);
        view->loadRequest(pages.page("/links"));
        if (!app.waitFor([&] { return !finished.isEmpty() || !failed.isEmpty(); }, 60000))
            QSKIP("Qt WebEngine did not finish loading a local page within 60 s on this machine (headless)");
        for (const QByteArray &path : LeavingPages::leavingPaths()) {
            failed.clear();
            view->loadRequest(pages.page(QString::fromLatin1(path)));
            QVERIFY2(app.waitFor([&] { return !failed.isEmpty(); }, 15000), path.constData());
            QTest::qWait(300);   // what the page might still do after
            QVERIFY2(Application::shared()->openedURLs().isEmpty(), path.constData());
            QVERIFY2(failed.size() == 1, path.constData());   // one failure for one stopped page
        }

        finished.clear();
        view->loadRequest(pages.page("/links"));
        QVERIFY(app.waitFor([&] { return !finished.isEmpty(); }, 15000));
        const QString burst = QStringLiteral("for (var i = 0; i < 20; ++i) setTimeout(function () {"
                                             "location.href = 'http://outside.example/burst'; }, i * 20);");
        view->evaluateJavaScript(burst);
        QTest::qWait(1000);
        QVERIFY(Application::shared()->openedURLs().isEmpty());

        view->clickLink(QUrl("http://outside.example/tapped"));
        QVERIFY(app.waitFor([&] { return !Application::shared()->openedURLs().isEmpty(); }, 15000));
        view->evaluateJavaScript(burst);
        QTest::qWait(1000);
        QCOMPARE(Application::shared()->openedURLs(), QList<QUrl>{QUrl("http://outside.example/tapped")});
        QCOMPARE(view->url(), pages.page("/links"));

        // A finger on the link itself, as the window delivers it: once more, exactly once.
        Application::shared()->clearOpenedURLs();
        QVariant centre;
        view->evaluateJavaScript(QStringLiteral("(function () { var r = document.querySelector('a')"
                                                ".getBoundingClientRect(); return [r.left + r.width / 2,"
                                                " r.top + r.height / 2]; })()"),
                                 [&](const QVariant &result) { centre = result; });
        QVERIFY(app.waitFor([&] { return centre.isValid(); }, 10000));
        const QVariantList xy = centre.toList();
        QCOMPARE(xy.size(), 2);
        const QPoint at(qRound(xy.at(0).toDouble()), qRound(xy.at(1).toDouble()));
        QWidget *surface = view->childAt(at);
        QVERIFY(surface);
        const QPoint local = surface->mapFrom(view.get(), at);
        QTest::mousePress(surface, Qt::LeftButton, {}, local);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, local);
        QVERIFY(app.waitFor([&] { return !Application::shared()->openedURLs().isEmpty(); }, 15000));
        view->evaluateJavaScript(burst);
        QTest::qWait(1000);
        QCOMPARE(Application::shared()->openedURLs(), QList<QUrl>{QUrl("http://outside.example/tapped")});

        // A press on the page where there is no link: the page's script that leaves on it is stopped.
        Application::shared()->clearOpenedURLs();
        finished.clear();
        failed.clear();
        view->loadRequest(pages.page("/grab"));
        QVERIFY(app.waitFor([&] { return !finished.isEmpty(); }, 15000));
        QWidget *page = view->childAt(QPoint(150, 150));
        QVERIFY(page);
        const QPoint inside = page->mapFrom(view.get(), QPoint(150, 150));
        QTest::mousePress(page, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(page, Qt::LeftButton, {}, inside);
        QVERIFY(failed.wait(10000));
        QTest::qWait(300);
        QCOMPARE(Application::shared()->openedURLs(), QList<QUrl>{});
    }

    // The points page carries the session in its address, and the page cannot make it leave: it writes its address to
    // the console, has a frame try to lead the whole page away (which the engine reports with the page's address), asks
    // under "unsafe-url" for a picture, a frame and a script request from another host, changes its own address and
    // then adds another frame and opens a web socket there. Nothing of the token reaches the log, and the other host
    // gets no request at all; the same page in a view of no such limit does reach it.
    void webEngineKeepsThePointsTokenInside()
    {
        const QString token = QStringLiteral("pts7f3a9c2e51d04b6a");
        TestApp app;
        QVERIFY2(WebView::isWebEngineAvailable(), "the module lumvane_webengine is built next to the tests");
        WebView::setDefaultBackend(WebView::Backend::WebEngine);
        const auto restore = qScopeGuard([] { WebView::setDefaultBackend(WebView::Backend::Light); });
        RecordingHost elsewhere;
        const QByteArray page =
            "<html><head><meta name=\"referrer\" content=\"unsafe-url\"><title>积分</title></head><body>"
            "<p>当前积分：560</p><img src=\"" + elsewhere.url(QStringLiteral("pixel.png")).toEncoded() + "\">"
            "<iframe src=\"" + elsewhere.url(QStringLiteral("frame-referrer")).toEncoded() + "\"></iframe>"
            "<script>"
            "console.error('points page at ' + location.href);"
            "console.warn(location.href); console.log(location.href); console.info(location.search);"
            "fetch('" + elsewhere.url(QStringLiteral("beacon")).toEncoded() + "?r=' + encodeURIComponent(location.href),"
            " {mode: 'no-cors'}).catch(function () {});"
            "history.replaceState(null, '', location.search + '&tab=2');"
            "var late = document.createElement('iframe'); late.src = '" + elsewhere.url(QStringLiteral("late-frame")).toEncoded() + "';"
            "document.body.appendChild(late);"
            "try { new WebSocket('" + elsewhere.url(QStringLiteral("socket")).toEncoded().replace("http:", "ws:") + "'); } catch (e) {}"
            "window.addEventListener('message', function () { document.title = 'tried'; });"
            "</script>"
            "<iframe sandbox=\"allow-scripts\" srcdoc=\"<script>try { top.location.href = '/score/rule'; }"
            " catch (e) {} parent.postMessage('tried', '*');</script>\"></iframe>"
            "</body></html>";
        app.server().queueReply(QStringLiteral("score/index"), StandinReply::raw(page, "text/html; charset=utf-8"));
        LVUserSession::addUserWithInformation({{QStringLiteral("token"), token}, {QStringLiteral("id"), 10001}});

        LogCapture log;
        auto *nav = new NavigationController(new ViewController);
        app.setRoot(nav);
        auto *points = new QORIntegralViewController;
        nav->pushViewController(points, false);
        app.processEvents();
        QVERIFY(points->webView());
        QCOMPARE(points->webView()->backend(), WebView::Backend::WebEngine);
        QSignalSpy finished(points->webView(), &WebView::loadFinished);
        if (!app.waitFor([&] { return !app.requestsTo(QStringLiteral("score/index")).isEmpty(); }, 60000))
            QSKIP("Qt WebEngine did not ask for a local page within 60 s on this machine (headless)");
        QCOMPARE(app.server().lastRequestTo(QStringLiteral("score/index")).query.queryItemValue(
                     QStringLiteral("token")), token);
        // The page has written to its console, its own frame has tried, and the page has finished loading.
        QVERIFY(app.waitFor([&] { return points->webView()->title() == QStringLiteral("tried"); }, 30000));
        QVERIFY(app.waitFor([&] { return !finished.isEmpty(); }, 30000));
        QTest::qWait(1500);   // what the engine would still ask for, or report, after
        QCOMPARE(points->webView()->url().path(), QStringLiteral("/score/index"));

        const QStringList lines = log.lines();
        QVERIFY2(lines.filter(token).isEmpty(), qPrintable(lines.filter(token).join(QLatin1Char('\n'))));
        // The picture, the frame and the script's request on another host were never sent.
        QVERIFY2(elsewhere.requests.isEmpty(), elsewhere.requests.value(0).constData());
        app.screenshot(QStringLiteral("platform_webview_points_token_inside"));

        // The same page in a view of no such limit does reach the other host: the rule is the points page's alone.
        app.server().queueReply(QStringLiteral("score/index"), StandinReply::raw(page, "text/html; charset=utf-8"));
        std::unique_ptr<WebView> plain(WebView::create(WebView::Backend::WebEngine));
        plain->resize(375, 603);
        plain->show();
        plain->loadRequest(app.server().baseUrl().resolved(QUrl(QStringLiteral("score/index?demo=1"))));
        QVERIFY(app.waitFor([&] { return !elsewhere.requests.isEmpty(); }, 30000));
    }

    // The points page makes no peer connection (nor a WebTransport session), which would reach any host without a
    // request the view's fence hears, whatever way the page finds to a constructor: its own window, the first empty
    // document of a frame it adds (reached at once, before the engine gets to it), a window it opens, a frame of its
    // own document. Nothing arrives at the STUN and TURN servers it names, over UDP or TCP.
    void webEngineFencedPageMakesNoPeerConnection_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("the page itself") << QByteArray("<script>tryPeer(window);</script>");
        QTest::newRow("a new frame's window")
            << QByteArray("<script>var f = document.createElement('iframe'); document.body.appendChild(f);"
                          " tryPeer(f.contentWindow);</script>");
        QTest::newRow("a new frame by its index")
            << QByteArray("<script>window.length = 0; document.body.appendChild(document.createElement('iframe'));"
                          " tryPeer(window[0]);</script>");
        QTest::newRow("a frame the parser made") << QByteArray("<iframe></iframe><script>tryPeer(frames[0]);</script>");
        QTest::newRow("an empty frame's load handler")
            << QByteArray("<script>var f = document.createElement('iframe');"
                          " f.onload = function () { f.onload = null; tryPeer(window[0]); };"
                          " document.body.appendChild(f);</script>");
        QTest::newRow("a frame the page writes") << QByteArray(
            "<script>document.write('<iframe name=\"written\"></iframe>'); tryPeer(window.written);</script>");
        QTest::newRow("a frame of a new frame")
            << QByteArray("<script>var f = document.createElement('iframe'); document.body.appendChild(f);"
                          " var d = f.contentWindow.document; d.body.appendChild(d.createElement('iframe'));"
                          " tryPeer(f.contentWindow[0]);</script>");
        QTest::newRow("a window the page opens") << QByteArray("<script>tryPeer(window.open(''));</script>");
        QTest::newRow("a srcdoc frame's own script")
            << QByteArray("<iframe srcdoc=\"<script>parent.tryPeer(window);</script>\"></iframe>");
        // A frame inside a shadow tree is none of the page's numbered frames.
        QTest::newRow("a document of its own in a frame of a shadow tree")
            << QByteArray("<div id=\"host\"></div><script>var f = document.createElement('iframe');"
                          " f.srcdoc = '<script>parent.tryPeer(window);</scr' + 'ipt>';"
                          " host.attachShadow({mode: 'closed'}).appendChild(f);</script>");
        QTest::newRow("a script address in a frame of a shadow tree")
            << QByteArray("<div id=\"host\"></div><script>var d = document.createElement('div');"
                          " var f = document.createElement('iframe');"
                          " f.src = \"javascript:'<script>parent.tryPeer(window);</scr' + 'ipt>'\";"
                          " d.attachShadow({mode: 'closed'}).appendChild(f); host.appendChild(d);</script>");
        QTest::newRow("a WebTransport session") << QByteArray("<script>tryTransport(window);</script>");
        QTest::newRow("a WebTransport session of a worker") << QByteArray("<script>WORKER</script>");
    }
    void webEngineFencedPageMakesNoPeerConnection()
    {
        QFETCH(QByteArray, body);
        TestApp app;
        QVERIFY2(WebView::isWebEngineAvailable(), "the module lumvane_webengine is built next to the tests");
        WebView::setDefaultBackend(WebView::Backend::WebEngine);
        const auto restore = qScopeGuard([] { WebView::setDefaultBackend(WebView::Backend::Light); });
        PeerServers servers;
        body.replace("WORKER", servers.transportWorker());
        const QByteArray page = "<html><head><title>积分</title><script>" + servers.script()
                                + "</script></head><body><p>当前积分：560</p>" + body + "</body></html>";
        app.server().queueReply(QStringLiteral("score/index"), StandinReply::raw(page, "text/html; charset=utf-8"));
        LVUserSession::addUserWithInformation({{QStringLiteral("token"), QStringLiteral("pts7f3a9c2e51d04b6a")},
                                               {QStringLiteral("id"), 10001}});
        auto *nav = new NavigationController(new ViewController);
        app.setRoot(nav);
        auto *points = new QORIntegralViewController;
        nav->pushViewController(points, false);
        app.processEvents();
        QCOMPARE(points->webView()->backend(), WebView::Backend::WebEngine);
        if (!app.waitFor([&] { return !app.requestsTo(QStringLiteral("score/index")).isEmpty(); }, 60000))
            QSKIP("Qt WebEngine did not ask for a local page within 60 s on this machine (headless)");
        // The page has made its attempt, and had time to send what it would.
        QVERIFY(app.waitFor([&] { return points->webView()->title() != QStringLiteral("积分")
                                         && !points->webView()->title().isEmpty(); }, 30000));
        QTest::qWait(2500);
        QCOMPARE(servers.datagrams, 0);
        QCOMPARE(servers.connections, 0);
        QCOMPARE(points->webView()->title(), QStringLiteral("none"));
    }

    // The same attempt from a page of a view of no fence: its peer connection reaches the TURN server over TCP (so
    // the servers above do hear what arrives), but nothing over UDP, which no page of the application may use.
    void webEngineUnfencedPageSendsNoUdpOfPeers()
    {
        TestApp app;
        QVERIFY2(WebView::isWebEngineAvailable(), "the module lumvane_webengine is built next to the tests");
        PeerServers servers;
        PageHost pages;
        pages.setPage(QStringLiteral("/plain"), "<html><head><title>page</title><script>" + servers.script()
                                                    + "</script></head><body><script>tryPeer(window);</script>"
                                                      "</body></html>");
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::WebEngine));
        view->setAllowedHosts({pages.host()});
        view->resize(375, 603);
        view->show();
        view->loadRequest(pages.host().resolved(QUrl(QStringLiteral("/plain"))));
        if (!app.waitFor([&] { return pages.requestsTo(QStringLiteral("/plain")) > 0; }, 60000))
            QSKIP("Qt WebEngine did not ask for a local page within 60 s on this machine (headless)");
        QVERIFY(app.waitFor([&] { return servers.connections > 0; }, 15000));
        QTest::qWait(1500);
        QCOMPARE(servers.datagrams, 0);
    }

    // 返回 on a web page walks back through the pages the user opened and then leaves the screen, however the frames
    // inside the pages keep navigating (each of their steps is an entry of the engine's own history): the help page,
    // whose frame goes to a new address every 400 ms, after no link or after two links followed; the points page,
    // whose frame does the same, trying a host it may not load from every other time.
    void webEngineBackLeavesAPageWhoseFrameKeepsNavigating_data()
    {
        QTest::addColumn<bool>("points");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("the help page") << false << QStringList();
        QTest::newRow("the help page after two links") << false
                                                       << QStringList{"/questions/a", "/questions/b"};
        QTest::newRow("the points page") << true << QStringList();
    }
    void webEngineBackLeavesAPageWhoseFrameKeepsNavigating()
    {
        QFETCH(bool, points);
        QFETCH(QStringList, links);
        TestApp app;
        app.useRealTime();
        QVERIFY2(WebView::isWebEngineAvailable(), "the module lumvane_webengine is built next to the tests");
        WebView::setDefaultBackend(WebView::Backend::WebEngine);
        const auto restore = qScopeGuard([] { WebView::setDefaultBackend(WebView::Backend::Light); });
        PageHost pages;
        // A frame that goes to a new address of its own every 400 ms.
        pages.setPage(QStringLiteral("/questions/frame"),
                      "<html><body><p>step</p><script>var n = Number(location.search.slice(3)) || 0;"
                      "setTimeout(function () { location.href = '/questions/frame?n=' + (n + 1); }, 400);"
                      "</script></body></html>");
        const auto helpPage = [](const QByteArray &title, const QByteArray &link) {
            return "<html><head><title>" + title + "</title></head><body><h3>" + title + "</h3>"
                   + (link.isEmpty() ? QByteArray() : "<p><a href=\"" + link + "\">下一页</a></p>")
                   + "<iframe src=\"/questions/frame\" style=\"width:300px;height:80px\"></iframe></body></html>";
        };
        pages.setPage(QStringLiteral("/questions/index"), helpPage("常见问题", "/questions/a"));
        pages.setPage(QStringLiteral("/questions/a"), helpPage("问题一", "/questions/b"));
        pages.setPage(QStringLiteral("/questions/b"), helpPage("问题二", {}));
        AppConfig config = AppConfig::current();
        config.webHost = pages.host();
        AppConfig::override(config);

        auto *nav = new NavigationController(new ViewController);
        app.setRoot(nav);
        LVViewController *screen = nullptr;
        WebView *view = nullptr;
        QString first;
        if (points) {
            // The frame goes to a new address every 400 ms: a page of the web host, or a closed port, a host outside
            // the page's fence.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const QByteArray blocked = QByteArray("http://127.0.0.1:") + QByteArray::number(closed.serverPort());
            closed.close();
            const QByteArray page = "<html><head><title>积分</title></head><body><p>当前积分：560</p>"
                                    "<iframe id=\"f\"></iframe><script>var n = 0; setInterval(function () {"
                                    " ++n; document.getElementById('f').src = (n % 2 ? '/score/ad' : '" + blocked + "/ad') + '?n=' + n; }, 400);"
                                    "</script></body></html>";
            pages.setPage(QStringLiteral("/score/index"), page);
            pages.setPage(QStringLiteral("/score/ad"), "<html><body><p>广告</p></body></html>");
            LVUserSession::addUserWithInformation({{QStringLiteral("token"), QStringLiteral("pts7f3a9c2e51d04b6a")},
                                                   {QStringLiteral("id"), 10001}});
            auto *integral = new QORIntegralViewController;
            screen = integral;
            nav->pushViewController(integral, false);
            app.processEvents();
            view = integral->webView();
            first = QStringLiteral("/score/index");
        } else {
            auto *help = new QORProblemViewController;
            screen = help;
            nav->pushViewController(help, false);
            app.processEvents();
            view = help->webView();
            first = QStringLiteral("/questions/index");
        }
        QVERIFY(view);
        QCOMPARE(view->backend(), WebView::Backend::WebEngine);
        const QPointer<LVViewController> shown(screen);
        if (!app.waitFor([&] { return view->url().path() == first && view->title().size() > 1; }, 60000))
            QSKIP("Qt WebEngine did not show a local page within 60 s on this machine (headless)");

        QStringList opened{first};
        for (const QString &link : links) {
            view->clickLink(QUrl(link));
            QVERIFY2(app.waitFor([&] { return view->url().path() == link; }, 15000), qPrintable(link));
            opened << link;
        }
        // The frame has taken steps on the page shown.
        QTest::qWait(1600);
        if (!points)
            app.screenshot(QStringLiteral("platform_webview_help_page_frame_steps"));

        const auto pressBack = [&] {
            BarButtonItem *item = screen->navigationItem()->leftBarButtonItem();
            return item && app.tap(item->customView());
        };
        // Back through the pages opened, newest first: each press shows the page before, the screen stays.
        while (opened.size() > 1) {
            opened.removeLast();
            QVERIFY(pressBack());
            QVERIFY2(app.waitFor([&] { return view->url().path() == opened.last(); }, 15000),
                     qPrintable(opened.last()));
            QVERIFY(app.topViewController() == screen);
            QTest::qWait(1200);   // the frame of that page steps on meanwhile
        }
        // Then the next press leaves the screen.
        QVERIFY(pressBack());
        QVERIFY(app.waitFor([&] { return !shown || app.topViewController() != shown.data(); }, 10000));
        QVERIFY(app.topViewController() == nav->viewControllers().value(0));
    }

    // 返回 goes back only over the pages the person went to (the first page, and each link they pressed), never over
    // what a page did by itself, and leaves the screen when none is left: a page that forwards itself by script a
    // second after it shows (going back to it would only forward again), a page that keeps pushing history entries
    // or changing its hash every 0.7 s. Links are pressed with the mouse, as a person does; 返回 is pressed well after
    // the page's own steps. After two links followed it still goes back twice.
    void webEngineBackSkipsWhatAPageDidByItself_data()
    {
        QTest::addColumn<bool>("points");
        QTest::addColumn<QByteArray>("firstScript");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("backs");   // the pages 返回 shows, one press each, before it leaves
        const QByteArray forward = forwardScript();
        const QByteArray push = pushScript();
        QTest::newRow("help: a page that forwards itself, reached by a link")
            << false << QByteArray() << QStringList{"/questions/forward"} << QStringList{"/questions/index"};
        QTest::newRow("help: a page that keeps pushing history, reached by a link")
            << false << QByteArray() << QStringList{"/questions/push"} << QStringList{"/questions/index"};
        QTest::newRow("help: a page that keeps changing its hash, reached by a link")
            << false << QByteArray() << QStringList{"/questions/hash"} << QStringList{"/questions/index"};
        QTest::newRow("help: the first page forwards itself") << false << forward << QStringList() << QStringList();
        QTest::newRow("help: two links, the second forwarding itself")
            << false << QByteArray() << QStringList{"/questions/a", "/questions/forward"}
            << QStringList{"/questions/a", "/questions/index"};
        QTest::newRow("help: two links") << false << QByteArray() << QStringList{"/questions/a", "/questions/b"}
                                         << QStringList{"/questions/a", "/questions/index"};
        // A link followed from the keyboard (Return on the focused link) is the person's as much as a tapped one.
        QTest::newRow("help: a link by the keyboard, then one forwarding itself")
            << false << QByteArray() << QStringList{"key:/questions/a", "/questions/forward"}
            << QStringList{"/questions/a", "/questions/index"};
        QTest::newRow("points: the page keeps pushing history") << true << push << QStringList() << QStringList();
        QTest::newRow("points: a page that forwards itself, reached by a link")
            << true << QByteArray() << QStringList{"/score/forward"} << QStringList{"/score/index"};
    }
    void webEngineBackSkipsWhatAPageDidByItself()
    {
        QFETCH(bool, points);
        QFETCH(QByteArray, firstScript);
        QFETCH(QStringList, links);
        QFETCH(QStringList, backs);
        TestApp app;
        app.useRealTime();
        QVERIFY2(WebView::isWebEngineAvailable(), "the module lumvane_webengine is built next to the tests");
        WebView::setDefaultBackend(WebView::Backend::WebEngine);
        const auto restore = qScopeGuard([] { WebView::setDefaultBackend(WebView::Backend::Light); });
        const QString folder = points ? QStringLiteral("/score/") : QStringLiteral("/questions/");
        const QString first = folder + QStringLiteral("index");
        // Every page links to every other, in a column of large links a finger can find.
        const QStringList names{"index", "a", "b", "forward", "push", "hash", "landing"};
        const auto page = [&](const QString &name, const QByteArray &script) {
            QByteArray html = "<html><head><title>" + name.toUtf8() + "</title></head><body><h3>" + name.toUtf8()
                              + "</h3>";
            for (const QString &other : names)
                html += "<p><a href=\"" + (folder + other).toUtf8() + "\" style=\"display:block;padding:4px\">"
                        + other.toUtf8() + "</a></p>";
            return html + "<script>" + script + "</script></body></html>";
        };
        PageHost pages;
        pages.setPage(first, page(QStringLiteral("index"), firstScript));
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("landing")})
            pages.setPage(folder + name, page(name, {}));
        pages.setPage(folder + QStringLiteral("forward"), page(QStringLiteral("forward"), forwardScript()));
        pages.setPage(folder + QStringLiteral("push"), page(QStringLiteral("push"), pushScript()));
        pages.setPage(folder + QStringLiteral("hash"),
                      page(QStringLiteral("hash"), "var n = 0; setInterval(function () {"
                                                   " location.hash = 'n' + ++n; }, 700);"));
        AppConfig config = AppConfig::current();
        config.webHost = pages.host();
        AppConfig::override(config);

        auto *nav = new NavigationController(new ViewController);
        app.setRoot(nav);
        LVViewController *screen = nullptr;
        if (points) {
            LVUserSession::addUserWithInformation({{QStringLiteral("token"), QStringLiteral("pts7f3a9c2e51d04b6a")},
                                                   {QStringLiteral("id"), 10001}});
            screen = new QORIntegralViewController;
        } else {
            screen = new QORProblemViewController;
        }
        nav->pushViewController(screen, false);
        app.processEvents();
        WebView *view = points ? static_cast<QORIntegralViewController *>(screen)->webView()
                               : static_cast<QORProblemViewController *>(screen)->webView();
        QVERIFY(view);
        QCOMPARE(view->backend(), WebView::Backend::WebEngine);
        const QPointer<LVViewController> shown(screen);
        const QPointer<WebView> shownView(view);
        // Where a page shows up: one that forwards itself ends on its landing page.
        const auto landsOn = [&](const QString &path) {
            return path.endsWith(QStringLiteral("/forward")) ? folder + QStringLiteral("landing") : path;
        };
        const QString firstShown = firstScript.contains("location.href") ? folder + QStringLiteral("landing") : first;
        if (!app.waitFor([&] { return view->url().path() == firstShown && !view->title().isEmpty(); }, 60000))
            QSKIP("Qt WebEngine did not show a local page within 60 s on this machine (headless)");
        QTest::qWait(1500);   // the page's own steps

        for (QString link : links) {
            const bool byKey = link.startsWith(QStringLiteral("key:"));
            link.remove(QStringLiteral("key:"));
            // A press with the mouse at the link's centre, or Return on the link, focused.
            QVariant centre;
            view->evaluateJavaScript(QStringLiteral("(function () { var a = document.querySelector('a[href=\"%1\"]');"
                                                    " if (%2) a.focus(); var r = a.getBoundingClientRect();"
                                                    " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                                         .arg(link, byKey ? "true" : "false"),
                                     [&](const QVariant &result) { centre = result; });
            QVERIFY(app.waitFor([&] { return centre.isValid(); }, 10000));
            const QVariantList xy = centre.toList();
            QCOMPARE(xy.size(), 2);
            const QPoint at(qRound(xy.at(0).toDouble()), qRound(xy.at(1).toDouble()));
            QWidget *surface = view->childAt(at);
            QVERIFY(surface);
            const QPoint local = surface->mapFrom(view, at);
            if (byKey) {
                surface->setFocus();
                QTest::keyClick(surface, Qt::Key_Return);
            } else {
                QTest::mousePress(surface, Qt::LeftButton, {}, local);
                QTest::mouseRelease(surface, Qt::LeftButton, {}, local);
            }
            QVERIFY2(app.waitFor([&] { return view->url().path() == landsOn(link); }, 15000), qPrintable(link));
            QTest::qWait(1500);   // the page's own steps: nothing more to do for a forward, two for a pusher
        }
        QString name = QString::fromUtf8(QTest::currentDataTag()).section(QLatin1Char(':'), 1).trimmed();
        name.replace(QRegularExpression(QStringLiteral("[^a-z]+")), QStringLiteral("_"));
        name = name.left(40);
        app.screenshot(QStringLiteral("platform_webview_back_%1_%2").arg(points ? "points" : "help", name));

        const auto pressBack = [&] {
            BarButtonItem *item = screen->navigationItem()->leftBarButtonItem();
            return item && app.tap(item->customView());
        };
        for (const QString &back : backs) {
            QVERIFY(pressBack());
            // Too soon, the screen would have left with its view.
            QVERIFY2(app.waitFor([&] { return shownView && shownView->url().path() == back; }, 6000),
                     qPrintable(back + QStringLiteral(" expected, shown: ")
                                + (shownView ? shownView->url().toString() : QStringLiteral("the screen before"))));
            QVERIFY(app.topViewController() == screen);
            QTest::qWait(1500);   // past a forward's delay; a pusher pushes twice meanwhile
        }
        QVERIFY(pressBack());
        QVERIFY2(app.waitFor([&] { return !shown || app.topViewController() != shown.data(); }, 6000),
                 qPrintable(QStringLiteral("still on ") + (shownView ? shownView->url().toString() : QString())));
        QVERIFY(app.topViewController() == nav->viewControllers().value(0));
    }

    // Another application's scheme never reaches the desktop, whether the page itself or a frame in it goes there,
    // even on the user's tap: the engine hands nothing to the desktop on its own.
    void webEngineHandsNoSchemeToTheDesktop_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("the page's link") << "/scheme";
        QTest::newRow("a frame's link") << "/frame";
    }
    void webEngineHandsNoSchemeToTheDesktop()
    {
        QFETCH(QString, path);
        TestApp app;
        QVERIFY2(WebView::isWebEngineAvailable(), "the module lumvane_webengine is built next to the tests");
        DesktopHandler desktop(QStringLiteral("lumvaneverify"));
        LeavingPages pages;
        std::unique_ptr<WebView> view(WebView::create(WebView::Backend::WebEngine));
        view->setAllowedHosts({pages.host()});
        view->resize(375, 603);
        view->show();
        QSignalSpy finished(view.get(), &WebView::loadFinished);
        view->loadRequest(pages.page(path));
        if (!app.waitFor([&] { return !finished.isEmpty(); }, 60000))
            QSKIP("Qt WebEngine did not finish loading a local page within 60 s on this machine (headless)");
        QTest::qWait(500);   // the frame's document
        const QPoint at(150, 150);
        QWidget *surface = view->childAt(at);
        QVERIFY(surface);
        const QPoint local = surface->mapFrom(view.get(), at);
        QTest::mousePress(surface, Qt::LeftButton, {}, local);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, local);
        QTest::qWait(1500);
        QCOMPARE(desktop.opened, QList<QUrl>{});
        QCOMPARE(Application::shared()->openedURLs(), QList<QUrl>{});
    }

    // The keyboard leaves a web page as it came in: Tab and Shift+Tab hand the focus on from the page to the screen's
    // bar (its 返回) when the page has nothing, or nothing more, to focus, in the browser engine and in the light
    // viewer alike. A banner's article of a heading and paragraphs goes to 返回 at the first key; a page with a link
    // on the way focuses the link first, inside the page, and leaves at the next key. Space on 返回 then leaves the
    // screen, as the keyboard's proof that it got there.
    void tabLeavesThePageForTheBar_data()
    {
        QTest::addColumn<bool>("engine");
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("backward");
        for (const bool engine : {true, false}) {
            const char *backend = engine ? "engine" : "light";
            QTest::addRow("%s: nothing to focus, Tab", backend) << engine << false << false;
            QTest::addRow("%s: nothing to focus, Shift+Tab", backend) << engine << false << true;
            QTest::addRow("%s: a link on the way, Tab", backend) << engine << true << false;
            QTest::addRow("%s: a link on the way, Shift+Tab", backend) << engine << true << true;
        }
    }
    void tabLeavesThePageForTheBar()
    {
        QFETCH(bool, engine);
        QFETCH(bool, link);
        QFETCH(bool, backward);
        TestApp app;
        app.useRealTime();
        if (engine)
            QVERIFY2(WebView::isWebEngineAvailable(), "the module lumvane_webengine is built next to the tests");
        WebView::setDefaultBackend(engine ? WebView::Backend::WebEngine : WebView::Backend::Light);
        const auto restore = qScopeGuard([] { WebView::setDefaultBackend(WebView::Backend::Light); });
        PageHost pages;
        pages.setPage(QStringLiteral("/articles/weekend"),
                      "<html><head><title>周末外景活动</title></head><body><h1 id=\"top\">周末外景活动</h1>"
                      "<p id=\"first\">报名从本周开始，名额有限。</p>"
                          + QByteArray(link ? "<p><a id=\"more\" href=\"/articles/more\">更多活动</a></p>" : "")
                          + "<p id=\"last\">活动结束后公布获奖名单。</p></body></html>");
        pages.setPage(QStringLiteral("/articles/more"), "<html><head><title>更多</title></head><body></body></html>");

        auto *nav = new NavigationController(new ViewController);
        app.setRoot(nav);
        auto *screen = new LVDiscoveryBannerWebViewController;
        screen->setUrl(pages.url(QStringLiteral("articles/weekend")).toString());
        nav->pushViewController(screen, false);
        app.processEvents();
        const QPointer<LVDiscoveryBannerWebViewController> shown(screen);
        WebView *view = screen->webView();
        QVERIFY(view);
        QCOMPARE(view->backend(), engine ? WebView::Backend::WebEngine : WebView::Backend::Light);
        if (!app.waitFor([&] { return screen->title() == QStringLiteral("周末外景活动") && !view->isLoading(); },
                         60000))
            QSKIP("the page did not show within 60 s on this machine (headless)");
        BarButtonItem *item = screen->navigationItem()->leftBarButtonItem();
        QVERIFY(item && item->customView());
        QWidget *back = item->customView();
        QCOMPARE(back->accessibleName(), QStringLiteral("返回"));

        // The person clicks into the page: on its heading to Tab down from there, on its last paragraph to go up.
        const QPoint at = backward ? whereTextShows(app, view, QStringLiteral("last"), QStringLiteral("活动结束"))
                                   : whereTextShows(app, view, QStringLiteral("top"), QStringLiteral("周末外景"));
        QVERIFY(view->rect().contains(at));
        app.tapAt(view->mapTo(app.window(), at));
        const auto focusInPage = [&] { return view->isAncestorOf(QApplication::focusWidget()); };
        QTRY_VERIFY_WITH_TIMEOUT(focusInPage(), 10000);

        const Qt::Key key = backward ? Qt::Key_Backtab : Qt::Key_Tab;
        const Qt::KeyboardModifiers modifiers = backward ? Qt::ShiftModifier : Qt::NoModifier;
        if (link) {
            app.key(key, modifiers);
            QTRY_COMPARE_WITH_TIMEOUT(focusedLink(app, view), QStringLiteral("/articles/more"), 10000);
            QVERIFY(focusInPage());
        }
        app.key(key, modifiers);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), back, 10000);
        QString name = QString::fromUtf8(QTest::currentDataTag()).toLower();
        name.replace(QRegularExpression(QStringLiteral("[^a-z]+")), QStringLiteral("_"));
        app.screenshot(QStringLiteral("platform_webview_tab_out_%1").arg(name));

        app.key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!shown || app.topViewController() != shown.data(), 10000);
        QVERIFY(app.topViewController() == nav->viewControllers().value(0));
        QCOMPARE(pages.requestsTo(QStringLiteral("/articles/more")), 0);
    }
};

QTEST_MAIN(TestWebView)
#include "tst_webview.moc"
