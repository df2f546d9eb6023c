#pragma once

#include "orders/LVOrderManagementModel.h"
#include "platform/share.h"

#include <QImage>
#include <QString>

class ViewController;

// What the photographer sends the customer of an order: the link of the customer's order page (or album-order page)
// behind the WeChat authorisation page, the title and text of a share by the order's state, and the reminder text
// put on the pasteboard. Pure functions, apart from post(), which sends through the share client.
namespace LVOrderShare {

constexpr qint64 unboundState = 3000;

// The order page: the bind page for an order the customer has not bound yet (with the customer's WeChat profile),
// the order page for any other state.
QString orderLink(qint64 state, const QString &orderID);
QString albumOrderLink(const QString &orderID);

struct Message
{
    QString title;
    QString text;
};
// The share of the order in the state it has now; photographerName is the signed-in photographer's.
Message orderMessage(const LVOrderManagementModel &order, const QString &photographerName);
// The album offer's share.
Message albumMessage();

// What the customer is asked to do next and what the photographer has just done, by state; empty for the states
// that have none.
QString customerPhrase(qint64 state);
QString photographerPhrase(qint64 state);
// The reminder for the customer with the short link of the order page.
QString reminderText(const LVOrderManagementModel &order, const QString &shortLink);

// Sends the message with the link and image to a WeChat chat, shown from the screen; cancelling and failing say so
// in a toast.
void post(const Message &message, const QString &link, const QImage &image, ViewController *from);

} // namespace LVOrderShare
