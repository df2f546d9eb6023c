// The order actions of the details page: what the bar's buttons, "修改订单", the information rows and the remark
// ask for. Each is announced by its handler's name; the screens that carry them out hook in there.
#include "orders/LVOrderDetailsViewController.h"

QList<QVariantMap> LVOrderDetailsViewController::buttonSelectedArray()
{
    if (m_buttonSelectedArray.isEmpty()) {
        static const std::pair<const char *, const char *> actions[] = {
            {"拒绝", "clickRejectButton:"},     {"确认", "clickEnableButton:"},
            {"关闭订单", "clickCancelOrderButton:"}, {"完成拍摄", "clickFinishShootButton:"},
            {"分享", "clickShareButton:"},      {"跳过", "clickSkipButton:"},
            {"完成订单", "clickCompleteButton:"}, {"扫一扫", "clickScanButton:"},
            {"提醒客户", "clickRemindButton:"},  {"印刷相册", "clickPrintAlbumButton:"},
        };
        for (const auto &[title, handler] : actions) {
            const QString name = QString::fromUtf8(title);
            m_buttonSelectedArray.append(
                QVariantMap{{QStringLiteral("name"), name}, {name, QString::fromLatin1(handler)}});
        }
    }
    return m_buttonSelectedArray;
}

bool LVOrderDetailsViewController::performHandler(const QString &handler, QObject *sender)
{
    QString method = handler;
    if (method.endsWith(QLatin1Char(':')))
        method.chop(1);
    if (method.isEmpty())
        return false;
    const QByteArray signature = method.toLatin1() + "(QObject*)";
    if (metaObject()->indexOfMethod(signature.constData()) < 0)
        return false;
    return QMetaObject::invokeMethod(this, method.toLatin1().constData(), Qt::DirectConnection,
                                     Q_ARG(QObject *, sender));
}

void LVOrderDetailsViewController::clickEditButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickEditButton:"), sender);
}

void LVOrderDetailsViewController::clickEditRemark(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickEditRemark:"), sender);
}

void LVOrderDetailsViewController::clickRejectButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickRejectButton:"), sender);
}

void LVOrderDetailsViewController::clickEnableButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickEnableButton:"), sender);
}

void LVOrderDetailsViewController::clickCancelOrderButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickCancelOrderButton:"), sender);
}

void LVOrderDetailsViewController::clickFinishShootButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickFinishShootButton:"), sender);
}

void LVOrderDetailsViewController::clickShareButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickShareButton:"), sender);
}

void LVOrderDetailsViewController::clickSkipButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickSkipButton:"), sender);
}

void LVOrderDetailsViewController::clickCompleteButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickCompleteButton:"), sender);
}

void LVOrderDetailsViewController::clickScanButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickScanButton:"), sender);
}

void LVOrderDetailsViewController::clickRemindButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickRemindButton:"), sender);
}

void LVOrderDetailsViewController::clickPrintAlbumButton(QObject *sender)
{
    emit actionRequested(QStringLiteral("clickPrintAlbumButton:"), sender);
}

void LVOrderDetailsViewController::requestShareImage()
{
    emit actionRequested(QStringLiteral("requestShareImage"), nullptr);
}

void LVOrderDetailsViewController::requestNetworkTime()
{
    emit actionRequested(QStringLiteral("requestNetworkTime"), nullptr);
}
