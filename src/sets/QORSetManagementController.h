#pragma once

#include "frame/LVViewController.h"
#include "sets/LVSetModel.h"

class QPushButton;

// "套系管理": the photographer's own sets in the order customers see them, fetched again each time the screen comes
// into view and by a pull. A row opens the set's page; a swipe deletes a set after a confirmation; "排序" lets the
// rows be dragged into a new order, which "完成" sends. A help popup explains the list, by itself on the first visit.
class QORSetManagementController : public LVTableViewController
{
    Q_OBJECT
public:
    explicit QORSetManagementController(QObject *parent = nullptr);

    QList<LVSetModel> dataSource() const { return m_dataSource; }
    // Loads the list under the blocking spinner, which stays over the list until the rows have come, even when
    // asked by the screen over it as it leaves (the set editor, after deleting a set).
    void refresh();

    QPushButton *sortButton() const { return m_sortButton; }
    QPushButton *helpButton() const { return m_helpButton; }

    static constexpr int emptyPlaceholderTag = 1725;
    static constexpr qreal rowHeight = 120;
    static constexpr qreal headerHeight = 50;
    static constexpr char32_t helpGlyph = 0xE916;
    static constexpr char32_t createGlyph = 0xE94E;
    static QString helpText();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A row is its set (the id).
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    bool canEditRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void commitEditingStyle(TableView *tableView, TableViewCell::EditingStyle style, IndexPath indexPath) override;
    bool canMoveRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void moveRowAtIndexPath(TableView *tableView, IndexPath from, IndexPath to) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    qreal heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue &segue, QObject *sender) override;

private:
    void _customWidget();
    void _redefineNavigationRightItem();
    void _customTabelView();
    void _addEmptyPlaceholder();
    void _refresh();
    void _loadData();
    void _endRefreshing();
    QWidget *_tableHeaderView();
    void _addSet();
    void _setTableViewEditStatus();
    void _postSequnceData();
    void _removeSetWithSetId(const QString &setId);
    void _bulbAction();

    QList<LVSetModel> m_dataSource;
    QPushButton *m_sortButton = nullptr;
    QPushButton *m_helpButton = nullptr;
};
