#pragma once

#include "frame/LVViewController.h"
#include "works/authoring/QORCategoryModel.h"

#include <QLabel>
#include <QPointer>
#include <functional>

// A one-column list that picks a photo category (from the server) or a shooting duration (five fixed texts) and
// closes itself as soon as a row is tapped. For a new work the choice is only handed back; for an existing work
// (modifyObject 1 with its pid) the category is also saved on the server, without waiting. The sets use it for their
// category and shooting duration and save the set themselves.
class QOREditTypeViewController : public LVTableViewController
{
    Q_OBJECT
public:
    enum ListType : qint64 { CategoryList = 0, DurationList = 1 };
    using SelectionHandler = std::function<void(qint64 type, qint64 value, const QString &name)>;

    explicit QOREditTypeViewController(QObject *parent = nullptr);

    qint64 type = CategoryList;          // 1 the durations; any other value the categories
    // The current value, marked with the check: a duration's index, or a category's id. -1 (or any value no row
    // carries, such as -100 for a work without category) marks nothing.
    qint64 defaultSelectIndex = -1;
    qint64 modifyObject = 0;             // 1: save the chosen category of the existing work pid
    QString pid;
    bool isCreateNewProduct = false;     // choosing for a work not yet created: only hand back
    SelectionHandler didSelectedItem;

    // The five durations, by index.
    static QStringList durations();
    // What the list shows: the categories of the server, or the durations.
    QList<QORCategoryModel> categories() const { return m_categories; }
    int rowCount() const;
    // The row that carries the check, -1 for none.
    int markedRow() const { return m_markedRow; }
    QLabel *rightLabel();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    // A category row is its category (the id); the durations are always the same rows.
    QVariant keyForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

    static constexpr char32_t checkGlyph = 0xE91A;

protected:
    void viewDidLoad() override;

private:
    void _loadCategories();
    void _setCategories(const QList<QORCategoryModel> &categories);
    int _rowOfValue(qint64 value) const;
    void _placeCheck(TableViewCell *cell, int row);

    QList<QORCategoryModel> m_categories;
    QPointer<QLabel> m_rightLabel;
    int m_markedRow = -1;
    bool m_chosen = false;
};
