// The WebEngine module: the browser engine behind the application's web views (see webenginebridge.h). Built as
// a loadable module; it uses Qt and nothing of the application.
#include "platform/webenginebridge.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QPointerEvent>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

// What the pages write to their console, and the engine's own remarks about a page (a frame stopped from leading the
// page away, a blocked request). A page's address may carry a session in its query, and the engine quotes addresses
// whole, so these stay out of the log unless a developer asks for them (QT_LOGGING_RULES=
// "lumvane.webview.console.debug=true"), and even then every address goes without its query and fragment.
Q_LOGGING_CATEGORY(lcPageConsole, "lumvane.webview.console", QtWarningMsg)

namespace {

// An address with its query and fragment cut off, wherever it stands in a text.
QString withoutQueries(const QString &text)
{
    static const QRegularExpression address(
        QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*:[^\s?#'"<>()]*)[?#][^\s'"<>()]*)"));
    QString plain = text;
    plain.replace(address, QStringLiteral("\\1"));
    return plain;
}

// "scheme://host[:port]", the port only when not the scheme's default; empty for an address without a host.
QString originOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (url.host().isEmpty())
        return {};
    const int defaultPort = scheme == QLatin1String("https") || scheme == QLatin1String("wss") ? 443
                            : scheme == QLatin1String("http") || scheme == QLatin1String("ws")  ? 80
                                                                                                 : -1;
    const int port = url.port(defaultPort);
    QString origin = scheme + QStringLiteral("://") + url.host().toLower();
    if (port != defaultPort)
        origin += QLatin1Char(':') + QString::number(port);
    return origin;
}

// Every request of the pages of a profile: one that leaves the origin of the document that made it carries no
// Referer, whatever the page's referrer policy asks ("unsafe-url" would send the page's whole address, query and all,
// to any host it loads from); within that origin the engine's own choice stands. The guard of a fenced profile also
// blocks anything (a frame, a picture, a script, a request of a script or of a worker, a web socket) towards an
// origin outside its list; addresses without a host (data:, blob:, about:) never leave the machine.
class RequestGuard : public QWebEngineUrlRequestInterceptor
{
public:
    explicit RequestGuard(QObject *parent, const QStringList &origins = {})
        : QWebEngineUrlRequestInterceptor(parent)
        , m_origins(origins)
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        if (!allows(info.requestUrl())) {
            info.block(true);
            return;
        }
        const QUrl from = info.initiator().isValid() ? info.initiator() : info.firstPartyUrl();
        if (!sameOrigin(from, info.requestUrl()))
            info.setHttpHeader(QByteArrayLiteral("Referer"), QByteArray());
    }

private:
    bool allows(const QUrl &url) const
    {
        if (m_origins.isEmpty())
            return true;
        const QString scheme = url.scheme().toLower();
        if (url.host().isEmpty())
            return scheme == QLatin1String("data") || scheme == QLatin1String("blob") || scheme == QLatin1String("about");
        if (m_origins.contains(originOf(url)))
            return true;
        // A web socket to one of the origins.
        QUrl web(url);
        if (scheme == QLatin1String("ws") || scheme == QLatin1String("wss"))
            web.setScheme(scheme == QLatin1String("ws") ? QStringLiteral("http") : QStringLiteral("https"));
        return web.scheme() != url.scheme() && m_origins.contains(originOf(web));
    }

    static bool sameOrigin(const QUrl &a, const QUrl &b)
    {
        return a.isValid() && b.isValid() && !a.host().isEmpty()
               && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
               && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
               && a.port(defaultPort(a)) == b.port(defaultPort(b));
    }
    static int defaultPort(const QUrl &url)
    {
        const QString scheme = url.scheme().toLower();
        return scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    }

    const QStringList m_origins;   // empty: no fence
};

// Switches the engine reads once, when it starts (with the first profile), for every page of the application. No
// page of the application needs a peer connection or a WebTransport session, and neither goes through the request
// guard: a peer connection sends its STUN and TURN messages to the servers the page names over UDP and TCP sockets
// of its own, and a WebTransport session opens a QUIC connection to any host, from a page or a worker alike. Without
// a way to close either for one profile, both are closed for all: WebTransport is taken out of every page and
// worker, and a peer connection may use no UDP outside a proxy (the application sets none), so STUN and TURN over UDP
// never leave; TURN over TCP is left, and the fenced profiles take the constructors away (kNoPeerConnections). The
// engine reads its switches from the variable when it is set, else from the application's arguments after
// "--webEngineArgs": the switches given either way are kept, with these added.
void giveEngineSwitches()
{
    static bool given = false;
    if (given)
        return;
    given = true;
    const char *variable = "QTWEBENGINE_CHROMIUM_FLAGS";
    QString flags;
    if (qEnvironmentVariableIsSet(variable)) {
        flags = qEnvironmentVariable(variable);
    } else {
        const QStringList arguments = QCoreApplication::arguments();
        const qsizetype at = arguments.indexOf(
            QRegularExpression(QStringLiteral("--webEngineArgs"), QRegularExpression::CaseInsensitiveOption));
        if (at >= 0)
            flags = arguments.mid(at + 1).join(QLatin1Char(' '));
    }
    // Features already disabled stay so: the engine keeps only the last list given.
    static const QRegularExpression disabledFeatures(QStringLiteral(R"((--disable-blink-features=)(\S*))"));
    if (flags.contains(disabledFeatures))
        flags.replace(disabledFeatures, QStringLiteral("\\1\\2,WebTransport"));
    else
        flags += QStringLiteral(" --disable-blink-features=WebTransport");
    // The last policy given wins.
    flags += QStringLiteral(" --force-webrtc-ip-handling-policy=disable_non_proxied_udp");
    qputenv(variable, flags.trimmed().toLocal8Bit());
}

// The fenced profiles' script, run in every document of every frame before the document's own scripts: the
// constructors of peer connections (and of WebTransport) are gone from its global. A document cannot bring them back,
// but it can reach a window before the engine runs this script there: a frame's first, empty document and a window
// it opens are the page's, to script at once, the moment they exist, while the engine comes to them only later. So
// the script takes the constructors out of every window of the page the moment the page could reach it: after
// every change of the page's tree (as the change happens, and once more before the parser runs the page's next
// script), on every load event (an empty frame reports its load while it is being inserted), and whenever the page
// asks for a frame's window or document or opens a window. Every window it gets to is handled the same way, so the
// frames and windows of those windows are covered too. A frame inside a shadow tree is none of its window's numbered
// frames: the script keeps the shadow roots the page makes, watches them as it watches documents and looks for frames
// in them too; and a document that runs the script handles its own window first, wherever its frame stands. Frames of
// another origin cannot be reached from the page; they run the script themselves. The script keeps its own copies of
// what it calls, so the page cannot change them.
const char *const kNoPeerConnections = R"JS(
(function () {
  'use strict';
  var apply = Reflect.apply, defineProperty = Object.defineProperty, describe = Object.getOwnPropertyDescriptor;
  var setAdd = WeakSet.prototype.add, setHas = WeakSet.prototype.has, setDelete = WeakSet.prototype['delete'];
  var listen = EventTarget.prototype.addEventListener;
  var Observer = MutationObserver, observe = MutationObserver.prototype.observe;
  var marker = Symbol['for']('lumvane.no-peer-connections');
  var names = ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCDataChannel', 'RTCIceCandidate',
               'RTCSessionDescription', 'RTCIceTransport', 'RTCDtlsTransport', 'RTCSctpTransport', 'RTCRtpSender',
               'RTCRtpReceiver', 'RTCRtpTransceiver', 'RTCCertificate', 'RTCDTMFSender', 'RTCPeerConnectionIceEvent',
               'RTCPeerConnectionIceErrorEvent', 'RTCDataChannelEvent', 'RTCTrackEvent', 'RTCError', 'RTCErrorEvent',
               'RTCEncodedAudioFrame', 'RTCEncodedVideoFrame', 'RTCStatsReport', 'WebTransport', 'WebTransportError',
               'WebTransportBidirectionalStream', 'WebTransportDatagramDuplexStream'];
  var Ref = WeakRef, deref = WeakRef.prototype.deref;
  var selectAll = DocumentFragment.prototype.querySelectorAll;
  var listLength = describe(NodeList.prototype, 'length').get, listItem = NodeList.prototype.item;
  var frameWindows = [];   // the contentWindow getters of the elements that hold a frame
  var owners = ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement'];
  for (var o = 0; o < owners.length; ++o) {
    var held = window[owners[o]] && describe(window[owners[o]].prototype, 'contentWindow');
    if (held && held.get) frameWindows[frameWindows.length] = held.get;
  }
  var roots = { __proto__: null }, rootCount = 0;   // the shadow roots the page made, held weakly
  var listened = new WeakSet();   // documents with this script's listeners
  var observed = new WeakSet();   // documents this script watches

  // w and every window below it: a window's frames are w[0], w[1], ... (indices the page cannot redefine).
  function each(w, visit) {
    visit(w);
    for (var i = 0; ; ++i) {
      var child;
      try { child = w[i]; } catch (e) { return; }
      if (child === undefined || child === null) return;
      each(child, visit);
    }
  }
  // The windows of the frames inside the shadow roots the page made, and every window below them.
  function eachInShadows(visit) {
    for (var r = 0; r < rootCount; ++r) {
      var root = apply(deref, roots[r], []);
      if (!root) continue;
      var found = apply(selectAll, root, ['iframe, frame, object']);
      for (var i = 0, n = apply(listLength, found, []); i < n; ++i) {
        var element = apply(listItem, found, [i]), child = null;
        for (var g = 0; g < frameWindows.length && !child; ++g) {
          try { child = apply(frameWindows[g], element, []); } catch (e) {}
        }
        if (child) each(child, visit);
      }
    }
  }
  function sweep(w) {
    each(w, guard);
    var top = w;
    try { top = w.top || w; } catch (e) {}
    if (top !== w) each(top, guard);
    eachInShadows(guard);
  }
  function wrapMethod(holder, name, after) {
    var d = describe(holder, name);
    if (!d || typeof d.value !== 'function') return;
    var original = d.value;
    defineProperty(holder, name, { __proto__: null, configurable: d.configurable, enumerable: d.enumerable,
      writable: d.writable, value: function () {
        var result;
        try { result = apply(original, this, arguments); } finally { after(this, result); }
        return result;
      } });
  }
  function wrapAccessor(holder, name, after) {
    var d = describe(holder, name);
    if (!d || !d.get) return;
    var get = d.get;
    defineProperty(holder, name, { __proto__: null, configurable: d.configurable, enumerable: d.enumerable,
      set: d.set, get: function () { var result = apply(get, this, []); after(this, result); return result; } });
  }
  function wrapSetter(holder, name, after) {
    var d = describe(holder, name);
    if (!d || !d.set) return;
    var set = d.set;
    defineProperty(holder, name, { __proto__: null, configurable: d.configurable, enumerable: d.enumerable,
      get: d.get, set: function (value) { try { apply(set, this, [value]); } finally { after(this); } } });
  }
  function hook(w) {
    var node = w.Node && w.Node.prototype;
    if (!node || node[marker]) return;
    defineProperty(node, marker, { __proto__: null, value: true });
    var changed = function () { sweep(w); };
    var reached = function (self, result) {
      try {
        if (result && result.defaultView) result = result.defaultView;
        if (result) each(result, guard);
      } catch (e) {}
      sweep(w);
    };
    // Opening a document again drops its listeners and those of its window.
    var reopened = function (self, result) {
      try { apply(setDelete, listened, [self]); } catch (e) {}
      reached(self, result);
    };
    var frames = ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement'];
    for (var f = 0; f < frames.length; ++f) {
      var owner = w[frames[f]] && w[frames[f]].prototype;
      if (!owner) continue;
      wrapAccessor(owner, 'contentWindow', reached);
      wrapAccessor(owner, 'contentDocument', reached);
    }
    wrapMethod(w, 'open', reached);
    // Insertions into a shadow tree raise no event its document hears: a new root is watched by itself.
    wrapMethod(w.Element.prototype, 'attachShadow', function (self, root) {
      try {
        if (!root) return;
        defineProperty(roots, rootCount++, { __proto__: null, value: new Ref(root) });
        apply(listen, root, ['load', changed, true]);
        apply(observe, new Observer(changed), [root, { childList: true, subtree: true }]);
      } catch (e) {}
    });
    var doc = w.Document.prototype;
    wrapMethod(doc, 'open', reopened);
    wrapMethod(doc, 'write', reopened);
    wrapMethod(doc, 'writeln', reopened);
    var inserting = [
      [node, ['appendChild', 'insertBefore', 'replaceChild']],
      [w.Element.prototype, ['append', 'prepend', 'after', 'before', 'replaceWith', 'replaceChildren',
                             'insertAdjacentElement', 'insertAdjacentHTML']],
      [doc, ['append', 'prepend', 'replaceChildren', 'execCommand']],
      [w.DocumentFragment.prototype, ['append', 'prepend', 'replaceChildren']],
      [w.CharacterData.prototype, ['after', 'before', 'replaceWith']],
      [w.DocumentType.prototype, ['after', 'before', 'replaceWith']],
      [w.Range.prototype, ['insertNode', 'surroundContents']]];
    for (var h = 0; h < inserting.length; ++h)
      for (var m = 0; m < inserting[h][1].length; ++m)
        wrapMethod(inserting[h][0], inserting[h][1][m], changed);
    wrapSetter(w.Element.prototype, 'innerHTML', changed);
    wrapSetter(w.Element.prototype, 'outerHTML', changed);
    if (w.ShadowRoot) wrapSetter(w.ShadowRoot.prototype, 'innerHTML', changed);
  }
  // Takes the constructors out of w, and watches what w's document does from now on. Throws nothing; a window of
  // another origin refuses every step.
  function guard(w) {
    try {
      for (var i = 0; i < names.length; ++i) {
        try { delete w[names[i]]; } catch (e) {}
      }
      var d = w.document;
      var changed = function () { sweep(w); };
      if (!apply(setHas, listened, [d])) {
        apply(setAdd, listened, [d]);
        apply(listen, w, ['DOMNodeInserted', changed, true]);
        apply(listen, d, ['load', changed, true]);
      }
      if (!apply(setHas, observed, [d])) {
        apply(setAdd, observed, [d]);
        apply(observe, new Observer(changed), [d, { childList: true, subtree: true }]);
      }
      hook(w);
    } catch (e) {}
  }
  sweep(window);
})();
)JS";

// A profile kept in memory only: no cookies, cache or storage on disk.
QWebEngineProfile *newProfile(QObject *parent, const QStringList &origins)
{
    auto *profile = new QWebEngineProfile(parent);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // The engine would hand an address of a scheme it does not know (another application's, "mailto:") to the
    // desktop by itself, even from a frame inside a page, which the view never gets to decide: it may not. The
    // view alone sends addresses outside, through the application.
    profile->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    profile->setUrlRequestInterceptor(new RequestGuard(profile, origins));
    if (!origins.isEmpty()) {
        QWebEngineScript noPeerConnections;
        noPeerConnections.setName(QStringLiteral("lumvane-no-peer-connections"));
        noPeerConnections.setWorldId(QWebEngineScript::MainWorld);
        noPeerConnections.setInjectionPoint(QWebEngineScript::DocumentCreation);
        noPeerConnections.setRunsOnSubFrames(true);
        noPeerConnections.setSourceCode(QString::fromUtf8(kNoPeerConnections));
        profile->scripts()->insert(noPeerConnections);
    }
    return profile;
}

// One profile for every web view of the application that keeps to no list of origins.
QWebEngineProfile *sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile)
        profile = newProfile(QCoreApplication::instance(), {});
    return profile;
}

int navigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked:
        return 0;
    case QWebEnginePage::NavigationTypeFormSubmitted:
        return 1;
    case QWebEnginePage::NavigationTypeBackForward:
        return 2;
    case QWebEnginePage::NavigationTypeReload:
        return 3;
    case QWebEnginePage::NavigationTypeTyped:
        return 4;
    default:
        return 5;
    }
}

class Bridge;

// The script functions of a page. The page's own world gets only small functions that hand each call, as a JSON text,
// to a DOM event; a world of the application's own, which the page's scripts cannot reach, hears the event and
// passes the call on through the web channel with the origin of the document it heard it in. The channel's
// transport and its object are thus never visible to the page, and frames inside the page get neither part.
const QString kScriptEvent = QStringLiteral("lumvane-script-call");
const QString kScriptNamePrefix = QStringLiteral("lumvane-script-functions");

QString jsonString(const QString &text)
{
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));   // the one element, quoted and escaped
}

// The object behind the channel: every call arrives here, on the main thread.
class ScriptPort : public QObject
{
    Q_OBJECT
public:
    explicit ScriptPort(std::function<void(const QString &, const QString &, const QUrl &)> deliver)
        : m_deliver(std::move(deliver))
    {
    }

    Q_INVOKABLE void call(const QString &name, const QString &argumentsJson, const QString &origin)
    {
        if (m_deliver)
            m_deliver(name, argumentsJson, QUrl(origin));
    }

private:
    std::function<void(const QString &, const QString &, const QUrl &)> m_deliver;
};

// A page whose console messages, and the engine's messages about it, go to the log as lcPageConsole says.
class QuietPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int lineNumber,
                                  const QString &sourceID) override
    {
        qCDebug(lcPageConsole).noquote() << withoutQueries(sourceID) + QLatin1Char(':') + QString::number(lineNumber)
                                                + QStringLiteral(": ") + withoutQueries(message);
    }
};

// The page asks the view before every navigation of its main frame.
class GuardedPage : public QuietPage
{
public:
    GuardedPage(QWebEngineProfile *profile, Bridge *bridge, QObject *parent)
        : QuietPage(profile, parent)
        , m_bridge(bridge)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    Bridge *m_bridge;
};

// A page that a link with a target opens: it never shows; its first navigation is decided like any other and then
// followed in the view itself (or outside), and the page goes away.
class NewWindowCatcher : public QuietPage
{
public:
    NewWindowCatcher(QWebEngineProfile *profile, Bridge *bridge, QObject *parent)
        : QuietPage(profile, parent)
        , m_bridge(bridge)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    Bridge *m_bridge;
    bool m_done = false;
};

// Hears the user's presses on the view, with where they landed in it, and the keys that follow a link: the engine
// draws into a child widget of the view that it may replace, so every child gets the filter as it comes.
class TapWatcher : public QObject
{
public:
    TapWatcher(QWidget *view, std::function<void(const QPoint &)> tapped, std::function<void()> keyed)
        : QObject(view)
        , m_view(view)
        , m_tapped(std::move(tapped))
        , m_keyed(std::move(keyed))
    {
        watch(view);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildPolished:
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                watch(child);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin: {
            auto *widget = qobject_cast<QWidget *>(watched);
            auto *pointer = static_cast<QPointerEvent *>(event);
            if (m_tapped && widget && m_view && pointer->pointCount() > 0)
                m_tapped(widget->mapTo(m_view, pointer->point(0).position().toPoint()));
            break;
        }
        case QEvent::KeyPress: {
            // The keys that follow a focused link or press a focused button; held down, they count once.
            const auto *key = static_cast<QKeyEvent *>(event);
            if (m_keyed && !key->isAutoRepeat()
                && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space))
                m_keyed();
            break;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch(QWidget *widget)
    {
        widget->installEventFilter(this);
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->installEventFilter(this);
    }

    QPointer<QWidget> m_view;
    std::function<void(const QPoint &)> m_tapped;
    std::function<void()> m_keyed;
};

class Bridge : public WebEngineBridge
{
public:
    Bridge(QWidget *parent, const Callbacks &callbacks)
        : m_callbacks(callbacks)
        , m_container(new QWidget(parent))
        , m_view(new QWebEngineView(m_container))
    {
        auto *layout = new QVBoxLayout(m_container);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        // A view kept to a list of origins has a profile of its own, whose guard hears every request its pages,
        // their frames, their workers and the windows they open make, whatever address the page shows meanwhile.
        QWebEngineProfile *profile = sharedProfile();
        if (!callbacks.resourceOrigins.isEmpty()) {
            QStringList origins;
            for (const QString &origin : callbacks.resourceOrigins)
                if (const QString o = originOf(QUrl(origin)); !o.isEmpty())
                    origins << o;
            // Origins given, none of them usable: the page may load nothing at all rather than anything.
            if (origins.isEmpty())
                origins << QStringLiteral("none:");
            profile = newProfile(m_container, origins);
        }
        m_page = new GuardedPage(profile, this, nullptr);
        m_view->setPage(m_page);
        QPointer<QWidget> container(m_container);
        new TapWatcher(
            m_view,
            [this, container](const QPoint &at) {
                if (!container)
                    return;
                if (m_callbacks.userPressed)
                    m_callbacks.userPressed();
                findTappedLink(at);
            },
            [this, container] {
                if (container && m_callbacks.userKeyed)
                    m_callbacks.userKeyed();
            });
        QObject::connect(m_page, &QWebEnginePage::urlChanged, m_container, [this](const QUrl &url) {
            showing(url);
        });
        QObject::connect(m_page, &QWebEnginePage::loadStarted, m_container, [this] {
            if (m_callbacks.loadStarted)
                m_callbacks.loadStarted();
        });
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_container, [this](bool ok) {
            if (m_callbacks.loadFinished)
                m_callbacks.loadFinished(ok);
        });
        QObject::connect(m_page, &QWebEnginePage::titleChanged, m_container, [this](const QString &title) {
            if (m_callbacks.titleChanged)
                m_callbacks.titleChanged(title);
        });
    }

    void setScriptFunctions(const QString &origin, const QStringList &names) override
    {
        QWebEngineScriptCollection &scripts = m_page->scripts();
        const QList<QWebEngineScript> old = scripts.toList();
        for (const QWebEngineScript &script : old)
            if (script.name().startsWith(kScriptNamePrefix))
                scripts.remove(script);
        if (origin.isEmpty() || names.isEmpty())
            return;
        if (!m_channel) {
            QPointer<QWidget> container(m_container);
            m_port = new ScriptPort([this, container](const QString &name, const QString &arguments, const QUrl &from) {
                if (container && m_callbacks.scriptCall)
                    m_callbacks.scriptCall(name, arguments, from);
            });
            m_channel = new QWebChannel(m_port);
            m_channel->registerObject(QStringLiteral("port"), m_port);
            m_page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);
        }
        QFile library(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!library.open(QIODevice::ReadOnly))
            return;   // without the channel's script no call could arrive: install none
        QStringList quoted;
        for (const QString &name : names)
            quoted.append(jsonString(name));
        const QString event = jsonString(kScriptEvent);

        // The application's world: the channel, and the listener that hands calls on (queued until it is up).
        QWebEngineScript channel;
        channel.setName(kScriptNamePrefix + QStringLiteral("-channel"));
        channel.setWorldId(QWebEngineScript::ApplicationWorld);
        channel.setInjectionPoint(QWebEngineScript::DocumentCreation);
        channel.setRunsOnSubFrames(false);
        channel.setSourceCode(QString::fromUtf8(library.readAll()) + QStringLiteral(R"JS(
;(function () {
  if (window.top !== window) return;
  var port = null, queue = [];
  function send(m) { port.call(m.name, m.args, window.location.origin); }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    port = channel.objects.port;
    var waiting = queue; queue = [];
    waiting.forEach(send);
  });
  document.addEventListener(%1, function (e) {
    var m;
    try { m = JSON.parse(String(e.detail)); } catch (x) { return; }
    if (!m || typeof m.name !== 'string' || typeof m.args !== 'string') return;
    if (port) send(m); else if (queue.length < 100) queue.push(m);
  });
})();
)JS").arg(event));
        scripts.insert(channel);

        // The page's world: the functions themselves, only in a main frame of the origin.
        QWebEngineScript functions;
        functions.setName(kScriptNamePrefix + QStringLiteral("-page"));
        functions.setWorldId(QWebEngineScript::MainWorld);
        functions.setInjectionPoint(QWebEngineScript::DocumentCreation);
        functions.setRunsOnSubFrames(false);
        functions.setSourceCode(QStringLiteral(R"JS(
(function () {
  if (window.top !== window || window.location.origin !== %1) return;
  [%2].forEach(function (name) {
    window[name] = function () {
      var detail;
      try {
        var args = Array.prototype.slice.call(arguments).map(function (a) { return a === undefined ? null : a; });
        detail = JSON.stringify({ name: name, args: JSON.stringify(args) });
      } catch (x) { return; }
      document.dispatchEvent(new CustomEvent(%3, { detail: detail }));
    };
  });
})();
)JS").arg(jsonString(origin), quoted.join(QLatin1Char(',')), event));
        scripts.insert(functions);
    }

    ~Bridge() override
    {
        // The page goes before the view that shows it; the container takes the view with it.
        QObject::disconnect(m_page, nullptr, nullptr, nullptr);
        if (m_channel)
            m_page->setWebChannel(nullptr, QWebEngineScript::ApplicationWorld);
        if (m_view)
            m_view->setPage(nullptr);
        delete m_page;
        delete m_port;   // and the channel with it
        // So do the windows the page opened and never led anywhere (an empty one it scripts), before the profile
        // of their own that the container also holds.
        if (m_container) {
            const QList<QWebEnginePage *> opened = m_container->findChildren<QWebEnginePage *>(Qt::FindDirectChildrenOnly);
            qDeleteAll(opened);
        }
        delete m_container.data();
    }

    QWidget *widget() override { return m_container; }

    void load(const QUrl &url) override { load(url, true); }

    void reload() override { m_page->triggerAction(QWebEnginePage::Reload); }
    void stop() override { m_page->triggerAction(QWebEnginePage::Stop); }
    QUrl url() const override { return m_page->url(); }
    QString title() const override { return m_page->title(); }

    void toPlainText(std::function<void(const QString &)> callback) const override
    {
        m_page->toPlainText([callback](const QString &text) {
            if (callback)
                callback(text);
        });
    }

    void runJavaScript(const QString &script, std::function<void(const QVariant &)> callback) override
    {
        if (callback)
            m_page->runJavaScript(script, [callback](const QVariant &result) { callback(result); });
        else
            m_page->runJavaScript(script);
    }

    bool canGoBack() const override { return m_pages.size() > 1; }

    // Back to the page before, at the newest entry of the engine's history that has its address (in the state its
    // frames were last in there); when the engine no longer holds one (it keeps a limited number of entries, and a
    // page that keeps adding its own soon pushes older ones out), the page is loaded again.
    void goBack() override
    {
        if (m_pages.size() < 2)
            return;
        m_pages.removeLast();
        m_personsPending = false;
        const QUrl target = m_pages.constLast();
        QWebEngineHistory *history = m_page->history();
        for (int index = history->currentItemIndex() - 1; index >= 0; --index) {
            const QWebEngineHistoryItem item = history->itemAt(index);
            if (item.url() == target) {
                history->goToItem(item);
                return;
            }
        }
        load(target, false);
    }

    bool decide(const QUrl &url, QWebEnginePage::NavigationType type)
    {
        int answer = WebEngineBridge::followPagesOwn;
        if (m_approved.isValid() && m_approved == url) {
            m_approved = QUrl();
            answer = m_approvedIsPersons ? WebEngineBridge::followPersonsOwn : WebEngineBridge::followPagesOwn;
        } else if (m_callbacks.decideNavigation) {
            answer = m_callbacks.decideNavigation(url, navigationType(type));
        }
        const bool follows = answer != WebEngineBridge::refuseNavigation;
        switch (type) {
        case QWebEnginePage::NavigationTypeRedirect:
            // The same navigation goes on elsewhere, still the person's if it was; stopped, it shows nothing new.
            if (!follows)
                m_personsPending = false;
            break;
        case QWebEnginePage::NavigationTypeBackForward:   // back's own step is taken already; the page's is its own
        case QWebEnginePage::NavigationTypeReload:
            if (follows)
                m_personsPending = false;
            break;
        default:
            // A navigation that starts replaces the one under way.
            if (follows)
                m_personsPending = answer == WebEngineBridge::followPersonsOwn;
            break;
        }
        return follows;
    }

    // The main frame shows another address: a new page of the person's when the navigation they chose got there,
    // else where the person is now on the page they were on (a forward, a redirect, a pushed or changed address, a
    // page gone back to).
    void showing(const QUrl &url)
    {
        if (m_pages.isEmpty() || (m_personsPending && m_pages.constLast() != url))
            m_pages.append(url);
        else
            m_pages.last() = url;
        m_personsPending = false;
    }

    // Asks the page, in the application's own world, which link (if any) lies under the press. The answer may come
    // back before or after the navigation of the click that follows the press.
    void findTappedLink(const QPoint &at)
    {
        const qreal zoom = m_view->zoomFactor() > 0 ? m_view->zoomFactor() : 1.0;
        const QString script = QStringLiteral(
                                   "(function (x, y) { var e = document.elementFromPoint(x, y);"
                                   " var a = e && e.closest ? e.closest('a[href], area[href]') : null;"
                                   " return a && typeof a.href === 'string' ? a.href : ''; })(%1, %2)")
                                   .arg(at.x() / zoom)
                                   .arg(at.y() / zoom);
        QPointer<QWidget> container(m_container);
        m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [this, container](const QVariant &link) {
            const QUrl url(link.toString());
            if (container && m_callbacks.userTapped)
                m_callbacks.userTapped(url.isValid() ? url : QUrl());
        });
    }

    void followFromNewWindow(const QUrl &url)
    {
        const int answer = m_callbacks.decideNavigation ? m_callbacks.decideNavigation(url, 6)
                                                        : WebEngineBridge::followPagesOwn;
        if (answer != WebEngineBridge::refuseNavigation)
            load(url, answer == WebEngineBridge::followPersonsOwn);
    }

    QWidget *container() const { return m_container.data(); }

private:
    void load(const QUrl &url, bool persons)
    {
        m_approved = url;
        m_approvedIsPersons = persons;
        m_page->load(url);
    }

    Callbacks m_callbacks;
    QPointer<QWidget> m_container;
    QPointer<QWebEngineView> m_view;
    GuardedPage *m_page;
    QUrl m_approved;
    bool m_approvedIsPersons = false;
    // The pages the person went to, the one shown last (at the address it shows now): what back walks. The
    // engine's own history also holds every step a page took by itself, and each of a frame's; a page that keeps
    // taking them would hold back there for ever.
    QList<QUrl> m_pages;
    bool m_personsPending = false;   // the main frame's navigation under way is the person's
    ScriptPort *m_port = nullptr;
    QWebChannel *m_channel = nullptr;
};

bool GuardedPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame)
        return true;   // frames inside a page of ours are part of that page
    return m_bridge->decide(url, type);
}

QWebEnginePage *GuardedPage::createWindow(WebWindowType)
{
    return new NewWindowCatcher(profile(), m_bridge, m_bridge->container());
}

bool NewWindowCatcher::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    if (!m_done) {
        m_done = true;
        QPointer<QWidget> container(m_bridge->container());
        Bridge *bridge = m_bridge;
        QMetaObject::invokeMethod(
            container,
            [container, bridge, url] {
                if (container)
                    bridge->followFromNewWindow(url);
            },
            Qt::QueuedConnection);
        deleteLater();
    }
    return false;
}

} // namespace

extern "C" Q_DECL_EXPORT WebEngineBridge *lumvane_make_webengine_bridge(QWidget *parent,
                                                                        const WebEngineBridge::Callbacks &callbacks)
{
    giveEngineSwitches();
    return new Bridge(parent, callbacks);
}

#include "lumvane_webengine.moc"
