// The stand-in's routes: a few requests in a row against one copy of the demo data, each to a route of the table
// (or any path, for the storage's key matchers), GET or POST, with a demo account's token, a made-up one or none,
// a query and a body of any bytes. Every route answers a status of HTTP's range, and a JSON reply is JSON.
#include "fuzzapp.h"

#include "api/QORHTTPSessionManager.h"
#include "demostore.h"
#include "routes.h"

#include <QJsonDocument>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

DemoStore *g_pristine = nullptr;
RouteTable *g_routes = nullptr;
QStringList g_paths;
QStringList g_tokens;

StandinRequest makeRequest(FuzzedDataProvider &input)
{
    StandinRequest request;
    request.method = input.ConsumeBool() ? QStringLiteral("POST") : QStringLiteral("GET");
    const QString path = input.ConsumeIntegralInRange<int>(0, 7) == 0
                             ? QString::fromStdString(input.ConsumeRandomLengthString(100))
                             : g_paths.value(input.ConsumeIntegralInRange<int>(0, int(g_paths.size()) - 1));
    request.path = StandinServer::normalisePath(path);
    request.query = QUrlQuery(QString::fromStdString(input.ConsumeRandomLengthString(100)));
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        request.headers.insert("x-auth-token", g_tokens.value(input.ConsumeIntegralInRange<int>(0, 3)).toUtf8());
        break;
    case 1:
        request.headers.insert("x-auth-token", QByteArray::fromStdString(input.ConsumeRandomLengthString(40)));
        break;
    default:
        break;
    }
    request.body = QByteArray::fromStdString(input.ConsumeRandomLengthString(2000));
    // As the server reads a body: any JSON value, nothing when empty or no JSON.
    const std::optional<QJsonValue> json =
        request.body.trimmed().isEmpty() ? std::nullopt : QORHTTPSessionManager::decodeReply(request.body);
    request.json = json.value_or(QJsonValue(QJsonValue::Undefined));
    return request;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzApp::init();
    g_pristine = new DemoStore;
    if (!g_pristine->load(QStringLiteral(":/standin/data")))
        FuzzApp::fail("the demo data does not load");
    g_routes = new RouteTable;
    registerAllRoutes(*g_routes);
    g_paths = g_routes->paths();
    g_paths.sort();
    for (const QJsonValue &account : g_pristine->list(QStringLiteral("users"), QStringLiteral("accounts")))
        g_tokens << account[QStringLiteral("token")].toString();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    DemoStore store = *g_pristine;
    for (int i = 0; i < 4 && input.remaining_bytes() > 0; ++i) {
        const StandinRequest request = makeRequest(input);
        const RouteTable::Route *route = g_routes->find(request.path);
        if (!route)
            route = g_routes->match(request, store);
        if (!route || (route->needsSession && standin::signedInAccount(request, store).isEmpty()))
            continue;   // the server's 404 or 401
        StandinReply reply;
        try {
            reply = route->handler(request, store);
        } catch (...) {
            continue;   // the server's 500
        }
        if (reply.status < 100 || reply.status > 599)
            FuzzApp::fail("a route answered a status outside HTTP's range");
        if (reply.contentType.startsWith("application/json") && !reply.body.trimmed().isEmpty()
            && !QORHTTPSessionManager::decodeReply(reply.body))
            FuzzApp::fail("a route's JSON reply is no JSON");
    }
    return 0;
}
