#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>

// A view that shows web pages of the application's web host (the user agreement, help and task pages, and the H5
// pages of works and sets). It follows links only within its allowed hosts (by default the configured web host).
// An address on any other host, or of another scheme, leaves the application (through the open-URL service, which
// opens only web addresses) only when the user chose it: a link the user tapped in the page (once per tap), or a
// page the screen itself was asked to load. What a page does on its own towards another host (a redirect, a script,
// a meta refresh, a pop-up, a form it sends) is stopped, and shows as a failed load.
//
// Two backends: Qt WebEngine, the real browser engine (in a module loaded on first use), and a light one that fetches the page with the network
// client and shows it as rich text (for tests and screens that need no scripts). Screens make views with create().
class WebView : public QWidget
{
    Q_OBJECT
public:
    enum class Backend { WebEngine, Light };
    enum class NavigationType { LinkClicked, FormSubmitted, BackForward, Reload, Typed, Other };

    // A new view of the default backend (WebEngine unless set otherwise, or when $LUMVANE_WEBVIEW is "light").
    static WebView *create(QWidget *parent = nullptr);
    static WebView *create(Backend backend, QWidget *parent = nullptr);
    static void setDefaultBackend(Backend backend);
    static Backend defaultBackend();
    // Whether the WebEngine module (lumvane_webengine, next to the executable) loads; without it the views fall back
    // to the light backend. The module is loaded on first use, not at start-up.
    static bool isWebEngineAvailable();

    ~WebView() override;

    Backend backend() const { return m_backend; }

    virtual void loadRequest(const QUrl &url) = 0;
    virtual void reload() = 0;
    virtual void stopLoading() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    bool isLoading() const { return m_loading; }
    // The page's text, as the reader sees it (asynchronous in the browser engine).
    virtual void toPlainText(std::function<void(const QString &)> callback) const = 0;
    // Runs a script in the page and hands back its result; the light backend runs none and answers an invalid value.
    virtual void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> callback = {}) = 0;
    // Follows a link as a finger on it would (relative links resolve against the page's URL): it counts as the
    // user's tap.
    virtual void clickLink(const QUrl &link) = 0;

    // The pages the person went to inside the view, newest first: the first page the screen loaded, each page loaded
    // since by the screen, and each link or form the person pressed that led to another page. What a page does by
    // itself makes no new page to go back to, it only changes where the person is: a script's or a refresh's
    // forward, a redirect, a link its script clicks, its history.pushState and hash changes, a frame's steps inside
    // it. A reload is no new page either. So the number of pages behind is at most the number of the person's own
    // acts, and a screen that goes back while it can and then leaves always leaves within that many presses.
    virtual bool canGoBack() const = 0;
    // Goes back to the page the person was on before the one shown (as it was last seen there: a page that forwarded
    // itself, at the address it forwarded to), as a back navigation; nothing when there is none.
    virtual void goBack() = 0;

    // The hosts this view follows (scheme, host and port must match). Defaults to the configured web host.
    QList<QUrl> allowedHosts() const { return m_allowedHosts; }
    void setAllowedHosts(const QList<QUrl> &hosts) { m_allowedHosts = hosts; }
    void addAllowedHost(const QUrl &host) { m_allowedHosts.append(host); }
    bool isAllowedURL(const QUrl &url) const;

    // The only hosts (scheme, host and port) a page of this view, and every frame in it, loads anything from: a
    // frame, a picture, a script or a request of a script towards another host is blocked before it leaves. For a
    // page whose address carries a secret (the session's token): no other host gets to see that address, whatever
    // the page's referrer policy says (a frame would read it as its document.referrer). Empty, the default: no limit
    // beyond the browser's own rules. The light backend loads the page alone, nothing more.
    QList<QUrl> resourceHosts() const { return m_resourceHosts; }
    void setResourceHosts(const QList<QUrl> &hosts);

    // The screen's own say over a navigation within the allowed hosts (answer false to keep the page).
    using NavigationPolicy = std::function<bool(const QUrl &url, NavigationType type)>;
    void setNavigationPolicy(NavigationPolicy policy) { m_policy = std::move(policy); }

    // Script functions: global functions of the page that reach native handlers. They are defined only in the main
    // frame of documents of the given origin (scheme, host and port), frames inside a page get none, and every call
    // is checked again when it arrives: against the origin of the document that made it and the origin of the page
    // the view shows. An accepted call's handler runs on the main thread after the page's call has returned, with
    // the call's arguments (numbers, texts, lists and objects as variants). Replaces the functions set before; an
    // empty map removes them. They take effect from the next page that loads.
    using ScriptFunction = std::function<void(const QVariantList &arguments)>;
    void setScriptFunctions(const QUrl &origin, const QMap<QString, ScriptFunction> &functions);
    QUrl scriptOrigin() const { return m_scriptOrigin; }
    QStringList scriptFunctionNames() const { return m_scriptFunctions.keys(); }
    // A call of one of them as made by a document of frameOrigin; answers whether it was accepted. The browser engine
    // delivers its pages' calls here; the light backend runs no scripts, so tests call it in a page's place.
    bool receiveScriptCall(const QString &name, const QVariantList &arguments, const QUrl &frameOrigin);
    // Whether two URLs have the same origin: scheme, host and port (the scheme's default port when none is given).
    static bool isSameOrigin(const QUrl &a, const QUrl &b);

    // How long after a tap the page's link navigation counts as that tap's (the engine reports it a moment later).
    static constexpr int tapWindowMs = 2000;

signals:
    void loadStarted();
    void loadFinished();
    void loadFailed(const QString &error);
    void titleChanged(const QString &title);
    // An address that left the allowed hosts and went to the open-URL service.
    void openedOutside(const QUrl &url);

protected:
    WebView(Backend backend, QWidget *parent);
    // Who asked for a navigation: the page itself (its links, scripts, redirects, forms and pop-ups), or the
    // screen (loadRequest, back).
    enum class Initiator { Page, Screen };
    // The decision for a navigation of the page's main frame. Within the allowed hosts the screen's policy decides.
    // Elsewhere the navigation never happens in the view: the screen's own load, or a link the user just tapped,
    // goes to the open-URL service; anything else the page started is stopped and reported as a failed load.
    bool shouldStartLoad(const QUrl &url, NavigationType type, Initiator initiator = Initiator::Page);
    // The user tapped a link of the page: the next link navigation within tapWindowMs counts as chosen by the user
    // when it goes to that link.
    void noteUserTap(const QUrl &link);
    // The same in two steps, for a backend that learns only after the press which link lies under it (an empty URL:
    // none). A link navigation that comes in between waits for the answer.
    void noteUserPress();
    void noteTappedLink(const QUrl &link);
    // The person pressed a key on the page that may follow a link or send a form: a navigation of either that
    // comes next is the person's (see canGoBack), though it leads off the allowed hosts only for a tap.
    void noteUserKey();
    // Whether the navigation decided last was the person's own act: the screen's, or a link or form (or pop-up)
    // that came first within tapWindowMs after the person pressed on the page. What else a page starts is its own.
    bool lastNavigationWasPersons() const { return m_lastByPerson; }
    // A navigation off the allowed hosts was stopped (or refused by the open-URL service): the screen hears a failed
    // load. A backend whose engine reports the stopped load itself says nothing more.
    virtual void navigationStopped();
    void setLoading(bool loading) { m_loading = loading; }
    // The backend's part of setScriptFunctions: makes the functions exist in its pages (origin as
    // "scheme://host[:port]"). The light backend runs no scripts and has nothing to do.
    virtual void installScriptFunctions(const QString &origin, const QStringList &names)
    {
        Q_UNUSED(origin);
        Q_UNUSED(names);
    }
    // The backend's part of setResourceHosts (the hosts as texts).
    virtual void installResourceOrigins(const QStringList &origins) { Q_UNUSED(origins); }

private:
    Backend m_backend;
    QList<QUrl> m_allowedHosts;
    QList<QUrl> m_resourceHosts;
    NavigationPolicy m_policy;
    bool m_loading = false;
    QUrl m_scriptOrigin;
    QMap<QString, ScriptFunction> m_scriptFunctions;
    QElapsedTimer m_tap;   // since the user's last tap not yet spent on a navigation; invalid when none
    QUrl m_tapLink;        // the link that tap was on
    bool m_tapPending = false;   // pressed; which link is under the press is not known yet
    QUrl m_deferredLink;         // the link navigation that came meanwhile, waiting for that answer
    QElapsedTimer m_act;         // since the person's last press or key on the page not yet spent; invalid when none
    bool m_lastByPerson = false;
};

