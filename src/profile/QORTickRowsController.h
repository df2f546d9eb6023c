#pragma once

#include "frame/LVViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QLabel;

// The short choice lists of the profile: a few white rows of 50 points, each with its text at the left and a tick
// label at the right end. The screens only write the check glyph into the ticks and show or hide them; a tap on a row
// arrives at didTapRow().
class QORTickRowsController : public LVTableViewController
{
    Q_OBJECT
public:
    explicit QORTickRowsController(const QStringList &rowTitles, QObject *parent = nullptr);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;
    qreal heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(TableView *tableView, IndexPath indexPath) override;

    static constexpr char32_t checkGlyph = 0xE91A;
    static constexpr int rowHeight = 50;

protected:
    void viewDidLoad() override;
    // The tick of a row (made with the view); none for a row that does not exist.
    QLabel *tickLabel(int row) const;
    virtual void didTapRow(int row) = 0;
    void popSelf();

private:
    QStringList m_titles;
    QList<QPointer<TableViewCell>> m_cells;
    QList<QPointer<QLabel>> m_ticks;
};
