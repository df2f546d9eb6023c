#pragma once

// What the application and its WebEngine module say to each other. The browser engine is large and slow to load, so
// it lives in a module of its own (lumvane_webengine) that the application loads when it shows its first web page
// in the engine; this header is the whole interface between them and holds nothing but inline code, so that the
// module needs no symbol of the application.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>

class WebEngineBridge
{
public:
    // The view's side: it decides every navigation of the page's main frame and hears how loading goes.
    struct Callbacks
    {
        // type: 0 link clicked, 1 form submitted, 2 back/forward, 3 reload, 4 typed, 5 other (redirects included),
        // 6 the first address of a pop-up (decided as a link: only a tap the view saw lets one leave). The answer:
        // refuseNavigation, followPagesOwn (a step the page takes by itself: a script's forward, a link its script
        // clicks, which back skips) or followPersonsOwn (a link or form the person just pressed, which back returns
        // to). A refused navigation of types 0 to 5 ends in loadFinished(false); a refused pop-up only goes away.
        std::function<int(const QUrl &url, int type)> decideNavigation;
        std::function<void()> loadStarted;
        std::function<void(bool ok)> loadFinished;
        std::function<void(const QString &title)> titleChanged;
        // The user pressed on the page (a mouse click or a touch), then, a moment later, what lies under the press:
        // the address of a link, or an empty URL. Going to that link next is the user's choice; a press elsewhere
        // on the page chooses nothing.
        std::function<void()> userPressed;
        std::function<void(const QUrl &link)> userTapped;
        // The person pressed a key on the page that follows a focused link or sends a form (Return, Enter, Space).
        std::function<void()> userKeyed;
        // A page called one of the script functions: its name, its arguments as a JSON array text, and the origin
        // of the document that called (as that document's own location gives it).
        std::function<void(const QString &name, const QString &argumentsJson, const QUrl &frameOrigin)> scriptCall;
        // Not a callback but a setting of the view, fixed when it is made: the only origins (scheme://host[:port])
        // its pages, their frames and workers and the windows they open load anything from; a request to any other
        // host is blocked before it leaves. Addresses without a host (data:, blob:, about:) stay allowed. None: no
        // such limit.
        QStringList resourceOrigins;
    };

    static constexpr int refuseNavigation = 0;
    static constexpr int followPagesOwn = 1;
    static constexpr int followPersonsOwn = 2;

    virtual ~WebEngineBridge() = default;
    virtual QWidget *widget() = 0;   // owned by the bridge; deleting the bridge deletes it
    // Loads without asking decideNavigation again for this URL: the screen's own load, a page the person went to.
    virtual void load(const QUrl &url) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    virtual void toPlainText(std::function<void(const QString &)> callback) const = 0;
    virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> callback) = 0;
    // Back through the pages the person went to, as WebView::canGoBack() says.
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;
    // Global functions named so in the main frame of every document of origin (scheme://host[:port]) loaded from now
    // on; calling one reaches scriptCall. No names: none.
    virtual void setScriptFunctions(const QString &origin, const QStringList &names) = 0;
};

// The module's one entry point.
using MakeWebEngineBridge = WebEngineBridge *(*)(QWidget *parent, const WebEngineBridge::Callbacks &callbacks);
inline constexpr const char *makeWebEngineBridgeSymbol = "lumvane_make_webengine_bridge";
inline constexpr const char *webEngineModuleName = "lumvane_webengine";
