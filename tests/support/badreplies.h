#pragma once

// The kinds of bad reply that a request must survive without a crash, a hang or a session that was never given:
// replies that are not JSON, JSON of the wrong shape or types, HTTP errors, the wrong content type, nesting too deep
// to parse, bodies far too large, a refusal with a huge text, a server too slow for the time-out and connections that
// break. Added as rows of a _data() table.

#include "platform/hud.h"
#include "standinserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace badreplies {

// The time-out the tests give the API client: short, so that the slow server's row stays quick, yet long enough for
// a loaded machine to build and send the 2 MB rows before it.
inline constexpr int timeoutMs = 3000;

// Columns: "reply" (StandinReply) and "shown": the text a screen shows for it, or empty where the screen shows its
// own failure text.
inline void addRows()
{
    QTest::addColumn<StandinReply>("reply");
    QTest::addColumn<QString>("shown");

    const QByteArray json = "application/json";
    auto raw = [&](const QByteArray &body) { return StandinReply::raw(body, json); };
    const QJsonObject record{{QStringLiteral("token"), QStringLiteral("t-bad")}, {QStringLiteral("id"), 1}};

    QTest::newRow("an HTML page") << StandinReply::raw("<html><body>502 Bad Gateway</body></html>", "text/html")
                                  << QString();
    QTest::newRow("broken JSON") << raw("{\"status\":\"success\",\"datas\":{\"token\":") << QString();
    QTest::newRow("an array") << raw("[\"success\",{\"token\":\"t\"}]") << QString();
    QTest::newRow("success without datas") << raw("{\"status\":\"success\"}") << QString();
    QTest::newRow("datas null") << raw("{\"status\":\"success\",\"datas\":null}") << QString();
    QTest::newRow("an empty body") << raw(QByteArray()) << QString();
    QTest::newRow("null") << raw("null") << QString();
    QTest::newRow("42") << raw("42") << QString();
    QTest::newRow("a status that is not text") << StandinReply::json(QJsonObject{{"status", true}, {"datas", record}})
                                               << QString();
    QTest::newRow("datas a list") << StandinReply::json(QJsonObject{{"status", "success"}, {"datas", QJsonArray{record}}})
                                  << QString();
    QTest::newRow("a refusal whose text is an object")
        << StandinReply::json(QJsonObject{{"status", "failure"}, {"datas", record}}) << QString();
    QTest::newRow("HTTP 401") << StandinReply::json(QJsonObject{{"status", "success"}, {"datas", record}}, 401)
                              << QStringLiteral("身份认证已失效，请重新登陆");
    QTest::newRow("HTTP 500") << StandinReply::json(QJsonObject{{"status", "success"}, {"datas", record}}, 500)
                              << QString();
    QTest::newRow("an image content type")
        << StandinReply::raw(QJsonDocument(QJsonObject{{"status", "success"}, {"datas", record}}).toJson(), "image/png")
        << QString();
    QTest::newRow("deep nesting") << raw(QByteArray(100000, '[') + QByteArray(100000, ']')) << QString();
    QTest::newRow("deep nesting in the refusal text")
        << raw("{\"status\":\"failure\",\"datas\":" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}")
        << QString();
    QTest::newRow("a 50 MB body")
        << raw("{\"status\":\"success\",\"datas\":{\"token\":\"t-big\",\"pad\":\"" + QByteArray(50 * 1024 * 1024, 'x')
               + "\"}}")
        << QString();
    const QString longText(2 * 1024 * 1024, QChar(0x9519));   // 2 M characters, 6 MB as UTF-8
    QTest::newRow("a 2 MB refusal text") << StandinReply::failure(longText) << HUD::elided(longText);
    StandinReply slow = StandinReply::json(QJsonObject{{"status", "success"}, {"datas", record}});
    slow.delayMs = timeoutMs + 1500;
    QTest::newRow("slower than the time-out") << slow << QString();
    QTest::newRow("dropped before any byte") << StandinReply::dropped(StandinReply::DropPoint::BeforeAnyByte)
                                             << QString();
    QTest::newRow("dropped after the head") << StandinReply::dropped(StandinReply::DropPoint::AfterHead) << QString();
}

} // namespace badreplies
