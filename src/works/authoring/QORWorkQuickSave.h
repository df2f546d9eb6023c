#pragma once

#include <QJsonObject>

// Saves one or two fields of an existing work at once ("api/p/user/work/modify"), without anyone waiting for it: the
// choice screens have already closed and shown the new value when the answer comes, which only shows its toast
// ("修改成功", the server's message, or "网络不给力"). Nothing is rolled back.
namespace QORWorkQuickSave {
void send(const QJsonObject &body);
} // namespace QORWorkQuickSave
