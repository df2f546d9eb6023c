#pragma once

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// What a photographer's home page derives from its dictionary, apart from any widget: the texts of the header,
// the rows' dates, which sets a visitor sees, and what a share sends.
namespace QORHomePageTexts {

// "user_name" when present and not null, else "未设置" (an empty name stays empty).
QString navigationTitle(const QJsonObject &photographer);
// "user_name" when present, not null and not empty, else "未设置".
QString headerName(const QJsonObject &photographer);
// The area: "未设置" when missing, null or "0".
QString areaText(const QJsonValue &location);
// A glyph followed, after a gap, by a text, as rich text for a label (sizes in points).
QString glyphText(char32_t glyph, const QColor &glyphColor, int glyphPoints, const QString &text,
                  const QColor &textColor, int textPoints);

// The integer value of an id given as a number or as text; 0 when there is none.
qint64 idOf(const QJsonValue &value);
// Whether the dictionary is the signed-in photographer's own ("id" as text equals the session's id).
bool isOwnPage(const QJsonObject &photographer, const QString &sessionUserId);
// The sets a visitor sees: every set whose "show_type" is present, not null and 1 is left out; order kept.
QJsonArray visibleSeries(const QJsonArray &series);
// The dictionary as the page keeps it: another photographer's hidden sets removed.
QJsonObject forViewer(const QJsonObject &photographer, const QString &sessionUserId);

// The day ("05", as written) and the Chinese month ("三月") of a "createdAt" text; both empty when the text has no
// usable date.
struct RowDate
{
    QString day;
    QString month;
};
RowDate rowDate(const QJsonValue &createdAt);

// Sharing the page of a photographer: the link for a platform of the share client (WeChat's two get the official
// account's authorize page around the customer page), the title, and the statistics the server is sent.
QString pageLink(const QString &photographerId);
QString shareLink(const QString &platform, const QString &photographerId);
QString shareTitle(const QJsonObject &photographer);
QString shareDescription(const QJsonObject &photographer);
QJsonObject shareStatistics(const QString &platform, const QString &photographerId, const QString &signedInUserId);

} // namespace QORHomePageTexts
