#pragma once

#include "api/QORHTTPSessionManager.h"
#include "orders/LVOrderFormEditors.h"
#include "orders/LVOrderSeriesListModel.h"
#include "platform/tableview.h"
#include "platform/textfield.h"
#include "platform/viewcontroller.h"

#include <QJsonValue>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class LVOrderEditTableViewCell;

// "编辑订单": where the photographer changes when and where an order is shot, its set, price and deposit (only when
// and where once the customer has paid, state 3003). The rows are edited in place: the time and the set on wheels,
// the amounts in a digit field, the date on the booking calendar, the place in the text editor. "保存" checks the
// shoot is set and still ahead, sends everything in one request and, once the server agrees, leaves and hands the
// saved texts to saveBlock.
class LVOrderEditTableViewController : public ViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate,
                                       public TextFieldDelegate
{
    Q_OBJECT
public:
    explicit LVOrderEditTableViewController(QObject *parent = nullptr);
    ~LVOrderEditTableViewController() override;

    // --- Inputs, set by the opener before the screen shows, in this order --------------------------------------
    QVariantList editItemsArray;
    qint64 stateID() const { return m_stateID; }
    void setStateID(qint64 state);
    // The six texts the details page shows: date, time, place, set, price, deposit.
    QStringList editInformationArray() const { return m_editInformationArray; }
    void setEditInformationArray(const QStringList &texts);
    QString orderID;
    // Called once after a successful save, with the six texts as saved.
    std::function<void(const QStringList &saved)> saveBlock;

    // --- What the screen holds --------------------------------------------------------------------------------
    TableView *tableView() const { return m_tableView; }
    QStringList infoArr() const { return m_infoArr; }
    QStringList seriseArr() const { return m_seriseArr; }
    TextField *currentTextField() const { return m_editor.field(); }
    QWidget *currentPickerView() const { return m_editor.picker(); }
    LVOrderFormMask *mask() const { return m_editor.mask(); }
    LVOrderDateSheet *dateSheet() const { return m_editor.dateSheet(); }
    QPushButton *saveButton() const { return m_saveButton; }
    LVOrderEditTableViewCell *cellAt(int section, int row) const;

    // --- The row editors (argument: the touched cell), the bar and the save ----------------------------------
    Q_INVOKABLE void editDate(QObject *cell);
    Q_INVOKABLE void editTime(QObject *cell);
    Q_INVOKABLE void editAddress(QObject *cell);
    Q_INVOKABLE void editSeries(QObject *cell);
    Q_INVOKABLE void editPrice(QObject *cell);
    Q_INVOKABLE void editDeposit(QObject *cell);
    void keyboardAccessoryDoneButton();
    void keyboardAccessoryCancelButton();
    void clickSaveButton();

    // Table.
    int numberOfSectionsInTableView(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // Amount fields.
    bool textFieldShouldChangeCharacters(TextField *field, int location, int length, const QString &replacement) override;
    bool textFieldShouldReturn(TextField *field) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    struct Row
    {
        char32_t glyph;
        QString title;
        const char *method;
    };
    static const Row *rowOf(int code);
    void buildSections();
    QStringList &sectionValues(int section);
    void showValue(int section, int row, const QString &text, bool changed);
    IndexPath pathOf(QObject *cell) const;
    void editAmount(QObject *cell);
    void closeEditor(bool done);
    bool applySeries(int index, bool changed);
    void requestSeriesList();
    void requestModifyOrder();
    bool keepsServerTime() const;

    LVOrderFormEditor m_editor;
    qint64 m_stateID = 0;
    QStringList m_editInformationArray;
    QStringList m_infoArr;
    QStringList m_seriseArr;
    int m_sectionCount = 0;
    QList<IndexPath> m_changed;
    QPointer<TableView> m_tableView;
    QPointer<QPushButton> m_saveButton;
    QString m_sourceTimeText;
    // The set confirmed on the wheel, as its row in the kept list. Until one is, the save sends no set and the order
    // keeps the one it has on the server (the row's name alone cannot tell two sets of one name apart).
    std::optional<int> m_chosenSeries;
    // The row of the list the set wheel opened on, once the list is in; none while the rows show a set the list does
    // not hold (renamed, deleted), which the rows show again when the wheel is cancelled.
    std::optional<int> m_sourceSeries;
    QStringList m_seriesRowsAsOpened;   // the set's name, price and deposit as the rows showed them when it opened
    LVOrderSeriesCache m_series;
    QList<DataTask> m_dataTaskArray;
    bool m_saving = false;   // a modify is on its way: a second 保存 sends nothing
};
