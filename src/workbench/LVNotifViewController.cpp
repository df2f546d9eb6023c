#include "workbench/LVNotifViewController.h"

#include "api/QORHTTPSessionManager.h"
#include "frame/LVReplyHandlers.h"
#include "frame/QORNotifTipView.h"
#include "platform/dispatch.h"
#include "platform/fonts.h"
#include "platform/hud.h"
#include "platform/navigationcontroller.h"
#include "platform/storyboard.h"
#include "platform/switch.h"

#include <QJsonArray>
#include <QLabel>

LUMVANE_REGISTER_SCENE("LVMyMessagesCenter", "LVNotifViewController", LVNotifViewController);

namespace {

// A setting's value as a switch reads it: a boolean, a number other than 0, or the texts "true" and "1".
bool isOn(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    if (value.isString())
        return value.toString() == QLatin1String("true") || value.toString() == QLatin1String("1");
    return false;
}

} // namespace

LVNotifViewController::LVNotifViewController(QObject *parent)
    : LVTableViewController(TableView::Style::Grouped, parent)
{
    setTitle(QStringLiteral("微信通知"));
}

QStringList LVNotifViewController::noticeKeys()
{
    return {QStringLiteral("wx_notice_reserve"), QStringLiteral("wx_notice_pay"), QStringLiteral("wx_notice_order")};
}

void LVNotifViewController::viewDidLoad()
{
    _buildCells();
    LVTableViewController::viewDidLoad();
    _loadData();
    _customInterface();
}

void LVNotifViewController::_buildCells()
{
    const QStringList titles{QStringLiteral("预约通知"), QStringLiteral("付款通知"), QStringLiteral("订单通知")};
    QList<Switch *> switches;
    for (int i = 0; i < titles.size(); ++i) {
        // Static rows: the table hands the same cells out again; they belong to the table from the start.
        auto *cell = new TableViewCell(TableViewCell::Style::Default, QString(), tableView());
        cell->hide();
        cell->textLabel()->setText(titles.at(i));
        cell->textLabel()->setFont(Fonts::system(15));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        auto *control = new Switch;
        control->setAccessibleName(titles.at(i));
        ViewTags::setTag(control, i + 1);
        cell->setAccessoryView(control);
        QPointer<LVNotifViewController> self(this);
        connect(control, &Switch::valueChanged, this, [self, control] {
            if (self)
                self->switchValueChanged(control);
        });
        m_switchCells.append(cell);
        switches.append(control);
    }
    m_appointmentSwitch = switches.at(0);
    m_paymentSwitch = switches.at(1);
    m_orderSwitch = switches.at(2);
    m_bindCell = new TableViewCell(TableViewCell::Style::Default, QString(), tableView());
    m_bindCell->hide();
    m_bindCell->textLabel()->setText(QStringLiteral("绑定微信服务号"));
    m_bindCell->textLabel()->setFont(Fonts::system(15));
    m_bindCell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    m_bindCell->setAccessibleName(QStringLiteral("绑定微信服务号"));
}

void LVNotifViewController::_customInterface()
{
    for (Switch *control : {m_appointmentSwitch.data(), m_paymentSwitch.data(), m_orderSwitch.data()}) {
        control->setOnTintColor(LVColors::brand);
        control->setScale(0.8);
    }
}

void LVNotifViewController::_loadData()
{
    QPointer<LVNotifViewController> self(this);
    QORHTTPSessionManager::defaultManager()->requestUserSpecifiedDataWithOnlyFields(
        QJsonArray::fromStringList(noticeKeys()),
        [self](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                QJsonObject read = reply[QStringLiteral("datas")].toObject();
                // What the server took since is newer than what the read found.
                for (const QString &key : self->m_lastTaken.keys())
                    if (read.contains(key))
                        read.insert(key, self->m_dataDict.value(key));
                self->m_dataDict = read;
                self->m_readCame = true;
                self->_reloadData();
                return;
            }
            const QString message = LVReply::message(reply, QString());
            if (!message.isEmpty())
                HUD::showInfo(message);
            self->_popLater();
        },
        [self](const HTTPError &) {
            if (self)
                HUD::showInfo(QStringLiteral("网络不给力"));
        });
}

void LVNotifViewController::_reloadData()
{
    for (const QString &key : noticeKeys()) {
        if (!m_dataDict.contains(key)) {
            HUD::showInfo(QStringLiteral("数据获取失败,请稍后再试"));
            _popLater();
            return;
        }
    }
    _reloadInterface();
}

void LVNotifViewController::_reloadInterface()
{
    const QStringList keys = noticeKeys();
    const QList<Switch *> switches{m_appointmentSwitch, m_paymentSwitch, m_orderSwitch};
    for (int i = 0; i < keys.size(); ++i) {
        // A switch the person has changed shows what was sent for it, not the older state that the read found.
        if (switches.at(i) && !m_unansweredChanges.contains(keys.at(i)) && !m_lastTaken.contains(keys.at(i)))
            switches.at(i)->setOn(isOn(m_dataDict.value(keys.at(i))));
    }
}

void LVNotifViewController::_popLater()
{
    // The pop dies with the screen, and leaves alone a stack on which something else has come on top meanwhile.
    QPointer<LVNotifViewController> self(this);
    Dispatch::after(popDelaySeconds, this, [self] {
        if (!self)
            return;
        NavigationController *navigation = self->navigationController();
        if (navigation && navigation->topViewController() == self)
            navigation->popViewController(true);
    });
}

void LVNotifViewController::switchValueChanged(Switch *sender)
{
    if (!sender)
        return;
    switch (ViewTags::tag(sender)) {
    case 1: _changeAppointmentNotif(sender->isOn()); break;
    case 2: _changePaymentNotif(sender->isOn()); break;
    case 3: _changeOrderNotif(sender->isOn()); break;
    default: break;
    }
}

void LVNotifViewController::_changeAppointmentNotif(bool on)
{
    _modifyDataWithParam({{noticeKeys().at(0), on}}, m_appointmentSwitch);
}

void LVNotifViewController::_changePaymentNotif(bool on)
{
    _modifyDataWithParam({{noticeKeys().at(1), on}}, m_paymentSwitch);
}

void LVNotifViewController::_changeOrderNotif(bool on)
{
    _modifyDataWithParam({{noticeKeys().at(2), on}}, m_orderSwitch);
}

void LVNotifViewController::_modifyDataWithParam(const QJsonObject &param, Switch *control)
{
    if (param.isEmpty())
        return;
    const QString key = param.constBegin().key();
    const bool wanted = param.constBegin().value().toBool();
    QList<Unanswered> &unanswered = m_unansweredChanges[key];
    if (unanswered.isEmpty())
        m_shownBeforeChanges.insert(key, !wanted);
    const quint64 id = ++m_lastChange;
    unanswered.append({id, wanted});
    QPointer<LVNotifViewController> self(this);
    QPointer<Switch> guard(control);
    // The change is answered: it leaves the unanswered ones, and answers whether it was the latest of its setting.
    const auto answered = [self, key, id] {
        if (!self)
            return false;
        QList<Unanswered> &changes = self->m_unansweredChanges[key];
        const bool latest = !changes.isEmpty() && changes.constLast().id == id;
        changes.removeIf([id](const Unanswered &change) { return change.id == id; });
        if (changes.isEmpty())
            self->m_unansweredChanges.remove(key);
        return latest;
    };
    // A change the server did not take must not stay on screen as if it had. Unless the person has changed the setting
    // again since, the switch goes back to the change before it that is still unanswered, else to what the account
    // holds as far as the screen knows it, else to what it showed before the changes.
    const auto notTaken = [self, guard, key, answered] {
        if (!self || !answered() || !guard)
            return;
        bool back = self->m_shownBeforeChanges.value(key);
        if (const auto it = self->m_unansweredChanges.constFind(key); it != self->m_unansweredChanges.constEnd())
            back = it->constLast().wanted;
        else if (self->m_lastTaken.contains(key) || (self->m_readCame && self->m_dataDict.contains(key)))
            back = isOn(self->m_dataDict.value(key));
        if (guard->isOn() != back)
            guard->setOn(back, true);
    };
    QORHTTPSessionManager::defaultManager()->modifyUserInformationWithParams(
        param,
        [self, key, id, wanted, answered, notTaken](const QJsonValue &reply) {
            if (!self)
                return;
            if (LVReply::isSuccess(reply)) {
                answered();
                // A change made earlier whose answer comes late does not undo a later one the server took.
                if (self->m_lastTaken.value(key) < id) {
                    self->m_lastTaken.insert(key, id);
                    self->m_dataDict.insert(key, wanted);
                }
                return;
            }
            HUD::showInfo(LVReply::message(reply, QStringLiteral("修改失败")));
            notTaken();
        },
        [self, notTaken](const HTTPError &) {
            if (!self)
                return;
            HUD::showInfo(QStringLiteral("网络不给力"));
            notTaken();
        });
}

void LVNotifViewController::checkBindWechatService()
{
    auto *popup = new QORNotifTipView;
    popup->show();
}

int LVNotifViewController::numberOfSectionsInTableView(TableView *)
{
    return 2;
}

int LVNotifViewController::numberOfRowsInSection(TableView *, int section)
{
    return section == 0 ? int(m_switchCells.size()) : 1;
}

TableViewCell *LVNotifViewController::cellForRowAtIndexPath(TableView *, IndexPath indexPath)
{
    if (indexPath.section == 0 && indexPath.row >= 0 && indexPath.row < m_switchCells.size())
        return m_switchCells.at(indexPath.row);
    return m_bindCell;
}

void LVNotifViewController::didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == 1)
        checkBindWechatService();
}

qreal LVNotifViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 ? 15 : 20;
}
