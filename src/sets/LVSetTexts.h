#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

class LVSetModel;

// What the set screens show of a set and how they share it: texts made only for display, from the model's values.
namespace LVSetTexts {

// The signed-in photographer owns the set: both ids read as the same non-zero integer. A signed-out viewer (or a set
// without an owner) never counts as the owner.
bool isOwner(const QString &signedInUserId, const QString &ownerId);
bool viewerOwns(const QString &ownerId);   // with the session's user id
// The session's user id; empty when signed out.
QString signedInUserId();

// "￥..." for anyone but the owner; for the owner "价格面议" when the price is hidden (is_hide_price 1), else the
// amount ("￥6999", "￥6999.50"), or nothing for a price that has no number to show.
QString priceText(bool viewerIsOwner, qint64 isHidePrice, std::optional<qint64> cents);

// The cover of a list row: the image host's detail style appended when the address has 3 characters or more.
QString listCoverUrl(const QString &coverUrl);
// The cover of the set page: the detail style appended to whatever address there is (empty without a cover).
QString detailCoverUrl(const QString &coverUrl);
QString shareThumbnailUrl(const QString &coverUrl);

// "%@拍摄" with the duration; a duration outside the five known ones gives an empty text.
QString captureTimeText(qint64 workTime);
// "服装3套"; "服装自备" for none; "服装" alone for a count too large to hold (none).
QString clothingText(std::optional<qint64> dressNum);
QString sendText(qint64 giveType);
QString dressingText(qint64 isMakeup);
// The other products, "一套专属微信相册" when there are none, with the album line ("相册2个"; "相册个" for a count
// too large to hold).
QString productsText(const QString &otherProduct, std::optional<qint64> albumNum);
// The reminder, or the default one when the set has none.
QString reminderText(const QString &desc);
QString defaultReminder();
bool hasOwnReminder(const QString &desc);
// The photographer's name; "未设置" when missing or a single space.
QString grapherName(const QString &userName);
QString policyText(qint64 refundType);

// The link a share sends: for WeChat the official account's authorisation page that redirects to the set's customer
// page, for the other platforms that page itself.
QString shareLink(const QString &platform, const QString &setId);
// The share's statistic for the server.
QJsonObject shareStatistics(const QString &platform, const QString &setId, const QString &ownerId,
                            const QString &signedInUserId);

} // namespace LVSetTexts
