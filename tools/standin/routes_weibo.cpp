// The Weibo web site as the application sees it: a small personal page "weibosite/<domain>" for any personal
// domain (the domain is the one path segment after "weibosite/", percent-decoded), and 404 for the bare site.

#include "routes.h"

#include <QUrl>

namespace {

const QString kPrefix = QStringLiteral("weibosite/");

bool isWeiboPage(const StandinRequest &request, const DemoStore &)
{
    return (request.method == QLatin1String("GET") || request.method == QLatin1String("HEAD"))
           && request.path.startsWith(kPrefix);
}

StandinReply weiboPage(const StandinRequest &request, DemoStore &)
{
    const QString domain = QUrl::fromPercentEncoding(request.path.mid(kPrefix.size()).toUtf8());
    if (domain.isEmpty())
        return StandinReply::raw(QByteArrayLiteral("<html><body>404</body></html>"), "text/html; charset=utf-8", 404);
    const QString name = domain.toHtmlEscaped();
    const QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1的微博</title></head>"
                                        "<body><h3>%1的微博</h3><p>个性域名: %1</p></body></html>")
                             .arg(name);
    return StandinReply::raw(html.toUtf8(), "text/html; charset=utf-8");
}

} // namespace

void registerWeiboRoutes(RouteTable &table)
{
    table.addMatching(isWeiboPage, weiboPage);
}
