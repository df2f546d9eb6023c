#pragma once

#include "platform/tableview.h"
#include "platform/viewcontroller.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

class QLabel;

// One withdrawal: the day it was asked for (as the server wrote it), its state and its amount.
class QORWithdrawalsRecordCell : public TableViewCell
{
    Q_OBJECT
public:
    QORWithdrawalsRecordCell();
    QJsonObject dataDict() const { return m_dataDict; }
    void setDataDict(const QJsonObject &record);
    QLabel *countType() const { return m_countType; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *amountLabel() const { return m_amountLabel; }

protected:
    void layoutSubviews() override;

private:
    QJsonObject m_dataDict;
    QLabel *m_countType;
    QLabel *m_timeLabel;
    QLabel *m_amountLabel;
};

// "提现记录": the photographer's withdrawals, loaded once. Opened from the finish page, its back goes straight to the
// wallet; from the form, back to the form.
class QORWithdrawalsRecordController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit QORWithdrawalsRecordController(QObject *parent = nullptr);
    ~QORWithdrawalsRecordController() override;

    bool popToWalletController() const { return m_popToWallet; }
    void setPopToWalletController(bool pop) { m_popToWallet = pop; }
    QJsonArray dataSource() const { return m_dataSource; }
    TableView *tableView();

    // The back item's action.
    void _pop();

    static constexpr qreal rowHeight = 70;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is its withdrawal (the id).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    bool shouldHighlightRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void _loadData();

    bool m_popToWallet = false;
    QJsonArray m_dataSource;
    QPointer<TableView> m_table;
};
