/*
 * Turns a phone number into a tel: URL of its digits and records each dialled URL in a
 * function-local static list, which tests read and clear, while a toast stands in for the call.
 */
#include "platform/dialer.h"

#include "platform/hud.h"

namespace {

QList<QUrl> &dialed()
{
    static QList<QUrl> urls;
    return urls;
}

} // namespace

QUrl Dialer::telURL(const QString &number)
{
    const QString trimmed = number.trimmed();
    QString digits;
    for (const QChar c : trimmed) {
        // Only ASCII digits: other scripts' digits and every separator, letter or URL character are dropped.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    if (digits.isEmpty())
        return QUrl();
    // The plus is read from the trimmed text only, so " +44 1" gives tel:+441 while "0+44" gives
    // tel:044.
    if (trimmed.startsWith(QLatin1Char('+')))
        digits.prepend(QLatin1Char('+'));
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(digits);
    return url;
}

bool Dialer::dial(const QString &number)
{
    const QUrl url = telURL(number);
    if (url.isEmpty())
        return false;
    dialed().append(url);
    HUD::showInfo(QStringLiteral("拨打 %1").arg(url.path()));
    return true;
}

QList<QUrl> Dialer::dialedURLs()
{
    return dialed();
}

void Dialer::clearDialedURLs()
{
    dialed().clear();
}
