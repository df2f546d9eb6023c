#pragma once

// The stand-in's route table: API path -> handler(request, store) -> reply.
//
// Each domain keeps its routes in a file of its own (routes_account.cpp, routes_utility.cpp, ...) with
// one register function declared below; registerAllRoutes() in routes.cpp calls them all. To add a
// domain: write routes_<domain>.cpp with register<Domain>Routes(RouteTable &), declare it here and call
// it from registerAllRoutes().
//
// Paths under "api/p/" need a signed-in account (header "X-auth-token" holding the token of a known
// account); the server answers 401 for them before the handler runs, unless the route was added with
// Access::Public.

#include "standinserver.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QJsonObject>
#include <QString>

#include <functional>

using RouteHandler = std::function<StandinReply(const StandinRequest &request, DemoStore &store)>;

class RouteTable
{
public:
    enum class Access {
        Default, // session needed under "api/p/", none elsewhere
        Public,  // never needs a session
    };

    struct Route
    {
        RouteHandler handler;
        bool needsSession = false;
    };

    // path with or without leading "/"
    void add(const QString &path, RouteHandler handler, Access access = Access::Default);
    const Route *find(const QString &normalisedPath) const;

    // Requests that no fixed path takes (the storage's objects under their keys): the first matcher that accepts the
    // request answers it. Matchers are asked after the fixed paths, before the web pages; they need no session.
    using RouteMatcher = std::function<bool(const StandinRequest &request, const DemoStore &store)>;
    void addMatching(RouteMatcher matches, RouteHandler handler);
    const Route *match(const StandinRequest &request, const DemoStore &store) const;
    QStringList paths() const { return m_routes.keys(); }

private:
    QHash<QString, Route> m_routes;
    QList<QPair<RouteMatcher, Route>> m_matchers;
};

void registerAllRoutes(RouteTable &table);

void registerAccountRoutes(RouteTable &table);
void registerUtilityRoutes(RouteTable &table);
void registerWorkRoutes(RouteTable &table);
void registerOrderRoutes(RouteTable &table);
void registerSetRoutes(RouteTable &table);
void registerCustomerRoutes(RouteTable &table);
void registerMessageRoutes(RouteTable &table);
void registerStatisticsRoutes(RouteTable &table);
void registerWalletRoutes(RouteTable &table);
void registerDiscoveryRoutes(RouteTable &table);
void registerStorageRoutes(RouteTable &table);
void registerDemoMediaRoutes(RouteTable &table);
void registerWeiboApiRoutes(RouteTable &table);
void registerWeiboRoutes(RouteTable &table);

// Helpers for handlers.
namespace standin {

// The request body as an object; empty when the body is no JSON object.
QJsonObject body(const StandinRequest &request);
// True when the request has a body that is not a JSON object (routes whose body is optional refuse it).
bool hasUnreadableBody(const StandinRequest &request);
// A text member: strings as they are, numbers as decimal text, anything else empty.
QString text(const QJsonObject &object, const QString &key);
// The stored record of the account whose token the request carries; empty when none.
QJsonObject signedInAccount(const StandinRequest &request, const DemoStore &store);

// Cloud storage upload tokens (routes_storage.cpp): a new token accepted by the upload endpoint for an hour, and, for
// tests, making every token issued so far expire.
QString issueUploadToken(DemoStore &store);
void expireUploadTokens(DemoStore &store);

// Orders that a PC upload scan set to move on (routes_works.cpp) and whose time has come take their new state.
void applyDuePcUploads(DemoStore &store);

// Failure texts shared by several routes.
QString badRequestMessage(); // a body without the keys the route needs

} // namespace standin
