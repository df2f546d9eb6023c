#pragma once

#include "frame/LVViewController.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QSet>

class Switch;

// The WeChat notices of the photographer's account: three switches (reservations, payments, orders) stored in the
// account on the server, and a row that opens the bind-WeChat popup. The settings are read once, when the screen
// loads; settings that cannot be read close the screen 1.5 s after their toast. Each change is sent at once; a
// change the server does not take turns its switch back, and a reply to the read that comes after a change leaves
// that switch alone.
class LVNotifViewController : public LVTableViewController
{
    Q_OBJECT
public:
    explicit LVNotifViewController(QObject *parent = nullptr);

    Switch *appointmentSwitch() const { return m_appointmentSwitch; }
    Switch *paymentSwitch() const { return m_paymentSwitch; }
    Switch *orderSwitch() const { return m_orderSwitch; }
    QJsonObject dataDict() const { return m_dataDict; }

    static QStringList noticeKeys();   // by tag 1..3
    static constexpr double popDelaySeconds = 1.5;

    // The switches' action.
    void switchValueChanged(Switch *sender);
    // The bind row's action.
    void checkBindWechatService();

    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    void _buildCells();
    void _loadData();
    void _reloadData();
    void _reloadInterface();
    void _customInterface();
    void _changeAppointmentNotif(bool on);
    void _changePaymentNotif(bool on);
    void _changeOrderNotif(bool on);
    void _modifyDataWithParam(const QJsonObject &param, Switch *control);
    void _popLater();

    QPointer<Switch> m_appointmentSwitch;
    QPointer<Switch> m_paymentSwitch;
    QPointer<Switch> m_orderSwitch;
    QList<TableViewCell *> m_switchCells;
    TableViewCell *m_bindCell = nullptr;
    QJsonObject m_dataDict;
    // The settings the person has changed on this screen: the read's reply, which may have been made on the server
    // before a change reached it, leaves their switches as the person set them while a change is unanswered or once
    // the server has taken one. A change the server did not take is no change.
    struct Unanswered
    {
        quint64 id = 0;
        bool wanted = false;
    };
    QHash<QString, QList<Unanswered>> m_unansweredChanges;   // per setting, in the order they were made
    QHash<QString, bool> m_shownBeforeChanges;   // what a switch showed before its first change still unanswered
    QHash<QString, quint64> m_lastTaken;   // per setting, the latest change the server took: what the account holds
    quint64 m_lastChange = 0;
    bool m_readCame = false;   // m_dataDict holds what the account held as the settings were read
};
