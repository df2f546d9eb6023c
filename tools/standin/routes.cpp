/*
 * Keeps the server's fixed-path routes and its ordered list of matchers, and defines the small
 * JSON helpers that handlers share. add stores each route under its normalised path and decides
 * once, at registration, whether the route needs a session. find looks a path up exactly, while
 * match tries the matchers in the order they were added and returns the first one that accepts the
 * request. registerAllRoutes fills one table by calling each domain's register function in turn.
 */
#include "routes.h"

void RouteTable::add(const QString &path, RouteHandler handler, Access access)
{
    const QString normalised = StandinServer::normalisePath(path);
    Route route;
    route.handler = std::move(handler);
    // The flag is set from the normalised path, so "/api/p/x" and "api/p/x" get the same answer,
    // and Access::Public clears it even under api/p/. Adding a path a second time keeps only the
    // later route, because QHash::insert replaces the value.
    route.needsSession = access == Access::Default && normalised.startsWith(QLatin1String("api/p/"));
    m_routes.insert(normalised, std::move(route));
}

const RouteTable::Route *RouteTable::find(const QString &normalisedPath) const
{
    const auto it = m_routes.constFind(normalisedPath);
    // The pointer refers into the hash, so adding a route may leave it dangling; callers should
    // use it before the table changes.
    return it == m_routes.constEnd() ? nullptr : &it.value();
}

void RouteTable::addMatching(RouteMatcher matches, RouteHandler handler)
{
    Route route;
    route.handler = std::move(handler);
    m_matchers.append({std::move(matches), std::move(route)});
}

const RouteTable::Route *RouteTable::match(const StandinRequest &request, const DemoStore &store) const
{
    // Matchers are tried in the order addMatching was called, so an earlier matcher that accepts a
    // request hides every later one.
    for (const auto &[matches, route] : m_matchers)
        if (matches(request, store))
            return &route;
    return nullptr;
}

void registerAllRoutes(RouteTable &table)
{
    registerAccountRoutes(table);
    registerUtilityRoutes(table);
    registerWorkRoutes(table);
    registerOrderRoutes(table);
    registerSetRoutes(table);
    registerCustomerRoutes(table);
    registerMessageRoutes(table);
    registerStatisticsRoutes(table);
    registerWalletRoutes(table);
    registerDiscoveryRoutes(table);
    registerStorageRoutes(table);
    registerDemoMediaRoutes(table);
    registerWeiboApiRoutes(table);
    registerWeiboRoutes(table);
}

namespace standin {

QJsonObject body(const StandinRequest &request)
{
    return request.json.toObject();
}

bool hasUnreadableBody(const StandinRequest &request)
{
    // An empty or whitespace-only body counts as readable, so routes with an optional body accept
    // having no body at all, while a body such as [1] or plain text is refused.
    return !request.body.trimmed().isEmpty() && !request.json.isObject();
}

QString text(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // toInteger(0) returns 0 for a value that is not whole, so the comparison picks the
        // branch: 42.0 gives "42", and 4.5 gives whole 0, fails the test and yields "4.5".
        const qint64 whole = value.toInteger(0);
        return double(whole) == number ? QString::number(whole) : QString::number(number);
    }
    return {};
}

QJsonObject signedInAccount(const StandinRequest &request, const DemoStore &store)
{
    return store.accountByToken(QString::fromUtf8(request.header("x-auth-token")));
}

QString badRequestMessage()
{
    return QStringLiteral("参数错误");
}

} // namespace standin
