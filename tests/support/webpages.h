#pragma once

// What a test reads of the page a web view shows, in the browser engine and in the light viewer alike.

#include "platform/webview.h"
#include "testapp.h"

#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <optional>

namespace webpages {

// A script's result in the page shown; the light viewer runs none and answers an invalid value at once.
inline QVariant evaluated(TestApp &app, WebView *view, const QString &script)
{
    auto result = std::make_shared<std::optional<QVariant>>();
    view->evaluateJavaScript(script, [result](const QVariant &value) { *result = value; });
    app.waitFor([&] { return result->has_value(); }, 10000);
    return result->value_or(QVariant());
}

// The address of the link that has the focus inside the page (as the page writes it), if one has.
inline QString focusedLink(TestApp &app, WebView *view)
{
    if (auto *browser = view->findChild<QTextBrowser *>()) {
        const QTextCursor selected = browser->textCursor();
        if (!selected.hasSelection())
            return {};
        QTextCursor at(browser->document());
        at.setPosition(selected.selectionStart() + 1);
        return at.charFormat().anchorHref();
    }
    return evaluated(app, view,
                     QStringLiteral("(function () { var e = document.activeElement;"
                                    " return e && e.tagName === 'A' ? e.getAttribute('href') : ''; })()"))
        .toString();
}

} // namespace webpages
