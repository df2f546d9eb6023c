#pragma once

#include "api/QORHTTPSessionManager.h"
#include "orders/LVOrderFormEditors.h"
#include "orders/LVOrderSeriesListModel.h"
#include "platform/tableview.h"
#include "platform/textfield.h"
#include "platform/viewcontroller.h"

#include <QDateTime>
#include <QJsonValue>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>
#include <functional>
#include <optional>

class LVEntryOrderInfoTableViewCell;

// "新增订单": the form for an order agreed outside the application. The photographer picks how far it is paid, the
// customer, when and where it is shot, the set (which brings its price and deposit), may change the amounts and
// adds a remark. "保存" asks for the required rows, confirms and sends the order, then shows the new order's details
// (going back from them skips the form). Leaving the form always asks first, since what was entered is lost.
class LVEntryOrderInfoTableViewController : public ViewController,
                                            public TableViewDataSource,
                                            public TableViewDelegate,
                                            public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit LVEntryOrderInfoTableViewController(TableView::Style style = TableView::Style::Grouped,
                                                 QObject *parent = nullptr);
    ~LVEntryOrderInfoTableViewController() override;

    // Set by an opener that shows orders: makes it reload. Called once the order is saved, and handed on to the new
    // order's details, which call it as the photographer leaves them and after each change, so the opener shows
    // the new order whichever way the photographer comes back to it.
    std::function<void()> enableOrderOpration;

    // --- What the form holds ----------------------------------------------------------------------------------
    TableView *tableView() const { return m_tableView; }
    // The row dictionary of a row of sections 1 to 3 (empty for any other).
    QVariantMap configDic(int section, int row) const;
    QString value(int section, int row) const;
    QString orderState() const { return m_orderState; }
    std::optional<QVariantMap> customerDic() const { return m_customerDic; }
    TextField *currentTextField() const { return m_editor.field(); }
    QWidget *currentPickerView() const { return m_editor.picker(); }
    LVOrderFormMask *mask() const { return m_editor.mask(); }
    LVOrderDateSheet *dateSheet() const { return m_editor.dateSheet(); }
    QPushButton *saveButton() const { return m_saveButton; }
    QPushButton *helpButton() const;
    TableViewCell *cellAt(int section, int row) const;

    // --- The row editors (argument: the touched cell), the bar, the help and the save ---------------------------
    Q_INVOKABLE void editCustomer(QObject *cell);
    Q_INVOKABLE void editPhone(QObject *cell);
    Q_INVOKABLE void editDate(QObject *cell);
    Q_INVOKABLE void editTime(QObject *cell);
    Q_INVOKABLE void editAddress(QObject *cell);
    Q_INVOKABLE void editSeries(QObject *cell);
    Q_INVOKABLE void editPrice(QObject *cell);
    Q_INVOKABLE void editDeposit(QObject *cell);
    Q_INVOKABLE void editRemark(QObject *cell);
    void keyboardAccessoryDoneButton();
    void keyboardAccessoryCancelButton();
    void paste();
    void bulbAction();
    void clickSaveButton();

    // Table.
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // Number fields.
    bool textFieldShouldChangeCharacters(TextField *field, int location, int length, const QString &replacement) override;
    QString textFieldTextToPaste(TextField *field, int location, int length, const QString &pasted) override;
    bool textFieldShouldReturn(TextField *field) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void buildConfig();
    void setValue(int section, int row, const QString &text);
    void reload();
    IndexPath pathOf(QObject *cell) const;
    void editNumber(QObject *cell);
    void association(int index);
    void closeEditor(bool done);
    bool askBeforeLeaving();
    void sendOrder(const QString &executeTime);
    void takeCustomer(int section, int row, const QVariantMap &info);

    TableView::Style m_style;
    LVOrderFormEditor m_editor;
    QList<QList<QVariantMap>> m_cellConfigArr;
    QString m_orderState;
    std::optional<QVariantMap> m_customerDic;
    // The phone the current customer put into the phone row; empty when it brought none.
    QString m_customerPhone;
    LVOrderSeriesCache m_series;
    std::optional<QDateTime> m_sourceTime;
    int m_sourceSeries = 0;
    // The set the rows show, as its row in the kept list: the one saved, whichever other set shares its name.
    std::optional<int> m_chosenSeries;
    QList<DataTask> m_dataTaskArray;
    QPointer<TableView> m_tableView;
    QPointer<QPushButton> m_saveButton;
    QPointer<QWidget> m_stateHeader;
};
