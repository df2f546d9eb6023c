#pragma once

#include "frame/LVViewController.h"
#include "orders/LVCustomerModel.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <functional>

#include "platform/refreshcontrol.h"
#include "platform/searchbar.h"

// The photographer's customers: a pull-to-refresh list with avatar, name and the day each was added, and a search
// bar above it that filters the loaded customers by name without asking the server. A row opens the customer's page;
// with didClickItem set the list is a picker that hands the tapped customer to its owner instead.
class QORCustomerManagementController : public LVTableViewController
{
    Q_OBJECT
public:
    explicit QORCustomerManagementController(QObject *parent = nullptr);
    ~QORCustomerManagementController() override;

    // The customers of the last successful reply, in the server's order, and those the search text matches.
    QList<LVCustomerModel> dataSource() const { return m_dataSource; }
    QList<LVCustomerModel> searchResult() const { return m_searchResult; }
    SearchBar *searchBar() const { return m_searchBar; }
    RefreshHeader *header() const { return m_header; }

    // Picker mode: called with the tapped customer as its JSON dictionary ("id", "name", "phone", ...); answering
    // false keeps the list from opening the customer's page.
    std::function<bool(const QJsonObject &customer)> didClickItem;

    // Whether a name is found by a search text: it holds the text and its first occurrence starts before the 20th
    // character. An empty text finds nobody.
    static bool nameMatches(const QString &name, const QString &searchText);

    static constexpr qreal rowHeight = 60;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is its customer (the id).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

private:
    void _initializ();
    void _configTableHeaderView();
    void _loadData();
    void updateSearchResults();
    void showEmptyView();
    void hideEmptyView();
    const QList<LVCustomerModel> &shownList() const;
    bool searchIsActive() const;

    QList<LVCustomerModel> m_dataSource;
    QList<LVCustomerModel> m_searchResult;
    QPointer<SearchBar> m_searchBar;
    QPointer<RefreshHeader> m_header;
};
