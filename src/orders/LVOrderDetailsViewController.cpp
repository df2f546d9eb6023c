#include "orders/LVOrderDetailsViewController.h"

#include "platform/fonts.h"
#include "platform/notificationcenter.h"
#include "platform/storyboard.h"

#include <QLabel>
#include <QVBoxLayout>

LUMVANE_REGISTER_SCENE("Main", "LVOrderDetailsViewController", LVOrderDetailsViewController);

LVOrderDetailsViewController::LVOrderDetailsViewController(QObject *parent)
    : LVViewController(parent)
{
    setTitle(QStringLiteral("订单详情"));
}

void LVOrderDetailsViewController::viewDidLoad()
{
    LVViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(view());
    auto *label = new QLabel(view());
    label->setObjectName(QStringLiteral("placeholderText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(Fonts::system(15));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(153, 153, 153));
    label->setPalette(palette);
    label->setText(placeholderText());
    layout->addWidget(label);
    NotificationCenter::defaultCenter().addObserver(this, QStringLiteral("modifyWorkSuccess"),
                                                    [this](const Notification &) { autoRefreshData(); });
}

void LVOrderDetailsViewController::setOrderID(const QString &orderID)
{
    m_orderID = orderID;
    if (auto *label = isViewLoaded() ? view()->findChild<QLabel *>(QStringLiteral("placeholderText")) : nullptr)
        label->setText(placeholderText());
}

QString LVOrderDetailsViewController::placeholderText() const
{
    return QStringLiteral("订单号 %1").arg(m_orderID);
}

void LVOrderDetailsViewController::refreshData()
{
    ++m_refreshCount;
}

void LVOrderDetailsViewController::autoRefreshData()
{
    ++m_autoRefreshCount;
}
