#pragma once

// Helpers shared by the demo-data routes (routes_works.cpp, routes_orders.cpp, ...).
//
// The demo data files keep dates relative to the day the stand-in answers: a text that starts with
// "today", "today+3" or "today-12" (e.g. "today+3T10:00:00.000+0800") goes out with that part replaced by
// the calendar date (yyyy-MM-dd) of the stand-in's clock, so a month of schedule and orders always lies
// around the present day. A text holding "{host}" goes out with it replaced by "http://<the Host header of
// the request>", so image and music URLs point at the stand-in whatever port it listens on.

#include "routes.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <functional>
#include <optional>

namespace demo {

// Resolves the relative dates and the host in every text of value.
QJsonValue render(const QJsonValue &value, const StandinRequest &request);
QString renderText(const QString &text, const StandinRequest &request);
// The calendar date of a stored or rendered date text ("today+3T...", "2026-12-16T..."); invalid when none.
QDate dateOf(const QString &text);
// A success envelope whose datas are rendered for the request.
StandinReply ok(const StandinRequest &request, const QJsonValue &datas);
// {"status": "success", "datas": ..., extra keys...}, rendered.
StandinReply okWith(const StandinRequest &request, const QJsonValue &datas, const QJsonObject &extra);

// The signed-in account's id; 0 when none.
qint64 me(const StandinRequest &request, const DemoStore &store);
// An id, or any whole number the app may send either way (a kind, a count), given as a number or as decimal text, as
// the server reads it; nullopt for anything else (empty text, fractions, objects).
std::optional<qint64> idOf(const QJsonValue &value);
// The id of a record's key; -1 when the record has none.
qint64 recordId(const QJsonObject &record, const QString &key = QStringLiteral("id"));
// Index of the first item of list whose key holds id; -1 when none.
qsizetype indexOf(const QJsonArray &list, qint64 id, const QString &key = QStringLiteral("id"));
// The next free id of the list's "id" values (at least minimum).
qint64 nextId(const QJsonArray &list, qint64 minimum);
// The items for which keep is true.
QJsonArray filtered(const QJsonArray &list, const std::function<bool(const QJsonObject &)> &keep);

// Works ("works" document): the account a work belongs to, from its "user_id" (or "photographer"."id", or
// "author"."id" when a record carries only those); -1 when it names none.
qint64 workOwner(const QJsonObject &work);
// A public work: its author shows it ("user_set_category" 1) and, for a work made for an order, the customer allows
// it ("view_auth" 1), each as a number or as text; a work without those keys is public. Every route that shows works
// to others shows these alone.
bool isPublicWork(const QJsonObject &work);
// Whether the viewer (an account id, 0 for none) may see the work by itself: public, or the viewer's own. Lists that
// make a photographer's showcase (the home page, the plaza) hold public works only, whoever looks.
bool workVisibleTo(const QJsonObject &work, qint64 viewer);

// Paging: "page_num" (from 1) and "page_size" as numbers or texts; "" or missing = page 1 of defaultSize.
// nullopt when a value is given but is not a positive whole number.
struct Page
{
    qint64 number = 1;
    qint64 size = 10;
};
std::optional<Page> page(const QJsonObject &body, qint64 defaultSize = 10);
QJsonArray pageOf(const QJsonArray &list, const Page &page);

// The present time in the form the server writes ("yyyy-MM-ddTHH:mm:ss.zzz+0800").
QString nowText();
// An instant in that same form.
QString timeText(const QDateTime &instant);

} // namespace demo
