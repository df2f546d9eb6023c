#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The phone's dialer as far as the desktop can play it: a number handed to it becomes a "tel:" URL of its digits
// only (a leading "+" kept), so that no other text of the number ever reaches a URL. The desktop places no call: the
// dialer keeps the URL (tests read it) and shows a toast naming the number it would dial.
class Dialer
{
public:
    // "tel:" and the digits of the number, with its "+" when the number starts with one; an empty URL when the
    // number has no digit.
    static QUrl telURL(const QString &number);
    // Offers the call; false (and nothing dialled) when the number has no digit.
    static bool dial(const QString &number);

    static QList<QUrl> dialedURLs();
    static void clearDialedURLs();
};
