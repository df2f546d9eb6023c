#pragma once

#include <QJsonValue>
#include <QString>

// The unread notices of the signed-in photographer, as "api/p/user/notify/unread/count" answers them: new likes of
// the photographer's works, new fans and system messages. A missing, null or unreadable count is 0.
struct UnreadNotificationCounts
{
    qint64 favorCount = 0;
    qint64 followMsgCount = 0;
    qint64 sysMsgCount = 0;

    // From the reply's "datas" object (anything else: all 0).
    static UnreadNotificationCounts fromDatas(const QJsonValue &datas);
    // One count of "datas" by its key: 0 when missing, null or unreadable.
    static qint64 countOf(const QJsonValue &datas, const QString &key);

    // The sum the personal centre and the tab bar show. Each count below 0 counts 0, so a bad count never hides the
    // others.
    qint64 total() const;

    // A count as a badge shows it: "%ld", and "99+" from 100 on.
    static QString badgeText(qint64 count);
};
